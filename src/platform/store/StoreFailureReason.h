#pragma once

namespace platform {

// Why the store failed a purchase. The names are shown to the player, so they are part of
// the behaviour.
enum class StoreFailureReason {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};

const char* ToString(StoreFailureReason reason);

}  // namespace platform
