/*
 * Lets the user pick a bitmap, shows its size and turns it into a JPEG file, with both the reading
 * and the writing done in jobs. A change of the source text runs OnSourceChanged, whose job ends
 * in OnSourceRead; that fills in size and target and enables OK. accept() then locks the fields,
 * starts Convert as a second job and leaves closing the dialog to OnConverted. The flags m_reading
 * and m_converting tell the two phases apart, and either one holds back accept(). The work of both
 * jobs uses copies of the texts and settings, so it touches no widget.
 */
#include "pictures/ui/ConvertDialog.h"

#include "base/Profile.h"
#include "base/ui/CoreText.h"
#include "base/ui/JobRunner.h"
#include "base/ui/MessageBoxPrompt.h"
#include "base/ui/UiHooks.h"
#include "pictures/BitmapReader.h"
#include "pictures/JpegWriter.h"
#include "pictures/ui/ProfileFileDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kSourceFilter = QStringLiteral("Bitmap Files (*.bmp);;All Files (*)");
const QString kTargetFilter = QStringLiteral("JPEG Images (*.jpg *.jpe *.jpeg)");

// Decodes the whole bitmap just to learn its size and drops the pixels, so a readable source is
// one whose pixel data could be read too, not merely its header.
ConvertDialog::SourceSize ReadSourceSize(const std::string& path)
{
    CBitmapReader reader;
    ConvertDialog::SourceSize size;
    size.readable = reader.ReadBitmap(path, size.width, size.height).has_value();
    if (!size.readable)
        size.problem = reader.GetStatus();
    return size;
}

// The bitmap is read again: it may have changed since it was chosen. Its
// own byte order goes to the JPEG library as it stands.
ConvertDialog::Outcome Convert(const std::string& source, const std::string& target, const ConvertSettings& settings)
{
    CBitmapReader reader;
    int width = 0;
    int height = 0;
    const auto pixels = reader.ReadBitmap(source, width, height, PixelOrder::Bgr);
    // The reader's status goes into readError, not writeError, because OnConverted shows the two
    // in different boxes and returns early on the first.
    if (!pixels)
        return {false, reader.GetStatus(), ""};
    // The pixel order here must match the one given to ReadBitmap; changing one alone would swap
    // red and blue.
    const Result written = WriteJpegFile(target, pixels->data(), width, height, settings.colour != 0,
                                         JpegQualityForLevel(settings.qualityLevel), PixelOrder::Bgr);
    return {written.IsOk(), "", written.GetMessage()};
}

} // namespace

ConvertDialog::ConvertDialog(Profile& profile, const ConvertSettings& settings, UserPrompt& prompt, QWidget* parent)
    : QDialog(parent), m_profile(profile), m_prompt(prompt)
{
    setWindowTitle(tr("Convert Picture"));
    CreateWidgets(settings);
    // Connected after CreateWidgets, which makes m_source. The direct call that follows is needed
    // because no text has changed yet: it turns OK off for the empty source.
    connect(m_source, &QLineEdit::textChanged, this, &ConvertDialog::OnSourceChanged);
    OnSourceChanged();
}

ConvertDialog::~ConvertDialog()
{
    // A conversion under way writes its file whole before the dialog goes.
    if (m_conversion)
        m_conversion->WaitUntilOver();
    // A read has no file to finish, so it is cancelled without waiting; its work holds a copy of
    // the path and nothing of the dialog.
    if (m_read)
        m_read->Cancel();
}

void ConvertDialog::CreateWidgets(const ConvertSettings& settings)
{
    m_source = new QLineEdit(this);
    m_source->setObjectName(QStringLiteral("source"));
    auto* browseSource = new QPushButton(tr("Browse"), this);
    m_width = new QLineEdit(this);
    m_height = new QLineEdit(this);
    m_width->setObjectName(QStringLiteral("width"));
    m_width->setReadOnly(true);
    m_height->setReadOnly(true);
    auto* sourceGroup = new QGroupBox(tr("Source"), this);
    auto* sourceGrid = new QGridLayout(sourceGroup);
    sourceGrid->addWidget(m_source, 0, 0, 1, 4);
    sourceGrid->addWidget(browseSource, 0, 4);
    sourceGrid->addWidget(new QLabel(tr("Width:"), sourceGroup), 1, 0);
    sourceGrid->addWidget(m_width, 1, 1);
    sourceGrid->addWidget(new QLabel(tr("Height:"), sourceGroup), 1, 2);
    sourceGrid->addWidget(m_height, 1, 3);
    m_problem = new QLabel(sourceGroup);
    m_problem->setObjectName(QStringLiteral("sourceProblem"));
    m_problem->setWordWrap(true);
    m_problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_problem->setVisible(false);
    sourceGrid->addWidget(m_problem, 2, 0, 1, 5);

    m_target = new QLineEdit(this);
    m_target->setObjectName(QStringLiteral("target"));
    auto* browseTarget = new QPushButton(tr("Browse"), this);
    auto* targetGroup = new QGroupBox(tr("Target"), this);
    auto* targetRow = new QHBoxLayout(targetGroup);
    targetRow->addWidget(m_target, 1);
    targetRow->addWidget(browseTarget);

    m_quality = new QSpinBox(this);
    // The range comes before the value because setValue clamps to it: a stored level of 20 would
    // show as 12.
    m_quality->setRange(0, 12);
    m_quality->setValue(settings.qualityLevel);
    m_colour = new QCheckBox(tr("&Color"), this);
    m_colour->setChecked(settings.colour != 0);
    auto* qualityLabel = new QLabel(tr("&Quality:"), this);
    qualityLabel->setBuddy(m_quality);
    // Made without a parent; addLayout below hands it to the dialog's layout.
    auto* options = new QHBoxLayout;
    options->addWidget(qualityLabel);
    options->addWidget(m_quality);
    options->addSpacing(16);
    options->addWidget(m_colour);
    options->addStretch(1);

    m_busy = new QProgressBar(this);
    // An equal minimum and maximum of 0 makes Qt show a moving busy bar instead of a percentage.
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setVisible(false);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &ConvertDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &ConvertDialog::reject);
    connect(browseSource, &QPushButton::clicked, this, &ConvertDialog::BrowseSource);
    connect(browseTarget, &QPushButton::clicked, this, &ConvertDialog::BrowseTarget);
    m_browseSource = browseSource;
    m_browseTarget = browseTarget;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sourceGroup);
    layout->addWidget(targetGroup);
    layout->addLayout(options);
    layout->addWidget(m_busy);
    layout->addWidget(m_buttons);
    setMinimumWidth(420);
}

ConvertSettings ConvertDialog::Settings() const
{
    return {m_quality->value(), m_colour->isChecked() ? 1 : 0};
}

void ConvertDialog::SetSource(const QString& path)
{
    m_source->setText(path);
}

// Runs on each edit of the source, typed or set. It turns OK off, drops the read under way and
// starts a new one, so typing a path starts a read for each character.
void ConvertDialog::OnSourceChanged()
{
    // OK waits for the worker's answer on the new source.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    const QString source = m_source->text();
    // Only the current source's answer counts.
    if (m_read)
        m_read->Cancel();
    m_read = nullptr;
    // An empty source starts no job, so m_reading is cleared here; otherwise a cancelled read
    // would leave the dialog busy.
    if (source.isEmpty()) {
        m_problem->setVisible(false);
        m_reading = false;
        return;
    }
    m_reading = true;
    const std::string path = ToCoreText(source);
    JobOptions options;
    options.name = "Reading the bitmap";
    options.prompt = &m_prompt;
    m_read = RunJob(
        this, [path](const CancelFlag&) { return ReadSourceSize(path); },
        [this](const SourceSize& size) { OnSourceRead(size); }, std::move(options));
}

// Ends a read. A readable source replaces whatever stands in the target field with a new proposal;
// an unreadable one clears size and target, and OK stays off.
void ConvertDialog::OnSourceRead(const SourceSize& size)
{
    m_reading = false;
    m_problem->setText(FromCoreText(size.problem));
    m_problem->setVisible(!size.readable);
    if (!size.readable) {
        m_width->clear();
        m_height->clear();
        m_target->clear();
        return;
    }
    m_width->setText(QString::number(size.width));
    m_height->setText(QString::number(size.height));
    m_target->setText(ProposedTarget(m_source->text()));
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!m_converting);
}

QString ConvertDialog::ProposedTarget(const QString& source) const
{
    // This file dialog is not shown; it only serves to load the folder last stored for targets,
    // which is empty when none was.
    CProfileFileDialog target(m_profile, false, QStringLiteral("jpg"), QString(), kTargetFilter, nullptr);
    target.LoadFolderSettings(kTargetPurpose);
    return FromCoreText(ProposeTargetPath(ToCoreText(source), ToCoreText(target.folder)));
}

void ConvertDialog::BrowseSource()
{
    CProfileFileDialog dialog(m_profile, true, QStringLiteral("bmp"), QString(), kSourceFilter, this);
    dialog.title = tr("Select Source File");
    dialog.LoadFolderSettings(kSourcePurpose);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    dialog.SaveFolderSettings(kSourcePurpose);
    // setText with an unchanged text emits no textChanged, so choosing the same file again has to
    // start the read directly.
    if (dialog.GetPathName() == m_source->text())
        OnSourceChanged();
    else
        m_source->setText(dialog.GetPathName());
}

void ConvertDialog::BrowseTarget()
{
    // The current target goes in as the file name and so takes precedence over the last name
    // stored in the profile.
    CProfileFileDialog dialog(m_profile, false, QStringLiteral("jpg"), m_target->text(), kTargetFilter, this);
    dialog.title = tr("Define Target File Reference");
    dialog.LoadFolderSettings(kTargetPurpose);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    dialog.SaveFolderSettings(kTargetPurpose);
    m_target->setText(dialog.GetPathName());
}

void ConvertDialog::accept()
{
    // The button is checked as well as the flags: after an unreadable source nothing is busy, yet
    // OK is off and a direct call must not start a conversion.
    if (IsBusy() || !m_buttons->button(QDialogButtonBox::Ok)->isEnabled())
        return;
    // Must come before the job starts, as OnConverted ignores any result while m_converting is
    // false.
    SetConverting(true);
    const std::string source = ToCoreText(m_source->text());
    const std::string target = ToCoreText(m_target->text());
    const ConvertSettings settings = Settings();
    JobOptions options;
    options.name = "Convert";
    // An error ends the conversion as one that wrote nothing.
    options.failed = [this](const std::string& text) {
        // An empty outcome unlocks the fields and leaves the dialog open; it carries no text, so
        // the error is shown once, by the next line.
        OnConverted({});
        m_prompt.ShowError(text);
    };
    m_conversion = RunJob(
        this, [source, target, settings](const CancelFlag&) { return Convert(source, target, settings); },
        [this](const Outcome& outcome) { OnConverted(outcome); }, std::move(options));
}

void ConvertDialog::reject()
{
    // Disabling the buttons is not enough, since Esc reaches reject() without them. A source still
    // being read does not hold the dialog open.
    if (!m_converting)
        QDialog::reject();
}

void ConvertDialog::OnConverted(const Outcome& outcome)
{
    if (!m_converting)
        return;
    SetConverting(false);
    if (!outcome.writeError.empty())
        m_prompt.ShowError(outcome.writeError);
    if (!outcome.readError.empty()) {
        // The reader's words alone, in a box without an icon.
        CMessageBoxPrompt(this).Show(QMessageBox::NoIcon, FromCoreText(outcome.readError), QMessageBox::Ok);
        return;
    }
    // Reached after a failed write too, so the chosen level and colour are kept then; a source
    // that could not be read returns before this.
    SaveConvertSettings(m_profile, Settings());
    if (outcome.written)
        QDialog::accept();
}

void ConvertDialog::SetConverting(bool converting)
{
    m_converting = converting;
    m_busy->setVisible(converting);
    if (converting)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
    // Disabling the button box as a whole leaves OK's own state alone, so after a failed
    // conversion OK comes back as it was.
    for (QWidget* field : std::initializer_list<QWidget*>{m_source, m_target, m_quality, m_colour, m_browseSource,
                                                          m_browseTarget, m_buttons})
        field->setEnabled(!converting);
}

bool RunConvertDialog(Profile& profile, UserPrompt& prompt, QWidget* parent, const QString& source)
{
    ConvertDialog dialog(profile, LoadConvertSettings(profile), prompt, parent);
    // The constructor has already connected the source field, so setting the path here starts the
    // read before the dialog is shown.
    if (!source.isEmpty())
        dialog.SetSource(source);
    if (UiHooks::ExecDialog(dialog) != QDialog::Accepted)
        return false;
    SaveConvertSettings(profile, dialog.Settings());
    return true;
}
