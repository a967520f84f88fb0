#include "publish/RemoteDialogState.h"

#include "publish/RememberedPasswords.h"
#include "publish/RemoteSettings.h"

RemoteDialogState::RemoteDialogState(const Profile& profile, const RememberedPasswords& passwords,
                                     RemotePublishData& data)
    : m_passwords(passwords), m_fields(LoadRemoteFields(profile, "")), m_data(data)
{
    OfferRememberedPassword();
    m_data.locationChanged = false;
}

void RemoteDialogState::OfferRememberedPassword()
{
    m_fields.password = m_passwords.Find(m_fields.method, m_fields.server, m_fields.user);
}

void RemoteDialogState::SetMethod(const std::string& method)
{
    if (method == m_fields.method)
        return;
    m_fields.method = method;
    OfferRememberedPassword();
}

void RemoteDialogState::SetServer(const std::string& server)
{
    m_fields.server = server;
    OfferRememberedPassword();
    m_data.locationChanged = true;
}

void RemoteDialogState::SetUser(const std::string& user)
{
    if (user == m_fields.user)
        return;
    m_fields.user = user;
    OfferRememberedPassword();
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
