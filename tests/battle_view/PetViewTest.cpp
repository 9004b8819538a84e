/*
 * Tests a creature's view and the registry that keeps creatures by their slot. One fixture builds
 * creatures by hand; a second derives from it and adds a camera, a raycaster and an input module,
 * so that injected mouse and touch input reaches a creature's collider, raises the creature's
 * events and goes on to the registry's. Another test raises the creatures' events directly, which
 * checks the registry's target filter without input. Handlers append lines to a log, and the
 * expected logs fix both what is raised and in which order.
 */
#include "battle_view/PetView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle_view/VPets.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/events/EventSystem.h"
#include "engine/events/PhysicsRaycaster.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/StateMachine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/EventRecorders.h"
#include "engine/ui/UiTestScene.h"
#include "net/api/SubclassSlotExt.h"
#include "support/SlotRecord.h"
#include "support/TestHost.h"
#include "ui/ViewFields.h"
#include "ui/input/KestromInputModule.h"

namespace {

using engine::GameObject;
using engine::Input;
using engine::Vector2;
using engine::Vector3;
using test_support::Slot;

// A creature as its template makes it: a state machine, the two side containers and the
// two plate anchors; the four marker templates beside it.
class PetViewTest : public engine::testing::EngineTest {
protected:
    PetView* MakePet(const std::string& name, Vector3 position = {}) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(position);
        object->AddComponent<engine::StateMachine>()->SetFsm(std::make_unique<engine::Fsm>(name));
        auto* friendly = GameObject::Create("friendly", object->transform());
        auto* enemy = GameObject::Create("enemy", object->transform());
        // Half a unit up, so that a marker keeping its world position (0, 0, 0) can be told from
        // one that takes the container's (0, 0.5, 0).
        enemy->transform()->SetLocalPosition({0, 0.5f, 0});
        GameObject::Create(PetView::UI_POINT_SELF, object->transform());
        auto* opponentPoint = GameObject::Create(PetView::UI_POINT_OPPONENT, object->transform());
        // Only direct children are anchors.
        GameObject::Create(PetView::UI_POINT_SELF, opponentPoint->transform());
        // The view is added once the state machine and the anchors exist, so it can find them
        // however early it looks. The two containers are not searched for here but set by hand,
        // and must be set before Markers is called, which hangs the markers under them.
        auto* pet = object->AddComponent<PetView>();
        ui_fixtures::SetField(*pet, "_friendlyEffectContainer", friendly->transform());
        ui_fixtures::SetField(*pet, "_enemyEffectContainer", enemy->transform());
        return pet;
    }
    // Makes the four templates on the first call and keeps them, so that a second creature in the
    // same test would get its markers from the same objects.
    void Markers(PetView& pet) {
        for (const char* name : {"friend ground", "enemy ground", "friend selected", "enemy selected"})
            if (!templates.contains(name)) templates[name] = GameObject::Create(name);
        pet.InstantientTargetEffectTemplates(templates["friend ground"], templates["enemy ground"],
                                             templates["friend selected"], templates["enemy selected"]);
    }

    std::map<std::string, GameObject*> templates;
};

TEST_F(PetViewTest, TheCreatureFindsItsMachineAndItsTwoDirectAnchors) {
    PetView* pet = MakePet("wolf");
    EXPECT_EQ(pet->Fsm.Get(), pet->gameObject()->GetComponent<engine::StateMachine>());
    ASSERT_TRUE(pet->UiPointSelf);
    ASSERT_TRUE(pet->UiPointOpponent);
    // The parent is checked because a second object with the self anchor's name sits deeper, under
    // the opponent anchor. A search through all descendants could return that one.
    EXPECT_EQ(pet->UiPointSelf->parent(), pet->transform());
    EXPECT_EQ(pet->UiPointOpponent->gameObject()->name(), "UIPointOpponent");

    pet->transform()->SetLocalEulerAngles({10, 30, 0});
    // From a y of 30 the creature ends at 210, half a turn further, while its tilt of 10 about x
    // stays. The checks allow a small tolerance for the conversion of angles.
    pet->RotateToEnemies();
    EXPECT_NEAR(pet->transform()->localEulerAngles().x, 10, 1e-3);
    EXPECT_NEAR(pet->transform()->localEulerAngles().y, 210, 1e-3);
}

TEST_F(PetViewTest, OnlyTheMarkersOfTheCreaturesSideShowAndHighlightingPicksTheSelection) {
    // The first three fields are what the creature is told; the last two are the selections' own
    // active flags expected afterwards.
    struct Case {
        bool friendly;
        bool highlighted;
        bool ignoreSelf;
        bool friendSelected;
        bool enemySelected;
    };
    // Without highlighting both selections are off. With it the friend selection is on, and the
    // enemy selection is on too unless the creature is friendly and ignoreSelf is false. So {true,
    // true, false} gives friend on and enemy off, while {false, true, false} gives both on.
    const std::vector<Case> cases = {
        {true, true, false, true, false}, {true, true, true, true, true},  {false, true, false, true, true},
        {false, true, true, true, true},  {true, false, true, false, false}, {false, false, false, false, false},
    };
    PetView* pet = MakePet("wolf");
    Markers(*pet);
    // The ground markers keep their world placement, the selections take the container's.
    engine::Transform* enemy = pet->EnemySelected()->transform()->parent();
    EXPECT_EQ(enemy->gameObject()->name(), "enemy");
    // The ground marker and the selection. The ground marker comes first, which is why child 0 is
    // the one expected at the world origin.
    EXPECT_EQ(enemy->childCount(), 2);
    EXPECT_EQ(enemy->GetChild(0)->position(), Vector3(0, 0, 0));
    EXPECT_EQ(pet->EnemySelected()->transform()->position(), Vector3(0, 0.5f, 0));
    EXPECT_FALSE(pet->EnemySelected()->activeSelf());
    EXPECT_FALSE(pet->FriendSelected()->activeSelf());

    // The cases run in turn on one creature, so a case also shows that the flags left by the case
    // before it are overwritten.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.friendly) + std::to_string(c.highlighted) + std::to_string(c.ignoreSelf));
        pet->SetIsFriendly(c.friendly);
        pet->SetHighlighted(c.highlighted, c.ignoreSelf);
        EXPECT_EQ(pet->IsFriendly(), c.friendly);
        // The side is shown by switching the containers, and the selection by switching the marker
        // inside. A selection can therefore be active and still not visible: in the case {true,
        // true, true} the enemy selection is on while its container is off.
        EXPECT_EQ(pet->FriendSelected()->transform()->parent()->gameObject()->activeSelf(), c.friendly);
        EXPECT_EQ(enemy->gameObject()->activeSelf(), !c.friendly);
        EXPECT_EQ(pet->FriendSelected()->activeSelf(), c.friendSelected);
        EXPECT_EQ(pet->EnemySelected()->activeSelf(), c.enemySelected);
    }
}

// The creatures seen by the main camera (at the origin, looking down +z) through its physics
// raycaster, with the game's input module on the event system; the screen is 1920 x 1080.
class PetPointerTest : public PetViewTest {
protected:
    // The base set-up has to run first, since everything below creates game objects. The scene
    // must be complete before the first frame runs at the end.
    void SetUp() override {
        PetViewTest::SetUp();
        GameObject* system = GameObject::Create("EventSystem");
        system->AddComponent<engine::EventSystem>();
        system->AddComponent<KestromInputModule>();
        canvas = engine::testing::MakeCanvas();
        GameObject* cameraObject = GameObject::Create("Main Camera");
        // ScreenOf depends on this tag, because it asks for the main camera and not for this
        // object.
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<engine::Camera>();
        cameraObject->AddComponent<engine::PhysicsRaycaster>();
        pets = GameObject::Create("Pets")->AddComponent<VPets>();
        // Two enemy creatures stand five units in front of the camera and three units apart, so
        // that pointing at one misses the other. Both are made as "wolf"; AddPet renames them
        // after their slots, which is why the log lines read "2_0" and "2_1".
        for (auto [slot, x] : {std::pair{0, 0.0f}, std::pair{1, 3.0f}}) {
            PetView* pet = MakePet("wolf");
            pet->gameObject()->AddComponent<engine::BoxCollider>();
            pets->AddPet(*pet, {x, 0, 5}, false, Slot(2, slot));
            views.push_back(pet);
            for (auto* event : {&pet->OnPressed, &pet->OnEnter, &pet->OnExit, &pet->OnUp}) {
                // The four events have the same type, so the address tells which one this is. The
                // handler keeps a copy of the pointer, which stays good after the loop because it
                // points to a string literal.
                const char* kind = event == &pet->OnPressed ? "pressed"
                                   : event == &pet->OnEnter ? "enter"
                                   : event == &pet->OnExit  ? "exit"
                                                            : "up";
                event->Add([this, kind](PetView& view) { log.push_back(view.gameObject()->name() + " " + kind); });
            }
        }
        pets->OnCreaturePressed.Add(
            [this](const SubclassSlot& s) { log.push_back("pressed " + SubclassSlotExt::ToSlotString(s)); });
        pets->OnCreatureOver.Add([this](bool over, const SubclassSlot& s) {
            log.push_back(std::string(over ? "over " : "out ") + SubclassSlotExt::ToSlotString(s));
        });
        pets->OnCreatureTargeted.Add(
            [this](const SubclassSlot& s) { log.push_back("targeted " + SubclassSlotExt::ToSlotString(s)); });
        RunFrames(1);
    }
    // Uses the creature's present position, so it must be called after AddPet has placed it. The
    // creature at (0, 0, 5) is straight ahead of the camera and lands in the middle of the screen,
    // at (960, 540).
    Vector2 ScreenOf(int index) {
        return engine::Camera::main()->WorldToScreenPoint(views[index]->transform()->position());
    }
    // Clears the log first, so the result holds the lines of this one frame. Lines from frames run
    // directly before it are thrown away.
    std::vector<std::string> Frame() {
        log.clear();
        RunFrames(1);
        return log;
    }

    engine::Canvas* canvas = nullptr;
    VPets* pets = nullptr;
    std::vector<PetView*> views;
    std::vector<std::string> log;
};

TEST_F(PetPointerTest, ClicksEntersExitsAndDropsOnTheCollidersReachTheCreatureAndTheRegistry) {
    using Log = std::vector<std::string>;
    // The registry's handlers were added first, when the creatures were registered.
    pets->ChooseTarget({Slot(2, 0)});
    // Only slot 2_0 is a possible target from here on, so the registry reports hovering for the
    // first creature and not for the second.
    const Vector2 first = ScreenOf(0);
    const Vector2 second = ScreenOf(1);

    Input::InjectMousePosition({first.x, first.y, 0});
    EXPECT_EQ(Frame(), (Log{"over 2_0", "2_0 enter"}));
    Input::InjectMousePosition({second.x, second.y, 0});
    // Outside the possible targets the registry keeps quiet.
    EXPECT_EQ(Frame(), (Log{"out 2_0", "2_0 exit", "2_1 enter"}));
    // Press and release take a frame apiece. The press is reported in the frame of the release;
    // whatever the button going down might have logged is cleared by Frame.
    Input::InjectMouseButtonDown(0);
    RunFrames(1);
    Input::InjectMouseButtonUp(0);
    EXPECT_EQ(Frame(), (Log{"pressed 2_1", "2_1 pressed"}));
    // A point near the screen's corner with no creature behind it, so the pointer just leaves the
    // second one.
    Input::InjectMousePosition({10, 10, 0});
    EXPECT_EQ(Frame(), (Log{"2_1 exit"}));

    // A card dragged from the interface and released over a creature is a drop on it.
    GameObject* card = engine::testing::MakeImage("Card", canvas->transform(), engine::Rect(0, 0, 100, 100))
                           ->gameObject();
    card->AddComponent<engine::testing::DragRecorder>();
    // Touches the card, pulls it away, brings it over the creature and lets go, with a frame after
    // each step so that the input module sees them one by one. Because Frame clears the log, the
    // hover lines of the earlier steps are gone. Those of the release frame are filtered out,
    // which leaves the drop.
    const auto drag = [&](Vector2 to) {
        Input::InjectTouchBegin(0, {50, 50});
        RunFrames(1);
        Input::InjectTouchMove(0, {200, 200});
        RunFrames(1);
        Input::InjectTouchMove(0, to);
        RunFrames(1);
        Input::InjectTouchEnd(0, to);
        Log seen = Frame();
        std::erase_if(seen, [](const std::string& line) { return line.find("exit") != std::string::npos ||
                                                                  line.find("out ") != std::string::npos; });
        return seen;
    };
    // The second creature is not a possible target: its own event is raised, but the registry adds
    // no "targeted" line.
    EXPECT_EQ(drag(second), (Log{"2_1 up"}));
    EXPECT_EQ(drag(first), (Log{"targeted 2_0", "2_0 up"}));
    // The drop ended the choosing.
    EXPECT_TRUE(pets->CurrentPossibleTargets().empty());
    // The same drop as before, now with no targets left, so the registry stays silent.
    EXPECT_EQ(drag(first), (Log{"2_0 up"}));
}

TEST_F(PetViewTest, TheRegistryGroupsOwnCreaturesAndLetsThroughOnlyPossibleTargets) {
    VPets* pets = GameObject::Create("Pets")->AddComponent<VPets>();
    PetView* own = MakePet("a");
    PetView* own2 = MakePet("b");
    PetView* enemy = MakePet("c");
    pets->AddPet(*own, {1, 0, 0}, true, Slot(1, 0));
    // The group for own creatures exists once the first of them has been added.
    engine::Transform* group = pets->SelfPetsTransform();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->gameObject()->name(), "self");
    EXPECT_EQ(group->parent(), pets->transform());
    pets->AddPet(*own2, {2, 0, 0}, true, Slot(1, 1));
    pets->AddPet(*enemy, {3, 0, 5}, false, Slot(2, 0));
    EXPECT_EQ(group->childCount(), 2);
    EXPECT_EQ(own2->transform()->parent(), group);
    // Enemies get no group: they hang directly under the registry, at the position passed to
    // AddPet.
    EXPECT_EQ(enemy->transform()->parent(), pets->transform());
    EXPECT_EQ(enemy->transform()->position(), Vector3(3, 0, 5));
    EXPECT_EQ(own->gameObject()->name(), "1_0");
    EXPECT_EQ(pets->PetObject("2_0"), enemy->gameObject());
    // A slot that is taken is refused with an exception, and the check below shows that the first
    // creature keeps its place.
    EXPECT_THROW(pets->AddPet(*MakePet("d"), {}, false, Slot(2, 0)), std::invalid_argument);
    EXPECT_EQ(pets->PetsViews.at("2_0").Get(), enemy);

    std::vector<std::string> log;
    pets->OnCreaturePressed.Add([&](const SubclassSlot& s) { log.push_back("pressed " + SubclassSlotExt::ToSlotString(s)); });
    pets->OnCreatureTargeted.Add([&](const SubclassSlot& s) { log.push_back("targeted " + SubclassSlotExt::ToSlotString(s)); });
    pets->OnCreatureOver.Add([&](bool over, const SubclassSlot& s) {
        log.push_back(std::string(over ? "over " : "out ") + SubclassSlotExt::ToSlotString(s));
    });

    // One action on the registry with what it must raise. `targetsLeft` tells which actions end
    // the choosing: a filtered tap or a drop on a possible target does, while hovering and an
    // unfiltered tap leave the targets as they were.
    struct Step {
        const char* name;
        bool filter;
        std::vector<SubclassSlot> targets;  // chosen before the step
        std::function<void()> act;
        std::vector<std::string> raised;
        std::size_t targetsLeft;
    };
    const std::vector<Step> steps = {
        {"an unfiltered tap on a non-target", false, {Slot(2, 0)}, [&] { own->OnPressed.Raise(*own); }, {"pressed 1_0"}, 1},
        {"a filtered tap on a non-target", true, {Slot(2, 0)}, [&] { own->OnPressed.Raise(*own); }, {}, 1},
        // A slot record of its own denotes the same creature.
        {"a filtered tap on a target", true, {Slot(2, 0)}, [&] { pets->CreaturePressedHandle(Slot(2, 0)); }, {"pressed 2_0"}, 0},
        {"and again", true, {}, [&] { enemy->OnPressed.Raise(*enemy); }, {}, 0},
        {"over and out of a non-target", false, {Slot(2, 0)},
         [&] { own->OnEnter.Raise(*own); own->OnExit.Raise(*own); }, {}, 1},
        {"over and out of a target, twice", false, {Slot(2, 0)},
         [&] { for (int i = 0; i < 2; ++i) { enemy->OnEnter.Raise(*enemy); enemy->OnExit.Raise(*enemy); } },
         {"over 2_0", "out 2_0", "over 2_0", "out 2_0"}, 1},
        {"a drop on a non-target", false, {Slot(2, 0)}, [&] { own2->OnUp.Raise(*own2); }, {}, 1},
        {"a drop on a target, twice", false, {Slot(2, 0)},
         [&] { enemy->OnUp.Raise(*enemy); enemy->OnUp.Raise(*enemy); }, {"targeted 2_0"}, 0},
    };
    // The steps share one registry and depend on their order, because the targets left by one step
    // are still there in the next.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        log.clear();
        pets->FilterTargetsOnPress = s.filter;
        // An empty list means the targets are left alone. The step "and again" needs this: the tap
        // before it used up the target, so the same creature is now filtered out and nothing is
        // raised.
        if (!s.targets.empty()) pets->ChooseTarget(s.targets);
        s.act();
        EXPECT_EQ(log, s.raised);
        EXPECT_EQ(pets->CurrentPossibleTargets().size(), s.targetsLeft);
    }

    // A removed creature is gone with its events; the group outlives Clear.
    pets->FilterTargetsOnPress = false;
    pets->DelPet("2_0");
    EXPECT_FALSE(pets->PetsViews.contains("2_0"));
    EXPECT_EQ(pets->PetObject("2_0"), nullptr);
    pets->Clear();
    EXPECT_TRUE(pets->PetsViews.empty());
    // A frame passes before the children are counted, so that removed creatures have time to leave
    // the group.
    RunFrames(1);
    EXPECT_EQ(pets->SelfPetsTransform(), group);
    EXPECT_EQ(group->childCount(), 0);
    PetView* again = MakePet("e");
    // Slot 1_0 was taken before Clear and is accepted again here without an exception.
    pets->AddPet(*again, {}, true, Slot(1, 0));
    EXPECT_EQ(again->transform()->parent(), group);
    log.clear();
    again->OnPressed.Raise(*again);
    // One line and not two: nothing is left over from the slot's former creature. The test's own
    // handlers, added before Clear, still report.
    EXPECT_EQ(log, (std::vector<std::string>{"pressed 1_0"}));
}

}  // namespace
