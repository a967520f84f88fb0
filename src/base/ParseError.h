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

// The input asks for more than a stated limit allows: more properties,
// dictionary entries or references than any real file holds, or parts that
// overlap so that reading them would take far more memory than the input
// has bytes. Where a reader skips a damaged part, it still ends on this one.
class InputLimitError : public ParseError {
public:
    using ParseError::ParseError;
};
