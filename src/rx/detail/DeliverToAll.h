#pragma once

#include <exception>

namespace rx::detail {

// Calls `deliver` for every item; an exception from one item does not keep the others
// from their notification. The first exception is rethrown once all had their turn.
template <class Items, class F>
void DeliverToAll(const Items& items, F&& deliver) {
    std::exception_ptr first;
    for (const auto& item : items) {
        try {
            deliver(item);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace rx::detail
