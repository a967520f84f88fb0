#pragma once

#include <QObject>
#include <QStringList>

class EditHistory;
class Profile;
class RecordRows;

// Files dropped on the window or the list, wherever they land: one .rps
// document (in any letter case) is handed on to be opened; any other files
// are sorted by name without regard to case and their JPEG, GIF and PNG
// files inserted as picture records at the drop row, as one step.
class FileDrops : public QObject {
    Q_OBJECT

public:
    FileDrops(RecordRows& rows, EditHistory& history, const Profile& profile, QObject* parent = nullptr);

    // Ascending without regard to case; equal names keep their order.
    static void SortFileNames(QStringList& names);

    // row -1 is the current row.
    void Drop(QStringList paths, int row);

signals:
    void documentDropped(QString path);

private:
    RecordRows& m_rows;
    EditHistory& m_history;
    const Profile& m_profile;
};
