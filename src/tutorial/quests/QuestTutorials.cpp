/*
 * Builds the quest tutorials afresh at each load of the town or the map. Install registers a
 * finder for the team selection and a scene-load handler, and the handler calls Place for those
 * two scenes. Place makes an inactive root, moves it into the loaded scene, hangs one child per
 * manager below it, assigns each child's splashes and only then activates the root. Install should
 * run once, since each call adds a handler.
 */
#include "tutorial/quests/QuestTutorials.h"

#include <string>
#include <typeinfo>
#include <vector>

#include "creatures/TeamManagerTutorial.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeName.h"
#include "tutorial/QuestConditionManager.h"
#include "tutorial/quests/QuestTutorialManagers.h"

namespace {

// A splash of the shipped content ("quest_" + its step), opening over any window, or over
// the named one.
TutorialSplashInfo Step(const std::string& id, const std::string& over = {}) {
    // Step("close_barrack", BARRACK) gives the id "quest_close_barrack" at level 2 over "Barrack".
    // Without a second argument the window name stays empty.
    return TutorialSplashInfo{"quest_" + id, QuestTutorials::SPLASH_LEVEL, over};
}

// Each manager on its own object: one that ends removes its object, not the others.
template <class Manager>
Manager* Add(engine::GameObject* parent) {
    // The child is named after the manager's class. With an inactive parent the new component does
    // not wake yet, which leaves the caller time to assign Steps through the returned pointer.
    return engine::GameObject::Create(engine::ShortTypeName(typeid(Manager)), parent->transform())
        ->AddComponent<Manager>();
}

// Bare window names for the splashes, not paths: the shop is "Shop" here but "Windows
// Container/Shop" in QuestTutorialPaths.
constexpr const char* SHOP = "Shop";
constexpr const char* BARRACK = "Barrack";
constexpr const char* MARKER = "Mission Window";
constexpr const char* QUESTS = "Quests Window";

}  // namespace

void QuestTutorials::Install() {
    // The result is handed over as a plain Behaviour, so the finder's signature does not mention
    // QuestConditionManager. It is null when the root has none below it.
    TeamManagerTutorial::SetQuestConditionManagerFinder([](engine::Transform& root) -> engine::Behaviour* {
        return root.gameObject()->GetComponentInChildren<QuestConditionManager>(true);
    });
    // The load mode is ignored, so a town or map loaded beside another scene gets its managers
    // too.
    engine::SceneManager::sceneLoaded().Add([](engine::Scene scene, engine::LoadSceneMode) {
        if (scene.name() == QuestTutorialManager::TOWN || scene.name() == QuestTutorialManager::MAP)
            Place(scene);
    });
}

engine::GameObject* QuestTutorials::Place(const engine::Scene& scene) {
    engine::GameObject* object = engine::GameObject::Create(OBJECT_NAME);
    // Must come before the first Add: on an active root each manager would wake inside
    // AddComponent, with its Steps still empty.
    object->SetActive(false);
    // The loaded scene may not be the active one yet.
    if (scene.IsValid()) engine::SceneManager::MoveGameObjectToScene(object, scene);
    Add<StartBattleTutorialManager>(object)->Steps = {Step("close_barrack", BARRACK),
                                                      Step("open_map"),
                                                      Step("open_marker"),
                                                      {Step("start_battle", MARKER)}};
    Add<QuestsTutorialManager>(object)->Steps = {Step("open_barrack")};
    Add<LearnTalentTutorialManager>(object)->Steps = {Step("open_town"),
                                                      Step("open_map"),
                                                      Step("open_barrack"),
                                                      Step("switch_to_talents", BARRACK),
                                                      Step("select_talent", BARRACK),
                                                      Step("learn_talent", BARRACK),
                                                      Step("close_barrack", BARRACK),
                                                      Step("open_marker"),
                                                      {Step("start_battle", MARKER)}};
    Add<BuyPetTutorialManager>(object)->Steps = {Step("open_town"),        Step("open_shop"),
                                                 Step("open_pets", SHOP),  Step("buy_ice_fairy", SHOP),
                                                 Step("close_pets", SHOP), Step("close_shop", SHOP),
                                                 Step("open_town_hall")};
    Add<DailyQuestTutorialManager>(object)->Steps = {Step("open_town"), Step("open_town_hall"),
                                                     Step("open_quests"), Step("open_daily_marker", QUESTS)};
    Add<OpenChestTutorialManager>(object)->Steps = {Step("open_town"), Step("open_shop"),
                                                    Step("open_chests", SHOP), Step("open_chest", SHOP)};
    // Wakes all the managers together, now that each has its splashes.
    object->SetActive(true);
    return object;
}
