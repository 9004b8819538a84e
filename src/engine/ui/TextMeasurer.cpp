#include "engine/ui/TextMeasurer.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace engine {
namespace {

TextMeasurer::Hook& CurrentHook() {
    static TextMeasurer::Hook hook;
    return hook;
}

// A tag is '<', an optional '/', a letter, then anything but '<' up to '>'.
std::size_t TagLength(std::string_view text, std::size_t at) {
    std::size_t i = at + 1;
    if (i < text.size() && text[i] == '/') ++i;
    if (i >= text.size() || !std::isalpha(static_cast<unsigned char>(text[i]))) return 0;
    for (; i < text.size(); ++i) {
        if (text[i] == '>') return i - at + 1;
        if (text[i] == '<' || text[i] == '\n') return 0;
    }
    return 0;
}

}  // namespace

std::string TextMeasurer::StripTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            if (const std::size_t n = TagLength(text, i); n > 0) {
                i += n;
                continue;
            }
        }
        out.push_back(text[i++]);
    }
    return out;
}

TextMetrics TextMeasurer::MeasureDefault(std::string_view text, int fontSize, bool richText) {
    const std::string visible = richText ? StripTags(text) : std::string(text);
    TextMetrics m;
    if (visible.empty()) return m;
    int longest = 0;
    int current = 0;
    m.lines = 1;
    for (const char c : visible) {
        if (c == '\n') {
            longest = std::max(longest, current);
            current = 0;
            ++m.lines;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++current;
        }
    }
    longest = std::max(longest, current);
    const float size = static_cast<float>(std::max(0, fontSize));
    m.width = static_cast<float>(longest) * size * 0.5f;
    m.height = static_cast<float>(m.lines) * size;
    return m;
}

TextMetrics TextMeasurer::Measure(std::string_view text, int fontSize, bool richText) {
    const Hook& hook = CurrentHook();
    return hook ? hook(text, fontSize, richText) : MeasureDefault(text, fontSize, richText);
}

void TextMeasurer::SetHook(Hook hook) {
    CurrentHook() = std::move(hook);
}

}  // namespace engine
