/*
 * Turns a start failure reason into its enumerator's name, as static text.
 */
#include "platform/store/StoreInitFailureReason.h"

namespace platform {

const char* ToString(StoreInitFailureReason reason) {
    switch (reason) {
        case StoreInitFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case StoreInitFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case StoreInitFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    // A value outside the enum, such as 3, reads as PurchasingUnavailable.
    return "PurchasingUnavailable";
}

}  // namespace platform
