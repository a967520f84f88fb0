#pragma once

#include "publish/TransferLimits.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

class CancelFlag;

// A failed FTP connection (no answer, login refused, connection lost); the
// message is the error text shown to the user, the cause (when known) a line
// that says what lies behind it. It is no parse error and no runtime_error a
// face might catch for one: CFtpConnection throws it and the FTP run catches
// it, which turns it into the run's message; it never leaves publishing.
class CFtpException : public std::exception {
public:
    explicit CFtpException(std::string text, std::string cause = "", bool loginRefused = false)
        : m_text(std::move(text)), m_cause(std::move(cause)), m_loginRefused(loginRefused)
    {
    }
    const char* what() const noexcept override { return m_text.c_str(); }
    const std::string& Cause() const { return m_cause; }
    // The server refused the user name or the password (530).
    bool LoginRefused() const { return m_loginRefused; }

private:
    std::string m_text;
    std::string m_cause;
    bool m_loginRefused = false;
};

// One FTP connection over libcurl with just what publishing needs. The
// current remote folder is kept here and every operation asks the server
// afresh over the same control connection. Refusals by the server (a folder
// that cannot be entered, a store that is not allowed) give false;
// connection failures throw CFtpException.
class CFtpConnection {
public:
    // The most of a folder's listing that is read.
    static constexpr std::size_t kMaxListingBytes = std::size_t{16} << 20;

    struct Settings {
        std::string server; // host or host:port
        std::string user;   // empty: anonymous
        std::string password;
        bool passive = false; // active mode (PORT/EPRT) unless set
        TransferLimits limits;
        const CancelFlag* cancel = nullptr;             // set: no further command, a store in flight aborted
        std::size_t maxListingBytes = kMaxListingBytes; // a larger listing fails the run
    };

    explicit CFtpConnection(const Settings& settings);
    ~CFtpConnection();
    CFtpConnection(const CFtpConnection&) = delete;
    CFtpConnection& operator=(const CFtpConnection&) = delete;

    // Connects and logs in; the login folder becomes current.
    void Connect();
    // A folder name or path (a leading "/" starts at the server's root);
    // true when it is now the current folder.
    bool SetCurrentDirectory(const std::string& path);
    // The folder above the current one becomes current, without a word to
    // the server (the next command goes to it); false at the login folder.
    bool SetParentDirectory();
    bool CreateDirectory(const std::string& name);
    // True when an entry (file or folder) of exactly this name is in the
    // current folder; asks the server every time.
    bool FindFile(const std::string& name);
    // The names of the entries of the current folder, from one listing:
    // NLST, then MLSD and LIST for servers that refuse the one before.
    // False when all three were refused.
    bool ListNames(std::set<std::string>& names);
    // Stores the local file in the current folder under remoteName, in binary mode.
    bool PutFile(const std::string& localPath, const std::string& remoteName);
    void Close();
    // The server's last refusal ("550 Permission denied."); "" when none came.
    std::string GetLastReply() const;

    // Called while a store goes out with the bytes of it sent so far.
    using UploadObserver = std::function<void(std::uint64_t sent)>;
    void SetUploadObserver(UploadObserver observer) { m_uploadObserver = std::move(observer); }
    // Called from libcurl's progress callback; false aborts the transfer.
    bool OnTransferProgress(std::uint64_t uploaded);

    // A name with a control character (CR, LF, TAB, NUL...) cannot be sent:
    // a line break would end the command early, and the client refuses the rest.
    static bool IsSafeName(const std::string& name);
    // How a listing gives its entries: bare names (NLST), "ls -l" or DOS
    // lines (LIST), or facts and a name (MLSD).
    enum class ListingForm { Names, Lines, Facts };
    // One line of a listing reduced to the name of a file in the listed
    // folder; "" for lines that name none: totals, folders, the folder itself
    // and its parent, and names with a "/", which lie in some other folder.
    static std::string GetListedName(const std::string& line, ListingForm form);
    // MLSD facts ("type=file;size=20;") of anything but a folder.
    static bool IsFileType(const std::string& facts);

private:
    struct Handle;
    std::string FolderUrl(const std::string& folder) const;
    // Runs the prepared transfer; false for a refusal, throws for the rest.
    bool Perform();
    void Prepare(const std::string& url);
    // The failure as the user reads it, whatever libcurl's error buffer kept.
    std::string DescribeFailure(int code) const;
    // One listing of the current folder: "" for NLST, else the command.
    bool List(const std::string& command, std::set<std::string>& names);
    // The name of a LIST line; "" for lines that name no file.
    static std::string GetLongListName(const std::string& line);

    Settings m_settings;
    std::unique_ptr<Handle> m_handle;
    std::string m_folder; // URL path of the current folder, "" or ending in "/"
    UploadObserver m_uploadObserver;
};
