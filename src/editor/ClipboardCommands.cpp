/*
 * Carries records between the rows and the system clipboard. Copy puts the selected records there
 * together with a plain text form, and Cut adds a removal step to the edit history. Paste accepts
 * records, a colour written as text or picture files, turns them into records and inserts them
 * through the history once no dialog is open. A cached flag tells whether the clipboard holds
 * something usable and is renewed at each clipboard change.
 */
#include "editor/ClipboardCommands.h"

#include "base/UserPrompt.h"
#include "base/ui/CoreText.h"
#include "base/ui/DialogWait.h"
#include "editor/CommandTable.h"
#include "editor/EditHistory.h"
#include "editor/FileDrops.h"
#include "editor/RecordMimeData.h"
#include "editor/RowSelection.h"
#include "editor/edits/InsertRecordsEdit.h"
#include "editor/edits/RemoveRecordsEdit.h"
#include "model/RecordClipboard.h"
#include "model/RecordKind.h"
#include "model/RecordLimits.h"
#include "model/RecordRows.h"
#include "script/DurationSettings.h"
#include "script/PictureRecords.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace {

const std::string kNothingPasted = "Nothing was pasted: ";

std::vector<std::string> LocalFileNames(const QMimeData* data)
{
    // URLs that are not local files are dropped, so the result can be shorter than the list, or
    // empty.
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    FileDrops::SortFileNames(paths);
    std::vector<std::string> names;
    for (const QString& path : paths)
        names.push_back(ToCoreText(path));
    return names;
}

bool IsColorText(const QMimeData* data)
{
    // Only whether the text parses as a colour matters here, so the duration of 0 is a
    // placeholder; PastedRecords passes the real one.
    return data->hasText() && ColorRecordFromText(ToCoreText(data->text()), 0).has_value();
}

bool HasPictureFile(const QMimeData* data)
{
    if (!data->hasUrls())
        return false;
    const std::vector<std::string> names = LocalFileNames(data);
    // One picture among the files is enough to allow the paste.
    return std::any_of(names.begin(), names.end(), [](const std::string& name) { return PictureKindOf(name) != 0; });
}

// The rows as other programs read them: a line per row, its columns
// separated by tabs.
QString RowsText(const RecordRows& rows, const std::vector<int>& records)
{
    QStringList lines;
    for (int row : records) {
        const RecordRow& texts = rows.GetRow(row);
        lines << QStringList{FromCoreText(texts.Type()).trimmed(), FromCoreText(texts.duration),
                             FromCoreText(texts.Reference()), FromCoreText(texts.Link())}
                     .join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

// "Cut", "Cut 3 Records".
QString StepName(const char* word, std::size_t count)
{
    const QString name = QString::fromLatin1(word);
    return count == 1 ? name : QStringLiteral("%1 %2 Records").arg(name).arg(count);
}

} // namespace

ClipboardCommands::ClipboardCommands(RecordRows& rows, EditHistory& history, const RowSelection& selection,
                                     const Profile& profile, UserPrompt& prompt, QObject* parent)
    : QObject(parent), m_rows(rows), m_history(history), m_selection(selection), m_profile(profile), m_prompt(prompt),
      m_clipboard(QGuiApplication::clipboard())
{
    connect(m_clipboard, &QClipboard::dataChanged, this, &ClipboardCommands::OnClipboardChanged);
    // The signal reports later changes only, so what the clipboard already holds is examined here.
    m_canPaste = CanPasteData(m_clipboard->mimeData());
}

bool ClipboardCommands::CanPasteData(const QMimeData* data)
{
    if (data == nullptr)
        return false;
    return HasRecordMimeData(data) || IsColorText(data) || HasPictureFile(data);
}

void ClipboardCommands::OnClipboardChanged()
{
    // Renewed before the signal goes out, so a slot that asks about pasting gets the new answer.
    m_canPaste = CanPasteData(m_clipboard->mimeData());
    emit clipboardChanged();
}

void ClipboardCommands::Copy()
{
    const std::vector<int> records = m_selection.Records();
    if (records.empty())
        return;
    std::vector<CRealPixRecord> carried;
    carried.reserve(records.size());
    for (int row : records)
        carried.push_back(m_rows.GetRecord(row));
    // The clipboard takes ownership of the data object. The records are for pasting back here, the
    // tabbed text for other programs.
    m_clipboard->setMimeData(MakeRecordMimeData(carried, RowsText(m_rows, records)));
}

void ClipboardCommands::Cut()
{
    const std::vector<int> records = m_selection.Records();
    if (records.empty())
        return;
    // Copying comes first because it reads the records from the rows, which the next step removes.
    Copy();
    m_history.Push(new RemoveRecordsEdit(m_rows, records, StepName("Cut", records.size())));
}

void ClipboardCommands::Paste()
{
    const QMimeData* data = m_clipboard->mimeData();
    // Examines the data afresh instead of relying on the cached flag, and needs a current row:
    // with none, the paste does nothing.
    if (!CanPasteData(data) || m_rows.GetCurrentRow() < 0)
        return;
    std::vector<CRealPixRecord> records = PastedRecords(data);
    if (records.empty())
        return;
    // Records of ours are counted in the step's name; a file list is one paste.
    const std::size_t named = HasRecordMimeData(data) ? records.size() : 1;
    // What the clipboard held now, put in once no dialog is open; the room
    // the rows have is judged then.
    DialogWait::Run(this, [this, named, records = std::move(records)]() mutable {
        // The check still reads the records, so they are moved out only after it. The lambda is
        // mutable because moving from a const capture would copy them.
        if (Result fits = CheckEnteringRecords(m_rows, records); !fits) {
            m_prompt.ShowError(kNothingPasted + fits.GetMessage());
            return;
        }
        m_history.Push(new InsertRecordsEdit(m_rows, -1, std::move(records), StepName("Paste", named)));
    });
}

std::vector<CRealPixRecord> ClipboardCommands::PastedRecords(const QMimeData* data)
{
    // Our own format is tried first, since Copy also puts text on the clipboard and that text must
    // not be taken for the content.
    if (HasRecordMimeData(data)) {
        std::string error;
        std::vector<CRealPixRecord> records = ReadRecordsMimeData(data, &error);
        // The error is shown here, so Paste can simply return when it gets an empty list.
        if (records.empty())
            m_prompt.ShowError(kNothingPasted + error);
        return records;
    }
    // Read on each paste, so a change in the Durations dialog applies to the next one.
    const DurationSettings durations = LoadDurationSettings(m_profile);
    // Text that is no colour falls through to the URLs, as a file list can come with a text form
    // too.
    if (data->hasText()) {
        const int duration = GetDefaultDuration(durations, RecordKind::CustomColor);
        if (auto record = ColorRecordFromText(ToCoreText(data->text()), duration))
            return {*record};
    }
    // All the files get the JPEG picture's default duration, whatever their own kind.
    if (data->hasUrls())
        return MakePictureRecords(LocalFileNames(data), GetDefaultDuration(durations, RecordKind::JpegPicture));
    return {};
}

void ConnectClipboardCommands(const CCommandTable& table, ClipboardCommands& commands)
{
    const std::pair<int, void (ClipboardCommands::*)()> handlers[] = {
        {Command::EditCut, &ClipboardCommands::Cut},
        {Command::EditCopy, &ClipboardCommands::Copy},
        {Command::EditPaste, &ClipboardCommands::Paste},
    };
    // With commands as the receiver, Qt drops each connection when that object is destroyed.
    for (const auto& [id, handler] : handlers)
        QObject::connect(table.Action(id), &QAction::triggered, &commands, handler);
}
