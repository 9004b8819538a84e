/*
 * Checks how the creature panel turns a battle creature record into texts, coloured numbers, tiles
 * and effect icons. The fixture builds the panel's object tree by hand, sets its private fields by
 * name and keeps pointers to the widgets in maps under those names or the element names. A test
 * changes the loaded record if it needs to, passes it to Setup() and reads the widgets back.
 * Sprites are named after the icon or field they stand for, so pictures are compared as strings.
 * The same panel is set up repeatedly, which also shows whether an earlier look is left behind.
 */
#include "battle_view/CreatureBattleCharacterPresenter.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "battle_view/EffectIconTemplate.h"
#include "battle_view/EffectInfo.h"
#include "core/text/LocalizationService.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "net/api/RecordJson.h"
#include "net/api/SubclassTranslation.h"
#include "platform/bundles/FileAccess.h"
#include "support/FixturePath.h"
#include "support/TestHost.h"
#include "ui/ViewFields.h"
#include "ui/hints/UiElementWithHint.h"
#include "ui/hooks/InterfaceIcons.h"
#include "ui/items/CreatureListItem.h"
#include "ui/items/ListItemCount.h"
#include "ui/items/ListItemFull.h"

namespace {

using battle_view_fixtures::NamedSprite;
using engine::GameObject;
using engine::Text;
using ui_fixtures::SetField;

// These spellings build the translation keys and the panel's field names and serve as the map keys
// below, so changing one here means changing it in each of those places.
const char* const kElements[] = {"air", "water", "earth", "lighting", "fire", "light", "dark"};

// An image without a sprite gives no value instead of a null access, so "no picture" can be an
// expected result like any name.
std::optional<std::string> SpriteName(const std::shared_ptr<engine::Sprite>& sprite) {
    return sprite ? std::optional<std::string>(sprite->name()) : std::nullopt;
}

// The panel as its content builds it, inactive until first shown: the creature cell with
// its tile and one star template, the texts, the three full tiles with their info lines
// and details, the seven counted element tiles with their hint elements, the border and
// mask sprites and the effect grid whose first child is an icon with its hint element.
class CreatureBattleCharacterPresenterTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InterfaceIcons::SetLoader([](engine::Image* image, const std::string& icon) {
            if (image) image->SetSprite(NamedSprite(icon));
        });
        SubclassTranslation translation;
        translation.Key = "en";
        translation.LanguageValues = {{"creature_wolf", "Wolf"},
                                      {"type_beast", "Beast"},
                                      {"effect_shield", "Shield"},
                                      {"effect_rage", "Rage"},
                                      {"desc_shield", "Blocks the next hit"}};
        // For "air" this adds the key "air_resistance_label" with the text "air label", which the
        // tile's hint must show after Setup().
        for (const char* element : kElements)
            translation.LanguageValues[std::string(element) + "_resistance_label"] =
                std::string(element) + " label";
        LocalizationService::Instance().SetTranslation(translation);

        root = GameObject::Create("Panel");
        // Starts inactive so that the record test can tell that Setup() itself shows the panel.
        root->SetActive(false);
        panel = root->AddComponent<CreatureBattleCharacterPresenter>();

        GameObject* cellObject = GameObject::Create("Cell", root->transform());
        auto* tile = cellObject->AddComponent<ListItem>();
        tile->SetIconImage(
            GameObject::Create("Icon", cellObject->transform())->AddComponent<engine::Image>());
        // The container holds a single star. A creature that needs two must get the second from
        // Setup().
        stars = GameObject::Create("Stars", cellObject->transform())->transform();
        GameObject::Create("Star", stars);
        cellLevel = Label(cellObject, "Level");
        auto* cell = cellObject->AddComponent<CreatureListItem>();
        CreatureListItem::Parts parts;
        parts.EvolutionLevelStarsContainer = stars;
        parts.ItemSlot = tile;
        parts.Level = cellLevel;
        cell->Configure(parts);
        SetField(*panel, "_creatureItem", cell);

        // The inner assignment keeps the new label in the map and passes the same pointer on to
        // the panel's field.
        for (const char* text : {"_creatureName", "_creatureLevel", "_creatureType", "_commonPhishResDetail",
                                 "_commonPhyshDamageDetail"})
            SetField(*panel, text, texts[text] = Label(root, text));
        for (const char* field : {"_commonHealth", "_commonPhishRes", "_commonPhyshDamage"}) {
            GameObject* object = GameObject::Create(field, root->transform());
            auto* full = object->AddComponent<ListItemFull>();
            full->SetInfoText(Label(object, "Info"));
            full->SetCountText(Label(object, "Count"));
            SetField(*panel, field, fulls[field] = full);
        }
        // "_resist" is seven characters long, so index 7 is the first letter of the element:
        // "_resistair" becomes "_resistAir", the name of the panel's field. The map is still keyed
        // by the plain "air".
        for (const char* element : kElements) {
            std::string field = "_resist" + std::string(element);
            field[7] = static_cast<char>(std::toupper(field[7]));
            GameObject* object = GameObject::Create(field, root->transform());
            auto* counted = object->AddComponent<ListItemCount>();
            counted->SetCountText(Label(object, "Count"));
            object->AddComponent<UiElementWithHint>();
            SetField(*panel, field, resists[element] = counted);
        }
        // Each sprite carries its field's name, so an expected border or mask can be written as
        // the field it comes from.
        for (const char* sprite : {"_border_buff", "_border_debuff", "_border_tactic", "_border_complex_buff",
                                   "_border_complex_debuff", "_mask_complex"})
            SetField(*panel, sprite, NamedSprite(sprite));
        grid = GameObject::Create("Buffs", root->transform())->transform();
        // The x of 40 is there to be changed: the record test expects Setup() to bring it to 0 and
        // to leave y at 3 and z at 1.
        grid->SetLocalPosition({40.0f, 3.0f, 1.0f});
        // The hint element goes on the same object as the icon, where the tests look for it.
        battle_view_fixtures::MakeEffectIconTemplate(grid->gameObject())
            ->gameObject()
            ->AddComponent<UiElementWithHint>();
        SetField(*panel, "_buffsGrid", grid);

        // The record is read afresh for each test, so a test may change its creature without
        // affecting another.
        creature = RecordJson::FromJson<SubclassBattleCreatures>(
            boost::json::parse(platform::FileAccess::ReadAll(FixturePath("battle/battle_creature.json"))));
    }

    static Text* Label(GameObject* parent, const std::string& name) {
        return GameObject::Create(name, parent->transform())->AddComponent<Text>();
    }

    // Collects the active children in grid order and skips hidden ones, which stay in the grid for
    // reuse. An active child without an EffectInfo gives a null entry, so the caller checks for
    // null.
    std::vector<EffectInfo*> ShownIcons() const {
        std::vector<EffectInfo*> icons;
        for (int i = 0; i < grid->childCount(); ++i)
            if (grid->GetChild(i)->gameObject()->activeSelf())
                icons.push_back(grid->GetChild(i)->gameObject()->GetComponent<EffectInfo>());
        return icons;
    }

    // Finds the entry of that type or appends one with zero values, so a test can set a stat
    // whether or not the record has it. The reference points into the list, and a later append may
    // invalidate it: use it at once, as the test below does. The record must carry a resistance
    // list.
    SubclassResistance& Stat(const std::string& type) {
        for (SubclassResistance& stat : *creature.Resistance)
            if (stat.Type == type) return stat;
        return creature.Resistance->emplace_back(SubclassResistance{0, 0, type});
    }

    GameObject* root = nullptr;
    CreatureBattleCharacterPresenter* panel = nullptr;
    engine::Transform* stars = nullptr;
    Text* cellLevel = nullptr;
    std::map<std::string, Text*> texts;
    std::map<std::string, ListItemFull*> fulls;
    std::map<std::string, ListItemCount*> resists;
    engine::Transform* grid = nullptr;
    SubclassBattleCreatures creature;
};

TEST_F(CreatureBattleCharacterPresenterTest, TheFullAndTheCountFormsShowAStatAgainstItsBase) {
    struct Case {
        int base;
        int current;
        const char* shown;
        const char* detail;
    };
    // The detail is the base followed by the signed difference: from -5 to -10 the difference is
    // -5, giving "(-5-5)". Equal values give plain text and no detail. From -1 to 2147483647 the
    // difference is 2147483648, one more than an int holds, so the subtraction needs a wider type.
    // The lowest int is written as -2147483647 - 1 because 2147483648 alone is not an int literal.
    const std::vector<Case> cases = {
        {100, 100, "100", ""},
        {100, 80, "<color=red>80</color>", "(100-20)"},
        {100, 120, "<color=green>120</color>", "(100+20)"},
        {-5, -10, "<color=red>-10</color>", "(-5-5)"},
        {0, 3, "<color=green>3</color>", "(0+3)"},
        // The server's numbers at the ends of int's range: the true difference.
        {-1, 2147483647, "<color=green>2147483647</color>", "(-1+2147483648)"},
        {2147483647, -2147483647 - 1, "<color=red>-2147483648</color>", "(2147483647-4294967295)"},
        {1, -2147483647 - 1, "<color=red>-2147483648</color>", "(1-2147483649)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.base) + " -> " + std::to_string(c.current));
        // The same pair goes in by three routes: the physical resistance and the attack reach full
        // tiles with a detail text, and the water resistance reaches a counted tile.
        Stat("physical") = {c.base, c.current, "physical"};
        Stat("water") = {c.base, c.current, "water"};
        creature.BasePhysicalAttack = c.base;
        creature.PhysicalAttack = c.current;
        // One panel serves all the cases, so each Setup() also has to replace the colours and
        // details of the case before.
        panel->Setup(creature);
        EXPECT_EQ(fulls["_commonPhishRes"]->InfoText()->text(), c.shown);
        EXPECT_EQ(texts["_commonPhishResDetail"]->text(), c.detail);
        EXPECT_EQ(fulls["_commonPhyshDamage"]->InfoText()->text(), c.shown);
        EXPECT_EQ(texts["_commonPhyshDamageDetail"]->text(), c.detail);
        // The counted tile uses the same colouring but has no detail text to compare.
        EXPECT_EQ(resists["water"]->CountText()->text(), c.shown);
    }
}

TEST_F(CreatureBattleCharacterPresenterTest, SetupFromACreatureRecordFillsTheCellTextsTilesAndEffectIcons) {
    // No hint is present before Setup(), so the labels compared further down must come from that
    // call.
    EXPECT_FALSE(resists["air"]->gameObject()->GetComponent<UiElementWithHint>()->Hint());
    panel->Setup(creature);
    EXPECT_TRUE(root->activeSelf());

    // The cell, the texts and the tiles.
    EXPECT_EQ(cellLevel->text(), "5");
    EXPECT_TRUE(stars->GetChild(0)->gameObject()->activeSelf());
    // The star from the fixture plus one added by Setup(). This has to be an assertion, as the
    // next line reads the second child.
    ASSERT_EQ(stars->childCount(), 2);
    EXPECT_TRUE(stars->GetChild(1)->gameObject()->activeSelf());
    EXPECT_EQ(SpriteName(root->transform()->Find("Cell/Icon")->GetComponent<engine::Image>()->sprite()),
              "creature/c_wolf");
    EXPECT_EQ(texts["_creatureName"]->text(), "Wolf");
    EXPECT_EQ(texts["_creatureLevel"]->text(), "5");
    EXPECT_EQ(texts["_creatureType"]->text(), "Beast");
    EXPECT_EQ(fulls["_commonHealth"]->InfoText()->text(), "80 / 120");
    // Colour marks a difference from the base: green above, red below, plain when equal. A
    // resistance missing from the record shows as "-", which keeps it distinct from the "0" of
    // lighting.
    const std::map<std::string, std::string> counts = {
        {"air", "5"},      {"water", "<color=green>8</color>"}, {"earth", "<color=red>2</color>"},
        {"lighting", "0"}, {"fire", "<color=green>15</color>"}, {"light", "3"},
        {"dark", "-"}};  // the record carries no dark entry
    for (const char* element : kElements) {
        SCOPED_TRACE(element);
        EXPECT_EQ(resists[element]->CountText()->text(), counts.at(element));
        EXPECT_EQ(resists[element]->gameObject()->GetComponent<UiElementWithHint>()->Hint(),
                  std::string(element) + " label");
    }

    // One icon per effect, in order, each with its picture, border, mask, badges and hint.
    struct Icon {
        // For the optional fields, no value means that the image has no sprite or the badge is
        // hidden.
        const char* picture;
        std::optional<std::string> border;
        std::optional<std::string> mask;
        std::optional<std::string> count;  // none: badge hidden
        std::optional<std::string> turns;
        const char* hint;
        const char* header;
        HintType kind;
    };
    // The order is that of the record's effects. Poison and aura have no entry in the fixture's
    // translation, so their headers show the key itself, such as "effect_poison". Only the shield
    // has a translated description, and the other hints are empty.
    const std::vector<Icon> expected = {
        {"skills/shield", "_border_complex_buff", "_mask_complex", "1", "2", "Blocks the next hit", "Shield",
         HintType::ComplexEffect},
        {"tree/rage", "_border_tactic", std::nullopt, std::nullopt, "3", "", "Rage", HintType::Talant},
        {"skills/poison", "_border_debuff", std::nullopt, "2", std::nullopt, "", "effect_poison",
         HintType::Default},
        {"tree/aura", std::nullopt, std::nullopt, "1", "1", "", "effect_aura", HintType::Default},
    };
    const std::vector<EffectInfo*> icons = ShownIcons();
    // The loop below uses one index for both lists, so a different length must stop the test here.
    ASSERT_EQ(icons.size(), expected.size());
    // A badge is shown or hidden through the text's parent object, so that flag is read first. The
    // text of a hidden badge is ignored, whatever it holds.
    auto badge = [](const Text* text) {
        return text->transform()->parent()->gameObject()->activeSelf()
                   ? std::optional<std::string>(text->text())
                   : std::nullopt;
    };
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const Icon& e = expected[i];
        SCOPED_TRACE(e.picture);
        ASSERT_NE(icons[i], nullptr);
        EXPECT_EQ(SpriteName(icons[i]->IconImage()->sprite()), e.picture);
        EXPECT_EQ(SpriteName(icons[i]->BorderImage()->sprite()), e.border);
        // The mask is read from the override sprite, unlike the picture and border, which use the
        // image's own sprite.
        EXPECT_EQ(SpriteName(icons[i]->MaskImage()->overrideSprite()), e.mask);
        EXPECT_EQ(badge(icons[i]->CountText()), e.count);
        EXPECT_EQ(badge(icons[i]->DurationText()), e.turns);
        auto* hint = icons[i]->gameObject()->GetComponent<UiElementWithHint>();
        EXPECT_EQ(hint->Hint(), e.hint);
        EXPECT_EQ(hint->HeaderText(), e.header);
        EXPECT_EQ(hint->HintType(), e.kind);
    }
    EXPECT_EQ(grid->localPosition().x, 0.0f);
    EXPECT_EQ(grid->localPosition().y, 3.0f);
    EXPECT_EQ(grid->localPosition().z, 1.0f);

    // Shown again for a creature with one effect of no known category: the first icon is
    // reused without the earlier look, the others are hidden.
    creature.StatusEffects->erase(creature.StatusEffects->begin(), creature.StatusEffects->begin() + 3);
    // The three effects removed above leave only the aura, which has neither border nor mask,
    // while the first icon last showed the shield with both.
    panel->Setup(creature);
    const std::vector<EffectInfo*> again = ShownIcons();
    ASSERT_EQ(again.size(), 1u);
    // The same object as before, so the icon was taken over and not built anew. The checks below
    // matter for that reason: the shield's border, mask and hint type must have been cleared.
    EXPECT_EQ(again[0], icons[0]);
    EXPECT_EQ(SpriteName(again[0]->IconImage()->sprite()), "tree/aura");
    EXPECT_EQ(SpriteName(again[0]->BorderImage()->sprite()), std::nullopt);
    EXPECT_EQ(SpriteName(again[0]->MaskImage()->overrideSprite()), std::nullopt);
    EXPECT_EQ(again[0]->gameObject()->GetComponent<UiElementWithHint>()->HintType(), HintType::Default);
}

}  // namespace
