/*
 * Helpers for tests of the main window: they save a document to open, turn rows and records into
 * plain values that compare easily, and hold back Qt's global thread pool. HeldPool queues one
 * blocking job for each thread the pool may run, all waiting on one semaphore.
 */
#include "FrameSupport.h"

#include "app/EditorSession.h"
#include "app/MainFrame.h"
#include "editor/CommandTable.h"
#include "support/RecordingPrompt.h"

#include <QTest>
#include <QThreadPool>

#include <utility>

void WriteDocument(const std::string& path, const std::vector<CRealPixRecord>& records)
{
    RecordingPrompt prompt;
    CSlidewrightDoc document(prompt);
    document.OnNewDocument();
    document.SetRecords(records);
    QVERIFY(document.OnSaveDocument(path));
}

QAction* ActionOf(CMainFrame& frame, int command)
{
    return frame.Commands().Action(command);
}

std::vector<int> RowKinds(CMainFrame& frame)
{
    return RowKinds(frame.Session().Document().GetRows());
}

std::vector<int> RowKinds(const RecordRows& rows)
{
    std::vector<int> kinds;
    for (int row = 0; row < rows.GetRowCount(); ++row)
        kinds.push_back(rows.GetRowKind(row));
    return kinds;
}

HeldPool::HeldPool() : m_threads(QThreadPool::globalInstance()->maxThreadCount())
{
    for (int i = 0; i < m_threads; ++i)
        QThreadPool::globalInstance()->start([this] { m_gate.acquire(); });
}

HeldPool::~HeldPool()
{
    // The jobs use m_gate, so they must end before it is destroyed; waiting without releasing them
    // first would never return.
    Release();
    QThreadPool::globalInstance()->waitForDone();
}

void HeldPool::Release()
{
    // The exchange gives the old flag, so the destructor adds no permits after a test's own
    // Release.
    if (!std::exchange(m_released, true))
        m_gate.release(m_threads);
}

QStringList RecordLines(CMainFrame& frame)
{
    const RecordRows& rows = frame.Session().Document().GetRows();
    QStringList lines;
    // The value is written in hexadecimal: 0x0080FF reads "80ff".
    for (const CRealPixRecord& r : rows.GetRecords(0, rows.GetRecordCount()))
        lines << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(r.kind)
                     .arg(r.duration)
                     .arg(QString::fromStdString(r.text))
                     .arg(r.value, 0, 16)
                     .arg(static_cast<qint64>(r.stamp));
    return lines;
}

QString QPath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}
