/*
 * Checks the creature cell, the grade slots and the evolution cost bar inside a window from
 * MakeWindow. The fixture installs a two-word English translation and builds the window but leaves
 * it inactive, so the tests call the setters directly and read back active flags, texts, sprites
 * and sizes. The table cases run their rows through the same views; in the cost bar test this also
 * shows that nothing is left over from the row before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/LocalizationService.h"
#include "creatures/BarrackScene.h"
#include "creatures/CreatureGradesAndEvolutions.h"
#include "engine/core/GameObject.h"
#include "net/api/SubclassTranslation.h"
#include "support/TestHost.h"
#include "ui/items/CreatureListItem.h"

namespace {

using namespace barrack_scene;

// Adds up the children's own active flags, each counting as 0 or 1. It must not ask whether they
// are active in the hierarchy: the window above them is never shown, so that count would be 0.
int ShownChildren(const engine::Transform* container) {
    int shown = 0;
    for (int i = 0; i < container->childCount(); ++i)
        shown += container->GetChild(i)->gameObject()->activeSelf();
    return shown;
}

class BarrackViewsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SubclassTranslation translation;
        translation.Key = "en";
        // The level label is assembled from these two entries: level 5 at its maximum has to read
        // "Level 5 (max)".
        translation.LanguageValues = {{"level_label", "Level"}, {"barrack_level_max", "(max)"}};
        LocalizationService::Instance().SetTranslation(translation);
        // Never shown: the views are driven as the barrack drives them.
        w = MakeWindow();
    }
    Window w;
};

TEST_F(BarrackViewsTest, ACellShowsItsStarsAndLevelAndReturnsFromTheBossLook) {
    CreatureListItemToggle* cell = w.Cell(0);
    engine::Transform* stars = cell->EvolutionLevelContainer();
    cell->SetEvolutionLevel(3);
    // The number of children is checked only after the first growth. Later steps count the shown
    // ones, so the cell is free to keep spare stars switched off when it goes from 3 to 1.
    EXPECT_EQ(stars->childCount(), 3);
    EXPECT_EQ(ShownChildren(stars), 3);
    cell->SetEvolutionLevel(1);
    EXPECT_EQ(ShownChildren(stars), 1);
    cell->SetEvolutionLevel(0);
    EXPECT_EQ(ShownChildren(stars), 0);

    cell->SetLevel(7);
    EXPECT_EQ(cell->transform()->Find("Level")->GetComponent<engine::Text>()->text(), "7");
    EXPECT_EQ(cell->LevelProGO(), nullptr) << "only the label the cell has";

    auto* layout = cell->gameObject()->GetComponent<engine::LayoutElement>();
    engine::Image* border = cell->ItemSlot()->BorderImage();
    auto* borderRect = dynamic_cast<engine::RectTransform*>(border->transform());
    // A sprite made here gives the border a known look, so the test can tell that leaving the boss
    // look restores this very instance and not some default.
    const std::shared_ptr<engine::Sprite> own = engine::Sprite::Create("sprite", {8.0f, 8.0f});
    border->SetSprite(own);
    cell->SetIsBoss(true);
    EXPECT_EQ(layout->preferredWidth(), 400.0f);
    EXPECT_NE(border->activeSprite(), own);
    EXPECT_EQ(stars->parent()->localScale().x, 1.4f);
    cell->SetIsBoss(false);
    EXPECT_EQ(layout->preferredWidth(), 300.0f);
    EXPECT_EQ(layout->preferredHeight(), 300.0f);
    EXPECT_EQ(border->activeSprite(), own);
    // The cast yields null when the border has a plain transform, and the size check is then
    // skipped.
    if (borderRect) {
        EXPECT_EQ(borderRect->sizeDelta().x, 0.0f);
    }
    EXPECT_EQ(stars->parent()->localScale().x, 1.0f);
}

TEST_F(BarrackViewsTest, ASlotsLookFollowsItsWearFlags) {
    GradesTab made = w.Grades;
    struct Row {
        bool equiped, held, craftable;
        bool dark;
        const char* status;  // "equip", "craft" or "none"
    };
    // Worn outranks the rest: the first row is also held and craftable, yet shows no status. Among
    // slots not worn, held beats craftable, so {false, true, true} gives "equip" and only {false,
    // false, true} gives "craft". A slot is dark exactly when it is not worn.
    const Row rows[] = {
        {true, true, true, false, "none"},   {true, false, false, false, "none"},
        {false, true, true, true, "equip"},  {false, true, false, true, "equip"},
        {false, false, true, true, "craft"}, {false, false, false, true, "none"},
    };
    std::vector<CreatureGradesAndEvolutions::GradeItemInfo> items;
    for (const Row& row : rows) items.emplace_back("ring_1", row.equiped, row.held, row.craftable);
    made.Tab->SetGradeItems(items);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        auto* slot =
            made.Tab->GradeItemsContainer()->GetChild(static_cast<int>(i))->GetComponent<ListItemWear>();
        EXPECT_EQ(slot->IsDarknes(), row.dark) << i;
        EXPECT_EQ(slot->IsGrayscaled(), row.dark) << i;
        // A status of "none" becomes an empty pointer, so the slot must have no sprite at all.
        const auto expected = std::string(row.status) == "equip"   ? made.EquipSprite
                              : std::string(row.status) == "craft" ? made.CraftSprite
                                                                   : nullptr;
        EXPECT_EQ(slot->AvailableStatusSprite(), expected) << i;
    }
}

TEST_F(BarrackViewsTest, TheCostBarTurnsIntoTheEvolveButtonOnceEnoughIsHeld) {
    GradesTab made = w.Grades;
    struct Row {
        int cost, count;
        const char* text;
        bool evolve;
    };
    // A cost of nothing divides by nothing: any count pays it.
    const Row rows[] = {
        {10, 0, "0/10", false},
        {10, 5, "5/10", false},
        {10, 10, "10/10", true},
        {10, 12, "12/10", true},
        {0, 3, "3/0", true},
        // A cost at the end of int's range reads as itself, not through a negative float cast.
        {2147483647, 0, "0/2147483647", false},
        {2147483647, 2147483647, "2147483647/2147483647", true}};
    for (const Row& row : rows) {
        // Between these two calls the tab holds this row's cost with the previous row's count, so
        // the checks wait until both are set.
        made.Tab->SetEvolutionProgressMax(row.cost);
        made.Tab->SetEvolutionProgress(row.count);
        EXPECT_EQ(made.ProgressText->text(), row.text);
        EXPECT_EQ(made.EvolveGroup->activeSelf(), row.evolve) << row.text;
        EXPECT_EQ(made.ProgressGroup->activeSelf(), !row.evolve) << row.text;
        // 12 of 10 would fill the bar to 1.2 and a cost of 0 has no ratio, yet the fill must stay
        // within 0 and 1. A NaN would fail both comparisons.
        EXPECT_GE(made.Bar->fillAmount(), 0.0f);
        EXPECT_LE(made.Bar->fillAmount(), 1.0f);
    }
    // The last row left the evolve group showing with its cost paid, so this proves that reaching
    // the maximum takes the button away regardless.
    made.Tab->SetEvolutionMaxReach(true);
    EXPECT_FALSE(made.Tab->EvolutionButton()->gameObject()->activeSelf());

    made.Tab->SetLevelText(5, true);
    EXPECT_EQ(made.Level->text(), "Level 5 (max)");
    made.Tab->SetLevelText(4, false);
    EXPECT_EQ(made.Level->text(), "Level 4");
}

TEST_F(BarrackViewsTest, ASlotPressedTwiceReportsItsPositionTwiceAndRebindingAddsNoListener) {
    GradesTab made = w.Grades;
    const std::vector<CreatureGradesAndEvolutions::GradeItemInfo> items{
        CreatureGradesAndEvolutions::GradeItemInfo("ring_1"),
        CreatureGradesAndEvolutions::GradeItemInfo("boots_1")};
    made.Tab->SetGradeItems(items);
    // The second binding is the point of the test: if it added another listener, two presses would
    // report four positions instead of {1, 1}.
    made.Tab->SetGradeItems(items);
    std::vector<int> pressed;
    auto listen = made.Tab->OnGradeItemPressed().Add([&](int index) { pressed.push_back(index); });
    auto* second = made.Tab->GradeItemsContainer()->GetChild(1)->GetComponent<ListItemWear>();
    second->Button()->onClick().Invoke();
    second->Button()->onClick().Invoke();
    EXPECT_EQ(pressed, (std::vector<int>{1, 1}));
    EXPECT_EQ(made.Tab->SelectedWearSlot(), second->gameObject());
    // The listener writes into a local vector, so it is removed before that vector goes out of
    // scope.
    listen.Dispose();
}

}  // namespace
