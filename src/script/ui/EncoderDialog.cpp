/*
 * Shows the stored encoder settings in a form and takes them back on OK. The constructor loads
 * m_settings and fills one field per value; ReadFields, called by the base class once the port
 * holds a whole number, copies the fields into m_settings and saves them. Cancel skips ReadFields,
 * so m_settings keeps the loaded values.
 */
#include "script/ui/EncoderDialog.h"

#include "base/ui/CoreText.h"
#include "base/ui/SpinEdit.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int kLargestPort = 65535;

} // namespace

EncoderDialog::EncoderDialog(Profile& profile, QWidget* parent)
    : SettingsDialog(tr("Define Encoder Parameters"), parent), m_profile(profile),
      m_settings(LoadEncoderSettings(profile))
{
    auto* form = new QFormLayout;
    m_server = AddEdit(*form, tr("&Server:"), QStringLiteral("Server"), m_settings.server);
    // The port is a number box without arrows.
    m_port = AddSpin(*form, tr("&Port:"), QStringLiteral("Port"), m_settings.port, 0, kLargestPort, 1);
    m_port->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_filename = AddEdit(*form, tr("&File Name:"), QStringLiteral("Filename"), m_settings.filename);
    m_username = AddEdit(*form, tr("&Username:"), QStringLiteral("Username"), m_settings.username);
    m_password = AddEdit(*form, tr("Pass&word:"), QStringLiteral("Password"), m_settings.password.Reveal());
    // Masks the display only: text() still returns the password as typed, which ReadFields relies
    // on.
    m_password->setEchoMode(QLineEdit::Password);
    auto* body = new QVBoxLayout;
    body->addLayout(form);
    SetBody(body);
    m_server->setFocus();
}

QLineEdit* EncoderDialog::AddEdit(QFormLayout& form, const QString& label, const QString& name, const std::string& text)
{
    auto* edit = new QLineEdit(FromCoreText(text), this);
    edit->setObjectName(name);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 30);
    auto* caption = new QLabel(label, this);
    // The buddy lets the letter after & in the caption move the focus to the edit: W for the
    // password, since Port has P.
    caption->setBuddy(edit);
    form.addRow(caption, edit);
    return edit;
}

void EncoderDialog::ReadFields()
{
    m_settings.server = ToCoreText(m_server->text());
    m_settings.port = SpinValue(*m_port);
    m_settings.filename = ToCoreText(m_filename->text());
    m_settings.username = ToCoreText(m_username->text());
    // The assignment wipes the old bytes before it copies the new ones, and the temporary wipes
    // its own when it is destroyed.
    m_settings.password = SecretText(ToCoreText(m_password->text()));
    SaveEncoderSettings(m_profile, m_settings);
}
