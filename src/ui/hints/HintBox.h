#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextBase.h"
#include "rx/Disposable.h"
#include "ui/hints/DamageTypeColors.h"
#include "ui/hints/HintType.h"

class UiElementWithHint;

// The tooltip of one canvas: shows the hint of the element being held, with an optional
// header line, an element badge and a border by the hint's kind, laid out anew for each
// show and placed next to the element so that it stays on the screen. Every box alive is
// registered, in the order the boxes woke.
class HintBox : public engine::MonoBehaviour {
public:
    static constexpr const char* FRAME_NAME = "Frame";
    static constexpr const char* IS_SHOW_PARAMETER = "IsShow";
    static constexpr float LAYOUT_WIDTH = 1860.0f;
    static constexpr float LAYOUT_HEIGHT = 100.0f;
    static constexpr int PADDING_WITHOUT_HEADER = 80;
    static constexpr int PADDING_WITH_HEADER = 40;
    static constexpr float HEADER_BASE_WIDTH = 60.0f;

    // The canvas the box serves: its own one when set, else the default canvas.
    engine::Canvas* IsInCanvas() const;
    // The first registered box serving that canvas; null for none (and for no canvas).
    static HintBox* GetHintByCanvas(const engine::Canvas* canvas);

    void HintElementAdded(UiElementWithHint* element);
    void HintElementRemoved(UiElementWithHint* element);

    virtual void HintHideHandle();
    virtual void HintShowHandle(UiElementWithHint* hintElement);

    // Places the box by the element, in the canvas's pixels.
    void SetPosition(UiElementWithHint* hintElement, engine::Vector2 headerSize,
                     engine::Vector2 hintPivotCorner);

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct Subscription {
        rx::Disposable show;
        rx::Disposable hide;
    };

    void FindRects();
    void ShowHeader(const UiElementWithHint& element);
    void ShowDamageType(const std::string& damageType);
    void ShowBorder(::HintType hintType);
    engine::Vector2 HeaderSize() const;
    engine::Vector2 FrameSize() const;
    void SetShown(bool shown);

    // Every box alive, in the order they woke.
    static std::vector<engine::Ref<HintBox>>& _hintBoxs();

    engine::Ref<engine::Canvas> _customConvas;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    bool _isAnimation = false;
    engine::Ref<engine::Animator> _hintAnimator;
    engine::Ref<engine::HorizontalLayoutGroup> _horLayoutGroup;
    engine::Ref<engine::GameObject> _header;
    engine::Ref<engine::TextBase> _headerText;
    engine::Ref<engine::TextBase> _headerType;
    engine::Ref<engine::Image> _headerTypeIcon;
    engine::Ref<engine::TextBase> _headerBufDescr;
    engine::Ref<engine::TextBase> _hintText;
    engine::Ref<engine::Image> _textBorder;
    std::shared_ptr<engine::Sprite> _talantBorder;
    std::shared_ptr<engine::Sprite> _complexEffectBorder;
    std::shared_ptr<engine::Sprite> _physical;
    std::shared_ptr<engine::Sprite> _light;
    std::shared_ptr<engine::Sprite> _dark;
    std::shared_ptr<engine::Sprite> _lighting;
    std::shared_ptr<engine::Sprite> _earth;
    std::shared_ptr<engine::Sprite> _air;
    std::shared_ptr<engine::Sprite> _fire;
    std::shared_ptr<engine::Sprite> _water;
    engine::Ref<DamageTypeColors> _damageTypeColors;
    engine::Ref<engine::RectTransform> _cacheRect;
    engine::Ref<engine::RectTransform> _cacheRectFrame;
    std::map<const UiElementWithHint*, Subscription> _elements;
};
