/*
 * Runs an FTP session on one libcurl handle, which can reuse its control connection from one
 * operation to the next. An operation calls Prepare, adds its own options and calls Perform, which
 * returns false when the server refuses that operation and throws CFtpException on a cancel or
 * another failure. The current folder is kept here as an escaped URL prefix, m_folder, from which
 * the next URLs are built. Connect has to come first: without a handle the operations return
 * false.
 */
#include "publish/FtpConnection.h"

#include "base/CancelFlag.h"
#include "base/PercentEncoding.h"
#include "base/WholeFile.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

namespace {

void InitCurlOnce()
{
    // A local static is initialized once even when several threads arrive together, so
    // curl_global_init runs a single time.
    static const bool done = (curl_global_init(CURL_GLOBAL_DEFAULT), true);
    (void)done;
}

// A URL path segment: only unreserved bytes stay as they are.
std::string EscapeSegment(const std::string& name)
{
    return PercentEncode(name, "-._~");
}

// The name goes into the URL unescaped, so "/", "@" or "?", which would end or shift the host
// part, are refused. ":" is allowed for a port, "[" and "]" for an IPv6 address.
bool IsValidServer(const std::string& server)
{
    if (server.empty())
        return false;
    for (const char c : server) {
        const auto byte = static_cast<unsigned char>(c);
        if (!std::isalnum(byte) && std::strchr(".-_:[]", c) == nullptr)
            return false;
    }
    return true;
}

// A folder's listing, read up to its cap.
struct Listing {
    std::string text;
    std::size_t cap = 0;
    bool overflowed = false;
};

size_t CollectText(char* data, size_t size, size_t count, void* user)
{
    auto* listing = static_cast<Listing*>(user);
    const size_t bytes = size * count;
    // The text never grows past the cap, so the subtraction cannot wrap. With a cap of 100 and 90
    // bytes held, a block of 20 is refused whole.
    if (bytes > listing->cap - listing->text.size()) {
        // libcurl reports only a write error; this flag lets Perform tell an oversized listing
        // from other causes.
        listing->overflowed = true;
        return 0; // libcurl ends the transfer
    }
    listing->text.append(data, bytes);
    return bytes;
}

// Codes that mean the server said no to this one operation.
bool IsRefusal(CURLcode code)
{
    // These codes make Perform return false instead of throwing. ListNames relies on that to go on
    // to its next command.
    switch (code) {
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_QUOTE_ERROR:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_UPLOAD_FAILED:
    case CURLE_PARTIAL_FILE: // a store the server ended early (451, 452)
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_READ_ERROR:
        return true;
    default:
        return false;
    }
}

// The server's replies come through the header callback; the last one that
// says no (4xx, 5xx) is kept for the message.
size_t CollectReply(char* data, size_t size, size_t count, void* user)
{
    auto* reply = static_cast<std::string*>(user);
    const size_t bytes = size * count;
    // The data is not null-terminated, so the length is checked before the three digits are read.
    // "550 No such file" followed by a line end is kept without the line end.
    if (bytes >= 3 && (data[0] == '4' || data[0] == '5') && std::isdigit(static_cast<unsigned char>(data[1])) &&
        std::isdigit(static_cast<unsigned char>(data[2]))) {
        reply->assign(data, std::min<size_t>(bytes, 512));
        reply->erase(reply->find_last_not_of(" \t\r\n") + 1);
    }
    // Any other count would make libcurl end the transfer, so replies that are not kept are
    // reported as consumed too.
    return bytes;
}

int ReportTransfer(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
{
    auto* connection = static_cast<CFtpConnection*>(user);
    // A result other than 0 makes libcurl abort with a code that IsRefusal does not list, so a
    // cancel during a transfer ends in an exception.
    return connection->OnTransferProgress(static_cast<std::uint64_t>(uploaded)) ? 0 : 1;
}

// In active mode libcurl 7.88 notes a failed address conversion for the
// data connection and goes on; its error buffer keeps the first text of a
// transfer, so this note would stand in for whatever failed later.
bool IsStaleNote(const std::string& text)
{
    return text.rfind("sa_addr inet_ntop()", 0) == 0;
}

} // namespace

// libcurl holds plain pointers to error, listing and reply, so the struct must stay at one address
// while the handle is in use.
struct CFtpConnection::Handle {
    CURL* curl = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    Listing listing;
    std::string reply; // the last refusing reply of the server
    curl_slist* commands = nullptr;
    ~Handle()
    {
        curl_slist_free_all(commands);
        if (curl != nullptr)
            curl_easy_cleanup(curl);
    }
};

CFtpConnection::CFtpConnection(const Settings& settings) : m_settings(settings) {}

CFtpConnection::~CFtpConnection()
{
    Close();
}

bool CFtpConnection::IsSafeName(const std::string& name)
{
    // A CR or LF would end the FTP command and start another one. Bytes from 0x80 up pass, which
    // lets UTF-8 names through; the cast keeps them from comparing as negative. An empty name
    // passes too, so callers test for that themselves.
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

std::string CFtpConnection::FolderUrl(const std::string& folder) const
{
    // The folder must already be escaped and end in "/", so that libcurl takes it for a folder.
    // Paths count from the login folder unless they begin with "%2F", the escaped root.
    return "ftp://" + m_settings.server + "/" + folder;
}

void CFtpConnection::Prepare(const std::string& url)
{
    CURL* curl = m_handle->curl;
    // The reset drops the options of the previous operation, such as an upload or a custom
    // command, so everything common to all operations is set again below.
    curl_easy_reset(curl); // the control connection stays open
    // Freed only after the reset, when the handle no longer refers to the list.
    curl_slist_free_all(m_handle->commands);
    m_handle->commands = nullptr;
    m_handle->error[0] = '\0';
    m_handle->listing = Listing{"", m_settings.maxListingBytes, false};
    m_handle->reply.clear();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_handle->error);
    // Without a user name libcurl logs in as anonymous.
    if (!m_settings.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, m_settings.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, m_settings.password.c_str());
    }
    // Changes folder with one CWD for the whole path instead of one for each segment.
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    // "-" selects active mode with the machine's default address, and a null pointer keeps passive
    // mode.
    curl_easy_setopt(curl, CURLOPT_FTPPORT, m_settings.passive ? nullptr : "-");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, m_settings.limits.connectSeconds);
    curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, m_settings.limits.connectSeconds * 1000L);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, m_settings.limits.stallSeconds);
    // Together with the next option this ends a transfer that stays below one byte a second for
    // stallSeconds.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, m_settings.limits.stallSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectText);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &m_handle->listing);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CollectReply);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &m_handle->reply);
    // The progress callback is off by default, and cancelling in the middle of a transfer depends
    // on it.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, ReportTransfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
}

bool CFtpConnection::OnTransferProgress(std::uint64_t uploaded)
{
    if (m_settings.cancel != nullptr && m_settings.cancel->IsRequested())
        return false;
    // Logins and listings upload nothing, so the observer hears only of files being sent.
    if (m_uploadObserver && uploaded > 0)
        m_uploadObserver(uploaded);
    return true;
}

std::string CFtpConnection::DescribeFailure(int code) const
{
    std::string text = m_handle->error;
    if (text.empty() || IsStaleNote(text))
        text = curl_easy_strerror(static_cast<CURLcode>(code));
    const std::string& reply = m_handle->reply;
    // The reply is added only if its code is not in the text yet: a text with "530" stays as it
    // is, while one without a code gains " (550 No such directory)".
    if (!reply.empty() && text.find(reply.substr(0, 3)) == std::string::npos)
        text += " (" + reply + ")";
    return text;
}

bool CFtpConnection::Perform()
{
    // Checked before the start, so an operation begun after a cancel sends nothing.
    if (m_settings.cancel != nullptr && m_settings.cancel->IsRequested())
        throw CFtpException("Cancelled");
    const CURLcode code = curl_easy_perform(m_handle->curl);
    if (code == CURLE_OK)
        return true;
    if (IsRefusal(code))
        return false;
    if (code == CURLE_LOGIN_DENIED)
        throw CFtpException(DescribeFailure(code), "The server refused the user name or password.", true);
    if (code == CURLE_WRITE_ERROR && m_handle->listing.overflowed)
        throw CFtpException(DescribeFailure(code), "The server's listing of the folder is larger than " +
                                                       FormatByteLimit(m_settings.maxListingBytes) +
                                                       ", the most this program reads.");
    throw CFtpException(DescribeFailure(code));
}

void CFtpConnection::Connect()
{
    Close();
    if (!IsValidServer(m_settings.server))
        throw CFtpException("The server name is not valid");
    if (!IsSafeName(m_settings.user) || !IsSafeName(m_settings.password))
        throw CFtpException("The user name or password holds a line break");
    InitCurlOnce();
    m_handle = std::make_unique<Handle>();
    m_handle->curl = curl_easy_init();
    if (m_handle->curl == nullptr)
        throw CFtpException("Cannot start an FTP session");
    m_folder.clear();
    // Opens the login folder without listing it, so a bad server name or password shows here and
    // not at the first real operation.
    Prepare(FolderUrl(""));
    curl_easy_setopt(m_handle->curl, CURLOPT_NOBODY, 1L);
    // Connect has no result to return, so a refusal that other operations report as false is
    // thrown here as a failed login.
    if (!Perform())
        throw CFtpException(DescribeFailure(CURLE_LOGIN_DENIED), "The server refused the user name or password.", true);
}

bool CFtpConnection::SetCurrentDirectory(const std::string& path)
{
    if (!m_handle || path.empty() || !IsSafeName(path))
        return false;
    // An absolute path starts afresh and a relative one extends the current folder: from "site/",
    // "my pics//x" becomes "site/my%20pics/x/", and "/pub" becomes "%2Fpub/". Empty parts from
    // doubled slashes are skipped.
    std::string folder = path[0] == '/' ? "%2F" : m_folder;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (!part.empty())
            folder += EscapeSegment(part) + "/";
    }
    Prepare(FolderUrl(folder));
    curl_easy_setopt(m_handle->curl, CURLOPT_NOBODY, 1L);
    if (!Perform())
        return false;
    // Stored only after the server accepted the folder, so a refused change leaves the current one
    // in force.
    m_folder = folder;
    return true;
}

bool CFtpConnection::SetParentDirectory()
{
    // m_folder is "" or segments each ending in "/" ("%2F" first for an
    // absolute path).
    if (!m_handle || m_folder.empty() || m_folder == "%2F")
        return false;
    // Sends nothing to the server. The search starts before the closing slash: "a/b/" becomes
    // "a/", "a/" becomes "", and "%2Fpub/" becomes "%2F".
    const auto slash = m_folder.rfind('/', m_folder.size() - 2);
    m_folder =
        slash == std::string::npos ? (m_folder.rfind("%2F", 0) == 0 ? "%2F" : "") : m_folder.substr(0, slash + 1);
    return true;
}

std::string CFtpConnection::GetLastReply() const
{
    // Prepare clears the reply, so this belongs to the latest operation and is empty if that drew
    // no refusing reply.
    return m_handle ? m_handle->reply : std::string();
}

bool CFtpConnection::CreateDirectory(const std::string& name)
{
    if (!m_handle || name.empty() || !IsSafeName(name))
        return false;
    Prepare(FolderUrl(m_folder));
    curl_easy_setopt(m_handle->curl, CURLOPT_NOBODY, 1L);
    // After the folder change, so the new folder lands in the current one.
    m_handle->commands = curl_slist_append(nullptr, ("MKD " + name).c_str());
    curl_easy_setopt(m_handle->curl, CURLOPT_POSTQUOTE, m_handle->commands);
    return Perform();
}

bool CFtpConnection::FindFile(const std::string& name)
{
    if (!m_handle || name.empty() || !IsSafeName(name))
        return false;
    std::set<std::string> names;
    // Compares case and all, and uses the plain name listing alone. False can therefore also mean
    // that the server refused to list.
    return List("", names) && names.count(name) != 0;
}

// "type=file;size=20;..." (fact names and values in any case): true unless
// the type is a folder's (dir, cdir, pdir).
bool CFtpConnection::IsFileType(const std::string& facts)
{
    std::stringstream list(facts);
    std::string fact;
    while (std::getline(list, fact, ';')) {
        std::transform(fact.begin(), fact.end(), fact.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (fact == "type=dir" || fact == "type=cdir" || fact == "type=pdir")
            return false;
    }
    // Facts without any type end up here and count as a file's.
    return true;
}

std::string CFtpConnection::GetLongListName(const std::string& line)
{
    // "-rw-r--r-- 1 owner group 20 Jan 01 10:00 name" (Unix form) or
    // "01-01-20 10:00AM 20 name" (DOS form): the name is the rest of the
    // line after the eighth or the third field.
    // Folders ("d..." or "<DIR>") are no pictures, whatever their names.
    const bool unix = !line.empty() && std::strchr("-dlbcps", line[0]) != nullptr;
    if (unix && line[0] == 'd')
        return "";
    std::size_t at = 0;
    // Each round skips blanks and then one field, leaving the position at the blank after it.
    // Whatever follows the last field is the name, so "a b.jpg" keeps its inner blank.
    for (int field = 0; field < (unix ? 8 : 3); ++field) {
        const std::size_t start = line.find_first_not_of(' ', at);
        at = start == std::string::npos ? start : line.find(' ', start);
        // A line with too few fields names nothing; "total 12", the heading of many Unix listings,
        // ends here.
        if (at == std::string::npos)
            return "";
        if (!unix && field == 2 && line.compare(start, at - start, "<DIR>") == 0)
            return "";
    }
    at = line.find_first_not_of(' ', at);
    if (at == std::string::npos)
        return "";
    const std::string name = line.substr(at);
    // A link is listed as "latest -> a.jpg", and only "latest" is a name in this folder.
    return unix && line[0] == 'l' ? name.substr(0, name.find(" -> ")) : name;
}

std::string CFtpConnection::GetListedName(const std::string& line, ListingForm form)
{
    std::string name;
    switch (form) {
    case ListingForm::Names:
        name = line;
        break;
    case ListingForm::Lines:
        name = GetLongListName(line);
        break;
    case ListingForm::Facts: {
        // "type=file;size=20;modify=...; name": the facts end at the first blank.
        const auto blank = line.find(' ');
        // Only the first blank separates, so blanks within the name are kept. A line without any
        // blank gives no name.
        if (blank != std::string::npos && IsFileType(line.substr(0, blank)))
            name = line.substr(blank + 1);
        break;
    }
    }
    // "../a.jpg", "/etc/a.jpg" or "x/a.jpg" name a file elsewhere, never one
    // of the listed folder, so it must not count as a picture already there.
    if (name == "." || name == ".." || name.find('/') != std::string::npos)
        return "";
    return name;
}

bool CFtpConnection::List(const std::string& command, std::set<std::string>& names)
{
    Prepare(FolderUrl(m_folder));
    // DIRLISTONLY makes libcurl send NLST, which returns bare names. A custom request takes the
    // place of the LIST command and returns that command's own format.
    if (command.empty())
        curl_easy_setopt(m_handle->curl, CURLOPT_DIRLISTONLY, 1L);
    else
        curl_easy_setopt(m_handle->curl, CURLOPT_CUSTOMREQUEST, command.c_str());
    if (!Perform())
        return false;
    const ListingForm form = command.empty()     ? ListingForm::Names
                             : command == "MLSD" ? ListingForm::Facts
                                                 : ListingForm::Lines;
    names.clear();
    std::stringstream lines(m_handle->listing.text);
    std::string line;
    while (std::getline(lines, line)) {
        // FTP lines end in CR LF and getline removes only the LF; a CR left behind would keep
        // names from matching.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string name = GetListedName(line, form);
        if (!name.empty())
            names.insert(name);
    }
    return true;
}

bool CFtpConnection::ListNames(std::set<std::string>& names)
{
    names.clear();
    if (!m_handle)
        return false;
    // The next command is tried only when the server refuses the one before. An accepted listing
    // ends the search even if it is empty, and an exception from Perform ends it as well.
    for (const char* command : {"", "MLSD", "LIST"}) {
        if (List(command, names))
            return true;
    }
    return false;
}

bool CFtpConnection::PutFile(const std::string& localPath, const std::string& remoteName)
{
    // A slash would place the file in another folder than the current one.
    if (!m_handle || remoteName.empty() || !IsSafeName(remoteName) || remoteName.find('/') != std::string::npos)
        return false;
    FileHandle file;
    if (!OpenRegularFile(localPath, file))
        return false;
    std::error_code error;
    const auto size = std::filesystem::file_size(localPath, error);
    Prepare(FolderUrl(m_folder) + EscapeSegment(remoteName));
    curl_easy_setopt(m_handle->curl, CURLOPT_UPLOAD, 1L);
    // Binary mode, so the server stores the bytes without converting line ends.
    curl_easy_setopt(m_handle->curl, CURLOPT_TRANSFERTEXT, 0L);
    // Prepare leaves no read callback set, so libcurl reads from this file itself. It must stay
    // open until Perform returns.
    curl_easy_setopt(m_handle->curl, CURLOPT_READDATA, file.get());
    // If the size cannot be read, the upload still goes ahead, with its length unknown to libcurl.
    if (!error)
        curl_easy_setopt(m_handle->curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    return Perform();
}

void CFtpConnection::Close()
{
    // Destroying the Handle ends the session. Calling this again does no harm, and Connect uses it
    // to drop an earlier session.
    m_handle.reset();
    m_folder.clear();
}
