/*
 * Splits paths at their last separator purely as text, without asking the file system, and builds
 * file URLs. On Windows both slashes separate; elsewhere a backslash is an ordinary character.
 */
#include "script/PathText.h"

#include "base/PercentEncoding.h"

bool IsPathSeparator(char c)
{
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

char GetPathSeparator()
{
#ifdef _WIN32
    return '\\';
#else
    return '/';
#endif
}

namespace {
std::string::size_type FindLastSeparator(const std::string& path)
{
    // i stays one past the character tested, because an unsigned index cannot go below 0 to end
    // the loop.
    for (std::string::size_type i = path.size(); i > 0; --i) {
        if (IsPathSeparator(path[i - 1]))
            return i - 1;
    }
    return std::string::npos;
}
} // namespace

std::string GetPathFileName(const std::string& path)
{
    const auto last = FindLastSeparator(path);
    // A path that ends in a separator, such as "pub/", comes back whole instead of as an empty
    // name.
    if (last == std::string::npos || last + 1 == path.size())
        return path;
    return path.substr(last + 1);
}

std::string GetPathFolder(const std::string& path)
{
    const auto last = FindLastSeparator(path);
    return last == std::string::npos ? path : path.substr(0, last);
}

std::string RemoveExtension(const std::string& name)
{
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string GetLocalFileUrl(const std::string& path)
{
    if (!path.empty() && path.front() == '/')
        return "file://" + EncodeXmlForbidden(path, "%");
    return "file:///" + EncodeXmlForbidden(path, "%");
}
