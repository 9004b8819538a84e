/*
 * Runs the stage that presents a bought creature, with models loaded from asset bundles, and
 * checks the town around it. Once the bundles are started and the scene is built, Show hides the
 * town at once, the model loads over some frames, the reveal plays and a tap brings the town back.
 * Sounds and music events land in one list, so their order can be compared. A failed load returns
 * to the town silently. Bundles must be ready before Show, and one presentation must end before
 * another is accepted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "core/audio/AudioService.h"
#include "core/audio/InterfaceSound.h"
#include "core/bundles/BundleFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/LogType.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/events/PointerEventData.h"
#include "engine/fsm/StateMachine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiTestScene.h"
#include "platform/bundles/FileAccess.h"
#include "shop/PrizeSceneContent.h"
#include "shop/PrizeScenePresenter.h"
#include "support/FixturePath.h"
#include "support/NotingMachine.h"
#include "ui/windows/SceneUi.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Climbs three levels from the bundle fixtures: root/x/y/bundles gives root. Moving the fixtures
// to another depth would break the paths built on this.
std::filesystem::path SourceRoot() {
    return std::filesystem::path(FixturePath("bundles")).parent_path().parent_path().parent_path();
}

// The town as the stage sees it (its canvas and its world), the creature stage from its
// builder, the music players' machine and the sounds heard.
class PrizeSceneTest : public BundleTest {
protected:
    void SetUp() override {
        BundleTest::SetUp();
        InterfaceSound::SetPlayer([this](const std::string& name) { heard.push_back("sound " + name); });
    }
    // Separate from SetUp because the bundles come first, and tests differ in how they prepare
    // them. The event system is needed for Tap to reach the stage.
    void Build() {
        engine::testing::MakeEventSystem();
        canvas = SceneUi::MakeCanvas("Canvas", true, 0);
        world = GameObject::Create("Buildings");
        auto* music = GameObject::Create("Music")->AddComponent<engine::StateMachine>();
        // The machine notes the mute and unmute events in the same list as the sounds, with
        // "music" in front to tell them apart.
        music->SetFsm(test_support::NotingMachine(
            heard, "music", {AudioService::EVENT_MUTE_MUSIC, AudioService::EVENT_UNMUTE_MUSIC}));
        presenter = PrizeSceneContent::Build(canvas->transform(), world->transform());
        RunFrames(1);  // the input module becomes active
    }
    // A fatal assertion leaves only the function it is in, so callers wrap this call in
    // ASSERT_NO_FATAL_FAILURE as well.
    void StartWith(const std::string& fixture) {
        ASSERT_NO_FATAL_FAILURE(Start(fixture));
        Build();
    }

    engine::CanvasGroup* Group() const { return canvas->GetComponent<engine::CanvasGroup>(); }
    // Shown and hidden are each a check of all three parts: world, canvas alpha and raycaster. A
    // town that is only half restored fails both, so neither is the negation of the other.
    bool TownShown() const {
        return world->activeSelf() && Group()->alpha() == 1.0f &&
               canvas->GetComponent<engine::GraphicRaycaster>()->enabled();
    }
    bool TownHidden() const {
        return !world->activeSelf() && Group()->alpha() == 0.0f &&
               !canvas->GetComponent<engine::GraphicRaycaster>()->enabled();
    }
    // The path is relative to the stage's root object, which must exist; a path that is not found
    // gives null.
    static GameObject* Stage(const char* path) {
        engine::Transform* found = GameObject::Find(PrizeSceneContent::ROOT)->transform()->Find(path);
        return found ? found->gameObject() : nullptr;
    }
    static GameObject* Pets() { return Stage(PrizeSceneContent::PETS_CONTAINER); }
    // Shown: the stage, its shade (the click area takes taps through it) and the label.
    static bool StageShown() {
        return Stage("Stage")->activeSelf() && Stage("CanvasPrizeUI/Click Area/Shade")->activeSelf();
    }
    static bool LabelShown() { return Stage("CanvasPrizeUI/Tap To Continue")->activeSelf(); }
    // A finger on the middle of the screen, as the player taps the stage.
    void Tap() {
        const engine::Vector2 middle(engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f);
        engine::Input::InjectTouchBegin(0, middle);
        RunFrames(1);
        engine::Input::InjectTouchEnd(0, middle);
        RunFrames(1);
    }
    // Cuts each line from " int=" onwards, so the tests compare event names without that argument.
    // A line without the marker is kept whole, since find then returns npos.
    std::vector<std::string> Heard() const {
        std::vector<std::string> lines;
        for (const std::string& line : heard) lines.push_back(line.substr(0, line.find(" int=")));
        return lines;
    }
    // Runs frames until the model is on the stage and returns false if that does not happen, so
    // callers assert the result.
    bool ModelInPlace() {
        return RunUntil([this] { return presenter->IsVisible(); });
    }
    int Errors(const std::string& text) { return Host().CountLog(text, engine::LogType::Error); }
    int Warnings(const std::string& text) { return Host().CountLog(text, engine::LogType::Warning); }

    std::vector<std::string> heard;
    engine::Canvas* canvas = nullptr;
    GameObject* world = nullptr;
    PrizeScenePresenter* presenter = nullptr;
};

// Expected placement of one creature. With posed false the test expects one warning about the
// missing pose, otherwise none.
struct PoseCase {
    const char* id;
    Vector3 position;
    float turn;  // about the vertical axis
    float scale;
    bool posed;  // in the pose tables
};

class PrizePoseTest : public PrizeSceneTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(PrizePoseTest, TheModelStandsInThePetsContainerAtItsPoseOnTheStageLayerWithOnlyItsModelChild) {
    const PoseCase& pose = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWith("prize"));
    presenter->Show(pose.id);
    // Checked before any frame has run, so the town must be hidden by Show itself and not by the
    // arrival of the model.
    EXPECT_TRUE(TownHidden()) << "the interface goes while the model loads";
    EXPECT_FALSE(presenter->IsVisible());
    EXPECT_FALSE(StageShown());
    ASSERT_TRUE(ModelInPlace());

    GameObject* model = presenter->PetModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->transform()->parent(), Pets()->transform());
    const Vector3 at = model->transform()->localPosition();
    EXPECT_FLOAT_EQ(at.x, pose.position.x);
    EXPECT_FLOAT_EQ(at.y, pose.position.y);
    EXPECT_FLOAT_EQ(at.z, pose.position.z);
    EXPECT_NEAR(model->transform()->localEulerAngles().y, pose.turn, 1e-3f);
    EXPECT_FLOAT_EQ(model->transform()->localScale().x, pose.scale);
    EXPECT_FLOAT_EQ(model->transform()->localScale().z, pose.scale);
    ASSERT_EQ(model->transform()->childCount(), 1);
    EXPECT_EQ(model->transform()->GetChild(0)->name(), "model");
    // The argument true includes inactive parts, so a hidden part left on another layer is caught
    // too.
    for (engine::Transform* part : model->GetComponentsInChildren<engine::Transform>(true))
        EXPECT_EQ(part->gameObject()->layer(), PrizeSceneContent::STAGE_LAYER) << part->name();
    EXPECT_EQ(Warnings(PrizeScenePresenter::NO_POSE), pose.posed ? 0 : 1);

    EXPECT_TRUE(StageShown());
    EXPECT_FALSE(Pets()->activeSelf()) << "the creature shows when the reveal reaches it";
    // The whole list is compared: the purchase sound comes first, then the music is muted, and
    // nothing unmutes it yet.
    EXPECT_EQ(Heard(),
              (std::vector<std::string>{"sound KestromAudio / BuyPet", "music KestromAudio / MuteMusic"}));
}

INSTANTIATE_TEST_SUITE_P(Creatures, PrizePoseTest,
                         ::testing::Values(
                             // The flat path, with its "shadow" and "fx" left out.
                             PoseCase{"knight", {-0.12f, -0.1f, 0.0f}, 16.0f, 0.65f, true},
                             // The nested path.
                             PoseCase{"bear", {0.0f, 0.1f, 0.0f}, 0.0f, 0.7f, true},
                             // No pose of its own: at the container's origin, upright, unscaled.
                             PoseCase{"stray", {0.0f, 0.0f, 0.0f}, 0.0f, 1.0f, false}),
                         [](const auto& info) { return std::string(info.param.id); });

// Follows one presentation to its end. The meaning of a tap depends on the state: ignored while
// loading, speeding up the reveal while it plays, closing the stage when it has finished, and
// without effect on the town.
TEST_F(PrizeSceneTest, ATapWaitsForTheModelThenSpeedsTheRevealWhoseEndRestoresTheSpeedAndTheNextTapTheTown) {
    ASSERT_NO_FATAL_FAILURE(StartWith("prize"));
    presenter->Show("knight");
    // Straight to the click area: the shade that takes taps is not there yet.
    engine::PointerEventData click(nullptr);
    presenter->OnPointerClick(click);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "a tap before the model has arrived does nothing";
    ASSERT_TRUE(ModelInPlace());

    Tap();
    EXPECT_EQ(engine::Time::timeScale(), PrizeScenePresenter::SPEED_UP_TIME_SCALE);
    // Measured in unscaled time, because the scaled clock runs faster after the tap and would hide
    // the gain.
    const double tapped = engine::Time::unscaledTimeAsDouble();
    ASSERT_TRUE(RunUntil([&] { return presenter->IsAnimationFinished(); }));
    // The bound is a tenth of the normal length although the speed-up is far larger, which leaves
    // room for the frames the test itself needs.
    EXPECT_LT(engine::Time::unscaledTimeAsDouble() - tapped, PrizeSceneContent::CREATURE_SECONDS / 10.0)
        << "the reveal ran a hundred times faster";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(Pets()->activeSelf());
    EXPECT_TRUE(LabelShown());
    EXPECT_EQ(Heard().back(), "music KestromAudio / UnmuteMusic");
    EXPECT_TRUE(presenter->IsVisible());

    Tap();
    EXPECT_FALSE(presenter->IsVisible());
    EXPECT_TRUE(TownShown());
    EXPECT_FALSE(StageShown());
    EXPECT_FALSE(LabelShown());
    EXPECT_FALSE(Pets()->activeSelf());
    EXPECT_EQ(presenter->PetModel(), nullptr);
    // PetModel is null at once, but the child is counted only after a frame, when the destroyed
    // model has left the container.
    RunFrames(1);
    EXPECT_EQ(Pets()->transform()->childCount(), 0) << "the model is gone";
    Tap();
    EXPECT_TRUE(TownShown()) << "a tap on the town does nothing more";
}

// Show is refused in two states, while loading and while the creature is on stage. Each refused
// call asks for the bear, so a wrongly accepted one would show up as another name, a second child
// or extra sounds.
TEST_F(PrizeSceneTest, ASecondShowWhileTheModelLoadsOrWhileTheRevealShowsIsIgnored) {
    ASSERT_NO_FATAL_FAILURE(StartWith("prize"));
    presenter->Show("knight");
    ASSERT_TRUE(presenter->IsLoading());
    presenter->Show("bear");
    ASSERT_TRUE(ModelInPlace());
    presenter->Show("bear");
    // The extra frames give a second load, had one been started, time to deliver its model.
    RunFrames(5);
    ASSERT_EQ(Pets()->transform()->childCount(), 1) << "one model on the stage";
    EXPECT_EQ(presenter->PetModel()->name(), "knight(Clone)");
    EXPECT_EQ(Heard(),
              (std::vector<std::string>{"sound KestromAudio / BuyPet", "music KestromAudio / MuteMusic"}));

    // After the reveal the next purchase is presented.
    ASSERT_TRUE(RunUntil([&] { return presenter->IsAnimationFinished(); }));
    // The stage has to be closed by a tap before Show accepts another creature.
    Tap();
    presenter->Show("bear");
    ASSERT_TRUE(ModelInPlace());
    EXPECT_EQ(presenter->PetModel()->name(), "bear(Clone)");
}

struct FailureCase {
    const char* name;
    const char* id;
    bool breakBundle;  // the bundle holding the model is spoilt on the device
};

class PrizeFailureTest : public PrizeSceneTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PrizeFailureTest, AModelThatDoesNotLoadIsLoggedAndTheTownComesBackAtItsOwnPace) {
    const FailureCase& failure = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWith("prize"));
    if (failure.breakBundle) {
        // Confirms that the id resolves to an asset before the damage, so the failure that follows
        // comes from the spoilt file and not from an unknown creature.
        ASSERT_TRUE(presenter->AssetPath(failure.id).size());
        // Overwrites the copied bundle after the bundles were started but before Show, so the
        // damage is met when the model is loaded.
        std::ofstream(Copied() / "broken", std::ios::trunc | std::ios::binary) << "garbage";
    }
    presenter->Show(failure.id);
    // Waits for loading to end and not for visibility, which a failed load does not reach.
    ASSERT_TRUE(RunUntil([&] { return !presenter->IsLoading(); }));
    RunFrames(2);
    // The message must appear exactly once and end with the creature's id.
    EXPECT_EQ(Errors(std::string(PrizeScenePresenter::MODEL_FAILED) + failure.id), 1) << Host().LogText();
    EXPECT_FALSE(presenter->IsVisible());
    EXPECT_TRUE(TownShown());
    EXPECT_FALSE(StageShown());
    EXPECT_EQ(presenter->PetModel(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(Heard().empty()) << "the music was never muted";

    // The stage is free for the next purchase.
    presenter->Show("knight");
    EXPECT_TRUE(ModelInPlace());
}

INSTANTIATE_TEST_SUITE_P(Failures, PrizeFailureTest,
                         ::testing::Values(FailureCase{"NoBundleHoldsIt", "wolf", false},
                                           FailureCase{"ItsBundleIsSpoilt", "ent", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// No load begins for an empty id: right after the call, with no frame run, the town is still in
// place and nothing is loading or visible.
TEST_F(PrizeSceneTest, AnEmptyIdOnlyRemovesTheModelOnStage) {
    ASSERT_NO_FATAL_FAILURE(StartWith("prize"));
    presenter->Show("");
    EXPECT_TRUE(TownShown());
    EXPECT_FALSE(presenter->IsLoading());
    EXPECT_FALSE(presenter->IsVisible());
}

// Uses the real content in place of a small fixture, so it packs, copies and initializes the
// bundles itself, in that order, before it builds the scene. Each creature on offer goes through a
// full presentation.
TEST_F(PrizeSceneTest, EveryCreatureTheStandInServerSellsHasAShippedModelWithItsModelChild) {
    Pack(SourceRoot() / "content");
    ASSERT_TRUE(Copy().completed);
    ASSERT_TRUE(Initialize().completed);
    Build();
    const boost::json::value world =
        boost::json::parse(platform::FileAccess::ReadAll(SourceRoot() / "tools/devserver/data/world.json"));
    int creatures = 0;
    for (const auto& offer : world.at("shop").as_array()) {
        // Other kinds of goods in the shop have no model to present here.
        if (offer.at("category") != "creature") continue;
        const std::string id(offer.at("item_id").as_string());
        SCOPED_TRACE(id);
        ++creatures;
        presenter->Show(id);
        ASSERT_TRUE(ModelInPlace());
        ASSERT_EQ(presenter->PetModel()->transform()->childCount(), 1);
        EXPECT_EQ(presenter->PetModel()->transform()->GetChild(0)->name(), "model");
        // The reveal must finish and the stage must be closed in each round, otherwise the next
        // Show would be ignored and the previous model checked again.
        ASSERT_TRUE(RunUntil([&] { return presenter->IsAnimationFinished(); }));
        Tap();
        ASSERT_FALSE(presenter->IsVisible());
    }
    // Guards against a loop that matched nothing and so passed without a check. The number has to
    // follow the creature offers in the shop data.
    EXPECT_EQ(creatures, 3);
}

}  // namespace
