#pragma once

#include <stdexcept>
#include <string>

// The one exception the parsers of outside data throw (through their own
// subclasses): the bytes are malformed, cut short or ask for more than the
// stated limits allow. Callers catch ParseError at the edge of a load and
// turn its message into a failed Result.
class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
