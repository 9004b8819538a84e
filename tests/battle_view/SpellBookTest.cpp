/*
 * Checks the spell book's paging, filtering, presses and closing, and the states of its separate
 * button. The fixture fills the shared configuration and translation services and builds the
 * book's object tree by hand; the book tests then pass lists to SetSpells and read the grid, the
 * page text and two recorders, one for sounds and one for reported presses. Icons link input to
 * result: the stub loader names each sprite after the requested icon, and Shown() turns those
 * names back into scroll ids.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_view/SpellBookItem.h"
#include "battle_view/VSpellBook.h"
#include "battle_view/VSpellBookButton.h"
#include "core/audio/InterfaceSound.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/text/LocalizationService.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTestScene.h"
#include "net/api/SubclassTranslation.h"
#include "net/api/WorldConfigResponse.h"
#include "rx/Disposable.h"
#include "support/TestHost.h"
#include "ui/ViewFields.h"
#include "ui/hooks/InterfaceIcons.h"
#include "ui/items/ListItemCount.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

using engine::GameObject;
using ui_fixtures::SetField;

// Mana is fixed at 2, which selects the second sprite of the crystal lists set up in the fixture.
// The description is a translation key built from the id, such as "s0_desc", not the final text.
SubclassBattleScrolls Scroll(const std::string& id, int count = 1, bool disable = false) {
    SubclassBattleScrolls scroll;
    scroll.ScrollId = id;
    scroll.Count = count;
    scroll.Disable = disable;
    scroll.Mana = 2;
    scroll.Description = id + "_desc";
    return scroll;
}

// Ids run from prefix0 to prefix(n - 1). With the default prefix, n up to 12 stays within the ids
// the configuration knows.
std::vector<SubclassBattleScrolls> Scrolls(int n, const std::string& prefix = "s") {
    std::vector<SubclassBattleScrolls> scrolls;
    for (int i = 0; i < n; ++i) scrolls.push_back(Scroll(prefix + std::to_string(i)));
    return scrolls;
}

// The book as scene content builds it: its window with the close button "Window/BigClose",
// the page text and a grid whose first child is the scroll template. The world configuration
// knows the scrolls "fire0".."fire2" (type "fire") and "s0".."s11" (type "water").
class SpellBookTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Sounds are recorded by name, so a test can check both that one was played and that none
        // was.
        InterfaceSound::SetPlayer([this](const std::string& name) { sounds.push_back(name); });
        // The sprite takes the icon's name, which is what lets Shown() identify a scroll without
        // real artwork.
        InterfaceIcons::SetLoader([](engine::Image* image, const std::string& icon) {
            if (image) image->SetSprite(engine::Sprite::Create(icon, {1, 1}));
        });
        WorldConfigResponse config;
        const auto add = [&](const std::string& id, const std::string& type) {
            SubclassConsumableItems item;
            item.Id = id;
            // The configured name is itself a translation key: "s0" leads to "s0_name", which is
            // shown as "Rain".
            item.Name = id + "_name";
            item.Types = {type};
            config.ConsumableItems.push_back(item);
        };
        for (int i = 0; i < 3; ++i) add("fire" + std::to_string(i), "fire");
        for (int i = 0; i < 12; ++i) add("s" + std::to_string(i), "water");
        WorldConfigCacheService::Instance().SetCache(config);
        SubclassTranslation translation;
        translation.Key = "en";
        translation.LanguageValues = {{"s0_name", "Rain"}, {"s0_desc", "Wets everyone"}};
        LocalizationService::Instance().SetTranslation(translation);

        GameObject* root = GameObject::Create("SpellBook");
        // The tests expect a closed book to be inactive but still present; one of them switches it
        // back on and uses it again.
        root->AddComponent<VWindowAnimation>()->IsDestroyed = false;
        GameObject* window = GameObject::Create("Window", root->transform());
        // This button is not handed to the book through SetField, so the book has to find it by
        // its place in the tree. Renaming either object breaks that.
        close = GameObject::Create("BigClose", window->transform())->AddComponent<engine::Button>();
        page = GameObject::Create("Page", root->transform())->AddComponent<engine::Text>();
        grid = engine::testing::MakeRect("Grid", root->transform(), engine::Rect(0, 0, 600, 400));
        MakeTemplate(grid->transform());
        book = root->AddComponent<VSpellBook>();
        SetField(*book, "_grid", grid);
        SetField(*book, "_page", page);
        // The list is indexed from zero while mana counts from one: a cost of 2 picks entry 1, the
        // crystal kept by the fixture. The first entry is a decoy that would reveal an off-by-one
        // choice.
        SetField(*book, "_enableMana", std::vector<std::shared_ptr<engine::Sprite>>{
                                           engine::Sprite::Create("enable0", {1, 1}), enabledCrystal});
        SetField(*book, "_disableMana", std::vector<std::shared_ptr<engine::Sprite>>{
                                            engine::Sprite::Create("disable0", {1, 1}), disabledCrystal});
        // Presses are gathered in order and with repeats, so a doubled subscription would show up
        // as a second id.
        hook = book->OnSpellPressed().Add([this](const std::string& id) { pressed.push_back(id); });
    }
    void TearDown() override {
        // The subscription's handler writes to this fixture, so it is released before the base
        // class tears the scene down.
        hook.Dispose();
        EngineTest::TearDown();
    }

    // Each text and image child is named after the field it fills, which lets Field() and Part()
    // look it up with that same name. The button sits on the scroll object itself, while the icon
    // and count belong to the nested tile.
    void MakeTemplate(engine::Transform* parent) {
        GameObject* object = GameObject::Create("Scroll", parent);
        GameObject* tileObject = GameObject::Create("Tile", object->transform());
        auto* tile = tileObject->AddComponent<ListItemCount>();
        tile->SetIconImage(GameObject::Create("Icon", tileObject->transform())->AddComponent<engine::Image>());
        tile->SetCountText(GameObject::Create("Count", tileObject->transform())->AddComponent<engine::Text>());
        auto* item = object->AddComponent<SpellBookItem>();
        SetField(*item, "_listItem", tile);
        SetField(*item, "_button", object->AddComponent<engine::Button>());
        for (const char* text : {"_descriptionField", "_manaField", "_nameFieldActive", "_nameFieldInactive"})
            SetField(*item, text, GameObject::Create(text, object->transform())->AddComponent<engine::Text>());
        for (const char* image : {"_manaSprite", "_backActive", "_backInactive", "_gemBackActive", "_gemBackInactive"})
            SetField(*item, image, GameObject::Create(image, object->transform())->AddComponent<engine::Image>());
    }

    // The shown scrolls' ids, in grid order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> ids;
        for (int i = 0; i < grid->transform()->childCount(); ++i) {
            engine::Transform* child = grid->transform()->GetChild(i);
            // Cells left over from a fuller page may remain in the grid switched off, and they do
            // not count as shown.
            if (!child->gameObject()->activeSelf()) continue;
            const std::string& icon = child->GetComponent<SpellBookItem>()->ListItem()->IconImage()->sprite()->name();
            // Drops the five characters of the "item/" prefix, so "item/s0" becomes "s0".
            ids.push_back(icon.substr(std::string("item/").size()));
        }
        return ids;
    }
    // The index counts every child of the grid, inactive ones too, so it agrees with a position in
    // Shown() as long as no inactive child comes earlier.
    SpellBookItem* Item(int i) const { return grid->transform()->GetChild(i)->GetComponent<SpellBookItem>(); }
    engine::Text* Field(int i, const char* name) const {
        return grid->transform()->GetChild(i)->Find(name)->GetComponent<engine::Text>();
    }
    // Reads the part's own active flag, whatever the state of its parents.
    bool Part(int i, const char* name) const { return grid->transform()->GetChild(i)->Find(name)->gameObject()->activeSelf(); }
    // The object's name is the filter key, either a scroll type or "All". The toggle is set
    // without notifying, so the handler runs just when a test calls it.
    engine::Toggle* Filter(const char* name, bool on) {
        auto* toggle = GameObject::Create(name)->AddComponent<engine::Toggle>();
        toggle->SetIsOnWithoutNotify(on);
        return toggle;
    }

    VSpellBook* book = nullptr;
    engine::RectTransform* grid = nullptr;
    engine::Text* page = nullptr;
    engine::Button* close = nullptr;
    // Kept as members so that tests can compare the displayed sprite by identity. Initializers run
    // before SetUp, so both exist when the mana lists are filled.
    std::shared_ptr<engine::Sprite> enabledCrystal = engine::Sprite::Create("enabled crystal", {1, 1});
    std::shared_ptr<engine::Sprite> disabledCrystal = engine::Sprite::Create("disabled crystal", {1, 1});
    std::vector<std::string> sounds;
    std::vector<std::string> pressed;
    rx::Disposable hook;
};

TEST_F(SpellBookTest, ScrollsArePagedSixAtATime) {
    struct Case {
        int scrolls;
        int nextPages;
        const char* pageText;
        std::vector<std::string> shown;
    };
    const std::vector<std::string> firstSix{"s0", "s1", "s2", "s3", "s4", "s5"};
    // The page total is the scroll count divided by six, rounded up, with a minimum of one: 6
    // gives 1, 7 and 12 give 2, and an empty list still reads "1/1".
    for (const Case& c : {Case{6, 0, "1/1", firstSix}, Case{7, 0, "1/2", firstSix}, Case{12, 0, "1/2", firstSix},
                          Case{0, 0, "1/1", {}}, Case{8, 1, "2/2", {"s6", "s7"}},
                          // Past the last page the book stays on it.
                          Case{8, 3, "2/2", {"s6", "s7"}}}) {
        SCOPED_TRACE(std::to_string(c.scrolls) + " scrolls, " + std::to_string(c.nextPages) + " pages on");
        // The cases share one book. The last step of the loop pages back to 0, so each case counts
        // its NextPage calls from the first page; CurrentPage is zero-based although the text
        // starts at 1.
        book->SetSpells(Scrolls(c.scrolls));
        for (int i = 0; i < c.nextPages; ++i) book->NextPage();
        EXPECT_EQ(page->text(), c.pageText);
        EXPECT_EQ(Shown(), c.shown);
        while (book->CurrentPage() > 0) book->PrevPage();
    }
    // A list that shrinks under a later page brings the book back within its pages.
    book->SetSpells(Scrolls(8));
    // Moves to "2/2" first; the three scrolls that follow fill one page, so the second no longer
    // exists.
    book->NextPage();
    book->SetSpells(Scrolls(3));
    EXPECT_EQ(page->text(), "1/1");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"s0", "s1", "s2"}));
}

TEST_F(SpellBookTest, UsedUpScrollsAreLeftOutAndDisabledOnesShowInactiveAndDoNothing) {
    // One scroll for each rule: a large count, a count of zero, a disabled one and an id without
    // configuration. Dropping "s1" closes the gap, so "s2" sits at grid index 1 and "unknown" at
    // 2.
    book->SetSpells({Scroll("s0", 12000), Scroll("s1", 0), Scroll("s2", 1, true), Scroll("unknown")});
    EXPECT_EQ(Shown(), (std::vector<std::string>{"s0", "s2", "unknown"}));

    SpellBookItem* usable = Item(0);
    // Large counts are shortened: 12000 is shown as "12K".
    EXPECT_EQ(usable->ListItem()->CountText()->text(), "12K");
    EXPECT_EQ(Field(0, "_nameFieldActive")->text(), "Rain");
    EXPECT_EQ(Field(0, "_descriptionField")->text(), "Wets everyone");
    EXPECT_EQ(Field(0, "_manaField")->text(), "2");
    EXPECT_EQ(grid->transform()->GetChild(0)->Find("_manaSprite")->GetComponent<engine::Image>()->sprite(), enabledCrystal);
    EXPECT_TRUE(Part(0, "_backActive"));
    EXPECT_FALSE(Part(0, "_backInactive"));

    EXPECT_EQ(grid->transform()->GetChild(1)->Find("_manaSprite")->GetComponent<engine::Image>()->sprite(), disabledCrystal);
    EXPECT_FALSE(Part(1, "_nameFieldActive"));
    EXPECT_TRUE(Part(1, "_nameFieldInactive"));
    EXPECT_TRUE(Part(1, "_gemBackInactive"));
    // A scroll the configuration does not know is named by its id.
    EXPECT_EQ(Field(2, "_nameFieldActive")->text(), "unknown");

    // A disabled scroll may still receive the click, but it must neither report nor make a sound.
    Item(1)->Button()->onClick().Invoke();
    EXPECT_TRUE(pressed.empty());
    EXPECT_TRUE(sounds.empty());

    Item(0)->Button()->onClick().Invoke();
    EXPECT_EQ(pressed, std::vector<std::string>{"s0"});
    EXPECT_EQ(sounds, std::vector<std::string>{"KestromAudio / SpellBookClose"});
    // Closing is not immediate, so the test lets time run until the book goes inactive, within a
    // limit of 1.0.
    ASSERT_TRUE(RunUntil([&] { return !book->gameObject()->activeSelf(); }, {1.0}));

    // A redraw drops the presses of the page before: one press, one report.
    book->gameObject()->SetActive(true);
    book->UpdatePage();
    // Forgets the earlier press, so the final comparison holds exactly what one click after the
    // redraw reports.
    pressed.clear();
    Item(0)->Button()->onClick().Invoke();
    EXPECT_EQ(pressed, std::vector<std::string>{"s0"});
}

TEST_F(SpellBookTest, AFilterSwitchedOnShowsItsTypeFromTheFirstPage) {
    std::vector<SubclassBattleScrolls> scrolls = Scrolls(9);
    for (int i = 0; i < 3; ++i) scrolls.push_back(Scroll("fire" + std::to_string(i)));
    // Brings the list to 9 + 3 + 1 = 13 scrolls and so to three pages. Without this untyped one
    // there would be 12 and two pages, so "2/3" also proves that it is counted.
    scrolls.push_back(Scroll("unknown"));
    book->SetSpells(scrolls);
    book->NextPage();
    EXPECT_EQ(page->text(), "2/3");

    // Switching a toggle off changes nothing.
    book->ChangeFilterHandle(Filter("fire", false));
    EXPECT_EQ(page->text(), "2/3");

    book->ChangeFilterHandle(Filter("fire", true));
    EXPECT_EQ(page->text(), "1/1");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"fire0", "fire1", "fire2"}));

    book->ChangeFilterHandle(Filter("All", true));
    EXPECT_EQ(page->text(), "1/3");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"s0", "s1", "s2", "s3", "s4", "s5"}));
}

TEST_F(SpellBookTest, TheCloseButtonSoundsAndClosesTheBook) {
    book->SetSpells(Scrolls(1));
    close->onClick().Invoke();
    EXPECT_EQ(sounds, std::vector<std::string>{"KestromAudio / SpellBookClose"});
    ASSERT_TRUE(RunUntil([&] { return !book->gameObject()->activeSelf(); }, {1.0}));
    // Closing by the button makes the same sound as choosing a scroll, but reports no choice.
    EXPECT_TRUE(pressed.empty());
}

TEST_F(SpellBookTest, TheBookButtonHidesWhenOffAndIsTintedWhenTheBookCannotBeUsed) {
    GameObject* object = GameObject::Create("BookButton");
    auto* icon = GameObject::Create("Icon", object->transform())->AddComponent<engine::Image>();
    auto* button = object->AddComponent<VSpellBookButton>();
    SetField(*button, "_icon", icon);
    const engine::Color disabled(0.3f, 0.3f, 0.3f, 1.0f);
    SetField(*button, "_disableColor", disabled);
    struct Case {
        SpellBookState state;
        bool shown;
        engine::Color tint;
    };
    // The order matters: Enable follows a tinted state to prove that the tint is taken off again,
    // and NoScrolls follows Off to prove that a hidden button comes back.
    for (const Case& c : {Case{SpellBookState::Off, false, engine::Color::white},
                          Case{SpellBookState::NoManas, true, disabled}, Case{SpellBookState::Enable, true, engine::Color::white},
                          Case{SpellBookState::Off, false, engine::Color::white},
                          Case{SpellBookState::NoScrolls, true, disabled},
                          Case{SpellBookState::OtherPlayerTurn, true, disabled}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        button->SetCurrentState(c.state);
        EXPECT_EQ(button->CurrentState(), c.state);
        EXPECT_EQ(object->activeSelf(), c.shown);
        // The icon's colour is left unchecked while the button is hidden, so the white in the Off
        // rows is just a filler.
        if (c.shown) {
            EXPECT_EQ(icon->color(), c.tint);
        }
    }
    // The last case left the button in OtherPlayerTurn, so reading NoManas afterwards shows that
    // ApplyNextState really took over the stored state.
    button->NextState = SpellBookState::NoManas;
    button->ApplyNextState();
    EXPECT_EQ(button->CurrentState(), SpellBookState::NoManas);
}

}  // namespace
