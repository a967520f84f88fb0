/*
 * Presents the script layout settings of the profile and writes the confirmed ones back. The
 * constructor loads m_settings and fills the number box, the check boxes and the list from it;
 * after OK, ReadFields turns their state back into the integers ScriptSettings holds and saves
 * them.
 */
#include "script/ui/ScriptOutputDialog.h"

#include "base/ui/SpinEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

ScriptOutputDialog::ScriptOutputDialog(Profile& profile, QWidget* parent)
    : SettingsDialog(tr("Define Script Output"), parent), m_profile(profile), m_settings(LoadScriptSettings(profile))
{
    auto* indentForm = new QFormLayout;
    m_indent =
        AddSpin(*indentForm, tr("&Indent Level:"), QStringLiteral("Indent"), m_settings.indent, 0, kMaximumIndent, 1);
    m_verbose = AddCheck(tr("Generate &Verbose Output"), QStringLiteral("Verbose"), m_settings.verbose);
    m_useName = AddCheck(tr("Use Color &Names"), QStringLiteral("UseName"), m_settings.useName);

    m_timeFormat = new QComboBox(this);
    m_timeFormat->setObjectName(QStringLiteral("TimeFormat"));
    // The positions are the stored values: 0 for dd:hh:mm:ss.xyz, 1 for milliseconds. ReadFields
    // stores the index unchanged, so a reordered list would swap the two meanings.
    m_timeFormat->addItems({QStringLiteral("dd:hh:mm:ss.xyz"), QStringLiteral("milliseconds")});
    // Any other stored value writes the seconds form: the list shows that.
    m_timeFormat->setCurrentIndex(m_settings.timeFormat == 1 ? 1 : 0);
    auto* timeForm = new QFormLayout;
    auto* timeLabel = new QLabel(tr("&Time Format:"), this);
    timeLabel->setBuddy(m_timeFormat);
    timeForm->addRow(timeLabel, m_timeFormat);
    m_genRAM = AddCheck(tr("Generate &Metafile"), QStringLiteral("GenRAM"), m_settings.genRAM);

    auto* body = new QVBoxLayout;
    body->addLayout(indentForm);
    body->addWidget(m_verbose);
    body->addWidget(m_useName);
    body->addLayout(timeForm);
    body->addWidget(m_genRAM);
    SetBody(body);
    m_indent->setFocus();
}

QCheckBox* ScriptOutputDialog::AddCheck(const QString& label, const QString& name, int value)
{
    auto* box = new QCheckBox(label, this);
    box->setObjectName(name);
    // Any non-zero value counts as on: a stored 7 shows as checked and becomes 1 on OK.
    box->setChecked(value != 0);
    return box;
}

void ScriptOutputDialog::ReadFields()
{
    // kMaximumIndent bounds only the arrows, so a typed 12 arrives here as 12.
    m_settings.indent = SpinValue(*m_indent);
    m_settings.verbose = m_verbose->isChecked() ? 1 : 0;
    m_settings.useName = m_useName->isChecked() ? 1 : 0;
    // A stored format of 5 opened as index 0, so OK without a change saves 0.
    m_settings.timeFormat = m_timeFormat->currentIndex();
    m_settings.genRAM = m_genRAM->isChecked() ? 1 : 0;
    SaveScriptSettings(m_profile, m_settings);
}
