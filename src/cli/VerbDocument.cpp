/*
 * Makes the path absolute before opening the document, so path is filled in and the message names
 * it even when opening fails.
 */
#include "cli/VerbDocument.h"

#include "model/SlidewrightDoc.h"

#include <filesystem>
#include <system_error>

Result OpenVerbDocument(const std::string& given, CSlidewrightDoc& document, std::string& path)
{
    std::error_code code;
    path = std::filesystem::absolute(given, code).string();
    if (Result opened = document.OnOpenDocument(path); !opened)
        return Result::Failure("cannot open '" + path + "': " + opened.GetMessage());
    return Result::Ok();
}
