#pragma once

#include <string>

#include "rx/ReactiveProperty.h"

// One held item: its id and its reactive count, shared by every caller.
struct InventoryItem {
    InventoryItem(std::string id, int count) : Id(std::move(id)), Count(count) {}

    std::string Id;
    rx::ReactiveProperty<int> Count;
};
