#include "app/InstanceChecker.h"

#include "base/ui/CoreText.h"

#include "base/UserName.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

// A hand-over is the text in UTF-8 and a terminating zero byte. Paths hold
// no zero byte, and nothing longer than this is a path.
constexpr qsizetype kMaxHandOver = 64 * 1024;
constexpr char kTerminator = '\0';
constexpr int kConnectMs = 1000;
constexpr int kWriteMs = 5000;
// A caller sends its text at once: one that is silent this long is dropped,
// and no more than this many wait at the same time.
constexpr int kReadMs = 3000;
constexpr qsizetype kMaxWaiting = 16;
// How often a stopped listener tries again.
constexpr int kListenCheckMs = 1000;

// The user's name as a file name may hold it.
QString UserPart()
{
    QString user = FromCoreText(GetCurrentUserName());
    for (QChar& c : user) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('_') && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    }
    return user;
}

// XDG_RUNTIME_DIR (0700, the user's own), or a private folder Qt makes and
// checks. Never a shared folder, where another user could plant the socket:
// without a private one each start runs on its own.
QString RuntimeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

// Only a process of our own user may hand a document over, or be handed one.
bool IsOwnUser(const QLocalSocket& socket)
{
#ifdef Q_OS_LINUX
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == getuid();
#else
    Q_UNUSED(socket);
    return true; // the socket's access rights already keep other users out
#endif
}

} // namespace

CInstanceChecker::CInstanceChecker(const QString& name, QObject* parent) : QObject(parent), m_name(name)
{
    m_listening.setInterval(kListenCheckMs);
    connect(&m_listening, &QTimer::timeout, this, &CInstanceChecker::KeepListening);
}

CInstanceChecker::~CInstanceChecker() = default;

QString CInstanceChecker::ServerName() const
{
    // Per user by its folder, and by its name too should the folder be shared.
    return QDir(RuntimeFolder()).filePath(m_name + QLatin1Char('-') + UserPart() + QStringLiteral(".instance"));
}

bool CInstanceChecker::LockStartup()
{
    if (RuntimeFolder().isEmpty())
        return false;
    m_lock = std::make_unique<QLockFile>(ServerName() + QStringLiteral(".lock"));
    return m_lock->tryLock(5000);
}

void CInstanceChecker::UnlockStartup()
{
    m_lock.reset();
}

bool CInstanceChecker::PreviousInstanceRunning() const
{
    QLocalSocket socket;
    return ConnectToFirst(socket);
}

bool CInstanceChecker::ConnectToFirst(QLocalSocket& socket) const
{
    if (RuntimeFolder().isEmpty())
        return false;
    socket.connectToServer(ServerName());
    return socket.waitForConnected(kConnectMs) && IsOwnUser(socket);
}

bool CInstanceChecker::TrackFirstInstanceRunning()
{
    if (m_server)
        return true;
    if (RuntimeFolder().isEmpty())
        return false; // no private folder: this start runs on its own
    if (PreviousInstanceRunning())
        return false;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &CInstanceChecker::OnNewConnection);
    if (!Listen()) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    m_listening.start();
    return true;
}

bool CInstanceChecker::Listen()
{
    // Nobody answers: a socket left by an instance that ended without
    // cleaning up is removed.
    QLocalServer::removeServer(ServerName());
    return m_server->listen(ServerName());
}

// The server closes its socket for good when it cannot accept a caller (no
// descriptor left); this one listens again, unless another instance has
// become the first meanwhile.
void CInstanceChecker::KeepListening()
{
    if (m_server->isListening() || PreviousInstanceRunning())
        return;
    Listen();
}

bool CInstanceChecker::ActivatePreviousInstance(const QString& text) const
{
    QLocalSocket socket;
    if (!ConnectToFirst(socket))
        return false;
    // The hand-over between instances is UTF-8 on the socket, whatever the
    // system's 8-bit encoding.
    QByteArray message = text.toUtf8();
    message.append(kTerminator);
    // The text stays in the socket once written, so this start may end
    // while the first instance still asks its user about the old document.
    socket.write(message);
    if (!socket.waitForBytesWritten(kWriteMs))
        return false;
    socket.disconnectFromServer();
    return true;
}

void CInstanceChecker::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!IsOwnUser(*socket)) {
            socket->abort();
            continue;
        }
        Wait(socket);
    }
}

void CInstanceChecker::Wait(QLocalSocket* socket)
{
    if (m_waiting.size() >= kMaxWaiting)
        Drop(m_waiting.first());
    m_waiting.append(socket);
    connect(socket, &QObject::destroyed, this, [this, socket] { m_waiting.removeOne(socket); });
    QTimer::singleShot(kReadMs, socket, [this, socket] { Drop(socket); });
    socket->setReadBufferSize(kMaxHandOver + 1);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadHandOver(socket); });
    if (socket->bytesAvailable() > 0)
        ReadHandOver(socket);
}

void CInstanceChecker::Drop(QLocalSocket* socket)
{
    m_waiting.removeOne(socket);
    socket->abort();
    socket->deleteLater();
}

void CInstanceChecker::ReadHandOver(QLocalSocket* socket)
{
    const QByteArray pending = socket->peek(kMaxHandOver + 1);
    const qsizetype end = pending.indexOf(kTerminator);
    if (end < 0) {
        // Without its zero byte within the most a hand-over holds, the caller is dropped.
        if (pending.size() > kMaxHandOver)
            Drop(socket);
        return;
    }
    m_waiting.removeOne(socket);
    socket->read(end + 1);
    socket->disconnectFromServer();
    emit textReceived(QString::fromUtf8(pending.left(end))); // the socket's UTF-8
}
