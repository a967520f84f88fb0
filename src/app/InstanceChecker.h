#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One editor per user. The first instance listens on a local socket in the
// user's private runtime folder; a later start hands its document name (or
// an empty text) over to it and ends. Only processes of the same user can
// reach the socket, and the first instance checks each caller's user too.
// A caller has a few seconds to send its text, at most a few callers wait
// at once (the oldest is dropped for a new one), and a listener that had to
// stop (no descriptor left for a caller) listens again once it can.
class CInstanceChecker : public QObject {
    Q_OBJECT
public:
    // name: the base of the socket and lock names ("Slidewright").
    explicit CInstanceChecker(const QString& name = QStringLiteral("Slidewright"), QObject* parent = nullptr);
    ~CInstanceChecker() override;

    // Holds the start-up lock while deciding, so two starts at once do not
    // both become the first. False when the lock could not be had in time.
    bool LockStartup();
    void UnlockStartup();

    // An instance answers on the socket.
    bool PreviousInstanceRunning() const;
    // Listens as the first instance; false when another one already does.
    bool TrackFirstInstanceRunning();
    // Hands text over to the running instance; true when it took it.
    bool ActivatePreviousInstance(const QString& text) const;

    // Where the socket lies (for tests and messages).
    QString ServerName() const;

signals:
    // A later start handed this text over (a document path, or empty).
    void textReceived(const QString& text);

private:
    // Connects to the first instance, only when it runs as our own user.
    bool ConnectToFirst(QLocalSocket& socket) const;
    void OnNewConnection();
    void Wait(QLocalSocket* socket);
    void Drop(QLocalSocket* socket);
    void ReadHandOver(QLocalSocket* socket);
    bool Listen();
    void KeepListening();

    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    QList<QLocalSocket*> m_waiting; // callers whose text has not arrived yet, oldest first
    QTimer m_listening;
};
