/*
 * Holds the fields while the dialog is open and flags a changed location in the caller's publish
 * data, which this object refers to and does not own.
 */
#include "publish/RemoteDialogState.h"

#include "publish/RemoteSettings.h"

RemoteDialogState::RemoteDialogState(const Profile& profile, const std::string& rememberedPassword,
                                     RemotePublishData& data)
    : m_fields(LoadRemoteFields(profile, rememberedPassword)), m_data(data)
{
    // A mark left in the data from before must not count; only edits from here on do.
    m_data.locationChanged = false;
}

void RemoteDialogState::SetServer(const std::string& server)
{
    m_fields.server = server;
    m_fields.password.clear();
    // Set without comparing, so entering the same server again counts too.
    m_data.locationChanged = true;
}

void RemoteDialogState::SetDirectory(const std::string& directory)
{
    m_fields.directory = directory;
    m_data.locationChanged = true;
}

RemoteDialogState::Focus RemoteDialogState::GetInitialFocus() const
{
    if (m_fields.server.empty())
        return Focus::Server;
    if (m_fields.user.empty())
        return Focus::Username;
    if (m_fields.password.empty())
        return Focus::Password;
    return Focus::Ok;
}
