#pragma once

#include "publish/TransferLimits.h"
#include "publish/XmlDocument.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// A request body: none, a text, or bytes.
using RequestBody = std::variant<std::monostate, std::string, std::vector<std::uint8_t>>;

// One synchronous HTTP request at a time, over libcurl. Create makes a fresh
// request (nothing of the previous one is kept but the connection, which is
// reused when the next request goes to the same server); the other operations
// fail at once before the first Create.
class CXMLHTTPRequest {
public:
    CXMLHTTPRequest();
    virtual ~CXMLHTTPRequest();
    CXMLHTTPRequest(const CXMLHTTPRequest&) = delete;
    CXMLHTTPRequest& operator=(const CXMLHTTPRequest&) = delete;

    bool Create();
    // Only synchronous requests exist here, so async must be false. Empty
    // user and password mean "not given"; the server chooses Basic or Digest.
    bool Open(const std::string& method, const std::string& url, bool async, const std::string& user,
              const std::string& password);
    bool SetRequestHeader(const std::string& name, const std::string& value);
    // Returns once the whole answer has arrived; false when the request failed.
    bool Send(const RequestBody& body);
    // The answer's status, 0 when there is none.
    int GetStatus() const;
    // The header's value, a repeated header as its values joined with ", ";
    // "" when absent. Names compare without case.
    std::string GetResponseHeader(const std::string& name) const;
    // The answer's body parsed as XML.
    bool GetResponseXML(CXmlDocument& document) const;

    void SetLimits(const TransferLimits& limits) { m_limits = limits; }
    const TransferLimits& GetLimits() const { return m_limits; }

    // The URL with every byte that may not stand in a URL (blanks, controls,
    // non-ASCII, quotes, angle brackets...) percent-encoded; the rest unchanged.
    static std::string EscapeUrl(const std::string& url);

    // Defined in the source; public only so its callbacks can reach it.
    struct Request;

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
    std::unique_ptr<Request> m_request;
    TransferLimits m_limits;
};
