#include "script/Metafile.h"

#include "base/Format.h"
#include "base/SaveFile.h"
#include "base/WholeFile.h"
#include "model/TimeValues.h"
#include "script/PathText.h"
#include "script/ScriptText.h"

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

Result SaveMetafile(const std::string& path, const std::string& source, const std::string& address, PublishMode mode)
{
    // Each field is one line: a line break would end the comment and put an
    // address of its own ahead of the real one.
    for (const std::string* field : {&source, &address}) {
        if (field->find_first_of("\r\n") != std::string::npos)
            return Result::Failure(Format("cannot write the metafile %s: the path '%s' holds a line break, which a "
                                          "metafile cannot hold",
                                          path.c_str(), field->c_str()));
    }
    std::ostringstream text;
    WriteMetafile(text, source, address, mode);
    const std::string bytes = text.str();
    return WriteFileReplacing(path, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

namespace {

// Ours are a few hundred bytes; a path is at most a few thousand.
constexpr std::size_t kMetafileLimit = 64 * 1024;

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

std::string GetMetafileLocalScript(const std::string& content)
{
    std::string address;
    std::istringstream lines(content);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        address = line; // the last address line is the one a player opens
    }
    const std::string scheme = "file://";
    if (!StartsWith(address, scheme))
        return {};
    std::string path = address.substr(scheme.size());
    // "file:///C:\\pub\\show.rp" names a drive after the third slash.
    if (path.size() > 2 && path[0] == '/' && path[2] == ':')
        path.erase(0, 1);
    return path;
}

std::string ReadMetafileLocalScript(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, kMetafileLimit, bytes))
        return {};
    return GetMetafileLocalScript(std::string(bytes.begin(), bytes.end()));
}
