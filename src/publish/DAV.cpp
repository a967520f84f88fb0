/*
 * Turns WebDAV operations into single HTTP requests on the inherited request object and judges the
 * answers. Request opens the connection, sets the headers and sends the body; its callers then
 * read status, headers and document from that same object. Property queries first sort the status,
 * then insist on XML before they look for a collection in it. Uploads all pass through Put, which
 * settles the remote name and content type before anything is sent.
 */
#include "publish/DAV.h"

#include "base/PercentEncoding.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

namespace {

constexpr const char* kPropfindBody = "<propfind xmlns=\"DAV:\"><prop><resourcetype/></prop></propfind>";

struct TypeEntry {
    const char* extension;
    const char* type;
};

constexpr TypeEntry kTextTypes[] = {
    {"htm", "text/html"},           {"html", "text/html"},           {"xml", "text/xml"},
    {"rp", "image/vnd.rn-realpix"}, {"rt", "text/vnd.rn-realtext"},  {"smi", "application/smil"},
    {"smil", "application/smil"},   {"ram", "audio/x-pn-realaudio"},
};

constexpr TypeEntry kBinaryTypes[] = {
    {"jpg", "image/jpeg"},
    {"gif", "image/gif"},
    {"png", "image/png"},
    {"ra", "audio/vnd.rn-realaudio"},
    {"rm", "application/vnd.rn-realmedia"},
};

// The match is exact, so the extension must come in lower case and without its dot, as
// GetExtension gives it: "jpg" is found, "JPG" and ".jpg" are not.
template <std::size_t N> std::string Lookup(const TypeEntry (&table)[N], const std::string& extension)
{
    for (const TypeEntry& entry : table) {
        if (extension == entry.extension)
            return entry.type;
    }
    return "";
}

} // namespace

CDAV::~CDAV() = default;

bool CDAV::Request(const std::string& method, const std::string& url, const std::string& user,
                   const std::string& password, const std::vector<std::pair<std::string, std::string>>& headers,
                   const RequestBody& body)
{
    if (!Create() || !Open(method, url, false, user, password))
        return false;
    for (const auto& [name, value] : headers) {
        if (!SetRequestHeader(name, value))
            return false;
    }
    if (!Send(body))
        return false;
    // Status 0 means no answer came. A redirect still counts as accepted here (302 gives true, 404
    // false), so JudgePropfind, which needs a real success, reads the status again.
    const int status = GetStatus();
    return status != 0 && status < 400;
}

bool CDAV::CheckOptions(const std::string& url, const std::string& user, const std::string& password, int level)
{
    return Request("OPTIONS", url, user, password, {}, std::monostate{}) &&
           HeaderShowsLevel(GetResponseHeader("DAV"), level);
}

bool CDAV::HeaderShowsLevel(const std::string& davHeader, int level)
{
    bool listsOne = false;
    bool listsTwo = false;
    std::size_t start = 0;
    // The <= lets an empty header or a trailing comma yield one last empty entry, which matches
    // nothing. For "1, 2" (size 4) start goes 0, 2, 5, and the loop ends there.
    while (start <= davHeader.size()) {
        const auto comma = std::min(davHeader.find(',', start), davHeader.size());
        std::string entry = davHeader.substr(start, comma - start);
        // An entry of blanks only gives npos here, which erases all of it. The next search then
        // gives npos too, and npos + 1 is 0, so the second erase works on an empty string without
        // throwing.
        entry.erase(0, entry.find_first_not_of(" \t"));
        entry.erase(entry.find_last_not_of(" \t") + 1);
        // The entry must equal the digit as a whole, so a URL that merely contains a 1 or 2 does
        // not count as a class.
        listsOne = listsOne || entry == "1" || entry == "2" || entry == "3";
        listsTwo = listsTwo || entry == "2";
        start = comma + 1;
    }
    if (level == 1)
        return listsOne;
    if (level == 2)
        return listsTwo;
    return false;
}

bool CDAV::IsXmlMediaType(const std::string& contentType)
{
    // Without a ";" find gives npos and the whole text is taken. "Text/XML; charset=utf-8" becomes
    // "text/xml".
    std::string type = contentType.substr(0, contentType.find(';'));
    type.erase(0, type.find_first_not_of(" \t"));
    type.erase(type.find_last_not_of(" \t") + 1);
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    return type == "text/xml" || type == "application/xml";
}

bool CDAV::ResponseIsCollection(const CXmlDocument& document)
{
    static const char* const kPath[] = {"multistatus", "response", "propstat", "prop", "resourcetype", "collection"};
    // The walk starts at the document node, above the root element, so that the first step checks
    // the root's own name.
    _xmlNode* node = document.GetDocumentNode();
    for (const char* step : kPath) {
        node = CXmlDocument::FindChildElement(node, step);
        if (node == nullptr)
            return false;
    }
    return true;
}

CDAV::Resource CDAV::JudgePropfind()
{
    // The order counts: 0 would pass the "< 300" test as a success, and 404 would be lost among
    // the refusals. So 207 gives Plain, while 301 and 403 give Refused.
    const int status = GetStatus();
    if (status == 0)
        return Resource::Failed;
    if (status == 404)
        return Resource::Missing;
    return status < 300 ? Resource::Plain : Resource::Refused;
}

CDAV::Resource CDAV::QueryResource(const std::string& url, const std::string& user, const std::string& password)
{
    // Depth 0: the answer is about the URL itself. Servers refuse the
    // default (infinity), and only the first response is read anyway.
    Request("PROPFIND", url, user, password, {{"Content-Type", "text/xml"}, {"Depth", "0"}},
            std::string(kPropfindBody));
    // Request's own result is not used, because the status says more: a bool cannot tell a missing
    // resource from a refused request.
    const Resource verdict = JudgePropfind();
    if (verdict != Resource::Plain)
        return verdict;
    // A success that is not a WebDAV answer tells nothing about url.
    CXmlDocument document;
    if (!IsXmlMediaType(GetResponseHeader("Content-Type")) || !GetResponseXML(document))
        return Resource::Failed;
    // Until here Plain only meant that the status was a success; now the document decides whether
    // it really is no collection.
    return ResponseIsCollection(document) ? Resource::Collection : Resource::Plain;
}

namespace {

// The decoded path of a URL or of an href, without a trailing "/".
std::string ComparablePath(const std::string& url)
{
    std::string path = url;
    const auto scheme = path.find("://");
    if (scheme != std::string::npos) {
        const auto slash = path.find('/', scheme + 3);
        path = slash == std::string::npos ? "/" : path.substr(slash);
    }
    // The query is cut off before decoding; the other way round, a "%3F" inside a name would
    // become "?" and cut the name short.
    path = PercentDecode(path.substr(0, path.find_first_of("?#")));
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool ShowsCollection(_xmlNode* response)
{
    // The properties come in one propstat per status; any may hold the type.
    for (_xmlNode* propstat : CXmlDocument::FindChildElements(response, "propstat")) {
        _xmlNode* type =
            CXmlDocument::FindChildElement(CXmlDocument::FindChildElement(propstat, "prop"), "resourcetype");
        if (CXmlDocument::FindChildElement(type, "collection") != nullptr)
            return true;
    }
    return false;
}

} // namespace

bool CDAV::ParseListing(const CXmlDocument& document, const std::string& url, bool& isCollection,
                        std::set<std::string>& names)
{
    const std::string self = ComparablePath(url);
    _xmlNode* multistatus = CXmlDocument::FindChildElement(document.GetDocumentNode(), "multistatus");
    bool foundSelf = false;
    isCollection = false;
    names.clear();
    for (_xmlNode* response : CXmlDocument::FindChildElements(multistatus, "response")) {
        std::string href = CXmlDocument::GetText(CXmlDocument::FindChildElement(response, "href"));
        // The text of an href may stand on a line of its own in the XML, and blanks around it
        // would spoil the comparison with self.
        href.erase(0, href.find_first_not_of(" \t\r\n"));
        href.erase(href.find_last_not_of(" \t\r\n") + 1);
        if (href.empty())
            continue;
        const std::string path = ComparablePath(href);
        const bool collection = ShowsCollection(response);
        if (path == self) {
            foundSelf = true;
            isCollection = collection;
            continue;
        }
        // With self "/pics", the path "/pics/a.jpg" has the parent "/pics" and adds "a.jpg", while
        // "/pics/sub/b.jpg" has the parent "/pics/sub" and is passed over.
        const auto slash = path.rfind('/');
        // Only direct members count; a server may answer with more.
        if (collection || slash == std::string::npos || path.substr(0, slash) != self)
            continue;
        names.insert(path.substr(slash + 1));
    }
    // Without an entry for url the other names cannot be tied to it, so the caller gets none of
    // them.
    if (!foundSelf)
        names.clear();
    return foundSelf;
}

CDAV::Listing CDAV::ListCollection(const std::string& url, const std::string& user, const std::string& password,
                                   bool& isCollection, std::set<std::string>& names)
{
    // Reset before the request, so that the early returns below do not leave names from an earlier
    // call with the caller.
    isCollection = false;
    names.clear();
    Request("PROPFIND", url, user, password, {{"Content-Type", "text/xml"}, {"Depth", "1"}},
            std::string(kPropfindBody));
    // JudgePropfind does not return Collection, so the default case stands for Refused alone.
    switch (JudgePropfind()) {
    case Resource::Failed:
        return Listing::Failed;
    case Resource::Missing:
        return Listing::Missing;
    case Resource::Plain:
        break;
    default:
        return Listing::Refused;
    }
    CXmlDocument document;
    if (!IsXmlMediaType(GetResponseHeader("Content-Type")) || !GetResponseXML(document))
        return Listing::Failed;
    if (!ParseListing(document, url, isCollection, names))
        return Listing::Refused;
    return Listing::Listed;
}

// False covers more than collections: a missing resource, a refusal and a failed request give it
// too. Callers that must tell these apart use QueryResource.
bool CDAV::IsResource(const std::string& url, const std::string& user, const std::string& password)
{
    return QueryResource(url, user, password) == Resource::Plain;
}

bool CDAV::IsCollection(const std::string& url, const std::string& user, const std::string& password)
{
    return QueryResource(url, user, password) == Resource::Collection;
}

bool CDAV::MakeCollection(const std::string& parentUrl, const std::string& name, const std::string& user,
                          const std::string& password)
{
    return Request("MKCOL", parentUrl + EscapeSegment(name) + "/", user, password, {}, std::monostate{});
}

std::string CDAV::GetExtension(const std::string& fileName)
{
    const auto dot = fileName.rfind('.');
    if (dot == std::string::npos)
        return "";
    // A name that ends in a dot gives "", the same as one without a dot; "a.tar.GZ" gives "gz".
    std::string extension = fileName.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return extension;
}

std::string CDAV::GetTextContentType(const std::string& extension)
{
    return Lookup(kTextTypes, extension);
}

std::string CDAV::GetBinaryContentType(const std::string& extension)
{
    return Lookup(kBinaryTypes, extension);
}

std::string CDAV::EscapeSegment(const std::string& name)
{
    // WebDAV servers take the sub-delimiters in a segment as they stand.
    return EncodePathSegment(name);
}

bool CDAV::Put(const std::string& directoryUrl, const std::string& localPath, const std::string& remoteName,
               const std::string& user, const std::string& password, const std::string& contentType, bool binary)
{
    const std::filesystem::path path(localPath);
    // The type below is chosen from this name, not from localPath, so a local file "x.tmp" sent as
    // "show.rp" gets the type for "rp".
    const std::string name = remoteName.empty() ? path.filename().string() : remoteName;
    std::string type = contentType;
    if (type.empty()) {
        const std::string extension = GetExtension(name);
        // The binary flag does nothing but choose the table; a "jpg" sent as text without a
        // contentType finds no type and is not sent.
        type = binary ? GetBinaryContentType(extension) : GetTextContentType(extension);
    }
    std::error_code error;
    // With the error_code a path that cannot be examined gives false instead of an exception. A
    // folder is turned down here as well.
    if (type.empty() || !std::filesystem::is_regular_file(path, error))
        return false;
    // Text and bytes alike go as the file's bytes, read as they are sent.
    return Request("PUT", directoryUrl + EscapeSegment(name), user, password, {{"Content-Type", type}},
                   FileBody{localPath});
}

bool CDAV::PutText(const std::string& directoryUrl, const std::string& localPath, const std::string& user,
                   const std::string& password, const std::string& contentType)
{
    return Put(directoryUrl, localPath, "", user, password, contentType, false);
}

bool CDAV::PutBinary(const std::string& directoryUrl, const std::string& localPath, const std::string& user,
                     const std::string& password, const std::string& contentType)
{
    return Put(directoryUrl, localPath, "", user, password, contentType, true);
}

bool CDAV::PutTextAs(const std::string& directoryUrl, const std::string& localPath, const std::string& remoteName,
                     const std::string& user, const std::string& password, const std::string& contentType)
{
    // Put takes an empty remoteName to mean the local file's name, so without this check the file
    // would go up under a name the caller did not choose.
    if (remoteName.empty())
        return false;
    return Put(directoryUrl, localPath, remoteName, user, password, contentType, false);
}
