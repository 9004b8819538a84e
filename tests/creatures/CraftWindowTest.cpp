/*
 * Tests the craft window end to end: taps on its tiles travel through the presenter and a real
 * connection to a local game server, and the answers come back into the inventory, the sounds and
 * the particle effects. SetUp loads the server, fills the client's services from the same world
 * and connects; each test then calls Open, which builds the scene and shows the window. Taps are
 * answered later, so tests wait for the craft to end, and use Marker before counting what the
 * server received. A derived fixture changes the server's data to have the craft refused.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/audio/InterfaceSound.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/profile/ProfileService.h"
#include "core/text/LocalizationService.h"
#include "creatures/CraftContent.h"
#include "creatures/CraftPresenter.h"
#include "creatures/InventoryService.h"
#include "creatures/VCraftElement.h"
#include "creatures/VTagFilterItem.h"
#include "devserver/DevServer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "net/MainServerService.h"
#include "net/api/ProfileIsDebugResponse.h"
#include "net/api/RecordJsonStream.h"
#include "net/api/ServerRequest.h"
#include "net/api/SubclassBuildings.h"
#include "net/api/SubclassTranslation.h"
#include "net/api/WorldConfigResponse.h"
#include "support/MainServerStart.h"
#include "support/TestHost.h"
#include "town/BuildingsService.h"
#include "ui/DialogFixtures.h"
#include "ui/ViewFields.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/dialogs/VWarning.h"
#include "ui/hooks/InterfaceIcons.h"
#include "ui/hooks/TutorialSplashes.h"
#include "ui/text/VLocalizationText.h"
#include "ui/widgets/VColorButton.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

using engine::GameObject;

// The magic tower's window against the stand-in game server over real sockets: its world
// (the recipes), its craft answer, and a player whose town allows the fire and air scrolls
// but not the water one, configured first.
class CraftWindowTest : public engine::testing::EngineTest {
protected:
    // Called from SetUp and not from a constructor, so a derived fixture's override is the one
    // that runs.
    virtual std::string DataFolder() { return KESTROM_DEVSERVER_DATA; }

    void SetUp() override {
        EngineTest::SetUp();
        // Comes before the rest because the world text for the config cache and the address for
        // the connection are both taken from it.
        server = std::make_unique<devserver::DevServer>(devserver::Fixtures::Load(DataFolder()));
        InterfaceIcons::SetLoader([](engine::Image*, const std::string&) {});
        // Keeps the sound names in play order, so a test can compare the whole sequence and notice
        // an extra or doubled one.
        InterfaceSound::SetPlayer([this](const std::string& sound) { sounds.push_back(sound); });
        CraftPresenter::SetRecipesSeenAction([this] { ++recipesSeen; });
        SubclassTranslation translation;
        translation.Key = "en";
        // Ash and the air scroll have no name here, so warnings about them show the bare key, as
        // in "Not enough item_ash: 1 more".
        translation.LanguageValues = {{"err_msg_no_more_item_ex", "Not enough {0}: {1} more"},
                                      {"item_gold", "Gold"},
                                      {"item_scroll_fire_1", "Fire scroll"},
                                      {"craft_scroll_requirement", "The tower must grow"},
                                      {"craft_refused", "The tower is busy"}};
        LocalizationService::Instance().SetTranslation(translation);
        SubclassBuildings tower;
        tower.Id = BuildingsService::MAGIC_TOWER_ID;
        tower.Name = "bld_magic_tower";
        BuildingsService::Instance().SetupBuildings({tower});
        ProfileGetInfoResponse profile;
        // The water scroll is left out, which is what locks its recipe and moves it behind the
        // other two.
        profile.BuildingLimits.AvailableScrolls = {"scroll_fire_1", "scroll_air_1"};
        ProfileService::Instance().ProfileCache = profile;
        // The client parses the server's own world, so both sides work with the same recipes and
        // prices.
        WorldConfigCacheService::Instance().SetCache(
            RecordJson::FromJsonText<WorldConfigResponse>(server->Data().WorldText()));
        // Enough for several crafts: the fire scroll costs 300 gold and 2 ash, the air scroll 50
        // gold and one air scroll.
        Hold(1000, 5, 1);

        MainServerService::SetTicket(R"({"device_id":"dev-1","user_guid":"g-1"})");
        // A failed assertion in SetUp keeps the test body from running, so no test goes on without
        // a connection.
        ASSERT_TRUE(test_support::StartMainServer(Host(), server->WebSocketUrl()));
    }
    // The base class winds down first, while the server is still there, and only then is the
    // server released.
    void TearDown() override {
        EngineTest::TearDown();
        server.reset();
    }

    // Replaces the holdings instead of adding to them: after Hold(100, 5, 1), Hold(1000, 1, 1)
    // leaves 1 ash, not 6. Items not named here, such as the fire scroll, count as 0.
    static void Hold(int gold, int ash, int airScrolls) {
        InventoryService::Instance().SetupItems(
            {SubclassReward{gold, "gold"}, SubclassReward{ash, "ash"}, SubclassReward{airScrolls, "scroll_air_1"}});
    }
    static int Held(const std::string& id) { return InventoryService::Instance().GetCountItem(id); }

    void BuildScene() {
        // The list the particle effect looks for, with its selected tile.
        GameObject* parent = nullptr;
        // Each object becomes the parent of the next, giving one chain from "Canvas" down to
        // "Grid". The names are part of the lookup and must match what the effect code searches
        // for.
        for (const char* name : {"Canvas", "Windows Container", "Recipes Craft", "Window", "Items", "Scroll Rect",
                                 "View", "Grid"})
            parent = GameObject::Create(name, parent ? parent->transform() : nullptr);
        GameObject* selectedTile = GameObject::Create("Tile", parent->transform());
        // Turned on without raising the change event, since only the state matters here.
        selectedTile->AddComponent<engine::Toggle>()->SetIsOnWithoutNotify(true);
        effectPlace = GameObject::Create(CraftPresenter::PARTICLES_PLACE_NAME, selectedTile->transform());

        GameObject* warningObject = GameObject::Create("Warning");
        auto* warning = warningObject->AddComponent<VWarning>();
        warningText = GameObject::Create("Text", warningObject->transform())->AddComponent<engine::Text>();
        // The label is set through its field name, so renaming that member in VWarning means
        // changing this string too.
        ui_fixtures::SetField(*warning, "_MessageLabel", warningText);
        box = ui_fixtures::MakeBox<MessageBoxYN>("MessageBox");

        // Built after the list, the warning and the message box, so these exist by the time the
        // window needs them.
        presenter = CraftContent::Build(nullptr);
        window = presenter->gameObject();
        title = window->transform()->Find("Window/Title/Label")->GetComponent<VLocalizationText>();
    }
    // Activating the window starts it, and one frame lets it finish what it does on its first
    // update before a test looks.
    void Open() {
        BuildScene();
        window->SetActive(true);
        RunFrames(1);
    }

    // Reads the tile from the scene, while Order reads the presenter's list. Tests use both with
    // the same index, so the two must stay in step.
    VCraftElement* Element(int index) const {
        return presenter->transform()
            ->Find("Window/Scroll/Content")
            ->GetChild(index)
            ->GetComponent<VCraftElement>();
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> ids;
        for (const auto& recipe : presenter->FilteredRecipes()) ids.push_back(recipe.Id);
        return ids;
    }
    // Picks out the craft calls, because the login and the marker calls are recorded by the server
    // as well.
    std::vector<devserver::ReceivedCall> CraftCalls() const {
        std::vector<devserver::ReceivedCall> crafts;
        for (const auto& call : server->Calls())
            if (call.Procedure == "profile.items.craft_item") crafts.push_back(call);
        return crafts;
    }
    // A call on the same connection, answered: every call sent before it has arrived.
    void Marker() {
        bool answered = false;
        auto marker = ServerRequest::ProfileIsDebug().Subscribe([&](const ProfileIsDebugResponse&) { answered = true; });
        ASSERT_TRUE(WaitFor([&] { return answered; }));
    }
    // Invokes the click event directly, so the tap goes through even when the button merely looks
    // disabled. The unpaid price test depends on this to reach the warning.
    void Tap(int index) { Element(index)->ActionButton()->Button()->onClick().Invoke(); }
    // Tells only that no craft is under way. A refusal ends it just as a success does, and without
    // a craft it returns at once, so the outcome needs its own check.
    bool WaitCrafted() {
        return WaitFor([&] { return !presenter->IsCrafting(); });
    }

    std::unique_ptr<devserver::DevServer> server;
    std::vector<std::string> sounds;
    int recipesSeen = 0;
    GameObject* window = nullptr;
    GameObject* effectPlace = nullptr;
    VLocalizationText* title = nullptr;
    engine::Text* warningText = nullptr;
    MessageBoxYN* box = nullptr;
    CraftPresenter* presenter = nullptr;
};

TEST_F(CraftWindowTest, AllowedRecipesComeFirstAndTheTagFilterNarrowsTheList) {
    Open();
    EXPECT_EQ(title->KeyLocalization(), "bld_magic_tower");
    EXPECT_EQ(sounds, std::vector<std::string>{CraftPresenter::WINDOW_SOUND});
    EXPECT_EQ(recipesSeen, 1);
    // Configured water, fire, air; water is not allowed.
    EXPECT_EQ(Order(), (std::vector<std::string>{"r_scroll_fire_1", "r_scroll_air_1", "r_scroll_water_1"}));

    VCraftElement* fire = Element(0);
    EXPECT_EQ(fire->NameText()->text(), "Fire scroll");
    EXPECT_EQ(fire->ManaText()->text(), "3");
    // The count is how many of the product the player holds, and no fire scroll is held at the
    // start.
    EXPECT_EQ(fire->CountText()->text(), "0");
    EXPECT_EQ(fire->PriceItem()->CountText()->text(), "300");
    EXPECT_TRUE(fire->ActionButton()->gameObject()->activeSelf());
    EXPECT_TRUE(fire->ActionButton()->InteractableVisually());
    VCraftElement* water = Element(2);
    EXPECT_FALSE(water->IsAvailable());
    EXPECT_TRUE(water->transform()->Find("Lock")->gameObject()->activeSelf());
    EXPECT_FALSE(water->ActionButton()->gameObject()->activeSelf());
    EXPECT_FALSE(water->transform()->Find("CountBlock")->gameObject()->activeSelf());
    // A click on a locked tile explains what is missing instead of starting a craft.
    water->OnElementClick();
    EXPECT_EQ(warningText->text(), "The tower must grow");

    GameObject* filterObject = GameObject::Create("Filter");
    auto* toggle = filterObject->AddComponent<engine::Toggle>();
    auto* filter = filterObject->AddComponent<VTagFilterItem>();
    // This filter is not part of the window's own row: the test hands it to the presenter's
    // handler itself, which allows tags the content offers no button for.
    filter->Configure(toggle, filterObject->AddComponent<engine::Image>());
    struct Case {
        std::string tag;
        std::vector<std::string> order;
    };
    // "scroll" is shared by all three recipes, "pet_soul" matches none and gives an empty list,
    // and the empty tag lifts the filter.
    const std::vector<Case> cases = {
        {"fire", {"r_scroll_fire_1"}},
        {"water", {"r_scroll_water_1"}},
        {"scroll", {"r_scroll_fire_1", "r_scroll_air_1", "r_scroll_water_1"}},
        {"pet_soul", {}},
        {"", {"r_scroll_fire_1", "r_scroll_air_1", "r_scroll_water_1"}},
    };
    // The handler ignores a filter that is off, so the toggle has to be on before the cases run.
    toggle->SetIsOn(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        filter->SetItemTag(c.tag);
        presenter->OnClickFilterTagsHandle(filter);
        EXPECT_EQ(Order(), c.order);
    }
    // A filter switched off changes nothing.
    filter->SetItemTag("fire");
    toggle->SetIsOn(false);
    presenter->OnClickFilterTagsHandle(filter);
    // The last case left all three recipes listed. Had the switched off "fire" filter been
    // applied, one would remain.
    EXPECT_EQ(Order().size(), 3u);

    // An inventory change from elsewhere re-binds the looks and keeps the order.
    InventoryService::Instance().SubSpendItem("gold", 800);
    EXPECT_FALSE(Element(0)->ActionButton()->InteractableVisually());
    EXPECT_EQ(Order(), (std::vector<std::string>{"r_scroll_fire_1", "r_scroll_air_1", "r_scroll_water_1"}));
}

TEST_F(CraftWindowTest, APriceThatCannotBePaidWarnsAndSendsNothing) {
    Hold(100, 5, 1);
    Open();
    Tap(0);
    // The warning names the shortfall, not the price: 300 - 100 = 200.
    EXPECT_EQ(warningText->text(), "Not enough Gold: 200 more");
    Hold(1000, 1, 1);
    Tap(0);
    // Gold is now plentiful, so the ash decides: 2 needed, 1 held, 1 more to find.
    EXPECT_EQ(warningText->text(), "Not enough item_ash: 1 more") << "the first short item that is not currency";
    // An empty call list means something only after a later call has been answered, since a craft
    // could otherwise still be on its way.
    Marker();
    EXPECT_TRUE(CraftCalls().empty());
    EXPECT_EQ(Held("gold"), 1000);
}

TEST_F(CraftWindowTest, ADoubleTapSendsOneCraftAndSpendsOnceThenTheEffectGoesWithTheWindow) {
    Open();
    Tap(0);
    // No frame runs between the two taps, so the second one comes while the first craft is still
    // unanswered and must be dropped.
    Tap(0);
    ASSERT_TRUE(WaitCrafted());
    Marker();
    ASSERT_EQ(CraftCalls().size(), 1u);
    // Compares the whole argument object as text, so a renamed key or an additional argument fails
    // here.
    EXPECT_EQ(boost::json::serialize(CraftCalls()[0].Arguments), R"({"receipt_id":"r_scroll_fire_1"})");
    // One craft's worth: 1000 - 300 gold, 5 - 2 ash, 0 + 1 scroll. Two crafts would leave 400 gold
    // and 1 ash.
    EXPECT_EQ(Held("gold"), 700);
    EXPECT_EQ(Held("ash"), 3);
    EXPECT_EQ(Held("scroll_fire_1"), 1);
    EXPECT_EQ(Element(0)->CountText()->text(), "1");
    EXPECT_EQ(sounds, (std::vector<std::string>{CraftPresenter::WINDOW_SOUND, CraftPresenter::SCROLL_CREATION_SOUND,
                                                CraftPresenter::PAY_MONEY_SOUND}));
    ASSERT_EQ(presenter->CraftParticles().size(), 1u);
    // A Ref turns false once its object is destroyed, which a plain pointer could not show. The
    // checks after the close rely on it.
    engine::Ref<GameObject> effect(presenter->CraftParticles()[0]);
    EXPECT_EQ(effect->transform()->parent(), effectPlace->transform());
    // The effect must be the last child of its place, after anything already there.
    EXPECT_EQ(effect->transform()->GetSiblingIndex(), effectPlace->transform()->childCount() - 1);

    // The guard is released with the answer: the next tap crafts again.
    Tap(0);
    // Waits for the second scroll itself, so a guard that was still held would time out here.
    ASSERT_TRUE(WaitFor([&] { return Held("scroll_fire_1") == 2; }));
    EXPECT_EQ(CraftCalls().size(), 2u);
    EXPECT_EQ(Held("gold"), 400);
    ASSERT_EQ(presenter->CraftParticles().size(), 2u);
    engine::Ref<GameObject> second(presenter->CraftParticles()[1]);

    window->GetComponent<VWindowAnimation>()->CloseHandle();
    // Closing runs through the window's animation, and a second of frames gives it time to end and
    // take both effects along.
    RunFor({1.0});
    EXPECT_FALSE(effect);
    EXPECT_FALSE(second);
    EXPECT_EQ(recipesSeen, 2) << "on the first show and on the close";
}

TEST_F(CraftWindowTest, ARecipeSpendingItsOwnProductCraftsOnceWithTheNetChange) {
    Open();
    Tap(1);
    ASSERT_TRUE(WaitCrafted());
    // The recipe spends 1 air scroll and yields 2, so from 1 held the result is 1 - 1 + 2 = 2.
    // Paying without receiving would show 0, receiving without paying 3.
    ASSERT_TRUE(WaitFor([&] { return Held("scroll_air_1") == 2; }));
    EXPECT_EQ(Held("gold"), 950);
    EXPECT_EQ(Order(), (std::vector<std::string>{"r_scroll_fire_1", "r_scroll_air_1", "r_scroll_water_1"}));
    EXPECT_EQ(Element(1)->CountText()->text(), "2");
    // Spent down to none, the same recipe cannot be paid any more.
    InventoryService::Instance().SubSpendItem("scroll_air_1", 2);
    Tap(1);
    EXPECT_EQ(warningText->text(), "Not enough item_scroll_air_1: 1 more");
    Marker();
    // Still the one call from the first tap: the unpaid one stopped at the warning.
    EXPECT_EQ(CraftCalls().size(), 1u);
}

// The content binds its tag filters (all, then the scroll elements), the only-craftable toggle,
// the help button and the close button to the window.
TEST_F(CraftWindowTest, TheContentsFiltersToggleAndButtonsReachTheWindow) {
    int splashes = 0;
    TutorialSplashes::SetAction([&] { ++splashes; });
    Open();
    engine::Transform* filters = window->transform()->Find("Window/Filters");
    ASSERT_EQ(filters->childCount(), 6);
    const std::vector<std::string> all = {"r_scroll_fire_1", "r_scroll_air_1", "r_scroll_water_1"};
    struct Case {
        int filter;
        std::vector<std::string> order;
    };
    // Numbers are positions in the filter row. Position 4 has no recipe in this world and gives an
    // empty list; position 0 comes last so that the full list is back for the part below.
    const std::vector<Case> cases = {
        {1, {"r_scroll_fire_1"}}, {2, {"r_scroll_water_1"}}, {3, {"r_scroll_air_1"}}, {4, {}}, {0, all}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // Only the toggle is touched, so a changed list proves that the content wired it to the
        // presenter.
        filters->GetChild(c.filter)->GetComponent<engine::Toggle>()->SetIsOn(true);
        EXPECT_EQ(Order(), c.order);
    }

    // Allowed and paid for: fire and air with 5 ash, only air with 1.
    auto* onlyCraftable = window->transform()->Find("Window/Only Craftable")->GetComponent<engine::Toggle>();
    onlyCraftable->SetIsOn(true);
    EXPECT_EQ(Order(), (std::vector<std::string>{"r_scroll_fire_1", "r_scroll_air_1"}));
    // The fire scroll needs 2 ash and drops out at 1, while the air scroll needs none. The toggle
    // goes off and on again to have the list filtered against the new holdings.
    Hold(1000, 1, 1);
    onlyCraftable->SetIsOn(false);
    EXPECT_EQ(Order(), all);
    onlyCraftable->SetIsOn(true);
    EXPECT_EQ(Order(), std::vector<std::string>{"r_scroll_air_1"});

    window->transform()->Find("Window/Help Button")->GetComponent<engine::Button>()->onClick().Invoke();
    EXPECT_EQ(splashes, 1);
    window->transform()->Find("Window/Close Button")->GetComponent<engine::Button>()->onClick().Invoke();
    // The window turns inactive only when its closing has run, so frames are run until then, for a
    // limited time.
    ASSERT_TRUE(RunUntil([&] { return !window->activeSelf(); }, {2.0}));
    EXPECT_EQ(recipesSeen, 2) << "closed as the window closes";
}

// The same server with a craft answer meant for the player: a refusal.
class CraftRefusedTest : public CraftWindowTest {
protected:
    // Prepares the changed data before the server loads it, since the base SetUp calls this for
    // the folder to read. It also fills the folder field, which TearDown needs for the removal.
    std::string DataFolder() override {
        namespace fs = std::filesystem;
        // The process id keeps test processes running side by side out of each other's folder, and
        // clearing it first removes leftovers of an earlier run with the same id.
        folder = fs::temp_directory_path() / ("kestrom-craft-refused-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::copy(KESTROM_DEVSERVER_DATA, folder, fs::copy_options::recursive);
        // Overwrites the copied file, never the shared original. The stream is a temporary, so the
        // file is flushed and closed at the end of this statement, before the server reads it.
        std::ofstream(folder / "answers" / "items.json")
            << R"({"profile.items.craft_item":[{"code":2,"error":"busy","user_text":[{"key":["craft_refused"]}]}]})";
        return folder.string();
    }
    void TearDown() override {
        // The server goes first, so its folder is removed only when nothing uses it any more.
        CraftWindowTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(CraftRefusedTest, ARefusalShowsTheMessageAndChangesNothing) {
    Open();
    Tap(0);
    ASSERT_TRUE(WaitCrafted());
    Marker();
    EXPECT_EQ(CraftCalls().size(), 1u);
    // The box shows the translation of the "craft_refused" key from user_text; the "busy" in the
    // error field does not reach the player.
    EXPECT_EQ(box->transform()->Find("Description")->GetComponent<engine::Text>()->text(), "The tower is busy");
    EXPECT_EQ(Held("gold"), 1000);
    EXPECT_EQ(Held("ash"), 5);
    EXPECT_EQ(Held("scroll_fire_1"), 0);
    EXPECT_TRUE(presenter->CraftParticles().empty());
    // Counts the two craft sounds instead of comparing the whole list, because the window's
    // opening sound is expected to be there.
    for (const char* sound : {CraftPresenter::SCROLL_CREATION_SOUND, CraftPresenter::PAY_MONEY_SOUND})
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), sound), 0) << sound;
    // A refusal must release the guard too, or the player could not try again.
    EXPECT_FALSE(presenter->IsCrafting());
}

}  // namespace
