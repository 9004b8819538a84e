#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "creatures/Barrack.h"
#include "creatures/CreatureListItemToggle.h"
#include "creatures/IBarrackNews.h"
#include "creatures/IBarrackTalents.h"
#include "creatures/IGradeSlotItemWindow.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "net/MainServerService.h"
#include "net/api/SubclassCreaturesTownInfo.h"
#include "net/api/SubclassNodeData.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"
#include "ui/widgets/PendingAction.h"
#include "ui/dialogs/ServerRequestChain.h"

// The barrack window's controller: the list of every owned creature in the creature
// cache's order, one selected creature shown on every panel (grades and evolution with the
// preview, talents, characteristics and skills), the badges, the grade-slot item window,
// the sparkles and the deep-link tab. Its actions (evolve, raise the grade, learn, reset and
// learn all talents) are one request batch each: the action, then the creature's fresh
// record; only a success changes the caches. While a batch is out, a further action press
// sends nothing. Holds no game rules. Main thread only.
class BarrackPresenter : public engine::MonoBehaviour {
public:
    static constexpr const char* GRADES_TAB_PATH = "Window/Tabs/Grades";
    static constexpr const char* TALENTS_TAB_PATH = "Window/Tabs/Talants";
    static constexpr const char* UNKNOWN_LINK_WARNING = "Not define ActionOpeningBuilding key: {0}";

    // Raised when a talent-learning reply arrives (the talent tutorial listens).
    rx::Event<> OnTalentLearned;

    struct Parts {
        // The item window's template; its root carries an IGradeSlotItemWindow.
        engine::GameObject* ItemsCraftTemplate = nullptr;
        engine::Button* CloseWindowButton = nullptr;
        engine::GameObject* ParticleTemplate = nullptr;
    };
    // Set before the component wakes, as the scene would.
    void Configure(const Parts& parts);
    // The town's badge service; without one every badge shows nothing.
    void SetNews(std::shared_ptr<IBarrackNews> news) { _news = std::move(news); }

    void UpdateCreatures(int index);
    void SetCreatures(const std::vector<SubclassCreaturesTownInfo>& creatures, int index);
    void SetCreatureNotice(CreatureListItemToggle* item, const std::string& creatureId);
    void SetSelectedCreature(int index);
    void UpdateCurrentCreatureCharacteristicsAndSkills();
    void OpenItemCraftWindow(int itemIndex, int index);
    void PlayGradeLevelUpFx();
    void ActionOpeningBuilding();
    void OnClickTuttorial();
    void _ClearRemovableGradeParticles() { ClearParticles(_RemovableGradeParticles); }
    void _ClearRemovableTalentsParticles() { ClearParticles(_RemovableTalentsParticles); }

    // The actions.
    void EvolutionPressedHandle(int index);
    void GradePressedHandle(int index);
    void TalentSelectedHandle(int branch, int x, int y, int creatureIndex);
    void LearnTalentWarningPressedHandle(int creatureIndex);
    void LearnTalentButtonPressedHandle(int creatureIndex);
    void ResetPressedHandle(int creatureIndex);
    void ResetCurrentTalent(int creatureIndex);
    void LearnAllPressedHandle();

    const std::optional<SubclassCreaturesTownInfo>& CurrentCreature() const { return _currentCreature; }
    const std::optional<SubclassNodeData>& CurrentNode() const { return _currentNode; }
    bool IsBatchInFlight() const { return _batch.IsPending(); }
    engine::GameObject* ItemsCraftWindow() const { return _itemsCraftWindow.Get(); }
    // The sparkles still alive.
    std::vector<engine::GameObject*> GradeParticles() { return Alive(_RemovableGradeParticles); }
    std::vector<engine::GameObject*> TalentParticles() { return Alive(_RemovableTalentsParticles); }

    // The cache's records in its order.
    static std::vector<SubclassCreaturesTownInfo> CachedCreatures();
    // "node_data" grouped by branch number, groups in the order each number first occurs.
    static IBarrackTalents::NodesByBranch GroupByBranch(const std::vector<SubclassNodeData>& nodes);

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    using Particles = std::vector<engine::Ref<engine::GameObject>>;
    using Queue = std::function<void(rx::CompositeDisposable& replies)>;

    Barrack* View();
    IBarrackTalents* Talents();
    bool HasStage();
    int CurrentIndex() const;
    void PlaceParticle(engine::Transform* target, Particles& list);
    static void ClearParticles(Particles& list);
    static std::vector<engine::GameObject*> Alive(Particles& list);
    void SetSkillHints(const SubclassCreaturesTownInfo& creature);
    void ShowTalentTree(const SubclassCreaturesTownInfo& creature, bool withBranches);
    // Takes the fresh record of the current creature from a talent reply; false when the
    // reply holds none. With a node selected before, selects and highlights it again.
    bool TakeTalentReply(const std::vector<SubclassCreaturesTownInfo>& records, int creatureIndex,
                         bool highlight);
    // The batch pattern: overlay, BatchStart, the queued commands, BatchEnd, the error chain.
    void RunBatch(ServerRequestChain::MessageForm form, Queue queue, std::function<void()> onBatch);

    rx::CompositeDisposable _disposables;
    rx::CompositeDisposable _selectedCreatureDisposables;
    rx::CompositeDisposable _selectedTalentDisposables;
    std::optional<SubclassCreaturesTownInfo> _currentCreature;
    std::optional<SubclassNodeData> _currentNode;
    engine::Ref<engine::GameObject> _itemsCraftTemplate;
    engine::Ref<engine::GameObject> _itemsCraftWindow;
    engine::Ref<engine::Button> _closeWindowButton;
    engine::Ref<engine::GameObject> _ParticleTemplate;
    Particles _RemovableGradeParticles;
    Particles _RemovableTalentsParticles;
    bool _WasEquipped = false;
    engine::Ref<Barrack> _view;
    std::shared_ptr<IBarrackNews> _news;
    PendingAction _batch;
    bool _started = false;
};
