#pragma once

#include "net/api/RecordFields.h"

#include <string>

// The product ids of one product.
struct SubclassProductsId {
    // clang-format off
    KESTROM_RECORD(SubclassProductsId,
        (std::string, Amazon, "amazon"),
        (std::string, Gplay, "gplay"),
        (std::string, Id, "id"),
        (std::string, Ios, "ios"),
        (std::string, Samsung, "samsung"))
    // clang-format on
};
