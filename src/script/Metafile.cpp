#include "script/Metafile.h"

#include "base/Format.h"
#include "base/SafeFileWriter.h"
#include "script/PathText.h"
#include "script/ScriptText.h"
#include "model/TimeValues.h"

#include <cstdint>
#include <ostream>
#include <sstream>

std::string GetMetafilePath(const std::string& publishedScript, const std::string& pathName)
{
    const std::string& base = publishedScript.empty() ? pathName : publishedScript;
    if (base.empty())
        return {};
    const std::string name = RemoveExtension(GetPathFileName(pathName));
    return GetPathFolder(base) + GetPathSeparator() + name + ".ram";
}

bool WriteMetafile(std::ostream& out, const std::string& source, const std::string& address, PublishMode mode)
{
    const bool local = mode == PublishMode::Local;
    // An absolute path here starts with its own '/', the URL's third slash.
    const char* separator = local && (address.empty() || address.front() != '/') ? "/" : "";
    const std::string text =
        Format("# Generated RealPix metafile\n# Time: %s\n# Source: %s\n%s://%s%s\n", FormatGenerationTime().c_str(),
               source.c_str(), local ? "file" : "rtsp", separator, address.c_str());
    WriteTextWithCrLf(out, text);
    out.flush();
    return static_cast<bool>(out);
}

bool SaveMetafile(const std::string& path, const std::string& source, const std::string& address, PublishMode mode)
{
    std::ostringstream text;
    WriteMetafile(text, source, address, mode);
    const std::string bytes = text.str();
    std::string error;
    return WriteFileReplacing(path, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, error);
}
