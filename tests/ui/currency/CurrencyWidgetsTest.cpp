/*
 * Drives the currency views with a simulated clock and compares label text, icon and scale at
 * chosen moments. The chip tests change InventoryService and expect a tracking VCurrencyItem to
 * follow, with SmoothCurrencyChange rolling the number when that component is present. The panel
 * tests build on the same fixture: VCurrencyPanel fills its grid from the configuration, and its
 * clicks end in a warning, a call to FakeTown or nothing. The last two tests follow a reward icon
 * that moves and then turns. Where being enabled starts the behaviour, objects stay inactive until
 * Configure has run.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/caches/WorldConfigCacheService.h"
#include "core/storage/DataStorageService.h"
#include "core/text/LocalizationService.h"
#include "creatures/InventoryService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "net/api/SubclassTranslation.h"
#include "net/api/WorldConfigResponse.h"
#include "support/TestHost.h"
#include "support/UiPrefabs.h"
#include "town/BuildingsService.h"
#include "ui/currency/SmoothCurrencyChange.h"
#include "ui/currency/VCurrencyItem.h"
#include "ui/currency/VCurrencyPanel.h"
#include "ui/dialogs/VWarning.h"
#include "ui/hooks/ITownActions.h"
#include "ui/hooks/InterfaceIcons.h"
#include "ui/hooks/PlayerGuild.h"
#include "ui/widgets/RewardWinFallAnimation.h"

namespace {

using engine::GameObject;

std::string SpriteNameOf(const VCurrencyItem* view) {
    const engine::Image* icon = view->IconImage();
    return icon && icon->sprite() ? icon->sprite()->name() : "";
}

// Icons arrive at once as sprites named after their path; every load is counted.
class CurrencyWidgetsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Steps of 5 ms are much finer than the roll's 60 ms ticks, so a check 5 ms after a tick,
        // as at 0.065 or 0.125, sees that tick and not the next.
        Host().SetFrameStep(0.005);
        // The sprite is set within the call, so a test can check the icon right after a setup
        // without running frames.
        InterfaceIcons::SetLoader([this](engine::Image* image, const std::string& icon) {
            loads.push_back(icon);
            image->SetSprite(engine::Sprite::Create(icon, {1, 1}));
        });
        SubclassTranslation translation;
        translation.Key = "en";
        translation.LanguageValues = {{"unlock_shop_label", "Open the market first"},
                                      {"guild_user_not_in_guild", "Join a guild first"}};
        LocalizationService::Instance().SetTranslation(translation);
    }

    // Without a count the view gets a null text, so Label and LabelScale may not be used on it.
    // The smooth variant rolls for 0.6 s and scales the label to 1.25 meanwhile; the timings in
    // the roll tests are worked out from that length.
    VCurrencyItem* Chip(bool withCount = true, bool smooth = false) {
        GameObject* root = GameObject::Create("Chip");
        engine::Text* count =
            withCount ? GameObject::Create("Count", root->transform())->AddComponent<engine::Text>()
                      : nullptr;
        auto* view = root->AddComponent<VCurrencyItem>();
        view->Configure(count, GameObject::Create("Icon", root->transform())->AddComponent<engine::Image>());
        if (smooth) root->AddComponent<SmoothCurrencyChange>()->Configure(count, 0.6f, 1.25f);
        return view;
    }
    // Adds to what is held instead of setting it: 100 and then 600 leaves 700.
    static void Hold(const std::string& id, int count) {
        InventoryService::Instance().AddRewardItem(SubclassReward{count, id});
    }
    static std::string Label(const VCurrencyItem* view) { return view->CountText()->text(); }
    static float LabelScale(const VCurrencyItem* view) {
        return view->CountText()->transform()->localScale().x;
    }

    std::vector<std::string> loads;
};

// Three setups need one load. The preset sprite's name ends in item/gold and is accepted for gold;
// crystal differs and is loaded, and the second crystal setup finds its icon already there.
TEST_F(CurrencyWidgetsTest, AFixedCountIsGroupedAndKeepsAnIconThatShowsTheItem) {
    VCurrencyItem* chip = Chip();
    chip->IconImage()->SetSprite(engine::Sprite::Create("icons/item/gold", {1, 1}));
    chip->Setup("gold", 12500);
    EXPECT_EQ(Label(chip), "12 500");
    EXPECT_TRUE(loads.empty());
    chip->Setup(SubclassSpend{1234567, "crystal"});
    EXPECT_EQ(Label(chip), "1 234 567");
    EXPECT_EQ(loads, std::vector<std::string>{"item/crystal"});
    chip->Setup(SubclassReward{-4500, "crystal"});
    EXPECT_EQ(Label(chip), "-4 500");
    EXPECT_EQ(loads.size(), 1u);

    // A view without a count shows the icon only.
    VCurrencyItem* bare = Chip(false);
    bare->Setup("gold", 5);
    EXPECT_EQ(SpriteNameOf(bare), "item/gold");
}

TEST_F(CurrencyWidgetsTest, ABalanceRollsOnTheSixtyMillisecondTicks) {
    Hold("gold", 100);
    VCurrencyItem* chip = Chip(true, true);
    chip->SetupInventoryItem("gold");
    EXPECT_EQ(Label(chip), "100");  // the first count shows without a roll
    EXPECT_FLOAT_EQ(LabelScale(chip), 1.0f);

    Hold("gold", 600);  // 700 now
    EXPECT_FLOAT_EQ(LabelScale(chip), 1.25f);
    // Going from 100 to 700 in 600 ms makes 600 * 60 / 600 = 60 per tick. The first tick, at 0.06
    // s, still shows the start value, the second 160, the third 220 and the ninth, at 0.54 s, 100
    // + 8 * 60 = 580.
    const std::vector<std::pair<double, std::string>> timeline = {
        {0.065, "100"}, {0.125, "160"}, {0.185, "220"}, {0.545, "580"}};
    double at = 0.0;
    for (const auto& [time, shown] : timeline) {
        RunFor({time - at});
        at = time;
        EXPECT_EQ(Label(chip), shown) << time;
        EXPECT_FLOAT_EQ(LabelScale(chip), 1.25f) << time;
    }
    RunFor({0.605 - at});
    EXPECT_EQ(Label(chip), "700");
    EXPECT_FLOAT_EQ(LabelScale(chip), 1.0f);
    RunFor({0.3});
    EXPECT_EQ(Label(chip), "700");
}

TEST_F(CurrencyWidgetsTest, AChangeDuringARollRestartsFromTheValuePassedAsOld) {
    Hold("gold", 100);
    VCurrencyItem* chip = Chip(true, true);
    chip->SetupInventoryItem("gold");
    Hold("gold", 600);
    RunFor({0.2});
    EXPECT_EQ(Label(chip), "220");
    // The new roll starts at the 700 held before and not at the 220 on screen. Its step is 300 *
    // 60 / 600 = 30: the first tick shows 700, the second 670.
    InventoryService::Instance().SubSpendItem("gold", 300);  // 400, rolled from 700
    RunFor({0.065});
    EXPECT_EQ(Label(chip), "700");
    RunFor({0.06});
    EXPECT_EQ(Label(chip), "670");
    // At this point 0.61 s have passed since the first roll began but only 0.41 s since the
    // second. An end left over from the first would have put 700 and scale 1 on the label.
    RunFor({0.6 - 0.325 + 0.01});  // past the first roll's end: it no longer ends anything
    EXPECT_NE(Label(chip), "700");
    EXPECT_FLOAT_EQ(LabelScale(chip), 1.25f);
    RunFor({0.2});
    EXPECT_EQ(Label(chip), "400");
    EXPECT_FLOAT_EQ(LabelScale(chip), 1.0f);
}

TEST_F(CurrencyWidgetsTest, ARollDownTruncatesTowardZero) {
    GameObject* root = GameObject::Create("Roll");
    auto* label = GameObject::Create("Label", root->transform())->AddComponent<engine::Text>();
    auto* roll = root->AddComponent<SmoothCurrencyChange>();
    roll->Configure(label, 0.7f, 2.0f);
    // The step is about 51.43, so the second tick holds 648.57 and the third 597.14. Cutting the
    // fraction off gives 648, where rounding would give 649.
    roll->PlayAnim(700, 100);  // each tick 600 * 60 / 700 lower
    std::vector<std::string> shown;
    for (int tick = 0; tick < 3; ++tick) {
        RunFor({0.06});
        shown.push_back(label->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"700", "648", "597"}));
    RunFor({0.6});
    EXPECT_EQ(label->text(), "100");

    // Equal values show at once and leave a running roll alone.
    roll->PlayAnim(100, 5000);
    RunFor({0.13});
    // Writes 42 without starting or stopping anything, so the roll begun 0.13 s earlier overwrites
    // it at a later tick and ends at 5 000.
    roll->PlayAnim(42, 42);
    EXPECT_EQ(label->text(), "42");
    EXPECT_TRUE(roll->IsRolling());
    RunFor({0.7});
    EXPECT_EQ(label->text(), "5 000");
}

TEST_F(CurrencyWidgetsTest, ARollAcrossTheWholeRangeStaysWithinIt) {
    GameObject* root = GameObject::Create("Roll");
    auto* label = GameObject::Create("Label", root->transform())->AddComponent<engine::Text>();
    auto* roll = root->AddComponent<SmoothCurrencyChange>();
    roll->Configure(label, 0.12f, 1.0f);
    // The distance is 4 294 967 295, more than a 32-bit int holds, so the step has to be worked
    // out in a wider type. The second roll covers the same distance downwards.
    roll->PlayAnim(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    RunFor({0.125});
    EXPECT_EQ(label->text(), "2 147 483 647");
    roll->PlayAnim(std::numeric_limits<int>::max(), std::numeric_limits<int>::min());
    RunFor({0.125});
    EXPECT_EQ(label->text(), "-2 147 483 648");
}

TEST_F(CurrencyWidgetsTest, ARollOfNoLengthEndsAtOnce) {
    for (float delay : {0.0f, -1.0f}) {
        SCOPED_TRACE(delay);
        GameObject* root = GameObject::Create("Roll");
        auto* label = GameObject::Create("Label", root->transform())->AddComponent<engine::Text>();
        auto* roll = root->AddComponent<SmoothCurrencyChange>();
        roll->Configure(label, 0.6f, 2.0f);
        // A normal roll is left running first, to check that an immediate one also replaces it. If
        // it survived, the last check would find 9 000 instead of 700.
        roll->PlayAnim(0, 9000);
        RunFor({0.07});
        roll->Configure(label, delay, 2.0f);
        roll->PlayAnim(100, 700);
        EXPECT_EQ(label->text(), "700");
        EXPECT_FLOAT_EQ(label->transform()->localScale().x, 1.0f);
        EXPECT_FALSE(roll->IsRolling());
        RunFor({0.7});
        EXPECT_EQ(label->text(), "700");  // the replaced roll ended too
    }
}

TEST_F(CurrencyWidgetsTest, DestroyingTheViewEndsTrackingAndRoll) {
    Hold("gold", 100);
    VCurrencyItem* chip = Chip(true, true);
    engine::Text* label = chip->CountText();
    chip->SetupInventoryItem("gold");
    Hold("gold", 600);
    RunFor({0.13});
    const std::string shown = label->text();
    // Only the components are destroyed, so the label, which sits on a child object, keeps its
    // text. The roll goes first and the view second; the change of stock after them must reach
    // neither.
    engine::Object::Destroy(chip->gameObject()->GetComponent<SmoothCurrencyChange>());
    engine::Object::Destroy(chip);
    Hold("gold", 1);
    RunFor({1.0});
    EXPECT_EQ(label->text(), shown);
}

TEST_F(CurrencyWidgetsTest, ALivePriceShowsHeldAgainstNeededUntilTheNextSetup) {
    Hold("crystal", 20);
    VCurrencyItem* chip = Chip();
    // Held and needed amounts are written without grouping, unlike a plain count: 3020 here, but
    // 12 500 elsewhere.
    chip->SetupPriceFull("crystal", 50);
    EXPECT_EQ(Label(chip), "20 / 50");
    EXPECT_EQ(loads, std::vector<std::string>{"item/crystal"});
    Hold("crystal", 3000);
    EXPECT_EQ(Label(chip), "3020 / 50");
    EXPECT_TRUE(chip->IsTracking());
    chip->Setup("crystal", 7);
    EXPECT_FALSE(chip->IsTracking());
    Hold("crystal", 1);
    EXPECT_EQ(Label(chip), "7");
}

TEST_F(CurrencyWidgetsTest, ABalanceWithoutItsRollStillShowsItsCount) {
    Hold("gold", 1500);
    VCurrencyItem* chip = Chip(true, false);
    chip->SetupInventoryItem("gold");
    EXPECT_EQ(Label(chip), "1 500");
    Hold("gold", 1);
    EXPECT_EQ(Label(chip), "1 501");
}

// The town's controller as the panel reaches it.
class FakeTown : public engine::MonoBehaviour, public ITownActions {
public:
    // Records the key that the panel has left in BuildingsService. The key has to be set before
    // this call, since it is not passed as an argument.
    void ActionOpeningBuilding() override {
        opened.push_back(BuildingsService::Instance().ActionOpeningBuilding);
    }
    void AlchemyPressHandle() override { ++alchemy; }
    std::vector<std::string> opened;
    int alchemy = 0;
};

class CurrencyPanelTest : public CurrencyWidgetsTest {
protected:
    void SetUp() override {
        CurrencyWidgetsTest::SetUp();
        WorldConfigResponse config;
        // Ore is a resource, not a currency, and must get no chip: five items give four children
        // in the grid.
        for (const auto& [id, type] :
             std::vector<std::pair<std::string, std::string>>{{"gold", "currency"},
                                                              {"ore", "resource"},
                                                              {"crystal", "currency"},
                                                              {"ruby", "currency"},
                                                              {"guild_points", "currency"}}) {
            SubclassConsumableItems item;
            item.Id = id;
            item.Types = {type};
            config.ConsumableItems.push_back(item);
        }
        WorldConfigCacheService::Instance().SetCache(config);
        // Ruby and guild_points are left out of the stock, so their chips have to cope with an
        // item that is not held; ruby shows 0.
        InventoryService::Instance().SetupItems(
            {SubclassReward{250, "gold"}, SubclassReward{12000, "crystal"}});
        SubclassBuildings market;
        market.Id = "market";
        BuildingsService::Instance().SetupBuildings({market});

        warningLabel = test_support::MakeWarningToast();
        town = GameObject::Create("Town")->AddComponent<FakeTown>();

        GameObject* panelObject = GameObject::Create("Panel");
        // Inactive while it is built, so the panel is first enabled with its grid and the chip to
        // copy in place.
        panelObject->SetActive(false);
        GameObject* grid = GameObject::Create("Grid", panelObject->transform());
        GameObject* chipObject = GameObject::Create("Chip", grid->transform());
        auto* count = GameObject::Create("Count", chipObject->transform())->AddComponent<engine::Text>();
        chipObject->AddComponent<VCurrencyItem>()->Configure(
            count, GameObject::Create("Icon", chipObject->transform())->AddComponent<engine::Image>());
        chipObject->AddComponent<SmoothCurrencyChange>()->Configure(count, 0.6f, 1.2f);
        chipObject->AddComponent<engine::Button>();
        panel = panelObject->AddComponent<VCurrencyPanel>();
        panel->Configure(grid->transform());
        panelObject->SetActive(true);
    }
    // Skips inactive chips and returns null when no icon matches. Press uses the result unchecked,
    // so its id must be one on show.
    VCurrencyItem* ChipOf(const std::string& id) const {
        engine::Transform* grid = panel->Grid();
        for (int i = 0; i < grid->childCount(); ++i) {
            auto* view = grid->GetChild(i)->gameObject()->GetComponent<VCurrencyItem>();
            if (view->gameObject()->activeSelf() && SpriteNameOf(view) == "item/" + id) return view;
        }
        return nullptr;
    }
    void Press(const std::string& id) const {
        ChipOf(id)->gameObject()->GetComponent<engine::Button>()->onClick().Invoke();
    }
    // A hidden toast counts as an empty text, so an old message still in the label is not mistaken
    // for a new warning.
    std::string Warning() const {
        return VWarning::Instance()->gameObject()->activeSelf() ? warningLabel->text() : "";
    }
    void HideWarning() const { VWarning::Instance()->gameObject()->SetActive(false); }

    VCurrencyPanel* panel = nullptr;
    FakeTown* town = nullptr;
    engine::Text* warningLabel = nullptr;
};

TEST_F(CurrencyPanelTest, EveryCurrencyGetsALiveBalanceInTheConfigurationsOrder) {
    engine::Transform* grid = panel->Grid();
    ASSERT_EQ(grid->childCount(), 4);
    const std::vector<std::string> order = {"gold", "crystal", "ruby", "guild_points"};
    for (int i = 0; i < 4; ++i) {
        auto* view = grid->GetChild(i)->gameObject()->GetComponent<VCurrencyItem>();
        EXPECT_EQ(SpriteNameOf(view), "item/" + order[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(view->IsTracking());
        EXPECT_EQ(view->gameObject()->GetComponent<engine::Button>()->interactable(),
                  order[static_cast<std::size_t>(i)] != "ruby");
    }
    EXPECT_EQ(Label(ChipOf("crystal")), "12 000");
    EXPECT_EQ(Label(ChipOf("ruby")), "0");
    EXPECT_TRUE(panel->IsVisible());
}

TEST_F(CurrencyPanelTest, ClicksAreGatedByTheMarketTheTutorialAndTheGuild) {
    struct Case {
        const char* name;
        bool marketLocked;
        bool tutorialDone;
        std::optional<int> guildId;
        std::string id;
        std::string warning;
        std::vector<std::string> opened;
        int alchemy;
    };
    // Gold and crystal need an unlocked market and a finished tutorial. The last two rows lock the
    // market and leave the tutorial open, which shows that guild points depend on the guild alone;
    // a missing id and -1 both count as no guild.
    const std::vector<Case> cases = {
        {"crystal, market locked", true, true, 4, "crystal", "Open the market first", {}, 0},
        {"gold, market locked", true, true, 4, "gold", "Open the market first", {}, 0},
        {"crystal, tutorial open", false, false, 4, "crystal", "Open the market first", {}, 0},
        {"crystal, all open", false, true, std::nullopt, "crystal", "", {"market/packs"}, 0},
        {"gold, all open", false, true, std::nullopt, "gold", "", {}, 1},
        {"guild points, no guild", false, true, std::nullopt, "guild_points", "Join a guild first", {}, 0},
        {"guild points, guild -1", true, false, -1, "guild_points", "Join a guild first", {}, 0},
        {"guild points, in a guild", true, false, 12, "guild_points", "", {"town_hall/boss"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildingsService::Instance().SetBuildingLocked("market", c.marketLocked, "");
        DataStorageService::Instance().Set(VCurrencyPanel::BUY_PET_TUTORIAL_COMPLETED_KEY, c.tutorialDone,
                                           false);
        const std::optional<int> guildId = c.guildId;
        // Captured by value, since the source stays registered after this round of the loop has
        // ended.
        PlayerGuild::SetSource([guildId] { return guildId; });
        town->opened.clear();
        town->alchemy = 0;
        HideWarning();

        Press(c.id);
        EXPECT_EQ(Warning(), c.warning);
        // The action is due between 0.14 and 0.16 s after the click, while a warning appears in
        // the same call.
        RunFor({0.14});
        EXPECT_TRUE(town->opened.empty());  // not before the window animation's pause
        EXPECT_EQ(town->alchemy, 0);
        RunFor({0.02});
        EXPECT_EQ(town->opened, c.opened);
        EXPECT_EQ(town->alchemy, c.alchemy);
    }
}

TEST_F(CurrencyPanelTest, WithoutAMarketOrATownNothingOpens) {
    DataStorageService::Instance().Set(VCurrencyPanel::BUY_PET_TUTORIAL_COMPLETED_KEY, true, false);
    // With no buildings at all the market is not found, and that is answered like a locked market.
    BuildingsService::Instance().SetupBuildings({});
    panel->OnClickItem("crystal");
    EXPECT_EQ(Warning(), "Open the market first");

    SubclassBuildings market;
    market.Id = "market";
    BuildingsService::Instance().SetupBuildings({market});
    // The town is gone before the click, so the panel finds nobody to call, yet the destination
    // stays set in the service.
    engine::Object::Destroy(town);
    panel->OnClickItem("crystal");
    RunFor({0.2});
    EXPECT_EQ(BuildingsService::Instance().ActionOpeningBuilding, "market/packs");  // left pending
}

TEST_F(CurrencyPanelTest, APendingOpeningEndsWithThePanel) {
    DataStorageService::Instance().Set(VCurrencyPanel::BUY_PET_TUTORIAL_COMPLETED_KEY, true, false);
    Press("gold");
    // Destroyed within the pause after the click. Running 0.3 s would otherwise raise the alchemy
    // counter to 1.
    engine::Object::Destroy(panel->gameObject());
    RunFor({0.3});
    EXPECT_EQ(town->alchemy, 0);
}

TEST_F(CurrencyWidgetsTest, ARewardMovesThenTurnsWhileEnabled) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    GameObject* target = GameObject::Create("Target", canvas->transform());
    auto* targetRect = target->AddComponent<engine::RectTransform>();
    targetRect->SetAnchoredPosition({100.0f, 50.0f});
    GameObject* icon = GameObject::Create("Icon", canvas->transform());
    icon->SetActive(false);
    auto* rect = icon->AddComponent<engine::RectTransform>();
    auto* fall = icon->AddComponent<RewardWinFallAnimation>();
    // The move takes 0.5 s and the turn to 90 degrees 0.25 s after it, so the whole ends at about
    // 0.75 s; the checks fall at 0.25, 0.51 and 0.81 s.
    fall->Configure(targetRect, 0.5f, engine::Ease::Linear, 1.7f, 0.0f, 90.0f, 0.25f);
    icon->SetActive(true);
    EXPECT_TRUE(fall->IsPlaying());
    RunFor({0.25});
    // One 5 ms frame moves the icon by 100 * 0.005 / 0.5 = 1 unit, so a tolerance of 2 allows for
    // a frame more or less.
    EXPECT_NEAR(rect->anchoredPosition().x, 50.0f, 2.0f);
    RunFor({0.26});
    EXPECT_NEAR(rect->anchoredPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(rect->anchoredPosition().y, 50.0f, 1e-3f);
    EXPECT_NEAR(icon->transform()->localEulerAngles().z, 0.0f, 30.0f);  // the turn is under way
    RunFor({0.3});
    EXPECT_NEAR(icon->transform()->localEulerAngles().z, 90.0f, 1e-2f);
    EXPECT_FALSE(fall->IsPlaying());
}

TEST_F(CurrencyWidgetsTest, ADisabledRewardIsStoppedForGood) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    auto* targetRect =
        GameObject::Create("Target", canvas->transform())->AddComponent<engine::RectTransform>();
    targetRect->SetAnchoredPosition({100.0f, 0.0f});
    GameObject* icon = GameObject::Create("Icon", canvas->transform());
    icon->SetActive(false);
    auto* rect = icon->AddComponent<engine::RectTransform>();
    auto* fall = icon->AddComponent<RewardWinFallAnimation>();
    fall->Configure(targetRect, 0.5f, engine::Ease::Linear, 1.7f, 0.0f, 90.0f, 0.25f);
    icon->SetActive(true);
    RunFor({0.1});
    // After 0.1 s of 0.5 the icon is on its way, so a non-zero x proves the move had begun.
    // Disabling stops it where it is, and enabling it again neither resumes nor restarts the move.
    icon->SetActive(false);
    const float x = rect->anchoredPosition().x;
    EXPECT_GT(x, 0.0f);
    icon->SetActive(true);
    EXPECT_FALSE(fall->IsPlaying());
    RunFor({1.0});
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, x);
    EXPECT_EQ(engine::Tweens::PlayingCount(), 0);
}

}  // namespace
