#pragma once

#include <map>
#include <memory>
#include <string>

#include "battle/atoms/RewardAtom.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

class BattlePresenter;
class IBattleView;

// The end of a battle for its controller: the result window after the end atom (or at once
// for a battle decided before the join), the rewards as they arrive, leaving the battle on
// the server and the way back to the town or the map. Its routines run on the controller
// and end with it.
class BattleEnding {
public:
    static constexpr const char* FIRST_MISSION_TUTORIAL = "FirstMissionTutorial";
    static constexpr const char* FIRST_MISSION_ID = "0_0";
    static constexpr const char* ARENA_BUILDING_ACTION = "statue";
    static constexpr const char* GUILD_BOSS_BUILDING_ACTION = "town_hall/boss";
    static constexpr const char* TOWN_SCENE = "Town";
    static constexpr const char* MAP_SCENE = "Map";

    using Reward = std::shared_ptr<const Atoms::RewardAtom>;

    explicit BattleEnding(BattlePresenter& owner);

    // The atom player's end of the battle, once (nothing in a replay, nor after a failure
    // stopped the battle).
    void EndBattleHandle(int winner, bool isSurrender);
    // The surrender notice and the "win" dialogs for a winner, then the result window.
    engine::Coroutine EndBattleRoutine(bool isWinner, bool isSurrender);
    // The result window with its sounds and music, filled once the player's own reward is in.
    engine::Coroutine EndGameRoutine(bool isWinner);
    // Keeps the reward by its user; only the player's own goes into the inventory, and not
    // in an arena battle.
    void OnRewardHandle(const Reward& atom);
    // The join found one side lost already: the result window at once, the player's reward
    // awaited (lost) or nothing to wait for (won).
    void DecidedHandle(bool isLost);
    // Leaves the battle on the server and goes back; the result window's close and the
    // pause menu's exit. A failure is shown and the scene stays; tried again, the leave goes
    // on from the step that failed.
    void LeaveBattle();
    // Goes back to the town or the map.
    void LoadLastScene();

    // The player's first battle: the tutorial flag still set, and the first mission (or none,
    // also without a view to hold it).
    bool IsFirstBattle() const;
    // The battle was decided before the join: nothing is built, the batches play at once.
    bool IsDecided() const { return _decided; }
    const std::map<int, Reward>& Rewards() const { return _rewards; }

private:
    IBattleView* View() const;
    std::string BattleType() const;

    engine::Ref<BattlePresenter> _owner;
    // The last reward per user id.
    std::map<int, Reward> _rewards;
    bool _decided = false;
    // The end has begun (the end atom, or the join found the battle decided): it runs once.
    bool _ended = false;
    // A leave is on its way (the result window's close and the pause menu's exit both lead
    // here); a failed one lets the player try again.
    bool _leaving = false;
    // The server has answered "battle.leave": a leave tried again only leaves the topic.
    bool _leftOnServer = false;
};
