#pragma once

#include "editor/RowTargets.h"
#include "model/RealPixRecord.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

class CancelFlag;
class EditHistory;
class Profile;
class JobPool;
class RecordRows;

// Files dropped on the window or the list, wherever they land: one .rps
// document or .rp script (in any letter case) is handed on to be opened; any other files
// are sorted by name without regard to case and their JPEG, GIF and PNG
// files inserted as picture records at the drop row, as one step. The type
// tests (a GIF is read whole to tell an animation) run as a job; the
// records go in when it answers, or, while a modal dialog is open, once it
// is closed (the job runner's rule), above the record dropped on however
// the rows changed meanwhile.
class FileDrops : public QObject {
    Q_OBJECT

public:
    // pool runs the type tests; null for the global pool.
    FileDrops(RecordRows& rows, EditHistory& history, const Profile& profile, QObject* parent = nullptr,
              JobPool* pool = nullptr);

    // Ascending without regard to case; equal names keep their order.
    static void SortFileNames(QStringList& names);

    // row -1 is the current row.
    void Drop(QStringList paths, int row);
    // Drops still being read put nothing in: the rows now hold another
    // document (New or Open cleared the history).
    void CancelPending();

signals:
    void documentDropped(QString path);
    // A drop of files has been answered: its pictures (if any) are in.
    void filesHandled();
    // The drop's pictures would take the document past what the reader
    // opens; nothing went in. message says why.
    void dropRefused(const QString& message);

private:
    void Insert(int row, std::vector<CRealPixRecord> records);

    RecordRows& m_rows;
    EditHistory& m_history;
    const Profile& m_profile;
    JobPool* m_pool;
    RowTargets m_targets;                  // the drop rows of the drops under way
    std::shared_ptr<CancelFlag> m_pending; // shared by the drops being read
};
