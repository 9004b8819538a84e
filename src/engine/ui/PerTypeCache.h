#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace engine {

// A value worked out once per dynamic type. Types are compared by the address of their
// type_info only: a type seen through a second type_info object merely gets a second
// entry, so the list stays as short as the set of types asked about. A small
// direct-mapped table in front of the list answers most questions at once.
// Main thread only.
template <class V>
class PerTypeCache {
public:
    template <class Compute>
    V Get(const std::type_info& type, Compute compute) {
        Entry& slot = _recent[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % _recent.size()];
        if (slot.type == &type) return slot.value;
        const auto it =
            std::find_if(_known.begin(), _known.end(), [&type](const Entry& e) { return e.type == &type; });
        if (it != _known.end()) {
            slot = *it;
        } else {
            slot = {&type, compute()};
            _known.push_back(slot);
        }
        return slot.value;
    }

private:
    struct Entry {
        const std::type_info* type = nullptr;
        V value{};
    };
    std::array<Entry, 64> _recent{};
    std::vector<Entry> _known;
};

}  // namespace engine
