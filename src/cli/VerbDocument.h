#pragma once

#include "base/Result.h"

#include <string>

class CSlidewrightDoc;

// Opens the document a verb was given (made absolute first) into document;
// path is then its absolute path. A failure reads "cannot open 'PATH': why".
Result OpenVerbDocument(const std::string& given, CSlidewrightDoc& document, std::string& path);
