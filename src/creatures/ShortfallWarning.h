#pragma once

#include "creatures/BuyException.h"

// The warning toast for a price the player cannot pay: the first short item by its localized
// name, and how many of it are missing.
class ShortfallWarning {
public:
    static constexpr const char* NO_MORE_ITEM_KEY = "err_msg_no_more_item_ex";

    static void Show(const BuyException& shortfall);
};
