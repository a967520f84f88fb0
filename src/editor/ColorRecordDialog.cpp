/*
 * Edits a colour record through a palette list and a colour picker. The list index and the colour
 * form one shared state: choosing in the list sets both, while a colour from the picker is taken
 * first and the index is derived from it. ShowColor redraws the kind icon and the reference text
 * from that pair, so both handlers end with it.
 */
#include "editor/ColorRecordDialog.h"

#include "base/ui/SpinEdit.h"
#include "list/KindIcons.h"
#include "model/RecordKind.h"
#include "model/ui/ColorPicker.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

// An index outside 0 to 16 falls back to Custom: -1 or 20 becomes 16, and the colour passed in is
// kept.
ColorRecordDialog::ColorRecordDialog(int paletteIndex, int duration, ColorValue color, Profile& profile,
                                     QWidget* parent)
    : RecordDialog(tr("Edit Color Record"), duration, parent), m_profile(profile),
      m_index(paletteIndex >= 0 && paletteIndex <= kCustomIndex ? paletteIndex : kCustomIndex), m_color(color)
{
    auto* group = new QGroupBox(tr("&Color"), this);
    m_list = new QComboBox(group);
    m_define = new QPushButton(tr("De&fine"), group);
    m_reference = new QLabel(group);
    m_list->setObjectName("colorList");
    m_define->setObjectName("define");
    m_reference->setObjectName("reference");
    for (int i = 0; i < kPaletteColorCount; ++i)
        m_list->addItem(KindIcon(RecordKind::FirstPaletteColor + i), GetColorDisplayName(i));
    m_list->addItem(KindIcon(RecordKind::CustomColor), tr("Custom"));
    m_list->setCurrentIndex(m_index);
    ShowColor();
    // Connected after the first setCurrentIndex; otherwise opening on Custom would run
    // OnIndexChanged and replace the record's colour with black.
    connect(m_list, &QComboBox::currentIndexChanged, this, &ColorRecordDialog::OnIndexChanged);
    connect(m_define, &QPushButton::clicked, this, &ColorRecordDialog::OnDefine);

    auto* listRow = new QHBoxLayout;
    listRow->addWidget(m_list, 1);
    listRow->addWidget(m_define);
    auto* groupColumn = new QVBoxLayout(group);
    groupColumn->addLayout(listRow);
    groupColumn->addWidget(m_reference);
    auto* top = new QHBoxLayout;
    top->addWidget(group, 1);
    top->addWidget(KindPicture(), 0, Qt::AlignTop);
    auto* form = new QFormLayout;
    form->addRow(tr("&Duration:"), DurationBox());
    auto* body = new QVBoxLayout;
    body->addLayout(top);
    body->addLayout(form);
    SetBody(body, m_list);
}

QString ColorRecordDialog::ReferenceText() const
{
    return m_reference->text();
}

void ColorRecordDialog::ShowColor()
{
    ShowKind(RecordKind::FirstPaletteColor + m_index);
    // For a palette entry the table decides, whatever m_color holds. Index 16 shows m_color
    // itself, under kind 5 + 16 = 21.
    const ColorValue shown = m_index < kCustomIndex ? GetNamedColor(m_index).value : m_color;
    m_reference->setText(tr("Reference: ") + QString::fromLatin1(FormatColorText(shown).c_str()));
}

void ColorRecordDialog::OnIndexChanged(int index)
{
    // A combo box reports -1 when nothing is selected; index and colour then keep their last
    // values.
    if (index < 0)
        return;
    m_index = index;
    // "Custom" starts from black; a palette entry is its table colour.
    m_color = index < kCustomIndex ? GetNamedColor(index).value : 0;
    ShowColor();
}

void ColorRecordDialog::OnDefine()
{
    CColorPicker picker(m_profile, this);
    picker.caption = tr("Define Color");
    picker.current = m_color;
    picker.LoadColors();
    if (picker.DoModal() != QDialog::Accepted)
        return;
    picker.SaveColors();
    m_color = picker.current;
    m_index = FindColorValue(m_color);
    if (m_index < kCustomIndex)
        m_color = GetNamedColor(m_index).value;
    // Without the blocker, moving the list to Custom would run OnIndexChanged and turn the colour
    // just picked black.
    const QSignalBlocker quiet(m_list);
    m_list->setCurrentIndex(m_index);
    ShowColor();
}

void ColorRecordDialog::ReadFields()
{
    m_index = m_list->currentIndex();
}
