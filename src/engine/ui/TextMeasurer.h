#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/TextMetrics.h"

namespace engine {

// Texts have no font here, so layout asks this hook how big a text is. The default is
// simple and deterministic so tests can rely on sizes: every visible character (a
// UTF-8 code point; rich-text tags do not count when rich text is on) is half the font
// size wide, every line is one font size high, lines break only at '\n'.
class TextMeasurer {
public:
    using Hook = std::function<TextMetrics(std::string_view text, int fontSize, bool richText)>;

    static TextMetrics Measure(std::string_view text, int fontSize, bool richText);
    static TextMetrics MeasureDefault(std::string_view text, int fontSize, bool richText);

    // Replaces the hook; an empty hook restores the default.
    static void SetHook(Hook hook);

    // The text without its rich-text tags (<b>, </color>, <size=30> ...); a '<' that
    // opens no tag stays.
    static std::string StripTags(std::string_view text);
};

}  // namespace engine
