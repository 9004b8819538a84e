/*
 * Checks buttons, sliders, scroll views, canvas groups and images by calling them directly or by
 * sending them synthetic clicks. Widget puts the tested component on a rectangle under a new
 * canvas, so the parent of a widget's transform is that canvas. Listeners collect reports in
 * locals, and most checks read the state straight after the call. A frame is run where a scroll
 * view has to pass its position on to its listeners and its scrollbar.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "UiTestScene.h"
#include "engine/core/Debug.h"
#include "engine/events/ExecuteEvents.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "support/TestHost.h"

namespace engine {
namespace {

using testing::MakeCanvas;
using testing::MakeRect;

class WidgetTest : public testing::EngineTest {
protected:
    // Each call makes another canvas, so widgets made by separate calls share no parent.
    template <class T>
    T* Widget(Rect area = Rect(100, 100, 200, 100)) {
        return MakeRect("Widget", MakeCanvas()->transform(), area)->gameObject()->template AddComponent<T>();
    }
};

TEST_F(WidgetTest, ButtonClicksReachListenersAndStreamsOnlyWhileInteractable) {
    auto* button = Widget<Button>();
    int scene = 0;
    int code = 0;
    int stream = 0;
    button->onClick().AddPersistentListener([&] { ++scene; });
    const auto id = button->onClick().AddListener([&] { ++code; });
    auto subscription = button->OnClickAsObservable().Subscribe([&](rx::Unit) { ++stream; });
    PointerEventData click(nullptr);
    ExecuteEvents::Execute(button->gameObject(), click, ExecuteEvents::pointerClickHandler);
    // One click reaches the persistent listener, the code listener and the stream once each.
    EXPECT_EQ(scene + code + stream, 3);

    // A canvas group above that is not interactable makes the button inert.
    button->transform()->parent()->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable());
    ExecuteEvents::Execute(button->gameObject(), click, ExecuteEvents::pointerClickHandler);
    EXPECT_EQ(scene + code + stream, 3);

    button->transform()->parent()->gameObject()->GetComponent<CanvasGroup>()->SetInteractable(true);
    // With the code listener and the stream detached, the third click reaches just the persistent
    // listener: scene goes to 2 and the others stay at 1.
    button->onClick().RemoveListener(id);
    subscription.Dispose();
    ExecuteEvents::Execute(button->gameObject(), click, ExecuteEvents::pointerClickHandler);
    EXPECT_EQ(scene, 2);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(stream, 1);
}

TEST_F(WidgetTest, SliderKeepsItsValueInBoundsAndShowsItOnTheFill) {
    auto* slider = Widget<Slider>();
    RectTransform* fill = MakeRect("Fill", slider->transform(), Rect());
    slider->SetFillRect(fill);
    std::vector<float> changes;
    slider->onValueChanged().AddListener([&](float v) { changes.push_back(v); });
    // The upper bound is raised before the value is set, as a value above the bound would be cut
    // down to it.
    slider->SetMaxValue(45.0f);
    slider->SetValue(30.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 30.0f / 45.0f);
    // The fill shows the value through its right anchor, at the same share of the range: 30 / 45.
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 30.0f / 45.0f);
    slider->SetValue(99.0f);  // clamped
    slider->SetValueWithoutNotify(10.0f);
    slider->SetWholeNumbers(true);
    // Whole numbers round to the nearest, so 12.6 becomes 13.
    slider->SetValue(12.6f);
    slider->SetMaxValue(5.0f);  // the value follows the bound down
    // 99 is reported as the clamped 45, and the quiet change to 10 is missing. Switching to whole
    // numbers adds nothing, as 10 is whole already.
    EXPECT_EQ(changes, (std::vector<float>{30.0f, 45.0f, 13.0f, 5.0f}));
    slider->SetMinValue(5.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.0f);  // equal bounds: no division by zero
}

TEST_F(WidgetTest, ScrollRectNormalisedPositionsMoveTheContentAndReachTheScrollbar) {
    auto* scroll = Widget<ScrollRect>(Rect(0, 0, 200, 100));
    RectTransform* content = MakeRect("Content", scroll->transform(), Rect());
    // Anchors and pivot at the top left make an anchored y of 0 the top of the content, with y
    // growing as the content scrolls up.
    content->SetAnchors(Vector2(0, 1), Vector2(0, 1));
    content->SetPivot(Vector2(0, 1));
    content->SetSizeDelta(Vector2(200, 500));
    content->SetAnchoredPosition(Vector2::zero);
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    auto* bar =
        MakeRect("Bar", scroll->transform(), Rect(190, 0, 10, 100))->gameObject()->AddComponent<Scrollbar>();
    bar->SetDirection(Scrollbar::Direction::BottomToTop);
    scroll->SetVerticalScrollbar(bar);
    std::vector<float> reported;
    scroll->onValueChanged().AddListener([&](Vector2 p) { reported.push_back(p.y); });

    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);  // at the top
    // The content is 500 high in a view of 100, so 400 is hidden. Position 0 is the bottom and
    // puts y at 400; 0.5 puts it at 200.
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 400.0f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 200.0f);
    // The content has moved already, but the listener and the bar are checked after a frame.
    RunFrames(1);
    ASSERT_FALSE(reported.empty());
    EXPECT_FLOAT_EQ(reported.back(), 0.5f);
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    // The handle covers the visible share of the content: 100 / 500 = 0.2.
    EXPECT_FLOAT_EQ(bar->size(), 0.2f);

    // The bar moves the content back.
    bar->SetValue(1.0f);
    // No frame is run in between, so the bar has to move the content at once.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);

    // Content shorter than the view counts as view-sized: no hidden part, no division.
    content->SetSizeDelta(Vector2(200, 50));
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
    scroll->SetVelocity(Vector2(0, 300));
    scroll->StopMovement();
    EXPECT_EQ(scroll->velocity(), Vector2::zero);
}

// The bar's size shows whether the content was read again. No frame is run between a resize and
// its check, so the new size can come only from the calls made there.
TEST_F(WidgetTest, AScrollViewAskedToRebuildAtAnyStageReadsItsContentAtOnceAlsoWhenInactive) {
    const CanvasUpdate stages[] = {CanvasUpdate::PostLayout, CanvasUpdate::LatePreRender};
    for (CanvasUpdate stage : stages) {
        auto* scroll = Widget<ScrollRect>(Rect(0, 0, 200, 100));
        RectTransform* content = MakeRect("Content", scroll->transform(), Rect());
        content->SetAnchors(Vector2(0, 1), Vector2(0, 1));
        content->SetPivot(Vector2(0, 1));
        content->SetSizeDelta(Vector2(200, 500));
        scroll->SetContent(content);
        auto* bar = MakeRect("Bar", scroll->transform(), Rect(190, 0, 10, 100))
                        ->gameObject()
                        ->AddComponent<Scrollbar>();
        scroll->SetVerticalScrollbar(bar);
        RunFrames(1);
        // The baseline of 100 / 500; without it the later checks could not tell a new reading from
        // an old one.
        ASSERT_FLOAT_EQ(bar->size(), 0.2f);

        content->SetSizeDelta(Vector2(200, 1000));
        scroll->Rebuild(stage);
        // The view is still 100 high, so content of 1000 gives 0.1, and content of 400 gives 0.25
        // further down.
        EXPECT_FLOAT_EQ(bar->size(), 0.1f) << static_cast<int>(stage);

        scroll->gameObject()->SetActive(false);
        content->SetSizeDelta(Vector2(200, 400));
        scroll->Rebuild(stage);
        EXPECT_FLOAT_EQ(bar->size(), 0.25f) << "inactive, " << static_cast<int>(stage);
    }
}

TEST_F(WidgetTest, CanvasGroupAlphaStaysWithinZeroAndOne) {
    auto* group = Widget<CanvasGroup>();
    group->SetAlpha(1.5f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    group->SetAlpha(-0.25f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
}

TEST_F(WidgetTest, ImageNativeSizeAndFill) {
    auto* image = Widget<Image>();
    image->SetSprite(Sprite::Create("item/gold", {64, 32}));
    image->SetOverrideSprite(Sprite::Create("disabled", {10, 12}));
    // The override sprite is the one shown while it is set, so the native size is its 10 by 12 and
    // not the 64 by 32 of the sprite below it.
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->rect().size(), Vector2(10, 12));
    image->SetOverrideSprite(nullptr);
    // Clearing the override brings back the first sprite, which was kept all along.
    EXPECT_EQ(image->activeSprite()->name(), "item/gold");
    image->SetFillAmount(3.0f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
}

// Sits beside the button on one object, so a single click has two handlers.
class ThrowingClick : public MonoBehaviour, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { throw std::runtime_error("handler failed"); }
};

TEST_F(WidgetTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    auto* button = Widget<Button>();
    button->gameObject()->AddComponent<ThrowingClick>();
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    PointerEventData click(nullptr);
    // The exception must not leave Execute: the call still counts as handled, the button's
    // listener runs once, and the message ends up in the log.
    EXPECT_TRUE(ExecuteEvents::Execute(button->gameObject(), click, ExecuteEvents::pointerClickHandler));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(HasLog("handler failed"));
}

}  // namespace
}  // namespace engine
