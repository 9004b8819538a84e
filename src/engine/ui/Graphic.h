#pragma once

#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

class Canvas;
class Material;
class RectTransform;

// Something an interface draws: a colour, a material, and whether pointers hit it.
// Headless, nothing is drawn; tests read the state. The tint is what colour
// transitions (a control's normal, pressed or disabled colour) lay over the colour.
class Graphic : public MonoBehaviour, public ILayoutElement {
public:
    const Color& color() const { return _color; }
    virtual void SetColor(const Color& color) { _color = color; }
    // The colour as drawn: the colour times the tint.
    Color DrawnColor() const;

    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    const std::shared_ptr<Material>& material() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

    const Color& tint() const { return _tint; }
    // Fades the tint to `target` over `duration` seconds (at once for 0); without
    // useAlpha the tint keeps its alpha.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    RectTransform* rectTransform() const;
    // The nearest enabled canvas on the object or above it.
    Canvas* canvas() const;

    // Whether a point already known to be inside the rectangle hits this graphic.
    virtual bool Raycast(Vector2 screenPoint) const;
    // Sizes the rectangle to the content's own size (a sprite's, a text's).
    virtual void SetNativeSize() {}

    void Visit(Visitor& visitor) override;

protected:
    Graphic() = default;
    void OnDestroy() override;

private:
    void FadeTintTo(const Color& target, float duration, bool ignoreTimeScale);

    Color _color = Color::white;
    Color _tint = Color::white;
    bool _raycastTarget = true;
    std::shared_ptr<Material> _material;
    Tween _fade;
};

}  // namespace engine
