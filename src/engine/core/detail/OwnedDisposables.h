#pragma once

#include <algorithm>
#include <vector>

#include "rx/Disposable.h"

namespace engine::detail {

// The subscriptions an object ends with it. A long-lived object collects many that end
// on their own; those are dropped as the list grows, so it stays proportional to the live ones.
class OwnedDisposables {
public:
    void Add(rx::Disposable disposable) {
        if (_items.size() >= _pruneAt) {
            std::erase_if(_items, [](const rx::Disposable& d) { return d.IsDisposed(); });
            _pruneAt = std::max<std::size_t>(16, _items.size() * 2);
        }
        _items.push_back(std::move(disposable));
    }
    void DisposeAll() {
        while (!_items.empty()) {
            auto items = std::move(_items);
            _items.clear();
            for (auto& d : items) d.Dispose();
        }
    }
    std::size_t Count() const { return _items.size(); }

private:
    std::vector<rx::Disposable> _items;
    std::size_t _pruneAt = 16;
};

}  // namespace engine::detail
