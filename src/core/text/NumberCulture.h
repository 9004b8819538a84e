#pragma once

// The client's number culture: the invariant culture with a space between groups of
// thousands and "." before decimals. Currency keeps the invariant culture's own symbol and
// separators.
struct NumberCulture {
    static constexpr char NumberGroupSeparator = ' ';
    static constexpr char NumberDecimalSeparator = '.';
    static constexpr int NumberGroupSize = 3;
    static constexpr char NegativeSign = '-';
    static constexpr char PositiveSign = '+';
    static constexpr const char* PercentSymbol = "%";
    static constexpr const char* PerMilleSymbol = "\xE2\x80\xB0";
    static constexpr const char* CurrencySymbol = "\xC2\xA4";
    static constexpr char CurrencyGroupSeparator = ',';
    static constexpr char CurrencyDecimalSeparator = '.';
    static constexpr int CurrencyDecimalDigits = 2;
};
