/*
 * Turns widget properties into tweens by pairing a getter and a setter with an end value and an
 * interpolation function. Each builder goes through one template, which registers the tween with
 * the manager and makes the widget its target, so that destroying the widget ends the tween. The
 * start value is read when the tween begins, after its delay, not when the builder is called.
 */
#include "engine/tween/UiTweens.h"

#include "engine/core/Ref.h"
#include "engine/tween/TweenTarget.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Unclamped, so an ease that overshoots to 1.1 between x = 0 and x = 10 gives 11 instead of
// stopping at 10.
Vector2 LerpVector2(const Vector2& a, const Vector2& b, float t) {
    return Vector2::LerpUnclamped(a, b, t);
}
engine::Color LerpColor(const engine::Color& a, const engine::Color& b, float t) {
    return engine::Color::LerpUnclamped(a, b, t);
}

template <typename W, typename T>
Tween Make(W& widget, T (*get)(const W&), void (*set)(W&, const T&), const T& end, float duration,
           T (*lerp)(const T&, const T&, float)) {
    // The closures outlive this call, so they hold a Ref, not the reference passed in; once it is
    // empty, reads give T{} and writes do nothing.
    Ref<W> ref(&widget);
    return Tweens::To<T>([ref, get] { return ref ? get(*ref) : T{}; },
                         [ref, set](const T& v) {
                             if (ref) set(*ref, v);
                         },
                         end, duration, lerp)
        .SetTarget(TweenTarget::Of(widget));
}

}  // namespace

Tween UiTweens::AnchorPos(RectTransform& rect, Vector2 end, float duration) {
    return Make<RectTransform, Vector2>(
        rect, [](const RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, const Vector2& v) { r.SetAnchoredPosition(v); }, end, duration, &LerpVector2);
}

Tween UiTweens::Color(Graphic& graphic, const engine::Color& end, float duration) {
    return Make<Graphic, engine::Color>(
        graphic, [](const Graphic& g) { return g.color(); },
        [](Graphic& g, const engine::Color& c) { g.SetColor(c); }, end, duration, &LerpColor);
}

Tween UiTweens::Fade(Graphic& graphic, float end, float duration) {
    return Make<Graphic, float>(
        graphic, [](const Graphic& g) { return g.color().a; },
        [](Graphic& g, const float& a) {
            // The colour is read again on every step, so red, green and blue changes made while
            // the fade runs are kept; a colour captured at the start would overwrite them.
            engine::Color c = g.color();
            c.a = a;
            g.SetColor(c);
        },
        end, duration, &Tweens::LerpFloat);
}

// SetAlpha clamps to 0..1, so an overshooting ease is flattened at the limits: 1.1 is stored as 1.
Tween UiTweens::Fade(CanvasGroup& group, float end, float duration) {
    return Make<CanvasGroup, float>(
        group, [](const CanvasGroup& g) { return g.alpha(); },
        [](CanvasGroup& g, const float& a) { g.SetAlpha(a); }, end, duration, &Tweens::LerpFloat);
}

Tween UiTweens::FillAmount(Image& image, float end, float duration) {
    return Make<Image, float>(
        image, [](const Image& i) { return i.fillAmount(); },
        [](Image& i, const float& f) { i.SetFillAmount(f); }, end, duration, &Tweens::LerpFloat);
}

}  // namespace engine
