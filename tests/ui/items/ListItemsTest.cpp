/*
 * Checks the item tiles and their presenter, the selectable list row, and the user plate built on
 * the same icon loaders. The first fixture replaces both sprite loaders with ones that answer at
 * once, so a sprite's name tells which path was asked for and most checks need no frames. Tiles
 * are assembled by hand, part by part, and a presenter on the same object fills whatever parts the
 * tile has. The row tests have their own fixture with two toggles in one group, where hiding the
 * list hides both rows. The user plate fixture extends the first to share its loaders and texts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/storage/DataStorageService.h"
#include "core/text/LocalizationService.h"
#include "creatures/InventoryService.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "net/api/SubclassTranslation.h"
#include "support/TestHost.h"
#include "ui/hooks/InterfaceIcons.h"
#include "ui/items/ItemHelper.h"
#include "ui/items/ListItem.h"
#include "ui/items/ListItemCount.h"
#include "ui/items/ListItemFull.h"
#include "ui/items/ListItemPresenter.h"
#include "ui/widgets/ListItemToggle.h"
#include "ui/widgets/UserPresenter.h"

namespace {

using engine::GameObject;

// A null image and an image without a sprite both give an empty string, so a check against "" does
// not tell them apart.
std::string SpriteName(const engine::Image* image) {
    return image && image->sprite() ? image->sprite()->name() : "";
}

// Icons and borders arrive at once, each a sprite named after its path.
class ListItemsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // This loader writes the sprite into the image itself, while the border loader below hands
        // its sprite to a callback.
        InterfaceIcons::SetLoader([](engine::Image* image, const std::string& icon) {
            image->SetSprite(engine::Sprite::Create(icon, {1, 1}));
        });
        ItemHelper::SetSpriteLoader(
            [](const std::string& path, std::function<void(ItemHelper::Sprite)> done) {
                done(engine::Sprite::Create(path, {1, 1}));
            });
        InventoryService::Instance().SetupItems({});

        SubclassTranslation translation;
        translation.Key = "en";
        // The last two entries serve the user plate tests, which inherit this set-up: one is shown
        // for an empty nick, the other for a creature's name.
        translation.LanguageValues = {{"item_tag_part", "Part"}, {"item_tag_wear", "Wear"},
                                      {"item_tag_all", "All"},   {"ring_name", "Ring"},
                                      {"chest_gem", "A gem"},    {"default_nick_localize", "Stranger"},
                                      {"npc_wolf", "Grey wolf"}};
        LocalizationService::Instance().SetTranslation(translation);
    }
    void TearDown() override {
        // The border loader is dropped before the base class takes the engine down.
        ItemHelper::SetSpriteLoader(nullptr);
        EngineTest::TearDown();
    }

    template <class View>
    View* Tile(bool withInfo = true) {
        // Builds only the parts that the view type can hold. A ListItemFull is also a
        // ListItemCount, so it passes both type checks and gets a count as well as a name;
        // withInfo matters for that type alone.
        GameObject* root = GameObject::Create("Tile");
        auto* view = root->AddComponent<View>();
        view->SetIconImage(GameObject::Create("Icon", root->transform())->AddComponent<engine::Image>());
        view->SetBorderImage(GameObject::Create("Border", root->transform())->AddComponent<engine::Image>());
        // The check has to be made at compile time: for a plain ListItem the branch is discarded,
        // so that type need not have a count setter.
        if constexpr (std::is_base_of_v<ListItemCount, View>)
            view->SetCountText(GameObject::Create("Count", root->transform())->AddComponent<engine::Text>());
        if constexpr (std::is_base_of_v<ListItemFull, View>) {
            view->SetNameText(GameObject::Create("Name", root->transform())->AddComponent<engine::Text>());
            if (withInfo)
                view->SetInfoText(
                    GameObject::Create("Info", root->transform())->AddComponent<engine::Text>());
        }
        return view;
    }
    static ListItemPresenter* PresenterOn(engine::Component* view) {
        // The view must already be on this object, because the presenter looks for its tile among
        // the components next to it.
        return view->gameObject()->AddComponent<ListItemPresenter>();
    }
    // The name is the same key for every item, so a tile filled from one shows "Ring" whatever its
    // id.
    static SubclassConsumableItems Item(std::string id, std::string rarity, std::vector<std::string> types) {
        SubclassConsumableItems item;
        item.Id = std::move(id);
        item.Name = "ring_name";
        item.Rarity = std::move(rarity);
        item.Types = std::move(types);
        return item;
    }
};

// A tile answers to its own type and to the types it extends, but not to a deeper one: the counted
// tile is found as View and ViewCount, while ViewFull stays null.
TEST_F(ListItemsTest, ThePresenterFindsEveryTileOfTheChainByItsBaseType) {
    auto* plain = Tile<ListItem>();
    auto* counted = Tile<ListItemCount>();
    auto* full = Tile<ListItemFull>();
    ListItemPresenter* onPlain = PresenterOn(plain);
    ListItemPresenter* onCounted = PresenterOn(counted);
    ListItemPresenter* onFull = PresenterOn(full);
    EXPECT_EQ(onPlain->View(), plain);
    EXPECT_EQ(onPlain->ViewCount(), nullptr);
    EXPECT_EQ(onPlain->ViewFull(), nullptr);
    EXPECT_EQ(onCounted->View(), counted);
    EXPECT_EQ(onCounted->ViewCount(), counted);
    EXPECT_EQ(onCounted->ViewFull(), nullptr);
    EXPECT_EQ(onFull->View(), full);
    EXPECT_EQ(onFull->ViewCount(), full);
    EXPECT_EQ(onFull->ViewFull(), full);

    // An object without any tile gives a null view, and Setup has to cope with that.
    auto* none = GameObject::Create("Bare")->AddComponent<ListItemPresenter>();
    EXPECT_EQ(none->View(), nullptr);
    none->Setup(5, Item("ring", "rare", {"wear"}));  // nothing to fill, nothing fails
}

// The details views reach tiles through IItemTile; a tile without a part ignores it.
TEST_F(ListItemsTest, ThePresenterIsTheTileTheDetailsViewsFill) {
    auto* full = Tile<ListItemFull>();
    IItemTile* tile = PresenterOn(full);
    // Filled through the interface only; the checks then read the tile itself to show that both
    // lead to the same parts.
    tile->SetName("Ring");
    tile->SetCount(12);
    EXPECT_EQ(full->NameText()->text(), "Ring");
    EXPECT_EQ(tile->CountText(), full->CountText());
    EXPECT_EQ(tile->CountText()->text(), "12");
    EXPECT_EQ(tile->InfoText(), full->InfoText());
    EXPECT_EQ(tile->IconImage(), full->IconImage());

    IItemTile* plain = PresenterOn(Tile<ListItem>());
    // A plain tile has neither name nor count, so both calls must pass without effect.
    plain->SetName("Ring");
    plain->SetCount(3);
    EXPECT_EQ(plain->CountText(), nullptr);
    EXPECT_EQ(plain->InfoText(), nullptr);
}

// The border and the info line read the tags differently. A "part" tag anywhere in the list picks
// the part border, while the info line follows the first tag: {"wear", "part"} gives the part
// border with "Wear". An empty list gives the ordinary border and "All".
TEST_F(ListItemsTest, TagsChooseTheBorderAndTheInfoLine) {
    struct Case {
        std::vector<std::string> types;
        std::string border;
        std::string info;
    };
    const std::string items = "Assets/ResourcesNotEmbeded/UI/Sprites/2.0/Universal/Items/";
    const std::vector<Case> cases = {
        {{"part"}, items + "part_border_rare", "Part"},
        {{"wear", "part"}, items + "part_border_rare", "Wear"},
        {{}, items + "border_rare", "All"},
        {{"wear"}, items + "border_rare", "Wear"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info + " " + c.border);
        auto* full = Tile<ListItemFull>();
        // The presenter shortens the count, so 12500 shows as "12K" and the remaining 500 is not
        // shown.
        PresenterOn(full)->Setup(12500, Item("ring", "rare", c.types));
        EXPECT_EQ(SpriteName(full->IconImage()), "item/ring");
        EXPECT_EQ(SpriteName(full->BorderImage()), c.border);
        EXPECT_EQ(full->NameText()->text(), "Ring");
        EXPECT_EQ(full->InfoText()->text(), c.info);
        EXPECT_EQ(full->CountText()->text(), "12K");
    }
    // An unknown rarity borrows the common set.
    auto* other = Tile<ListItem>();
    PresenterOn(other)->Setup(Item("ring", "mythic", {}));
    EXPECT_EQ(SpriteName(other->BorderImage()), items + "border_common");
}

TEST_F(ListItemsTest, PlainTilesAndTilesWithoutInfoTakeWhatTheyHave) {
    auto* plain = Tile<ListItem>();
    // The reward's count of 7 and the "wear" tag have no place on a plain tile; icon and border
    // are still set.
    PresenterOn(plain)->Setup(SubclassReward{7, "ring"}, Item("ring", "epic", {"wear"}));
    EXPECT_EQ(SpriteName(plain->IconImage()), "item/ring");
    EXPECT_NE(SpriteName(plain->BorderImage()).find("border_epic"), std::string::npos);

    auto* noInfo = Tile<ListItemFull>(false);
    // Written straight to the tile, with no info text to receive it, so the call must do nothing.
    noInfo->SetInfo("ignored");
    PresenterOn(noInfo)->Setup(SubclassSpend{2500000, "ring"}, Item("ring", "epic", {"wear"}));
    EXPECT_EQ(noInfo->InfoText(), nullptr);
    EXPECT_EQ(noInfo->NameText()->text(), "Ring");
    // Millions are shortened in the same way: 2500000 shows as "2M".
    EXPECT_EQ(noInfo->CountText()->text(), "2M");

    auto* counted = Tile<ListItemCount>();
    // The tile's own SetCount writes all the digits; the short form appears when the presenter's
    // Setup fills the tile.
    counted->SetCount(12500);
    EXPECT_EQ(counted->CountText()->text(), "12500");
}

// With a null item the entry supplies the rest: its rarity picks the border and its text key gives
// the name. Its id does not lead to an icon, so "gem" still shows the unknown one.
TEST_F(ListItemsTest, AChestEntryWithoutAnItemShowsTheUnknownIcon) {
    SubclassChestDescription entry;
    entry.Count = 12500;
    entry.Id = "gem";
    entry.Rarity = "magic";
    entry.Text = "chest_gem";
    auto* full = Tile<ListItemFull>();
    PresenterOn(full)->Setup(entry, nullptr);
    EXPECT_EQ(SpriteName(full->IconImage()), "item/unknown");
    EXPECT_EQ(SpriteName(full->BorderImage()),
              "Assets/ResourcesNotEmbeded/UI/Sprites/2.0/Universal/Items/border_magic");
    EXPECT_EQ(full->NameText()->text(), "A gem");
    EXPECT_EQ(full->CountText()->text(), "12K");

    // With an item, the item shows and the entry's count.
    const SubclassConsumableItems ring = Item("ring", "rare", {"wear"});
    PresenterOn(Tile<ListItemFull>())->Setup(entry, &ring);
    auto* withItem = Tile<ListItemFull>();
    PresenterOn(withItem)->Setup(entry, &ring);
    // The item's icon and name win over the entry's text, and only the count of 12500 comes from
    // the entry.
    EXPECT_EQ(SpriteName(withItem->IconImage()), "item/ring");
    EXPECT_EQ(withItem->NameText()->text(), "Ring");
    EXPECT_EQ(withItem->CountText()->text(), "12K");
}

TEST_F(ListItemsTest, WithoutAnInstalledLoaderIconsComeFromTheAssetBundles) {
    // Null takes away the loader from SetUp and brings back the built-in path through the asset
    // bundles.
    InterfaceIcons::SetLoader(nullptr);
    auto* tile = Tile<ListItem>();
    tile->SetIcon("item/ring");
    // The load does not finish inside SetIcon, so frames have to pass before its failure can be
    // found in the log.
    RunFrames(2);
    // No catalogue is loaded here: the manager's failure is only logged, the tile stays as it was.
    EXPECT_TRUE(HasLog("while loading icon item/ring")) << Host().LogText();
    EXPECT_EQ(SpriteName(tile->IconImage()), "");
}

// Two rows share one toggle group under a common list object. Switching the list off makes both
// rows inactive in the hierarchy while their own flags stay on.
class ListItemToggleTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        list = GameObject::Create("List");
        group = list->AddComponent<engine::ToggleGroup>();
        // Lets the group have no toggle on, which is the state the tests start from.
        group->SetAllowSwitchOff(true);
        for (int i = 0; i < 2; ++i) {
            GameObject* rowObject = GameObject::Create("Row" + std::to_string(i), list->transform());
            // The row is put together while inactive, so that it is enabled only after its toggle
            // and group are in place.
            rowObject->SetActive(false);
            auto* toggle = rowObject->AddComponent<engine::Toggle>();
            // Set explicitly so that a test can tell the row's temporary None from the value it
            // has to put back.
            toggle->SetToggleTransition(engine::Toggle::ToggleTransition::Fade);
            toggle->SetGroup(group);
            auto* row = rowObject->AddComponent<ListItemToggle>();
            row->SetToggle(toggle);
            rowObject->SetActive(true);
            rows.push_back(row);
        }
    }
    GameObject* list = nullptr;
    engine::ToggleGroup* group = nullptr;
    std::vector<ListItemToggle*> rows;
};

// A hidden row in a group stores the requested state instead of touching its toggle, and a later
// request overwrites an earlier one. Enabling the row applies the stored state and clears it, so
// true, false, true while hidden ends as a single change to on.
TEST_F(ListItemToggleTest, AHiddenGroupedRowAppliesOnlyItsLastRequestWhenShown) {
    ListItemToggle* row = rows[0];
    ASSERT_TRUE(row->IsActive());
    int changes = 0;
    auto handle = row->OnValueChanged().Add([&](ListItemToggle* from) {
        EXPECT_EQ(from, row);
        // The row's own write goes without the transition (the group's switching-off does not).
        if (changes == 0) {
            // The first change is the row's own write, when the fade must be off. The second comes
            // later, from the group, and is not checked for this.
            EXPECT_EQ(from->Toggle()->toggleTransition(), engine::Toggle::ToggleTransition::None);
        }
        ++changes;
    });

    list->SetActive(false);
    EXPECT_FALSE(row->IsActive());
    row->SetIsSelected(true);
    EXPECT_FALSE(row->IsSelected());  // the toggle is left alone while hidden
    row->SetIsSelected(false);
    row->SetIsSelected(true);
    // An empty optional means that nothing is waiting, which is different from a stored false.
    EXPECT_EQ(row->RememberedSelection(), std::optional<bool>(true));
    RunFrames(2);
    // Passing frames do not apply the request; only showing the row does.
    EXPECT_FALSE(row->IsSelected());
    EXPECT_EQ(changes, 0);

    list->SetActive(true);
    // No frame runs in between, so the request is applied within SetActive itself.
    EXPECT_TRUE(row->IsSelected());  // applied on enabling, once, without the fade
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(row->RememberedSelection(), std::nullopt);
    EXPECT_EQ(row->Toggle()->toggleTransition(), engine::Toggle::ToggleTransition::Fade);

    // Shown and grouped: at once, and the group's rules hold.
    rows[1]->SetIsSelected(true);
    EXPECT_TRUE(rows[1]->IsSelected());
    // Turning on the second row makes the group turn this one off, which is the second change
    // counted below.
    EXPECT_FALSE(row->IsSelected());
    list->SetActive(false);
    list->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(changes, 2);  // nothing remembered is applied again
    // The handler refers to locals of this test, so it is removed before they go out of scope.
    handle.Dispose();
}

// Being hidden is not enough for a request to be stored; the toggle must also belong to a group.
// Without one the write goes straight through and nothing is remembered.
TEST_F(ListItemToggleTest, AnUngroupedHiddenRowChangesAtOnce) {
    ListItemToggle* row = rows[0];
    row->Toggle()->SetGroup(nullptr);
    list->SetActive(false);
    row->SetIsSelected(true);
    EXPECT_TRUE(row->IsSelected());
    EXPECT_EQ(row->RememberedSelection(), std::nullopt);
}

TEST_F(ListItemToggleTest, ADestroyedRowRemovesOnlyItsOwnListener) {
    ListItemToggle* row = rows[0];
    engine::Toggle* toggle = row->Toggle();
    int others = 0;
    toggle->onValueChanged().AddListener([&](bool) { ++others; });
    // One listener is the row's own and the other is the test's.
    ASSERT_EQ(toggle->onValueChanged().RuntimeListenerCount(), 2);
    // Destroys the row component alone; the toggle stays on the object and can still be switched.
    engine::Object::Destroy(row);
    EXPECT_EQ(toggle->onValueChanged().RuntimeListenerCount(), 1);
    toggle->SetIsOn(true);
    // The toggle was off, so switching it on is a real change and the remaining listener hears it
    // once.
    EXPECT_EQ(others, 1);
}

TEST_F(ListItemToggleTest, InteractableChangesWithoutAFade) {
    ListItemToggle* row = rows[0];
    engine::ColorBlock colors = row->Toggle()->colors();
    colors.fadeDuration = 0.3f;
    row->Toggle()->SetColors(colors);
    row->SetIsInteractable(false);
    EXPECT_FALSE(row->IsInteractable());
    // Switching interactability must leave the toggle's own fade time as it was set, here 0.3.
    EXPECT_FLOAT_EQ(row->Toggle()->colors().fadeDuration, 0.3f);
}

class UserPresenterTest : public ListItemsTest {
protected:
    void SetUp() override {
        ListItemsTest::SetUp();
        GameObject* root = GameObject::Create("Plate");
        // The emblem sits inside a block of its own, so the plate can hide the whole block or only
        // the picture in it.
        GameObject* block = GameObject::Create("EmblemBlock", root->transform());
        emblem = GameObject::Create("Emblem", block->transform())->AddComponent<engine::Image>();
        name = GameObject::Create("Name", root->transform())->AddComponent<engine::Text>();
        position = GameObject::Create("Position", root->transform())->AddComponent<engine::Text>();
        avatar = GameObject::Create("Avatar", root->transform())->AddComponent<engine::Image>();
        plate = root->AddComponent<UserPresenter>();
        // The sprites are given in order of place, so place 1 takes the first and place 3 the
        // last.
        plate->Configure(name, avatar, position, emblem,
                         {engine::Sprite::Create("top1", {1, 1}), engine::Sprite::Create("top2", {1, 1}),
                          engine::Sprite::Create("top3", {1, 1})});
    }
    static SubclassUser User(std::string nick, std::string avatar, int uid) {
        SubclassUser user;
        user.Nick = std::move(nick);
        user.Avatar = std::move(avatar);
        user.Uid = uid;
        return user;
    }
    GameObject* Block() const { return emblem->transform()->parent()->gameObject(); }

    UserPresenter* plate = nullptr;
    engine::Image* emblem = nullptr;
    engine::Text* name = nullptr;
    engine::Text* position = nullptr;
    engine::Image* avatar = nullptr;
};

// Places below 1 hide the whole block. Places 1 to 3 show their own sprite, and a lower rank such
// as 17 keeps the block with its position but hides the emblem.
TEST_F(UserPresenterTest, ThePlaceChoosesTheEmblem) {
    struct Case {
        int place;
        bool block;
        bool emblemShown;
        std::string sprite;
    };
    for (const Case& c : {Case{0, false, true, ""}, Case{-2, false, true, ""}, Case{1, true, true, "top1"},
                          Case{3, true, true, "top3"}, Case{17, true, false, "top3"}}) {
        // One plate serves all the cases in order, so the case for 17 starts with the "top3"
        // sprite left by the case before it.
        SCOPED_TRACE(c.place);
        plate->Setup(User("Ann", "elf", 7), c.place, false);
        EXPECT_EQ(position->text(), std::to_string(c.place));
        EXPECT_EQ(Block()->activeSelf(), c.block);
        // With the block hidden the emblem's state does not matter, so the last two values of
        // those cases are not read.
        if (c.block) {
            EXPECT_EQ(emblem->gameObject()->activeSelf(), c.emblemShown);
            EXPECT_EQ(SpriteName(emblem), c.sprite);
        }
    }
}

// Both the flag and a negative id are needed to count as a creature. Id -5 with the flag gives the
// translated name and the creature icon; -5 without it, or 7 with it, gives the nick as it stands
// and an ordinary avatar.
TEST_F(UserPresenterTest, NonPlayerCharactersAreLocalizedAndShowACreature) {
    struct Case {
        int uid;
        bool isNpc;
        std::string name;
        std::string icon;
    };
    for (const Case& c :
         {Case{-5, true, "Grey wolf", "creature/wolf"}, Case{-5, false, "npc_wolf", "avatars/wolf"},
          Case{7, true, "npc_wolf", "avatars/wolf"}}) {
        SCOPED_TRACE(c.uid);
        plate->Setup(User("npc_wolf", "wolf", c.uid), 4, c.isNpc);
        EXPECT_EQ(name->text(), c.name);
        EXPECT_EQ(SpriteName(avatar), c.icon);
    }
    // An empty nick falls back to the translated default name.
    plate->Setup(User("", "elf", 7), 4, false);
    EXPECT_EQ(name->text(), "Stranger");
}

// Rich text is turned off for a typed nick, or "<size=300>x" would change how the name is drawn
// instead of being read. Translated names, the default one included, keep it on.
TEST_F(UserPresenterTest, APlayersNickIsShownAsTypedAndTheLocalizedNamesKeepTheirTags) {
    struct Case {
        const char* nick;
        int uid;
        bool isNpc;
        std::string shown;
        bool richText;
    };
    // The cases switch between the two kinds on one plate, so Setup has to set the flag each time
    // in both directions. The "<b>" case has the creature flag with a positive id and is still
    // treated as a player.
    for (const Case& c : {Case{"<size=300>x", 7, false, "<size=300>x", false},
                          Case{"<b>", 7, true, "<b>", false}, Case{"npc_wolf", -5, true, "Grey wolf", true},
                          Case{"", 7, false, "Stranger", true}, Case{"<i>Ann", 8, false, "<i>Ann", false}}) {
        SCOPED_TRACE(c.nick);
        plate->Setup(User(c.nick, "elf", c.uid), 4, c.isNpc);
        EXPECT_EQ(name->text(), c.shown);
        EXPECT_EQ(name->richText(), c.richText);
    }
}

TEST_F(UserPresenterTest, AnEmptyAvatarTakesTheStoredHero) {
    plate->Setup(User("Ann", "", 7), 1, false);
    // With nothing stored under the hero key, the male hero is the default.
    EXPECT_EQ(SpriteName(avatar), "avatars/hero_male");
    DataStorageService::Instance().Set<std::string>("HERO_KEY", "hero_female", false);
    // The stored hero is read at each Setup, so the same user now gets the new picture.
    plate->Setup(User("Ann", "", 7), 1, false);
    EXPECT_EQ(SpriteName(avatar), "avatars/hero_female");
}

// A press is not replayed to late subscribers: the first one hears both presses, the second only
// the one made after it joined.
TEST_F(UserPresenterTest, PressesReachTheSubscribersOfThatMoment) {
    int first = 0;
    int second = 0;
    auto a = plate->OnPressedAsObservable().Subscribe([&](rx::Unit) { ++first; });
    plate->OnClickAvatarHandler();
    auto b = plate->OnPressedAsObservable().Subscribe([&](rx::Unit) { ++second; });
    plate->OnClickAvatarHandler();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    // Both subscriptions refer to the local counters, so they end before the counters do.
    a.Dispose();
    b.Dispose();
}

}  // namespace
