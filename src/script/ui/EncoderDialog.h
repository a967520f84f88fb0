#pragma once

#include "script/EncoderSettings.h"
#include "script/ui/SettingsDialog.h"

class Profile;
class QLineEdit;

// Define Encoder Parameters: the encoder's server, port, file name and
// login. Its menu command stays disabled; the dialog opens on the "Encoder"
// section and OK writes it back (the password never goes to the profile).
class EncoderDialog : public SettingsDialog {
    Q_OBJECT

public:
    EncoderDialog(Profile& profile, QWidget* parent = nullptr);

    // The settings shown on opening, and after OK those confirmed.
    const EncoderSettings& Settings() const { return m_settings; }

protected:
    void ReadFields() override;

private:
    QLineEdit* AddEdit(QFormLayout& form, const QString& label, const QString& name, const std::string& text);

    Profile& m_profile;
    EncoderSettings m_settings;
    QLineEdit* m_server;
    SpinEdit* m_port;
    QLineEdit* m_filename;
    QLineEdit* m_username;
    QLineEdit* m_password;
};
