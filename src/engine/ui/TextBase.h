#pragma once

#include <optional>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextGradient.h"

namespace engine {

// What the two text components share: the text, its size and alignment, whether it
// reads rich-text tags, and an optional colour gradient. Its preferred size comes from
// the text-measuring hook (TextMeasurer).
class TextBase : public Graphic {
public:
    const std::string& text() const { return _text; }
    virtual void SetText(std::string text) { _text = std::move(text); }

    int fontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size; }
    bool richText() const { return _richText; }
    void SetRichText(bool value) { _richText = value; }
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }

    const std::optional<TextGradient>& gradient() const { return _gradient; }
    // None removes the gradient.
    void SetGradient(std::optional<TextGradient> gradient) { _gradient = std::move(gradient); }

    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0.0f; }
    float minHeight() const override { return 0.0f; }

    void SetNativeSize() override;
    void Visit(Visitor& visitor) override;

protected:
    TextBase() = default;

private:
    std::string _text;
    int _fontSize = 14;
    bool _richText = true;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    std::optional<TextGradient> _gradient;
};

}  // namespace engine
