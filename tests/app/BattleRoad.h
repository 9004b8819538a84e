#pragma once

#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>
#include "app/ClientApp.h"
#include "app/startup/GameActions.h"
#include "app/startup/GameServiceLinks.h"
#include "battle/BattlePresenter.h"
#include "battle/ButtonsPresenter.h"
#include "battle/CAnimationSystem.h"
#include "battle/SkillItem.h"
#include "battle_view/Battle.h"
#include "battle_view/BattleScene.h"
#include "battle_view/BattleViewComponentTypes.h"
#include "battle_view/TurnStatus.h"
#include "battle_view/VPets.h"
#include "battle_view/VReward.h"
#include "core/bundles/BundleFixture.h"
#include "creatures/CTeamManager.h"
#include "devserver/DevServer.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/fsm/FsmActionRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "progress/MapFixtures.h"
#include "progress/MapPresenter.h"
#include "progress/MapScene.h"
#include "progress/MarkerInformation.h"
#include "rx/Disposable.h"
#include "support/RoundTrip.h"
#include "support/TestHost.h"
#include "town/TownComponentTypes.h"
#include "ui/build/KestromVersion.h"
#include "ui/dialogs/ErrorWindow.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/dialogs/VDialogs.h"
#include "ui/hooks/InterfaceIcons.h"
#include "ui/widgets/VColorButton.h"
#include "ui/windows/VWindowAnimation.h"
#include "ui/windows/WindowsService.h"

// The road tests' fixture (the battle's and the town's).
namespace road_test {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::SceneManager;
using Log = std::vector<std::string>;

// The client as the executable boots it, with the shipped content and the battle field's
// effects, against the stand-in game server over real sockets; the player goes from the
// map's mission window into the battle. What the view shows is written into `events`.
class BattleRoadTest : public BundleTest {
protected:
    void SetUp() override {
        BundleTest::SetUp();
        devserver::Fixtures data = devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA);
        Adjust(data);
        server = std::make_unique<devserver::DevServer>(std::move(data));
        const fs::path content = Data() / "battle_road_content";
        const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(FixturePath("bundles").parent_path().parent_path().parent_path() / "content", content,
                 options);
        fs::copy(FixturePath("bundles/battle_field"), content / "battle_field", options);
        Pack(content);
        // What the executable's main registers before it boots.
        StateMachineActions::RegisterGameActions(engine::FsmActionRegistry::Global());
        GameServiceLinks::Connect();
        BattleViewComponentTypes::Register(engine::ComponentTypes::Global());
        TownComponentTypes::Register(engine::ComponentTypes::Global());
        engine::Resources::RegisterAsset(KestromVersion::KESTROM_VERSION_PATH,
                                         [] { return std::make_unique<KestromVersion>("0.1.0"); });
        _loaded = SceneManager::sceneLoaded().Add([this](engine::Scene scene, engine::LoadSceneMode) {
            events.push_back("scene " + scene.name());
            if (scene.name() == BattleScene::SCENE_NAME) WatchBattle();
        });
    }
    void TearDown() override {
        _loaded.Dispose();
        StopWatching();
        app.reset();
        server.reset();
        BundleTest::TearDown();
    }
    // The stand-in server's fixtures, before it starts.
    virtual void Adjust(devserver::Fixtures&) {}

    // Sockets are real: frames run with virtual time still until the condition holds.
    bool Until(const std::function<bool()>& condition, double seconds = 20.0) {
        return WaitFor(condition, {seconds});
    }
    // What the server has sent so far is in, virtual time still; then the screen plays it
    // (atoms, dialogs, windows) on virtual time until the condition holds.
    bool Shown(const std::function<bool()>& condition) {
        return test_support::RoundTrip(Host()) && RunUntil(condition, {60.0});
    }
    static std::string ActiveScene() { return SceneManager::GetActiveScene().name(); }

    // The start-up up to Town; with `quitOnScene`, up to that scene's load, where the client
    // asks to quit (--quit-on-scene).
    void Boot(const char* quitOnScene = nullptr) {
        ClientOptions options;
        options.DataDir = fs::path(Host().dataPath()) / "client";
        const fs::path settings = fs::path(Host().dataPath()) / "settings.json";
        std::ofstream(settings) << R"({"client_version_url": ")" << server->BaseUrl()
                                << devserver::DevServer::VERSION_PATH << "\"}";
        options.SettingsFile = settings;
        if (quitOnScene) options.QuitOnScene = quitOnScene;
        app = std::make_unique<ClientApp>(options);
        std::ostringstream err;
        ASSERT_TRUE(app->Boot(err)) << err.str();
        if (quitOnScene) {
            ASSERT_TRUE(Until([] { return engine::Application::IsQuitRequested(); })) << Host().LogText();
            return;
        }
        ASSERT_TRUE(Until([] { return ActiveScene() == "Town"; })) << Host().LogText();
    }

    // The map, the current mission's window and its main button; a team selection on the
    // way is closed with a team saved.
    void EnterFromMap() {
        ASSERT_TRUE(SceneManager::LoadScene(MapScene::SCENE_NAME));
        ASSERT_TRUE(Until([] { return engine::Object::FindObjectOfType<MapPresenter>() != nullptr; }));
        RunFrames(2);
        auto* map = engine::Object::FindObjectOfType<MapPresenter>();
        for (int step = 0; step < 8 && map->CurrentCompany() != 1; ++step)
            GameObject::Find("Canvas/Next Company")->GetComponent<engine::Button>()->onClick().Invoke();
        ASSERT_EQ(map->CurrentCompany(), 1);
        ASSERT_NO_FATAL_FAILURE(ReadMapDialogs());
        MapMarker* marker = map_fixtures::Marker(1, 6);
        ASSERT_NE(marker, nullptr) << "the stand-in server's campaign is on the map";
        engine::PointerEventData press(nullptr);
        marker->OnPressed.Raise(press);
        ASSERT_TRUE(Until([] { return engine::Object::FindObjectOfType<MarkerInformation>() != nullptr; }))
            << "the mission window opens " << Host().LogText();
        auto* window = engine::Object::FindObjectOfType<MarkerInformation>();
        _firstCall = server->Calls().size();
        window->MainButton()->Button()->onClick().Invoke();
        RunFor({0.2});
        for (CTeamManager* team : engine::Object::FindObjectsOfType<CTeamManager>(false))
            if (team->Mission()) {
                events.push_back("team selection");
                team->CloseCallback(false);
            }
        ASSERT_TRUE(Until([] {
            auto* presenter = engine::Object::FindObjectOfType<BattlePresenter>();
            return ActiveScene() == BattleScene::SCENE_NAME && presenter && presenter->TeamsInstantiated();
        })) << Host().LogText();
    }

    // The story lines and quest dialogs the map opens on its own are read and closed.
    void ReadMapDialogs() {
        for (int step = 0; step < 40 && WindowsService::Instance().HasOpenWindow(); ++step) {
            if (auto* story = engine::Object::FindObjectOfType<VDialogs>()) {
                story->NextPressedHandle();
            } else {
                for (auto* window : engine::Object::FindObjectsOfType<VWindowAnimation>())
                    if (window->gameObject()->activeInHierarchy()) window->CloseHandle();
            }
            RunFor({1.0});
        }
        ASSERT_FALSE(WindowsService::Instance().HasOpenWindow());
    }

    // The view's events, from the scene's first frame.
    void StopWatching() {
        for (rx::Disposable& watch : _watches) watch.Dispose();
        _watches.clear();
    }
    void WatchBattle() {
        StopWatching();
        auto* battle = engine::Object::FindObjectOfType<Battle>();
        auto* player = engine::Object::FindObjectOfType<CAnimationSystem>();
        ASSERT_TRUE(battle && player);
        _watches.push_back(
            battle->OnLoadingScreenHidden.Add([this] { events.push_back("loading screen hidden"); }));
        _watches.push_back(Battle::OnTutorialTurn.Add([this](int turn, const std::string&) {
            events.push_back("own turn " + std::to_string(turn + 1));
        }));
        _watches.push_back(player->OnReceiveDamage.Add(
            [this](const auto& damage) { events.push_back("damage " + damage->Id); }));
        _watches.push_back(
            player->OnSkillUsed.Add([this](const std::string& pet, const std::string& ability, int) {
                events.push_back("skill " + ability + " by " + pet);
            }));
        _watches.push_back(player->OnUpdateControls.Add(
            [this](int, const BattlePresenter::Scrolls&, const BattlePresenter::Skills&) {
                events.push_back("controls");
            }));
        _watches.push_back(player->OnPetDead.Add([this](const SubclassSlot& slot, int) {
            events.push_back("dead " + std::to_string(slot.TeamId) + "_" + std::to_string(slot.SlotId));
        }));
    }

    // The map's and the battle's procedures called since the mission window's button.
    Log Procedures() const {
        Log names;
        const auto calls = server->Calls();
        for (std::size_t i = _firstCall; i < calls.size(); ++i)
            if (calls[i].Procedure.starts_with("battle.") || calls[i].Procedure.starts_with("profile.map."))
                names.push_back(calls[i].Procedure);
        return names;
    }
    bool Called(const std::string& procedure, std::size_t times = 1) {
        return Until([&] { return Count(procedure, Procedures()) >= times; });
    }

    static ButtonsPresenter* SkillBar() { return engine::Object::FindObjectOfType<ButtonsPresenter>(); }
    // The own turn on the screen, with every batch received so far played.
    static bool OwnTurnShown() {
        ButtonsPresenter* bar = SkillBar();
        return bar && bar->IsVisible() && Idle();
    }
    // A tap at the centre of an interface rectangle.
    void Tap(const engine::RectTransform& rect) {
        const engine::Vector2 at = Centre(rect);
        engine::Input::InjectTouchBegin(0, at);
        RunFrames(1);
        engine::Input::InjectTouchEnd(0, at);
        RunFrames(1);
    }
    static engine::Vector2 Centre(const engine::RectTransform& rect) {
        const auto corners = rect.GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    // A skill button dragged out of the bar and let go at `to`, as the finger does: a
    // simple-mode skill is used wherever it is let go, another one on the creature under it.
    void Drag(const engine::RectTransform& button, engine::Vector2 to) {
        const engine::Vector2 from = Centre(button);
        engine::Input::InjectTouchBegin(0, from);
        RunFrames(1);
        constexpr int STEPS = 6;
        for (int step = 1; step <= STEPS; ++step) {
            engine::Input::InjectTouchMove(0, from + (to - from) * (static_cast<float>(step) / STEPS));
            RunFrames(1);
        }
        engine::Input::InjectTouchEnd(0, to);
        RunFrames(1);
    }
    // The first shown skill button of the bar.
    static SkillItem* FirstSkill() {
        for (SkillItem* item : SkillBar()->AllButtons())
            if (item->gameObject()->activeInHierarchy()) return item;
        return nullptr;
    }

    // The skill bar's first skill dragged out and let go over the field, off the creatures
    // (the stand-in server's bite is a simple-mode skill): "battle.battle_skill_use" once more.
    void Bite() {
        const std::size_t before = Count("battle.battle_skill_use", Procedures());
        SkillItem* skill = FirstSkill();
        ASSERT_NE(skill, nullptr);
        const auto& button = *skill->GetComponent<engine::RectTransform>();
        Drag(button, Centre(button) + engine::Vector2(0, 300));
        ASSERT_TRUE(Called("battle.battle_skill_use", before + 1)) << Host().LogText();
    }
    // From the map into the battle, the start dialogs read, one bite, and the first own turn
    // ended with the turn button: "battle.battle_turn_end" sent.
    void BiteAndEndTheFirstTurn() {
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_NO_FATAL_FAILURE(EnterFromMap());
        ASSERT_NO_FATAL_FAILURE(PlayTheFirstTurn());
    }
    // The start dialogs read, one bite, and the first own turn ended with the turn button.
    void PlayTheFirstTurn() {
        ASSERT_NO_FATAL_FAILURE(ReadDialogs("start"));
        ASSERT_TRUE(Shown(OwnTurnShown)) << Host().LogText();
        ASSERT_NO_FATAL_FAILURE(Bite());
        ASSERT_TRUE(Shown([this] { return Count("controls") == 1 && Idle(); }))
            << ::testing::PrintToString(events);
        Tap(*GameObject::Find("Canvas/Turn Status/End Turn")->GetComponent<engine::RectTransform>());
        ASSERT_TRUE(Called("battle.battle_turn_end"))
            << ::testing::PrintToString(Procedures()) << Host().LogText();
    }
    // The second own turn's bite wins the mission; its lines read and its result window
    // closed lead back to the map.
    void WinInTheSecondTurn() {
        ASSERT_TRUE(Shown([this] { return Count("own turn 2") == 1 && OwnTurnShown(); })) << Host().LogText();
        ASSERT_NO_FATAL_FAILURE(Bite());
        ASSERT_NO_FATAL_FAILURE(ReadDialogs("win"));
        ASSERT_NO_FATAL_FAILURE(CloseResultWindow());
        ASSERT_TRUE(Until([] { return ActiveScene() == MapScene::SCENE_NAME; })) << Host().LogText();
    }
    // The story lines shown now, each passed with its Next button, until their window goes.
    void ReadDialogs(const std::string& showTime) {
        ASSERT_TRUE(Shown([] { return engine::Object::FindObjectOfType<VDialogs>() != nullptr; }))
            << "the " << showTime << " dialogs " << Host().LogText();
        events.push_back("dialog " + showTime);
        for (int line = 0; line < 10; ++line) {
            auto* dialogs = engine::Object::FindObjectOfType<VDialogs>();
            if (!dialogs) return;
            dialogs->transform()->Find("Next")->GetComponent<engine::Button>()->onClick().Invoke();
            RunFor({VDialogs::HIDE_DELAY + 0.5});
        }
        FAIL() << "the dialogs never end";
    }
    // The pause menu's exit, confirmed in the message box: "battle.leave" and back to the map.
    void LeaveThroughThePauseMenu() {
        ASSERT_NO_FATAL_FAILURE(ConfirmLeaveThroughThePauseMenu());
        ASSERT_TRUE(Until([] { return ActiveScene() == MapScene::SCENE_NAME; })) << Host().LogText();
    }
    // The pause button opens the menu as a window; its exit, confirmed in the message box.
    void ConfirmLeaveThroughThePauseMenu() {
        GameObject::Find("Canvas/Pause Button")->GetComponent<engine::Button>()->onClick().Invoke();
        RunFor({1.0});
        ASSERT_TRUE(WindowsService::Instance().HasOpenWindow()) << "the pause menu is a window";
        GameObject::Find("Canvas2/PauseMenu/Exit")->GetComponent<engine::Button>()->onClick().Invoke();
        ASSERT_TRUE(Until([] {
            auto* box = MessageBoxYN::Instance();
            return box && box->gameObject()->activeInHierarchy();
        })) << "the leave confirmation "
            << Host().LogText();
        RunFor({1.0});
        GameObject::Find("Canvas/Message Box/Yes")->GetComponent<engine::Button>()->onClick().Invoke();
        // The answer counts once the box has closed; the leave then goes over the socket.
        ASSERT_TRUE(RunUntil([] { return !MessageBoxYN::Instance()->gameObject()->activeInHierarchy(); }));
    }
    // The result window, closed with its close button.
    void CloseResultWindow() {
        ASSERT_TRUE(Until([] { return engine::Object::FindObjectOfType<VReward>() != nullptr; }))
            << Host().LogText();
        events.push_back("result window");
        const engine::Ref<GameObject> window(engine::Object::FindObjectOfType<VReward>()->gameObject());
        window->transform()->Find("Close")->gameObject()->GetComponent<engine::Button>()->onClick().Invoke();
        // The leave waits for the window's closing, on virtual time.
        ASSERT_TRUE(RunUntil([&] { return !window || !window->activeInHierarchy(); }));
    }
    static bool Idle() {
        auto* presenter = engine::Object::FindObjectOfType<BattlePresenter>();
        return presenter && !presenter->PlayMode() && presenter->BufferedBatches() == 0;
    }
    std::size_t Count(const std::string& entry) const { return Count(entry, events); }
    static std::size_t Count(const std::string& entry, const Log& log) {
        return static_cast<std::size_t>(std::count(log.begin(), log.end(), entry));
    }

    Log BattleTopicChanges() const {
        Log changes;
        for (const std::string& change : server->TopicChanges())
            if (change.find(" battle.") != std::string::npos) changes.push_back(change);
        return changes;
    }

    // The view's events from the first `first` on.
    Log Since(const std::string& first) const {
        const auto at = std::find(events.begin(), events.end(), first);
        return Log(at, events.end());
    }

    std::unique_ptr<devserver::DevServer> server;
    std::unique_ptr<ClientApp> app;
    Log events;

private:
    std::size_t _firstCall = 0;
    rx::Disposable _loaded;
    std::vector<rx::Disposable> _watches;
};

}  // namespace road_test
