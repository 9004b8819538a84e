/*
 * Six tutorial managers, one per quest, that lead the player from step to step between the map and
 * the town. Each pairs a quest id and a set of string constants with a Splashes struct holding
 * what its steps show, and overrides Check. Steps is plain public data: QuestTutorials::Place
 * assigns it right after adding the component, while the owning object is still inactive. The
 * structs are filled by position, so the order of their fields is a contract with Place. The
 * window paths they share are gathered in QuestTutorialPaths.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "tutorial/TutorialSplashInfo.h"
#include "tutorial/quests/QuestTutorialManager.h"

class TutorialContainer;

// The window parts the managers arm, below the default canvas, as the town and map scenes
// build them.
struct QuestTutorialPaths {
    // None of these begins with "Canvas/", unlike the full paths in BackdropTutorial and
    // BuyTileTutorial. They have to be looked up from the canvas transform, not from the root of
    // the scene.
    static constexpr const char* QUESTS = "Windows Container/Quests Window";
    static constexpr const char* MARKER_INFO = "Windows Container/Mission Window";
    static constexpr const char* BARRACK = "Windows Container/Barrack";
    static constexpr const char* BARRACK_BACKGROUND = "Windows Container/Barrack/Background";
    static constexpr const char* BARRACK_TALENTS =
        "Windows Container/Barrack/Window/Window/Background/Talents/Left/Background/Talents";
    // SwitchToTalentsTutorial reaches the same tab with the same spelling. Changing the letters in
    // one path alone would make the two disagree about the object's name.
    static constexpr const char* BARRACK_TALENTS_TAB = "Windows Container/Barrack/Window/Tabs/Talants";
    // Adjacent literals join into one string, so the space after "Windows" belongs to the name.
    // The result is BARRACK_TALENTS followed by "/TalentsGrid/00/00 (1)", and a move of the
    // talents panel changes both constants.
    static constexpr const char* FIRST_TALENT_CELL =
        "Windows "
        "Container/Barrack/Window/Window/Background/Talents/Left/Background/Talents/TalentsGrid/00/00 (1)";
    static constexpr const char* SHOP = "Windows Container/Shop";
    static constexpr const char* SHOP_GROUPS = "Windows Container/Shop/Window/Window/ScrollGroups";
    // The container that holds BuyPetTutorial's tile, which spells the same place as its window
    // path plus "/Scroll/View/Contents/ContentPets".
    static constexpr const char* SHOP_PETS =
        "Windows Container/Shop/Window/Window/Scroll/View/Contents/ContentPets";
    static constexpr const char* SHOP_CHESTS =
        "Windows Container/Shop/Window/Window/Scroll/View/Contents/ContentChests";
    // The "(Clone)" is a literal part of the name to match, so a splash named without it is not
    // found by this path.
    static constexpr const char* TOWN_HALL_CLOSE_SPLASH =
        "Tutorials Container/SplashTownHallCloseWindow(Clone)";
};

// "winning_with_item": the marker window and the barrack on the way to the first battle
// with an item.
class StartBattleTutorialManager : public QuestTutorialManager {
public:
    static constexpr const char* QUEST = "winning_with_item";
    // The class name in front keeps the strings of different managers apart:
    // LearnTalentTutorialManager has an ON_TOWN_CLOSE_BARRACK too, with another value.
    static constexpr const char* ON_MAP_OPEN_MARKER = "StartBattleTutorialManager.OnMapOpenMarker";
    static constexpr const char* ON_TOWN_CLOSE_BARRACK = "StartBattleTutorialManager.OnTownCloseBarrack";
    static constexpr const char* ON_TOWN_OPEN_MAP = "StartBattleTutorialManager.OnTownOpenMap";
    static constexpr const char* COMPLETED = "StartBattleTutorialManager.Completed";

    // Place fills this by position. The first three fields have one type, so swapping two of them
    // still compiles and would put a splash on the wrong step.
    struct Splashes {
        TutorialSplashInfo _onTownCloseBarrackSplash, _onTownOpenMapSplash, _onMapOpenMarkerSplash;
        // A list, so that the step can take several splashes. Place gives it one, and the inner
        // braces in its initializer are what make the list.
        std::vector<TutorialSplashInfo> _onMapStartBattleSplashes;
    };
    Splashes Steps;
    void Check() override;
};

// "wearing_item": the barrack opens once the quests window has shown its set and closed.
class QuestsTutorialManager : public QuestTutorialManager {
public:
    static constexpr const char* QUEST = "wearing_item";
    static constexpr const char* ON_TOWN_GO_TO_BARRACK = "QuestsTutorialManager.OnTownGoToBarrack";
    static constexpr const char* COMPLETED = "QuestsTutorialManager.Completed";
    // Carries the TutorialContainer prefix, unlike the manager's own strings above, so it does not
    // follow from this class's name.
    static constexpr const char* QUESTS_SHOWN = "TutorialContainer.WearingItemQuests";

    struct Splashes {
        TutorialSplashInfo _openBarrackSplash;
    };
    Splashes Steps;
    void Check() override;
};

// "upgrading_talent": from the map to the barrack's talents and back to a battle.
class LearnTalentTutorialManager : public QuestTutorialManager {
public:
    static constexpr const char* QUEST = "upgrading_talent";
    static constexpr const char* ON_MAP_GO_TO_TOWN = "LearnTalentTutorialManager.OnMapGoToTown";
    static constexpr const char* ON_TOWN_GO_TO_BARRACK = "LearnTalentTutorialManager.OnTownGoToBarrack";
    static constexpr const char* ON_TOWN_CLOSE_BARRACK = "LearnTalentTutorialManager.OnTownCloseBarrack";
    static constexpr const char* ON_MAP_START_BATTLE = "LearnTalentTutorialManager.OnMapStartBattle";
    static constexpr const char* COMPLETED = "LearnTalentTutorialManager.Completed";
    static constexpr const char* MARKER_CONTAINER_NAME = "Learn_Talent_Map_Marker_Info";

    // The order follows the barrack visit: open it, three steps inside, close it. The fourth value
    // in Place, "quest_switch_to_talents", therefore lands in _barrackSplashSwitchToTalents, and a
    // field added in the middle shifts all the values after it.
    struct Splashes {
        TutorialSplashInfo _openTownSplash, _openMapSplash, _openBarrackSplash, _barrackSplashSwitchToTalents,
            _barrackTalentsSplashSelectTalent, _barrackTalentsSplashLearnIt, _closeBarrackSplash,
            _onMapOpenMarkerSplash;
        std::vector<TutorialSplashInfo> _onMapStartBattleSplashes;
    };
    Splashes Steps;
    void Check() override;

private:
    void WatchTalents();
    // Belongs to one manager object. Each load of the town or the map makes a new manager, so it
    // starts at false again there.
    bool _watchingTalents = false;
};

// "buying_ice_fairy": from the map to the shop's creatures, then to the town hall.
class BuyPetTutorialManager : public QuestTutorialManager {
public:
    static constexpr const char* QUEST = "buying_ice_fairy";
    static constexpr const char* ON_MAP_GO_TO_TOWN = "BuyPetTutorialManager.OnMapGoToTown";
    static constexpr const char* ON_TOWN_GO_TO_SHOP = "BuyPetTutorialManager.OnTownGoToShop";
    static constexpr const char* ON_TOWN_GO_TO_TOWN_HALL = "BuyPetTutorialManager.OnTownGoToTownHall";
    static constexpr const char* COMPLETED = "BuyPetTutorialManager.Completed";
    static constexpr const char* NO_GROUPS_WARNING = "BuyPetTutorialManager: not found shopGroupsTr";
    static constexpr const char* NO_PETS_CONTAINER_WARNING =
        "BuyPetTutorialManager: not found shopPetsGroupTutorialContainer";

    // Place ties the third to sixth splashes to the shop window. The last,
    // _shopSplashOpenTownHall, gets no window although its name begins like theirs.
    struct Splashes {
        TutorialSplashInfo _openTownSplash, _openShopSplash, _shopSplashOpenPets, _shopSplashBuyIceFairy,
            _shopSplashClosePetsGroup, _shopSplashCloseShop, _shopSplashOpenTownHall;
    };
    Splashes Steps;
    void Check() override;
};

// "completing_daily_quests" with the daily quest "goblin_axe".
class DailyQuestTutorialManager : public QuestTutorialManager {
public:
    static constexpr const char* QUEST = "completing_daily_quests";
    static constexpr const char* DAILY_QUEST = "goblin_axe";
    static constexpr int MARKER_ID = 4;
    static constexpr const char* ON_MAP_GO_TO_TOWN = "DailyQuestTutorialManager.OnMapGoToTown";
    static constexpr const char* ON_TOWN_GO_TO_TOWNHALL = "DailyQuestTutorialManager.OnTownGoToTownhall";
    static constexpr const char* ON_MAP_OPEN_QUESTS = "DailyQuestTutorialManager.OnMapOpenQuests";
    static constexpr const char* OPEN_MARKER = "TutorialContainer.CompletingDailyQuestsOpenMarker";
    static constexpr const char* COMPLETED = "DailyQuestTutorialManager.Completed";

    // Only _splashOnMapOpenMarker is tied to a window by Place, the quests window. The two fields
    // with a shop prefix get none.
    struct Splashes {
        TutorialSplashInfo _openTownSplash, _shopSplashOpenTownHall, _shopSplashOnMapOpenQuests,
            _splashOnMapOpenMarker;
    };
    Splashes Steps;
    void Check() override;

private:
    // Starts at false in every new manager, so a wait does not carry over a scene load through
    // this field.
    bool _waitsForGotoMap = false;
};

// "helping_stone_golem" and what follows it: the shop's chests, until the shop closes.
class OpenChestTutorialManager : public QuestTutorialManager {
public:
    static constexpr const char* QUEST = "helping_stone_golem";
    // The same id as DailyQuestTutorialManager::QUEST, written out a second time, so a change to
    // one has to be made in the other.
    static constexpr const char* DAILY_QUESTS = "completing_daily_quests";
    static constexpr const char* PVP = "participation_1_pvp";
    static constexpr const char* ON_MAP_GO_TO_TOWN = "OpenChestTutorialManager.OnMapGoToTown";
    static constexpr const char* COMPLETED = "OpenChestTutorialManager.Completed";
    static constexpr const char* CHESTS_GROUP_CONTAINER_NAME = "OpenChestsGroup";

    // Two splashes lead to the shop, one from the map and one in the town. The other two are tied
    // to the shop window by Place.
    struct Splashes {
        TutorialSplashInfo _openTownSplash, _townSplashOpenShop, _shopSplashOpenChestsGroup,
            _shopSplashOpenChest;
    };
    Splashes Steps;
    void Check() override;

    bool IsQuest6Completed() const { return _IsQuest_6_Completed; }
    bool IsQuest8Completed() const { return _IsQuest_8_Completed; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Both flags start at false in a new manager and are read from outside through the two
    // getters. They do not survive a scene load, because the next scene gets a new object.
    bool _IsQuest_6_Completed = false;
    bool _IsQuest_8_Completed = false;
    // Gathers subscriptions so that they can be ended together.
    rx::CompositeDisposable _subscriber;
};
