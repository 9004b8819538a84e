/*
 * Fills the mission window from a mission and its team, and turns button presses into events for
 * the presenter. Setup writes the texts, opponents and rewards and picks the main button's state
 * from the team slots. A press on that button is answered after a delay, by the event that matches
 * the state the button has by then.
 */
#include "progress/MarkerInformation.h"

#include <algorithm>

#include "core/caches/WorldConfigCacheService.h"
#include "core/profile/ProfileService.h"
#include "core/text/LocalizationService.h"
#include "engine/core/Visitor.h"
#include "engine/core/WaitInstructions.h"
#include "engine/ui/RectTransform.h"
#include "progress/RewardTiles.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/hints/UiElementWithHint.h"
#include "ui/items/ListItem.h"
#include "ui/windows/VWindowAnimation.h"

// An empty creature id means a hidden opponent: it gets the locked icon and nothing else.
// Otherwise the id is appended to the prefix, so "wolf" gives "creature/wolf". The hint stays
// empty when the world config does not know the creature.
MarkerInformation::OpponentLook MarkerInformation::LookOf(const SubclassOpponents& opponent) {
    OpponentLook look;
    if (opponent.CreatureId.empty()) {
        look.Icon = LOCKED_CREATURE_ICON;
        return look;
    }
    look.Icon = CREATURE_ICON_PREFIX + opponent.CreatureId;
    look.Level = opponent.GradeLevel;
    look.EvolutionStars = opponent.EvolutionLevel;
    look.IsBoss = opponent.IsBoss;
    const auto& creatures = WorldConfigCacheService::Instance().Creatures();
    const SubclassCreaturesTemplate* creature = nullptr;
    if (creatures.TryGetValue(opponent.CreatureId, creature) && creature)
        look.Hint = LocalizationService::Instance().GetValue(creature->Name);
    return look;
}

void MarkerInformation::DefaultFillOpponentCell(engine::Transform& cell, const OpponentLook& look) {
    if (auto* tile = cell.GetComponent<ListItem>()) tile->SetIcon(look.Icon);
    if (auto* hint = cell.GetComponent<UiElementWithHint>()) hint->SetHint(look.Hint);
}

void MarkerInformation::Setup(const SubclassMissions& mission, const std::vector<SubclassTeam>& team) {
    LocalizationService& localization = LocalizationService::Instance();
    if (_name) _name->SetText(localization.GetValue(mission.Name));
    if (_description) _description->SetText(localization.GetValue(mission.Description));

    // Setup can run again for another mission, so the previous win subscription goes first and
    // handlers do not pile up. Clear leaves the container usable, unlike the Dispose in OnDestroy.
    _subscribeHandler.Clear();
    const auto& profile = ProfileService::Instance().UserInformation;
    const bool debug = profile && profile->Debug;
    if (_buttonWin) {
        _buttonWin->gameObject()->SetActive(debug);
        _buttonWin->SetInteractable(true);
        if (debug) {
            _subscribeHandler.Add(_buttonWin->OnClickAsObservable().Subscribe([this](rx::Unit) {
                // The first press disables the button, so the event is raised once until the next
                // Setup enables it again.
                if (!_buttonWin || !_buttonWin->interactable()) return;
                _buttonWin->SetInteractable(false);
                OnWinPressed.Raise();
            }));
        }
    }
    // The help button shows the tutorial splashes; the tutorials bind it when they exist.

    _actualTeam = team;
    SetupButtonsState(team);

    if (_opponentsContainer) {
        CollectionInstantiator<>::Update<engine::Transform>(
            *_opponentsContainer, mission.Opponents,
            [this](engine::Transform* cell, const SubclassOpponents& opponent) {
                const OpponentLook look = LookOf(opponent);
                if (FillOpponentCell)
                    FillOpponentCell(*cell, look);
                else
                    DefaultFillOpponentCell(*cell, look);
            });
    }
    if (_rewards && _rewards->content())
        RewardTiles::Bind(*_rewards->content(), mission.Reward, RewardTiles::Count::Hidden);
}

// A slot counts as open when it is empty and not locked. One filled, one locked and one empty
// unlocked slot give STATE_TEAM; fill the last and it becomes STATE_BATTLE. An empty list also
// gives STATE_BATTLE.
void MarkerInformation::SetupButtonsState(const std::vector<SubclassTeam>& teamSlots) {
    const bool open = std::any_of(teamSlots.begin(), teamSlots.end(), [](const SubclassTeam& slot) {
        return slot.CreatureId.empty() && !slot.Locked;
    });
    if (_button) _button->SetStateIndex(open ? STATE_TEAM : STATE_BATTLE);
}

void MarkerInformation::OnButtonClick(VColorButton* button) {
    StartCoroutine(RaiseAfterDelay(engine::Ref<VColorButton>(button)));
}

// The wait uses real time, so a paused or slowed game clock does not hold it up. The state is read
// after the wait, and a button destroyed meanwhile counts as a battle press.
engine::Coroutine MarkerInformation::RaiseAfterDelay(engine::Ref<VColorButton> button) {
    co_await engine::WaitForSecondsRealtime{VWindowAnimation::TIME_DELAY_CLOSE_ACTION};
    if (button && button->StateIndex() != STATE_BATTLE)
        OnTeamManagerPressed.Raise();
    else
        OnBattlePressed.Raise();
}

void MarkerInformation::OnDestroy() {
    _subscribeHandler.Dispose();
}

void MarkerInformation::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_name", _name);
    visitor.Reference("_description", _description);
    visitor.Reference("_button", _button);
    visitor.Reference("_buttonWin", _buttonWin);
    visitor.Reference("_buttonInfo", _buttonInfo);
    visitor.Reference("_opponentsContainer", _opponentsContainer);
    visitor.Reference("_rewards", _rewards);
}
