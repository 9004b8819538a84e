#pragma once

namespace platform {

// Why the store could not start.
enum class StoreInitFailureReason {
    PurchasingUnavailable = 0,
    NoProductsAvailable = 1,
    AppNotKnown = 2,
};

const char* ToString(StoreInitFailureReason reason);

}  // namespace platform
