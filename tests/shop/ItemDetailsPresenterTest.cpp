/*
 * Drives the item details popup on a hand-built scene and reads back what it displays. The fixture
 * fills the text table and the world configuration, records interface sounds and builds one popup
 * under the tagged canvas. A test then calls one of the presenter's show methods; header, rows,
 * description and label are filled during that call, so they are checked at once. The window
 * itself opens through WindowsService on a later frame, so checks that it is open come after
 * RunFrames. Texts and configuration are shared state that must be set before a show.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/audio/InterfaceSound.h"
#include "engine/core/GameObject.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "net/api/SubclassDailyRewards.h"
#include "net/api/SubclassReward.h"
#include "net/api/SubclassSpend.h"
#include "shop/ItemDetailsPresenter.h"
#include "shop/VItemDetails.h"
#include "support/TestHost.h"
#include "ui/ViewFields.h"
#include "ui/items/FakeItemTile.h"
#include "ui/items/ItemDetailsFixture.h"
#include "ui/text/Utf16Text.h"
#include "ui/text/VLocalizationText.h"
#include "ui/windows/CanvasFinder.h"
#include "ui/windows/VWindowAnimation.h"
#include "ui/windows/WindowsService.h"

namespace {

using engine::GameObject;
using ui_fixtures::FakeItemTile;
using ui_fixtures::SetField;

// Handles to the parts of one popup that the tests read. The pointers own nothing: the objects
// belong to the scene, so they must not be followed once the popup's object is destroyed.
struct Popup {
    ItemDetailsPresenter* presenter = nullptr;
    FakeItemTile* header = nullptr;
    engine::Transform* rows = nullptr;
    engine::Text* description = nullptr;
    engine::Text* buttonLabel = nullptr;
    engine::Button* button = nullptr;

    // The index must be below the child count, so tests assert the count before they walk the
    // rows.
    FakeItemTile* Row(int i) const { return rows->GetChild(i)->GetComponent<FakeItemTile>(); }
    // Reads the row's own flag, which stays true while the container around it is hidden.
    bool RowActive(int i) const { return rows->GetChild(i)->gameObject()->activeSelf(); }
    // Looks at the parent block, because hiding the description means switching off the block and
    // not the text object inside it.
    bool DescriptionShown() const { return description->transform()->parent()->gameObject()->activeSelf(); }
    bool Open() const { return presenter->gameObject()->activeSelf(); }
};

// A popup as the scene authors it: the window object (kept when it closes) with its view,
// a header tile, rows with one template row, the description in its block and the OK
// button with its localized label.
Popup MakePopup(const std::string& name, engine::Transform* parent, engine::Canvas* customCanvas = nullptr) {
    Popup popup;
    GameObject* object = GameObject::Create(name, parent);
    // Kept inactive while it is put together, so that the presenter does not wake before the
    // fields set below are in place.
    object->SetActive(false);
    auto* animation = object->AddComponent<VWindowAnimation>();
    // With this flag off, closing hides the object instead of destroying it, so the same popup can
    // be shown again.
    animation->IsDestroyed = false;
    auto* view = object->AddComponent<VItemDetails>();
    popup.presenter = object->AddComponent<ItemDetailsPresenter>();
    popup.header = FakeItemTile::Make("Header", object->transform());
    GameObject* rows = GameObject::Create("Rows", object->transform());
    FakeItemTile::Make("Row", rows->transform());
    popup.rows = rows->transform();
    GameObject* block = GameObject::Create("DescriptionBlock", object->transform());
    popup.description = GameObject::Create("Description", block->transform())->AddComponent<engine::Text>();
    GameObject* ok = GameObject::Create("OK", object->transform());
    popup.button = ok->AddComponent<engine::Button>();
    GameObject* label = GameObject::Create("Label", ok->transform());
    popup.buttonLabel = label->AddComponent<engine::Text>();
    // The key goes in as plain text before the localizing component is added. It is the default
    // key that later shows are expected to put back.
    popup.buttonLabel->SetText("button_ok");
    label->AddComponent<VLocalizationText>();
    // The tile and the text are passed as their base types, Component and TextBase; the other
    // fields take their pointers as they are.
    SetField(*view, "_fromItem", static_cast<engine::Component*>(popup.header));
    SetField(*view, "_container", popup.rows);
    SetField(*view, "_button", popup.button);
    SetField(*view, "_description", static_cast<engine::TextBase*>(popup.description));
    SetField(*popup.presenter, "_view", view);
    // Without a custom canvas the popup answers for the tagged default canvas; with one,
    // GetPresenterByCanvas finds it under that canvas instead.
    if (customCanvas) SetField(*popup.presenter, "_customConvas", customCanvas);
    object->SetActive(true);  // wakes, registers and hides itself
    return popup;
}

engine::Canvas* DefaultCanvas() {
    GameObject* object = GameObject::Create("Canvas");
    object->SetTag(CanvasFinder::CANVAS_TAG);
    return object->AddComponent<engine::Canvas>();
}

// Gives each test its own canvas with one closed popup, plus a small configuration whose items,
// chest and creature cover positive, zero and negative stats and known and unknown ids.
class ItemDetailsPresenterTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The stat labels and several item keys have no entry here. A key without a text is
        // displayed as itself, which is why rows are expected to read "health_label".
        ui_fixtures::UseTexts({{"sword_name", "Sword"},
                               {"wolf_name", "Wolf"},
                               {"wolf_desc", "A grey wolf."},
                               {"mystery_text", "Something"},
                               {"button_ok", "OK"},
                               {"button_take", "Take"}});
        WorldConfigResponse config;
        // Two positive stats and one negative: health 10 and regeneration 5 give two rows, agility
        // -2 gives none.
        SubclassConsumableItems sword = ui_fixtures::Item("sword", "sword_name", "sword_desc");
        sword.Types = {"weapon"};
        sword.Health = 10;
        sword.Regeneration = 5;
        sword.Agility = -2;
        config.ConsumableItems.push_back(sword);
        // With health at -3 and no other stat set here, the stone has no row to show.
        SubclassConsumableItems stone = ui_fixtures::Item("stone", "stone_name", "stone_desc");
        stone.Health = -3;
        config.ConsumableItems.push_back(stone);
        config.ConsumableItems.push_back(ui_fixtures::Item("key_gold", "key_gold_name", "key_gold_desc"));
        SubclassChests chest;
        chest.Id = "gold_chest";
        chest.KeyOpenId = "key_gold";
        // One known and one unknown item. The sword takes its name from the configuration, so
        // "sword_text" is not shown; "mystery" has no item entry and falls back to its own text,
        // "Something".
        chest.ChestDescription = {{12500, "sword", "rare", "sword_text"},
                                  {3, "mystery", "epic", "mystery_text"}};
        config.Chests.push_back(chest);
        SubclassCreaturesTemplate wolf;
        wolf.Id = "wolf";
        wolf.Name = "wolf_name";
        wolf.Description = "wolf_desc";
        // A creature's stat is listed even at 0, whereas an item's stat has to be above 0 to get a
        // row.
        wolf.Health = 0;
        wolf.PhysicalResistance = 3;
        wolf.PhysicalAttack = 7;
        wolf.SpellAttack = 2;
        config.CreaturesTemplate.push_back(wolf);
        WorldConfigCacheService::Instance().SetCache(config);
        // Noting the sounds lets a test tell a show that presented something from one that found
        // nothing.
        InterfaceSound::SetPlayer([this](const std::string& sound) { sounds.push_back(sound); });
        canvas = DefaultCanvas();
        popup = MakePopup("Item Details", canvas->transform());
    }

    // Puts the text behind the sword's description key first and shows the sword second: the popup
    // copies the text during the show, so a later change of the table would not be seen by the
    // check.
    void Describe(const std::string& description) {
        ui_fixtures::UseTexts({{"sword_desc", description}});
        popup.presenter->SetItemId("sword");
    }

    engine::Canvas* canvas = nullptr;
    Popup popup;
    std::vector<std::string> sounds;
};

// Two popups share the default canvas and one serves a canvas of its own. The lookup returns the
// first of the two until it is destroyed, then the second, then null; the popup of the other
// canvas is unaffected throughout.
TEST_F(ItemDetailsPresenterTest, EachCallerGetsThePopupOfItsOwnCanvasAndNeverADestroyedOne) {
    GameObject* otherObject = GameObject::Create("Battle Canvas");
    engine::Canvas* other = otherObject->AddComponent<engine::Canvas>();
    Popup second = MakePopup("Battle Details", other->transform(), other);
    Popup later = MakePopup("Later Details", canvas->transform());
    engine::Canvas* unserved = GameObject::Create("Bare Canvas")->AddComponent<engine::Canvas>();

    EXPECT_EQ(ItemDetailsPresenter::GetPresenterByCanvas(canvas), popup.presenter);  // first to wake
    EXPECT_EQ(ItemDetailsPresenter::GetPresenterByCanvas(other), second.presenter);
    EXPECT_EQ(ItemDetailsPresenter::GetPresenterByCanvas(unserved), nullptr);
    EXPECT_EQ(ItemDetailsPresenter::GetPresenterByCanvas(nullptr), nullptr);

    // The lookup is asked straight after each Destroy, before a frame runs, and again after
    // RunFrames. A destroyed popup must be skipped in both states, or a caller could be handed a
    // dying object.
    engine::Object::Destroy(popup.presenter->gameObject());
    EXPECT_EQ(ItemDetailsPresenter::GetPresenterByCanvas(canvas), later.presenter);
    engine::Object::Destroy(later.presenter->gameObject());
    EXPECT_EQ(ItemDetailsPresenter::GetPresenterByCanvas(canvas), nullptr);
    RunFrames(1);
    EXPECT_EQ(ItemDetailsPresenter::GetPresenterByCanvas(canvas), nullptr);
    EXPECT_EQ(ItemDetailsPresenter::GetPresenterByCanvas(other), second.presenter);
}

TEST_F(ItemDetailsPresenterTest, APopupHidesWhenItWakesAndStaysRegisteredWhenItsWindowCloses) {
    EXPECT_FALSE(popup.Open());
    popup.presenter->SetItemId("sword");
    RunFrames(1);
    ASSERT_TRUE(popup.Open());
    engine::PointerEventData data(nullptr);
    popup.button->OnPointerClick(data);
    // A second of running time lets the closing finish before the window is checked.
    RunFor({1.0});
    EXPECT_FALSE(popup.Open());
    EXPECT_FALSE(WindowsService::Instance().HasOpenWindow());
    EXPECT_EQ(ItemDetailsPresenter::GetPresenterByCanvas(canvas), popup.presenter);
}

// The limit counts UTF-16 units, not bytes or characters, and the dots come on top of it. In the
// last case 79 letters and a two-unit emoji make 81 units; cutting at 80 would split the pair, so
// the text ends after 79 and the dots follow.
TEST_F(ItemDetailsPresenterTest, DescriptionsAreCutAtEightyUtf16Units) {
    const std::string cyrillic = "Ж";              // one unit, two bytes
    const std::string emoji = "\xF0\x9F\x90\xBA";  // two units, four bytes
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"80 ASCII shown whole", repeat("a", 80), repeat("a", 80)},
        {"81 ASCII cut", repeat("a", 81), repeat("a", 80) + "..."},
        {"80 Cyrillic (160 bytes) shown whole", repeat(cyrillic, 80), repeat(cyrillic, 80)},
        {"81 Cyrillic cut by units", repeat(cyrillic, 81), repeat(cyrillic, 80) + "..."},
        {"40 emoji are 80 units", repeat(emoji, 40), repeat(emoji, 40)},
        {"41 emoji cut after 40", repeat(emoji, 41), repeat(emoji, 40) + "..."},
        {"a pair across the limit is left out whole", repeat("a", 79) + emoji, repeat("a", 79) + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Describe(c.text);
        EXPECT_EQ(popup.description->text(), c.shown);
    }
    // 80 kept units and 3 dots make 83.
    EXPECT_EQ(Utf16Text::Length(repeat("a", 80) + "..."), 83u);
    // The sum is 1 for the stray byte, 1 for the Cyrillic letter and 2 for the emoji.
    EXPECT_EQ(Utf16Text::Length("\xFF" + cyrillic + emoji), 4u);  // a stray byte counts as one
}

TEST_F(ItemDetailsPresenterTest, AnItemShowsItsPositiveStatsInTableOrderAsAModalForcedSecondLevelWindow) {
    popup.presenter->SetItemId("sword");
    EXPECT_EQ(popup.header->itemId, "sword");
    EXPECT_TRUE(popup.DescriptionShown());
    EXPECT_FALSE(popup.header->CountActive());
    EXPECT_TRUE(popup.header->InfoBlockActive());
    EXPECT_TRUE(popup.rows->gameObject()->activeSelf());
    // The container starts with its single template row; two stats reuse that row and add one
    // more.
    ASSERT_EQ(popup.rows->childCount(), 2);
    EXPECT_EQ(popup.Row(0)->name, "health_label");
    EXPECT_EQ(popup.Row(0)->count, "10");
    EXPECT_EQ(popup.Row(1)->name, "regeneration_label");
    EXPECT_EQ(popup.Row(1)->count, "5");
    EXPECT_FALSE(popup.Row(0)->IconFrameActive());
    EXPECT_FALSE(popup.Row(1)->IconFrameActive());
    EXPECT_EQ(popup.presenter->transform()->GetSiblingIndex(), canvas->transform()->childCount() - 1);
    // Comparing the whole list also proves that one show plays the sound once.
    EXPECT_EQ(sounds, std::vector<std::string>{"KestromAudio / Window"});

    // An item without a positive stat hides the rows and leaves them as they were.
    popup.presenter->SetItemId("stone");
    // The container is hidden as a whole, so row 0 keeps its own active flag and the sword's old
    // label.
    EXPECT_FALSE(popup.rows->gameObject()->activeSelf());
    EXPECT_TRUE(popup.RowActive(0));
    EXPECT_EQ(popup.Row(0)->name, "health_label");
}

// Three windows compete with the popup. The waiting window is queued before the popup on the same
// level, yet the popup opens first once the blocker is gone, because it is forced. The window
// queued last then stays closed behind it.
TEST_F(ItemDetailsPresenterTest, TheItemPopupIsForcedAheadOfItsLevelAndHoldsTheOthersBack) {
    GameObject* blocker = GameObject::Create("Blocker", canvas->transform());
    // These windows start inactive so that activeSelf tells whether the service has opened them.
    blocker->SetActive(false);
    GameObject* waiting = GameObject::Create("Waiting", canvas->transform());
    waiting->SetActive(false);
    GameObject* later = GameObject::Create("Later", canvas->transform());
    later->SetActive(false);
    WindowsService& windows = WindowsService::Instance();
    windows.ShowWindow(blocker, WindowsService::ZERO_LEVEL, true);
    RunFrames(1);
    ASSERT_TRUE(blocker->activeSelf());
    windows.ShowWindow(waiting, WindowsService::SECOND_LEVEL, false);
    popup.presenter->SetItemId("sword");
    RunFrames(1);
    EXPECT_FALSE(popup.Open());  // the modal blocker holds it back

    blocker->SetActive(false);  // closes the blocker
    RunFrames(1);
    EXPECT_TRUE(popup.Open());
    EXPECT_FALSE(waiting->activeSelf());
    windows.ShowWindow(later, WindowsService::ZERO_LEVEL, false);
    RunFrames(1);
    EXPECT_FALSE(later->activeSelf());  // the popup is modal
}

// Rows come in a fixed order: health, physical resistance, physical attack, spell attack. The two
// attacks are labelled as damage, so PhysicalAttack 7 appears under "physical_damage_label" and
// SpellAttack 2 under "magical_damage_label".
TEST_F(ItemDetailsPresenterTest, ACreatureShowsItsFourBaseStatsWhateverTheirValues) {
    popup.presenter->SetCreatureId("wolf");
    EXPECT_EQ(popup.header->name, "Wolf");
    EXPECT_EQ(popup.header->icon, "creature_full/wolf");
    EXPECT_EQ(popup.description->text(), "A grey wolf.");
    EXPECT_TRUE(popup.DescriptionShown());
    EXPECT_FALSE(popup.header->CountActive());
    EXPECT_FALSE(popup.header->InfoBlockActive());
    // Four rows come from the one template row and three added ones.
    ASSERT_EQ(popup.rows->childCount(), 4);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"health_label", "0"},
        {"physical_resistance_label", "3"},
        {"physical_damage_label", "7"},
        {"magical_damage_label", "2"},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(popup.Row(i)->name, expected[static_cast<std::size_t>(i)].first);
        EXPECT_EQ(popup.Row(i)->count, expected[static_cast<std::size_t>(i)].second);
    }
    RunFrames(1);
    EXPECT_TRUE(popup.Open());
}

// The header shows the item that opens the chest, not the chest itself, and each row is one entry
// of the chest's contents. Unlike stat rows, these keep their icon frames.
TEST_F(ItemDetailsPresenterTest, AChestShowsItsKeyAndItsContentsWithUnknownItemsByTheirOwnText) {
    popup.presenter->SetChestId("gold_chest");
    EXPECT_EQ(popup.header->itemId, "key_gold");
    EXPECT_FALSE(popup.DescriptionShown());
    EXPECT_FALSE(popup.header->CountActive());
    EXPECT_FALSE(popup.header->InfoBlockActive());
    EXPECT_TRUE(popup.rows->gameObject()->activeSelf());
    ASSERT_EQ(popup.rows->childCount(), 2);
    EXPECT_EQ(popup.Row(0)->icon, "item/sword");
    EXPECT_EQ(popup.Row(0)->name, "Sword");
    // 12500 is shortened to whole thousands and the remaining 500 is dropped, while a small count
    // such as 3 is printed in full.
    EXPECT_EQ(popup.Row(0)->count, "12K");
    EXPECT_EQ(popup.Row(1)->icon, "item/unknown");
    EXPECT_EQ(popup.Row(1)->name, "Something");
    EXPECT_EQ(popup.Row(1)->count, "3");
    EXPECT_TRUE(popup.Row(0)->IconFrameActive());
    EXPECT_TRUE(popup.Row(1)->IconFrameActive());
    RunFrames(1);
    EXPECT_TRUE(popup.Open());
}

// ShowDetailInfo takes a std::any and picks the item and count by the type inside. A zero count is
// still written to the header as "0", but its block is hidden. An unsupported type, an empty id or
// an empty any changes nothing.
TEST_F(ItemDetailsPresenterTest, DetailObjectsShowTheirItemWithTheCountOnlyWhenItIsNotZero) {
    struct Case {
        const char* name;
        std::any detail;
        bool shows;
        std::string count;  // as shown on the header
        bool countVisible;
    };
    SubclassDailyRewards daily;
    daily.RewardId = "sword";
    daily.Count = 4;
    const Case cases[] = {
        {"reward of 0", SubclassReward{0, "sword"}, true, "0", false},
        {"reward of 12", SubclassReward{12, "sword"}, true, "12", true},
        {"spending", SubclassSpend{7, "sword"}, true, "7", true},
        {"daily reward", daily, true, "4", true},
        // Nothing shown: the header is left as it was authored.
        {"another type", std::string("sword"), false, "", true},
        {"reward without id", SubclassReward{5, ""}, false, "", true},
        {"nothing", std::any(), false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new popup per case is needed because a case that shows nothing leaves the header
        // alone; on a shared popup the previous sword would still be there.
        Popup fresh = MakePopup(std::string("Details ") + c.name, canvas->transform());
        fresh.presenter->ShowDetailInfo(c.detail);
        EXPECT_EQ(fresh.header->itemId, c.shows ? "sword" : "");
        EXPECT_EQ(fresh.header->count, c.count);
        EXPECT_EQ(fresh.header->CountActive(), c.countVisible);
        // Removed so that popups of earlier cases do not pile up on the canvas.
        engine::Object::Destroy(fresh.presenter->gameObject());
    }
}

TEST_F(ItemDetailsPresenterTest, EveryShowPutsTheDefaultButtonLabelBack) {
    auto* label = popup.buttonLabel->GetComponent<VLocalizationText>();
    // An id the configuration does not know shows nothing, but the label is reset all the same.
    popup.presenter->SetCustomBottonLabelKey("button_take");
    popup.presenter->SetChestId("no_such_chest");
    popup.presenter->SetItemId("no_such_item");
    popup.presenter->SetCreatureId("no_such_creature");
    EXPECT_EQ(label->KeyLocalization(), "button_ok");
    // No sound and no open window: an unknown id asks for no window at all.
    EXPECT_TRUE(sounds.empty());
    RunFrames(1);
    EXPECT_FALSE(popup.Open());

    popup.presenter->SetItemId("sword");
    popup.presenter->SetCustomBottonLabelKey("button_take");  // as the daily rewards do after the show
    RunFrames(1);
    ASSERT_TRUE(popup.Open());
    EXPECT_EQ(popup.buttonLabel->text(), "Take");
    // A new show on the open popup also drops the custom label.
    popup.presenter->SetCreatureId("wolf");
    EXPECT_EQ(popup.buttonLabel->text(), "OK");
    popup.presenter->SetCustomBottonLabelKey("button_take");
    // An empty key means the default label, so "Take" turns back into "OK" without another show.
    popup.presenter->SetCustomBottonLabelKey("");
    EXPECT_EQ(popup.buttonLabel->text(), "OK");
}

}  // namespace
