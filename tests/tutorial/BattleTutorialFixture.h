#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/startup/GameActions.h"
#include "battle/BattlePresenter.h"
#include "battle/ButtonsPresenter.h"
#include "battle/SkillItem.h"
#include "battle_view/Battle.h"
#include "battle_view/BattleScene.h"
#include "battle_view/BattleViewComponentTypes.h"
#include "core/bundles/BundleFixture.h"
#include "devserver/DevServer.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/fsm/FsmActionRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/MainServerService.h"
#include "support/FixturePath.h"
#include "support/MainServerStart.h"
#include "support/RoundTrip.h"
#include "support/UiPrefabs.h"
#include "tutorial/battle/BattleTutorials.h"
#include "tutorial/battle/InBattleTutorialManager.h"
#include "ui/dialogs/InBattleSplash.h"
#include "ui/dialogs/VDialogs.h"
#include "ui/windows/WindowsService.h"

namespace battle_tutorial_test {

namespace fs = std::filesystem;
using engine::GameObject;
using Texts = std::vector<std::string>;

// The battle scene as the client builds it, with the shipped content and the battle
// tutorials, joining a battle of the stand-in game server over a real socket. The player's
// touches are injected; what the tutorial shows is read from its steps' texts.
class BattleTutorialTest : public BundleTest {
protected:
    static constexpr const char* Ticket =
        R"({"device_id":"dev-1","user_guid":"guid-1","locale":"en","client_version":"0.1.0"})";

    BattleTutorialTest() : server(devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA)) {}

    void SetUp() override {
        BundleTest::SetUp();
        const fs::path content = Data() / "battle_tutorial_content";
        const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(fs::path(FixturePath("bundles")).parent_path().parent_path().parent_path() / "content",
                 content, options);
        fs::copy(FixturePath("bundles/battle_field"), content / "battle_field", options);
        Pack(content);
        ASSERT_TRUE(Copy().completed);
        ASSERT_TRUE(Initialize().completed);
        StateMachineActions::RegisterGameActions(engine::FsmActionRegistry::Global());
        BattleViewComponentTypes::Register(engine::ComponentTypes::Global());
        BattleTutorials::Install();
        test_support::RegisterErrorWindowPrefab();
        BattleScene::Register();
        engine::SceneManager::RegisterScene("Map", [] { GameObject::Create("Map"); });
        MainServerService::SetTicket(Ticket);
        ASSERT_TRUE(test_support::StartMainServer(Host(), server.WebSocketUrl()));
    }
    void TearDown() override {
        MainServerService::BattleId.clear();
        MainServerService::IsMultiplayer = false;
        BundleTest::TearDown();
    }

    // Into the battle, up to the field built.
    void Join(const std::string& battleId) {
        MainServerService::BattleId = battleId;
        ASSERT_TRUE(engine::SceneManager::LoadScene(BattleScene::SCENE_NAME));
        ASSERT_TRUE(WaitFor(
            [] {
                auto* presenter = engine::Object::FindObjectOfType<BattlePresenter>();
                return presenter && presenter->TeamsInstantiated();
            },
            {20.0}))
            << Host().LogText();
    }
    // What the server has sent so far is in, virtual time still; then the screen plays it on
    // virtual time until the condition holds.
    bool Shown(const std::function<bool()>& condition) {
        return test_support::RoundTrip(Host()) && RunUntil(condition, {60.0});
    }
    static bool Idle() {
        auto* presenter = engine::Object::FindObjectOfType<BattlePresenter>();
        return presenter && !presenter->PlayMode() && presenter->BufferedBatches() == 0;
    }
    static ButtonsPresenter* SkillBar() { return engine::Object::FindObjectOfType<ButtonsPresenter>(); }
    static bool OwnTurnShown() {
        ButtonsPresenter* bar = SkillBar();
        return bar && bar->IsVisible() && Idle();
    }

    static GameObject* Tutorial() {
        InBattleTutorialManager* manager = InBattleTutorialManager::Instance();
        return manager ? manager->Tutorial() : nullptr;
    }
    // The texts of the steps on screen, in tree order.
    static Texts Showing() {
        Texts texts;
        if (GameObject* tutorial = Tutorial())
            for (engine::Text* text : tutorial->GetComponentsInChildren<engine::Text>())
                texts.push_back(text->text());
        return texts;
    }
    // The steps on screen, by path below the tutorial.
    static Texts OpenSteps() {
        Texts steps;
        GameObject* tutorial = Tutorial();
        if (!tutorial) return steps;
        for (InBattleSplash* step : tutorial->GetComponentsInChildren<InBattleSplash>()) {
            std::string path = step->gameObject()->name();
            for (engine::Transform* up = step->transform()->parent(); up && up != tutorial->transform();
                 up = up->parent())
                path = up->gameObject()->name() + "/" + path;
            steps.push_back(path);
        }
        return steps;
    }

    // A touch on the field, away from every control.
    void TouchTheField() { Touch({640, 500}); }
    void Touch(engine::Vector2 at) {
        engine::Input::InjectTouchBegin(0, at);
        RunFrames(1);
        engine::Input::InjectTouchEnd(0, at);
        RunFrames(1);
    }
    static engine::Vector2 Centre(const engine::RectTransform& rect) {
        const auto corners = rect.GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    void Tap(const char* path) {
        GameObject* object = GameObject::Find(path);
        ASSERT_NE(object, nullptr) << path;
        Touch(Centre(*object->GetComponent<engine::RectTransform>()));
    }
    // The first shown skill dragged out of the bar and let go over the field: the bite.
    void Bite() {
        SkillItem* skill = nullptr;
        for (SkillItem* item : SkillBar()->AllButtons())
            if (!skill && item->gameObject()->activeInHierarchy()) skill = item;
        ASSERT_NE(skill, nullptr);
        const engine::Vector2 from = Centre(*skill->GetComponent<engine::RectTransform>());
        const engine::Vector2 to = from + engine::Vector2(0, 300);
        engine::Input::InjectTouchBegin(0, from);
        RunFrames(1);
        constexpr int STEPS = 6;
        for (int step = 1; step <= STEPS; ++step) {
            engine::Input::InjectTouchMove(0, from + (to - from) * (static_cast<float>(step) / STEPS));
            RunFrames(1);
        }
        engine::Input::InjectTouchEnd(0, to);
        RunFrames(1);
        ASSERT_TRUE(Shown([] { return Idle(); }));
    }
    void EndTurn() {
        Tap("Canvas/Turn Status/End Turn");
        ASSERT_TRUE(test_support::RoundTrip(Host()));
    }
    // The pause button opens the menu; its back button closes it.
    void OpenPauseMenu() {
        GameObject::Find("Canvas/Pause Button")->GetComponent<engine::Button>()->onClick().Invoke();
        RunFor({1.0});
        ASSERT_TRUE(GameObject::Find(InBattleSplash::PAUSE_MENU_PATH)) << "the pause menu is up";
    }
    void BackFromPauseMenu() {
        GameObject::Find("Canvas2/PauseMenu/Back")->GetComponent<engine::Button>()->onClick().Invoke();
        ASSERT_TRUE(RunUntil([] { return !GameObject::Find(InBattleSplash::PAUSE_MENU_PATH); }, {2.0}));
    }

    // The story lines shown now, each passed with its Next button, until their window goes.
    void ReadDialogs() {
        ASSERT_TRUE(Shown([] { return engine::Object::FindObjectOfType<VDialogs>() != nullptr; }))
            << Host().LogText();
        for (int line = 0; line < 10; ++line) {
            auto* dialogs = engine::Object::FindObjectOfType<VDialogs>();
            if (!dialogs) return;
            dialogs->transform()->Find("Next")->GetComponent<engine::Button>()->onClick().Invoke();
            RunFor({VDialogs::HIDE_DELAY + 0.5});
        }
        FAIL() << "the dialogs never end";
    }

    devserver::DevServer server;
};

}  // namespace battle_tutorial_test
