#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/collections/OrderedDictionary.h"
#include "creatures/CreatureListItemToggle.h"
#include "creatures/VPreviewSelectedPet.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/UiEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "net/api/SubclassCreaturesTownInfo.h"
#include "net/api/SubclassTeam.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"
#include "rx/ReactiveCollection.h"
#include "ui/binding/CollectionInstantiatorBinder.h"
#include "ui/widgets/VColorButton.h"

// The team selection window's view: the list of the player's creatures (at least
// MIN_CREATURES cells, empty ones after the creatures), one slot preview per team slot,
// and the save button that looks enabled once the team is full. It reports the player's
// choices through its events and corrects a cell the controller refused.
class VTeamManager : public engine::MonoBehaviour {
public:
    static constexpr int MIN_CREATURES = 8;
    static constexpr const char* SWITCH_SOUND = "KestromAudio / Switch";
    static constexpr const char* FILL_TEAM_WARNING = "team_manager_warning_popup_fill_team";

    using Creatures = Extensions::OrderedDictionary<std::string, SubclassCreaturesTownInfo>;
    using Result = std::function<void(bool)>;

    struct Parts {
        engine::ScrollRect* TeamScroll = nullptr;
        engine::Transform* SelectedTeamContainer = nullptr;
        VColorButton* InBattleButton = nullptr;
        engine::Button* CancelButton = nullptr;
        engine::Button* HelpButton = nullptr;
    };
    // Set-up, as content sets it.
    void Configure(const Parts& parts);

    rx::Event<> OnSavePressed;
    rx::Event<> OnCancelPressed;
    // The creature's id and the controller's answer: whether the press changed the team.
    rx::Event<std::string, Result> OnClickPet;
    rx::Event<> OnTeamIsFull;

    void Setup(const rx::ReactiveCollection<SubclassTeam>& teamSlots, const Creatures& creatures);

    // Bound to the window's buttons and slot previews.
    void SavePressedHandle();
    void CancelPressedHandle();
    void OnClickTuttorial();
    void TeamItemViewPressedHandle(int indexSlot);

    VColorButton* InBattleButton() const { return _inBattleButton.Get(); }
    engine::ScrollRect* TeamScroll() const { return _teamScroll.Get(); }
    engine::Transform* SelectedTeamContainer() const { return _selectedTeamContainer.Get(); }
    // The list's bound cells, creatures first.
    std::vector<CreatureListItemToggle*> CreaturesView() const;
    // The slot previews in slot order.
    std::vector<VPreviewSelectedPet*> SlotPreviews() const;

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    using SlotBinder = CollectionInstantiator<VPreviewSelectedPet, SubclassTeam>;

    void BindCreatures();
    void BindSlots();
    rx::Disposable ConnectSlot(VPreviewSelectedPet* preview, const SubclassTeam& slot);
    void CheckFullTeamForApply();
    void ItemViewPressedHandle(CreatureListItemToggle* cell);
    bool IsHeldBySlot(const std::string& creatureId) const;
    int SlotIndexOf(const VPreviewSelectedPet* preview) const;
    void ListenTo(engine::Button* button, std::function<void()> handler);

    std::vector<SubclassCreaturesTownInfo> _creatures;
    std::vector<engine::Ref<CreatureListItemToggle>> _creaturesView;
    rx::ReactiveCollection<SubclassTeam> _teamSlots;
    std::unique_ptr<SlotBinder> _teamManager;
    bool _skipItemViewPressedHandle = false;
    rx::CompositeDisposable _subscriber;

    engine::Ref<engine::ScrollRect> _teamScroll;
    engine::Ref<engine::Transform> _selectedTeamContainer;
    engine::Ref<VColorButton> _inBattleButton;
    engine::Ref<engine::Button> _cancelButton;
    engine::Ref<engine::Button> _helpButton;
    // The listeners this view added to its buttons, the only ones it removes.
    std::vector<std::pair<engine::Ref<engine::Button>, engine::UiEvent<>::ListenerId>> _buttonListeners;
};
