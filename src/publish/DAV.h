#pragma once

#include "publish/XMLHTTPRequest.h"

#include <set>
#include <string>

// The WebDAV operations publishing needs, each one synchronous request. A
// status counts as accepted when it is not 0 and below 400.
class CDAV : public CXMLHTTPRequest {
public:
    ~CDAV() override;

    // OPTIONS url: the "DAV" header shows the level (1 or 2).
    bool CheckOptions(const std::string& url, const std::string& user, const std::string& password, int level);
    // PROPFIND url with Depth 0: an XML answer that does (not) show a collection.
    bool IsResource(const std::string& url, const std::string& user, const std::string& password);
    bool IsCollection(const std::string& url, const std::string& user, const std::string& password);
    // What a PROPFIND with Depth 0 learnt about url.
    enum class Resource {
        Collection,
        Plain,   // a resource that is not a collection
        Missing, // 404
        Refused, // another status of 300 and above
        Failed,  // no answer (time-out, overflow, no connection), or a 2xx answer that is no XML
    };
    Resource QueryResource(const std::string& url, const std::string& user, const std::string& password);
    // What a PROPFIND with Depth 1 learnt about a collection.
    enum class Listing {
        Listed,  // an answer about url: isCollection and names are filled
        Missing, // 404: nothing of that name
        Refused, // another status of 300 and above, such as a server that allows Depth 0 only,
                 // or an XML answer that says nothing about url
        Failed,  // no answer (time-out, overflow, no connection), or a 2xx answer that is no XML
    };
    // PROPFIND url with Depth 1: whether url is a collection, and the names
    // of the resources (not collections) directly in it, decoded.
    Listing ListCollection(const std::string& url, const std::string& user, const std::string& password,
                           bool& isCollection, std::set<std::string>& names);
    // MKCOL parentUrl + name + "/".
    bool MakeCollection(const std::string& parentUrl, const std::string& name, const std::string& user,
                        const std::string& password);
    // PUT directoryUrl + the local file's name; an empty contentType is chosen
    // from the extension, and an unknown extension sends nothing.
    bool PutText(const std::string& directoryUrl, const std::string& localPath, const std::string& user,
                 const std::string& password, const std::string& contentType);
    bool PutBinary(const std::string& directoryUrl, const std::string& localPath, const std::string& user,
                   const std::string& password, const std::string& contentType);
    // PutText under another name than the local file's, which also gives
    // the extension.
    bool PutTextAs(const std::string& directoryUrl, const std::string& localPath, const std::string& remoteName,
                   const std::string& user, const std::string& password, const std::string& contentType);

    // The header lists compliance classes separated by commas (and may list
    // URLs in angle brackets). Any of the classes 1, 2 and 3 meets level 1,
    // since each includes it (a server of class 2 may list "2" alone);
    // level 2 is met when "2" is listed, in any place.
    static bool HeaderShowsLevel(const std::string& davHeader, int level);
    // text/xml or application/xml, without case and ignoring parameters.
    static bool IsXmlMediaType(const std::string& contentType);
    // multistatus/response/propstat/prop/resourcetype/collection, first match at each step.
    static bool ResponseIsCollection(const CXmlDocument& document);
    // The answer to ListCollection's PROPFIND for url: each
    // multistatus/response names its resource in href (decoded, with or
    // without scheme and host); the one naming url itself tells whether it
    // is a collection. False when no response names url.
    static bool ParseListing(const CXmlDocument& document, const std::string& url, bool& isCollection,
                             std::set<std::string>& names);
    // The extension after the last "." in lower case; "" without a dot.
    static std::string GetExtension(const std::string& fileName);
    // "" when the extension has no type.
    static std::string GetTextContentType(const std::string& extension);
    static std::string GetBinaryContentType(const std::string& extension);
    // A name as one URL path segment: everything but letters, digits and
    // -._~!$&'()*+,;=:@ percent-encoded, so "#" or "?" in a file name cannot
    // change which URL is asked for.
    static std::string EscapeSegment(const std::string& name);

private:
    bool Request(const std::string& method, const std::string& url, const std::string& user,
                 const std::string& password, const std::vector<std::pair<std::string, std::string>>& headers,
                 const RequestBody& body);
    // After a PROPFIND was sent: Failed when no answer came, else the
    // status's verdict, and Plain for an accepted one.
    Resource JudgePropfind();
    bool Put(const std::string& directoryUrl, const std::string& localPath, const std::string& remoteName,
             const std::string& user, const std::string& password, const std::string& contentType, bool binary);
};
