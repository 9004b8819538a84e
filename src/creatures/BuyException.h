#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/api/SubclassSpend.h"

// The kind of shortfall: a non-currency item (Item), only currency (Convertible).
enum class BuyTypeEx { Item = 0, Convertible = 1, Cancel = 2 };

// A cost that cannot be paid; Items lists each short item with the missing amount.
class BuyException : public std::runtime_error {
public:
    static constexpr const char* DEFAULT_MESSAGE = "Not enough items to buy";

    BuyException(BuyTypeEx type, std::vector<SubclassSpend> items,
                 const std::string& message = DEFAULT_MESSAGE, std::exception_ptr inner = nullptr)
        : std::runtime_error(message),
          Type(type),
          Items(std::move(items)),
          InnerException(std::move(inner)) {}

    BuyTypeEx Type;
    std::vector<SubclassSpend> Items;
    std::exception_ptr InnerException;
};
