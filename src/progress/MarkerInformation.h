#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextBase.h"
#include "net/api/SubclassMissions.h"
#include "net/api/SubclassOpponents.h"
#include "net/api/SubclassTeam.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"
#include "ui/widgets/VColorButton.h"

// The mission window's view: name, description, opponents, rewards, the main button
// (state 0: start the battle, 1: choose a team first), and the debug win button.
class MarkerInformation : public engine::MonoBehaviour {
public:
    static constexpr int STATE_BATTLE = 0;
    static constexpr int STATE_TEAM = 1;
    static constexpr const char* LOCKED_CREATURE_ICON = "creature/locked";
    static constexpr const char* CREATURE_ICON_PREFIX = "creature/";

    // What one opponent cell shows. A hidden opponent has no level and no stars.
    struct OpponentLook {
        std::string Icon;
        std::optional<int> Level;
        std::optional<int> EvolutionStars;
        bool IsBoss = false;
        std::optional<std::string> Hint;
    };
    static OpponentLook LookOf(const SubclassOpponents& opponent);
    // Fills one cell of the opponents' container. By default the cell's item tile gets the
    // icon and its hint element the hint; the creature cell puts the rest in its place.
    std::function<void(engine::Transform& cell, const OpponentLook& look)> FillOpponentCell;

    rx::Event<> OnWinPressed;
    rx::Event<> OnTeamManagerPressed;
    rx::Event<> OnBattlePressed;

    void Setup(const SubclassMissions& mission, const std::vector<SubclassTeam>& team);
    void SetupButtonsState(const std::vector<SubclassTeam>& teamSlots);
    // The main button's press: after the window's close delay, the action of its state.
    void OnButtonClick(VColorButton* button);

    VColorButton* MainButton() const { return _button.Get(); }
    engine::Button* WinButton() const { return _buttonWin.Get(); }

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    static void DefaultFillOpponentCell(engine::Transform& cell, const OpponentLook& look);
    engine::Coroutine RaiseAfterDelay(engine::Ref<VColorButton> button);

    engine::Ref<engine::TextBase> _name;
    engine::Ref<engine::TextBase> _description;
    engine::Ref<VColorButton> _button;
    engine::Ref<engine::Button> _buttonWin;
    engine::Ref<engine::Button> _buttonInfo;
    engine::Ref<engine::Transform> _opponentsContainer;
    engine::Ref<engine::ScrollRect> _rewards;
    std::vector<SubclassTeam> _actualTeam;
    rx::CompositeDisposable _subscribeHandler;
};
