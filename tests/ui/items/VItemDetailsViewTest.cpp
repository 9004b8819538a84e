/*
 * Checks the item details view against filled config, map and inventory caches. The fixture builds
 * the view by hand on an inactive object, with a recording tile as its item and another as the row
 * in the characteristics grid, and Setup then switches the view on. The tests follow an item from
 * there: which missions its drop text names, which characteristics get rows, how the tile's count
 * follows the inventory, and how the map button passes missions to the map cache before the scene
 * loads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeItemTile.h"
#include "ItemDetailsFixture.h"
#include "core/caches/MapCacheService.h"
#include "creatures/InventoryService.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/TestHost.h"
#include "support/UiPrefabs.h"
#include "ui/ViewFields.h"
#include "ui/items/ItemCharacteristics.h"
#include "ui/items/VItemDetailsView.h"
#include "ui/loading/VLoadingScreen.h"
#include "ui/widgets/VColorButton.h"

namespace {

using engine::GameObject;
using ui_fixtures::FakeItemTile;
using ui_fixtures::SetField;

class VItemDetailsViewTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Of the characteristic labels only lifesteal has a text, so the others appear as their
        // bare keys in the row checks.
        ui_fixtures::UseTexts({{"m_forest", "Forest"},
                               {"m_cave", "Cave"},
                               {"m_lake", "Lake"},
                               {"drop_shop", "Sold in the shop"},
                               {"item_drop_no_available_missions_label", "No mission yet"},
                               {"lifesteal_label", "Lifesteal"},
                               {"sword_desc", "A sharp sword."}});
        WorldConfigResponse config;
        // One mission for each outcome: Forest is repeatable and reached, Cave is not repeatable,
        // and Lake is repeatable but lies on a map the player has not reached. Only Forest can be
        // named in a drop text.
        config.Missions = {ui_fixtures::Mission(1, 1, "m_forest", true),
                           ui_fixtures::Mission(1, 2, "m_cave", false),
                           ui_fixtures::Mission(2, 5, "m_lake", true)};
        config.ConsumableItems.push_back(ui_fixtures::Item("sword", "sword_name", "sword_desc"));
        config.ConsumableItems.push_back(ui_fixtures::Item("axe", "axe_name", "axe_desc"));
        WorldConfigCacheService::Instance().SetCache(config);
        SubclassCompany company;
        company.Id = 1;
        company.Markers = {{1, 1, true}, {1, 2, false}};  // map 2 is not reached
        MapCacheService::Instance().AddMarkers({company});

        GameObject* object = GameObject::Create("Details");
        // Kept inactive while the fields are filled, so that the view is not enabled half built.
        object->SetActive(false);
        view = object->AddComponent<VItemDetailsView>();
        tile = FakeItemTile::Make("Item", object->transform());
        description = GameObject::Create("Description", object->transform())->AddComponent<engine::Text>();
        dropBlock = GameObject::Create("Drop", object->transform());
        drop = GameObject::Create("DropText", dropBlock->transform())->AddComponent<engine::Text>();
        GameObject* buttonObject = GameObject::Create("GoToMap", dropBlock->transform());
        button = buttonObject->AddComponent<VColorButton>();
        button->Configure(buttonObject->AddComponent<engine::Button>(),
                          buttonObject->AddComponent<engine::Image>(), nullptr, {nullptr});
        grid = GameObject::Create("Characteristics", object->transform())->transform();
        // This tile counts as the first row: one characteristic reuses it, and further rows are
        // added beside it.
        FakeItemTile::Make("Row", grid, true);
        // Fields are set by name, and the casts pass each pointer as a base type in place of the
        // concrete class made above.
        SetField(*view, "_itemList", static_cast<engine::Component*>(tile));
        SetField(*view, "_itemDescription", static_cast<engine::TextBase*>(description));
        SetField(*view, "_itemDropDescription", static_cast<engine::TextBase*>(drop));
        SetField(*view, "_dropButton", button);
        SetField(*view, "_characteristicsGrid", grid);
    }

    // Uses the id of the cached sword but carries its own sources, so each case can change them
    // without touching the config.
    SubclassConsumableItems Sources(std::vector<SubclassFromMissions> sources, std::string dropDesc = {}) {
        SubclassConsumableItems item = ui_fixtures::Item("sword", "sword_name", "sword_desc");
        item.FromMissions = std::move(sources);
        item.DropDesc = std::move(dropDesc);
        return item;
    }
    // Reads the button's own flag, which is separate from whether the drop block around it is
    // shown.
    bool ButtonShown() const { return button->gameObject()->activeSelf(); }
    FakeItemTile* Row(int i) const { return grid->GetChild(i)->GetComponent<FakeItemTile>(); }

    VItemDetailsView* view = nullptr;
    FakeItemTile* tile = nullptr;
    engine::Text* description = nullptr;
    GameObject* dropBlock = nullptr;
    engine::Text* drop = nullptr;
    VColorButton* button = nullptr;
    engine::Transform* grid = nullptr;
};

// Each source is a map and marker pair that is looked up among the missions. The block is shown
// when there is a drop description or at least one source. The button appears only when a
// replayable mission is named.
TEST_F(VItemDetailsViewTest, TheDropTextNamesTheMissionsThePlayerCanReplay) {
    struct Case {
        const char* name;
        std::vector<SubclassFromMissions> sources;
        std::string dropDesc;
        bool blockShown;
        std::string text;
        bool button;
    };
    // The first case has a source that would qualify, {1, 1}, yet the description replaces the
    // mission list and hides the button. A pair listed twice gives two lines, as repeats are not
    // merged.
    const Case cases[] = {
        {"a drop description stands alone", {{1, 1}}, "drop_shop", true, "Sold in the shop", false},
        {"non-repeatable or unreached missions", {{1, 2}, {2, 5}}, "", true, "No mission yet", false},
        {"a source without a mission adds no line", {{9, 9}, {1, 1}}, "", true, "Forest", true},
        {"the same reached mission twice", {{1, 1}, {1, 1}}, "", true, "Forest\nForest", true},
        {"no sources and no drop description", {}, "", false, "", false},
    };
    // All cases go through the same view in turn, so the last one also proves that the text of the
    // case before it is cleared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->Setup(Sources(c.sources, c.dropDesc));
        EXPECT_TRUE(view->gameObject()->activeSelf());
        EXPECT_EQ(dropBlock->activeSelf(), c.blockShown);
        EXPECT_EQ(drop->text(), c.text);
        EXPECT_EQ(ButtonShown(), c.button);
    }
}

TEST_F(VItemDetailsViewTest, TheTileAndDescriptionShowTheItemAndOnlyPositiveCharacteristicsGetRows) {
    SubclassConsumableItems item = Sources({});
    // Zero and negative values both count as nothing to show, and with no rows left the whole grid
    // is hidden.
    item.Health = 0;
    item.Strength = -4;
    view->Setup(item);
    EXPECT_EQ(tile->itemId, "sword");
    EXPECT_EQ(description->text(), "A sharp sword.");
    EXPECT_FALSE(grid->gameObject()->activeSelf());

    item.Lifesteal = 5;
    view->Setup(item);
    EXPECT_TRUE(grid->gameObject()->activeSelf());
    ASSERT_EQ(grid->childCount(), 1);
    EXPECT_TRUE(grid->GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(Row(0)->name, "Lifesteal");
    EXPECT_EQ(Row(0)->count, "5");

    // The former lifesteal row is filled anew and two more join it. Fire is set before physical
    // here, yet physical comes first, because the order is that of the characteristics table.
    item.Lifesteal = 0;
    item.Health = 30;
    item.FireResistance = 2;
    item.PhysicalResistance = 1;
    view->Setup(item);
    ASSERT_EQ(grid->childCount(), 3);
    EXPECT_EQ(Row(0)->name, "health_label");
    EXPECT_EQ(Row(1)->name, "physical_resistance_label");
    EXPECT_EQ(Row(2)->name, "fire_resistance_label");
    EXPECT_EQ(Row(2)->count, "2");
}

// The view listens to the inventory for the item it shows: 3 held plus 2 gained gives 5, and
// spending all 5 gives 0.
TEST_F(VItemDetailsViewTest, TheTileFollowsTheHeldCountOfTheItemShownOnly) {
    InventoryService& inventory = InventoryService::Instance();
    inventory.SetupItems({{3, "sword"}});
    view->Setup(Sources({}));
    EXPECT_EQ(tile->count, "3");
    inventory.AddRewardItem({2, "sword"});
    EXPECT_EQ(tile->count, "5");
    inventory.SubSpendItem("sword", 5);
    EXPECT_EQ(tile->count, "0");

    // A new Setup moves the listening to the axe, of which none are held.
    view->Setup(ui_fixtures::Item("axe"));
    EXPECT_EQ(tile->count, "0");
    inventory.AddRewardItem({4, "sword"});
    EXPECT_EQ(tile->count, "0");  // the earlier item no longer reaches the tile
    inventory.AddRewardItem({1, "axe"});
    EXPECT_EQ(tile->count, "1");

    // Destroying the view has to end its listening as well, or the next change would reach a tile
    // that is gone.
    engine::Object::Destroy(view->gameObject());
    inventory.AddRewardItem({1, "axe"});  // nothing is left to update
    RunFrames(1);
}

// The highlight takes all the item's sources, without the filter used for the drop text: {2, 5} is
// on an unreached map and is still one of the two.
TEST_F(VItemDetailsViewTest, GoingToTheMapHighlightsTheItemsMissionsAndLoadsTheMapOnceTheScreenIsShown) {
    // The screen is made from this prefab once the button is pressed, so it has to be registered
    // first.
    test_support::RegisterLoadingScreenPrefab();
    int loaded = 0;
    engine::SceneManager::RegisterScene("Map", [&] { ++loaded; });
    WorldConfigResponse config = WorldConfigCacheService::Instance().Cache();
    config.ConsumableItems[0].FromMissions = {{2, 5}, {1, 1}};
    WorldConfigCacheService::Instance().SetCache(config);
    view->Setup(WorldConfigCacheService::Instance().ConsumableItem("sword"));

    view->OnClickGotoMap();
    ASSERT_TRUE(MapCacheService::Instance().MissionsToHighlight.has_value());
    ASSERT_EQ(MapCacheService::Instance().MissionsToHighlight->size(), 2u);
    RunFrames(2);
    EXPECT_EQ(loaded, 0);  // still fading in
    ASSERT_TRUE(RunUntil([&] { return loaded > 0; }, {2.0}));
    // The load starts only when the screen is fully opaque, so the change of scene is not seen.
    EXPECT_EQ(VLoadingScreen::Instance()->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    // A further second shows that the load is not started again.
    RunFor({1.0});
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Map");
}

TEST_F(VItemDetailsViewTest, GoingToTheMapFromAStandInForAnUnknownItemHighlightsNothingAndStillLoadsTheMap) {
    test_support::RegisterLoadingScreenPrefab();
    int loaded = 0;
    engine::SceneManager::RegisterScene("Map", [&] { ++loaded; });
    // Leaves an earlier highlight in place, so that the test can see it replaced.
    MapCacheService::Instance().SetMissionsToHiglight(std::vector<SubclassFromMissions>{{1, 1}});
    SubclassConsumableItems stand;
    stand.Id = "item_from_a_newer_server";
    view->Setup(stand);

    view->OnClickGotoMap();
    // The result is an empty list and not a missing one: the highlight was set, with nothing in
    // it.
    ASSERT_TRUE(MapCacheService::Instance().MissionsToHighlight.has_value());
    EXPECT_TRUE(MapCacheService::Instance().MissionsToHighlight->empty()) << "the earlier highlight is gone";
    ASSERT_TRUE(RunUntil([&] { return loaded > 0; }, {3.0}));
}

// Each characteristic gets a different number from 1 to 17, so a swapped label, a wrong field or a
// changed order shows up in the comparison.
TEST_F(VItemDetailsViewTest, EveryCharacteristicHasItsLabelInTheTableOrder) {
    SubclassConsumableItems item;
    item.Health = 1;
    item.PhysicalResistance = 2;
    item.MagicalDamage = 3;
    item.PhysicalDamage = 4;
    item.AutoDamage = 5;
    item.Strength = 6;
    item.Agility = 7;
    item.Intelligence = 8;
    item.AirResistance = 9;
    item.EarthResistance = 10;
    item.LightingResistance = 11;
    item.WaterResistance = 12;
    item.FireResistance = 13;
    item.DarkResistance = 14;
    item.LightResistance = 15;
    item.Regeneration = 16;
    item.Lifesteal = 17;
    const std::vector<ItemCharacteristics::Row> expected = {
        {"health_label", 1},
        {"physical_resistance_label", 2},
        {"magical_damage_label", 3},
        {"physical_damage_label", 4},
        {"damage_label", 5},
        {"strength_label", 6},
        {"agility_label", 7},
        {"intelligence_label", 8},
        {"air_resistance_label", 9},
        {"earth_resistance_label", 10},
        {"lighting_resistance_label", 11},
        {"water_resistance_label", 12},
        {"fire_resistance_label", 13},
        {"dark_resistance_label", 14},
        {"light_resistance_label", 15},
        {"regeneration_label", 16},
        {"lifesteal_label", 17},
    };
    EXPECT_EQ(ItemCharacteristics::Positive(item), expected);
    // One value becomes zero and one negative, and both drop out: 17 less 2 leaves 15.
    item.AutoDamage = 0;
    item.Intelligence = -8;
    EXPECT_EQ(ItemCharacteristics::Positive(item).size(), 15u);
}

}  // namespace
