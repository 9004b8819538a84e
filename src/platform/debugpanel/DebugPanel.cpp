/*
 * Holds the declared entries in `_options` and the last text read for each read-out in `_shown`,
 * matched by index. Initialize sets up both and subscribes to changes, Open reads everything, and
 * Press and Enter work only while the panel is open. Callbacks may call back into the panel and
 * replace its entries, so Press and Enter copy a callback before running it.
 */
#include "platform/debugpanel/DebugPanel.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <system_error>

namespace platform {

namespace {

std::string Place(const std::string& category, const std::string& title) {
    return (category.empty() ? std::string("(no category)") : category) + " / " + title;
}

// A finite number written the way a developer types it ("2", "0.5", "-1e-3"); anything
// else, including trailing characters, is none.
std::optional<float> Number(std::string_view text) {
    float value = 0.0f;
    // from_chars ignores the locale and skips no leading spaces. "1.5x" stops at the x and is
    // refused by the end check; "inf" parses but fails the finite check.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

DebugPanel::~DebugPanel() {
    // The change handler captures `this`, so the subscription must end before the members go.
    _changes.Dispose();
}

void DebugPanel::Initialize(Options options) {
    // Drops the earlier subscription and entries, and leaves the panel closed.
    Shutdown();
    _options = std::move(options);
    // Sized before subscribing, because a change notice stores its text by read-out index.
    _shown.assign(_options.ReadOuts.size(), std::string());
    _initialized = true;
    if (_options.PropertyChanged)
        _changes = _options.PropertyChanged([this](const std::string& name) { ReRead(name); });
    for (const std::string& line : Listing()) {
        if (_output)
            _output(line);
        else
            std::cerr << line << '\n';
    }
}

void DebugPanel::Shutdown() {
    // The subscription ends first, so no notice can reach entries that are being dropped.
    _changes.Dispose();
    _changes = {};
    // Moved out first: an entry being run may be what shut the panel down.
    Options gone = std::move(_options);
    // A moved-from Options has unspecified contents, hence the explicit reset. The old entries are
    // destroyed when `gone` leaves scope, after all the state below is reset.
    _options = {};
    _shown.clear();
    _initialized = false;
    _open = false;
}

bool DebugPanel::Open() {
    if (!_initialized) return false;
    _open = true;
    for (std::size_t i = 0; i < _options.ReadOuts.size(); ++i) ReRead(_options.ReadOuts[i].Name);
    return true;
}

std::optional<std::string> DebugPanel::Shown(std::string_view category, std::string_view title) const {
    const int at = _open ? FindReadOut(category, title) : -1;
    if (at < 0) return std::nullopt;
    return _shown[static_cast<std::size_t>(at)];
}

bool DebugPanel::Press(std::string_view category, std::string_view title) {
    if (!_open) return false;
    for (const Action& action : _options.Actions) {
        if (action.Category != category || action.Title != title) continue;
        // A copy runs: the action may hide, shut down or initialise the panel again.
        const std::function<void()> invoke = action.Invoke;
        // An entry without a callback still counts as pressed. The return must follow at once,
        // since the call may have replaced the vector being looped over.
        if (invoke) invoke();
        return true;
    }
    return false;
}

bool DebugPanel::Enter(std::string_view category, std::string_view title, std::string_view text) {
    const int at = _open ? FindReadOut(category, title) : -1;
    if (at < 0) return false;
    const ReadOut& entry = _options.ReadOuts[static_cast<std::size_t>(at)];
    const std::optional<float> value = Number(text);
    if (!entry.Write || !value) return false;
    // Name and callback are copied because `entry` may dangle once the write has run.
    const std::string name = entry.Name;
    const std::function<void(float)> write = entry.Write;
    write(*value);
    // Shows what Read now reports, not the typed text. If the write shut the panel down, the name
    // is not found and nothing happens.
    ReRead(name);
    return true;
}

std::vector<std::string> DebugPanel::Listing() const {
    std::vector<std::string> lines;
    if (!_initialized) return lines;
    lines.push_back(std::string(LOG_TAG) + "initialised with " + std::to_string(_options.ReadOuts.size()) +
                    " read-outs and " + std::to_string(_options.Actions.size()) + " actions");
    for (const ReadOut& entry : _options.ReadOuts)
        lines.push_back(std::string(LOG_TAG) + "read-out " + Place(entry.Category, entry.Title) +
                        (entry.Write ? " (editable)" : ""));
    for (const Action& entry : _options.Actions)
        lines.push_back(std::string(LOG_TAG) + "action " + Place(entry.Category, entry.Title));
    return lines;
}

int DebugPanel::FindReadOut(std::string_view category, std::string_view title) const {
    for (std::size_t i = 0; i < _options.ReadOuts.size(); ++i)
        if (_options.ReadOuts[i].Category == category && _options.ReadOuts[i].Title == title)
            return static_cast<int>(i);
    return -1;
}

// Returns the first match, so read-out names must be unique for each one to be refreshed.
int DebugPanel::FindReadOut(const std::string& name) const {
    for (std::size_t i = 0; i < _options.ReadOuts.size(); ++i)
        if (_options.ReadOuts[i].Name == name) return static_cast<int>(i);
    return -1;
}

void DebugPanel::ReRead(const std::string& name) {
    const int at = FindReadOut(name);
    if (at < 0) return;
    // Copied so that the function stays alive even if running it replaces the entries. An entry
    // without one shows empty text.
    const std::function<std::string()> read = _options.ReadOuts[static_cast<std::size_t>(at)].Read;
    std::string text = read ? read() : std::string();
    // The read may have shut the panel down or given it other entries.
    if (static_cast<std::size_t>(at) < _shown.size() && FindReadOut(name) == at)
        _shown[static_cast<std::size_t>(at)] = std::move(text);
}

}  // namespace platform
