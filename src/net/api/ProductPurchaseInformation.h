#pragma once

#include <string>

#include "platform/store/StoreFailureReason.h"

// The outcome of one store purchase, good or bad, as the purchase service reports it.
struct ProductPurchaseInformation {
    std::string StoreSpecificId;
    std::string ProductId;  // the catalogue id
    // The receipt check's status, or the store's failure reason by name; empty in the
    // outcome prepared for purchases asked of a store that failed to start.
    std::string Status;
    bool HasStoreStatus = false;  // the store itself failed the purchase (or to start)
    platform::StoreFailureReason StoreStatus = platform::StoreFailureReason::PurchasingUnavailable;
    std::string IsoCurrencyCode;  // ISO 4217
    double LocalizedPrice = 0;    // in IsoCurrencyCode

    bool operator==(const ProductPurchaseInformation&) const = default;
};
