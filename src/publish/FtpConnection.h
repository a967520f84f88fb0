#pragma once

#include "publish/TransferLimits.h"

#include <memory>
#include <stdexcept>
#include <string>

// A failed FTP connection (no answer, login refused, connection lost); the
// message is the error text shown to the user.
class CFtpException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One FTP connection over libcurl with just what publishing needs. The
// current remote folder is kept here and every operation asks the server
// afresh over the same control connection. Refusals by the server (a folder
// that cannot be entered, a store that is not allowed) give false;
// connection failures throw CFtpException.
class CFtpConnection {
public:
    struct Settings {
        std::string server; // host or host:port
        std::string user;   // empty: anonymous
        std::string password;
        bool passive = false; // active mode (PORT/EPRT) unless set
        TransferLimits limits;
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
    bool CreateDirectory(const std::string& name);
    // True when an entry (file or folder) of exactly this name is in the
    // current folder; asks the server every time.
    bool FindFile(const std::string& name);
    // Stores the local file in the current folder under remoteName, in binary mode.
    bool PutFile(const std::string& localPath, const std::string& remoteName);
    void Close();

    // A name with CR, LF or NUL would change the command it is sent in.
    static bool IsSafeName(const std::string& name);

private:
    struct Handle;
    std::string FolderUrl(const std::string& folder) const;
    // Runs the prepared transfer; false for a refusal, throws for the rest.
    bool Perform();
    void Prepare(const std::string& url);

    Settings m_settings;
    std::unique_ptr<Handle> m_handle;
    std::string m_folder; // URL path of the current folder, "" or ending in "/"
};
