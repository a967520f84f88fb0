#pragma once

#include "base/FileStamp.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

class CSlidewrightDoc;
class QWidget;

// Watches the open document's file for another program changing, replacing
// or removing it. The window asks once, when it is (or next becomes)
// active, whether to reload the file or keep its own version; a save over a
// file that is no longer the one the window read asks first. The window's
// own saves change what it knows of the file, so they never ask.
class OutsideChanges : public QObject {
    Q_OBJECT

public:
    OutsideChanges(CSlidewrightDoc& document, QWidget& window);

    // The document was opened, saved or made new: its file as it is now is
    // the one the window knows.
    void Follow();
    FileStamp KnownStamp() const { return m_known; }
    const QString& WatchedPath() const { return m_path; }
    // Whether a change is waiting for its question.
    bool HasPendingChange() const { return m_pending; }
    // The window became active: the question of a change waiting.
    void OnWindowActivated();
    // Before a save onto path: true when it may go on (the file is the one
    // the window read, or the user said to replace it).
    bool MayOverwrite(const QString& path);

signals:
    // The user chose to reload the file.
    void reloadRequested();

private:
    void OnWatched();
    void Ask();
    void Watch(const QString& path);

    CSlidewrightDoc& m_document;
    QWidget& m_window;
    QFileSystemWatcher m_watcher;
    QString m_path;
    FileStamp m_known;
    // The last state of the file a question was asked for: asked once.
    FileStamp m_asked;
    bool m_pending = false;
};
