/*
 * Sends a dropped document out as a signal and turns other files into records on a pool thread,
 * which Insert then pushes as one history step. Each waiting drop has an entry in m_targets for
 * its row and shares the cancel flag in m_pending. Clearing the history voids both through
 * CancelPending.
 */
#include "editor/FileDrops.h"

#include "base/CancelFlag.h"
#include "base/ui/CoreText.h"
#include "base/ui/JobPool.h"
#include "base/ui/JobRunner.h"
#include "editor/EditHistory.h"
#include "editor/edits/InsertRecordsEdit.h"
#include "model/RecordKind.h"
#include "model/RecordLimits.h"
#include "model/RecordRows.h"
#include "script/DurationSettings.h"
#include "script/PictureRecords.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// A document, or a RealPix script, which opens as a new document.
bool IsDocument(const QStringList& paths)
{
    // A document dropped together with other files is not opened; the whole drop is then handled
    // as pictures.
    if (paths.size() != 1)
        return false;
    const QString suffix = QFileInfo(paths.front()).suffix();
    return suffix.compare(QLatin1String("rps"), Qt::CaseInsensitive) == 0 ||
           suffix.compare(QLatin1String("rp"), Qt::CaseInsensitive) == 0;
}

} // namespace

FileDrops::FileDrops(RecordRows& rows, EditHistory& history, const Profile& profile, QObject* parent, JobPool* pool)
    : QObject(parent), m_rows(rows), m_history(history), m_profile(profile), m_pool(pool), m_targets(rows),
      m_pending(std::make_shared<CancelFlag>())
{
    connect(&history, &EditHistory::cleared, this, &FileDrops::CancelPending);
}

void FileDrops::SortFileNames(QStringList& names)
{
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
}

void FileDrops::Drop(QStringList paths, int row)
{
    if (paths.isEmpty())
        return;
    if (IsDocument(paths)) {
        emit documentDropped(paths.front());
        return;
    }
    SortFileNames(paths);
    std::vector<std::string> names;
    for (const QString& path : paths)
        names.push_back(ToCoreText(path));
    // Read on each drop, so a change in the Durations dialog applies to the next one.
    const int duration = GetDefaultDuration(LoadDurationSettings(m_profile), RecordKind::JpegPicture);
    // The job carries this number instead of the row, and Take exchanges it for a row when the
    // records are ready.
    const int target = m_targets.Add(row);
    // The work function holds its own names and duration and uses no member, so the rows and the
    // profile stay off the pool thread.
    JobOptions options;
    options.cancel = m_pending;
    options.pool = m_pool;
    options.name = "Inserting the dropped files";
    // The records go in once no dialog is open, unless New or Open came meanwhile (the cancel).
    RunJob(
        this, [names = std::move(names), duration](const CancelFlag&) { return MakePictureRecords(names, duration); },
        [this, target](std::vector<CRealPixRecord> records) { Insert(m_targets.Take(target), std::move(records)); },
        std::move(options));
}

void FileDrops::Insert(int row, std::vector<CRealPixRecord> records)
{
    // Checked here and not in Drop, because the rows may have changed while the files were read.
    if (Result fits = CheckEnteringRecords(m_rows, records); !fits)
        emit dropRefused(FromCoreText("Nothing was inserted: " + fits.GetMessage()));
    else if (!records.empty())
        m_history.Push(new InsertRecordsEdit(m_rows, row, std::move(records), tr("Insert Pictures")));
    // Sent in every case: refused, no pictures found, or inserted.
    emit filesHandled();
}

void FileDrops::CancelPending()
{
    // The request must go to the old flag before it is replaced, since the waiting jobs hold that
    // one. Later drops need a new flag, or they would share the cancelled one.
    m_pending->Request();
    m_targets.Clear();
    m_pending = std::make_shared<CancelFlag>();
}
