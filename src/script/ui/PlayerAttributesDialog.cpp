/*
 * Edits one document's player settings, with unset values filled in from the profile. The
 * constructor builds the form from m_player; the colour has no editable field, so SelectColor
 * keeps the choice in m_color and ShowColor displays it as text. After OK, ReadFields brings the
 * fields and m_color together in m_player and saves the defaults. After Cancel m_player is as it
 * was on opening, even if a colour was picked.
 */
#include "script/ui/PlayerAttributesDialog.h"

#include "base/ui/CoreText.h"
#include "base/ui/SpinEdit.h"
#include "model/Color.h"
#include "model/ui/ColorPicker.h"
#include "script/PlayerDefaults.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// m_color can be initialised from m_player because the header declares m_player first: members are
// initialised in declaration order, not in the order written here.
PlayerAttributesDialog::PlayerAttributesDialog(Profile& profile, const PlayerSettings& player, QWidget* parent)
    : SettingsDialog(tr("Define Player Attributes"), parent), m_profile(profile),
      m_player(FillUnsetPlayerSettings(player, profile)), m_color(m_player.background)
{
    auto* form = new QFormLayout;
    m_width = AddSpin(*form, tr("&Width:"), QStringLiteral("Width"), m_player.width, kMinimumSize, kMaximumWidth, 1);
    m_height =
        AddSpin(*form, tr("&Height:"), QStringLiteral("Height"), m_player.height, kMinimumSize, kMaximumHeight, 1);

    m_colorText = new QLineEdit(this);
    m_colorText->setObjectName(QStringLiteral("Color"));
    m_colorText->setReadOnly(true);
    auto* select = new QPushButton(tr("&Select"), this);
    select->setObjectName(QStringLiteral("Select"));
    // Keeps Enter for OK: push buttons in a dialog are auto-default otherwise, and Enter could
    // open the colour picker instead.
    select->setAutoDefault(false);
    connect(select, &QPushButton::clicked, this, &PlayerAttributesDialog::SelectColor);
    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(m_colorText, 1);
    colorRow->addWidget(select);
    form->addRow(new QLabel(tr("Color:"), this), colorRow);
    ShowColor();

    AddUnusedSpin(*form, tr("Ma&x fps:"), QStringLiteral("MaxFps"));
    m_bitrate = AddSpin(*form, tr("&Bitrate:"), QStringLiteral("Bitrate"), m_player.bitrate, kMinimumBitrate,
                        kMaximumBitrate, kBitrateStep);
    AddUnusedSpin(*form, tr("Pre&roll:"), QStringLiteral("Preroll"), tr("s."));

    m_url = new QLineEdit(FromCoreText(m_player.url), this);
    m_url->setObjectName(QStringLiteral("URL"));
    m_url->setMinimumWidth(m_url->fontMetrics().averageCharWidth() * 40);
    auto* urlLabel = new QLabel(tr("&URL:"), this);
    urlLabel->setBuddy(m_url);
    form->addRow(urlLabel, m_url);

    auto* body = new QVBoxLayout;
    body->addLayout(form);
    SetBody(body);
    m_width->setFocus();
}

// The box is made here and not by AddSpin, so it never enters the list of boxes that OK checks.
// With a unit, box and unit share a row, as Preroll does with "s."; without one, as for Max fps,
// the box is the whole field.
void PlayerAttributesDialog::AddUnusedSpin(QFormLayout& form, const QString& label, const QString& name,
                                           const QString& unit)
{
    auto* spin = new SpinEdit(this);
    spin->setObjectName(name);
    spin->setEnabled(false);
    auto* text = new QLabel(label, this);
    text->setBuddy(spin);
    text->setEnabled(false);
    if (unit.isEmpty()) {
        form.addRow(text, spin);
        return;
    }
    auto* row = new QHBoxLayout;
    row->addWidget(spin);
    auto* unitLabel = new QLabel(unit, this);
    unitLabel->setEnabled(false);
    row->addWidget(unitLabel);
    row->addStretch();
    form.addRow(text, row);
}

void PlayerAttributesDialog::ShowColor()
{
    m_colorText->setText(FromCoreText(FormatColorText(m_color)));
}

void PlayerAttributesDialog::SelectColor()
{
    // No caption of its own; the picker keeps its custom colours in the
    // profile itself only when the colour is unset.
    CColorPicker picker(m_profile, this);
    // The picker starts on the colour last chosen in this dialog, which m_player does not hold
    // until OK.
    picker.current = m_color;
    if (picker.DoModal() != QDialog::Accepted)
        return;
    m_color = picker.current;
    ShowColor();
}

void PlayerAttributesDialog::ReadFields()
{
    m_player.width = SpinValue(*m_width);
    m_player.height = SpinValue(*m_height);
    m_player.bitrate = SpinValue(*m_bitrate);
    m_player.background = m_color;
    m_player.url = ToCoreText(m_url->text());
    SavePlayerDefaults(m_profile, m_player);
}
