/*
 * Drives a dialog built by hand through its lines and checks speakers, avatars, darkening, timing
 * and the end signal. The fixture replaces the icon loader with one that can answer at once, wait
 * or fail, and wires the dialog's parts through Configure. Play subscribes to Setup and records
 * emission and completion separately; presses then move the dialog on while virtual time runs.
 * Waits are written in terms of the dialog's own delay constants where possible, so order matters:
 * a check belongs to the moment reached by the waits above it.
 */
#include "ui/dialogs/VDialogs.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/storage/DataStorageService.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "rx/Subject.h"
#include "support/TestHost.h"
#include "ui/hooks/InterfaceIcons.h"

namespace {

using engine::GameObject;
using engine::Image;
using engine::testing::VirtualSeconds;

// Adds Idle besides the requested states, so a test can tell by name alone which state an animator
// is in.
std::shared_ptr<engine::AnimatorController> Controller(std::vector<std::string> states) {
    auto controller = std::make_shared<engine::AnimatorController>("dialogs");
    controller->AddState({"Idle", nullptr});
    for (const std::string& state : states) controller->AddState({state, nullptr});
    return controller;
}

// The fixture sets no translation, and the tests expect the character key itself as the displayed
// name.
SubclassDialogs Line(int side, std::string character, std::string icon = "npc/elder") {
    SubclassDialogs line;
    line.Side = side;
    line.Character = std::move(character);
    line.Text = "line_text";
    line.Icon = std::move(icon);
    return line;
}

class VDialogsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Every icon arrives at once unless the test holds it back.
        InterfaceIcons::SetSpriteLoader([this](const std::string& icon) -> rx::Observable<engine::Ref<engine::SpriteAsset>> {
            // Noted before the outcome is chosen, so held and failing icons count as requests too.
            requested.push_back(icon);
            // Held icons take precedence over failing ones, and their result comes only when the
            // test pushes it into the subject.
            if (held.contains(icon)) return held[icon].AsObservable();
            if (failing.contains(icon)) return rx::Observable<engine::Ref<engine::SpriteAsset>>::Throw(std::runtime_error("no such icon"));
            return rx::Observable<engine::Ref<engine::SpriteAsset>>::Return(engine::Ref<engine::SpriteAsset>(Sprite(icon)));
        });
        GameObject* root = GameObject::Create("Dialogs");
        windowAnimator = root->AddComponent<engine::Animator>();
        windowAnimator->SetController(Controller({"Show", "Hide"}));
        // The two places are created without a parent, so the dialog knows them only through
        // Configure, and destroying the dialog's object does not take them along as children.
        left = Place("Left");
        right = Place("Right");
        name = GameObject::Create("Name", root->transform())->AddComponent<engine::Text>();
        message = GameObject::Create("Message", root->transform())->AddComponent<engine::Text>();
        next = GameObject::Create("Next", root->transform())->AddComponent<engine::Button>();
        dialogs = root->AddComponent<VDialogs>();
        dialogs->Configure(windowAnimator, name, message, left, right, next);
    }

    Image* Place(const char* objectName) {
        GameObject* object = GameObject::Create(objectName);
        object->AddComponent<engine::Animator>()->SetController(Controller({"Show"}));
        return object->AddComponent<Image>();
    }

    engine::SpriteAsset* Sprite(const std::string& icon) {
        // The list holds pointers, so assets already handed out stay at the same address when it
        // grows.
        assets.push_back(std::make_unique<engine::SpriteAsset>(engine::Sprite::Create(icon, engine::Vector2{64, 64})));
        return assets.back().get();
    }

    // Emission and completion are kept apart because a dialog destroyed early completes without
    // emitting.
    void Play(std::vector<SubclassDialogs> lines) {
        dialogs->Setup(std::move(lines)).Subscribe([this](rx::Unit) { ++emitted; }, nullptr, [this] { completed = true; });
    }
    // The wait of 0.2 s outlasts the delay between a press and the change of line, but not
    // necessarily a fade that follows it.
    void Press() {
        dialogs->NextPressedHandle();
        RunFor(VirtualSeconds{0.2});
    }
    // An image without a sprite gives an empty name, which is how a missing icon is recognised.
    static std::string SpriteName(const Image* image) { return image->sprite() ? image->sprite()->name() : ""; }
    static bool IsIn(const engine::Animator* animator, const char* state) {
        return animator->GetCurrentAnimatorStateInfo().IsName(state);
    }
    static const engine::Animator* AnimatorOf(const Image* image) { return image->GetComponent<engine::Animator>(); }

    std::vector<std::string> requested;
    std::map<std::string, rx::Subject<engine::Ref<engine::SpriteAsset>>> held;
    // Only the presence of a key counts; the stored value is not read.
    std::map<std::string, bool> failing;
    std::vector<std::unique_ptr<engine::SpriteAsset>> assets;
    engine::Animator* windowAnimator = nullptr;
    Image* left = nullptr;
    Image* right = nullptr;
    engine::Text* name = nullptr;
    engine::Text* message = nullptr;
    engine::Button* next = nullptr;
    VDialogs* dialogs = nullptr;
    int emitted = 0;
    bool completed = false;
};

TEST_F(VDialogsTest, LinesAllOnTheLeftShowOnlyTheLeftPlaceUndarkenedAndEmitAfterTheHide) {
    Play({Line(1, "elder"), Line(1, "elder")});
    RunFrames(1);
    EXPECT_TRUE(IsIn(windowAnimator, "Show"));
    EXPECT_TRUE(left->gameObject()->activeSelf());
    EXPECT_FALSE(right->gameObject()->activeSelf());
    EXPECT_EQ(name->text(), "elder");
    EXPECT_EQ(SpriteName(left), "npc/elder");
    EXPECT_EQ(requested, std::vector<std::string>{"npc/elder"});  // one load per icon

    Press();
    // The first press moves to the second line and this one goes past the end, which starts the
    // hide.
    Press();
    EXPECT_TRUE(IsIn(windowAnimator, "Hide"));
    EXPECT_EQ(emitted, 0);
    RunFor(VirtualSeconds{VDialogs::HIDE_DELAY});
    EXPECT_EQ(emitted, 1);
    EXPECT_TRUE(completed);
    // With nobody on the other side, the only speaker is never left darkened.
    EXPECT_EQ(left->color(), engine::Color::white);
    EXPECT_FALSE(right->gameObject()->activeSelf());
}

TEST_F(VDialogsTest, TheSecondSpeakerEntersOnTheirFirstLineAndFromThenOnTheSilentOneIsDarkened) {
    Play({Line(2, "hero", "npc/knight"), Line(1, "elder"), Line(2, "hero", "npc/knight")});
    RunFrames(1);
    EXPECT_TRUE(right->gameObject()->activeSelf());
    // The elder has a line later on, but the place stays hidden until that line comes.
    EXPECT_FALSE(left->gameObject()->activeSelf());
    EXPECT_EQ(right->color(), engine::Color::white);

    Press();
    EXPECT_TRUE(left->gameObject()->activeSelf());
    EXPECT_TRUE(IsIn(AnimatorOf(left), "Show"));
    RunFor(VirtualSeconds{VDialogs::FADE_DELAY});
    EXPECT_EQ(left->color(), engine::Color::white);
    EXPECT_EQ(right->color(), (engine::Color{0.23f, 0.23f, 0.23f, 1.0f}));

    // The third line returns to the hero, so the two colours swap: the speaker turns white and the
    // elder dark.
    Press();
    RunFor(VirtualSeconds{VDialogs::FADE_DELAY});
    EXPECT_EQ(right->color(), engine::Color::white);
    EXPECT_EQ(left->color(), (engine::Color{0.23f, 0.23f, 0.23f, 1.0f}));
}

TEST_F(VDialogsTest, ANewSpeakerOnOneSideFadesTheAvatarOutAndInWhileTheSameSpeakerIsSetAtOnce) {
    Play({Line(1, "elder"), Line(1, "elder", "npc/elder_angry"), Line(1, "smith", "npc/smith")});
    RunFrames(1);
    Press();  // the same speaker: no fade
    EXPECT_EQ(SpriteName(left), "npc/elder_angry");
    EXPECT_TRUE(next->interactable());
    EXPECT_FLOAT_EQ(left->color().a, 1.0f);

    dialogs->NextPressedHandle();
    // The 0.15 s covers the delay after the press, and half a fade more lands in the middle of the
    // fade-out.
    RunFor(VirtualSeconds{0.15 + VDialogs::FADE_DELAY * 0.5});
    EXPECT_FALSE(next->interactable());
    EXPECT_LT(left->color().a, 1.0f);
    EXPECT_EQ(SpriteName(left), "npc/elder_angry");  // still fading out
    // Now 1.5 fades in: the sprite was exchanged at 1.0, when the fade-out ended, and the fade-in
    // is half done, so the button is still locked.
    RunFor(VirtualSeconds{VDialogs::FADE_DELAY});
    EXPECT_EQ(SpriteName(left), "npc/smith");
    EXPECT_FALSE(next->interactable());
    // At 2.5 fades both halves, 2.0 in total, are over and the button is released.
    RunFor(VirtualSeconds{VDialogs::FADE_DELAY});
    EXPECT_TRUE(next->interactable());
    EXPECT_FLOAT_EQ(left->color().a, 1.0f);
    EXPECT_EQ(name->text(), "smith");
}

TEST_F(VDialogsTest, TheHerosIconNamesThePlayersHero) {
    EXPECT_EQ(VDialogs::NpcIconHeroConvert("NPC/Hero"), "npc/hero_male");  // nothing chosen yet
    DataStorageService::Instance().Set<std::string>("HERO_KEY", "hero_female", false);
    // The comparison ignores case, and the stored choice replaces the male default.
    for (const char* icon : {"npc/hero", "NPC/Hero", "Npc/HERO"}) EXPECT_EQ(VDialogs::NpcIconHeroConvert(icon), "npc/hero_female") << icon;
    // The whole name has to match, so a longer name with the same beginning stays as it is. Other
    // icons keep their case.
    EXPECT_EQ(VDialogs::NpcIconHeroConvert("npc/heroine"), "npc/heroine");
    EXPECT_EQ(VDialogs::NpcIconHeroConvert("NPC/Elder"), "NPC/Elder");
}

TEST_F(VDialogsTest, EachPressAdvancesOneLineAfterTheCloseDelayAndTwoQuickPressesTwo) {
    Play({Line(1, "a"), Line(1, "b"), Line(1, "c"), Line(1, "d")});
    RunFrames(1);
    dialogs->NextPressedHandle();
    RunFor(VirtualSeconds{0.1});
    EXPECT_EQ(name->text(), "a");
    RunFor(VirtualSeconds{0.1});
    // Two fades, out and in, let the change from a to b finish before the next press.
    RunFor(VirtualSeconds{VDialogs::FADE_DELAY * 2 + 0.05});
    EXPECT_EQ(name->text(), "b");

    dialogs->NextPressedHandle();
    RunFor(VirtualSeconds{0.05});
    // This press comes 0.05 s after the previous one, while its delay is still running. Neither is
    // lost: from b the dialog goes past c to d.
    dialogs->NextPressedHandle();
    RunFor(VirtualSeconds{1.0});
    EXPECT_EQ(name->text(), "d");
}

TEST_F(VDialogsTest, AnEmptyListShowsAndHidesAndEmitsAfterTheHideDelay) {
    Play({});
    RunFrames(1);
    EXPECT_TRUE(IsIn(windowAnimator, "Hide"));
    // Stops 0.1 s short of the hide delay; the 0.2 s that follow end 0.1 s beyond it, so the
    // signal is caught between the two.
    RunFor(VirtualSeconds{VDialogs::HIDE_DELAY - 0.1});
    EXPECT_EQ(emitted, 0);
    RunFor(VirtualSeconds{0.2});
    EXPECT_EQ(emitted, 1);
}

TEST_F(VDialogsTest, AnIconThatFailsOrNeverArrivesDoesNotHangTheDialog) {
    failing["npc/ghost"] = true;
    // Indexing the map creates the subject, and its mere presence makes the loader hold this icon
    // back.
    held["npc/late"];
    Play({Line(1, "ghost", "npc/ghost"), Line(2, "late", "npc/late"), Line(2, "late", "npc/late")});
    RunFrames(1);
    EXPECT_TRUE(next->interactable());  // the failed icon: the line goes on without it
    EXPECT_EQ(SpriteName(left), "");
    EXPECT_TRUE(HasLog("Dialog icon npc/ghost could not be loaded"));

    Press();
    EXPECT_FALSE(next->interactable());  // waiting for the late icon
    // The button stays locked while the icon is awaited, but for no longer than this limit; then
    // the line goes on without a picture.
    RunFor(VirtualSeconds{VDialogs::ICON_WAIT_LIMIT});
    EXPECT_TRUE(next->interactable());
    EXPECT_TRUE(HasLog("Dialog icon npc/late has not arrived"));

    // It arrives after all: the next line of that speaker shows it.
    held["npc/late"].OnNext(engine::Ref<engine::SpriteAsset>(Sprite("npc/late")));
    held["npc/late"].OnCompleted();
    Press();
    EXPECT_EQ(SpriteName(right), "npc/late");
    // The third line was the last, so this press closes the dialog, which still emits exactly once
    // after both icon problems.
    Press();
    RunFor(VirtualSeconds{VDialogs::HIDE_DELAY});
    EXPECT_EQ(emitted, 1);
}

TEST_F(VDialogsTest, ThePausedGameStillPlaysTheDialog) {
    // At a time scale of zero scaled time stands still, so delays and fades must run on unscaled
    // time to get past the first press.
    engine::Time::SetTimeScale(0.0f);
    // The second line brings in a speaker on the other side and the third replaces that speaker,
    // so both the darkening and the avatar fade are played while paused.
    Play({Line(1, "elder"), Line(2, "hero", "npc/knight"), Line(2, "smith", "npc/smith")});
    RunFrames(1);
    Press();
    RunFor(VirtualSeconds{VDialogs::FADE_DELAY});
    EXPECT_EQ(left->color(), (engine::Color{0.23f, 0.23f, 0.23f, 1.0f}));
    Press();
    RunFor(VirtualSeconds{VDialogs::FADE_DELAY * 2});
    EXPECT_EQ(SpriteName(right), "npc/smith");
    Press();
    RunFor(VirtualSeconds{VDialogs::HIDE_DELAY});
    EXPECT_EQ(emitted, 1);
}

TEST_F(VDialogsTest, ADialogDestroyedBeforeItsEndReleasesItsCaller) {
    Play({Line(1, "elder")});
    RunFrames(1);
    engine::Object::Destroy(dialogs->gameObject());
    RunFrames(1);
    // No emission, since the lines were not played to the end, but completion still frees a caller
    // waiting on the stream.
    EXPECT_EQ(emitted, 0);
    EXPECT_TRUE(completed);
}

}  // namespace
