#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

// A graphic that shows a texture as it is (a camera's render target, a loaded picture).
// The texture belongs to whoever made it; a destroyed texture reads as none.
class RawImage : public Graphic {
public:
    Texture* texture() const { return _texture.Get(); }
    void SetTexture(Texture* texture);
    // The part of the texture shown, in 0..1 of its size.
    const Rect& uvRect() const { return _uvRect; }
    void SetUvRect(const Rect& rect) { _uvRect = rect; }

    // The rectangle takes the texture's size in pixels.
    void SetNativeSize() override;
    float preferredWidth() const override;
    float preferredHeight() const override;

    void Visit(Visitor& visitor) override;

private:
    Ref<Texture> _texture;
    Rect _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
