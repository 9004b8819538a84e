#pragma once

#include <string>

namespace platform {

// The store's own data of one product: its price as the player sees it.
struct StoreProductMetadata {
    std::string localizedPriceString;
    double localizedPrice = 0;
    std::string isoCurrencyCode;  // ISO 4217

    bool operator==(const StoreProductMetadata&) const = default;
};

}  // namespace platform
