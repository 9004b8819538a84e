#pragma once

#include <string>

namespace platform {

enum class ProductType { Consumable, NonConsumable, Subscription };

// A product the game registers with the store: its catalogue id and the store's own id.
struct ProductDefinition {
    std::string id;
    std::string storeSpecificId;
    ProductType type = ProductType::Consumable;

    bool operator==(const ProductDefinition&) const = default;
};

}  // namespace platform
