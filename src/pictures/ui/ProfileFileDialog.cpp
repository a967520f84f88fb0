#include "pictures/ui/ProfileFileDialog.h"

#include "base/ui/CoreText.h"

#include "base/EditorSettings.h"
#include "base/Format.h"
#include "base/ui/UiHooks.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>

#include <algorithm>
#include <cctype>
#include <memory>

namespace {

// The longest name the file name field is given; a longer last name is left out.
constexpr int kNameFieldLength = 259;

// The leading decimal number of a text (0 when there is none).
int LeadingNumber(const std::string& text)
{
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative || (!text.empty() && text[0] == '+'))
        ++i;
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < 1000000; ++i)
        value = value * 10 + (text[i] - '0');
    return static_cast<int>(negative ? -value : value);
}

QString FromProfile(const std::string& text)
{
    return FromCoreText(text);
}

std::string ToProfile(const QString& text)
{
    return ToCoreText(text);
}

QString FileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The file type is told by its place in the list, not by its text (two
// types may read the same). Qt's own dialog shows the list in this combo
// box; a platform's dialog is reached through the text alone.
QComboBox* FileTypeList(const QFileDialog& dialog)
{
    return dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
}

void SelectFilterAt(QFileDialog& dialog, int index)
{
    QComboBox* list = FileTypeList(dialog);
    if (list == nullptr || index < 1 || index > list->count()) {
        dialog.selectNameFilter(dialog.nameFilters().value(index - 1));
        return;
    }
    list->setCurrentIndex(index - 1);
    emit list->activated(index - 1); // the dialog applies the type as on a click
}

int SelectedFilterIndex(const QFileDialog& dialog)
{
    if (const QComboBox* list = FileTypeList(dialog))
        return list->currentIndex() + 1;
    return int(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1;
}

QString FolderOf(const QString& path)
{
    const int cut = int(path.lastIndexOf(QLatin1Char('/')));
    return cut == 0 ? QStringLiteral("/") : path.left(qMax(cut, 0));
}

} // namespace

CProfileFileDialog::CProfileFileDialog(Profile& profile, bool open, const QString& defaultExtension,
                                       const QString& fileName, const QString& filter, QWidget* parent)
    : m_profile(profile), m_open(open), m_defaultExtension(defaultExtension), m_fileName(fileName), m_filter(filter),
      m_parent(parent)
{
}

bool CProfileFileDialog::LoadFolderSettings(const std::string& purpose)
{
    const std::string stored = m_profile.GetProfileString(kFileDialogSection, purpose, "");
    filterIndex = LeadingNumber(stored);
    const std::size_t comma = stored.find(',');
    folder = comma == std::string::npos ? QString() : FromProfile(stored.substr(comma + 1));
    lastName = FromProfile(m_profile.GetProfileString(kFileDialogSection, purpose + kFileNameSuffix, ""));
    return !folder.isEmpty();
}

void CProfileFileDialog::SaveFolderSettings(const std::string& purpose)
{
    m_profile.WriteProfileString(kFileDialogSection, purpose, Format("%d,%s", filterIndex, ToProfile(folder).c_str()));
    m_profile.WriteProfileString(kFileDialogSection, purpose + kFileNameSuffix, ToProfile(FileNameOf(GetPathName())));
}

int CProfileFileDialog::DoModal()
{
    const bool folderGiven = !folder.isEmpty();
    if (!folderGiven)
        LoadFolderSettings(FilePurpose::kGeneric);
    if (filterIndex < 1 || filterIndex > FilterCount())
        filterIndex = std::clamp(initialFilterIndex, 0, FilterCount());
    // Made on the first showing and kept, so after a refused choice the
    // dialog comes back where the user was.
    std::unique_ptr<QFileDialog> dialog;
    for (;;) {
        const std::optional<QStringList> answer = TakeAnswer();
        const QStringList chosen = answer ? *answer : Choose(dialog);
        if (chosen.isEmpty())
            return QDialog::Rejected;
        if (AcceptFiles(chosen)) {
            m_paths = chosen;
            break;
        }
    }
    folder = FolderOf(GetPathName());
    if (!folderGiven)
        SaveFolderSettings(FilePurpose::kGeneric);
    return QDialog::Accepted;
}

std::optional<QStringList> CProfileFileDialog::TakeAnswer() const
{
    if (multiple) {
        if (std::optional<QStringList> list = UiHooks::TakeFileListAnswer())
            return list;
    }
    const std::optional<QString> answer = UiHooks::TakeFileAnswer();
    if (!answer)
        return std::nullopt;
    return answer->isEmpty() ? QStringList() : QStringList{*answer};
}

bool CProfileFileDialog::AcceptFiles(const QStringList& paths)
{
    // Every file is looked at, so each refused one is told about.
    bool accepted = true;
    for (const QString& path : paths)
        accepted = AcceptFile(path) && accepted;
    return accepted;
}

bool CProfileFileDialog::AcceptFile(const QString&)
{
    return true;
}

QWidget* CProfileFileDialog::Parent() const
{
    return m_parent ? m_parent : QApplication::activeWindow();
}

QStringList CProfileFileDialog::Choose(std::unique_ptr<QFileDialog>& dialog)
{
    if (!dialog)
        dialog = MakeDialog();
    if (UiHooks::ExecDialog(*dialog) != QDialog::Accepted)
        return {};
    filterIndex = SelectedFilterIndex(*dialog);
    QStringList files = dialog->selectedFiles();
    files.removeAll(QString());
    if (!multiple && files.size() > 1)
        files = QStringList{files.front()};
    return files;
}

std::unique_ptr<QFileDialog> CProfileFileDialog::MakeDialog() const
{
    auto dialog = std::make_unique<QFileDialog>(Parent());
    if (!title.isEmpty())
        dialog->setWindowTitle(title);
    dialog->setAcceptMode(m_open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (!m_open)
        dialog->setFileMode(QFileDialog::AnyFile);
    else
        dialog->setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // The callers ask about replacing a file themselves (on the final name,
    // with its default extension), or keep a backup of it.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setDefaultSuffix(m_defaultExtension);
    if (!folder.isEmpty())
        dialog->setDirectory(folder);
    const QStringList filters = Filters();
    if (!filters.isEmpty()) {
        dialog->setNameFilters(filters);
        SelectFilterAt(*dialog, filterIndex);
    }
    const QString name = m_fileName.isEmpty() ? InitialName() : m_fileName;
    if (!name.isEmpty())
        dialog->selectFile(name);
    return dialog;
}

QString CProfileFileDialog::InitialName() const
{
    // The last name without its extension and without any folder part.
    QString name = lastName;
    const qsizetype separator = name.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > separator)
        name.truncate(dot);
    name = name.mid(separator + 1);
    return name.size() > kNameFieldLength ? QString() : name;
}

QStringList CProfileFileDialog::Filters() const
{
    return m_filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
}

int CProfileFileDialog::FilterCount() const
{
    return int(Filters().size());
}
