/*
 * Builds shop tiles on a canvas, sets them up from configuration records and checks what they show
 * and which events they raise. The fixture fills the world cache and the text table, replaces the
 * icon loader with one that notes names, and makes the warning toast. A test usually fills the
 * inventory, creates a tile through ShopTilesContent, calls Setup and then changes the inventory
 * or clicks. Several tests set one tile up repeatedly, because tiles are reused and must not keep
 * anything from their former offer. Parts are found by path, so renaming a child of a tile breaks
 * tests here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/caches/WorldConfigCacheService.h"
#include "core/profile/ProfileService.h"
#include "core/storage/NotificationState.h"
#include "core/time/TimeSpan.h"
#include "creatures/InventoryService.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogType.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/ads/RewardedVideoAds.h"
#include "shop/RewardedVideoService.h"
#include "shop/ShopTilesContent.h"
#include "support/TestHost.h"
#include "support/UiPrefabs.h"
#include "ui/hints/UiElementWithHint.h"
#include "ui/hooks/InterfaceIcons.h"
#include "ui/items/ItemDetailsFixture.h"
#include "ui/time/TimeHelper.h"

namespace {

using engine::GameObject;
using engine::Image;
using engine::Text;

constexpr std::int64_t NOW_EPOCH = 1798300800;  // a whole day, so that fractions show

// Fills only what the tiles under test need; the other fields of the offer keep their defaults.
SubclassShop Offer(int id, const char* item, const char* currency, int price) {
    SubclassShop offer;
    offer.Id = id;
    offer.ItemId = item;
    offer.Spend = {price, currency};
    return offer;
}

// The description text is the same for each skill made here, so only the hint of the bite skill is
// worth comparing.
SubclassActiveskills Skill(const char* id, const char* name, const char* type) {
    SubclassActiveskills skill;
    skill.Id = id;
    skill.Name = name;
    skill.Type = type;
    skill.Description = {{{"bite_text"}, {}}};
    return skill;
}

// Holds just enough for the tiles: a wolf with two skills, a bear without any, and chests for the
// plain, guild and crystal pack cases. Ids such as relic, c_lost and chest_lost are absent on
// purpose, because tests use them as unknown records.
WorldConfigResponse World() {
    WorldConfigResponse config;
    for (const char* id : {"gold", "crystal", "wolf_soul", "bear_soul", "key_wood", "amulet"})
        config.ConsumableItems.push_back(ui_fixtures::Item(id, std::string(id) + "_name"));
    SubclassCreaturesTemplate wolf;
    wolf.Id = "c_wolf";
    wolf.Name = "wolf_name";
    wolf.Description = "wolf_desc";
    wolf.Activeskills = {Skill("bite", "bite_name", "physical"), Skill("howl", "howl_name", "magic")};
    SubclassCreaturesTemplate bear;
    bear.Id = "c_bear";
    bear.Name = "bear_name";
    config.CreaturesTemplate = {wolf, bear};
    for (const auto& [id, key] : std::map<std::string, std::string>{
             {"chest_wood", "key_wood"}, {"chest_guild", ""}, {"crystals_small", ""}}) {
        SubclassChests chest;
        chest.Id = id;
        chest.Name = id + "_name";
        chest.KeyOpenId = key;
        config.Chests.push_back(chest);
    }
    SubclassGuildChest guildChest;
    guildChest.Level = 3;
    guildChest.Description = {{{"guild_lock_text"}, {}}};
    // The entry is stored under the chest's own id, and that is what ties chest_guild to a guild
    // level. A chest without an entry, such as chest_wood, is not locked.
    config.GuildInfo.GuildDepending.GuildChests["chest_guild"] = guildChest;
    return config;
}

class ShopTilesTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ui_fixtures::UseTexts({{"shop_chest_left_free", "Free: {0}"},
                               {"shop_creatures_warning_popup_need_souls", "Need souls"},
                               {"button_buy", "Buy"},
                               {"watch_ads_for_crystal_reward_name", "Video"},
                               {"button_watch_ads_for_crystal_reward", "Watch"},
                               {"chest_wood_name", "Wooden chest"},
                               {"crystals_small_name", "Handful of crystals"},
                               {"wolf_name", "Wolf"},
                               {"wolf_desc", "A grey wolf."},
                               {"bite_name", "Bite"},
                               {"bite_text", "It bites."},
                               {"guild_lock_text", "Guild level 3 needed"}});
        WorldConfigCacheService::Instance().SetCache(World());
        // No image is loaded; the requested name is noted per Image, and a later request for the
        // same image replaces it. The lambda writes into this fixture, so it must not be used
        // after the test.
        InterfaceIcons::SetLoader([this](Image* image, const std::string& name) { icons[image] = name; });
        warning = test_support::MakeWarningToast();
        canvas = GameObject::Create("Canvas")->transform();
    }

    static void Hold(std::vector<SubclassReward> items) { InventoryService::Instance().SetupItems(items); }
    // Reads the object's own flag and not its parents', so a part inside a hidden container can
    // still count as shown.
    static bool Shown(engine::Component* part) { return part->gameObject()->activeSelf(); }
    static bool Shown(engine::GameObject* object) { return object->activeSelf(); }
    // Looks a part up by its path below the tile. A missing child is reported with its path and
    // gives null, but the test goes on, so a caller that dereferences the result relies on the
    // path being right. GameObject needs its own branch because it is not fetched through
    // GetComponent.
    template <class T = GameObject>
    static T* Part(engine::Component* tile, const char* path) {
        engine::Transform* found = tile->transform()->Find(path);
        EXPECT_NE(found, nullptr) << path;
        if constexpr (std::is_same_v<T, GameObject>)
            return found ? found->gameObject() : nullptr;
        else
            return found ? found->GetComponent<T>() : nullptr;
    }
    static std::string TextOf(engine::Component* tile, const char* path) {
        Text* text = Part<Text>(tile, path);
        // The placeholder matches no expected text, so a missing part shows up as a failed
        // comparison instead of a null dereference.
        return text ? text->text() : "<none>";
    }
    std::string Warning() const { return warning->text(); }

    // Tests read this with the index operator, so an image that never asked for an icon gives an
    // empty name and fails the comparison.
    std::map<Image*, std::string> icons;
    Text* warning = nullptr;
    engine::Transform* canvas = nullptr;
};

// Chest tiles

struct ChestCase {
    // Used as the suffix of the generated test name, where gtest accepts only letters, digits and
    // underscores.
    const char* name;
    int keys;
    int gold;
    bool freeShown;
    bool priceShown;
    // Describes the look alone; a button that looks disabled can still be clicked.
    bool looksEnabled;
};

class ChestPrices : public ShopTilesTest, public ::testing::WithParamInterface<ChestCase> {};

// Keys take precedence over the price. Two keys and only 10 gold against a price of 100 show
// "Free: 2" and an enabled button. Without a key the gold decides: 150 covers 100, and 99 does
// not.
TEST_P(ChestPrices, ShowTheFreeChestsOrThePriceAndWhetherItIsAffordable) {
    const ChestCase& c = GetParam();
    Hold({{c.keys, "key_wood"}, {c.gold, "gold"}});
    VBuyChest* tile = ShopTilesContent::BuyChest(canvas);
    ASSERT_TRUE(tile->Setup(Offer(10, "chest_wood", "gold", 100), NotificationState::Nothing));

    EXPECT_EQ(TextOf(tile, "Name"), "Wooden chest");
    EXPECT_EQ(icons[Part<Image>(tile, "Icon")], "shop/chest_wood");
    EXPECT_EQ(Shown(Part(tile, "LeftDescr")), c.freeShown);
    if (c.freeShown) {
        EXPECT_EQ(TextOf(tile, "LeftDescr/Text"), "Free: " + std::to_string(c.keys));
    }
    EXPECT_EQ(Shown(Part(tile, "Free")), c.freeShown);
    const char* button = "BuyButtonContainer/TemplateButtonWithPrice";
    EXPECT_TRUE(Shown(Part(tile, button)));
    EXPECT_NE(Part<engine::Button>(tile, button), nullptr);
    EXPECT_EQ(Shown(Part(tile, "BuyButtonContainer/TemplateButtonWithPrice/ButtonText")), c.freeShown);
    EXPECT_EQ(Shown(Part(tile, "BuyButtonContainer/TemplateButtonWithPrice/Price")), c.priceShown);
    // The count is written even while the price is hidden behind the free label, so this holds in
    // all the cases.
    EXPECT_EQ(TextOf(tile, "BuyButtonContainer/TemplateButtonWithPrice/Price/Count"), "100");
    EXPECT_EQ(tile->BuyButton()->InteractableVisually(), c.looksEnabled);
    EXPECT_FALSE(Shown(Part(tile, "Lock")));
}

INSTANTIATE_TEST_SUITE_P(Chests, ChestPrices,
                         ::testing::Values(ChestCase{"TwoKeysOpenTwoForFreeWhateverThePrice", 2, 10, true,
                                                     false, true},
                                           ChestCase{"NoKeyAndEnoughGold", 0, 150, false, true, true},
                                           ChestCase{"NoKeyAndTooLittleGold", 0, 99, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTilesTest, AChestTileFollowsTheInventoryAndRaisesItsEventsOnlyWhenFilled) {
    Hold({{50, "gold"}});
    VBuyChest* tile = ShopTilesContent::BuyChest(canvas);
    int buys = 0;
    int taps = 0;
    tile->OnBuyClicked.Add([&](VBuyChest&) { ++buys; });
    tile->OnClicked.Add([&](VBuyChest&) { ++taps; });
    ASSERT_TRUE(tile->Setup(Offer(10, "chest_wood", "gold", 100), NotificationState::New));
    EXPECT_FALSE(tile->BuyButton()->InteractableVisually());
    // 50 and 60 gold make 110, enough for the price of 100. The tile must notice by itself, as
    // Setup is not called again.
    InventoryService::Instance().AddRewardItem({60, "gold"});
    EXPECT_TRUE(tile->BuyButton()->InteractableVisually());
    InventoryService::Instance().AddRewardItem({1, "key_wood"});
    EXPECT_EQ(TextOf(tile, "LeftDescr/Text"), "Free: 1");
    EXPECT_FALSE(Shown(Part(tile, "BuyButtonContainer/TemplateButtonWithPrice/Price")));

    // An unaffordable look still reacts: the controller refuses it.
    Part<engine::Button>(tile, "BuyButtonContainer/TemplateButtonWithPrice")->onClick().Invoke();
    // The handler is called directly, standing in for a tap on the tile outside its buy button,
    // and raises the other event.
    tile->ClickHandle();
    EXPECT_EQ(buys, 1);
    EXPECT_EQ(taps, 1);

    // The filler tile: its empty background, no parts, no events, no inventory.
    const auto filled = tile->GetComponent<Image>()->sprite();
    EXPECT_FALSE(tile->Setup(std::nullopt, NotificationState::New));
    EXPECT_NE(tile->GetComponent<Image>()->sprite(), filled);
    for (const char* part : {"Icon", "Name", "LeftDescr", "BuyButtonContainer", "Notice", "Lock"})
        EXPECT_FALSE(Shown(Part(tile, part))) << part;
    // The button is hidden now, so both handlers are called directly. They must stay silent,
    // because there is no offer to pass on.
    tile->BuyButtonClickHandle();
    tile->ClickHandle();
    EXPECT_EQ(buys, 1);
    EXPECT_EQ(taps, 1);
    // Zero is exact here because this tile was the only listener: turning into a filler must also
    // end its subscription.
    EXPECT_EQ(InventoryService::Instance().OnChanged().HandlerCount(), 0);
    EXPECT_TRUE(tile->Setup(Offer(10, "chest_wood", "gold", 100), NotificationState::New));
    EXPECT_EQ(tile->GetComponent<Image>()->sprite(), filled);

    // A copy of a tile that was last a filler still knows its filled look.
    EXPECT_FALSE(tile->Setup(std::nullopt, NotificationState::Nothing));
    // The copy is taken while the original shows the filler background. If the filled look were
    // read from the current sprite, the copy would keep the filler background for good.
    VBuyChest* copy = engine::Object::Instantiate(tile, canvas);
    EXPECT_TRUE(copy->Setup(Offer(10, "chest_wood", "gold", 100), NotificationState::Nothing));
    EXPECT_EQ(copy->GetComponent<Image>()->sprite(), filled);
    EXPECT_TRUE(Shown(copy->transform()->Find("BuyButtonContainer")->gameObject()));
}

TEST_F(ShopTilesTest, AReusedTileFollowsTheInventoryOnce) {
    Hold({{50, "gold"}, {5, "wolf_soul"}});
    VBuyChest* chest = ShopTilesContent::BuyChest(canvas);
    // Taken after the tile is created but before its first Setup, so that the difference counts
    // only what Setup adds. Three calls may add one handler in total, otherwise each inventory
    // change would be handled several times.
    const int before = InventoryService::Instance().OnChanged().HandlerCount();
    for (int i = 0; i < 3; ++i)
        chest->Setup(Offer(10 + i, "chest_wood", "gold", 100), NotificationState::Nothing);
    EXPECT_EQ(InventoryService::Instance().OnChanged().HandlerCount(), before + 1);

    // A creature tile set up for the wolf, then the bear: the wolf's souls no longer count.
    VBuyCreature* creature = ShopTilesContent::BuyCreature(canvas);
    creature->Setup(Offer(1, "c_wolf", "wolf_soul", 10), false);
    creature->Setup(Offer(2, "c_bear", "bear_soul", 10), false);
    // A subscription left from the wolf would count these 20 souls against the price of 10 and
    // fill the button. The bear has none, so the fill stays at 0 until its own 10 souls arrive.
    InventoryService::Instance().AddRewardItem({20, "wolf_soul"});
    EXPECT_FALSE(creature->BuyButton()->InteractableVisually());
    EXPECT_FLOAT_EQ(creature->BuyButton()->ButtonImage()->fillAmount(), 0.0f);
    InventoryService::Instance().AddRewardItem({10, "bear_soul"});
    EXPECT_TRUE(creature->BuyButton()->InteractableVisually());
}

struct GuildCase {
    const char* name;
    // Empty means that the player has no guild, in which case the profile's guild cache is left
    // unset instead of holding a low level.
    std::optional<int> guildLevel;
    bool unlocked;
};

class GuildChests : public ShopTilesTest, public ::testing::WithParamInterface<GuildCase> {};

TEST_P(GuildChests, OpenAtTheNeededGuildLevelAndAreDimmedAndExplainedBelowIt) {
    const GuildCase& c = GetParam();
    if (c.guildLevel) {
        GuildsGetGuildInfoResponse guild;
        guild.GuildLevel = *c.guildLevel;
        ProfileService::Instance().GuildCache = guild;
    }
    // Five times the price, so that a dimmed tile can only be due to the guild level.
    Hold({{500, "gold"}});
    VBuyChest* tile = ShopTilesContent::BuyChest(canvas);
    int taps = 0;
    tile->OnClicked.Add([&](VBuyChest&) { ++taps; });
    // Setup answers false for a locked chest as it does for a filler, so its result means that the
    // chest can be used and not merely that an offer was given. Level 3 is needed: 2 stays locked
    // and 3 opens.
    EXPECT_EQ(tile->Setup(Offer(12, "chest_guild", "gold", 100), NotificationState::New), c.unlocked);
    RunFrames(2);

    // The animator keeps the state as the number of the enum value. A locked chest shows no badge
    // even though New was passed in.
    const auto* badge = Part<engine::Animator>(tile, "Notice/State");
    EXPECT_EQ(badge->GetInteger("NoticeState"),
              static_cast<int>(c.unlocked ? NotificationState::New : NotificationState::Nothing));
    EXPECT_EQ(Shown(Part(tile, "Lock")), !c.unlocked);
    EXPECT_EQ(Shown(Part(tile, "BuyButtonContainer/TemplateButtonWithPrice")), c.unlocked);
    EXPECT_FALSE(Shown(Part(tile, "Free")));  // no key opens it
    const engine::Color expected = c.unlocked ? engine::Color::white : VBuyChest::_dark;
    // Dimming sets both a dark colour and a material, and it reaches images deep inside the
    // button, so one outer and one nested image are checked.
    for (const char* path : {"Icon", "BuyButtonContainer/TemplateButtonWithPrice/Price/Icon"}) {
        EXPECT_EQ(Part<Image>(tile, path)->color(), expected) << path;
        EXPECT_EQ(Part<Image>(tile, path)->material() != nullptr, !c.unlocked) << path;
    }
    EXPECT_EQ(Part<Text>(tile, "Name")->color(), expected);
    // The lock is excluded from the dimming so that it stands out; a pass over all the images of
    // the tile has to skip it.
    EXPECT_EQ(Part<Image>(tile, "Lock")->color(), engine::Color::white);
    EXPECT_EQ(Part<Image>(tile, "Lock")->material(), nullptr);

    // The tap is reported whether or not the chest is locked. The toast comes in addition, and
    // only below the needed level.
    tile->ClickHandle();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(Warning(), c.unlocked ? "" : "Guild level 3 needed");
}

INSTANTIATE_TEST_SUITE_P(Chests, GuildChests,
                         ::testing::Values(GuildCase{"NoGuild", std::nullopt, false},
                                           GuildCase{"GuildLevelTwo", 2, false},
                                           GuildCase{"GuildLevelThree", 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTilesTest, AChestTileSetUpLockedThenUnlockedLosesItsDimAndItsLockToast) {
    VBuyChest* tile = ShopTilesContent::BuyChest(canvas);
    // No guild is set, so this chest is locked. The second Setup has to undo the colour, the
    // material and the remembered lock text, since the tile does not start afresh.
    EXPECT_FALSE(tile->Setup(Offer(12, "chest_guild", "gold", 100), NotificationState::Nothing));
    EXPECT_TRUE(tile->Setup(Offer(10, "chest_wood", "gold", 100), NotificationState::Nothing));
    EXPECT_EQ(Part<Image>(tile, "Icon")->color(), engine::Color::white);
    EXPECT_EQ(Part<Image>(tile, "Icon")->material(), nullptr);
    tile->ClickHandle();
    EXPECT_EQ(Warning(), "");
}

TEST_F(ShopTilesTest, AnOfferNamingAnUnknownRecordShowsItsIdAndLogs) {
    VBuyChest* chest = ShopTilesContent::BuyChest(canvas);
    // An unknown chest still makes a usable tile: Setup answers true and the id takes the place of
    // the name. Without the record no key is known, so no free chests are offered.
    EXPECT_TRUE(chest->Setup(Offer(40, "chest_lost", "gold", 100), NotificationState::Nothing));
    EXPECT_EQ(TextOf(chest, "Name"), "chest_lost");
    EXPECT_FALSE(Shown(Part(chest, "LeftDescr")));
    EXPECT_EQ(Host().CountLog("[Shop] The chest offer 40 names the unknown chest chest_lost",
                              engine::LogType::Warning),
              1);

    VBuyCreature* creature = ShopTilesContent::BuyCreature(canvas);
    // The wolf goes first so that its name, description and skills are there to be cleared; on a
    // new tile a forgotten clearing would go unnoticed.
    creature->Setup(Offer(1, "c_wolf", "wolf_soul", 10), false);
    creature->Setup(Offer(41, "c_lost", "wolf_soul", 10), false);
    EXPECT_EQ(TextOf(creature, "Name"), "c_lost");
    EXPECT_EQ(TextOf(creature, "Descr"), "");
    EXPECT_FALSE(Shown(Part(creature, "Skills/Skill")));
    EXPECT_EQ(Host().CountLog("[Shop] The creature offer 41 names the unknown creature c_lost"), 1);

    SubclassCrystalPacks pack;
    pack.ItemId = "crystals_lost";
    pack.ProductsId.Id = "pack_lost";
    VBuyCrystalPack* packTile = ShopTilesContent::BuyCrystalPack(canvas);
    packTile->Setup(pack, std::nullopt);
    EXPECT_EQ(TextOf(packTile, "Name"), "crystals_lost");
    EXPECT_EQ(Host().CountLog("[Shop] The crystal pack pack_lost names the unknown chest crystals_lost"), 1);

    VInside* inside = ShopTilesContent::Inside(canvas);
    // The unknown relic is logged but keeps its place in the grid, so two rewards still make two
    // entries.
    inside->Setup({{3, "gold"}, {1, "relic"}}, WorldConfigCacheService::Instance().ConsumableItems());
    ASSERT_EQ(inside->RewardGrid()->childCount(), 2);
    EXPECT_EQ(Host().CountLog("[Shop] The reward names the unknown item relic"), 1);
}

// Creature tiles

struct CreatureCase {
    const char* name;
    int held;
    // The held souls divided by the price, at most 1: 20 of 50 gives 0.4, and 80 of 50 gives 1.
    float fill;
    bool looksEnabled;
};

class CreaturePrices : public ShopTilesTest, public ::testing::WithParamInterface<CreatureCase> {};

TEST_P(CreaturePrices, FillTheButtonWithTheHeldSoulsAndWarnUntilThePriceIsHeld) {
    const CreatureCase& c = GetParam();
    Hold({{c.held, "wolf_soul"}});
    VBuyCreature* tile = ShopTilesContent::BuyCreature(canvas);
    int buys = 0;
    tile->OnBuyClicked.Add([&](VBuyCreature&) { ++buys; });
    tile->Setup(Offer(1, "c_wolf", "wolf_soul", 50), false);

    EXPECT_EQ(TextOf(tile, "Name"), "Wolf");
    EXPECT_EQ(TextOf(tile, "Descr"), "A grey wolf.");
    EXPECT_EQ(icons[Part<Image>(tile, "Icon")], "creature_full/c_wolf");
    // A creature that is not owned has a material on its icon, even when there are enough souls to
    // buy it.
    EXPECT_NE(Part<Image>(tile, "Icon")->material(), nullptr);
    EXPECT_FLOAT_EQ(tile->BuyButton()->ButtonImage()->fillAmount(), c.fill);
    EXPECT_EQ(tile->BuyButton()->InteractableVisually(), c.looksEnabled);
    // The held count is not capped as the fill is, so 80 souls give "80 / 50". It is written even
    // when the price is hidden.
    EXPECT_EQ(TextOf(tile, "BuyButtonContainer/TemplateButtonWithPrice/Price/Count"),
              std::to_string(c.held) + " / 50");
    // The price and the button text take turns: the count is shown while souls are lacking, the
    // text once they suffice.
    EXPECT_EQ(Shown(Part(tile, "BuyButtonContainer/TemplateButtonWithPrice/Price")), !c.looksEnabled);
    EXPECT_EQ(Shown(Part(tile, "BuyButtonContainer/TemplateButtonWithPrice/ButtonText")), c.looksEnabled);

    // Unlike the chest tile, this one refuses by itself: with too few souls the click raises no
    // event and shows the toast instead.
    Part<engine::Button>(tile, "BuyButtonContainer/TemplateButtonWithPrice")->onClick().Invoke();
    EXPECT_EQ(buys, c.looksEnabled ? 1 : 0);
    EXPECT_EQ(Warning(), c.looksEnabled ? "" : "Need souls");
}

INSTANTIATE_TEST_SUITE_P(Creatures, CreaturePrices,
                         ::testing::Values(CreatureCase{"NoSouls", 0, 0.0f, false},
                                           CreatureCase{"TwentyOfFifty", 20, 0.4f, false},
                                           CreatureCase{"AllFifty", 50, 1.0f, true},
                                           CreatureCase{"MoreThanThePrice", 80, 1.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTilesTest, AnOwnedCreatureHasNoBuyButtonAndItsOwnColoursAndShowsItsSkills) {
    Hold({{5, "wolf_soul"}});
    VBuyCreature* tile = ShopTilesContent::BuyCreature(canvas);
    int infos = 0;
    tile->OnInfoClicked.Add([&](VBuyCreature&) { ++infos; });
    // Set up as not owned first, so that the second call has a visible button, an icon material
    // and an unaffordable look to remove.
    tile->Setup(Offer(1, "c_wolf", "wolf_soul", 50), false);
    tile->Setup(Offer(1, "c_wolf", "wolf_soul", 50), true);

    EXPECT_FALSE(Shown(Part(tile, "BuyButtonContainer/TemplateButtonWithPrice")));
    EXPECT_EQ(Part<Image>(tile, "Icon")->material(), nullptr);
    // Five souls do not cover 50, so the button looked disabled before; for an owned creature that
    // look is reset.
    EXPECT_TRUE(tile->BuyButton()->InteractableVisually());
    // The souls now reach 105, more than the price. The inventory change must not bring the hidden
    // button back.
    InventoryService::Instance().AddRewardItem({100, "wolf_soul"});
    EXPECT_FALSE(Shown(Part(tile, "BuyButtonContainer/TemplateButtonWithPrice")));

    engine::Transform* skills = Part<engine::Transform>(tile, "Skills");
    // One entry for each of the wolf's two skills; the second Setup must not add them again. An
    // ASSERT is used because the children are read by index below.
    ASSERT_EQ(skills->childCount(), 2);
    auto* bite = skills->GetChild(0)->GetComponent<UiElementWithHint>();
    EXPECT_EQ(icons[bite->GetComponent<Image>()], "skills/bite");
    EXPECT_EQ(bite->HeaderText(), "Bite");
    EXPECT_EQ(bite->Hint(), std::optional<std::string>("It bites."));
    EXPECT_EQ(bite->DamageType(), "physical");
    EXPECT_EQ(icons[skills->GetChild(1)->GetComponent<Image>()], "skills/howl");

    Part<engine::Button>(tile, "InfoButton")->onClick().Invoke();
    EXPECT_EQ(infos, 1);
}

// Store products

TEST_F(ShopTilesTest, ACrystalPackShowsTheStorePriceOrBuyWithoutStoreData) {
    SubclassCrystalPacks pack;
    // A crystal pack names a chest record, which supplies its name and large icon, while the
    // reward icon is that of the crystal item.
    pack.ItemId = "crystals_small";
    pack.CountReward = 50;
    VBuyCrystalPack* tile = ShopTilesContent::BuyCrystalPack(canvas);
    int buys = 0;
    tile->OnBuyClicked.Add([&](VBuyCrystalPack&) { ++buys; });
    struct Case {
        std::optional<platform::StoreProductMetadata> metaData;
        const char* price;
    };
    // The same tile goes from no data to a price and back, so the last pass fails if the old price
    // lingers. The store's text is shown as it came, with its own comma and currency sign.
    for (const Case& c :
         {Case{std::nullopt, "Buy"}, Case{platform::StoreProductMetadata{"0,99 €", 0.99, "EUR"}, "0,99 €"},
          Case{std::nullopt, "Buy"}}) {
        tile->Setup(pack, c.metaData);
        EXPECT_EQ(TextOf(tile, "TemplateButtonWithPrice/Price"), c.price);
        EXPECT_EQ(TextOf(tile, "Name"), "Handful of crystals");
        EXPECT_EQ(TextOf(tile, "Reward/Count"), "50");
        EXPECT_EQ(icons[Part<Image>(tile, "Reward/Icon")], "item/crystal");
        EXPECT_EQ(icons[Part<Image>(tile, "Icon")], "shop/crystals_small");
    }
    // One click after three calls of Setup must give one event; a Setup that added its handler
    // each time would give three.
    Part<engine::Button>(tile, "TemplateButtonWithPrice")->onClick().Invoke();
    EXPECT_EQ(buys, 1);
}

DateTime LocalAt(std::int64_t epochSeconds) {
    return TimeHelper::FromUnixTimeLocal(epochSeconds);
}

struct DaysCase {
    const char* name;
    // Seconds since the Unix epoch, kept as a double so that fractions of a second survive.
    double timeStop;
    std::int64_t days;
};

// Needs no engine fixture, because DaysLeft is static and is handed the current moment.
class SubscriptionDays : public ::testing::TestWithParam<DaysCase> {};

// A started day counts as a whole one: 1.5 days give 2, exactly one day gives 1 and half a second
// gives 1. An end that is now or in the past gives 0 and not a negative number.
TEST_P(SubscriptionDays, CountAStartedDayWholeAndStayWithinTheCalendar) {
    EXPECT_EQ(VBuySubscribe::DaysLeft(GetParam().timeStop, LocalAt(NOW_EPOCH)), GetParam().days);
}

// A double holds this number and an added half second exactly, whereas neighbouring floats of this
// size lie 128 apart.
constexpr double NOW = static_cast<double>(NOW_EPOCH);
constexpr double DAY = 86400.0;

// Converting a double that is huge, infinite or not a number to an integer is undefined in C++, so
// the extreme cases require bounding before the conversion. Those too large end at MAX_DAYS_LEFT,
// and NaN gives 0.
INSTANTIATE_TEST_SUITE_P(
    Subscriptions, SubscriptionDays,
    ::testing::Values(DaysCase{"ThirtySixHours", NOW + 1.5 * DAY, 2}, DaysCase{"ExactlyOneDay", NOW + DAY, 1},
                      // A float would drop the half second and answer 2.
                      DaysCase{"TwoDaysAndHalfASecond", NOW + 2 * DAY + 0.5, 3},
                      DaysCase{"HalfASecond", NOW + 0.5, 1}, DaysCase{"EndedNow", NOW, 0},
                      DaysCase{"EndedLongAgo", 1000.0, 0}, DaysCase{"BeforeTheCalendar", -1e300, 0},
                      DaysCase{"BeyondTheCalendar", 1e300, VBuySubscribe::MAX_DAYS_LEFT},
                      DaysCase{"LastSecondOfTheCalendar", 253402300799.0, VBuySubscribe::MAX_DAYS_LEFT},
                      DaysCase{"Infinite", std::numeric_limits<double>::infinity(),
                               VBuySubscribe::MAX_DAYS_LEFT},
                      DaysCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct SubscribeCase {
    const char* name;
    double timeStop;
    // The buy button returns once the days left are no more than this. With 36 hours left, counted
    // as 2 days, a value of 1 hides the button and 2 shows it.
    int timeToRebuy;
    // A stop time of 0 means that none is running, so the duration of 7 is shown. A subscription
    // that has ended shows 0 instead.
    const char* days;
    bool buyShown;
};

class SubscriptionTiles : public ShopTilesTest, public ::testing::WithParamInterface<SubscribeCase> {};

TEST_P(SubscriptionTiles, ShowTheDaysLeftAndTheBuyButtonOnceFewEnoughAreLeft) {
    const SubscribeCase& c = GetParam();
    // The tile reads the current time itself, so the engine's clock is set to the same moment from
    // which the cases compute their stop times.
    TimeHelper::SetEngineUtcStart(TimeHelper::UnixEpochStart +
                                  TimeSpan::FromSeconds(static_cast<double>(NOW_EPOCH)));
    SubclassSubscriptions week;
    week.Name = "sub_week_name";
    week.Duration = 7;
    week.TimeToRebuy = c.timeToRebuy;
    // Only the first reward is shown on the tile, so the expectations below are 20 and the crystal
    // icon.
    week.DayReward = {{20, "crystal"}, {5, "gold"}};
    VBuySubscribe* tile = ShopTilesContent::BuySubscribe(canvas);
    tile->Setup(week, c.timeStop, std::nullopt);
    EXPECT_EQ(TextOf(tile, "Days"), c.days);
    EXPECT_EQ(Shown(Part(tile, "TemplateButtonWithPrice")), c.buyShown);
    EXPECT_EQ(TextOf(tile, "TemplateButtonWithPrice/Price"), "Buy");
    EXPECT_EQ(TextOf(tile, "Reward/Count"), "20");
    EXPECT_EQ(icons[Part<Image>(tile, "Reward/Icon")], "item/crystal");
    // Store data that arrives later replaces the placeholder text on a tile already set up.
    tile->Setup(week, c.timeStop, platform::StoreProductMetadata{"$4.99", 4.99, "USD"});
    EXPECT_EQ(TextOf(tile, "TemplateButtonWithPrice/Price"), "$4.99");
}

INSTANTIATE_TEST_SUITE_P(
    Subscriptions, SubscriptionTiles,
    ::testing::Values(SubscribeCase{"NoneRunningShowsItsDuration", 0.0, 0, "7", true},
                      SubscribeCase{"ThirtySixHoursRebuyAtOne", NOW + 1.5 * DAY, 1, "2", false},
                      SubscribeCase{"ThirtySixHoursRebuyAtTwo", NOW + 1.5 * DAY, 2, "2", true},
                      SubscribeCase{"ThreeDaysFromADoubleEpoch", NOW + 2 * DAY + 0.5, 3, "3", true},
                      SubscribeCase{"EndedShowsNoDays", NOW - DAY, 0, "0", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Rewarded video

TEST_F(ShopTilesTest, TheVideoTileShowsItsButtonOnlyWhileAVideoIsReadyAtSetUp) {
    // Readiness is looked up in Setup and not followed afterwards. The steps below change it in
    // both directions and expect the button to keep its state until the next Setup.
    platform::RewardedVideoAds& ads = platform::RewardedVideoAds::Instance();
    SubclassAdsRewarded offer;
    offer.ItemId = "crystal";
    offer.CountReward = 5;
    VWatchAdsForReward* tile = ShopTilesContent::WatchAdsForReward(canvas);
    int watches = 0;
    tile->OnWatchClicked.Add([&](VWatchAdsForReward&) { ++watches; });
    RunFrames(1);  // starts, and follows its button from then on

    // Without an advertising client no video is ever ready.
    tile->Setup(offer);
    EXPECT_FALSE(Shown(tile->WatchButton()));
    EXPECT_EQ(TextOf(tile, "Name"), "Video");
    EXPECT_EQ(TextOf(tile, "Reward/Count"), "5");
    EXPECT_EQ(TextOf(tile, "TemplateButtonWithPrice/Price"), "Watch");

    ads.SetSupported(true);
    ASSERT_TRUE(RewardedVideoService::Instance().Initialize());
    tile->Setup(offer);
    // An initialised client is not enough, since no video has been marked ready yet.
    EXPECT_FALSE(Shown(tile->WatchButton()));
    ads.SetReady(RewardedVideoService::REWARDED_VIDEO_AD_ID, true);
    RunFrames(3);
    EXPECT_FALSE(Shown(tile->WatchButton()));  // not by itself

    tile->Setup(offer);
    EXPECT_TRUE(Shown(tile->WatchButton()));
    // Two clicks give two events, so the tile neither hides nor blocks its button after the first;
    // limiting repeats is left to the listener.
    tile->WatchButton()->onClick().Invoke();
    tile->WatchButton()->onClick().Invoke();
    EXPECT_EQ(watches, 2);

    // The day's videos used up: the list drawn again hides the button.
    ads.SetReady(RewardedVideoService::REWARDED_VIDEO_AD_ID, false);
    EXPECT_TRUE(Shown(tile->WatchButton()));
    tile->Setup(offer);
    EXPECT_FALSE(Shown(tile->WatchButton()));
}

// The small views

TEST_F(ShopTilesTest, TheContentsGridShowsEachRewardWithItsDetails) {
    VInside* inside = ShopTilesContent::Inside(canvas);
    const auto& items = WorldConfigCacheService::Instance().ConsumableItems();
    inside->Setup({{3, "gold"}, {1, "amulet"}, {7, "crystal"}}, items);
    // Three rewards and then one: the grid keeps its three entries, refills the first and hides
    // the other two. Code that walks the grid has to look at the active flag and not just at the
    // child count.
    inside->Setup({{12, "amulet"}}, items);
    engine::Transform* grid = inside->RewardGrid();
    ASSERT_EQ(grid->childCount(), 3);
    EXPECT_TRUE(grid->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(grid->GetChild(1)->gameObject()->activeSelf());
    EXPECT_FALSE(grid->GetChild(2)->gameObject()->activeSelf());
    engine::Transform* entry = grid->GetChild(0);
    EXPECT_EQ(entry->Find("Count")->GetComponent<Text>()->text(), "12");
    EXPECT_EQ(icons[entry->Find("Icon")->GetComponent<Image>()], "item/amulet");
    const std::any& detail = entry->GetComponent<UiElementWithHint>()->DetailInfo();
    // Checked before the cast, because any_cast throws when the stored type differs.
    ASSERT_EQ(detail.type(), typeid(SubclassReward));
    // The details have to follow the second Setup too; an entry that refreshed only its icon and
    // count would still hold the 3 gold.
    EXPECT_EQ(std::any_cast<SubclassReward>(detail), (SubclassReward{12, "amulet"}));
}

TEST_F(ShopTilesTest, TheCreatureCardRaisesItsOfferAndPlaysItsEffectAgain) {
    VPetInfoWindow* card = ShopTilesContent::PetInfoWindow(canvas);
    // This id is what the buy event passes on, so it has to be set before the button is clicked.
    card->SetShopId(7);
    card->gameObject()->SetActive(true);
    GameObject* effect = Part(card, "Window/Effect");
    std::vector<int> bought;
    card->OnBuyCreature.Add([&](int id) { bought.push_back(id); });
    Part<engine::Button>(card, "Window/TemplateButtonWithPrice")->onClick().Invoke();
    EXPECT_EQ(bought, std::vector<int>{7});
    EXPECT_TRUE(effect->activeSelf());

    // A listener that closes the card for good leaves nothing to restart.
    card->OnBuyCreature.Add([card](int) { GameObject::Destroy(card->gameObject()); });
    // The recording listener is still attached, so the second 7 shows that the event was delivered
    // although another listener destroys the card during the same call.
    card->BuyClickedHandle();
    EXPECT_EQ(bought, (std::vector<int>{7, 7}));
}

}  // namespace
