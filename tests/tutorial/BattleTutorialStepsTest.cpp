/*
 * Checks how the steps of a battle tutorial open, complete and let go of their touch hooks, mostly
 * on small trees built in code. A turn event raised on Battle opens a step by its name; an
 * injected touch then goes through the input module's OnPointerDown to the open step, which hides
 * itself, opens the next of its chain or reports to its holder. Hook counts are compared with
 * baseHooks, taken before a step exists, so a hook left behind shows up. The pause menu and the
 * loading screen hold hooks back for a time and must return the same ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle_view/Battle.h"
#include "battle_view/BattleScene.h"
#include "battle_view/VPauseMenu.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/events/EventSystem.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmState.h"
#include "engine/fsm/StateMachine.h"
#include "engine/ui/Text.h"
#include "net/MainServerService.h"
#include "support/TestHost.h"
#include "tutorial/battle/BattleTutorials.h"
#include "tutorial/battle/InBattleSplashWithContinue.h"
#include "tutorial/battle/InBattleThirdTutorial.h"
#include "tutorial/battle/InBattleTutorial.h"
#include "tutorial/battle/InBattleTutorialManager.h"
#include "tutorial/battle/InBattleTutorial_0_0_1.h"
#include "tutorial/battle/InBattleTutorial_0_1_0_1.h"
#include "tutorial/battle/InBattleTutorial_0_1_1_1.h"
#include "tutorial/battle/InBattleTutorial_0_2_OpenScrollbook.h"
#include "ui/dialogs/InBattleSplash.h"
#include "ui/input/KestromInputModule.h"
#include "ui/loading/VLoadingScreen.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

using engine::GameObject;
using Paths = std::vector<std::string>;

// Battle tutorial trees made in code under the default canvas, the game's input module, and
// a state machine that counts the broadcasts of "TUTORIAL / Hide".
class BattleStepTest : public engine::testing::EngineTest {
protected:
    // The turn number and mission are static, so they are cleared before anything reads them; a
    // value from an earlier test would otherwise open or choose a tutorial.
    void SetUp() override {
        EngineTest::SetUp();
        Battle::TurnNumber = 0;
        Battle::MissionId.clear();
        BattleTutorials::Install();
        canvas = SceneUi::MakeCanvas("Canvas", true, 0)->transform();
        container = SceneUi::Ui(BattleScene::TUTORIAL_CONTAINER, canvas)->transform();
        events = GameObject::Create("EventSystem");
        events->AddComponent<engine::EventSystem>();
        module = events->AddComponent<KestromInputModule>();
        // This first machine has no transitions, so it ignores broadcasts. Counting starts with
        // the first call of HidesSince, which puts in a machine that can move.
        auto fsm = std::make_unique<engine::Fsm>("listener");
        fsm->AddState("Shown");
        listener = GameObject::Create("Listener")->AddComponent<engine::StateMachine>();
        listener->SetFsm(std::move(fsm));
        RunFrames(1);
        // Taken after a frame, when the module has started and no step exists. Later checks ask
        // for this number, or for this number plus the hooks they expect.
        baseHooks = module->OnPointerDown.HandlerCount();
    }
    // Both values are static and would leak into the next test, so they are reset even when a test
    // ended early.
    void TearDown() override {
        MainServerService::IsMultiplayer = false;
        Battle::MissionId.clear();
        EngineTest::TearDown();
    }

    // The object is hidden before the component goes on, so the step does not start to listen
    // until a test opens it.
    template <class T = InBattleSplash>
    static T* Step(const std::string& name, engine::Transform* parent) {
        GameObject* object = GameObject::Create(name, parent);
        object->SetActive(false);
        return object->AddComponent<T>();
    }
    // The root with "0" (a step), "1" (a step holding the chain "2", "3") and "2" (a step, the last).
    GameObject* Tree() {
        // The path helpers read root, so it must name the tree under test. A test that builds
        // several trees destroys the old one first, since the pointer is simply overwritten.
        root = GameObject::Create("Tutorial", container);
        root->AddComponent<InBattleTutorial>();
        Step("0", root->transform());
        engine::Transform* holder = Step("1", root->transform())->transform();
        Step<InBattleSplashWithContinue>("2", holder);
        Step<InBattleSplashWithContinue>("3", holder);
        Step("2", root->transform());
        RunFrames(1);
        return root;
    }
    // Paths are opened in the order given, then one frame lets the steps start together. A path
    // that does not exist is an error in the test, as the lookup is used unchecked.
    void Open(const Paths& paths) {
        for (const std::string& path : paths) root->transform()->Find(path)->gameObject()->SetActive(true);
        RunFrames(1);
    }
    // The steps shown, by path below the root, in tree order.
    Paths Shown() const {
        Paths shown;
        // Without the flag for hidden objects the search finds active steps only, so a chain step
        // under a hidden holder does not count as shown.
        for (InBattleSplash* step : root->GetComponentsInChildren<InBattleSplash>())
            shown.push_back(PathOf(*step));
        return shown;
    }
    // The steps with a hook, shown or not.
    Paths Listening() const {
        Paths listening;
        // Hidden steps are searched too, because a hook kept by a hidden step is the kind of leak
        // this has to find. More than one hook on a step fails on the spot.
        for (InBattleSplash* step : root->GetComponentsInChildren<InBattleSplash>(true)) {
            EXPECT_LE(step->PointerDownHookCount(), 1) << PathOf(*step);
            if (step->PointerDownHookCount() > 0) listening.push_back(PathOf(*step));
        }
        return listening;
    }
    // Walks up and puts each parent's name in front, stopping below the root: the step "3" inside
    // "1" gives "1/3".
    std::string PathOf(const InBattleSplash& step) const {
        std::string path = step.gameObject()->name();
        for (engine::Transform* up = step.transform()->parent(); up && up != root->transform();
             up = up->parent())
            path = up->gameObject()->name() + "/" + path;
        return path;
    }
    // Gives null when the step is gone, which tests use to tell a destroyed step from a hidden
    // one.
    InBattleSplash* At(const std::string& path) const {
        engine::Transform* found = root->transform()->Find(path);
        return found ? found->GetComponent<InBattleSplash>() : nullptr;
    }
    // Press and release each get a frame of their own, so the module sees two separate events. The
    // point is on no control.
    void Touch() {
        engine::Input::InjectTouchBegin(0, {100, 100});
        RunFrames(1);
        engine::Input::InjectTouchEnd(0, {100, 100});
        RunFrames(1);
    }
    // How often "TUTORIAL / Hide" went out since the last call (up to 2); the listener starts over.
    int HidesSince() {
        // Read before the new machine takes over, as the state is the count: still in "Shown"
        // means none, "Once" one, "Twice" two or more.
        const std::string state = listener->ActiveStateName();
        auto fsm = std::make_unique<engine::Fsm>("listener");
        fsm->AddState("Shown").AddTransition(InBattleSplash::HIDE_EVENT, "Once");
        fsm->AddState("Once").AddTransition(InBattleSplash::HIDE_EVENT, "Twice");
        fsm->AddState("Twice");
        listener->SetFsm(std::move(fsm));
        return state == "Twice" ? 2 : state == "Once" ? 1 : 0;
    }

    engine::Transform* canvas = nullptr;
    engine::Transform* container = nullptr;
    GameObject* events = nullptr;
    GameObject* root = nullptr;
    KestromInputModule* module = nullptr;
    engine::StateMachine* listener = nullptr;
    int baseHooks = 0;
};

TEST_F(BattleStepTest, ATouchCompletesTheOpenLeafStepAsItsPlaceAmongItsSiblingsSays) {
    struct Case {
        const char* name;
        Paths open;
        int touches;
        Paths shownAfter;
        bool hideBroadcast;
    };
    const Case cases[] = {
        // Not the last: it hides itself.
        {"leaf before others", {"0"}, 1, {}, true},
        // The last: it reports to the root, which hides it.
        {"last leaf", {"2"}, 1, {}, true},
        // A chain step opens the next one, says nothing to the machines.
        {"chain step", {"1", "1/2"}, 1, {"1", "1/3"}, false},
        // The chain's last reports to the step that holds it; that one, not the last of the
        // root, hides the reporter. The holder itself never listened to a touch.
        {"chain's last", {"1", "1/2"}, 2, {"1"}, true},
        // With none of its chain open it is a leaf, and listens as one.
        {"holder alone", {"1"}, 1, {}, true},
    };
    // Each case gets its own tree, because a touch leaves steps hidden that the next case needs
    // fresh.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree();
        Open(c.open);
        // The result is thrown away; the call is there to arm the counter after the steps have
        // opened.
        HidesSince();
        // In the case with two touches the first moves from "1/2" to "1/3" without a broadcast,
        // and the second hides "1/3" and sends one. The holder stays shown, so "1" is what
        // remains.
        for (int i = 0; i < c.touches; ++i) Touch();
        EXPECT_EQ(Shown(), c.shownAfter);
        EXPECT_EQ(HidesSince() == 1, c.hideBroadcast);
        EXPECT_EQ(At("1")->PointerDownHookCount(), 0) << "a step holding steps does not listen";
        engine::Object::Destroy(root);
        RunFrames(1);
        // Destroying the tree must also take the hooks of steps that were still open, back to the
        // number from before.
        EXPECT_EQ(module->OnPointerDown.HandlerCount(), baseHooks);
    }
}

TEST_F(BattleStepTest, OwnTurnsAndTheirAnimationsOpenTheStepsNamedAfterThem) {
    // Stands for an event that is not raised. It has to lie outside the turns used here, since 0
    // and -1 are both real inputs.
    constexpr int NONE = -9;
    struct Case {
        const char* name;
        int turnNumber;
        int tutorialTurn;
        int animationsPlayed;
        Paths shown;
    };
    // An own turn opens the step named by the tutorial's number, and finished animations open the
    // one with "AnimationsCompleted" behind the number. The latter must match the current turn:
    // animations of 1 while the battle is at turn 2 open nothing.
    const Case cases[] = {
        {"first own turn", 1, 0, NONE, {"0"}},
        {"its animations", 1, NONE, 1, {"1AnimationsCompleted"}},
        {"animations of another turn", 2, NONE, 1, {}},
        // Three children: turn 3 is past them, though a step bears its name.
        {"turn past the children", 4, 3, NONE, {}},
        {"no such turn", 0, -1, NONE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root = GameObject::Create("Tutorial", container);
        root->AddComponent<InBattleTutorial>();
        // The number of children sets the limit, so with three of them the turns 0 to 2 are in
        // range and the step named "3" can't be reached by its number.
        for (const char* name : {"0", "1AnimationsCompleted", "3"}) Step(name, root->transform());
        RunFrames(1);
        Battle::TurnNumber = c.turnNumber;
        // The turn number is set before the events are raised, because the handlers compare with
        // it.
        if (c.tutorialTurn != NONE) Battle::OnTutorialTurn.Raise(c.tutorialTurn, "0_0");
        if (c.animationsPlayed != NONE) Battle::OnTurnAnimationsPlayed.Raise(c.animationsPlayed);
        RunFrames(1);
        EXPECT_EQ(Shown(), c.shown);
        engine::Object::Destroy(root);
        RunFrames(1);
    }
    // The event is static and outlives the scene, so a handler left on it would be called for a
    // destroyed tutorial.
    EXPECT_EQ(Battle::OnTutorialTurn.HandlerCount(), 0) << "a destroyed tutorial listens no more";
}

TEST_F(BattleStepTest, TheManagerPutsTheMissionsTutorialInTheContainerOrGoes) {
    struct Case {
        const char* mission;
        bool multiplayer;
        const char* tutorial;  // none: the manager is gone
        const char* firstText;
    };
    // A tutorial needs one of three missions and a battle that is not multiplayer; the last row
    // has a mission with a tutorial and still gets none. Without one the manager removes itself.
    const Case cases[] = {
        {"0_0", false, "InBattleTutorial_0_0",
         "Well struck! When your creatures have acted, press the turn button to end your turn."},
        {"0_1", false, "InBattleTutorial_0_1",
         "Two wolves this time. Pick up a skill and choose which one to attack."},
        {"0_2", false, "InBattleTutorial_0_2", "Attack with a skill as before, then end your turn."},
        {"0_3", false, nullptr, nullptr},
        {"1_0", false, nullptr, nullptr},
        {"", false, nullptr, nullptr},
        {"0_0", true, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mission) + (c.multiplayer ? " multiplayer" : ""));
        GameObject* object = GameObject::Create(BattleScene::TUTORIAL_MANAGER);
        object->AddComponent<InBattleTutorialManager>();
        // Mission and mode are in place before Init runs, since the choice of tutorial depends on
        // them.
        Battle::MissionId = c.mission;
        MainServerService::IsMultiplayer = c.multiplayer;
        InBattleTutorialManager* manager = InBattleTutorialManager::Instance();
        ASSERT_NE(manager, nullptr);
        // Tells later whether the manager still exists; the plain pointer must not be used once it
        // may have destroyed itself.
        const engine::Ref<InBattleTutorialManager> kept(manager);
        manager->Init();
        RunFrames(1);
        if (!c.tutorial) {
            EXPECT_FALSE(kept);
            EXPECT_EQ(container->childCount(), 0);
            continue;
        }
        ASSERT_TRUE(kept);
        ASSERT_EQ(container->childCount(), 1);
        GameObject* tutorial = container->GetChild(0)->gameObject();
        EXPECT_EQ(kept->Tutorial(), tutorial);
        // Compares the start of the name only, so a suffix added when the tutorial is instantiated
        // does not matter.
        EXPECT_EQ(tutorial->name().rfind(c.tutorial, 0), 0u) << tutorial->name();
        EXPECT_TRUE(tutorial->GetComponent<InBattleTutorial>());
        // Every step is hidden until its turn.
        EXPECT_TRUE(tutorial->GetComponentsInChildren<InBattleSplash>().empty());
        // The steps are hidden at this point, so the search has to include hidden objects or it
        // would find no text.
        const auto texts = tutorial->GetComponentsInChildren<engine::Text>(true);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front()->text(), c.firstText);
        // A second join starts it afresh.
        kept->Init();
        RunFrames(1);
        // The second Init has to take the first tutorial away; two in the container would both
        // answer the same turn events.
        EXPECT_EQ(container->childCount(), 1);
        // The container is shared by the cases, so it is emptied here and the next count starts
        // from zero.
        engine::Object::Destroy(kept->Tutorial());
        engine::Object::Destroy(object);
        RunFrames(1);
    }
}

TEST_F(BattleStepTest, TheThirdTutorialShowsTheBookAndTheScrollStepsOnceEach) {
    // The step that asks for the book looks for this button under the canvas and would end with a
    // warning if it were not there.
    SceneUi::Ui("Spell Book Button", canvas);
    GameObject::Create(BattleScene::TUTORIAL_MANAGER)->AddComponent<InBattleTutorialManager>();
    Battle::MissionId = "0_2";
    InBattleTutorialManager::Instance()->Init();
    RunFrames(1);
    // This tutorial comes from the manager and not from Tree, so root is pointed at it to make
    // Shown and At work on it.
    root = InBattleTutorialManager::Instance()->Tutorial();
    ASSERT_NE(root, nullptr);

    Battle::OnTutorialTurn.Raise(0, "0_2");
    RunFrames(1);
    EXPECT_EQ(Shown(), (Paths{"0"}));
    Touch();
    EXPECT_EQ(At("0"), nullptr) << "destroyed as it completes";
    // The second own turn asks for the book.
    Battle::OnTutorialTurn.Raise(1, "0_2");
    RunFrames(1);
    EXPECT_EQ(Shown(), (Paths{"OpenBook"}));
    Touch();
    EXPECT_EQ(Shown(), Paths{});

    // The second round proves that the step shows once: its object went with the first hide, so
    // another opening of the book finds nothing to show.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        Battle::OnSpellBookActivated.Raise();
        RunFor({0.25});
        EXPECT_EQ(Shown(), Paths{}) << "not before 300 ms";
        // Together with the 0.25 seconds before it this makes 0.35, just past the delay of 0.3.
        RunFor({0.1});
        EXPECT_EQ(Shown(), opening == 0 ? Paths{"Book"} : Paths{});
        Touch();
        EXPECT_EQ(At("Book"), nullptr) << "gone at its first hide";
    }
    // Unlike the book step this one has no delay and is there after one frame. The second pick
    // finds it destroyed.
    for (int pick = 0; pick < 2; ++pick) {
        SCOPED_TRACE(pick);
        Battle::OnScrollChoosed.Raise();
        RunFrames(1);
        EXPECT_EQ(Shown(), pick == 0 ? Paths{"ScrollTarget"} : Paths{});
        Touch();
        EXPECT_EQ(At("ScrollTarget"), nullptr);
    }
    // Steps that are destroyed as they complete must not leave a hook on the module, which lives
    // on.
    EXPECT_EQ(module->OnPointerDown.HandlerCount(), baseHooks);
}

TEST_F(BattleStepTest, AStepWhoseControlIsMissingEndsWithAWarning) {
    struct Case {
        const char* name;
        // Adds the component under test to a step that is still hidden, so a path set here is in
        // place before the step starts.
        std::function<void(GameObject&)> view;
        const char* warning;
    };
    const Case cases[] = {
        {"finger step, no skill bar",
         [](GameObject& o) { o.AddComponent<InBattleTutorial_0_0_1>()->SetParentPath("Canvas/Skill Bar"); },
         "[Tutorial] InBattleTutorial_0_0_1: not found Canvas/Skill Bar"},
        {"book step, no book button",
         [](GameObject& o) {
             o.AddComponent<InBattleTutorial_0_2_OpenScrollbook>()->SetParentPath("Canvas/Spell Book Button");
         },
         "[Tutorial] InBattleTutorial_0_2_OpenScrollbook: not found Canvas/Spell Book Button"},
        {"target step, no battle view", [](GameObject& o) { o.AddComponent<InBattleTutorial_0_1_0_1>(); },
         "[Tutorial] InBattleTutorial_0_1_0_1: not found Battle"},
        {"finishing step, no battle view", [](GameObject& o) { o.AddComponent<InBattleTutorial_0_1_1_1>(); },
         "[Tutorial] InBattleTutorial_0_1_1_1: not found Battle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count below has to be one for each case, so entries of earlier cases are cleared.
        Host().ClearLog();
        root = GameObject::Create("Tutorial", container);
        root->AddComponent<InBattleTutorial>();
        GameObject* step = Step("0", root->transform())->gameObject();
        c.view(*step);
        // With a second step behind it, "0" is not the last, so it hides itself and does not
        // depend on the root to do so.
        Step("1", root->transform());
        RunFrames(1);
        step->SetActive(true);
        RunFrames(2);
        // A step that cannot find its control must not stay on screen, because the player would
        // have no way to complete it. That it hides shows the tutorial can go on.
        EXPECT_EQ(Shown(), Paths{});
        EXPECT_EQ(Host().CountLog(c.warning, engine::LogType::Warning), 1) << Host().LogText();
        EXPECT_EQ(module->OnPointerDown.HandlerCount(), baseHooks);
        engine::Object::Destroy(root);
        RunFrames(1);
    }
}

TEST_F(BattleStepTest, AHighlightCompletesTheTargetStepsOnceAndTheirHooksGoWithThem) {
    // One battle view serves both kinds of step, so a hook left by the first would show in the
    // count taken for the second.
    auto* battle = GameObject::Create("Client")->AddComponent<Battle>();
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind);
        root = GameObject::Create("Tutorial", container);
        root->AddComponent<InBattleTutorial>();
        GameObject* step = Step("0", root->transform())->gameObject();
        if (kind == 0)
            step->AddComponent<InBattleTutorial_0_1_0_1>();
        else
            step->AddComponent<InBattleTutorial_0_1_1_1>();
        Step("1", root->transform());
        RunFrames(1);
        // Taken while the step is still hidden, so it holds what others have hooked and none of
        // the step's own.
        const int before = battle->OnHighlightTargets.HandlerCount();
        Open({"0"});
        EXPECT_EQ(Shown(), Paths{"0"});
        HidesSince();
        // The step completes inside this call: no frame runs before it is expected to be hidden,
        // and one broadcast has gone out.
        battle->OnHighlightTargets.Raise(std::nullopt, 0, true);
        EXPECT_EQ(Shown(), Paths{});
        EXPECT_EQ(HidesSince(), 1);
        // Putting the skill down raises again: a hidden step hears nothing.
        battle->OnHighlightTargets.Raise(std::nullopt, 0, false);
        EXPECT_EQ(HidesSince(), 0);
        // Back to the number from before the step opened, which shows that hiding is enough to
        // unhook and the step need not be destroyed.
        EXPECT_EQ(battle->OnHighlightTargets.HandlerCount(), before);
        EXPECT_EQ(module->OnPointerDown.HandlerCount(), baseHooks);
        engine::Object::Destroy(root);
        RunFrames(1);
    }
}

// The pause menu on the second canvas where the steps look for it.
class PausedStepTest : public BattleStepTest {
protected:
    // The base scene comes first, as the menu is put on a canvas beside it. The menu starts hidden
    // so that steps opened before it get their hooks as usual.
    void SetUp() override {
        BattleStepTest::SetUp();
        engine::Transform* overlay = SceneUi::MakeCanvas("Canvas2", false, 10)->transform();
        pauseMenu = SceneUi::Ui("PauseMenu", overlay);
        pauseMenu->SetActive(false);
        // The same menu object is used for each case, so closing it must not destroy it.
        pauseMenu->AddComponent<VWindowAnimation>()->IsDestroyed = false;
        menu = pauseMenu->AddComponent<VPauseMenu>();
        RunFrames(1);
    }
    GameObject* pauseMenu = nullptr;
    VPauseMenu* menu = nullptr;
};

TEST_F(PausedStepTest, ThePauseMenuGivesBackExactlyTheHooksItHeldBack) {
    struct Case {
        const char* name;
        Paths openBefore;
        Paths openWhilePaused;
        const char* hiddenWhilePaused;
        Paths listeningAfter;
    };
    // In each row listeningAfter is what must hear touches once the menu has closed. The step
    // hidden under the menu is checked through Listening, which also looks at hidden steps, so an
    // empty list means that it got no hook at all.
    const Case cases[] = {
        {"a leaf step", {"0"}, {}, nullptr, {"0"}},
        // Nothing to give back to the step that holds a chain.
        {"a holder and its chain", {"1", "1/2"}, {}, nullptr, {"1/2"}},
        // Started under the menu: it starts held back.
        {"a step started under the menu", {}, {"2"}, nullptr, {"2"}},
        // Hidden under the menu: it gets nothing back.
        {"a step hidden under the menu", {"0"}, {}, "0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree();
        Open(c.openBefore);
        pauseMenu->SetActive(true);
        RunFrames(1);
        // Opened while the menu is up, so these steps have to notice it as they start and wait for
        // their hook.
        Open(c.openWhilePaused);
        if (c.hiddenWhilePaused) At(c.hiddenWhilePaused)->gameObject()->SetActive(false);
        EXPECT_EQ(module->OnPointerDown.HandlerCount(), baseHooks) << "no step hears a touch under the menu";
        // Taken after the changes made under the menu, so the comparison below shows the effect of
        // the touch alone.
        const Paths shown = Shown();
        Touch();
        EXPECT_EQ(Shown(), shown);
        // Going back is what returns the hooks, through the same method the back button uses.
        menu->OnClickBack();
        RunFrames(1);
        EXPECT_EQ(Listening(), c.listeningAfter);
        engine::Object::Destroy(root);
        // Hidden by hand so that the next case opens its first steps without the menu in the way.
        pauseMenu->SetActive(false);
        RunFrames(1);
        EXPECT_EQ(module->OnPointerDown.HandlerCount(), baseHooks);
    }
}

TEST_F(BattleStepTest, AStepHookedTwiceCompletesOnceAndKeepsNoHook) {
    Tree();
    Open({"0"});
    // Opening has already hooked the step, so this adds a second hook, and the count is two above
    // the base.
    At("0")->SubscribeToPointerDown();
    EXPECT_EQ(module->OnPointerDown.HandlerCount(), baseHooks + 2);
    HidesSince();
    // One touch calls the handlers in turn. The first hides the step, and hiding has to remove
    // both hooks, or the step would broadcast twice.
    Touch();
    EXPECT_EQ(Shown(), Paths{});
    EXPECT_EQ(HidesSince(), 1) << "hidden by the first handler, the second hears nothing";
    EXPECT_EQ(module->OnPointerDown.HandlerCount(), baseHooks);
    // Shown again, it listens as a new step: once.
    Open({"0"});
    EXPECT_EQ(At("0")->PointerDownHookCount(), 1);
}

TEST_F(BattleStepTest, TheLoadingScreenGivesBackOnlyWhatItHeldBack) {
    // The steps look for an object of this name, so it has to be there and active before the tree
    // opens.
    GameObject* screen = GameObject::Create(InBattleSplash::LOADING_SCREEN_NAME);
    auto* loading = screen->AddComponent<VLoadingScreen>();
    Tree();
    Open({"0"});
    EXPECT_EQ(At("0")->PointerDownHookCount(), 0) << "started under the loading screen";
    screen->SetActive(false);
    // The second call finds a step that already listens and must leave it alone; a second hook
    // would bring the count to two.
    for (int call = 0; call < 2; ++call) {
        loading->SubscribeAllTutorials();
        EXPECT_EQ(At("0")->PointerDownHookCount(), 1) << call;
    }
    Touch();
    EXPECT_EQ(Shown(), Paths{});
    EXPECT_EQ(module->OnPointerDown.HandlerCount(), baseHooks);
}

TEST_F(BattleStepTest, ASceneChangeTakesEveryHookOfTheTutorial) {
    // The input module lives on this object and is needed after the change of scene to read its
    // handler count.
    engine::Object::DontDestroyOnLoad(events);
    engine::SceneManager::RegisterScene("Other", [] { GameObject::Create("Other"); });
    Tree();
    Open({"0"});
    Open({"2"});
    // Both steps are leaves and open at the same time, so each has one hook.
    EXPECT_EQ(module->OnPointerDown.HandlerCount(), baseHooks + 2);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Other"));
    RunFrames(2);
    ASSERT_EQ(GameObject::Find("Other")->name(), "Other");
    EXPECT_EQ(module->OnPointerDown.HandlerCount(), baseHooks);
    // The tutorial's turn handler is on a static event, which a change of scene does not clear by
    // itself, so the tutorial has to remove it as it goes.
    EXPECT_EQ(Battle::OnTutorialTurn.HandlerCount(), 0);
}

}  // namespace
