#include "publish/FtpConnection.h"

#include "internal/PercentEncoding.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

namespace {

void InitCurlOnce()
{
    static const bool done = (curl_global_init(CURL_GLOBAL_DEFAULT), true);
    (void)done;
}

// A URL path segment: only unreserved bytes stay as they are.
std::string EscapeSegment(const std::string& name)
{
    return PercentEncodeSegment(name, "-._~");
}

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

size_t CollectText(char* data, size_t size, size_t count, void* user)
{
    auto* text = static_cast<std::string*>(user);
    const size_t bytes = size * count;
    if (text->size() + bytes > (16u << 20))
        return 0;
    text->append(data, bytes);
    return bytes;
}

// Codes that mean the server said no to this one operation.
bool IsRefusal(CURLcode code)
{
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

} // namespace

struct CFtpConnection::Handle {
    CURL* curl = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    std::string listing;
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
    return name.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

std::string CFtpConnection::FolderUrl(const std::string& folder) const
{
    return "ftp://" + m_settings.server + "/" + folder;
}

void CFtpConnection::Prepare(const std::string& url)
{
    CURL* curl = m_handle->curl;
    curl_easy_reset(curl); // the control connection stays open
    curl_slist_free_all(m_handle->commands);
    m_handle->commands = nullptr;
    m_handle->error[0] = '\0';
    m_handle->listing.clear();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_handle->error);
    if (!m_settings.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, m_settings.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, m_settings.password.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(curl, CURLOPT_FTPPORT, m_settings.passive ? nullptr : "-");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, m_settings.limits.connectSeconds);
    curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, m_settings.limits.connectSeconds * 1000L);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, m_settings.limits.stallSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, m_settings.limits.stallSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectText);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &m_handle->listing);
}

bool CFtpConnection::Perform()
{
    const CURLcode code = curl_easy_perform(m_handle->curl);
    if (code == CURLE_OK)
        return true;
    if (IsRefusal(code))
        return false;
    const std::string text = m_handle->error[0] != '\0' ? m_handle->error : curl_easy_strerror(code);
    throw CFtpException(text);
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
    Prepare(FolderUrl(""));
    curl_easy_setopt(m_handle->curl, CURLOPT_NOBODY, 1L);
    if (!Perform())
        throw CFtpException(m_handle->error[0] != '\0' ? m_handle->error : "Cannot log in");
}

bool CFtpConnection::SetCurrentDirectory(const std::string& path)
{
    if (!m_handle || path.empty() || !IsSafeName(path))
        return false;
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
    m_folder = folder;
    return true;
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
    Prepare(FolderUrl(m_folder));
    curl_easy_setopt(m_handle->curl, CURLOPT_DIRLISTONLY, 1L);
    if (!Perform())
        return false;
    std::stringstream lines(m_handle->listing);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Some servers list names with the folder in front.
        const auto slash = line.rfind('/');
        if (slash != std::string::npos && slash + 1 < line.size())
            line.erase(0, slash + 1);
        if (line == name)
            return true;
    }
    return false;
}

bool CFtpConnection::PutFile(const std::string& localPath, const std::string& remoteName)
{
    if (!m_handle || remoteName.empty() || !IsSafeName(remoteName) || remoteName.find('/') != std::string::npos)
        return false;
    std::error_code error;
    if (!std::filesystem::is_regular_file(localPath, error))
        return false;
    std::FILE* file = std::fopen(localPath.c_str(), "rb");
    if (file == nullptr)
        return false;
    const auto size = std::filesystem::file_size(localPath, error);
    Prepare(FolderUrl(m_folder) + EscapeSegment(remoteName));
    curl_easy_setopt(m_handle->curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(m_handle->curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(m_handle->curl, CURLOPT_READDATA, file);
    if (!error)
        curl_easy_setopt(m_handle->curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    bool stored = false;
    try {
        stored = Perform();
    } catch (...) {
        std::fclose(file);
        throw;
    }
    std::fclose(file);
    return stored;
}

void CFtpConnection::Close()
{
    m_handle.reset();
    m_folder.clear();
}
