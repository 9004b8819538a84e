#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/text/CompositeFormat.h"

namespace {

struct FormatCase {
    const char* format;
    std::vector<DescriptionParam> args;
    const char* expected;
};

using P = std::vector<DescriptionParam>;

// Numbers in the client's culture: a space between groups of thousands, "." before decimals.
TEST(CompositeFormat, FormatsEveryItemKindInTheClientCulture) {
    const std::vector<FormatCase> cases = {
        {"{0}", P{std::int64_t{5}}, "5"},
        {"{0} and {1}", P{std::string("gold"), std::int64_t{-3}}, "gold and -3"},
        {"{1}{0}{1}", P{std::int64_t{1}, std::string("x")}, "x1x"},
        {"{0}", P{2.5}, "2.5"},
        {"{0}", P{0.1}, "0.1"},
        {"{0}", P{1e20}, "1E+20"},
        {"{0}", P{1e14}, "100000000000000"},
        {"{0}", P{1234567890123456789.0}, "1.2345678901234568E+18"},
        {"{0}", P{0.0001}, "0.0001"},
        {"{0}", P{0.00001}, "1E-05"},
        {"{0}", P{-1.5e-7}, "-1.5E-07"},
        {"{0}", P{std::int64_t{1234567890123456789}}, "1234567890123456789"},
        {"{1:F2}", P{std::string("unused"), 3.14159}, "3.14"},
        {"{0:F2}", P{std::int64_t{7}}, "7.00"},
        {"{0:F0}", P{2.5e6}, "2500000"},
        {"{0:F}", P{1.0}, "1.00"},
        {"{0:N0}", P{std::int64_t{1234567}}, "1 234 567"},
        {"{0:N2}", P{-1234.5}, "-1 234.50"},
        {"{0:N}", P{std::int64_t{999}}, "999.00"},
        {"{0:D5}", P{std::int64_t{42}}, "00042"},
        {"{0:D}", P{std::int64_t{-42}}, "-42"},
        {"{0:X}", P{std::int64_t{255}}, "FF"},
        {"{0:x4}", P{std::int64_t{255}}, "00ff"},
        {"{0:P1}", P{0.256}, "25.6 %"},
        {"{0:P0}", P{std::int64_t{1}}, "100 %"},
        {"{0:E2}", P{1234.5}, "1.23E+003"},
        {"{0:e1}", P{-0.00012}, "-1.2e-004"},
        {"{0:G3}", P{1234.5}, "1.23E+03"},
        {"{0:0.00}", P{3.14159}, "3.14"},
        {"{0:#,##0}", P{std::int64_t{1234567}}, "1 234 567"},
        {"{0:0.##}", P{2.5}, "2.5"},
        {"{0:00}", P{std::int64_t{7}}, "07"},
        {"{0:0}%", P{std::int64_t{30}}, "30%"},
        {"{0:0.#%}", P{0.125}, "12.5%"},
        {"{0:N0}", P{std::int64_t{9007199254740993}}, "9 007 199 254 740 993"},
        {"{0:F1}", P{std::int64_t{-9007199254740993}}, "-9007199254740993.0"},
        {"{0:D}", P{std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
        {"[{0,5}]", P{std::int64_t{42}}, "[   42]"},
        {"[{0,-5}]", P{std::string("ab")}, "[ab   ]"},
        {"[{0,6:F1}]", P{2.25}, "[   2.3]"},
        // Halves of the exact value round away from zero; 1.005 is just below its half.
        {"{0:F2}", P{0.125}, "0.13"},
        {"{0:F2}", P{-0.125}, "-0.13"},
        {"{0:F2}", P{1.005}, "1.00"},
        {"{0:F1}", P{9.96}, "10.0"},
        {"{0:N1}", P{999999.96}, "1 000 000.0"},
        {"{0:E1}", P{1.25}, "1.3E+000"},
        {"{0:E1}", P{9.96}, "1.0E+001"},
        {"{0:E0}", P{0.0}, "0E+000"},
        {"{{0}} is {0}", P{std::int64_t{1}}, "{0} is 1"},
        {"{ 0 }", P{std::int64_t{9}}, "9"},
        {"{0:F2}", P{std::string("text")}, "text"},
        {"no items", P{}, "no items"},
        {"", P{}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(CompositeFormat::Format(c.format, c.args), c.expected);
    }
}

// The custom pattern language as the client's number formatting reads it. Doubles are
// seen as their first 15 significant digits; integers keep every digit.
TEST(CompositeFormat, CustomPatternsFollowTheClientsNumberFormatting) {
    const std::vector<FormatCase> cases = {
        // Exponents: the placeholders before E set the significant digits.
        {"{0:0.00E+00}", P{std::int64_t{12345}}, "1.23E+04"},
        {"{0:0.00E+00}", P{12345.0}, "1.23E+04"},
        {"{0:0.###E-0}", P{0.000123}, "1.23E-4"},
        {"{0:0.0e0}", P{std::int64_t{-12345}}, "-1.2e4"},
        {"{0:00E+000}", P{0.5}, "50E-002"},
        {"{0:0.00E+00}", P{0.0}, "0.00E+00"},
        {"{0:0 E x}", P{std::int64_t{5}}, "5 E x"},
        {"{0:0E+}", P{std::int64_t{5}}, "5E+"},
        // Literals: quoted, escaped, and plain characters.
        {"{0:0 'pts'}", P{std::int64_t{5}}, "5 pts"},
        {"{0:\"x\"0}", P{std::int64_t{7}}, "x7"},
        {"{0:'#'0'%'}", P{std::int64_t{7}}, "#7%"},
        {"{0:0\\%}", P{std::int64_t{5}}, "5%"},
        {"{0:\\#0}", P{std::int64_t{5}}, "#5"},
        {"{0:0\\\xE2\x80\xB0}", P{std::int64_t{5}}, "5\xE2\x80\xB0"},
        {"{0:abc}", P{std::int64_t{5}}, "abc"},
        {"{0:\xC3\xA9 0}", P{std::int64_t{5}}, "\xC3\xA9 5"},
        // Per cent and per mille scale the value.
        {"{0:00.00%}", P{0.1234}, "12.34%"},
        {"{0:#,##0%}", P{12.3456}, "1 235%"},
        {"{0:0.0\xE2\x80\xB0}", P{0.0125}, "12.5\xE2\x80\xB0"},
        // Sections: positive;negative;zero, an empty one falling back to the first.
        {"{0:0;(0)}", P{std::int64_t{-5}}, "(5)"},
        {"{0:0;(0)}", P{std::int64_t{5}}, "5"},
        {"{0:0;(0);zero}", P{std::int64_t{0}}, "zero"},
        {"{0:0.00;(0.00);zero}", P{-0.001}, "zero"},
        {"{0:0.0;(0.0)}", P{-0.01}, "0.0"},
        {"{0:0;;zero}", P{std::int64_t{-5}}, "-5"},
        {"{0:0;(0);}", P{std::int64_t{0}}, "0"},
        {"{0:0' ; '0;(0)}", P{std::int64_t{-5}}, "(5)"},
        {"{0:#,##0.00;(#,##0.00)}", P{-1234.5}, "(1 234.50)"},
        // Digit placeholders, the point, groups, and commas that divide by a thousand.
        {"{0:000}", P{std::int64_t{7}}, "007"},
        {"{0:#}", P{std::int64_t{0}}, ""},
        {"{0:#.##}", P{0.5}, ".5"},
        {"{0:0.##}", P{2.0}, "2"},
        {"{0:0}", P{std::int64_t{12345}}, "12345"},
        {"{0:#,#}", P{std::int64_t{1234567}}, "1 234 567"},
        {"{0:0,000}", P{std::int64_t{12}}, "0 012"},
        {"{0:#,##0,,}", P{std::int64_t{1234567890}}, "1 235"},
        {"{0:0,.0}", P{std::int64_t{12345}}, "12.3"},
        {"{0:0.0,}", P{std::int64_t{12345}}, "12345.0"},
        {"{0:0.000000}", P{0.001234}, "0.001234"},
        {"{0:#,##0}", P{std::int64_t{9007199254740993}}, "9 007 199 254 740 993"},
        {"{0:0}", P{123456789012345678.0}, "123456789012346000"},
        {"{0:#,##0}", P{std::numeric_limits<std::int64_t>::min()}, "-9 223 372 036 854 775 808"},
        {"{0:0.00}", P{1e21}, "1000000000000000000000.00"},
        // Rounding half away from zero at the 15 significant digits; a zero shows no sign.
        {"{0:0.00}", P{1.005}, "1.01"},
        {"{0:0.00}", P{0.125}, "0.13"},
        {"{0:0.0}", P{9.96}, "10.0"},
        {"{0:0}", P{2.5}, "3"},
        {"{0:0}", P{-2.5}, "-3"},
        {"{0:0.0 pts}", P{-1.25}, "-1.3 pts"},
        {"{0:'x'0.0}", P{-0.5}, "-x0.5"},
        {"{0:0.0}", P{-0.04}, "0.0"},
        {"{0:0.0}", P{-0.0}, "0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(CompositeFormat::Format(c.format, c.args), c.expected);
    }
}

// Currency in the invariant culture's own form; the round trip as the shortest exact text.
TEST(CompositeFormat, CurrencyAndRoundTripSpecifiers) {
    const std::vector<FormatCase> cases = {
        {"{0:C}", P{1234.5}, "\xC2\xA4" "1,234.50"},
        {"{0:C0}", P{std::int64_t{1234567}}, "\xC2\xA4" "1,234,567"},
        {"{0:c1}", P{-2.25}, "(\xC2\xA4" "2.3)"},
        {"{0:C}", P{-0.001}, "\xC2\xA4" "0.00"},
        {"{0:C3}", P{std::int64_t{-7}}, "(\xC2\xA4" "7.000)"},
        {"{0:R}", P{0.1}, "0.1"},
        {"{0:R}", P{1e20}, "1E+20"},
        {"{0:r}", P{-1.5e-7}, "-1.5E-07"},
        {"{0:R}", P{1234567890123456789.0}, "1.2345678901234568E+18"},
        {"{0:R}", P{std::int64_t{42}}, "42"},
        {"{0:R3}", P{2.5}, "2.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(CompositeFormat::Format(c.format, c.args), c.expected);
    }
}

// Found by fuzzing: the per cent of a double near the largest one overflowed to infinity
// before its digits were written, and the fixed form read past its text.
TEST(CompositeFormat, APerCentOfTheLargestDoublesKeepsEveryDigit) {
    const std::string largest = CompositeFormat::FormatValue(1.7976931348623157e308, "P0");
    EXPECT_EQ(largest.substr(0, 26), "17 976 931 348 623 157 081");  // 311 digits: a first group of two
    EXPECT_EQ(largest.substr(largest.size() - 6), " 800 %");
    EXPECT_EQ(CompositeFormat::FormatValue(-1e308, "P1").substr(0, 8), "-10 000 ");
}

TEST(CompositeFormat, MalformedItemsThrowAFormatError) {
    const std::vector<FormatCase> cases = {
        {"{1}", P{std::int64_t{5}}, ""},
        {"{0}", P{}, ""},
        {"{0", P{std::int64_t{5}}, ""},
        {"{0:F2", P{std::int64_t{5}}, ""},
        {"a } b", P{}, ""},
        {"{a}", P{std::int64_t{5}}, ""},
        {"{}", P{std::int64_t{5}}, ""},
        {"{-1}", P{std::int64_t{5}}, ""},
        {"{0,}", P{std::int64_t{5}}, ""},
        {"{0:D}", P{2.5}, ""},
        {"{0:X}", P{2.5}, ""},
        {"{0:Q}", P{std::int64_t{5}}, ""},
        {"{0:F9999}", P{std::int64_t{5}}, ""},
        {"{99999999999}", P{std::int64_t{5}}, ""},
        // Number patterns that cannot be read.
        {"{0:0 'pts}", P{std::int64_t{5}}, ""},
        {"{0:0\"x}", P{2.5}, ""},
        {"{0:0\\}", P{std::int64_t{5}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_THROW(CompositeFormat::Format(c.format, c.args), FormatException);
    }
}

}  // namespace
