#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A widget's event (a button's click, a toggle's change, an input's end of edit).
// Listeners come in two kinds: persistent ones, set up by scene content, which code may
// switch off by index but `RemoveAllListeners` leaves alone; and runtime ones added by
// code, removed by the id `AddListener` gave. Persistent listeners run first, each kind
// in the order added. Listeners may add or remove listeners while the event runs: those
// removed before their turn are skipped, those added wait for the next invocation.
template <typename... Args>
class UiEvent {
public:
    using Handler = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    ListenerId AddListener(Handler handler) {
        const ListenerId id = ++_lastId;
        _runtime.push_back(std::make_shared<Entry>(Entry{id, std::move(handler), true}));
        return id;
    }

    void RemoveListener(ListenerId id) {
        for (auto it = _runtime.begin(); it != _runtime.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->live = false;
                _runtime.erase(it);
                return;
            }
        }
    }

    void RemoveAllListeners() {
        for (auto& entry : _runtime) entry->live = false;
        _runtime.clear();
    }

    int AddPersistentListener(Handler handler) {
        _persistent.push_back(std::make_shared<Entry>(Entry{0, std::move(handler), true}));
        return static_cast<int>(_persistent.size()) - 1;
    }

    int GetPersistentEventCount() const { return static_cast<int>(_persistent.size()); }

    // An index outside the persistent listeners is ignored.
    void SetPersistentListenerState(int index, bool enabled) {
        if (index < 0 || index >= GetPersistentEventCount()) return;
        _persistent[static_cast<std::size_t>(index)]->live = enabled;
    }

    int RuntimeListenerCount() const { return static_cast<int>(_runtime.size()); }

    void Invoke(Args... args) {
        std::vector<std::shared_ptr<Entry>> snapshot;
        snapshot.reserve(_persistent.size() + _runtime.size());
        snapshot.insert(snapshot.end(), _persistent.begin(), _persistent.end());
        snapshot.insert(snapshot.end(), _runtime.begin(), _runtime.end());
        for (const auto& entry : snapshot) {
            if (entry->live && entry->handler) entry->handler(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        Handler handler;
        bool live;
    };

    std::vector<std::shared_ptr<Entry>> _persistent;
    std::vector<std::shared_ptr<Entry>> _runtime;
    ListenerId _lastId = 0;
};

}  // namespace engine
