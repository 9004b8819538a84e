/*
 * Answers layout's size questions from whichever sprite is active and can resize the rectangle to
 * match it. Without a sprite the preferred size is 0, which still counts as an opinion, unlike a
 * negative value.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Visitor.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    const auto& shown = activeSprite();
    RectTransform* rect = rectTransform();
    if (!shown || !rect) return;
    // Closing the anchors comes first: only when they coincide does the size delta equal the
    // rectangle's actual size. Without a sprite or rectangle nothing changes.
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta(shown->size());
}

float Image::preferredWidth() const {
    const auto& shown = activeSprite();
    return shown ? shown->size().x : 0.0f;
}

float Image::preferredHeight() const {
    const auto& shown = activeSprite();
    return shown ? shown->size().y : 0.0f;
}

void Image::Visit(Visitor& visitor) {
    Graphic::Visit(visitor);
    visitor.Field("sprite", _sprite);
    visitor.Field("overrideSprite", _overrideSprite);
    visitor.Field("type", _type);
    visitor.Field("fillMethod", _fillMethod);
    visitor.Field("fillAmount", _fillAmount);
    visitor.Field("fillOrigin", _fillOrigin);
    visitor.Field("fillClockwise", _fillClockwise);
    visitor.Field("preserveAspect", _preserveAspect);
}

}  // namespace engine
