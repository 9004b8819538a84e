/*
 * Checks where layout groups put their children, what sizes they report, and when layout runs.
 * Tests build a container on a fresh canvas, add a group and children, trigger a rebuild, and
 * compare the resulting rectangles. The trigger is a direct rebuild of the container, an update of
 * the canvases, or simply a frame. Screen y grows upwards while rows and columns fill from the
 * top, so expected heights are counted down from the container's top edge.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "support/TestHost.h"

namespace engine {
namespace {

using testing::MakeCanvas;
using testing::MakeRect;

class LayoutTest : public testing::EngineTest {
protected:
    // A container of 500 x 100 at the canvas origin.
    RectTransform* Container(Vector2 size = {500, 100}) {
        // Each call makes a canvas of its own. With the container at its origin, positions inside
        // the container are also screen pixels.
        return MakeRect("Container", MakeCanvas()->transform(), Rect(Vector2::zero, size));
    }
    // Corner 0 is the lower left and corner 2 the upper right, which is enough for a rectangle
    // that isn't rotated.
    static Rect ScreenRect(const RectTransform* rect) {
        const auto c = rect->GetWorldCorners();
        return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
    }
    static RectTransform* Child(RectTransform* parent, const char* name, float preferredWidth,
                                float preferredHeight, float flexibleWidth = -1.0f) {
        // The 10 x 10 is only a starting size. The group works from the preferred sizes set on the
        // LayoutElement.
        RectTransform* child = MakeRect(name, parent, Rect(0, 0, 10, 10));
        auto* element = child->gameObject()->AddComponent<LayoutElement>();
        element->SetPreferredWidth(preferredWidth);
        element->SetPreferredHeight(preferredHeight);
        element->SetFlexibleWidth(flexibleWidth);
        return child;
    }
};

TEST_F(LayoutTest, HorizontalGroupPlacesChildrenWithPaddingSpacingAndAlignment) {
    struct Case {
        const char* name;
        bool controlHeight, forceExpandWidth;
        TextAnchor alignment;
        // In the first case x runs 10, then 10 + 100 + 10 = 120, then 120 + 50 + 10 = 180. The top
        // edge is 100 - 5 = 95, so the child 60 high starts at 35 and those 40 high at 55. In the
        // centred case the row starts at 10 + 220 / 2 = 120, and a height of 40 within the inner
        // 90 starts at 5 + 25 = 30.
        std::vector<Rect> expected;  // screen rectangles of the three children
    };
    // Preferred widths 100, 50, 80 = 230, spacing 2 x 10, padding 10 + 20: 280 of 500.
    // Preferred heights 60, 40, 40 below a top padding of 5.
    const Case cases[] = {
        {"PreferredSizesFromTheTopLeft",
         true,
         false,
         TextAnchor::UpperLeft,
         {Rect(10, 35, 100, 60), Rect(120, 55, 50, 40), Rect(180, 55, 80, 40)}},
        // Own heights (40) kept and centred; the row centred in the free 220.
        {"CentredInTheFreeSpace",
         false,
         false,
         TextAnchor::MiddleCenter,
         {Rect(120, 30, 100, 40), Rect(230, 30, 50, 40), Rect(290, 30, 80, 40)}},
        // The free 220 shared by the three forced children, 73.3 each.
        {"ForceExpandSharesTheFreeSpace",
         true,
         true,
         TextAnchor::UpperLeft,
         {Rect(10, 35, 100 + 220.0f / 3, 60), Rect(120 + 220.0f / 3, 55, 50 + 220.0f / 3, 40),
          Rect(180 + 440.0f / 3, 55, 80 + 220.0f / 3, 40)}},
    };
    for (const Case& c : cases) {
        RectTransform* container = Container();
        auto* group = container->gameObject()->AddComponent<HorizontalLayoutGroup>();
        // Left, right, top, bottom. Left and right differ, so swapping them would shift the
        // expected x values.
        group->SetPadding(RectOffset{10, 20, 5, 5});
        group->SetSpacing(10.0f);
        group->SetChildAlignment(c.alignment);
        // When on, children take their preferred heights of 60 and 40; when off, they keep the
        // height they already have. Width control is left at its default, under which the group
        // sets the widths.
        group->SetChildControlHeight(c.controlHeight);
        group->SetChildForceExpandWidth(c.forceExpandWidth);
        // Off, so that the first child stays 60 high instead of filling the inner height of 90.
        group->SetChildForceExpandHeight(false);
        RectTransform* kids[] = {Child(container, "A", 100, 60), Child(container, "B", 50, 40),
                                 Child(container, "C", 80, 40)};
        // The width of 10 is replaced by the group. The height of 40 survives only in the case
        // that doesn't control heights.
        for (RectTransform* kid : kids) kid->SetSizeDelta({10, 40});
        // Ignored children take no place.
        Child(container, "Ignored", 999, 999)
            ->gameObject()
            ->GetComponent<LayoutElement>()
            ->SetIgnoreLayout(true);
        LayoutRebuilder::ForceRebuildLayoutImmediate(*container);
        for (int i = 0; i < 3; ++i) {
            const Rect r = ScreenRect(kids[i]);
            const Rect& e = c.expected[static_cast<std::size_t>(i)];
            // Compared with a tolerance, because shares such as 220 / 3 have no exact float value.
            EXPECT_NEAR(r.x, e.x, 1e-3f) << c.name << " child " << i;
            EXPECT_NEAR(r.y, e.y, 1e-3f) << c.name << " child " << i;
            EXPECT_NEAR(r.width, e.width, 1e-3f) << c.name << " child " << i;
            EXPECT_NEAR(r.height, e.height, 1e-3f) << c.name << " child " << i;
        }
        // The same in each case: alignment and forced expansion hand out free space but don't
        // change what the group asks for. The ignored child's 999 would show up here if it were
        // counted.
        EXPECT_FLOAT_EQ(group->preferredWidth(), 280.0f) << c.name;
        // The root is the canvas object, so the canvas, the container and the children go together
        // before the next case builds its own.
        Object::Destroy(container->root()->gameObject());
    }
}

TEST_F(LayoutTest, GridWithAColumnCountFillsRowsFromTheTopLeft) {
    RectTransform* container = Container({400, 400});
    auto* grid = container->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 50});
    grid->SetSpacing({10, 20});
    grid->SetPadding(RectOffset{5, 5, 15, 0});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    // Five cells in three columns give a full row and a second row of two.
    grid->SetConstraintCount(3);
    std::vector<RectTransform*> cells;
    // The 1 x 1 size is replaced by the cell size, which the width check below relies on.
    for (int i = 0; i < 5; ++i) cells.push_back(MakeRect("Cell", container, Rect(0, 0, 1, 1)));
    LayoutRebuilder::ForceRebuildLayoutImmediate(*container);

    struct Expected {
        float x, top;
    };
    // Columns at 5, 115, 225; rows hang from 400 - 15 = 385, then 385 - 70.
    const Expected expected[] = {{5, 385}, {115, 385}, {225, 385}, {5, 315}, {115, 315}};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Rect r = ScreenRect(cells[i]);
        EXPECT_NEAR(r.x, expected[i].x, 1e-3f) << i;
        // Top edges are compared because rows are placed downwards from the top padding; each step
        // is a cell of 50 plus a spacing of 20.
        EXPECT_NEAR(r.yMax(), expected[i].top, 1e-3f) << i;
        EXPECT_NEAR(r.width, 100.0f, 1e-3f) << i;
    }
    // Two rows: 15 + 50 + 20 + 50 tall; three columns: 5 + 320 + 5 wide.
    EXPECT_FLOAT_EQ(grid->preferredHeight(), 135.0f);
    EXPECT_FLOAT_EQ(grid->preferredWidth(), 330.0f);
}

// Converting a float beyond the range of int is undefined in C++, so the column count has to be
// limited before it becomes an int.
TEST_F(LayoutTest, AGridWiderThanAnIntCanCountFitsEveryCellInOneRow) {
    // 1e12 / 100 = 1e10 columns fit: more than an int holds, so as many as it does.
    RectTransform* container = Container({1e12f, 100});
    auto* grid = container->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 50});
    // Without spacing the column count is simply the width divided by the cell width.
    grid->SetSpacing({0, 0});
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 3; ++i) cells.push_back(MakeRect("Cell", container, Rect(0, 0, 1, 1)));
    LayoutRebuilder::ForceRebuildLayoutImmediate(*container);
    // One row of 50.
    EXPECT_FLOAT_EQ(grid->preferredHeight(), 50.0f);
    // Equal top edges mean that no cell wrapped to a second row.
    for (RectTransform* cell : cells) EXPECT_FLOAT_EQ(ScreenRect(cell).yMax(), ScreenRect(cells[0]).yMax());
}

TEST_F(LayoutTest, TextSizesComeFromTheMeasuringHookAndAFitterUsesThem) {
    RectTransform* container = Container({1000, 1000});
    auto* column = container->gameObject()->AddComponent<VerticalLayoutGroup>();
    // Without forced expansion the labels keep their measured sizes instead of sharing out the
    // container's 1000 x 1000.
    column->SetChildForceExpandHeight(false);
    column->SetChildForceExpandWidth(false);
    auto* fitter = container->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    // Starts from an empty rectangle, so the sizes checked below can only come from layout.
    auto* label = MakeRect("Label", container, Rect())->gameObject()->AddComponent<Text>();
    label->SetFontSize(20);
    label->SetText("twelve chars");
    auto* second = MakeRect("Second", container, Rect())->gameObject()->AddComponent<Text>();
    second->SetFontSize(10);
    second->SetText("a\nb");

    // Twelve characters at font size 20 measure 120, which is half the font size per character.
    // The preferred width can be asked for before any layout has run.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(*label->rectTransform()), 120.0f);
    // Runs the waiting layout without a frame. Each line is as high as its font size: one line of
    // 20 for the label and two of 10 for the second text, so the column prefers 40.
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(label->rectTransform()->rect().width, 120.0f);
    EXPECT_FLOAT_EQ(second->rectTransform()->rect().height, 20.0f);
    EXPECT_FLOAT_EQ(container->rect().height, 40.0f);  // the fitter took the column's preferred height
}

TEST_F(LayoutTest, LayoutRunsByItselfAfterTheFrame) {
    RectTransform* container = Container();
    // With expansion left on, the free 440 would be shared and B would start at 250 instead of 30.
    container->gameObject()->AddComponent<HorizontalLayoutGroup>()->SetChildForceExpandWidth(false);
    RectTransform* a = Child(container, "A", 30, 10);
    RectTransform* b = Child(container, "B", 30, 10);
    // No rebuild is asked for here: adding the group and its children has to be enough for the
    // frame to lay them out.
    RunFrames(1);
    EXPECT_NEAR(ScreenRect(b).x, 30.0f, 1e-3f);
    a->gameObject()->SetActive(false);  // an inactive child takes no place
    RunFrames(1);
    EXPECT_NEAR(ScreenRect(b).x, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
