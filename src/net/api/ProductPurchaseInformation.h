#pragma once

#include <string>

// The outcome of a store purchase as the store reports it, for the attribution events.
struct ProductPurchaseInformation {
    std::string IsoCurrencyCode;  // ISO 4217
    std::string StoreSpecificId;
    double LocalizedPrice = 0;  // in IsoCurrencyCode

    bool operator==(const ProductPurchaseInformation&) const = default;
};
