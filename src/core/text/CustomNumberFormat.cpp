#include "core/text/CustomNumberFormat.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "core/text/FormatException.h"
#include "core/text/NumberCulture.h"

namespace {

using Culture = NumberCulture;

constexpr std::string_view PER_MILLE = "\xE2\x80\xB0";

// The bytes of the character that starts at `at` (UTF-8).
std::size_t CharLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min(length, text.size() - at);
}

bool IsPerMille(std::string_view text, std::size_t at) { return text.substr(at, PER_MILLE.size()) == PER_MILLE; }

void CheckReadable(std::string_view pattern) {
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'' || c == '"') {
            const auto close = pattern.find(c, i + 1);
            if (close == std::string_view::npos) throw FormatException("Unclosed quote in the number pattern.");
            i = close + 1;
        } else if (c == '\\') {
            if (i + 1 >= pattern.size()) throw FormatException("Escape at the end of the number pattern.");
            i += 1 + CharLength(pattern, i + 1);
        } else {
            ++i;
        }
    }
}

// Where the section of the given number starts (0 positive, 1 negative, 2 zero); the first
// section for a missing or empty one.
std::size_t FindSection(std::string_view format, int section) {
    if (section == 0) return 0;
    std::size_t src = 0;
    while (src < format.size()) {
        const char ch = format[src++];
        switch (ch) {
            case '\'':
            case '"':
                while (src < format.size() && format[src++] != ch) {
                }
                break;
            case '\\':
                if (src < format.size()) src += CharLength(format, src);
                break;
            case ';':
                if (--section != 0) break;
                if (src < format.size() && format[src] != ';') return src;
                return 0;
            default:
                break;
        }
    }
    return 0;
}

// Keeps the digits up to position `pos` from the decimal point's left end of the number,
// rounding half away from zero; no digits left is zero.
void Round(NumberDigits& number, int pos) {
    std::string& digits = number.Digits;
    int i = 0;
    while (i < pos && i < static_cast<int>(digits.size())) ++i;
    if (i == pos && i < static_cast<int>(digits.size()) && digits[static_cast<std::size_t>(i)] >= '5') {
        while (i > 0 && digits[static_cast<std::size_t>(i - 1)] == '9') --i;
        if (i > 0) {
            ++digits[static_cast<std::size_t>(i - 1)];
        } else {
            ++number.Scale;
            digits[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && digits[static_cast<std::size_t>(i - 1)] == '0') --i;
    }
    digits.resize(static_cast<std::size_t>(i));
    if (i == 0) {
        // A value that rounds to zero shows no sign.
        number.Negative = false;
        number.Scale = 0;
    }
}

void AppendExponent(std::string& out, int value, char symbol, int minDigits, bool positiveSign) {
    out += symbol;
    if (value < 0) {
        out += Culture::NegativeSign;
        value = -value;
    } else if (positiveSign) {
        out += Culture::PositiveSign;
    }
    const std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < minDigits) out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

}  // namespace

std::string CustomNumberFormat::Format(NumberDigits number, std::string_view format) {
    CheckReadable(format);
    const std::size_t n = format.size();
    const std::string& dig = number.Digits;
    if (dig.empty()) number.Negative = false;
    std::size_t section = FindSection(format, dig.empty() ? 2 : number.Negative ? 1 : 0);

    int digitCount = 0;
    int decimalPos = -1;
    int firstDigit = INT_MAX;
    int lastDigit = 0;
    bool scientific = false;
    bool thousandSeps = false;
    while (true) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = INT_MAX;
        lastDigit = 0;
        scientific = false;
        int thousandPos = -1;
        int thousandCount = 0;
        thousandSeps = false;
        int scaleAdjust = 0;
        std::size_t src = section;
        while (src < n && format[src] != ';') {
            if (IsPerMille(format, src)) {
                scaleAdjust += 3;
                src += PER_MILLE.size();
                continue;
            }
            const char ch = format[src++];
            switch (ch) {
                case '#':
                    ++digitCount;
                    break;
                case '0':
                    if (firstDigit == INT_MAX) firstDigit = digitCount;
                    ++digitCount;
                    lastDigit = digitCount;
                    break;
                case '.':
                    if (decimalPos < 0) decimalPos = digitCount;
                    break;
                case ',':
                    if (digitCount > 0 && decimalPos < 0) {
                        if (thousandPos >= 0) {
                            if (thousandPos == digitCount) {
                                ++thousandCount;
                                break;
                            }
                            thousandSeps = true;
                        }
                        thousandPos = digitCount;
                        thousandCount = 1;
                    }
                    break;
                case '%':
                    scaleAdjust += 2;
                    break;
                case '\'':
                case '"':
                    while (src < n && format[src++] != ch) {
                    }
                    break;
                case '\\':
                    if (src < n) src += CharLength(format, src);
                    break;
                case 'E':
                case 'e':
                    if ((src < n && format[src] == '0') ||
                        (src + 1 < n && (format[src] == '+' || format[src] == '-') && format[src + 1] == '0')) {
                        while (++src < n && format[src] == '0') {
                        }
                        scientific = true;
                    }
                    break;
                default:
                    break;
            }
        }
        if (decimalPos < 0) decimalPos = digitCount;
        if (thousandPos >= 0) {
            // Commas right before the point divide by a thousand each; elsewhere they group.
            if (thousandPos == decimalPos)
                scaleAdjust -= thousandCount * 3;
            else
                thousandSeps = true;
        }
        if (dig.empty()) {
            number.Scale = 0;
            break;
        }
        number.Scale += scaleAdjust;
        Round(number, scientific ? digitCount : number.Scale + digitCount - decimalPos);
        if (dig.empty()) {
            // Rounded to zero: the zero section, if there is one, shows it.
            const std::size_t zero = FindSection(format, 2);
            if (zero != section) {
                section = zero;
                continue;
            }
        }
        break;
    }

    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos = decimalPos;
    int adjust = 0;
    if (!scientific) {
        digPos = number.Scale > decimalPos ? number.Scale : decimalPos;
        adjust = number.Scale - decimalPos;
    }

    // Group separators go after the digit whose position (counted from the point) is one
    // more than an entry here, taken from the back.
    std::vector<int> groupEnds;
    if (thousandSeps) {
        const int totalDigits = digPos + (adjust < 0 ? adjust : 0);
        const int numDigits = firstDigit > totalDigits ? firstDigit : totalDigits;
        for (int total = Culture::NumberGroupSize; numDigits > total; total += Culture::NumberGroupSize)
            groupEnds.push_back(total);
    }

    std::string out;
    if (number.Negative && section == 0 && number.Scale != 0) out += Culture::NegativeSign;
    std::size_t cur = 0;
    bool decimalWritten = false;
    auto appendDigit = [&](char digit) {
        out += digit;
        if (thousandSeps && digPos > 1 && !groupEnds.empty() && digPos == groupEnds.back() + 1) {
            out += Culture::NumberGroupSeparator;
            groupEnds.pop_back();
        }
    };

    std::size_t src = section;
    while (src < n && format[src] != ';') {
        if (IsPerMille(format, src)) {
            out += Culture::PerMilleSymbol;
            src += PER_MILLE.size();
            continue;
        }
        const char ch = format[src++];
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            // Integer digits beyond the placeholders come before the first one.
            while (adjust > 0) {
                appendDigit(cur < dig.size() ? dig[cur++] : '0');
                --digPos;
                --adjust;
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char digit = '\0';
                if (adjust < 0) {
                    ++adjust;
                    digit = digPos <= firstDigit ? '0' : '\0';
                } else {
                    digit = cur < dig.size() ? dig[cur++] : digPos > lastDigit ? '0' : '\0';
                }
                if (digit != '\0') appendDigit(digit);
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;
                if (lastDigit < 0 || (decimalPos < digitCount && cur < dig.size())) {
                    out += Culture::NumberDecimalSeparator;
                    decimalWritten = true;
                }
                break;
            case '%':
                out += Culture::PercentSymbol;
                break;
            case ',':
                break;
            case '\'':
            case '"':
                while (src < n && format[src] != ch) out += format[src++];
                if (src < n) ++src;
                break;
            case '\\':
                if (src < n) {
                    const std::size_t length = CharLength(format, src);
                    out.append(format.substr(src, length));
                    src += length;
                }
                break;
            case 'E':
            case 'e': {
                if (!scientific) {
                    out += ch;
                    if (src < n && (format[src] == '+' || format[src] == '-')) out += format[src++];
                    while (src < n && format[src] == '0') out += format[src++];
                    break;
                }
                bool positiveSign = false;
                int minDigits = 0;
                if (src < n && format[src] == '0') {
                    ++minDigits;
                } else if (src + 1 < n && format[src] == '+' && format[src + 1] == '0') {
                    positiveSign = true;
                } else if (!(src + 1 < n && format[src] == '-' && format[src + 1] == '0')) {
                    out += ch;
                    break;
                }
                while (++src < n && format[src] == '0') ++minDigits;
                if (minDigits > 10) minDigits = 10;
                AppendExponent(out, dig.empty() ? 0 : number.Scale - decimalPos, ch, minDigits, positiveSign);
                scientific = false;
                break;
            }
            default:
                out += ch;
                break;
        }
    }
    if (number.Negative && section == 0 && number.Scale == 0 && !out.empty())
        out.insert(out.begin(), Culture::NegativeSign);
    return out;
}
