#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// Tweens of interface widgets: a rectangle's anchored position, a graphic's colour or
// alpha, a canvas group's alpha, an image's fill. The widget is the tween's target.
class UiTweens {
public:
    static Tween AnchorPos(RectTransform& rect, Vector2 end, float duration);
    static Tween Color(Graphic& graphic, const engine::Color& end, float duration);
    // The colour's alpha only; its hue stays.
    static Tween Fade(Graphic& graphic, float end, float duration);
    static Tween Fade(CanvasGroup& group, float end, float duration);
    static Tween FillAmount(Image& image, float end, float duration);
};

}  // namespace engine
