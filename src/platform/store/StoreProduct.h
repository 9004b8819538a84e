#pragma once

#include <string>

#include "platform/store/ProductDefinition.h"
#include "platform/store/StoreProductMetadata.h"

namespace platform {

// A product as the store hands it over: its definition and price, and, for a bought one,
// the transaction and its receipt (a JSON object in text form; secret).
struct StoreProduct {
    ProductDefinition definition;
    StoreProductMetadata metadata;
    std::string transactionID;
    std::string receipt;

    bool hasReceipt() const { return !receipt.empty(); }
};

}  // namespace platform
