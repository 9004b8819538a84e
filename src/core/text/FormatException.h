#pragma once

#include <stdexcept>

// A format text that does not fit its arguments: a malformed item, a stray brace, an
// index beyond the arguments, a specifier that the value's kind does not know or a
// number pattern that cannot be read.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
