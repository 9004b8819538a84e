/*
 * Shows a branch's translated name in upper case and switches the active label along with the
 * toggle. Name translates the key, sends it through ToUpper and writes both labels. ToUpper
 * decodes the UTF-8 text one character at a time, maps it with Upper and encodes it again. The
 * toggle is watched from Awake on, and Configure moves the watch if it runs later.
 */
#include "creatures/BranchTab.h"

#include "core/text/LocalizationService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"

namespace {

// The size of the code picks one to four bytes, the lead byte taking the top bits and each further
// byte six. For 0x42F that gives 0xD0, 0xAF.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t Upper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    // 0xF7 is the division sign, not a letter. 0xFF is left out because its capital lies outside
    // this block.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    // These letters sit 0x50 above their capitals, not 0x20: 0x451 becomes 0x401.
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

}  // namespace

std::string BranchTab::ToUpper(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length; 0 marks a byte that cannot start a character.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                                                        : (lead >> 3) == 0x1E ? 4 : 0;
        // Checked before the loop, so a character cut off at the end of the text is not read past
        // it.
        bool valid = length > 0 && i + length <= text.size();
        char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2) valid = false;
            // Each further byte adds six bits: 0xD1, 0x8F gives 0x11, then 0x44F, which Upper
            // turns into 0x42F.
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid) {
            // Not UTF-8: the byte is kept as it is.
            out += text[i];
            ++i;
            continue;
        }
        AppendUtf8(out, Upper(c));
        i += length;
    }
    return out;
}

void BranchTab::Awake() {
    _awake = true;
    WatchToggle();
}

void BranchTab::OnDestroy() {
    _toggleWatch.Dispose();
}

void BranchTab::WatchToggle() {
    // The old watch goes first, so a replaced toggle no longer switches the label, even if the new
    // one is null.
    _toggleWatch.Dispose();
    if (!_toggle) return;
    _toggleWatch = _toggle->OnValueChangedAsObservable().Subscribe(
        engine::WhileAlive(this, [](BranchTab& me, bool isOn) {
            if (me._activeLabel) me._activeLabel->gameObject()->SetActive(isOn);
        }));
}

void BranchTab::Name(const std::string& key) {
    const std::string text = ToUpper(LocalizationService::Instance().GetValue(key));
    if (_activeLabel) _activeLabel->SetText(text);
    if (_inactiveLabel) _inactiveLabel->SetText(text);
}

void BranchTab::Configure(engine::Toggle* toggle, engine::TextBase* activeLabel, engine::TextBase* inactiveLabel) {
    _toggle = toggle;
    _activeLabel = activeLabel;
    _inactiveLabel = inactiveLabel;
    // Before Awake the references are only stored, and Awake starts the watch.
    if (_awake) WatchToggle();
}

void BranchTab::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_toggle", _toggle);
    visitor.Reference("_activeLabel", _activeLabel);
    visitor.Reference("_inactiveLabel", _inactiveLabel);
}
