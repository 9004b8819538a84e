/*
 * Holds a base colour and a separate tint, and multiplies them for drawing, so a fade never alters
 * the base colour. Both cross-fades work out a full target tint and hand it to FadeTintTo, which
 * owns the single running tween.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Visitor.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Color Graphic::DrawnColor() const {
    return _color * _tint;
}

RectTransform* Graphic::rectTransform() const {
    return ComponentCast::As<RectTransform>(transform());
}

Canvas* Graphic::canvas() const {
    return Canvas::FindNearest(gameObject());
}

bool Graphic::Raycast(Vector2) const {
    return true;
}

void Graphic::FadeTintTo(const Color& target, float duration, bool ignoreTimeScale) {
    // The old fade ends first, even for an immediate change; otherwise it would go on overwriting
    // the new tint.
    _fade.Kill();
    if (duration <= 0.0f) {
        _tint = target;
        return;
    }
    // The tween's callbacks hold a Ref rather than a bare pointer, so they can tell when the
    // graphic is gone.
    Ref<Graphic> self(this);
    _fade = Tweens::To<Color>([self] { return self ? self->_tint : Color(); },
                              [self](const Color& c) {
                                  if (self) self->_tint = c;
                              },
                              target, duration, &Color::LerpUnclamped)
                .SetEase(Ease::Linear)
                .SetTimeKind(ignoreTimeScale ? rx::TimeKind::Unscaled : rx::TimeKind::Scaled)
                .SetTarget(TweenTarget{this, [self] { return static_cast<bool>(self); }});
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha) {
    Color next = target;
    // The alpha kept is the tint's current one, which may be partway through a fade that is about
    // to be killed.
    if (!useAlpha) next.a = _tint.a;
    FadeTintTo(next, duration, ignoreTimeScale);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Color next = _tint;
    next.a = alpha;
    FadeTintTo(next, duration, ignoreTimeScale);
}

void Graphic::OnDestroy() {
    _fade.Kill();
}

void Graphic::Visit(Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    // The tint is left out, as it is passing state.
    visitor.Field("color", _color);
    visitor.Field("raycastTarget", _raycastTarget);
    visitor.Field("material", _material);
}

}  // namespace engine
