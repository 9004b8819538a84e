#include "engine/ui/TextBase.h"

#include "engine/core/Visitor.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMeasurer.h"

namespace engine {

float TextBase::preferredWidth() const {
    return TextMeasurer::Measure(_text, _fontSize, _richText).width;
}

float TextBase::preferredHeight() const {
    return TextMeasurer::Measure(_text, _fontSize, _richText).height;
}

void TextBase::SetNativeSize() {
    if (RectTransform* rect = rectTransform()) {
        const TextMetrics m = TextMeasurer::Measure(_text, _fontSize, _richText);
        rect->SetAnchorMax(rect->anchorMin());
        rect->SetSizeDelta(Vector2(m.width, m.height));
    }
}

void TextBase::Visit(Visitor& visitor) {
    Graphic::Visit(visitor);
    visitor.Field("text", _text);
    visitor.Field("fontSize", _fontSize);
    visitor.Field("richText", _richText);
    visitor.Field("alignment", _alignment);
    visitor.Field("gradient", _gradient);
}

}  // namespace engine
