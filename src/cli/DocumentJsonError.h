#pragma once

#include "base/ParseError.h"

// A description the command-line tool was given is wrong: a field of the
// wrong type or out of range, an unknown field, or more input than a
// document may hold. The message names the faulty field.
class DocumentJsonError : public ParseError {
public:
    using ParseError::ParseError;
    ~DocumentJsonError() override;
};
