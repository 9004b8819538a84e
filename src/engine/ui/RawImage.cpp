/*
 * Derives the image's natural size from the texture's pixels times the shown uv part, for layout
 * queries and for SetNativeSize alike. A 256 by 128 texture with a uv width of 0.5 and height of 1
 * gives 128 by 128. Without a texture the preferred sizes are zero and SetNativeSize changes
 * nothing.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/Visitor.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::SetTexture(Texture* texture) {
    _texture = texture;
}

void RawImage::SetNativeSize() {
    Texture* shown = _texture.Get();
    RectTransform* rect = rectTransform();
    if (!shown || !rect) return;
    // The anchors must coincide first: with a stretched pair the parent's span would be added to
    // the size delta.
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta(Vector2(static_cast<float>(shown->width()) * _uvRect.width,
                               static_cast<float>(shown->height()) * _uvRect.height));
}

float RawImage::preferredWidth() const {
    const Texture* shown = _texture.Get();
    return shown ? static_cast<float>(shown->width()) * _uvRect.width : 0.0f;
}

float RawImage::preferredHeight() const {
    const Texture* shown = _texture.Get();
    return shown ? static_cast<float>(shown->height()) * _uvRect.height : 0.0f;
}

void RawImage::Visit(Visitor& visitor) {
    Graphic::Visit(visitor);
    visitor.Reference("texture", _texture);
    visitor.Field("uvRect", _uvRect);
}

}  // namespace engine
