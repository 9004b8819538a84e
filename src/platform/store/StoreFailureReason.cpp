/*
 * Turns a purchase failure reason into its enumerator's name, as static text the caller need not
 * free.
 */
#include "platform/store/StoreFailureReason.h"

namespace platform {

const char* ToString(StoreFailureReason reason) {
    switch (reason) {
        case StoreFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case StoreFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case StoreFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case StoreFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case StoreFailureReason::UserCancelled:
            return "UserCancelled";
        case StoreFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case StoreFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case StoreFailureReason::Unknown:
            return "Unknown";
    }
    // Reached by a value outside the enum, such as 8. The switch has no default, so a compiler can
    // warn when a new reason lacks its case.
    return "Unknown";
}

}  // namespace platform
