/*
 * Turns the show and hide events of the registered elements into one shared tooltip per canvas. A
 * show fills the header, text and border first, then rebuilds the layout, measures the result,
 * places the box and reveals it; each step relies on the sizes or texts left by the one before.
 * Boxes enter a resettable registry on waking and leave it on destruction, when they also drop
 * their subscriptions. Since the same box serves many elements, a show must overwrite or hide what
 * the previous hint left behind.
 */
#include "ui/hints/HintBox.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/text/LocalizationService.h"
#include "engine/core/Singletons.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RenderMode.h"
#include "ui/hints/UiElementWithHint.h"
#include "ui/widgets/EngineHelper.h"
#include "ui/windows/CanvasFinder.h"

namespace {

struct Registry {
    std::vector<engine::Ref<HintBox>> boxes;
};

// An empty reference counts as inactive, so callers need no separate null test.
bool IsActive(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}

template <class T>
bool IsActive(const engine::Ref<T>& component) {
    return component && component->gameObject()->activeSelf();
}

template <class T>
void SetActive(const engine::Ref<T>& component, bool active) {
    if (component) component->gameObject()->SetActive(active);
}

float PreferredWidth(const engine::TextBase& text) {
    return engine::LayoutUtility::GetPreferredWidth(*text.rectTransform());
}

float AnchoredX(const engine::TextBase& text) {
    return text.rectTransform()->anchoredPosition().x;
}

std::string Localized(const std::string& key) {
    return LocalizationService::Instance().GetValue(key);
}

}  // namespace

std::vector<engine::Ref<HintBox>>& HintBox::_hintBoxs() {
    return engine::ResettableState<Registry>().boxes;
}

// Resolved anew on each call, so a box whose own canvas is gone serves the default canvas from
// then on.
engine::Canvas* HintBox::IsInCanvas() const {
    if (engine::Canvas* own = _customConvas.Get()) return own;
    return CanvasFinder::DefaultCanvas();
}

HintBox* HintBox::GetHintByCanvas(const engine::Canvas* canvas) {
    if (!canvas) return nullptr;
    // A copy: a canvas look-up may find the default canvas anew, which touches no box, but
    // the list must not change under the walk either way.
    const std::vector<engine::Ref<HintBox>> boxes = _hintBoxs();
    // The walk follows the order of waking, so with two boxes on one canvas the earlier one wins.
    for (const auto& box : boxes)
        if (HintBox* alive = box.Get(); alive && alive->IsInCanvas() == canvas) return alive;
    return nullptr;
}

void HintBox::Awake() {
    _hintBoxs().push_back(engine::Ref<HintBox>(this));
}

void HintBox::OnDestroy() {
    std::erase_if(_hintBoxs(), [this](const engine::Ref<HintBox>& box) { return !box || box.Get() == this; });
    // The elements' events must not call a box that is gone.
    for (auto& [element, subscription] : _elements) {
        subscription.show.Dispose();
        subscription.hide.Dispose();
    }
    _elements.clear();
}

void HintBox::Start() {
    // The animator runs only in animation mode; otherwise SetShown drives the canvas group's alpha
    // instead.
    if (_hintAnimator) _hintAnimator->SetEnabled(_isAnimation);
    FindRects();
}

// Caches the box's own rectangle and that of its child named FRAME_NAME. Without such a child the
// frame reference stays empty and FrameSize reports zero.
void HintBox::FindRects() {
    _cacheRect = GetComponent<engine::RectTransform>();
    engine::Transform* frame = transform()->Find(FRAME_NAME);
    _cacheRectFrame = frame ? dynamic_cast<engine::RectTransform*>(frame) : nullptr;
}

void HintBox::HintElementAdded(UiElementWithHint* element) {
    if (!element) return;
    // Adding an element twice replaces its handlers. Without this removal emplace would keep the
    // old entry, and the new subscriptions would be lost with no way to dispose of them.
    HintElementRemoved(element);
    Subscription subscription;
    subscription.show =
        element->OnHintShow().Add([this](UiElementWithHint* shown) { HintShowHandle(shown); });
    subscription.hide = element->OnHintHide().Add([this] { HintHideHandle(); });
    _elements.emplace(element, std::move(subscription));
}

void HintBox::HintElementRemoved(UiElementWithHint* element) {
    auto found = _elements.find(element);
    if (found == _elements.end()) return;
    // Copied out because erasing destroys the map's entry. The entry goes before the handlers are
    // disposed of, so a nested removal of the same element finds nothing to do.
    const Subscription subscription = found->second;
    _elements.erase(found);
    subscription.show.Dispose();
    subscription.hide.Dispose();
}

void HintBox::HintHideHandle() {
    SetShown(false);
}

// Drives either the animator's flag or the alpha, never both, so that the two do not compete for
// the box's visibility.
void HintBox::SetShown(bool shown) {
    if (_isAnimation) {
        if (_hintAnimator) _hintAnimator->SetBool(IS_SHOW_PARAMETER, shown);
    } else if (_canvasGroup) {
        _canvasGroup->SetAlpha(shown ? 1.0f : 0.0f);
    }
}

// An element without a hint leaves the box as it was. Otherwise the contents are set, the layout
// is measured, and only at the end is the box shown, so it does not appear at a stale place or
// size.
void HintBox::HintShowHandle(UiElementWithHint* hintElement) {
    if (!hintElement || !hintElement->Hint()) return;
    // Both guards are taken before any outside code can run: the raw element pointer and this box
    // may each be gone after the layout rebuild.
    engine::Ref<UiElementWithHint> element(hintElement);
    const engine::AliveGuard alive(this);

    ShowHeader(*hintElement);
    _hintText->SetText(*hintElement->Hint());
    SetActive(_hintText, true);
    // Runs after ShowHeader, so the sub-header text set here is the one that stays.
    ShowBorder(hintElement->HintType());

    transform()->SetAsLastSibling();
    // A show in the box's first frame comes before its Start.
    if (!_cacheRect) FindRects();
    if (!_cacheRect) return;
    // Every show starts from the same working size, so the measurements do not depend on the size
    // the last hint left.
    _cacheRect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, LAYOUT_WIDTH);
    _cacheRect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, LAYOUT_HEIGHT);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*_cacheRect);
    // The rebuild runs the layout controllers, which may be scene code.
    if (!alive || !element) return;

    // Measured only after the rebuild, when the preferred widths and rectangles belong to the new
    // texts.
    const engine::Vector2 headerSize = HeaderSize();
    // Placing comes before the final sizing because it sets the pivot, and the box then grows away
    // from that point.
    SetPosition(hintElement, headerSize, hintElement->StartHintPivotCorner);

    const engine::Vector2 frame = FrameSize();
    // The box takes the larger of frame and header on each axis. A 500 by 200 frame with a 620 by
    // 40 header gives 620 by 200.
    _cacheRect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal,
                                          std::max(frame.x, headerSize.x));
    _cacheRect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                          std::max(frame.y, headerSize.y));
    SetShown(true);
}

// Without header text the top padding is 80 and the header is hidden; with it the padding is 40.
// The padding is read, changed and written back whole, so the other three sides keep their values.
void HintBox::ShowHeader(const UiElementWithHint& element) {
    if (element.HeaderText().empty()) {
        if (_horLayoutGroup) {
            engine::RectOffset padding = _horLayoutGroup->padding();
            padding.top = PADDING_WITHOUT_HEADER;
            _horLayoutGroup->SetPadding(padding);
        }
        if (_header) _header->SetActive(false);
        return;
    }
    if (_horLayoutGroup) {
        engine::RectOffset padding = _horLayoutGroup->padding();
        padding.top = PADDING_WITH_HEADER;
        _horLayoutGroup->SetPadding(padding);
    }
    _headerText->SetText(element.HeaderText());
    if (_header) _header->SetActive(true);

    // A damage type takes the place of the sub-header, so the choice by kind below is skipped.
    if (!element.DamageType().empty()) {
        ShowDamageType(element.DamageType());
        return;
    }
    switch (element.HintType()) {
        case ::HintType::ComplexEffect:
            _headerBufDescr->SetText(Localized("hint_header_description_complex"));
            SetActive(_headerBufDescr, true);
            break;
        case ::HintType::Talant:
            // This kind has no sub-header; the text is emptied as well, so it adds no width of its
            // own in HeaderSize.
            SetActive(_headerBufDescr, false);
            _headerBufDescr->SetText(std::string());
            break;
        case ::HintType::Default:
            _headerBufDescr->SetText(Localized("hint_header_description_simple"));
            SetActive(_headerBufDescr, true);
            break;
    }
    // A previous hint may have shown a damage badge in this same box.
    SetActive(_headerTypeIcon, false);
    SetActive(_headerType, false);
}

// A known damage type gets its localized name, sprite and, when the colour asset has one,
// gradient. An unknown one is shown as the given text with no sprite and no gradient.
void HintBox::ShowDamageType(const std::string& damageType) {
    const std::pair<const char*, const std::shared_ptr<engine::Sprite>*> badges[] = {
        {"Physical", &_physical}, {"Light", &_light}, {"Dark", &_dark}, {"Lighting", &_lighting},
        {"Earth", &_earth},       {"Air", &_air},     {"Fire", &_fire}, {"Water", &_water},
    };
    // The whole string must match, case included, so "Light" and "Lighting" stay apart.
    const auto known = std::find_if(std::begin(badges), std::end(badges),
                                    [&](const auto& badge) { return damageType == badge.first; });
    std::optional<engine::TextGradient> gradient;
    if (known != std::end(badges)) {
        _headerType->SetText(Localized(damageType));
        if (_headerTypeIcon) _headerTypeIcon->SetSprite(*known->second);
        if (const DamageTypeColors* colors = _damageTypeColors.Get())
            if (const engine::TextGradient* element = colors->Gradients.ForElement(damageType)) gradient = *element;
    } else {
        _headerType->SetText(damageType);
        if (_headerTypeIcon) _headerTypeIcon->SetSprite(nullptr);
    }
    // Set even when empty, which clears the gradient of the previous damage type.
    _headerType->SetGradient(std::move(gradient));
    SetActive(_headerTypeIcon, true);
    SetActive(_headerType, true);
    SetActive(_headerBufDescr, false);
}

// The two special kinds replace the border sprite and tile it. The default kind clears the
// override, which brings back the image's own sprite, and slices it.
void HintBox::ShowBorder(::HintType hintType) {
    switch (hintType) {
        case ::HintType::ComplexEffect:
            if (_textBorder) {
                _textBorder->SetOverrideSprite(_complexEffectBorder);
                _textBorder->SetType(engine::ImageType::Tiled);
            }
            if (_headerBufDescr) {
                _headerBufDescr->SetText(Localized("hint_header_description_complex"));
                SetActive(_headerBufDescr, true);
            }
            break;
        case ::HintType::Talant:
            if (_textBorder) {
                _textBorder->SetOverrideSprite(_talantBorder);
                _textBorder->SetType(engine::ImageType::Tiled);
            }
            // Only the text is cleared; whether the label is active stays as ShowHeader left it.
            if (_headerBufDescr) _headerBufDescr->SetText(std::string());
            break;
        case ::HintType::Default:
            if (_textBorder) {
                _textBorder->SetOverrideSprite(nullptr);
                _textBorder->SetType(engine::ImageType::Sliced);
            }
            break;
    }
}

// Adds the header's parts in a row. With a 200 wide title at x 20 and a 150 wide sub-header at x
// -30, the width is 60 + 200 + 20 + 150 + 30 = 460; an active type label 80 wide at x -10 adds 90
// more, giving 550. A negative x widens the sum because it is subtracted. A hidden header gives 60
// by 0.
engine::Vector2 HintBox::HeaderSize() const {
    engine::Vector2 size(HEADER_BASE_WIDTH, 0.0f);
    if (!IsActive(_header)) return size;
    size.x += PreferredWidth(*_headerText) + AnchoredX(*_headerText) + PreferredWidth(*_headerBufDescr) -
              AnchoredX(*_headerBufDescr);
    if (const auto* rect = _header->GetComponent<engine::RectTransform>()) size.y += rect->rect().height;
    if (IsActive(_headerType)) size.x += PreferredWidth(*_headerType) - AnchoredX(*_headerType);
    return size;
}

engine::Vector2 HintBox::FrameSize() const {
    if (!_cacheRectFrame) return engine::Vector2(0.0f, 0.0f);
    const engine::Rect rect = _cacheRectFrame->rect();
    return engine::Vector2(rect.width, rect.height);
}

// Picks the pivot so that the box opens towards free space. On a 1920 by 1080 canvas at scale 1, a
// 600 by 300 box at point (1500, 900) passes both limits, 1320 and 780, so both pivots become 1
// and the box extends left and down. At (400, 500) both stay 0 and it extends right and up.
void HintBox::SetPosition(UiElementWithHint* hintElement, engine::Vector2 headerSize,
                          engine::Vector2 hintPivotCorner) {
    engine::Canvas* canvas = IsInCanvas();
    if (!hintElement || !canvas) return;
    const auto* elementRect = hintElement->GetComponent<engine::RectTransform>();
    if (!elementRect || !_cacheRect) return;

    // The screen the box must stay on, in pixels: the root canvas's rectangle at its scale.
    const engine::RectTransform* root = canvas->rootCanvas()->rectTransform();
    if (!root) return;
    const float scale = canvas->scaleFactor();
    const engine::Rect screen = root->rect();
    const float canvasWidth = screen.width * scale;
    const float canvasHeight = screen.height * scale;

    engine::Vector2 corner = hintPivotCorner;
    engine::Vector2 p = EngineHelper::GetGuiPositionByPivot(elementRect, corner, canvas);
    const engine::Vector2 frame = FrameSize();
    // The rectangles are in canvas units while the point is in pixels, hence the scale.
    const float boxWidth = std::max(frame.x, headerSize.x) * scale;
    const float boxHeight = (headerSize.y + frame.y) * scale;

    const float horizontalPivot = canvasWidth - boxWidth < p.x ? 1.0f : 0.0f;
    float verticalPivot = 0.0f;
    if (canvasHeight - boxHeight < p.y) {
        verticalPivot = 1.0f;
        // A box that opens downwards hangs from the element's lower edge, so it does not cover the
        // element: from the left corner when it extends left, else from the right one.
        corner = horizontalPivot == 1.0f ? engine::Vector2(0.0f, 0.0f) : engine::Vector2(1.0f, 0.0f);
    }
    // Asked again because the corner may have moved to the lower edge.
    p = EngineHelper::GetGuiPositionByPivot(elementRect, corner, canvas);
    // When there is no room below either, the box's top edge goes to the top of the canvas. A
    // point at y 250 with a box 300 high would end at -50, so y becomes the canvas height.
    if (corner.y == 0.0f && p.y - boxHeight < 0.0f) {
        p.y = canvasHeight;
        verticalPivot = 1.0f;
    }

    // The pivot decides which corner of the box lands on the point, so it is set before the
    // position.
    _cacheRect->SetPivot(engine::Vector2(horizontalPivot, verticalPivot));
    const engine::Vector3 point(p.x, p.y, 0.0f);
    // In overlay mode pixels already are world positions; in the other modes the canvas's
    // transform has to convert the point.
    if (canvas->renderMode() == engine::RenderMode::ScreenSpaceOverlay)
        transform()->SetPosition(point);
    else
        transform()->SetPosition(canvas->transform()->TransformPoint(point));
}

// The cached rectangles and the subscriptions are left out, as they are rebuilt at run time.
void HintBox::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_customConvas", _customConvas);
    visitor.Reference("_canvasGroup", _canvasGroup);
    visitor.Field("_isAnimation", _isAnimation);
    visitor.Reference("_hintAnimator", _hintAnimator);
    visitor.Reference("_horLayoutGroup", _horLayoutGroup);
    visitor.Reference("_header", _header);
    visitor.Reference("_headerText", _headerText);
    visitor.Reference("_headerType", _headerType);
    visitor.Reference("_headerTypeIcon", _headerTypeIcon);
    visitor.Reference("_headerBufDescr", _headerBufDescr);
    visitor.Reference("_hintText", _hintText);
    visitor.Reference("_textBorder", _textBorder);
    visitor.Field("_talantBorder", _talantBorder);
    visitor.Field("_complexEffectBorder", _complexEffectBorder);
    visitor.Field("_physical", _physical);
    visitor.Field("_light", _light);
    visitor.Field("_dark", _dark);
    visitor.Field("_lighting", _lighting);
    visitor.Field("_earth", _earth);
    visitor.Field("_air", _air);
    visitor.Field("_fire", _fire);
    visitor.Field("_water", _water);
    visitor.Reference("_damageTypeColors", _damageTypeColors);
}
