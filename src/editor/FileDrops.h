#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

class CancelFlag;
class EditHistory;
class Profile;
class QThreadPool;
class RecordRows;

// Files dropped on the window or the list, wherever they land: one .rps
// document or .rp script (in any letter case) is handed on to be opened; any other files
// are sorted by name without regard to case and their JPEG, GIF and PNG
// files inserted as picture records at the drop row, as one step. The type
// tests (a GIF is read whole to tell an animation) run on a pool thread; the
// records go in when it answers.
class FileDrops : public QObject {
    Q_OBJECT

public:
    // pool runs the type tests; null for the global pool.
    FileDrops(RecordRows& rows, EditHistory& history, const Profile& profile, QObject* parent = nullptr,
              QThreadPool* pool = nullptr);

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
    RecordRows& m_rows;
    EditHistory& m_history;
    const Profile& m_profile;
    QThreadPool* m_pool;
    std::shared_ptr<CancelFlag> m_pending; // shared by the drops being read
};
