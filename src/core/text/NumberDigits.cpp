#include "core/text/NumberDigits.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void TrimTrailingZeros(std::string& digits) {
    const auto last = digits.find_last_not_of('0');
    digits.resize(last == std::string::npos ? 0 : last + 1);
}

}  // namespace

bool NumberDigits::RoundDigits(std::string& digits, std::size_t keep) {
    if (digits.size() <= keep) return false;
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (!up) return false;
    for (std::size_t i = keep; i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

NumberDigits NumberDigits::FromDouble(double value, int significantDigits) {
    NumberDigits number;
    number.Negative = std::signbit(value);
    if (value == 0.0) return number;
    std::vector<char> buffer(static_cast<std::size_t>(significantDigits + GUARD_DIGITS) + 64);
    std::snprintf(buffer.data(), buffer.size(), "%.*e", significantDigits + GUARD_DIGITS, std::fabs(value));
    const std::string text(buffer.data());
    const auto e = text.find('e');
    number.Digits = text.substr(0, 1) + text.substr(2, e - 2);
    number.Scale = std::atoi(text.c_str() + e + 1) + 1;
    if (RoundDigits(number.Digits, static_cast<std::size_t>(significantDigits))) {
        number.Digits.pop_back();
        ++number.Scale;
    }
    TrimTrailingZeros(number.Digits);
    return number;
}

NumberDigits NumberDigits::FromInteger(std::int64_t value) {
    NumberDigits number;
    number.Negative = value < 0;
    if (value == 0) return number;
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    number.Digits = std::to_string(magnitude);
    number.Scale = static_cast<int>(number.Digits.size());
    TrimTrailingZeros(number.Digits);
    return number;
}
