/*
 * Drives the item window from a tap to the server's answer and back: item panel, recipe panel,
 * breadcrumb, crafting and equipping, with double taps, refusals and windows destroyed or
 * reassigned while a batch is under way. A test calls Connect first, which installs the world and
 * opens the connection, then Hold for the inventory and Open or OpenRecipe for the window. A
 * confirmed tap starts a batch, WaitBatchEnd waits for it to end, and Marker makes sure that the
 * calls sent so far have reached the server. Results are read from the views, the inventory and
 * the server's list of batches.
 */
#include "creatures/ItemsCraftPresenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/audio/AudioService.h"
#include "core/audio/InterfaceSound.h"
#include "core/caches/CreaturesCacheService.h"
#include "core/caches/MapCacheService.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/profile/ProfileService.h"
#include "core/text/LocalizationService.h"
#include "creatures/BarrackScene.h"
#include "creatures/InventoryService.h"
#include "creatures/ItemWorld.h"
#include "creatures/ItemsCraftContent.h"
#include "creatures/ItemsCraftScene.h"
#include "creatures/ReceivedBatches.h"
#include "devserver/DevServer.h"
#include "engine/core/GameObject.h"
#include "net/MainServerService.h"
#include "net/api/ProfileCreaturesCreatureSkillTreeResponse.h"
#include "net/api/ProfileIsDebugResponse.h"
#include "net/api/RecordJsonStream.h"
#include "net/api/ServerRequest.h"
#include "net/api/SubclassTranslation.h"
#include "net/api/WorldConfigResponse.h"
#include "support/MainServerStart.h"
#include "support/TestHost.h"
#include "support/UiPrefabs.h"
#include "ui/DialogFixtures.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/loading/VLoadingOverlay.h"
#include "ui/windows/WindowsService.h"

namespace {

using engine::GameObject;
using Strings = std::vector<std::string>;
using items_craft_scene::Window;

// The text of a slot that needs one piece while none is held; the colour covers the held number
// and not the needed one.
constexpr const char* RED_ZERO_OF_ONE = "<color=red>0</color>/1";

// The item window against the stand-in game server over real sockets, in a scene with the
// interface's overlay, message box, toast and error window. The world is the server's, with a
// few recipes more for the shapes the server's own data lacks; the town allows items up to
// "rare".
class ItemsCraftWindowTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SubclassTranslation translation;
        translation.Key = "en";
        translation.LanguageValues = {
            {"item_amulet_2", "Frost amulet"},
            {"item_amulet_2_desc", "Worn at the second grade."},
            {"item_chain_1", "Silver chain"},
            {"item_ash", "Ash"},
            {"item_ring_1", "Ring"},
            {"err_msg_no_more_gold", "Not enough gold."},
            {"err_msg_craft_recipe_need_upgrade_engeener", "Workshop level {0} needed."},
            {"craft_refused", "The workshop is busy."},
            {"button_ok", "OK"}};
        LocalizationService::Instance().SetTranslation(translation);
        // Records the names of sounds in order in place of playing them, for Played to count.
        InterfaceSound::SetPlayer([this](const std::string& name) { sounds.push_back(name); });
        GameObject::Create("Overlay")->AddComponent<VLoadingOverlay>();
        box = ui_fixtures::MakeBox<MessageBoxYN>("MessageBox");
        warningText = test_support::MakeWarningToast();
        test_support::RegisterErrorWindowPrefab();
        ProfileGetInfoResponse profile;
        profile.BuildingLimits.MaxCraftGradeItem = "rare";
        ProfileService::Instance().ProfileCache = profile;
        // The starting inventory for tests that do not call Hold themselves: enough gold and ash
        // to make the chain, but no chain and no ring.
        Hold({{1000, "gold"}, {5, "ash"}});
    }
    void TearDown() override {
        server.reset();
        EngineTest::TearDown();
    }

    // `refuseCraft`: the craft is answered with a refusal meant for the player.
    void Connect(bool refuseCraft = false) {
        devserver::Fixtures fixtures = devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA);
        // The box shows the text found through the user_text key, so craft_refused must be among
        // the translations loaded in SetUp. The fixtures have to be changed here, before they are
        // moved into the server.
        if (refuseCraft)
            fixtures.SetAnswer(
                "profile.items.craft_item",
                boost::json::array{boost::json::parse(
                    R"({"code":2,"error":"busy","user_text":[{"key":["craft_refused"],"params":[]}]})")});
        server = std::make_unique<devserver::DevServer>(std::move(fixtures));
        ItemWorld world;
        // Starting from the server's own world keeps both sides agreed on its items and recipes.
        // What is added below is known to the client alone, so tests that send a craft use
        // r_amulet_2 and r_chain_1, which come from the server's world.
        world.config = RecordJson::FromJsonText<WorldConfigResponse>(server->Data().WorldText());
        // crown_1 is epic, above the town's limit of "rare". r_helm_2 has its gold in the middle
        // of the ingredients, r_armor_2 has one ingredient more than the four slots, r_boots_2
        // costs no gold, and r_loop_a and r_loop_b need each other's product.
        world.Item("crown_1", "epic", {"item", "wear"})
            .Item("helm_2", "rare", {"item", "wear"})
            .Item("armor_2", "rare", {"item", "wear"})
            .Item("boots_2", "rare", {"item", "wear"})
            .Item("loop_a", "common", {"item"})
            .Item("loop_b", "common", {"item"})
            .Recipe("r_crown_1", "crown_1", {{"gold", 900}, {"ring_1", 1}})
            .Recipe("r_helm_2", "helm_2", {{"ash", 1}, {"chain_1", 1}, {"gold", 10}, {"ring_1", 1}})
            .Recipe("r_armor_2", "armor_2",
                    {{"ash", 1}, {"chain_1", 1}, {"ring_1", 1}, {"amulet_2", 1}, {"crown_1", 1}})
            .Recipe("r_boots_2", "boots_2", {{"ash", 2}})
            .Recipe("r_loop_a", "loop_a", {{"loop_b", 1}, {"gold", 10}})
            .Recipe("r_loop_b", "loop_b", {{"loop_a", 1}});
        world.Install();
        MainServerService::SetTicket(
            R"({"device_id":"dev-1","user_guid":"guid-1","locale":"en","client_version":"0.1.0"})");
        // A failed ASSERT inside a helper returns from the helper and not from the test, so the
        // test runs on and reports further failures after this one.
        ASSERT_TRUE(test_support::StartMainServer(Host(), server->WebSocketUrl()));
    }
    static void Hold(const std::vector<SubclassReward>& items) {
        // Sets counts outright instead of adding to them: a test that loops can call it again to
        // start the next round from the same numbers.
        InventoryService::Instance().SetupItems(items);
    }
    static int Held(const std::string& id) { return InventoryService::Instance().GetCountItem(id); }

    // The window shown for a slot's item, as the barrack shows it.
    void Open(const std::string& id, bool isEquiped = false, int spendSlots = 4) {
        // Replaces w.Root without destroying the window it pointed to, so a test that opens
        // several destroys each old one itself.
        w.Root = ItemsCraftContent::Build(nullptr, spendSlots)->gameObject();
        w.Presenter()->OnItemCreated().Add(
            [this](const std::string& created) { crafted.push_back(created); });
        // The last argument is the slot's id; the item is set before the window is activated, and
        // the frame after that lets the shown window settle before it is read.
        w.Presenter()->SetItem("c_fairy", id, isEquiped, 1);
        w.Root->SetActive(true);
        RunFrames(1);
    }
    void OpenRecipe(const std::string& id) {
        Open(id);
        // Goes to the recipe without the recipe button, so it also works for an item such as ash,
        // whose button is hidden because it has no recipe.
        w.Presenter()->InRecipeItemPressed(id);
    }
    // A call on the same connection, answered: every call sent before it has arrived.
    void Marker() {
        // A check that nothing was sent could pass merely because a call is still on its way;
        // waiting for this later answer rules that out. The marker's own call does not appear in
        // Batches, so an empty list stays empty.
        bool answered = false;
        auto marker = ServerRequest::ProfileIsDebug().Subscribe(
            [&](const ProfileIsDebugResponse&) { answered = true; });
        ASSERT_TRUE(WaitFor([&] { return answered; }));
    }
    void WaitBatchEnd() {
        // Returns almost at once if no batch is running, so a test that expects a tap to send
        // something asserts IsBatchInFlight before calling this.
        ASSERT_TRUE(WaitFor([&] { return !w.Presenter()->IsBatchInFlight(); }, {10.0}));
        RunFrames(1);
    }
    // An inner list is one batch in sending order, and a string in it is the method name followed
    // by its JSON arguments.
    std::vector<Strings> Batches() const { return ReceivedBatches(*server); }
    int Played(const std::string& sound) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }
    std::string BoxText() const {
        return box->transform()->Find("Description")->GetComponent<engine::Text>()->text();
    }
    Strings BreadcrumbIds() const { return w.Presenter()->History(); }

    std::unique_ptr<devserver::DevServer> server;
    Window w;
    Strings sounds;
    // Ids announced by OnItemCreated, in order. Open attaches the listener, so a window obtained
    // another way adds nothing here.
    Strings crafted;
    MessageBoxYN* box = nullptr;
    engine::Text* warningText = nullptr;
};

TEST_F(ItemsCraftWindowTest, TheItemPanelShowsTheSlotsItemAndOffersWhatCanBeDoneWithIt) {
    Connect();
    Hold({{1, "amulet_2"}});
    Open("amulet_2");
    ListItemPresenter* tile = w.Info()->FromItem();
    EXPECT_EQ(w.TileName(tile), "Frost amulet");
    EXPECT_EQ(tile->CountText()->text(), "1");
    EXPECT_EQ(w.Info()->Description()->text(), "Worn at the second grade.");
    // Rows in their fixed order, only those above 0.
    Strings rows;
    engine::Transform* stats = w.Info()->Characteristics();
    for (int i = 0; i < stats->childCount(); ++i) {
        // Rows for values that are not above 0 may remain in the grid as inactive children, so
        // they are skipped and not read.
        if (!stats->GetChild(i)->gameObject()->activeSelf()) continue;
        auto* row = stats->GetChild(i)->GetComponent<ListItemPresenter>();
        rows.push_back(w.TileName(row) + " " + row->CountText()->text());
    }
    EXPECT_EQ(rows, (Strings{"health_label 40", "physical_resistance_label 2", "agility_label 5"}));
    EXPECT_FALSE(w.Shown(w.Recipe()));
    // One held plus two added makes 3, and the tile must show it without another SetItem.
    InventoryService::Instance().AddRewardItem({2, "amulet_2"});
    EXPECT_EQ(tile->CountText()->text(), "3") << "the held count follows the inventory";

    struct Case {
        std::string id;
        int held;
        bool isEquiped, onTheMap;
        bool equip, recipe, get;
    };
    // Equip needs an item that is held and not worn. The recipe button depends on a recipe
    // existing and not on the counts, so ash goes without it. Get needs an item neither held nor
    // worn that can be found on the map: the amulet at count 0 shows it with a marker and hides it
    // without one.
    const Case cases[] = {
        {"amulet_2", 1, false, true, true, true, false}, {"amulet_2", 1, true, true, false, true, false},
        {"amulet_2", 0, false, true, false, true, true}, {"amulet_2", 0, false, false, false, true, false},
        {"amulet_2", 0, true, true, false, true, false}, {"ash", 1, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id + " held " + std::to_string(c.held) + (c.isEquiped ? " worn" : "") +
                     (c.onTheMap ? " on the map" : ""));
        // Cleared in each round, so that a marker added for one case does not make the get button
        // appear in the next.
        MapCacheService::Instance().ClearCache();
        if (c.onTheMap) {
            SubclassCompany company;
            company.Id = 1;
            SubclassMarkers marker;
            marker.MapId = 1;
            marker.MarkerId = 2;
            company.Markers = {marker};
            MapCacheService::Instance().AddMarkers({company});
        }
        Hold({{c.held, c.id}});
        // The same window is set again instead of being rebuilt, so buttons left over from the
        // previous case would show up as failures.
        w.Presenter()->SetItem("c_fairy", c.id, c.isEquiped, 1);
        EXPECT_EQ(w.Shown(w.Info()->EquipButton()), c.equip);
        EXPECT_EQ(w.Shown(w.Info()->RecipeButton()), c.recipe);
        EXPECT_EQ(w.Shown(w.Info()->GetButton()), c.get);
    }
}

TEST_F(ItemsCraftWindowTest, TheRecipePanelLaysIngredientsIntoFourSlotsWithTheirCounts) {
    Connect();
    // A slot: "-" hidden, "." its empty frame, else the name on its tile.
    struct Case {
        std::string id;
        Strings slots;
        std::optional<int> price;
        bool craft, get;
    };
    // Gold never takes a slot; it becomes the price. For helm_2 that leaves three ingredients,
    // which go into the first, third and fourth slots while the second is hidden. armor_2 has
    // five, so its last, crown_1, gets no slot. The craft button appears when the ingredients are
    // held: 5 ash cover the 2 for boots_2, but the chain for amulet_2 is not there. ash has no
    // recipe and offers get instead.
    const Case cases[] = {
        {"amulet_2", {"Silver chain", "Ash", ".", "."}, 200, false, false},
        {"helm_2", {"Ash", "-", "Ring", "Silver chain"}, 10, false, false},
        {"armor_2", {"Ash", "Silver chain", "Ring", "Frost amulet"}, std::nullopt, false, false},
        {"boots_2", {"Ash", "-", ".", "."}, std::nullopt, true, false},
        {"ash", {"-", "-", ".", "."}, std::nullopt, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        OpenRecipe(c.id);
        ASSERT_TRUE(w.Shown(w.Recipe()));
        EXPECT_FALSE(w.Shown(w.Info()->RecipeButton()));
        Strings slots;
        for (int i = 0; i < 4; ++i) {
            RecipeListItem* slot = w.Slot(i);
            // A hidden slot is tested before its tile, because the tile's own flag says nothing
            // about whether the slot around it is shown.
            if (!w.Shown(slot))
                slots.push_back("-");
            else if (!w.TileShown(i))
                slots.push_back(".");
            else
                slots.push_back(w.TileName(slot->Tile()));
        }
        EXPECT_EQ(slots, c.slots);
        EXPECT_EQ(w.Recipe()->CraftPriceItem()->IsVisible(), c.price.has_value());
        if (c.price) {
            EXPECT_EQ(w.Recipe()->CraftPriceItem()->CountText()->text(), std::to_string(*c.price));
        }
        EXPECT_EQ(w.Shown(w.Recipe()->CraftButton()), c.craft);
        EXPECT_EQ(w.Shown(w.Recipe()->GetButton()), c.get);
        // One reward tile with count 1 is expected in every case, even for ash, which has no
        // recipe.
        ASSERT_EQ(w.Rewards().size(), 1u);
        EXPECT_EQ(w.Count(w.Rewards()[0]), "1");
        GameObject::Destroy(w.Root);
    }

    // Counts: red while short, following the inventory while shown; the mark on an ingredient
    // that can be made from what is held.
    OpenRecipe("amulet_2");
    EXPECT_EQ(w.Count(w.Slot(0)), RED_ZERO_OF_ONE);
    EXPECT_EQ(w.Count(w.Slot(1)), "5/2");
    EXPECT_TRUE(w.Slot(0)->IsCanCraftVisible()) << "50 gold and 3 ash make the chain";
    EXPECT_FALSE(w.Slot(1)->IsCanCraftVisible()) << "nothing makes ash";
    // 5 held minus 4 leaves 1, below the 2 needed, so the held number turns red. The chain added
    // next goes from 0 to 1 and loses the colour.
    InventoryService::Instance().SubSpendItem("ash", 4);
    EXPECT_EQ(w.Count(w.Slot(1)), "<color=red>1</color>/2");
    InventoryService::Instance().AddRewardItem({1, "chain_1"});
    EXPECT_EQ(w.Count(w.Slot(0)), "1/1");

    // A scene with fewer slots than ingredients shows what fits.
    GameObject::Destroy(w.Root);
    // With two slots helm_2 fills the first and hides the second, as it does with four; the ring
    // and the chain have no place, and the panel must still open.
    Open("helm_2", false, 2);
    w.Presenter()->InRecipeItemPressed("helm_2");
    EXPECT_TRUE(w.Shown(w.Recipe()));
    EXPECT_TRUE(w.TileShown(0));
    EXPECT_FALSE(w.Shown(w.Slot(1)));
}

TEST_F(ItemsCraftWindowTest, ACraftButtonThatLooksDisabledOnlyWarns) {
    Connect();
    struct Case {
        std::string id;
        int gold;
        std::string grade;
        bool looksEnabled;
        std::string warning;
    };
    // amulet_2 costs 200 gold, so 1000 is enough and 100 is not. crown_1 is epic, number 4 in
    // ERarity and one above "rare", and costs 900. With 100 gold both reasons hold, and the
    // workshop warning is the one shown, so the grade is judged before the gold.
    const Case cases[] = {
        // No price: enabled whatever the town allows.
        {"boots_2", 0, "common", true, ""},
        {"amulet_2", 1000, "rare", true, ""},
        {"amulet_2", 100, "rare", false, "Not enough gold."},
        {"crown_1", 2000, "rare", false, "Workshop level 4 needed."},
        {"crown_1", 100, "rare", false, "Workshop level 4 needed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id + " " + std::to_string(c.gold) + " " + c.grade);
        ProfileService::Instance().ProfileCache->BuildingLimits.MaxCraftGradeItem = c.grade;
        // The ingredients are held in every round, so the craft button is shown and its look
        // depends on gold and grade alone.
        Hold({{c.gold, "gold"}, {5, "ash"}, {1, "chain_1"}, {1, "ring_1"}});
        OpenRecipe(c.id);
        ASSERT_TRUE(w.Shown(w.Recipe()->CraftButton()));
        EXPECT_EQ(w.Recipe()->CraftButton()->InteractableVisually(), c.looksEnabled);
        // Emptied first, so the text checked below can come only from this round's tap.
        warningText->SetText("");
        if (!c.looksEnabled) {
            w.Craft();
            EXPECT_FALSE(w.Presenter()->IsBatchInFlight());
            EXPECT_EQ(warningText->text(), c.warning);
        }
        GameObject::Destroy(w.Root);
    }
    // Three of the five cases look disabled and were tapped, which accounts for the three sounds.
    // The enabled ones were not tapped, so no batch at all may have arrived.
    Marker();
    EXPECT_TRUE(Batches().empty());
    EXPECT_EQ(Played(AudioService::SOUND_CRAFT_ITEM), 3) << "every tap sounds";
}

TEST_F(ItemsCraftWindowTest, ADoubleTapSendsOneBatchAndSpendsOnce) {
    Connect();
    Hold({{1000, "gold"}, {5, "ash"}, {1, "chain_1"}});
    Open("amulet_2");
    EXPECT_FALSE(w.Shown(w.Info()->EquipButton()));
    w.Click(w.Info()->RecipeButton());
    // No frame runs between the two taps, so the second one meets the batch that the first has
    // just started.
    w.Craft();
    w.Craft();
    ASSERT_TRUE(w.Presenter()->IsBatchInFlight());
    WaitBatchEnd();
    Marker();
    // One batch with two calls: the craft, then a fresh skill tree for the creature, whose answer
    // fills the creatures cache checked below.
    EXPECT_EQ(
        Batches(),
        (std::vector<Strings>{{R"(profile.items.craft_item {"receipt_id":"r_amulet_2"})",
                               R"(profile.creatures.creature_skill_tree {"creatures_id":["c_fairy"]})"}}));
    // One craft takes 200 gold, 1 chain and 2 ash: 1000 becomes 800, 1 becomes 0 and 5 becomes 3.
    // Spending twice would leave 600 gold.
    EXPECT_EQ(Held("gold"), 800);
    EXPECT_EQ(Held("chain_1"), 0);
    EXPECT_EQ(Held("ash"), 3);
    EXPECT_EQ(Held("amulet_2"), 1);
    EXPECT_EQ(crafted, Strings{"amulet_2"});
    // The ignored tap sounds as well, so there are two sounds for one batch.
    EXPECT_EQ(Played(AudioService::SOUND_CRAFT_ITEM), 2);
    EXPECT_TRUE(CreaturesCacheService::Instance().CreaturesCache.ContainsKey("c_fairy"));
    // The slot's own item made: the item panel offers it; the panel shows the new counts.
    EXPECT_TRUE(w.Shown(w.Info()->EquipButton()));
    EXPECT_TRUE(w.Shown(w.Recipe()));
    EXPECT_EQ(w.Count(w.Slot(0)), RED_ZERO_OF_ONE);
    EXPECT_EQ(w.Count(w.Slot(1)), "3/2");

    // An intermediate made (two entries in the breadcrumb) leaves the equip button as it was.
    InventoryService::Instance().SubSpendItem("amulet_2", 1);
    w.Click(w.Slot(0)->Button());
    EXPECT_EQ(BreadcrumbIds(), (Strings{"amulet_2", "chain_1"}));
    w.Craft();
    WaitBatchEnd();
    EXPECT_EQ(Held("chain_1"), 1);
    // The chain costs 50 gold, taking 800 down to 750, and its 3 ash are exactly what the amulet
    // left over.
    EXPECT_EQ(Held("gold"), 750);
    EXPECT_EQ(crafted, (Strings{"amulet_2", "chain_1"}));
    EXPECT_TRUE(w.Shown(w.Info()->EquipButton()));
}

TEST_F(ItemsCraftWindowTest, ARefusalShowsTheServersTextAndSpendsNothing) {
    Connect(true);
    Hold({{1000, "gold"}, {5, "ash"}, {1, "chain_1"}});
    OpenRecipe("amulet_2");
    w.Craft();
    WaitBatchEnd();
    EXPECT_EQ(BoxText(), "The workshop is busy.");
    // The counts are those given to Hold, nothing was announced as made, and the creatures cache
    // has no entry, so neither call of the refused batch left a trace.
    EXPECT_EQ(Held("gold"), 1000);
    EXPECT_EQ(Held("chain_1"), 1);
    EXPECT_EQ(Held("ash"), 5);
    EXPECT_EQ(Held("amulet_2"), 0);
    EXPECT_TRUE(crafted.empty());
    EXPECT_FALSE(CreaturesCacheService::Instance().CreaturesCache.ContainsKey("c_fairy"));
    EXPECT_TRUE(w.Shown(w.Recipe())) << "the window stays";
    // The refusal ended the batch: the next tap asks again.
    w.Craft();
    WaitBatchEnd();
    Marker();
    // One batch for each tap; a flag left set by the refusal would have blocked the second.
    EXPECT_EQ(Batches().size(), 2u);
}

TEST_F(ItemsCraftWindowTest, ACyclicRecipeIsShownAndWalkedWithoutLooping) {
    Connect();
    // 100 gold covers the 10 that loop_a costs, so it is the cycle and not the price that keeps
    // the ingredient from being marked as makeable.
    Hold({{100, "gold"}});
    Open("loop_a");
    ASSERT_TRUE(w.Shown(w.Info()->RecipeButton()));
    w.Click(w.Info()->RecipeButton());
    EXPECT_EQ(w.Count(w.Slot(0)), RED_ZERO_OF_ONE);
    EXPECT_FALSE(w.Slot(0)->IsCanCraftVisible()) << "each needs the other: nothing can be made";
    // Opening an ingredient already in the breadcrumb cuts back to it instead of adding it again.
    // Over three rounds the length goes between 2 and 1; with plain appending, the six taps would
    // have left seven entries.
    for (int round = 0; round < 3; ++round) {
        w.Click(w.Slot(0)->Button());
        EXPECT_EQ(BreadcrumbIds(), (Strings{"loop_a", "loop_b"}));
        EXPECT_FALSE(w.Slot(0)->IsCanCraftVisible());
        w.Click(w.Slot(0)->Button());
        EXPECT_EQ(BreadcrumbIds(), Strings{"loop_a"}) << "back to the entry already visited";
    }
    // The shown entries must agree with the ids: an entry cut from the history may not stay
    // visible in the grid.
    EXPECT_EQ(w.Breadcrumb().size(), 1u);
}

TEST_F(ItemsCraftWindowTest, TheBreadcrumbLeadsIntoIngredientsAndBack) {
    Connect();
    Open("amulet_2");
    w.Click(w.Info()->RecipeButton());
    w.Click(w.Slot(0)->Button());  // the chain
    w.Click(w.Slot(0)->Button());  // its ash, which nothing makes
    EXPECT_EQ(BreadcrumbIds(), (Strings{"amulet_2", "chain_1", "ash"}));
    EXPECT_EQ(w.Presenter()->CurrentItem().Id, "ash");
    std::vector<CraftHistoryItem*> entries = w.Breadcrumb();
    ASSERT_EQ(entries.size(), 3u);
    // The last entry is the selected one, and an arrow stands before each entry except the first.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i]->IsSelected(), i == 2);
        EXPECT_EQ(entries[i]->IsArrowVisible(), i != 0);
    }
    EXPECT_EQ(w.TileName(entries[1]->Tile()), "Silver chain");
    ASSERT_EQ(w.Rewards().size(), 1u);
    EXPECT_EQ(w.Count(w.Rewards()[0]), "1");

    // Tapping the middle entry cuts the breadcrumb after it and shows its recipe.
    entries[1]->Toggle()->SetIsOn(true);
    EXPECT_EQ(BreadcrumbIds(), (Strings{"amulet_2", "chain_1"}));
    // Read again after the cut, because the vector from before still holds the entry that is no
    // longer shown.
    entries = w.Breadcrumb();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_FALSE(entries[0]->IsSelected());
    EXPECT_TRUE(entries[1]->IsSelected());
    EXPECT_EQ(w.Presenter()->CurrentRecipe()->Id, "r_chain_1");
    EXPECT_EQ(w.Recipe()->Name()->KeyLocalization(), "item_chain_1");
    // Tapping the current entry keeps it.
    entries[1]->Toggle()->SetIsOn(false);
    EXPECT_TRUE(w.Breadcrumb()[1]->IsSelected());
    EXPECT_EQ(BreadcrumbIds(), (Strings{"amulet_2", "chain_1"}));

    // Close steps back to the item panel, keeping where the player was; the recipe button
    // reopens the last item visited.
    w.Click(w.View()->CloseButton());
    EXPECT_FALSE(w.Shown(w.Recipe()));
    EXPECT_TRUE(w.Shown(w.Info()->RecipeButton()));
    w.Click(w.Info()->RecipeButton());
    EXPECT_EQ(w.Presenter()->CurrentRecipe()->Id, "r_chain_1");
    EXPECT_EQ(BreadcrumbIds(), (Strings{"amulet_2", "chain_1"}));
    // The first close leaves the recipe panel and the second closes the window, which may take
    // some frames, hence the wait on the next line.
    w.Click(w.View()->CloseButton());
    w.Click(w.View()->CloseButton());
    ASSERT_TRUE(RunUntil([&] { return !w.Root->activeSelf(); }, {2.0}));
    Marker();
    // Walking through recipes and closing the window is purely local and must send nothing.
    EXPECT_TRUE(Batches().empty());
}

// A confirmation's handler may destroy the window: what follows the event is not done on it.
TEST_F(ItemsCraftWindowTest, AHandlerThatDestroysTheWindowEndsTheConfirmationThere) {
    Connect();
    for (const bool equip : {false, true}) {
        SCOPED_TRACE(equip ? "equip" : "craft");
        Hold({{1000, "gold"}, {5, "ash"}, {1, "chain_1"}, {1, "amulet_2"}});
        Open("amulet_2");
        // Reads w.Root when it is called, so it destroys the window of the current round. It is
        // attached to both events, and the round decides which of them fires.
        const auto destroy = [this] { GameObject::Destroy(w.Root); };
        w.Presenter()->OnEquiped().Add(destroy);
        w.Presenter()->OnItemCreated().Add([destroy](const std::string&) { destroy(); });
        // The reference turns false once the presenter is destroyed, so the wait below can test
        // it; a raw pointer would dangle there.
        engine::Ref<ItemsCraftPresenter> presenter(w.Presenter());
        if (equip) {
            w.Click(w.Info()->EquipButton());
        } else {
            w.Click(w.Info()->RecipeButton());
            w.Craft();
        }
        ASSERT_TRUE(presenter->IsBatchInFlight());
        // Either outcome ends the wait: the presenter is gone, or it is alive and its batch is
        // over. The check after the extra frames then insists on the first.
        ASSERT_TRUE(WaitFor([&] { return !presenter || !presenter->IsBatchInFlight(); }, {10.0}));
        RunFrames(2);
        EXPECT_FALSE(presenter);
        // Starting from one amulet, equipping takes it from the inventory and leaves 0, while
        // crafting adds one and makes 2. Both hold although the window was destroyed in the middle
        // of the confirmation.
        EXPECT_EQ(Held("amulet_2"), equip ? 0 : 2) << "the confirmed change applied once";
    }
}

// The window is reused for every slot: a craft answered after it was set to another slot's
// item still counts once, and leaves the new item's panel as it is.
TEST_F(ItemsCraftWindowTest, ACraftAnsweredAfterTheWindowMovedToAnotherSlotLeavesItsItemPanel) {
    Connect();
    Hold({{1000, "gold"}, {5, "ash"}, {1, "chain_1"}, {1, "ring_1"}});
    OpenRecipe("amulet_2");
    w.Craft();
    ASSERT_TRUE(w.Presenter()->IsBatchInFlight());
    // Sent before the answer is in, this moves the window to slot 0 with a worn ring and closes
    // the recipe panel under the running craft.
    w.Presenter()->SetItem("c_fairy", "ring_1", true, 0);
    WaitBatchEnd();
    // The craft belongs to the inventory and not to the panel, so it is still applied and
    // announced: one amulet more, and 1000 gold less 200.
    EXPECT_EQ(Held("amulet_2"), 1);
    EXPECT_EQ(Held("gold"), 800);
    EXPECT_EQ(crafted, Strings{"amulet_2"});
    // The late answer may not reopen the recipe panel or offer equip. One ring is held, so it is
    // the worn flag that keeps the equip button hidden.
    EXPECT_FALSE(w.Shown(w.Recipe()));
    EXPECT_EQ(w.Presenter()->CurrentItem().Id, "ring_1");
    EXPECT_TRUE(w.Shown(w.Info()->RecipeButton()));
    EXPECT_FALSE(w.Shown(w.Info()->EquipButton())) << "the ring is worn";
}

// The barrack's six slots open this window: its pressed slot's item, worn from the item panel.
TEST_F(ItemsCraftWindowTest, EquippingFromTheBarracksSlotWearsTheSlotsItemAndClosesTheWindow) {
    Connect();
    Hold({{1500, "gold"}, {1, "amulet_2"}, {5, "ash"}});
    const boost::json::array* tree = server->Data().Answer("profile.creatures.creature_skill_tree");
    ASSERT_NE(tree, nullptr);
    // The barrack takes its creature and slots from this cache, so it is filled from the server's
    // own answer before the window is shown.
    CreaturesCacheService::Instance().SetOrAddNewCreatures(
        BaseResponse::Parse<ProfileCreaturesCreatureSkillTreeResponse>(boost::json::value(*tree))
            .CreaturesTownInfo);
    barrack_scene::Window barrack = barrack_scene::MakeWindow();
    WindowsService::Instance().ShowWindow(barrack.Root, WindowsService::ZERO_LEVEL);
    RunFrames(2);
    ASSERT_TRUE(barrack.Root->activeSelf());
    // Position 1 in slot order is the fairy's unworn amulet.
    barrack.Slot(1)->Button()->onClick().Invoke();
    RunFrames(2);
    // Open is bypassed here: w reads the window that belongs to the barrack, with the creature,
    // item and slot that the press handed over.
    w.Root = barrack.Presenter->ItemsCraftWindow();
    ASSERT_TRUE(w.Root->activeInHierarchy());
    EXPECT_EQ(w.Presenter()->CreatureId(), "c_fairy");
    EXPECT_EQ(w.Presenter()->CurrentItem().Id, "amulet_2");
    EXPECT_EQ(w.Presenter()->SlotId(), 1);
    EXPECT_FALSE(w.Presenter()->IsEquiped());
    ASSERT_TRUE(w.Shown(w.Info()->EquipButton()));

    // A visit to an ingredient's recipe does not change what is worn.
    w.Click(w.Info()->RecipeButton());
    w.Click(w.Slot(0)->Button());
    w.Click(w.View()->CloseButton());
    // While another request keeps the overlay up, equip does nothing.
    VLoadingOverlay::Instance()->SetIsVisible(true);
    // The overlay is released again after the check, or the real tap further down would be ignored
    // in the same way.
    w.Click(w.Info()->EquipButton());
    EXPECT_FALSE(w.Presenter()->IsBatchInFlight());
    VLoadingOverlay::Instance()->SetIsVisible(false);

    bool equiped = false;
    w.Presenter()->OnEquiped().Add([&] { equiped = true; });
    w.Click(w.Info()->EquipButton());
    ASSERT_TRUE(w.Presenter()->IsBatchInFlight());
    WaitBatchEnd();
    Marker();
    // The tap made under the overlay left no batch, so there is just this one. The equip call
    // names the creature and the slot but no item, which is why the slot's id has to come through
    // from the barrack unchanged.
    EXPECT_EQ(Batches(),
              (std::vector<Strings>{
                  {R"(profile.creatures.creature_equip_item {"creature_id":"c_fairy","slot_id":1})",
                   R"(profile.creatures.creature_skill_tree {"creatures_id":["c_fairy"]})"}}));
    EXPECT_TRUE(equiped);
    // The amulet moves from the inventory onto the creature, and the ash stays at 5 because the
    // visit to the recipe spent nothing.
    EXPECT_EQ(Held("amulet_2"), 0);
    EXPECT_EQ(Held("ash"), 5);
    EXPECT_EQ(Played(AudioService::SOUND_CLOTHES), 1);
    ASSERT_TRUE(RunUntil([&] { return !w.Root->activeSelf(); }, {2.0}));
    // The particles may start some frames after the window has closed, so they are waited for.
    // Their parent shows that the effect plays on the slot that was pressed.
    ASSERT_TRUE(RunUntil([&] { return !barrack.Presenter->GradeParticles().empty(); }, {2.0}));
    EXPECT_EQ(barrack.Presenter->GradeParticles()[0]->transform()->parent(), barrack.Slot(1)->transform());
}

}  // namespace
