#pragma once

#include "publish/TransferLimits.h"
#include "publish/XmlDocument.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class CancelFlag;

// A file sent as a request body, read piece by piece as it goes out, so
// memory does not grow with the file. The send fails when the file cannot
// be opened, or when it changes (in size, time or identity) or vanishes
// before the last byte has gone.
struct FileBody {
    std::string path;
};

// A request body: none, a text, bytes, or a file's content.
using RequestBody = std::variant<std::monostate, std::string, std::vector<std::uint8_t>, FileBody>;

// Why the last Send failed, or None when an answer arrived.
enum class RequestFailure {
    None,
    NoConnection,    // refused, unreachable, or not taken within the connect limit
    TimedOut,        // slower than the slow-transfer limit, or no answer at all
    HeadersTooLarge, // the answer's header block passed its cap
    BodyTooLarge,    // the answer's body passed its cap
    FileUnreadable,  // the file to send could not be opened or read
    FileChanged,     // the file to send changed or vanished while it went
    Cancelled,       // the cancel flag was set
    Other,
};

// How the credentials go: Ask sends the first request without them and lets
// the server's challenge choose Basic or Digest.
enum class HttpAuthScheme { Ask, Basic, Digest };

// Answers larger than these are refused instead of filling memory: a
// server's answer is an XML status document at most.
constexpr std::size_t kMaxResponseBody = 8u << 20;
constexpr std::size_t kMaxResponseHeaders = 256u << 10;

// One synchronous HTTP request at a time, over libcurl. Create makes a fresh
// request; what is kept of the previous one is the connection (reused when
// the next request goes to the same server) and the authentication the
// server asked for: once a challenge chose the scheme, later requests send
// Basic credentials at once, and Digest ones with the nonce the connection
// already holds, instead of being answered 401 first. The other operations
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
    // Returns once the whole answer has arrived; false when the request
    // failed, GetFailure telling why.
    bool Send(const RequestBody& body);
    RequestFailure GetFailure() const;
    // The answer's status, 0 when there is none.
    int GetStatus() const;
    // The reason phrase of the answer's status line ("Forbidden"); "" when
    // there is none.
    std::string GetStatusText() const;
    // The header's value, a repeated header as its values joined with ", ";
    // "" when absent. Names compare without case.
    std::string GetResponseHeader(const std::string& name) const;
    // The answer's body parsed as XML.
    bool GetResponseXML(CXmlDocument& document) const;

    void SetLimits(const TransferLimits& limits) { m_limits = limits; }
    const TransferLimits& GetLimits() const { return m_limits; }

    // The scheme a challenge chose, so another connection of the same run
    // can start with it; Ask until a request with credentials was answered.
    HttpAuthScheme GetAuthScheme() const { return m_authScheme; }
    void SetAuthScheme(HttpAuthScheme scheme) { m_authScheme = scheme; }
    // True when the last answer was 401 although credentials were sent:
    // the server refused the user name or the password.
    bool CredentialsRefused() const;

    // Set: Send fails at once, and a transfer in flight is aborted.
    void SetCancelFlag(const CancelFlag* cancel) { m_cancel = cancel; }
    // Called while a body goes out with the bytes of it sent so far.
    using UploadObserver = std::function<void(std::uint64_t sent)>;
    void SetUploadObserver(UploadObserver observer) { m_uploadObserver = std::move(observer); }
    // Called from libcurl's progress callback; false aborts the transfer.
    bool OnTransferProgress(std::uint64_t uploaded);

    // The URL with every byte that may not stand in a URL (blanks, controls,
    // non-ASCII, quotes, angle brackets...) percent-encoded; the rest unchanged.
    static std::string EscapeUrl(const std::string& url);

    // Defined in the source; public only so its callbacks can reach it.
    struct Request;

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
    void SetMethodAndBody(const RequestBody& body);
    bool OpenFileBody(const FileBody& file);
    RequestFailure Classify(int result) const;
    void SetCredentials();
    void LearnAuthScheme();

    std::unique_ptr<Request> m_request;
    TransferLimits m_limits;
    HttpAuthScheme m_authScheme = HttpAuthScheme::Ask;
    const CancelFlag* m_cancel = nullptr;
    UploadObserver m_uploadObserver;
};
