/*
 * Runs the chest-opening stage against a town built for the test, with its bundles packed, copied
 * and initialized first. A test calls Show with rewards, advances frames by waiting or tapping,
 * and then reads back the town's visibility, the reward tiles, the time scale and the sounds.
 * Interface sounds and music events go into one shared list, so their order relative to each other
 * can be checked. The first group covers a normal opening and the details popup, the second a
 * chest that fails to load, where the town has to return without a closing tap.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/audio/AudioService.h"
#include "core/audio/InterfaceSound.h"
#include "core/bundles/BundleFixture.h"
#include "core/caches/WorldConfigCacheService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/LogType.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/events/ExecuteEvents.h"
#include "engine/events/PointerEventData.h"
#include "engine/fsm/StateMachine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"
#include "net/api/WorldConfigResponse.h"
#include "shop/ItemDetailsContent.h"
#include "shop/ItemDetailsPresenter.h"
#include "support/FixturePath.h"
#include "support/NotingMachine.h"
#include "town/ChestSceneContent.h"
#include "town/ChestScenePresenter.h"
#include "town/ChestStageModel.h"
#include "ui/hints/UiElementWithHint.h"
#include "ui/items/ItemDetailsFixture.h"
#include "ui/items/ListItemCount.h"
#include "ui/windows/SceneUi.h"

namespace {

using engine::GameObject;

SubclassReward Reward(const std::string& id, int count) {
    SubclassReward reward;
    reward.Id = id;
    reward.Count = count;
    return reward;
}

// The town as the stage sees it (its canvas with its own item details popup, and its
// world), the chest stage from its builder with the shipped chest, the music players'
// machine and the sounds heard.
class ChestSceneTest : public BundleTest {
protected:
    // The bundle steps come first because the stage's chest comes from a bundle, and a failed copy
    // or initialization ends the setup there. The world configuration and texts follow, so the
    // item names are known before any popup is built.
    void SetUp() override {
        BundleTest::SetUp();
        // Three parent_path calls climb from the fixture directory to the directory that holds
        // "content": a/b/c/bundles becomes a/b/c, then a/b, then a, giving a/content.
        Pack(std::filesystem::path(FixturePath("bundles")).parent_path().parent_path().parent_path() /
             "content");
        ASSERT_TRUE(Copy().completed);
        ASSERT_TRUE(Initialize().completed);
        WorldConfigResponse world;
        world.ConsumableItems = {ui_fixtures::Item("gold", "gold_name"),
                                 ui_fixtures::Item("c_fairy_soul", "soul_name")};
        WorldConfigCacheService::Instance().SetCache(world);
        ui_fixtures::UseTexts({{"gold_name", "Gold"}, {"soul_name", "Fairy soul"}});
        // The player writes to the same list as the music machine below. The "sound " prefix keeps
        // the two sources apart in the expected lines.
        InterfaceSound::SetPlayer([this](const std::string& name) { heard.push_back("sound " + name); });

        engine::testing::MakeEventSystem();
        canvas = SceneUi::MakeCanvas("Canvas", true, 0);
        // This popup belongs to the town's canvas. The stage has another under its own canvas, and
        // keeping a pointer to this one lets a test prove that a reward tile opened the right one.
        townDetails = ItemDetailsContent::Build(canvas->transform());
        world_ = GameObject::Create("Buildings");
        auto* music = GameObject::Create("Music")->AddComponent<engine::StateMachine>();
        music->SetFsm(test_support::NotingMachine(
            heard, "music", {AudioService::EVENT_MUTE_MUSIC, AudioService::EVENT_UNMUTE_MUSIC}));
        presenter = ChestSceneContent::Build(canvas->transform(), world_->transform());
        RunFrames(1);  // the input module becomes active
    }

    engine::CanvasGroup* Group() const { return canvas->GetComponent<engine::CanvasGroup>(); }
    // TownShown and TownHidden are not opposites. Each needs the world, the canvas alpha and the
    // raycaster to agree, so a half-restored town, say with alpha 0.5, fails both. Use the one
    // that states what is expected instead of negating the other.
    bool TownShown() const {
        return world_->activeSelf() && Group()->alpha() == 1.0f &&
               canvas->GetComponent<engine::GraphicRaycaster>()->enabled();
    }
    bool TownHidden() const {
        return !world_->activeSelf() && Group()->alpha() == 0.0f &&
               !canvas->GetComponent<engine::GraphicRaycaster>()->enabled();
    }
    // Paths are relative to the stage's root, which must exist in the scene. A path that leads
    // nowhere gives null.
    static GameObject* Stage(const std::string& path) {
        engine::Transform* found = GameObject::Find(ChestSceneContent::ROOT)->transform()->Find(path);
        return found ? found->gameObject() : nullptr;
    }
    // The stage counts as shown when both the chest's part and the shade behind the UI are on;
    // false means at least one of them is off.
    static bool StageShown() {
        return Stage("Stage")->activeSelf() && Stage("CanvasChestUI/Click Area/Shade")->activeSelf();
    }
    static bool LabelShown() { return Stage("CanvasChestUI/Tap To Continue")->activeSelf(); }
    static GameObject* Grid() { return Stage("CanvasChestUI/Inside/RewardGrid"); }
    static bool RewardsShown() { return Stage("CanvasChestUI/Inside")->activeSelf(); }
    // The active tiles of the grid: each one's count and the reward it details.
    static std::vector<std::string> Tiles() {
        std::vector<std::string> tiles;
        engine::Transform* grid = Grid()->transform();
        for (int i = 0; i < grid->childCount(); ++i) {
            GameObject* tile = grid->GetChild(i)->gameObject();
            if (!tile->activeSelf()) continue;
            // The pointer form of any_cast gives null instead of throwing when the detail holds
            // another type or nothing, and the tile then reads "-". A tile for 1500 gold gives "1K
            // goldx1500": first the drawn text, then the exact count kept for the popup.
            const auto* detail =
                std::any_cast<SubclassReward>(&tile->GetComponent<UiElementWithHint>()->DetailInfo());
            tiles.push_back(tile->GetComponent<ListItemCount>()->CountText()->text() + " " +
                            (detail ? detail->Id + "x" + std::to_string(detail->Count) : "-"));
        }
        return tiles;
    }
    static GameObject* ChestDetails() {
        return Stage(std::string("CanvasChestUI/") + ChestSceneContent::ITEM_INFO_DETAILS);
    }
    // A finger on the middle of the screen, as the player taps the stage.
    void Tap() {
        // Dividing by 2.0f keeps the half pixel, so a width of 1079 gives 539.5. Press and release
        // get a frame each, which lets the input module see them as two separate steps.
        const engine::Vector2 middle(engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f);
        engine::Input::InjectTouchBegin(0, middle);
        RunFrames(1);
        engine::Input::InjectTouchEnd(0, middle);
        RunFrames(1);
    }
    // Straight to the click area, whatever lies above it.
    void Click() {
        engine::PointerEventData click(nullptr);
        presenter->OnPointerClick(click);
    }
    // Cuts the " int=" tail that a noted event may carry. On a line without it, find returns npos
    // and substr keeps the whole line, so sound lines pass through unchanged.
    std::vector<std::string> Heard() const {
        std::vector<std::string> lines;
        for (const std::string& line : heard) lines.push_back(line.substr(0, line.find(" int=")));
        return lines;
    }
    bool Opened() {
        return RunUntil([this] { return presenter->IsAnimationFinished(); });
    }

    // Sounds and music events in the order they happened. Tests compare it through Heard().
    std::vector<std::string> heard;
    engine::Canvas* canvas = nullptr;
    ItemDetailsPresenter* townDetails = nullptr;
    GameObject* world_ = nullptr;
    ChestScenePresenter* presenter = nullptr;
};

// The tiles are the expected result of Tiles(), in the order of the rewards given to Show.
struct OpeningCase {
    const char* name;
    std::vector<SubclassReward> rewards;
    std::vector<std::string> tiles;
};

class ChestOpeningTest : public ChestSceneTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(ChestOpeningTest, ATapSpeedsTheOpeningWhoseEndShowsTheRewardsAndTheNextTapGivesTheTownBack) {
    const OpeningCase& opening = GetParam();
    presenter->Show(opening.rewards);
    EXPECT_TRUE(presenter->IsVisible());
    EXPECT_TRUE(TownHidden());
    EXPECT_TRUE(StageShown());
    EXPECT_FALSE(RewardsShown());
    // No frame has run since Show, so the purchase sound and the mute must both come from the Show
    // call itself, in this order.
    EXPECT_EQ(Heard(),
              (std::vector<std::string>{"sound KestromAudio / BuyChest", "music KestromAudio / MuteMusic"}));
    // A second purchase while this one shows keeps the first rewards.
    presenter->Show({Reward("gold", 7)});

    Tap();
    EXPECT_EQ(engine::Time::timeScale(), ChestScenePresenter::SPEED_UP_TIME_SCALE);
    // Measured in unscaled time, because the tap has just changed the scale of the ordinary clock.
    // The bound below is loose: at a hundredfold speed, a 10 second opening takes about 0.1
    // seconds and may take up to 1.
    const double tapped = engine::Time::unscaledTimeAsDouble();
    ASSERT_TRUE(Opened());
    EXPECT_LT(engine::Time::unscaledTimeAsDouble() - tapped, ChestSceneContent::OPENING_SECONDS / 10.0)
        << "the opening ran a hundred times faster";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(LabelShown());
    ASSERT_TRUE(RewardsShown());
    // These are the first call's rewards. Had the second Show been accepted, the only tile would
    // be the 7 gold.
    EXPECT_EQ(Tiles(), opening.tiles);
    EXPECT_EQ(Heard().back(), "music KestromAudio / UnmuteMusic");

    Tap();
    EXPECT_FALSE(presenter->IsVisible());
    EXPECT_TRUE(TownShown());
    EXPECT_FALSE(StageShown());
    EXPECT_FALSE(LabelShown());
    EXPECT_FALSE(RewardsShown());
    // Closing adds no line: the list still holds the purchase sound, the mute and the unmute.
    EXPECT_EQ(Heard().size(), 3u);

    // The next chest opens on the same stage, with its chest already there.
    presenter->Show({Reward("gold", 7)});
    ASSERT_TRUE(Opened());
    // The previous opening may have filled two tiles, so a single line here also shows that no old
    // tile stays active.
    EXPECT_EQ(Tiles(), (std::vector<std::string>{"7 goldx7"}));
}

// In the first case 1500 is drawn as "1K" while the reward behind the tile keeps its full count.
// In the second, an empty list still plays the whole opening and ends with the rewards panel on
// and no active tile.
INSTANTIATE_TEST_SUITE_P(Rewards, ChestOpeningTest,
                         ::testing::Values(OpeningCase{"TwoInListOrderCountedCompactly",
                                                       {Reward("c_fairy_soul", 2), Reward("gold", 1500)},
                                                       {"2 c_fairy_soulx2", "1K goldx1500"}},
                                           OpeningCase{"NoneShowAnEmptyGrid", {}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChestSceneTest, ARewardTileOpensTheChestCanvassDetailsWhichHoldTheStageUntilTheyClose) {
    presenter->Show({Reward("gold", 1500), Reward("c_fairy_soul", 2)});
    ASSERT_TRUE(Opened());
    RunFrames(1);  // the tiles start and find their canvas's popup
    // As the event system delivers a tap: to the tile's handlers that are on.
    engine::PointerEventData click(nullptr);
    // Child 1 is the second reward, the fairy soul, since tiles follow list order. Execute has to
    // return true, meaning that a handler on the tile took the click.
    ASSERT_TRUE(engine::ExecuteEvents::Execute<engine::IPointerClickHandler>(
        Grid()->transform()->GetChild(1)->gameObject(), click, engine::ExecuteEvents::pointerClickHandler));
    ASSERT_TRUE(RunUntil([] { return ChestDetails()->activeSelf(); }));
    EXPECT_FALSE(townDetails->gameObject()->activeSelf()) << "the town's own popup stays closed";
    const auto* header = ChestDetails()->transform()->Find("Window/Header/Name");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetComponent<engine::Text>()->text(), "Fairy soul");

    // Click calls the presenter directly, so the presenter itself must refuse it while the details
    // are open. Tap then tries the same through real input.
    Click();
    Tap();
    EXPECT_TRUE(presenter->IsVisible()) << "the taps are the details'";
    ChestDetails()->transform()->Find("Window/OK Button")->GetComponent<engine::Button>()->onClick().Invoke();
    // The popup takes frames to close, and a tap before it is off would still not close the stage.
    ASSERT_TRUE(RunUntil([] { return !ChestDetails()->activeSelf(); }));
    Tap();
    EXPECT_FALSE(presenter->IsVisible());
    EXPECT_TRUE(TownShown());
}

// Describes one way to fail and the exact sounds expected. An empty assetPath selects the damaged
// bundle, because the test checks the string's first character.
struct BrokenChestCase {
    const char* name;
    // Where the stage looks for its chest (empty: the shipped one, whose bundle is spoilt).
    const char* assetPath;
    bool tapFirst;
    std::vector<std::string> heard;
};

class BrokenChestTest : public ChestSceneTest, public ::testing::WithParamInterface<BrokenChestCase> {};

TEST_P(BrokenChestTest, AChestThatDoesNotLoadIsLoggedAndTheTownComesBackAtItsOwnPaceWithItsMusic) {
    const BrokenChestCase& broken = GetParam();
    auto* chest = Stage("Stage/Chest")->GetComponent<ChestStageModel>();
    if (*broken.assetPath) {
        // The presenter and animation stay as built; only the path changes.
        chest->Configure(presenter, Stage("Stage/Chest")->GetComponent<engine::Animation>(),
                         broken.assetPath);
    } else {
        // Overwrites the bundle in the copied directory, leaving the packed source alone. The
        // temporary stream closes at the end of this statement, so the bytes are on disk before
        // Show runs.
        std::ofstream(Copied() / "town" / "chest_scene", std::ios::trunc | std::ios::binary) << "garbage";
    }
    presenter->Show({Reward("gold", 1500)});
    if (broken.tapFirst) Tap();
    // No closing tap is sent: the failure alone must hide the stage.
    ASSERT_TRUE(RunUntil([&] { return !presenter->IsVisible(); }));
    EXPECT_EQ(Host().CountLog(ChestScenePresenter::STAGE_FAILED, engine::LogType::Error), 1)
        << Host().LogText();
    // Matters most after a tap, which raised the scale for an opening that will never reach its
    // end to restore it.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(TownShown());
    EXPECT_FALSE(StageShown());
    EXPECT_FALSE(RewardsShown());
    EXPECT_EQ(Heard(), broken.heard);
}

// An asset in no bundle fails with nothing heard, so there is no mute to undo. With the damaged
// bundle the purchase sound and the mute come before the failure, and the unmute has to follow.
INSTANTIATE_TEST_SUITE_P(
    Failures, BrokenChestTest,
    ::testing::Values(
        BrokenChestCase{"NoBundleHoldsIt", "Assets/ResourcesNotEmbeded/ChestScene/None.prefab", false, {}},
        BrokenChestCase{"ItsBundleIsSpoiltAfterASpeedUp",
                        "",
                        true,
                        {"sound KestromAudio / BuyChest", "music KestromAudio / MuteMusic",
                         "music KestromAudio / UnmuteMusic"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
