/*
 * Runs one blocking HTTP request at a time on a libcurl handle that outlives the requests. Create
 * starts a fresh Request, Open and SetRequestHeader fill it, and Send hands it to libcurl, whose
 * callbacks collect the answer in that same Request and read an upload file through it. Send then
 * either sorts a failure into a RequestFailure or keeps the status and learns the authentication
 * scheme, and the getters read the result until the next Create. Options stay on the handle
 * between requests, so Send has to set or undo those that vary.
 */
#include "publish/XMLHTTPRequest.h"

#include "base/CancelFlag.h"
#include "base/PercentEncoding.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <strings.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kMaxBody = kMaxResponseBody;
constexpr std::size_t kMaxHeaders = kMaxResponseHeaders;

void InitCurlOnce()
{
    // A local static is initialized once even when threads arrive together, so curl_global_init
    // runs a single time, ahead of the first curl_easy_init.
    static const bool done = (curl_global_init(CURL_GLOBAL_DEFAULT), true);
    (void)done;
}

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

struct CXMLHTTPRequest::Handle {
    CURL* curl = nullptr;
    ~Handle()
    {
        if (curl != nullptr)
            curl_easy_cleanup(curl);
    }
};

namespace {

// The file a request sends, open for the whole send, with what it was when
// opened so that a change on the way can be told.
struct UploadFile {
    int fd = -1;
    struct stat opened {};
    curl_off_t position = 0;
    bool shortRead = false;

    UploadFile() = default;
    UploadFile(const UploadFile&) = delete;
    UploadFile& operator=(const UploadFile&) = delete;
    ~UploadFile()
    {
        if (fd >= 0)
            close(fd);
    }
    // True when the path still names the file opened, unchanged.
    bool Unchanged(const std::string& path) const
    {
        struct stat now {};
        if (stat(path.c_str(), &now) != 0)
            return false;
        // Device and inode tell a file replaced under the same name; size and modification time,
        // down to the nanosecond, tell one rewritten in place.
        return now.st_dev == opened.st_dev && now.st_ino == opened.st_ino && now.st_size == opened.st_size &&
               now.st_mtim.tv_sec == opened.st_mtim.tv_sec && now.st_mtim.tv_nsec == opened.st_mtim.tv_nsec;
    }
};

} // namespace

struct CXMLHTTPRequest::Request {
    bool opened = false;
    bool sent = false;
    std::string method;
    std::string url;
    std::string user;
    std::string password;
    std::vector<std::string> headers;
    long status = 0;
    std::string statusText; // the final status line's reason phrase
    std::vector<std::pair<std::string, std::string>> responseHeaders;
    // Summed over every header block of one send, interim answers included, so the cap holds for
    // them together.
    std::size_t headerBytes = 0;
    std::string body;
    bool headersTooLarge = false;
    bool bodyTooLarge = false;
    RequestFailure failure = RequestFailure::None;
    std::string uploadPath;
    UploadFile upload;
};

CXMLHTTPRequest::CXMLHTTPRequest() = default;
CXMLHTTPRequest::~CXMLHTTPRequest() = default;

bool CXMLHTTPRequest::Create()
{
    // Dropped first, so a failed Create leaves no old request for the getters; this also closes
    // the old upload file.
    m_request.reset();
    InitCurlOnce();
    // The handle is made once and kept, since it holds the open connection and the Digest state.
    if (!m_handle) {
        auto handle = std::make_unique<Handle>();
        handle->curl = curl_easy_init();
        if (handle->curl == nullptr)
            return false;
        m_handle = std::move(handle);
    }
    m_request = std::make_unique<Request>();
    return true;
}

bool CXMLHTTPRequest::Open(const std::string& method, const std::string& url, bool async, const std::string& user,
                           const std::string& password)
{
    if (!m_request || async || method.empty() || url.empty())
        return false;
    m_request->opened = true;
    m_request->method = method;
    m_request->url = EscapeUrl(url);
    m_request->user = user;
    m_request->password = password;
    return true;
}

bool CXMLHTTPRequest::SetRequestHeader(const std::string& name, const std::string& value)
{
    // Headers are taken only between Open and Send. A zero byte is refused below because
    // curl_slist_append reads a C string and would cut the value there.
    if (!m_request || !m_request->opened || m_request->sent)
        return false;
    // A line break would start a header of the caller's choosing.
    if (name.empty() || name.find_first_of(":\r\n") != std::string::npos ||
        value.find_first_of("\r\n") != std::string::npos || std::memchr(value.data(), 0, value.size()))
        return false;
    m_request->headers.push_back(name + ": " + value);
    return true;
}

static size_t CollectBody(char* data, size_t size, size_t count, void* user)
{
    auto* request = static_cast<CXMLHTTPRequest::Request*>(user);
    const size_t bytes = size * count;
    // Tested before appending, so the body never grows past the cap; one of exactly kMaxBody bytes
    // is still taken.
    if (request->body.size() + bytes > kMaxBody) {
        request->bodyTooLarge = true;
        return 0; // ends the transfer with an error
    }
    request->body.append(data, bytes);
    return bytes;
}

static size_t ReadUpload(char* buffer, size_t size, size_t count, void* user)
{
    auto* request = static_cast<CXMLHTTPRequest::Request*>(user);
    UploadFile& file = request->upload;
    const curl_off_t left = file.opened.st_size - file.position;
    // Capped by the size seen at opening, which is the length announced: with 100000 bytes and a
    // 65536-byte buffer, full reads give 65536, then 34464, then 0, which ends the body. Growth
    // meanwhile is caught by Unchanged afterwards.
    const size_t wanted = std::min<size_t>(size * count, static_cast<size_t>(left));
    if (wanted == 0)
        return 0;
    ssize_t got = 0;
    do {
        // pread takes its offset from position and leaves the descriptor's own alone, so
        // SeekUpload only has to set position.
        got = pread(file.fd, buffer, wanted, file.position);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        // The file ended before the length the request announced.
        file.shortRead = true;
        return CURL_READFUNC_ABORT;
    }
    file.position += got;
    return static_cast<size_t>(got);
}

static int SeekUpload(void* user, curl_off_t offset, int origin)
{
    // libcurl rewinds to send the body again after an authentication round.
    auto* request = static_cast<CXMLHTTPRequest::Request*>(user);
    UploadFile& file = request->upload;
    if (origin != SEEK_SET || offset < 0 || offset > file.opened.st_size)
        return CURL_SEEKFUNC_CANTSEEK;
    file.position = offset;
    return CURL_SEEKFUNC_OK;
}

static size_t CollectHeader(char* data, size_t size, size_t count, void* user)
{
    auto* request = static_cast<CXMLHTTPRequest::Request*>(user);
    const size_t bytes = size * count;
    request->headerBytes += bytes;
    if (request->headerBytes > kMaxHeaders) {
        request->headersTooLarge = true;
        return 0;
    }
    const std::string line(data, bytes);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new status line (after 100 Continue or an authentication round):
        // only the final answer's headers count.
        request->responseHeaders.clear();
        // "HTTP/1.1 403 Forbidden" has its blanks at 8 and 12 and yields "Forbidden"; an HTTP/2
        // status line carries no phrase and yields "".
        const auto code = line.find(' ');
        const auto reason = code == std::string::npos ? code : line.find(' ', code + 1);
        request->statusText = reason == std::string::npos ? "" : Trim(line.substr(reason + 1));
        return bytes;
    }
    const auto colon = line.find(':');
    // Split at the first colon, so a value may hold others. The blank line that ends the block has
    // none and is passed over.
    if (colon != std::string::npos && colon > 0)
        request->responseHeaders.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    return bytes;
}

static int ReportTransfer(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
{
    auto* request = static_cast<CXMLHTTPRequest*>(user);
    return request->OnTransferProgress(static_cast<std::uint64_t>(uploaded)) ? 0 : 1;
}

bool CXMLHTTPRequest::OnTransferProgress(std::uint64_t uploaded)
{
    if (m_cancel != nullptr && m_cancel->IsRequested())
        return false;
    // libcurl also calls while nothing moves, so the observer can get the same count again; 0 is
    // held back because no body byte has gone yet.
    if (m_uploadObserver && uploaded > 0)
        m_uploadObserver(uploaded);
    return true;
}

// The kind of body decides how libcurl sends: a file through the read callback, text and bytes
// from the caller's memory, no body as a GET. The method's name is set apart from that, so
// PROPFIND can carry a text.
void CXMLHTTPRequest::SetMethodAndBody(const RequestBody& body)
{
    CURL* curl = m_handle->curl;
    const char* data = nullptr;
    size_t size = 0;
    if (const auto* text = std::get_if<std::string>(&body)) {
        data = text->data();
        size = text->size();
    } else if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&body)) {
        data = reinterpret_cast<const char*>(bytes->data());
        size = bytes->size();
    }
    // Back from the previous request's body, whatever it was.
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    if (std::holds_alternative<FileBody>(body)) {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
        curl_easy_setopt(curl, CURLOPT_READDATA, m_request.get());
        curl_easy_setopt(curl, CURLOPT_SEEKFUNCTION, SeekUpload);
        curl_easy_setopt(curl, CURLOPT_SEEKDATA, m_request.get());
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(m_request->upload.opened.st_size));
    } else if (!std::holds_alternative<std::monostate>(body)) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(size));
        // libcurl keeps the pointer without copying, so the body must outlive the transfer. An
        // empty vector may give a null pointer, which would make libcurl ask the read callback for
        // the data; "" with size 0 sends an empty body.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, size == 0 ? "" : data);
    }
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, m_request->method.c_str());
}

void CXMLHTTPRequest::SetCredentials()
{
    CURL* curl = m_handle->curl;
    if (m_request->user.empty() && m_request->password.empty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_NONE);
        // Null removes the name and password a previous request left on the handle.
        curl_easy_setopt(curl, CURLOPT_USERNAME, nullptr);
        curl_easy_setopt(curl, CURLOPT_PASSWORD, nullptr);
        return;
    }
    // With one scheme chosen, libcurl sends Basic at once and answers with
    // the Digest nonce it kept from the last challenge on this handle; with
    // both, the first request goes without credentials to learn the scheme.
    long schemes = CURLAUTH_BASIC | CURLAUTH_DIGEST;
    if (m_authScheme == HttpAuthScheme::Basic)
        schemes = CURLAUTH_BASIC;
    else if (m_authScheme == HttpAuthScheme::Digest)
        schemes = CURLAUTH_DIGEST;
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, schemes);
    curl_easy_setopt(curl, CURLOPT_USERNAME, m_request->user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, m_request->password.c_str());
}

void CXMLHTTPRequest::LearnAuthScheme()
{
    // Learned once and then kept. An answer that came without a challenge offers 0 and leaves Ask
    // in place.
    if (m_authScheme != HttpAuthScheme::Ask || (m_request->user.empty() && m_request->password.empty()))
        return;
    long offered = 0;
    curl_easy_getinfo(m_handle->curl, CURLINFO_HTTPAUTH_AVAIL, &offered);
    // libcurl answers a challenge offering both with Digest.
    if ((offered & CURLAUTH_DIGEST) != 0)
        m_authScheme = HttpAuthScheme::Digest;
    else if ((offered & CURLAUTH_BASIC) != 0)
        m_authScheme = HttpAuthScheme::Basic;
}

bool CXMLHTTPRequest::CredentialsRefused() const
{
    // A 401 to a request without credentials only asks for them and does not count. After a failed
    // send the status is still 0, so this is false.
    return m_request && m_request->status == 401 && (!m_request->user.empty() || !m_request->password.empty());
}

bool CXMLHTTPRequest::Send(const RequestBody& body)
{
    if (!m_request || !m_request->opened || m_request->sent)
        return false;
    // Set before anything can fail: a request is used up by its first Send, and another try needs
    // Create and Open again.
    m_request->sent = true;
    if (m_cancel != nullptr && m_cancel->IsRequested()) {
        m_request->failure = RequestFailure::Cancelled;
        return false;
    }
    if (const auto* file = std::get_if<FileBody>(&body); file != nullptr && !OpenFileBody(*file)) {
        m_request->failure = RequestFailure::FileUnreadable;
        return false;
    }
    // No curl_easy_reset between requests: it would forget the scheme and
    // the Digest nonce, and every request would be answered 401 first.
    // Every option a request depends on is set here each time instead.
    CURL* curl = m_handle->curl;
    curl_easy_setopt(curl, CURLOPT_URL, m_request->url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeouts, which does not work reliably when
    // transfers run on several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, m_limits.connectSeconds);
    // With the default limits, less than 100 bytes a second for 60 seconds fails; the total time
    // has no limit, so a large file may take long.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, m_limits.slowBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, m_limits.stallSeconds);
    SetMethodAndBody(body);
    SetCredentials();

    curl_slist* headers = nullptr;
    for (const std::string& header : m_request->headers)
        headers = curl_slist_append(headers, header.c_str());
    if (!std::holds_alternative<std::monostate>(body))
        headers = curl_slist_append(headers, "Expect:"); // no 100-continue round trip
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, m_request.get());
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CollectHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, m_request.get());
    // libcurl skips the progress callback unless this is 0, and cancelling in flight depends on
    // that callback.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, ReportTransfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);

    const CURLcode result = curl_easy_perform(curl);
    // The handle holds the list by pointer, so it lets go before the list is freed; POSTFIELDS is
    // cleared below because the body belongs to the caller.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, nullptr);
    if (result == CURLE_OK && !m_request->uploadPath.empty() && !m_request->upload.Unchanged(m_request->uploadPath))
        m_request->failure = RequestFailure::FileChanged; // what arrived is not the file as it is
    else if (result != CURLE_OK)
        m_request->failure = Classify(result);
    if (m_request->failure != RequestFailure::None) {
        m_request->responseHeaders.clear();
        m_request->body.clear();
        return false;
    }
    // Stored only on this path, so the status is 0 after a failure. A 404 or 500 is an answer too,
    // and Send returns true for it.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &m_request->status);
    LearnAuthScheme();
    return true;
}

bool CXMLHTTPRequest::OpenFileBody(const FileBody& file)
{
    UploadFile& upload = m_request->upload;
    upload.fd = open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
    // fstat asks the open descriptor, so size and identity belong to the very file that is read.
    // Only a regular file has a size to announce.
    if (upload.fd < 0 || fstat(upload.fd, &upload.opened) != 0 || !S_ISREG(upload.opened.st_mode))
        return false;
    m_request->uploadPath = file.path;
    return true;
}

// The callbacks' own flags come before libcurl's code, which tells only that a callback stopped
// the transfer; they also win over a cancel flag set at the same moment.
RequestFailure CXMLHTTPRequest::Classify(int result) const
{
    const Request& request = *m_request;
    if (request.headersTooLarge)
        return RequestFailure::HeadersTooLarge;
    if (request.bodyTooLarge)
        return RequestFailure::BodyTooLarge;
    if (request.upload.shortRead)
        return RequestFailure::FileChanged;
    if (m_cancel != nullptr && m_cancel->IsRequested())
        return RequestFailure::Cancelled;
    curl_off_t connected = 0; // microseconds until the request could go
    // Stays 0 until the connection is ready: a host silent for the whole connect limit gives
    // NoConnection, one that connects and then stalls gives TimedOut.
    curl_easy_getinfo(m_handle->curl, CURLINFO_PRETRANSFER_TIME_T, &connected);
    switch (result) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
        return RequestFailure::NoConnection;
    case CURLE_OPERATION_TIMEDOUT:
        // A connection never made is not a slow transfer.
        return connected == 0 ? RequestFailure::NoConnection : RequestFailure::TimedOut;
    case CURLE_READ_ERROR:
        return RequestFailure::FileUnreadable;
    default:
        return RequestFailure::Other;
    }
}

RequestFailure CXMLHTTPRequest::GetFailure() const
{
    return m_request ? m_request->failure : RequestFailure::None;
}

int CXMLHTTPRequest::GetStatus() const
{
    if (!m_request)
        return 0;
    return static_cast<int>(m_request->status);
}

std::string CXMLHTTPRequest::GetStatusText() const
{
    return m_request ? m_request->statusText : std::string();
}

std::string CXMLHTTPRequest::GetResponseHeader(const std::string& name) const
{
    std::string value;
    if (!m_request)
        return value;
    bool found = false;
    for (const auto& [key, text] : m_request->responseHeaders) {
        if (strcasecmp(key.c_str(), name.c_str()) != 0)
            continue;
        if (found)
            value += ", ";
        value += text;
        found = true;
    }
    return value;
}

bool CXMLHTTPRequest::GetResponseXML(CXmlDocument& document) const
{
    if (!m_request || m_request->status == 0)
        return false;
    return document.Parse(m_request->body.data(), m_request->body.size());
}

// A "%", "#" or "?" that belongs to a name must be encoded by the caller first, because they pass
// through unchanged. "a b" becomes "a%20b", and escaping that again changes nothing.
std::string CXMLHTTPRequest::EscapeUrl(const std::string& url)
{
    // Printable ASCII stays but for the quote and <>\^`{|}, which may not
    // stand in a URL; "%" stays too, so an encoded URL is left as it is.
    return PercentEncode(url, "!#$%&'()*+,-./:;=?@[]_~");
}
