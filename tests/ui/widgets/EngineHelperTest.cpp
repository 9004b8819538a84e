/*
 * Checks a set of scene and interface helpers: short count texts, bounds of a model, changes of a
 * toggle without a fade, rectangles in canvas or parent space, paths, layers, debug lines, scroll
 * positions and a default icon. Tests build small object trees, call one helper and compare the
 * result with numbers worked out from the layout. The canvas-based helpers depend on a canvas
 * carrying the right tag, so the tests for them create it first, and one test leaves it out to see
 * the failure.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAsset.h"
#include "engine/ui/Toggle.h"
#include "support/TestHost.h"
#include "ui/widgets/EngineHelper.h"
#include "ui/widgets/ScrollRectHelper.h"

namespace {

using engine::Bounds;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

class EngineHelperTest : public engine::testing::EngineTest {
protected:
    GameObject* Model(const char* name, engine::Transform* parent = nullptr) {
        return parent ? GameObject::Create(name, parent) : GameObject::Create(name);
    }
    // Puts the object at a world position and centres the local box on it, so the world box runs
    // from centre - size / 2 to centre + size / 2 while nothing is scaled or turned.
    void AddRenderer(GameObject* object, Vector3 centre, Vector3 size) {
        object->transform()->SetPosition(centre);
        object->AddComponent<engine::MeshRenderer>()->SetLocalBounds(Bounds(Vector3(), size));
    }
    // The tag is what makes this the default canvas for the helpers; the scale factor turns canvas
    // units into world units.
    engine::Canvas* TaggedCanvas(float scale) {
        GameObject* object = GameObject::Create("Canvas");
        object->SetTag("Canvas");
        auto* canvas = object->AddComponent<engine::Canvas>();
        canvas->SetScaleFactor(scale);
        return canvas;
    }
};

// Values below 1000, negative ones included, are written out in full; larger ones lose their
// fraction. A float cannot hold 999999999 and rounds it to 1000000000, hence "1000M" instead of
// "999M". 999999 fits exactly and stays at "999K".
TEST_F(EngineHelperTest, CompactCountsRoundDownInSinglePrecision) {
    struct Case {
        int value;
        const char* expected;
    };
    for (const Case c : {Case{0, "0"}, Case{999, "999"}, Case{-5000, "-5000"}, Case{1000, "1K"}, Case{1500, "1K"},
                         Case{1999, "1K"}, Case{999999, "999K"}, Case{1000000, "1M"}, Case{2500000, "2M"},
                         Case{999999999, "1000M"}, Case{2147483647, "2147M"}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(EngineHelper::GetStringCompactCount(c.value), c.expected);
    }
}

// The box starts as an empty one at the origin and grows around the renderers found. The model
// spans x from 10 to 12, yet the result runs from 0 to 12.
TEST_F(EngineHelperTest, RendererBoundsAlwaysHoldTheOrigin) {
    GameObject* empty = Model("Empty");
    Model("Child", empty->transform());
    const Bounds none = EngineHelper::GetRenderersBounds(empty->transform());
    EXPECT_EQ(none, Bounds());

    GameObject* model = Model("Model");
    GameObject* left = Model("Left", model->transform());
    // A grandchild of the model, so the search has to go below the direct children.
    GameObject* right = Model("Right", left->transform());
    // The parent is placed before its child: moving it afterwards would carry the child away from
    // its world position.
    AddRenderer(left, Vector3(10.5f, 1, 0), Vector3(1, 2, 2));
    AddRenderer(right, Vector3(11.5f, 1, 0), Vector3(1, 2, 2));
    const Bounds box = EngineHelper::GetRenderersBounds(model->transform());
    EXPECT_FLOAT_EQ(box.min().x, 0.0f);  // deliberate: the box starts at the origin
    EXPECT_FLOAT_EQ(box.max().x, 12.0f);
    EXPECT_FLOAT_EQ(box.min().y, 0.0f);
    EXPECT_FLOAT_EQ(box.max().y, 2.0f);
    EXPECT_FLOAT_EQ(box.min().z, -1.0f);
}

TEST_F(EngineHelperTest, ImmediateChangesSkipTheTransitionAndRestoreIt) {
    GameObject* object = GameObject::Create("Toggle");
    object->AddComponent<engine::RectTransform>();
    auto* checkmark = GameObject::Create("Check", object->transform())->AddComponent<engine::Image>();
    auto* toggle = object->AddComponent<engine::Toggle>();
    toggle->SetGraphic(checkmark);
    // One image serves both as the checkmark, whose alpha follows the on state, and as the target
    // graphic, whose tint follows the interactable state. Both changes can then be read from a
    // single tint.
    toggle->SetTargetGraphic(checkmark);
    RunFrames(1);

    EngineHelper::ImmediatelyChangeIsOn(toggle, true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FLOAT_EQ(checkmark->tint().a, 1.0f);  // shown without a fade, before any frame
    // The helper has to switch the transition off for the change, so the original setting must be
    // back once it returns.
    EXPECT_EQ(toggle->toggleTransition(), engine::Toggle::ToggleTransition::Fade);

    EngineHelper::ImmediatelyChangeInteractable(toggle, false);
    EXPECT_FALSE(toggle->interactable());
    EXPECT_EQ(checkmark->tint(), toggle->colors().disabledColor);
    // The colour fade time is back too, although the tint reached the disabled colour without a
    // frame being run.
    EXPECT_FLOAT_EQ(toggle->colors().fadeDuration, 0.1f);

    // A listener that destroys the control leaves nothing to restore.
    toggle->onValueChanged().AddListener([object](bool) { engine::Object::Destroy(object); });
    // The listener runs inside this call and destroys the toggle's object, so the helper returns
    // from the change to a control that may no longer be touched.
    EXPECT_NO_THROW(EngineHelper::ImmediatelyChangeIsOn(toggle, false));
    RunFrames(1);
}

TEST_F(EngineHelperTest, GuiPositionsArePointsOfTheRectangleOnTheCanvasScale) {
    engine::Canvas* canvas = TaggedCanvas(2.0f);
    GameObject* object = GameObject::Create("Panel", canvas->transform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchors(Vector2(0, 0), Vector2(0, 0));
    rect->SetPivot(Vector2(0.25f, 0.5f));
    rect->SetSizeDelta(Vector2(100, 40));
    rect->SetAnchoredPosition(Vector2(300, 200));
    // Brings the layout up to date now, as the world position read next depends on the canvas
    // scale and the anchors.
    engine::Canvas::ForceUpdateCanvases();
    const Vector3 world = rect->position();

    struct Case {
        Vector2 corner;
        Vector2 expected;
    };
    // On scale 2 the panel measures 200 by 80. The position is that of the pivot, so corner (0, 0)
    // lies 0.25 * 200 = 50 to the left and 0.5 * 80 = 40 below, and corner (1, 1) lies 0.75 * 200
    // = 150 to the right and 40 above.
    for (const Case c : {Case{Vector2(0.25f, 0.5f), Vector2(world.x, world.y)},
                         Case{Vector2(0, 0), Vector2(world.x - 50, world.y - 40)},
                         Case{Vector2(1, 1), Vector2(world.x + 150, world.y + 40)}}) {
        const Vector2 point = EngineHelper::GetGuiPositionByPivot(rect, c.corner);
        EXPECT_FLOAT_EQ(point.x, c.expected.x);
        EXPECT_FLOAT_EQ(point.y, c.expected.y);
    }
    const engine::Rect worldRect = EngineHelper::GetWorldRect(rect);
    EXPECT_FLOAT_EQ(worldRect.width, 200.0f);
    EXPECT_FLOAT_EQ(worldRect.height, 80.0f);
    EXPECT_FLOAT_EQ(worldRect.x, rect->GetWorldCorners()[0].x);
}

TEST_F(EngineHelperTest, WithoutADefaultCanvasTheCanvasFormsFailPlainly) {
    GameObject* object = GameObject::Create("Loose");
    auto* rect = object->AddComponent<engine::RectTransform>();
    // No tagged canvas exists here, so there is no scale to work with; the helper throws instead
    // of assuming 1.
    EXPECT_THROW(EngineHelper::GetGuiPositionByPivot(rect, Vector2(0, 0)), std::logic_error);
    EXPECT_THROW(EngineHelper::GetWorldRect(rect), std::logic_error);
}

TEST_F(EngineHelperTest, RectInParentSpaceAddsTheOffsetsAndTheParentsAnchorShare) {
    engine::Canvas* canvas = TaggedCanvas(1.0f);
    canvas->rectTransform()->SetSizeDelta(Vector2(400, 200));
    GameObject* parentObject = GameObject::Create("Parent", canvas->transform());
    auto* parent = parentObject->AddComponent<engine::RectTransform>();
    parent->SetSizeDelta(Vector2(400, 200));
    auto* child = GameObject::Create("Child", parent)->AddComponent<engine::RectTransform>();
    child->SetAnchors(Vector2(0.5f, 0.25f), Vector2(0.5f, 0.25f));
    child->SetPivot(Vector2(0.5f, 0.5f));
    child->SetSizeDelta(Vector2(20, 10));
    child->SetAnchoredPosition(Vector2(5, 5));
    const engine::Rect local = child->rect();  // (-10, -5, 20, 10)
    // The sum is the child's lower left corner measured from the parent's lower left corner: x =
    // -10 + 205 = 195 and y = -5 + 55 = 50. The size is passed on unchanged.
    const engine::Rect moved = EngineHelper::GetRectInParentSpace(child);
    // offset = offsetMin (5 - 10, 5 - 5) + pivot * size (10, 5) + anchorMin * parent size (200, 50)
    EXPECT_FLOAT_EQ(moved.x, local.x + (-5 + 10 + 200));
    EXPECT_FLOAT_EQ(moved.y, local.y + (0 + 5 + 50));
    EXPECT_FLOAT_EQ(moved.width, 20.0f);
}

TEST_F(EngineHelperTest, BezierPathLayersAndDebugLines) {
    const Vector3 p0(0, 0, 0), p1(2, 4, 0), p2(4, 0, 8);
    EXPECT_EQ(EngineHelper::QuadraticBezier(p0, p1, p2, 0.0f), p0);
    EXPECT_EQ(EngineHelper::QuadraticBezier(p0, p1, p2, 1.0f), p2);
    // The weights are (1 - t)², 2t(1 - t) and t², here 0.25, 0.5 and 0.25: x = 0.5 * 2 + 0.25 * 4
    // = 2.
    EXPECT_EQ(EngineHelper::QuadraticBezier(p0, p1, p2, 0.5f), Vector3(2, 2, 2));
    // Outside 0 to 1 the curve runs on. At t = 2 the weights are 1, -4 and 4, so x = -8 + 16 = 8
    // and y = -16.
    EXPECT_EQ(EngineHelper::QuadraticBezier(p0, p1, p2, 2.0f), Vector3(8, -16, 32));  // not clamped

    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", root->transform());
    GameObject* leaf = GameObject::Create("Leaf", mid->transform());
    GameObject* other = GameObject::Create("Other", root->transform());
    EXPECT_EQ(EngineHelper::GetTransformPath(leaf->transform()), "Root/Mid/Leaf");
    EngineHelper::SetLayerRecursively(root, 5);
    // The starting object is changed as well as everything below it, across both branches.
    for (GameObject* o : {root, mid, leaf, other}) EXPECT_EQ(o->layer(), 5) << o->name();

    int lines = 0;
    engine::Debug::SetLineSink([&](const Vector3&, const Vector3&, const engine::Color& colour, float) {
        ++lines;
        EXPECT_EQ(colour, engine::Color::green);
    });
    EngineHelper::DrawBounds(Bounds(Vector3(), Vector3(1, 1, 1)));
    // A box has four edges along each of three axes, and each edge is drawn once.
    EXPECT_EQ(lines, 12);
}

// The position is 1 - offset / content height, with 1 at the top: 100 of 400 gives 0.75. The
// height of a viewport does not enter into it.
TEST_F(EngineHelperTest, VerticalScrollPositionOfAnOffset) {
    auto* content = GameObject::Create("Content")->AddComponent<engine::RectTransform>();
    content->SetSizeDelta(Vector2(100, 400));
    EXPECT_FLOAT_EQ(ScrollRectHelper::GetVerticalNormPositionByOffset(content, 0), 1.0f);
    EXPECT_FLOAT_EQ(ScrollRectHelper::GetVerticalNormPositionByOffset(content, 100), 0.75f);
    content->SetSizeDelta(Vector2(100, 0));  // nothing to scroll: the top, not a division by zero
    EXPECT_FLOAT_EQ(ScrollRectHelper::GetVerticalNormPositionByOffset(content, 100), 1.0f);
}

TEST_F(EngineHelperTest, TheDefaultIconComesFromItsBuiltInResourceOnce) {
    int loads = 0;
    // The factory counts its runs, so the count tells a kept icon from one that is loaded again
    // with the same name.
    engine::Resources::RegisterAsset(EngineHelper::DEFAULT_ICON_PATH, [&loads] {
        ++loads;
        return std::make_unique<engine::SpriteAsset>(engine::Sprite::Create("load_icon", Vector2(64, 64)));
    });
    const auto icon = EngineHelper::DefaultIcon();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->name(), "load_icon");
    EXPECT_EQ(EngineHelper::DefaultIcon(), icon);
    EXPECT_EQ(loads, 1);
}

}  // namespace
