#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "rx/Disposable.h"

namespace platform {

// The debug-panel package: a developer's panel of read-outs and actions that the game
// declares, each under a category and a title. The game only initialises it (and may hide
// it); the panel opens by its own gesture, shows every read-out as the text it read, re-reads
// one when the game names it as changed, and runs an action when its entry is pressed. A
// desktop build has no gesture: it lists the entries on its output when initialised, and
// tests open it, press, read and edit through the operations below. Main thread only.
class DebugPanel : public engine::Singleton<DebugPanel> {
public:
    static constexpr const char* LOG_TAG = "[DebugPanel] ";

    struct ReadOut {
        std::string Name;
        std::string Category;
        std::string Title;
        std::function<std::string()> Read;
        // Null for a read-only entry; an editable one takes a finite number.
        std::function<void(float)> Write;
    };
    struct Action {
        std::string Name;
        std::string Category;
        std::string Title;
        std::function<void()> Invoke;
    };
    // What the game gives the panel: its entries, and how to hear which read-out changed
    // (by its name); the panel keeps that subscription until it is shut down.
    struct Options {
        std::vector<ReadOut> ReadOuts;
        std::vector<Action> Actions;
        std::function<rx::Disposable(std::function<void(const std::string&)>)> PropertyChanged;
    };
    // Where the panel writes its lines (the listing); null writes to standard error.
    using Output = std::function<void(std::string_view line)>;

    // Takes the entries (replacing any earlier ones, closed) and lists them on the output.
    void Initialize(Options options);
    bool IsInitialized() const { return _initialized; }
    // Closes the panel and forgets its entries: it cannot be opened until initialised again.
    void Shutdown();

    // The panel's own gesture: reads every read-out and shows them. False when not
    // initialised.
    bool Open();
    bool IsOpen() const { return _open; }
    void Hide() { _open = false; }

    // The text the open panel shows for the entry; none while closed or for no such entry.
    std::optional<std::string> Shown(std::string_view category, std::string_view title) const;
    // Runs the action of the open panel's entry; false while closed or for no such entry.
    bool Press(std::string_view category, std::string_view title);
    // Enters a number into the open panel's editable entry and shows it read again; false
    // while closed, for no such or a read-only entry, or for text that is no finite number.
    bool Enter(std::string_view category, std::string_view title, std::string_view text);

    // The lines Initialize wrote: a head line, then one per entry ("read-out", "action").
    std::vector<std::string> Listing() const;
    void SetOutput(Output output) { _output = std::move(output); }

    ~DebugPanel();

private:
    friend class engine::Singleton<DebugPanel>;
    DebugPanel() = default;

    int FindReadOut(std::string_view category, std::string_view title) const;
    int FindReadOut(const std::string& name) const;
    void ReRead(const std::string& name);

    Options _options;
    std::vector<std::string> _shown;
    rx::Disposable _changes;
    bool _initialized = false;
    bool _open = false;
    Output _output;
};

}  // namespace platform
