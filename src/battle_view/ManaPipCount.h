#pragma once

#include <optional>

// How many mana pips a row draws. A row has room for MAX_PIPS; a larger maximum from the
// server is drawn as a full row, and each such value is warned about once rather than at
// every turn that repeats it.
class ManaPipCount {
public:
    static constexpr int MAX_PIPS = 30;

    // `maximum` held to 0 .. MAX_PIPS.
    int Count(int maximum);

private:
    std::optional<int> _warned;
};
