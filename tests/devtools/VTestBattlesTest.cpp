/*
 * Builds a small scene around the test-battles view and checks three things: which arena toggle is
 * on, which arena the view holds as chosen, and what it raises. SetUp makes the object tree,
 * configures the view and subscribes to both of its events. Each test then calls Init with arena
 * names, acts through a toggle, a button or SetChosenArena, and compares the state and the log.
 * Toggles are looked up by arena name, so Init has to come first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/VTestBattles.h"
#include "devtools/VTestBattlesButton.h"
#include "devtools/VTestBattlesToggle.h"
#include "engine/core/GameObject.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "support/TestHost.h"

namespace {

using engine::GameObject;
using Log = std::vector<std::string>;

// The screen's view on its own: templates, containers and the group as the scene holds them,
// and what it raises written down.
class VTestBattlesTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* root = GameObject::Create("Test Battles");
        GameObject* templates = GameObject::Create("Templates", root->transform());
        // Switched off before the templates are added beneath it, so the template button and
        // toggle are never active in the scene themselves.
        templates->SetActive(false);
        GameObject* buttonObject = GameObject::Create("Button", templates->transform());
        auto* button = buttonObject->AddComponent<VTestBattlesButton>();
        button->Configure(
            GameObject::Create("Label", buttonObject->transform())->AddComponent<engine::Text>(),
            buttonObject->AddComponent<engine::Button>());
        GameObject* toggleObject = GameObject::Create("Toggle", templates->transform());
        auto* toggle = toggleObject->AddComponent<VTestBattlesToggle>();
        toggle->Configure(
            GameObject::Create("Label", toggleObject->transform())->AddComponent<engine::Text>(),
            toggleObject->AddComponent<engine::Toggle>());
        arenas = GameObject::Create("Arenas", root->transform())->transform();
        arenas->gameObject()->AddComponent<engine::ToggleGroup>();
        view = root->AddComponent<VTestBattles>();
        view->Configure(
            {button, GameObject::Create("Buttons", root->transform())->transform(), toggle, arenas});
        RunFrames(1);
        view->OnArenaToggleChosen.Add(
            [this](const std::string& arena) { raised.push_back("arena " + arena); });
        view->OnButtonPressed.Add(
            [this](const std::string& battle) { raised.push_back("battle " + battle); });
    }
    void Init(const Log& arenaNames, const std::string& chosen) {
        ProfileTestBattlesGetResponse answer;
        // Given with b first, yet the press test expects child 1 of Buttons to raise b, so the
        // buttons do not follow the order given here.
        answer.TestBattles = {"b", "a"};
        answer.Arenas = arenaNames;
        answer.ChosenArena = chosen;
        view->Init(answer);
    }
    engine::Toggle* ToggleOf(const std::string& arena) { return view->ArenaToggles().at(arena)->Toggle(); }
    bool On(const std::string& arena) { return ToggleOf(arena)->isOn(); }

    engine::Ref<VTestBattles> view;
    engine::Transform* arenas = nullptr;
    // Both events share one log, told apart by prefix, so a single comparison checks order, count
    // and the absence of anything else.
    Log raised;
};

TEST_F(VTestBattlesTest, BuildingSwitchesTheServersArenaOnWithoutRaisingAChoice) {
    Init({"forest", "cave"}, "forest");
    EXPECT_TRUE(On("forest"));
    EXPECT_FALSE(On("cave"));
    EXPECT_EQ(view->ChosenArena(), "forest");
    // Frames pass before the check so that a choice raised late would be caught too.
    RunFrames(2);
    EXPECT_TRUE(raised.empty());
}

TEST_F(VTestBattlesTest, AClickOnAnArenaRaisesItOnceAndAButtonRaisesItsName) {
    Init({"forest", "cave"}, "forest");
    engine::PointerEventData click(nullptr);
    ToggleOf("cave")->OnPointerClick(click);
    // The second click lands on a toggle that is already on: it stays on and raises nothing.
    // Forest going off at the first click is not raised either.
    ToggleOf("cave")->OnPointerClick(click);
    EXPECT_TRUE(On("cave"));
    EXPECT_FALSE(On("forest"));
    engine::Transform* buttons = GameObject::Find("Test Battles/Buttons")->transform();
    buttons->GetChild(1)->GetComponent<engine::Button>()->onClick().Invoke();
    EXPECT_EQ(raised, (Log{"arena cave", "battle b"})) << "switched off or on again, nothing";
}

TEST_F(VTestBattlesTest, TheConfirmedArenaWrittenAgainSwitchesItsToggleBackOnAndANewOneIsOnlyRecorded) {
    Init({"forest", "cave", "ice"}, "forest");
    view->SetChosenArena("cave");
    EXPECT_FALSE(On("cave")) << "only recorded";
    EXPECT_EQ(view->ChosenArena(), "cave");

    // Moves the toggles away from the recorded arena; the record stays at cave. This raises a
    // choice of its own, hence the clear that follows.
    ToggleOf("ice")->SetIsOn(true);
    raised.clear();
    view->SetChosenArena(view->ChosenArena());
    EXPECT_TRUE(On("cave"));
    EXPECT_FALSE(On("ice"));
    EXPECT_EQ(raised, (Log{"arena cave"}));
    view->SetChosenArena(view->ChosenArena());
    EXPECT_EQ(raised.size(), 1u) << "on already: nothing more";
}

}  // namespace
