/*
 * Expands placeholders of the form {index,alignment:specifier} with text, 64-bit integer or double
 * arguments. Format scans the string once and hands each argument to FormatValue, which returns
 * text unchanged and sends numbers to FormatNumber; Pad then applies the alignment. FormatNumber
 * chooses between the standard one-letter specifiers and a custom pattern. Integers travel both as
 * a double and as their exact value, so that large ones keep their digits. Malformed formats, bad
 * indexes and unusable specifiers throw FormatException.
 */
#include "core/text/CompositeFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "core/text/CustomNumberFormat.h"
#include "core/text/NumberCulture.h"
#include "core/text/NumberDigits.h"

namespace {

constexpr const char* BAD_FORMAT = "Input string was not in a correct format.";
constexpr const char* BAD_INDEX =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
constexpr const char* BAD_SPECIFIER = "Format specifier was invalid.";
// Custom patterns see a double as its first 15 significant digits, as the client's own
// number formatting does (1.005 is 1.00500000000000).
constexpr int CUSTOM_DOUBLE_DIGITS = 15;

// Groups the digits of an unsigned integer text in threes.
std::string Grouped(const std::string& digits, char separator = NumberCulture::NumberGroupSeparator) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Counts the digits still to come, so groups line up from the right: "1234567" gets a
        // separator before 2 and before 5, and never one in front.
        if (i > 0 && (n - i) % NumberCulture::NumberGroupSize == 0) out += separator;
        out += digits[i];
    }
    return out;
}

// Digits printed beyond the requested ones, so that RoundDigits, not printf, decides the final
// rounding.
constexpr int GUARD_DIGITS = NumberDigits::GUARD_DIGITS;

// Fixed notation of |value| with `decimals` places, as integer digits and fraction digits.
// Long double, so a per cent of the largest doubles (value times 100) stays finite and exact.
void Fixed(long double value, int decimals, std::string& integer, std::string& fraction) {
    // 320 covers the largest double times 100, which has 311 integer digits, along with the point
    // and the terminator.
    std::vector<char> buffer(static_cast<std::size_t>(decimals + GUARD_DIGITS) + 320);
    std::snprintf(buffer.data(), buffer.size(), "%.*Lf", decimals + GUARD_DIGITS, std::fabs(value));
    const std::string text(buffer.data());
    const auto point = text.find('.');
    std::string digits = text.substr(0, point) + text.substr(point + 1);
    std::size_t integerDigits = point;
    // A true result means the carry added a digit in front: 9.99 to one place becomes the digits
    // 100, and the integer part grows to two of them, giving 10.0.
    if (NumberDigits::RoundDigits(digits, integerDigits + static_cast<std::size_t>(decimals))) ++integerDigits;
    integer = digits.substr(0, integerDigits);
    fraction = digits.substr(integerDigits);
}

bool IsZeroText(const std::string& integer, const std::string& fraction) {
    return integer.find_first_not_of('0') == std::string::npos &&
           fraction.find_first_not_of('0') == std::string::npos;
}

std::string Signed(bool negative, const std::string& integer, const std::string& fraction, bool group) {
    // The sign depends on the rounded digits, so -0.004 with two places gives "0.00", not "-0.00".
    std::string out = negative && !IsZeroText(integer, fraction) ? "-" : "";
    out += group ? Grouped(integer) : integer;
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

std::string Exponential(double value, int decimals, bool upper) {
    std::vector<char> buffer(static_cast<std::size_t>(decimals + GUARD_DIGITS) + 64);
    std::snprintf(buffer.data(), buffer.size(), "%.*e", decimals + GUARD_DIGITS, std::fabs(value));
    const std::string text(buffer.data());
    const auto e = text.find('e');
    // Drops the point, leaving one leading digit followed by the fraction digits.
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    int exponent = std::atoi(text.c_str() + e + 1);
    // When rounding carries into a new leading digit, the surplus last digit goes and the exponent
    // rises: 9.96 with one decimal becomes 1.0 with exponent 1.
    if (NumberDigits::RoundDigits(digits, static_cast<std::size_t>(decimals) + 1)) {
        digits.pop_back();
        ++exponent;
    }
    if (value == 0.0) exponent = 0;
    // The client's culture writes at least three exponent digits, as "1.000000E+003".
    std::string exponentDigits = std::to_string(exponent < 0 ? -exponent : exponent);
    while (exponentDigits.size() < 3) exponentDigits = "0" + exponentDigits;
    std::string out = std::signbit(value) && value != 0.0 ? "-" : "";
    out += digits.substr(0, 1);
    if (decimals > 0) out += "." + digits.substr(1);
    return out + (upper ? "E" : "e") + (exponent < 0 ? "-" : "+") + exponentDigits;
}

// The shortest text that reads back as the same double, exponent form as "1E+20".
std::string General(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    // The scientific form is made first because its exponent decides the notation: 0.0001 stays
    // plain, while 0.00001 becomes "1E-05" and 1e15 becomes "1E+15".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string text(buffer, result.ptr);
    const auto e = text.find('e');
    const std::string mantissa = text.substr(0, e);
    const int exponent = std::atoi(text.c_str() + e + 1);
    // Plain notation from 1E-04 up to 15 integer digits, as the client's culture writes it.
    if (exponent >= -4 && exponent < 15) {
        // The exponent range above also keeps this text well inside the 64-character buffer.
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        return std::string(buffer, result.ptr);
    }
    std::string digits = exponent < 0 ? std::to_string(-exponent) : std::to_string(exponent);
    if (digits.size() < 2) digits = "0" + digits;
    return mantissa + "E" + (exponent < 0 ? "-" : "+") + digits;
}

// No digits means no precision, which lets each specifier apply its own default: "F" gives two
// places, "F0" none.
std::optional<int> Precision(std::string_view rest) {
    if (rest.empty()) return std::nullopt;
    int precision = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') throw FormatException(BAD_SPECIFIER);
        precision = precision * 10 + (c - '0');
        // Tested after each digit, so a long run of digits throws before the int can overflow.
        if (precision > 999) throw FormatException(BAD_SPECIFIER);
    }
    return precision;
}

std::uint64_t Magnitude(std::int64_t value) {
    // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose magnitude,
    // 9223372036854775808, does not fit the signed type.
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// `integral` is set for integer arguments and empty for doubles; `value` holds the number as a
// double in both cases.
std::string FormatNumber(double value, std::optional<std::int64_t> integral, std::string_view specifier) {
    if (specifier.empty()) return integral ? std::to_string(*integral) : General(value);
    // Comes before any specifier is examined, so infinities and NaN print as words even under "D"
    // or a custom pattern.
    if (!std::isfinite(value)) return General(value);
    const char kind = specifier[0];
    const bool standard = (kind >= 'A' && kind <= 'Z') || (kind >= 'a' && kind <= 'z');
    const std::string_view rest = specifier.substr(1);
    bool allDigits = true;
    for (char c : rest) allDigits = allDigits && c >= '0' && c <= '9';
    // Only a single letter followed by nothing but digits is standard. "N2" goes on to the switch,
    // while "0.00" is a custom pattern; an unknown letter such as "Q" also goes on and throws
    // there.
    if (!standard || !allDigits)
        return CustomNumberFormat::Format(
            integral ? NumberDigits::FromInteger(*integral) : NumberDigits::FromDouble(value, CUSTOM_DOUBLE_DIGITS),
            specifier);
    const std::optional<int> precision = Precision(rest);
    std::string integer;
    std::string fraction;
    switch (kind) {
        case 'G':
        case 'g':
            // "G0" counts as no precision and takes the shortest form below.
            if (precision && *precision > 0) {
                std::vector<char> buffer(static_cast<std::size_t>(*precision) + 64);
                std::snprintf(buffer.data(), buffer.size(), kind == 'G' ? "%.*G" : "%.*g", *precision, value);
                return buffer.data();
            }
            return integral ? std::to_string(*integral) : General(value);
        case 'D':
        case 'd': {
            if (!integral) throw FormatException(BAD_SPECIFIER);
            // Precision is a minimum digit count that leaves out the sign: -5 with "D3" becomes
            // "-005".
            std::string digits = std::to_string(Magnitude(*integral));
            while (static_cast<int>(digits.size()) < precision.value_or(0)) digits = "0" + digits;
            return (*integral < 0 ? "-" : "") + digits;
        }
        case 'X':
        case 'x': {
            if (!integral) throw FormatException(BAD_SPECIFIER);
            char buffer[32];
            // A negative integer prints as its 64-bit two's complement, so -1 with "X" gives
            // sixteen F digits.
            std::snprintf(buffer, sizeof buffer, kind == 'X' ? "%llX" : "%llx",
                          static_cast<unsigned long long>(*integral));
            std::string digits = buffer;
            while (static_cast<int>(digits.size()) < precision.value_or(0)) digits = "0" + digits;
            return digits;
        }
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            if (integral) {
                // Exact for integers beyond a double's 53 bits.
                integer = std::to_string(Magnitude(*integral));
                // An integer has nothing to round, so its fraction is just zeros: 12 with "F"
                // becomes "12.00".
                fraction.assign(static_cast<std::size_t>(precision.value_or(2)), '0');
            } else {
                Fixed(value, precision.value_or(2), integer, fraction);
            }
            return Signed(value < 0, integer, fraction, kind == 'N' || kind == 'n');
        case 'P':
        case 'p':
            // The value is scaled before rounding, so the places count in the percentage: 0.256
            // with "P1" becomes "25.6 %".
            Fixed(static_cast<long double>(value) * 100, precision.value_or(2), integer, fraction);
            return Signed(value < 0, integer, fraction, true) + " %";
        case 'E':
        case 'e':
            return Exponential(value, precision.value_or(6), kind == 'E');
        case 'C':
        case 'c': {
            const int decimals = precision.value_or(NumberCulture::CurrencyDecimalDigits);
            if (integral) {
                integer = std::to_string(Magnitude(*integral));
                fraction.assign(static_cast<std::size_t>(decimals), '0');
            } else {
                Fixed(value, decimals, integer, fraction);
            }
            // Currency has its own separators in NumberCulture, which is why Signed is not used
            // here.
            std::string amount = NumberCulture::CurrencySymbol + Grouped(integer, NumberCulture::CurrencyGroupSeparator);
            if (!fraction.empty()) amount += NumberCulture::CurrencyDecimalSeparator + fraction;
            // The culture's negative currency form is the amount in brackets.
            return value < 0 && !IsZeroText(integer, fraction) ? "(" + amount + ")" : amount;
        }
        case 'R':
        case 'r':
            // The shortest text that reads back as the same value; an integer is its digits.
            return integral ? std::to_string(*integral) : General(value);
        default:
            throw FormatException(BAD_SPECIFIER);
    }
}

// Positive alignment pads on the left, negative on the right: "7" becomes "  7" for 3 and "7  "
// for -3. Text already wide enough is never cut, and 0 leaves it unchanged. Width counts bytes,
// not characters.
std::string Pad(std::string text, int alignment) {
    const std::size_t width = static_cast<std::size_t>(std::abs(alignment));
    if (text.size() >= width) return text;
    const std::string fill(width - text.size(), ' ');
    return alignment > 0 ? fill + text : text + fill;
}

}  // namespace

std::string CompositeFormat::FormatValue(const DescriptionParam& value, std::string_view specifier) {
    // A specifier on a text argument is ignored, not rejected.
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return FormatNumber(static_cast<double>(*integer), *integer, specifier);
    return FormatNumber(std::get<double>(value), std::nullopt, specifier);
}

// For example, "{0,5:F1}" with 3.14159 yields "3.1" from the specifier and then two spaces in
// front to reach width 5. Arguments that no placeholder names are ignored.
std::string CompositeFormat::Format(std::string_view format, const std::vector<DescriptionParam>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    std::size_t i = 0;
    const std::size_t n = format.size();
    auto skipSpaces = [&] {
        while (i < n && format[i] == ' ') ++i;
    };
    while (i < n) {
        const char c = format[i];
        // A closing brace outside a placeholder must be doubled; a single one is an error.
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            throw FormatException(BAD_FORMAT);
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        ++i;
        skipSpaces();
        if (i >= n || format[i] < '0' || format[i] > '9') throw FormatException(BAD_FORMAT);
        std::size_t index = 0;
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            index = index * 10 + static_cast<std::size_t>(format[i] - '0');
            // The cap stops the parse long before the index could wrap round to a small, valid
            // one.
            if (index > 1000000) throw FormatException(BAD_FORMAT);
            ++i;
        }
        skipSpaces();
        int alignment = 0;
        if (i < n && format[i] == ',') {
            ++i;
            skipSpaces();
            bool negative = false;
            if (i < n && format[i] == '-') {
                negative = true;
                ++i;
            }
            if (i >= n || format[i] < '0' || format[i] > '9') throw FormatException(BAD_FORMAT);
            while (i < n && format[i] >= '0' && format[i] <= '9') {
                alignment = alignment * 10 + (format[i] - '0');
                // Bounds the padding a format can ask for and keeps the int from overflowing.
                if (alignment > 100000) throw FormatException(BAD_FORMAT);
                ++i;
            }
            if (negative) alignment = -alignment;
            skipSpaces();
        }
        std::string specifier;
        if (i < n && format[i] == ':') {
            ++i;
            while (true) {
                if (i >= n) throw FormatException(BAD_FORMAT);
                if (format[i] == '}') {
                    // A doubled brace belongs to the specifier, so "{0:0}}}" has the specifier
                    // "0}" and the last brace ends the placeholder.
                    if (i + 1 < n && format[i + 1] == '}') {
                        specifier += '}';
                        i += 2;
                        continue;
                    }
                    break;
                }
                if (format[i] == '{') throw FormatException(BAD_FORMAT);
                specifier += format[i++];
            }
        }
        // Catches whatever the optional parts did not consume, such as the x in "{0 x}" or a
        // string that ends too soon.
        if (i >= n || format[i] != '}') throw FormatException(BAD_FORMAT);
        ++i;
        // Checked once the placeholder is complete, so a syntax error inside it is reported ahead
        // of a missing argument.
        if (index >= args.size()) throw FormatException(BAD_INDEX);
        out += Pad(FormatValue(args[index], specifier), alignment);
    }
    return out;
}
