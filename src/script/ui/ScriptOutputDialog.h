#pragma once

#include "script/ScriptSettings.h"
#include "script/ui/SettingsDialog.h"

class Profile;
class QCheckBox;
class QComboBox;

// Define Script Output: indentation, time format, verbose comments, colour
// names and the metafile. It opens on the "Script" section of the profile
// and OK writes all five keys back.
class ScriptOutputDialog : public SettingsDialog {
    Q_OBJECT

public:
    ScriptOutputDialog(Profile& profile, QWidget* parent = nullptr);

    // The settings shown on opening, and after OK those confirmed.
    const ScriptSettings& Settings() const { return m_settings; }

    static constexpr int kMaximumIndent = 10;

protected:
    void ReadFields() override;

private:
    QCheckBox* AddCheck(const QString& label, const QString& name, int value);

    Profile& m_profile;
    ScriptSettings m_settings;
    SpinEdit* m_indent;
    QCheckBox* m_verbose;
    QCheckBox* m_useName;
    QComboBox* m_timeFormat;
    QCheckBox* m_genRAM;
};
