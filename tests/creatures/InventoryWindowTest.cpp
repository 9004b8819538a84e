/*
 * Drives the beast cave's inventory window through its real content and checks what reaches the
 * screen. A test fills the store with Hold, then Open builds the window, looks up its parts and
 * activates it; from there, toggles, tiles, buttons and store changes act on the presenter, and
 * the tests read back the filtered items, the tiles and the details panel. The presenter's item
 * list and the grid's tiles share one index, with null entries for empty tiles. Icon names and
 * sounds are recorded through replaced loaders and players. Two tests at the end cover a tag
 * filter and a toggle colourer by themselves.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/audio/InterfaceSound.h"
#include "core/caches/MapCacheService.h"
#include "creatures/InventoryContent.h"
#include "creatures/InventoryPresenter.h"
#include "creatures/InventoryService.h"
#include "creatures/ItemWorld.h"
#include "creatures/VDarknesToggleAndLabel.h"
#include "creatures/VRarityToggle.h"
#include "creatures/VTagFilterItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "net/api/SubclassBuildings.h"
#include "support/TestHost.h"
#include "town/BuildingsService.h"
#include "ui/hooks/InterfaceIcons.h"
#include "ui/hooks/TutorialSplashes.h"
#include "ui/items/ListItemCount.h"
#include "ui/items/VItemDetailsView.h"
#include "ui/text/VLocalizationText.h"
#include "ui/widgets/ListItemToggle.h"

namespace {

using engine::GameObject;
using engine::Image;

// The beast cave's window as its content builds it (InventoryContent): the seven rarity
// toggles (all on), five tag filters in a toggle group, a grid with one tile template and a
// toggle group, the no-selection object and the details panel. The toggles' changes reach
// the window through content bindings.
class InventoryWindowTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Keeps the last name asked for per image, so a test can tell an icon by its name without
        // looking at a picture.
        InterfaceIcons::SetLoader([this](Image* image, const std::string& name) { icons[image] = name; });
        InterfaceSound::SetPlayer([this](const std::string& sound) { sounds.push_back(sound); });
        // The window takes its title from this building, so the building must be set up before a
        // test calls Open.
        SubclassBuildings cave;
        cave.Id = BuildingsService::BEAST_CAVE_ID;
        cave.Name = "bld_beast_cave";
        BuildingsService::Instance().SetupBuildings({cave});
        ItemWorld world = StandardItems();
        // The standard items are extended by one with the pet_soul tag, which gives the second tag
        // filter something to show.
        world.Item("soul", "uncommon", {"pet_soul"});
        world.Install();
    }

    void Hold(const std::vector<std::pair<std::string, int>>& items) {
        std::vector<SubclassReward> list;
        for (const auto& [id, count] : items) list.push_back(SubclassReward{count, id});
        InventoryService::Instance().SetupItems(list);
    }

    // The order matters: the parts are looked up and the optional preset is made before SetActive,
    // so the window starts with the toggle as the test wants it. The title is read after the
    // frame, once the window has had the chance to set it. With allOnInContent the last filter is
    // switched on without notifying its listeners.
    void Open(bool allOnInContent = false) {
        presenter = InventoryContent::Build(nullptr);
        GameObject* root = presenter->gameObject();
        engine::Transform* window = root->transform()->Find("Window");
        rarities = window->Find("Rarities")->gameObject();
        filters = window->Find("Filters")->gameObject();
        grid = window->Find("Grid")->gameObject();
        noSelected = window->Find("NoSelected")->gameObject();
        detail = window->Find("Detail")->GetComponent<VItemDetailsView>();
        if (allOnInContent) Filter(4)->SetIsOnWithoutNotify(true);
        root->SetActive(true);
        RunFrames(1);
        titleKey = window->Find("Title/Label")->GetComponent<VLocalizationText>()->KeyLocalization();
    }

    // Children in content order: 0 resource, 1 pet_soul, 2 scroll, 3 item, 4 all.
    engine::Toggle* Filter(int index) const {
        return filters->transform()->GetChild(index)->GetComponent<engine::Toggle>();
    }
    // Uses the enum value as the child index, so the toggles must stand in the order of ERarity.
    engine::Toggle* RarityToggle(ERarity rarity) const {
        return rarities->transform()->GetChild(static_cast<int>(rarity))->GetComponent<engine::Toggle>();
    }
    ListItemToggle* Tile(int index) const {
        return grid->transform()->GetChild(index)->GetComponent<ListItemToggle>();
    }
    // The same grid child as Tile(index), seen through the component that holds its icon and
    // count.
    ListItemCount* TileView(int index) const {
        return grid->transform()->GetChild(index)->GetComponent<ListItemCount>();
    }
    // The ids shown, in grid order; "" for an empty tile.
    std::vector<std::string> Shown() const {
        std::vector<std::string> ids;
        for (const auto& item : presenter->ItemsFiltered()) ids.push_back(item ? item->Id : "");
        return ids;
    }
    // Leaves out the empty tiles that fill up the grid, so a test can compare the items without
    // counting the padding.
    std::vector<std::string> ShownItems() const {
        std::vector<std::string> ids;
        for (const auto& id : Shown())
            if (!id.empty()) ids.push_back(id);
        return ids;
    }
    // Children that are switched off are not counted, so the result is the number of tiles the
    // player sees.
    int ActiveTiles() const {
        int active = 0;
        for (int i = 0; i < grid->transform()->childCount(); ++i)
            active += grid->transform()->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
        return active;
    }

    std::map<Image*, std::string> icons;
    std::vector<std::string> sounds;
    // These pointers belong to the window opened last. Open looks them up again each time, and
    // they must not be used once that window is destroyed.
    GameObject* rarities = nullptr;
    GameObject* filters = nullptr;
    GameObject* grid = nullptr;
    GameObject* noSelected = nullptr;
    VItemDetailsView* detail = nullptr;
    engine::Ref<InventoryPresenter> presenter;
    std::string titleKey;
};

// Eleven entries, of which eight can be shown: gold and crystal are currencies and plain has an
// unknown rarity. The order is deliberately not that of the grid: ring comes before amulet here,
// but after it in the window.
const std::vector<std::pair<std::string, int>> HELD = {
    {"gold", 1500}, {"ore", 5},    {"ring", 1},  {"crystal", 4}, {"scroll_fire", 4}, {"wood", 3},
    {"crown", 1},   {"amulet", 2}, {"cloak", 1}, {"soul", 1200}, {"plain", 1}};

TEST_F(InventoryWindowTest, TheWindowStartsOnAllFiltersWithTheTitleAndTheTagIconsInOrder) {
    Hold(HELD);
    Open();
    EXPECT_EQ(titleKey, "bld_beast_cave");
    // The opening sound alone: switching on the first filter at start-up must not add a click.
    EXPECT_EQ(sounds, std::vector<std::string>{InventoryPresenter::WINDOW_SOUND});
    EXPECT_EQ(presenter->CurrentRarity(),
              (std::vector<std::string>{"common", "uncommon", "magic", "rare", "epic", "unique", "legendary"}));
    EXPECT_TRUE(Filter(4)->isOn());
    EXPECT_EQ(presenter->CurrentTag(), "");
    std::vector<std::string> filterIcons;
    // Goes from each filter to its own icon image and looks up the name recorded for that image.
    for (int f = 0; f < 5; ++f)
        filterIcons.push_back(icons[filters->transform()->GetChild(f)->Find("Icon")->GetComponent<Image>()]);
    EXPECT_EQ(filterIcons, (std::vector<std::string>{"Town/Inventory/filter_resource", "Town/Inventory/filter_pet_soul",
                                                     "Town/Inventory/filter_scroll", "Town/Inventory/filter_item",
                                                     "Town/Inventory/filter_all"}));
    // Rarest first, currencies never; an unknown rarity passes none of the seven toggles.
    EXPECT_EQ(ShownItems(), (std::vector<std::string>{"crown", "cloak", "amulet", "ring", "scroll_fire", "soul", "wood",
                                                      "ore"}));
    EXPECT_EQ(icons[TileView(0)->IconImage()], "item/crown");
    // Tile 5 is soul with a count of 1200, which is shortened to thousands.
    EXPECT_EQ(TileView(5)->CountText()->text(), "1K");
    EXPECT_TRUE(noSelected->activeSelf());
}

// Switching on a toggle that is already on need not raise a change, so a window that waited for
// that change would stay empty. The grid has to be built here all the same, with its eight items
// and the default number of tiles.
TEST_F(InventoryWindowTest, AnAllFilterAlreadyOnInTheContentStillBuildsTheGrid) {
    Hold(HELD);
    Open(true);
    EXPECT_TRUE(Filter(4)->isOn());
    EXPECT_EQ(ShownItems().size(), 8u);
    EXPECT_EQ(ActiveTiles(), InventoryPresenter::DEFAULT_COUNT_CELLS);
}

TEST_F(InventoryWindowTest, TagAndRarityFiltersNarrowTheGrid) {
    Hold(HELD);
    Open();
    struct Case {
        int filter;
        std::vector<ERarity> off;
        std::vector<std::string> shown;
    };
    // Tag and rarity must both match. With the item filter on, switching off Rare removes amulet
    // and ring and switching off Legendary removes crown, so nothing is left, though the empty
    // tiles stay. With the resource filter on, switching off Common removes ore and keeps wood.
    const std::vector<Case> cases = {
        {1, {}, {"soul"}},
        {0, {}, {"wood", "ore"}},
        {2, {}, {"scroll_fire"}},
        {3, {}, {"crown", "amulet", "ring"}},
        {4, {ERarity::Rare}, {"crown", "cloak", "scroll_fire", "soul", "wood", "ore"}},
        {3, {ERarity::Rare, ERarity::Legendary}, {}},
        {0, {ERarity::Common}, {"wood"}},
        // Every toggle on again: everything is back.
        {4, {}, {"crown", "cloak", "amulet", "ring", "scroll_fire", "soul", "wood", "ore"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // The window stays open across the rows, so the filter of the row before is still on here
        // and the toggle group switches it off. The grid is read below without running a frame:
        // the toggles must rebuild it at once.
        Filter(c.filter)->SetIsOn(true);
        for (ERarity r : c.off) RarityToggle(r)->SetIsOn(false);
        EXPECT_EQ(ShownItems(), c.shown);
        EXPECT_EQ(ActiveTiles(), InventoryPresenter::DEFAULT_COUNT_CELLS);
        // Switched on again, so that each row begins with all seven rarities.
        for (ERarity r : c.off) RarityToggle(r)->SetIsOn(true);
    }
}

// The number of tiles is the item count rounded up to a multiple of five, but at least 25: 20
// items still get 25 tiles, 26 need a sixth row and get 30, and 30 fill those six rows exactly.
TEST_F(InventoryWindowTest, TheGridShowsWholeRowsOfFiveAndAtLeastFiveRows) {
    struct Case {
        int items;
        int tiles;
    };
    for (const Case& c : std::vector<Case>{{0, 25}, {20, 25}, {25, 25}, {26, 30}, {30, 30}}) {
        SCOPED_TRACE(c.items);
        ItemWorld world;
        std::vector<std::pair<std::string, int>> held;
        for (int i = 0; i < c.items; ++i) {
            // Padded to two digits, it_03 or it_12, so that the order of the ids as text is also
            // their order as numbers.
            const std::string id = "it_" + std::string(i < 10 ? "0" : "") + std::to_string(i);
            world.Item(id, "common", {"resource"});
            // The count starts at 1, so none of the items is held with a zero count.
            held.emplace_back(id, i + 1);
        }
        world.Install();
        Hold(held);
        Open();
        EXPECT_EQ(static_cast<int>(presenter->ItemsFiltered().size()), c.tiles);
        EXPECT_EQ(ActiveTiles(), c.tiles);
        for (int t = 0; t < c.tiles; ++t) {
            // Items take the first tiles without gaps. A tile after them stays active, but its
            // icon and count are hidden and it does not react to taps.
            const bool filled = t < c.items;
            EXPECT_EQ(Tile(t)->IsInteractable(), filled) << t;
            EXPECT_EQ(TileView(t)->IconImage()->gameObject()->activeSelf(), filled) << t;
            EXPECT_EQ(TileView(t)->CountText()->gameObject()->activeSelf(), filled) << t;
        }
        // The next row opens a new window, so this one is destroyed and gets a frame to go away
        // first.
        engine::Object::Destroy(presenter->gameObject());
        RunFrames(1);
    }
}

TEST_F(InventoryWindowTest, ASelectedTileShowsItsItemAndAnInventoryChangeRebuildsTheGrid) {
    Hold(HELD);
    Open();
    // In the order rarest first, index 2 is amulet, after crown and cloak. Selecting the tile
    // hides the no-selection object and shows the details.
    Tile(2)->SetIsSelected(true);
    EXPECT_EQ(presenter->SelectedItemInGridIndex(), 2);
    EXPECT_FALSE(noSelected->activeSelf());
    EXPECT_TRUE(detail->gameObject()->activeSelf());
    EXPECT_EQ(presenter->ItemsFiltered()[2]->Id, "amulet");

    // A new legendary item moves into the first tile; counts are those of the rebuild.
    InventoryService::Instance().AddRewardItems({SubclassReward{3, "crown"}, SubclassReward{2, "gold"}});
    EXPECT_EQ(ShownItems().front(), "crown");
    // One crown was held and three are added, so the rebuilt first tile must read 4.
    EXPECT_EQ(TileView(0)->CountText()->text(), "4");
    EXPECT_EQ(ShownItems().size(), 8u) << "gold stays out";
    // The only selected tile never has two selections: the group keeps at most one.
    int selected = 0;
    for (int t = 0; t < 25; ++t) selected += Tile(t)->IsSelected() ? 1 : 0;
    EXPECT_LE(selected, 1);
    // The selection may survive the rebuild or be cleared; either way the no-selection object must
    // be visible exactly when no tile is selected.
    EXPECT_EQ(noSelected->activeSelf(), selected == 0);

    // Clears the selection whichever tile holds it now; for the other tiles the call leaves things
    // as they are.
    for (int t = 0; t < 25; ++t) Tile(t)->SetIsSelected(false);
    EXPECT_EQ(presenter->SelectedItemInGridIndex(), InventoryPresenter::NO_SELECTION);
    EXPECT_TRUE(noSelected->activeSelf());
    EXPECT_FALSE(detail->gameObject()->activeSelf());
    // An empty tile cannot be selected by a tap.
    EXPECT_FALSE(Tile(20)->IsInteractable());
}

TEST_F(InventoryWindowTest, GoToMapMarksTheSelectedItemsMissionsAndLoadsTheMap) {
    // This world has no definition of soul, unlike the one from SetUp. That does not move ring,
    // which stays fourth behind crown, cloak and amulet.
    ItemWorld world = StandardItems();
    SubclassMissions mission;
    mission.MapId = 1;
    mission.MarkerId = 4;
    world.config.Missions.push_back(mission);
    for (auto& item : world.config.ConsumableItems)
        if (item.Id == "ring") item.FromMissions = {SubclassFromMissions{1, 4}};
    world.Install();
    int loads = 0;
    // Registered before the click, so that loading the map scene runs the counter.
    engine::SceneManager::RegisterScene(InventoryPresenter::MAP_SCENE, [&] { ++loads; });
    Hold(HELD);
    Open();
    // Drops the sound of opening, so the comparison below sees the click alone.
    sounds.clear();
    presenter->OnClickGotoMap();
    EXPECT_EQ(sounds, std::vector<std::string>{InventoryPresenter::CLICK_SOUND});
    EXPECT_FALSE(MapCacheService::Instance().MissionsToHighlight.has_value()) << "no tile selected";

    Tile(3)->SetIsSelected(true);
    // Stops the test here if the order of the grid has changed; the checks below depend on ring
    // being the selected item.
    ASSERT_EQ(presenter->ItemsFiltered()[3]->Id, "ring");
    presenter->OnClickGotoMap();
    ASSERT_TRUE(MapCacheService::Instance().MissionsToHighlight.has_value());
    // Must hold before front() is read, which needs at least one element.
    ASSERT_EQ(MapCacheService::Instance().MissionsToHighlight->size(), 1u);
    EXPECT_EQ(MapCacheService::Instance().MissionsToHighlight->front().MarkerId, 4);
    // The scene is not expected to be loaded as soon as the click returns, so the test runs on
    // until the callback has counted one load.
    ASSERT_TRUE(RunUntil([&] { return loads == 1; }, {2.0}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), InventoryPresenter::MAP_SCENE);
}

// The content binds the help, go-to-map and close buttons to the window.
TEST_F(InventoryWindowTest, TheContentsButtonsReachTheWindow) {
    int splashes = 0;
    TutorialSplashes::SetAction([&] { ++splashes; });
    Hold(HELD);
    Open();
    engine::Transform* window = presenter->transform()->Find("Window");
    // Invokes the button's click event itself, without a pointer. What is tested is thus the
    // binding made by the content, and the path must match the object names under Window.
    const auto press = [&](const char* path) {
        window->Find(path)->GetComponent<engine::Button>()->onClick().Invoke();
    };
    sounds.clear();
    press("Help Button");
    EXPECT_EQ(splashes, 1);
    // Nothing selected: the go-to-map press only sounds.
    press("Detail/Drop/Go To Map Button");
    EXPECT_EQ(sounds, std::vector<std::string>{InventoryPresenter::CLICK_SOUND});
    EXPECT_FALSE(MapCacheService::Instance().MissionsToHighlight.has_value());
    press("Close Button");
    // Closing may take some frames. It ends with the window's object switched off, not destroyed,
    // so the same window can be shown again.
    ASSERT_TRUE(RunUntil([&] { return !presenter->gameObject()->activeSelf(); }, {2.0}));
    EXPECT_TRUE(presenter) << "kept for the next visit";
}

// A tag the table does not know falls back to the empty tag with the icon for all, so "bogus"
// reads back as "" and not as what was set. Currency is in the table although none of the window's
// five filters uses it.
TEST_F(InventoryWindowTest, TagFilterItemReadsAndWritesTheTagTable) {
    GameObject* object = GameObject::Create("Filter");
    auto* image = object->AddComponent<Image>();
    auto* filter = object->AddComponent<VTagFilterItem>();
    filter->Configure(object->AddComponent<engine::Toggle>(), image);
    struct Case {
        std::string tag;
        std::string read;
        std::string icon;
    };
    for (const Case& c : std::vector<Case>{{"pet_soul", "pet_soul", "Town/Inventory/filter_pet_soul"},
                                           {"currency", "currency", "Town/Inventory/filter_currency"},
                                           {"", "", "Town/Inventory/filter_all"},
                                           {"bogus", "", "Town/Inventory/filter_all"}}) {
        SCOPED_TRACE(c.tag);
        filter->SetItemTag(c.tag);
        EXPECT_EQ(filter->ItemTag(), c.read);
        EXPECT_EQ(icons[image], c.icon);
    }
}

TEST_F(InventoryWindowTest, DarknesToggleAndLabelColoursFollowTheToggle) {
    GameObject* object = GameObject::Create("Toggle");
    // Kept inactive while the parts are put together, so that the colouring component has its
    // settings from Configure before it is activated.
    object->SetActive(false);
    auto* toggle = object->AddComponent<engine::Toggle>();
    auto* graphic = GameObject::Create("Graphic", object->transform())->AddComponent<Image>();
    // The graphic is not passed to Configure: the component has to reach it as the toggle's target
    // graphic, which the colour check on it below confirms.
    toggle->SetTargetGraphic(graphic);
    auto* label = GameObject::Create("Label", object->transform())->AddComponent<engine::Text>();
    auto* extra = GameObject::Create("Extra", object->transform())->AddComponent<Image>();
    const engine::Color selectedColor{1.0f, 0.8f, 0.2f, 1.0f};
    const engine::Color normalColor{0.3f, 0.3f, 0.3f, 1.0f};
    object->AddComponent<VDarknesToggleAndLabel>()->Configure(toggle, label, nullptr, {extra}, selectedColor,
                                                              normalColor);
    object->SetActive(true);
    // No change has been raised yet, so the colour must come from reading the toggle's state on
    // activation.
    EXPECT_EQ(label->color(), normalColor) << "the current state at once";
    toggle->SetIsOn(true);
    EXPECT_EQ(label->color(), selectedColor);
    EXPECT_EQ(graphic->color(), selectedColor);
    EXPECT_EQ(extra->color(), selectedColor);
    toggle->SetIsOn(false);
    EXPECT_EQ(extra->color(), normalColor);
}

}  // namespace
