#pragma once

#include "publish/RemotePublishData.h"

#include <string>

class Profile;

// The Publish Remotely dialog's rules without its window: how the fields are
// filled when it opens, what editing them does, and where the focus starts.
// The window forwards its edits here and shows the fields it gets back.
class RemoteDialogState {
public:
    enum class Focus { Server, Username, Password, Ok };

    // Fills the fields once from the profile and the remembered password;
    // filling does not count as a change of location.
    RemoteDialogState(const Profile& profile, const std::string& rememberedPassword, RemotePublishData& data);

    const RemoteFields& GetFields() const { return m_fields; }
    // Switching the method does not reload the fields.
    void SetMethod(const std::string& method) { m_fields.method = method; }
    // Another server: the password belonged to the old one, and what was
    // sent there is not on the new one.
    void SetServer(const std::string& server);
    void SetDirectory(const std::string& directory);
    void SetUser(const std::string& user) { m_fields.user = user; }
    void SetPassword(const std::string& password) { m_fields.password = password; }

    // The first empty field of Server, Username and Password; OK when all are filled.
    Focus GetInitialFocus() const;

private:
    RemoteFields m_fields;
    RemotePublishData& m_data;
};
