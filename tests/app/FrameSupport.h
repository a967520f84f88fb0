#pragma once

#include "model/RealPixRecord.h"

#include <QSemaphore>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>
#include <vector>

class QAction;
class CMainFrame;
class RecordRows;

// A path as the window's commands take it.
QString QPath(const std::filesystem::path& path);

// Writes a document holding these records to path, as the program saves it.
void WriteDocument(const std::string& path, const std::vector<CRealPixRecord>& records);

// The frame's action for a command.
QAction* ActionOf(CMainFrame& frame, int command);

// The kinds of the rows (of the window's document), the end mark included.
std::vector<int> RowKinds(const RecordRows& rows);
std::vector<int> RowKinds(CMainFrame& frame);
// The window's records, one line each ("kind duration text value stamp"):
// Undo must give back exactly these, and a failure reads them.
QStringList RecordLines(CMainFrame& frame);

// Holds every thread of Qt's global pool until Release() (or its end), so
// that a job started meanwhile waits for a thread: a test can then change
// the document or open a dialog before the job runs.
class HeldPool {
public:
    HeldPool();
    ~HeldPool();
    HeldPool(const HeldPool&) = delete;
    HeldPool& operator=(const HeldPool&) = delete;
    void Release();

private:
    QSemaphore m_gate;
    int m_threads = 0;
    bool m_released = false;
};
