/*
 * Carries the common part of the record dialogs, from building the shared fields to checking them
 * on OK. A derived dialog makes its fields, with DurationBox or AddEffectRows among them, and
 * hands the layout to SetBody, which adds the buttons. On OK, accept checks the duration and then
 * any link, stores the duration, lets ReadFields collect the rest and only then closes the dialog.
 * A failed check shows a message and leaves the dialog open with the stored values unchanged.
 */
#include "editor/RecordDialog.h"

#include "base/ui/CoreText.h"
#include "base/ui/MessageBoxPrompt.h"
#include "base/ui/SpinEdit.h"
#include "base/ui/UiHooks.h"
#include "list/KindIcons.h"
#include "model/RecordKind.h"
#include "model/RecordLimits.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kKindPictureSize = 32;
constexpr const char* kIntegerMessage = "Please enter an integer.";

} // namespace

RecordDialog::RecordDialog(const QString& caption, int duration, QWidget* parent)
    : QDialog(parent), m_kindPicture(new QLabel(this)), m_duration(duration)
{
    setWindowTitle(caption);
    m_kindPicture->setObjectName("kindPicture");
    m_kindPicture->setFixedSize(kKindPictureSize, kKindPictureSize);
}

SpinEdit* RecordDialog::DurationBox()
{
    // Made once; later calls, such as the one in accept, return the same box.
    if (m_durationBox == nullptr) {
        m_durationBox = new SpinEdit(this);
        m_durationBox->setObjectName("duration");
        SetupSpin(*m_durationBox, m_duration, kMinimumDuration, kMaximumDuration, kDurationStep);
    }
    return m_durationBox;
}

QPushButton* RecordDialog::OkButton() const
{
    return m_buttons != nullptr ? m_buttons->button(QDialogButtonBox::Ok) : nullptr;
}

void RecordDialog::accept()
{
    int duration = 0;
    // Calling DurationBox() also ensures that m_durationBox is set for the two focus calls below.
    if (!DurationBox()->ReadValue(duration)) {
        CMessageBoxPrompt(this).Show(QMessageBox::Warning, kIntegerMessage, QMessageBox::Ok);
        m_durationBox->setFocus();
        m_durationBox->selectAll();
        return;
    }
    // Set only by AddEffectRows, so a dialog without a link, such as the picture dialog, skips
    // this check.
    if (m_linkBox != nullptr) {
        // The link box takes 32767 characters, which may be more bytes than a
        // record holds. Only the link is in question: the box keeps a
        // duration a damaged document stored.
        const CRealPixRecord probe = MakeRecord(RecordKind::FadeIn, 0, ToCoreText(m_linkBox->text()));
        if (Result usable = CheckEditorRecord(probe); !usable) {
            CMessageBoxPrompt(this).Show(
                QMessageBox::Warning,
                QStringLiteral("The record cannot keep this link: %1.").arg(FromCoreText(usable.GetMessage())),
                QMessageBox::Ok);
            m_linkBox->setFocus();
            return;
        }
    }
    // Reached only when every check has passed. ReadFields comes before QDialog::accept so that
    // the values are complete when the caller learns of the acceptance.
    m_duration = duration;
    ReadFields();
    QDialog::accept();
}

void RecordDialog::ShowKind(int kind)
{
    m_shownKind = kind;
    const QIcon icon = KindIcon(kind);
    // A kind without an icon, as with -1, empties the label, which keeps its fixed size.
    if (icon.isNull())
        m_kindPicture->clear();
    else
        m_kindPicture->setPixmap(icon.pixmap(kKindPictureSize, kKindPictureSize));
}

QWidget* RecordDialog::AddTypeGroup(const QStringList& labels, int checked, QButtonGroup*& group)
{
    auto* box = new QGroupBox(tr("Type"), this);
    auto* column = new QVBoxLayout(box);
    group = new QButtonGroup(this);
    for (int i = 0; i < labels.size(); ++i) {
        auto* radio = new QRadioButton(labels[i], box);
        // The id is the label's position, which is what CheckedIndex later returns.
        group->addButton(radio, i);
        column->addWidget(radio);
        // A checked value outside the list leaves no button checked: with three labels, 3 matches
        // none, and CheckedIndex then gives its fallback.
        radio->setChecked(i == checked);
    }
    return box;
}

QAbstractButton* RecordDialog::CheckedButton(const QButtonGroup& group)
{
    // For a group without buttons value(0) gives nullptr.
    return group.checkedButton() != nullptr ? group.checkedButton() : group.buttons().value(0);
}

int RecordDialog::CheckedIndex(const QButtonGroup& group, int fallback)
{
    // checkedId() is -1 when no button is checked, while the ids given by AddTypeGroup start at 0.
    return group.checkedId() >= 0 ? group.checkedId() : fallback;
}

QLineEdit* RecordDialog::AddEffectRows(QFormLayout& form, const QString& link)
{
    SpinEdit* duration = DurationBox();
    auto* frameRate = new SpinEdit(this);
    frameRate->setObjectName("frameRate");
    SetupSpin(*frameRate, 0, 1, 25, 1);
    frameRate->setEnabled(false);
    auto* linkBox = new QLineEdit(link, this);
    linkBox->setObjectName("link");
    // Remembering the box is what turns on the link check in accept.
    m_linkBox = linkBox;
    form.addRow(tr("&Duration:"), duration);
    form.addRow(tr("Ma&x fps:"), frameRate);
    form.addRow(tr("Link &Address:"), linkBox);
    return linkBox;
}

void RecordDialog::SetBody(QLayout* body, QWidget* first)
{
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept is virtual, so a derived override such as the picture dialog's runs first.
    connect(m_buttons, &QDialogButtonBox::accepted, this, &RecordDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &RecordDialog::reject);
    auto* page = new QVBoxLayout(this);
    page->addLayout(body);
    page->addWidget(m_buttons);
    // Holds the dialog at its layout's preferred size; the user cannot resize it.
    page->setSizeConstraint(QLayout::SetFixedSize);
    if (first != nullptr)
        first->setFocus();
}
