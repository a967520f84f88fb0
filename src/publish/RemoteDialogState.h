#pragma once

#include "publish/RemotePublishData.h"

#include <string>

class Profile;
class RememberedPasswords;

// The Publish Remotely dialog's rules without its window: how the fields are
// filled when it opens, what editing them does, and where the focus starts.
// The window forwards its edits here and shows the fields it gets back.
class RemoteDialogState {
public:
    enum class Focus { Server, Username, Password, Ok };

    // Fills the fields once from the profile, and the password with the one
    // remembered for that method, server and user; filling does not count
    // as a change of location.
    RemoteDialogState(const Profile& profile, const RememberedPasswords& passwords, RemotePublishData& data);

    const RemoteFields& GetFields() const { return m_fields; }
    // Another method, server or user name: the password typed belonged to the
    // old three, so it goes; the one remembered for the new three, if any,
    // takes its place. Switching the method reloads no other field.
    void SetMethod(const std::string& method);
    // Also: what was sent to the old server is not on the new one.
    void SetServer(const std::string& server);
    void SetDirectory(const std::string& directory);
    void SetUser(const std::string& user);
    void SetPassword(const std::string& password) { m_fields.password = password; }

    // The first empty field of Server, Username and Password; OK when all are filled.
    Focus GetInitialFocus() const;

private:
    void OfferRememberedPassword();

    const RememberedPasswords& m_passwords;
    RemoteFields m_fields;
    RemotePublishData& m_data;
};
