/*
 * Checks single tutorial steps on a splash: tile copies that pass a press on, backdrops, the
 * copied daily group and the delayed enabling of a component. BuildShop lays out tiles with
 * counting price buttons, and Show sets up a step on an inactive splash before activating it.
 * Tests then tap the screen and compare the two counters, or hide, destroy or unload the splash
 * and look for leftovers. The handler count of the input module, taken before a step shows, tells
 * whether its hook was removed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Sprite.h"
#include "tutorial/StepFixture.h"
#include "tutorial/steps/BackdropTutorial.h"
#include "tutorial/steps/BuyTileTutorial.h"
#include "tutorial/steps/DailyGroupTutorial.h"
#include "tutorial/steps/TutorialDelayToEnable.h"
#include "ui/widgets/UIWithNotice.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;

constexpr const char* W = "Windows Container/Shop/Window/Window";
// The steps are given paths that begin at the canvas, while At and Control start below it, so the
// two forms must not be mixed.
const std::string W_PATH = std::string("Canvas/") + W;

// Screen rectangles come out of float layout arithmetic, so each of the four values may differ by
// less than a hundredth of a pixel.
bool Near(const Rect& a, const Rect& b) {
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f &&
           std::abs(a.width - b.width) < 0.01f && std::abs(a.height - b.height) < 0.01f;
}

// The counters and the hook belong to the fixture, so a test that shows several steps in a loop
// has to reset the counters itself.
class StepViewsTest : public tutorial_test::StepTest {
public:
    // The shop's lists, scrolled, with one creature tile and one chest tile whose price
    // buttons count their presses.
    void BuildShop() {
        // The window and both lists start at the lower left corner and cover the screen. Control
        // places a child relative to its parent, so the tile areas below can be read as screen
        // pixels until the list is scrolled.
        Control(W, Rect(0, 0, 1920, 1080));
        for (const char* list : {"/Scroll/View/Contents/ContentPets", "/Scroll/View/Contents/ContentChests"})
            Control(std::string(W) + list, Rect(0, 0, 1920, 1080));
        MakeTile(std::string(W) + "/Scroll/View/Contents/ContentPets/BuyCreature", Rect(300, 400, 260, 340));
        MakeTile(std::string(W) + "/Scroll/View/Contents/ContentChests/BuyChest", Rect(900, 400, 260, 340));
    }
    // The inner areas are relative to the tile. For the chest tile at (900, 400) the price button
    // starts at (920, 410), and its centre is (1030, 440).
    void MakeTile(const std::string& path, Rect area) {
        engine::Image* tile = Control(path, area);
        // The sprite is 200 by 300 while the tile is 260 by 340, so a copy sized after the sprite
        // can be told from one sized after the tile.
        tile->SetSprite(engine::Sprite::Create("tile", Vector2(200, 300)));
        SceneUi::MakeNoticeBadge(SceneUi::Ui("Badge", tile->transform()))->Setup(NotificationState::New);
        Control(path + "/BuyButtonContainer", Rect(0, 0, 260, 80));
        engine::Button* price =
            ButtonAt(path + "/BuyButtonContainer/TemplateButtonWithPrice", Rect(20, 10, 220, 60));
        // Adds one more listener on each call. ButtonAt reuses a button that exists, so building
        // the shop twice without destroying it would count a single press twice.
        price->onClick().AddListener([this] { ++realPresses; });
    }
    // The splash stays inactive until the paths are set, because the step begins its work on
    // activation.
    template <class Step>
    Step* Show(const std::string& highlighted) {
        VSplash* splash = MakeSplash();
        splash->SetCloseOnPointerClick(true);
        auto* step = splash->gameObject()->AddComponent<Step>();
        step->SetParticlePath("glow");
        step->SetParentPath(highlighted);
        step->SetAddLocalCanvas(true);
        // Hooked before the activation, so a step that gives up at once, for want of its tile, is
        // counted as well.
        okHook = splash->OnOk().Add([this] { ++dismissed; });
        splash->gameObject()->SetActive(true);
        RunFrames(10);
        return step;
    }
    // Works for the tile and for its copy, as the copy keeps the children under the same path.
    engine::GameObject* Price(engine::GameObject* tile) {
        return tile->transform()->Find(BuyTileTutorial::PRICE_BUTTON_PATH)->gameObject();
    }

    // Counts clicks that reach the real price buttons, never those on a copy.
    int realPresses = 0;
    int dismissed = 0;
    rx::Disposable okHook;
};

// One copying step. The tile is a path below the shop window, the copy is the name of the object
// expected directly below that window, and the two booleans choose which checks apply.
struct TileRow {
    const char* step;
    std::function<BuyTileTutorial*(StepViewsTest&)> show;
    const char* tile;
    const char* copy;
    // True when the copy goes to a fixed spot, false when it must lie where the tile shows.
    bool placed;
    bool badge;
};

// Two steps copy the same chest tile under different names; only the pet step uses the fixed spot.
std::vector<TileRow> TileRows() {
    return {
        {"BuyChestTutorial",
         [](StepViewsTest& t) { return t.Show<BuyChestTutorial>(W_PATH + "/BuyChestTutor"); },
         "/Scroll/View/Contents/ContentChests/BuyChest", "BuyChestTutor", false, true},
        {"BuyPetTutorial",
         [](StepViewsTest& t) { return t.Show<BuyPetTutorial>(W_PATH + "/BuyCreatureTutor"); },
         "/Scroll/View/Contents/ContentPets/BuyCreature", "BuyCreatureTutor", true, false},
        {"OpenChestTutorial",
         [](StepViewsTest& t) { return t.Show<OpenChestTutorial>(W_PATH + "/ChestTutor"); },
         "/Scroll/View/Contents/ContentChests/BuyChest", "ChestTutor", false, false},
    };
}

// The copy of the tile lies over the splash: where the tile shows (or at the fixed spot),
// above the splash, its own price button inert; a press on it clicks the real price button
// once and then dismisses the splash; the hook on the input goes with the step.
TEST_F(StepViewsTest, ACopiedTilePassesAPressOnItsPriceButtonToTheRealOne) {
    for (const TileRow& row : TileRows()) {
        SCOPED_TRACE(row.step);
        // Built afresh for each row, since the end of the loop destroys the shop.
        BuildShop();
        GameObject* tile = At(std::string(W) + row.tile)->gameObject();
        At(std::string(W) + "/Scroll/View/Contents")
            ->GetComponent<engine::RectTransform>()
            ->SetAnchoredPosition(Vector2(-40, 25));  // scrolled
        // Measured after the scrolling, because the copy has to follow what is seen: the chest
        // tile laid out at (900, 400) now shows at (860, 425).
        const Rect shownAt = OnScreen(tile);
        const int hooksBefore = module->OnPointerUp.HandlerCount();
        realPresses = dismissed = 0;

        BuyTileTutorial* step = row.show(*this);
        // At would make a missing object, so the comparison with the step's own copy is what
        // proves that the step created it.
        GameObject* copy = At(std::string(W) + "/" + row.copy)->gameObject();
        ASSERT_EQ(step->Copy(), copy);
        EXPECT_EQ(copy->transform()->parent(), At(W));
        if (row.placed) {
            // Pivot and anchor are the middle of the left edge, so on a window of 1920 by 1080 the
            // copy starts at x 125 and is centred at y 540 + 15 = 555. The size is the sprite's.
            const auto* rect = copy->GetComponent<engine::RectTransform>();
            EXPECT_EQ(rect->pivot(), Vector2(0, 0.5f));
            EXPECT_EQ(rect->anchorMin(), Vector2(0, 0.5f));
            EXPECT_EQ(rect->anchoredPosition(), Vector2(125, 15));
            EXPECT_EQ(rect->sizeDelta(), Vector2(200, 300));
        } else {
            EXPECT_TRUE(Near(OnScreen(copy), shownAt));
            // The list moving on leaves the copy where it was put.
            At(std::string(W) + "/Scroll/View/Contents")
                ->GetComponent<engine::RectTransform>()
                ->SetAnchoredPosition(Vector2(-400, 25));
            EXPECT_TRUE(Near(OnScreen(copy), shownAt));
        }
        if (row.badge) {
            EXPECT_EQ(copy->GetComponentInChildren<UIWithNotice>(true)->NotificationState(),
                      NotificationState::New);
        }
        // While it forwards, the step holds back the splash's own reaction to a release, so one
        // tap gives one dismissal and it comes after the press.
        EXPECT_FALSE(step->Splash()->IsSubscribedToPointerUp());
        EXPECT_TRUE(step->IsForwarding());

        // Clicked directly, the copy's button does nothing.
        Price(copy)->GetComponent<engine::Button>()->onClick().Invoke();
        EXPECT_EQ(realPresses, 0);

        // For the chest copy at (860, 425) the tap lands on (990, 465). The list has moved on by
        // then and the real button spans x 520 to 740, so the press can only arrive by being
        // passed on.
        Tap(Centre(Price(copy)));
        EXPECT_EQ(realPresses, 1);
        EXPECT_EQ(dismissed, 1);

        // The step sits on the splash's object, so this removes both; the copy lives under the
        // shop window and has to be cleaned up by the step.
        engine::Object::Destroy(step->gameObject());
        RunFrames(1);
        EXPECT_EQ(At(W)->Find(row.copy), nullptr);
        EXPECT_EQ(module->OnPointerUp.HandlerCount(), hooksBefore);
        // Leaves no shop behind, so the next BuildShop makes new buttons with a single listener.
        engine::Object::Destroy(At("Windows Container/Shop")->gameObject());
        RunFrames(1);
    }
}

// A press beside the copy only lets the splash react.
TEST_F(StepViewsTest, APressElsewhereOnlyDismissesTheSplash) {
    BuildShop();
    Show<BuyChestTutorial>(W_PATH + "/BuyChestTutor");
    // Well outside the copy, which covers (900, 400) to (1160, 740) here.
    Tap(Vector2(1800, 1000));
    EXPECT_EQ(realPresses, 0);
    EXPECT_EQ(dismissed, 1);
}

// A step whose tile (or window) is not there says so and dismisses its splash, hooking
// nothing.
TEST_F(StepViewsTest, AStepWhoseTileIsMissingEndsWithAWarning) {
    struct Row {
        const char* what;
        std::function<void(StepViewsTest&)> build;
        const char* missing;
    };
    // The order matters: the first row needs a canvas without the shop, and the second one builds
    // it. Both expect the same warning, because a tile inside an inactive window counts as not
    // found.
    const std::vector<Row> rows = {
        {"no shop", [](StepViewsTest&) {},
         "Canvas/Windows Container/Shop/Window/Window/Scroll/View/Contents/ContentChests/BuyChest"},
        {"the tile's window closed",
         [](StepViewsTest& t) {
             t.BuildShop();
             t.At("Windows Container/Shop")->gameObject()->SetActive(false);
         },
         "Canvas/Windows Container/Shop/Window/Window/Scroll/View/Contents/ContentChests/BuyChest"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.build(*this);
        Host().ClearLog();
        dismissed = 0;
        const int hooksBefore = module->OnPointerUp.HandlerCount();
        BuyChestTutorial* step = Show<BuyChestTutorial>(W_PATH + "/BuyChestTutor");
        // No tap was made, so the dismissal comes from the step itself.
        EXPECT_EQ(dismissed, 1);
        EXPECT_EQ(Host().CountLog(std::string("[Tutorial] BuyChestTutorial: not found ") + row.missing,
                                  engine::LogType::Warning),
                  1)
            << Host().LogText();
        EXPECT_FALSE(step->IsForwarding());
        EXPECT_EQ(module->OnPointerUp.HandlerCount(), hooksBefore + 1);  // the splash's own, kept
        engine::Object::Destroy(step->gameObject());
        RunFrames(1);
    }
}

// One backdrop step. The element is the control it marks; without a copy name the backdrop goes on
// the element itself.
struct BackdropRow {
    const char* step;
    std::function<BackdropTutorial*(GameObject*)> add;
    const char* element;  // below the default canvas
    const char* copy;     // below the shop window, or none
};

// The backdrop shows the element's sprite behind its other children, on the element or on a
// copy of it over the splash; hiding the splash removes only what the step made.
TEST_F(StepViewsTest, ABackdropStepMarksItsElementUntilTheSplashHides) {
    const std::vector<BackdropRow> rows = {
        {"ChestsCategoryTutorial", [](GameObject* o) { return o->AddComponent<ChestsCategoryTutorial>(); },
         "Windows Container/Shop/Window/Window/ScrollGroups/View/Content/GroupItem (1)",
         "ChestsCategoryTutor"},
        {"PetsCategoryTutorial", [](GameObject* o) { return o->AddComponent<PetsCategoryTutorial>(); },
         "Windows Container/Shop/Window/Window/ScrollGroups/View/Content/GroupItem", "PetsCategoryTutor"},
        {"SwitchToTalentsTutorial", [](GameObject* o) { return o->AddComponent<SwitchToTalentsTutorial>(); },
         "Windows Container/Barrack/Window/Tabs/Talants", nullptr},
        {"SwitchToDailyQuestsTutorial",
         [](GameObject* o) { return o->AddComponent<SwitchToDailyQuestsTutorial>(); },
         "Windows Container/Quests/Window/FilterTab/DailyContainer", nullptr},
    };
    for (const BackdropRow& row : rows) {
        SCOPED_TRACE(row.step);
        // The element is 120 by 90 but its sprite 150 by 110, so the sizes expected below can only
        // come from the sprite.
        engine::Image* element = Control(row.element, Rect(500, 600, 120, 90));
        const auto sprite = engine::Sprite::Create("tab", Vector2(150, 110));
        element->SetSprite(sprite);
        // Gives the element a child of its own, so that the backdrop's place behind it can be seen
        // and the final count has something to keep.
        SceneUi::Ui("Label", element->transform());
        // Another step's backdrop already on the element.
        GameObject* other = SceneUi::Ui(BackdropTutorial::BACKDROP_NAME, element->transform());

        VSplash* splash = MakeSplash();
        BackdropTutorial* step = row.add(splash->gameObject());
        // The template has to be set before the splash is activated, as the step makes its
        // backdrop then.
        GameObject* backdropTemplate = SceneUi::Ui("Empty Backdrop", splash->transform());
        step->SetEmptyBackdropTemplate(backdropTemplate);
        splash->gameObject()->SetActive(true);
        RunFrames(2);

        // Should the step fail to make its copy, At would supply a stretched object with a size
        // delta of zero, and the size check would catch it.
        GameObject* marked =
            row.copy ? At(std::string(W) + "/" + row.copy)->gameObject() : element->gameObject();
        if (row.copy) {
            ASSERT_NE(marked, element->gameObject());
            EXPECT_EQ(marked->GetComponent<engine::RectTransform>()->sizeDelta(), Vector2(150, 110));
        }
        GameObject* backdrop = step->Backdrop();
        ASSERT_NE(backdrop, nullptr);
        EXPECT_EQ(backdrop->name(), BackdropTutorial::BACKDROP_NAME);
        EXPECT_EQ(backdrop->transform()->parent(), marked->transform());
        // The first sibling is drawn first, and so lies behind the label and the other children.
        EXPECT_EQ(backdrop->transform()->GetSiblingIndex(), 0);
        EXPECT_EQ(backdrop->GetComponent<engine::Image>()->sprite(), sprite);
        EXPECT_EQ(backdrop->GetComponent<engine::RectTransform>()->sizeDelta(), Vector2(150, 110));

        // Hidden and not destroyed, so the step is still there to be asked for its backdrop.
        splash->gameObject()->SetActive(false);
        RunFrames(1);
        EXPECT_EQ(step->Backdrop(), nullptr);
        if (row.copy) {
            EXPECT_EQ(At(W)->Find(row.copy), nullptr);
        }
        // This object bears the same name as the step's backdrop, so removal by name could take
        // the wrong one. The two children left are the label and this one.
        EXPECT_TRUE(engine::Ref<GameObject>(other));
        EXPECT_EQ(element->transform()->childCount(), 2);
        // "Windows Container/" has 18 characters, so the search from 18 finds the slash after the
        // window's name: "Windows Container/Shop/Window" is cut to "Windows Container/Shop". The
        // whole window goes before the next row.
        engine::Object::Destroy(
            At(std::string(row.element).substr(0, std::string(row.element).find('/', 18)))->gameObject());
        engine::Object::Destroy(splash->gameObject());
        RunFrames(1);
    }
}

// A tab without an image gets no backdrop; the splash stays.
TEST_F(StepViewsTest, AnElementWithoutAnImageGetsNoBackdrop) {
    // At makes a plain object without an image, so the element is found but offers no sprite. This
    // differs from a missing control, which ends the splash.
    At("Windows Container/Barrack/Window/Tabs/Talants");
    VSplash* splash = MakeSplash();
    auto* step = splash->gameObject()->AddComponent<SwitchToTalentsTutorial>();
    step->SetEmptyBackdropTemplate(SceneUi::Ui("Empty Backdrop", splash->transform()));
    splash->gameObject()->SetActive(true);
    RunFrames(2);
    EXPECT_EQ(step->Backdrop(), nullptr);
    EXPECT_TRUE(splash->gameObject()->activeSelf());
}

// The daily group's copy stays where the group shows, out of the toggle group's layout.
TEST_F(StepViewsTest, TheDailyGroupIsDuplicatedOutsideItsLayout) {
    // The group lies away from the corner, so a copy left at its parent's origin would fail the
    // position check.
    engine::Image* group = Control(DailyGroupTutorial::DUBLICATE_PATH, Rect(200, 300, 600, 200));
    SceneUi::Ui("Header", group->transform());
    SceneUi::MakeNoticeBadge(SceneUi::Ui("Badge", group->transform()))->Setup(NotificationState::InProgress);
    VSplash* splash = MakeSplash();
    auto* step = splash->gameObject()->AddComponent<DailyGroupTutorial>();
    splash->gameObject()->SetActive(true);
    RunFrames(2);
    GameObject* copy = step->Dublicate();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), DailyGroupTutorial::COPY_NAME);
    EXPECT_EQ(copy->transform()->parent(), At(DailyGroupTutorial::PARENT_PATH));
    // Without this the layout of the parent would place the copy as one more entry and move it off
    // the group.
    EXPECT_TRUE(copy->GetComponent<engine::LayoutElement>()->ignoreLayout());
    EXPECT_EQ(copy->transform()->GetChild(0)->name(), DailyGroupTutorial::FIRST_CHILD_NAME);
    // The state was set on the original's badge at run time, so a copy with only the default state
    // would fail here.
    EXPECT_EQ(copy->GetComponentInChildren<UIWithNotice>(true)->NotificationState(),
              NotificationState::InProgress);
    EXPECT_TRUE(Near(OnScreen(copy), OnScreen(group->gameObject())));
    // Hiding the splash is enough to remove the copy; the step need not be destroyed.
    splash->gameObject()->SetActive(false);
    RunFrames(1);
    EXPECT_EQ(At(DailyGroupTutorial::PARENT_PATH)->Find(DailyGroupTutorial::COPY_NAME), nullptr);
}

// The component is enabled once the delay has passed on the game clock, at every enable.
TEST_F(StepViewsTest, DelayedEnablingFollowsTheGameClock) {
    VSplash* splash = MakeSplash();
    auto* delay = splash->gameObject()->AddComponent<TutorialDelayToEnable>();
    auto* later = SceneUi::UiWith<engine::Button>("Ok Button", splash->transform());
    // Off at first, so that finding it enabled can only be the work of the delay.
    later->SetEnabled(false);
    delay->SetComponentToEnable(later);
    delay->SetDelayMillisec(1500);
    // The second round shows that the delay starts anew when the splash is activated again.
    for (int shown = 0; shown < 2; ++shown) {
        SCOPED_TRACE(shown);
        splash->gameObject()->SetActive(true);
        // With a delay of 1500 ms the component is still off after 1.4 s and on after 1.4 + 0.15 =
        // 1.55 s.
        RunFor({1.4});
        EXPECT_FALSE(later->enabled());
        RunFor({0.15});
        EXPECT_TRUE(later->enabled());
        // Puts the state back for the next round, and for the last check after the loop.
        later->SetEnabled(false);
        splash->gameObject()->SetActive(false);
    }
    // Gone with its splash, the timer enables nothing.
    splash->gameObject()->SetActive(true);
    // Destroyed while the delay is running; the two seconds that follow would be long enough for
    // it to end.
    engine::Object::Destroy(delay);
    RunFor({2.0});
    EXPECT_FALSE(later->enabled());
}

}  // namespace

namespace {

// The hook on the input module goes with the scene that held the step, even when the input
// module stays.
TEST_F(StepViewsTest, TheForwardingHookGoesWithTheScene) {
    // Keeps the module alive across the load. If it went with the old scene, its handlers would go
    // too and the count would say nothing about the step.
    engine::Object::DontDestroyOnLoad(module->gameObject());
    // An empty scene is enough, as only the unloading of the old one matters.
    engine::SceneManager::RegisterScene("Next", [] {});
    BuildShop();
    const int hooksBefore = module->OnPointerUp.HandlerCount();
    BuyChestTutorial* step = Show<BuyChestTutorial>(W_PATH + "/BuyChestTutor");
    ASSERT_TRUE(step->IsForwarding());
    EXPECT_EQ(module->OnPointerUp.HandlerCount(), hooksBefore + 1);  // the splash's own held back
    ASSERT_TRUE(engine::SceneManager::LoadScene("Next"));
    RunFrames(3);
    // Back to the count before the splash: neither the step's handler nor the splash's own one is
    // left on the surviving module.
    EXPECT_EQ(module->OnPointerUp.HandlerCount(), hooksBefore);
}

}  // namespace
