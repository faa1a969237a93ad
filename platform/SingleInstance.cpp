#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Without a usable runtime folder the guard's files go to a folder of this
// user's own below the temporary folder: directly in the shared folder the
// fixed names would be shared with every other user (whose running program
// would stop this user's start) and open to names planted there. A folder
// that is not this user's own and private leaves the program unguarded.
QString privateTempFolder() {
    const QByteArray dir =
        QFile::encodeName(QDir::tempPath() + QStringLiteral("/varnelo-") + QString::number(::geteuid()));
    ::mkdir(dir.constData(), 0700);
    struct stat st = {};
    if (::lstat(dir.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 077) != 0)
        return QString();
    return QFile::decodeName(dir);
}

QString runtimeFolder() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return dir.isEmpty() ? privateTempFolder() : dir;
}
const QByteArray message = "RunOnce\n";
} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent), m_name(name) {}

SingleInstance::~SingleInstance() {
    stopListening();
    release();
}

QString SingleInstance::lockPath() const {
    const QString dir = runtimeFolder();
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + m_name + QStringLiteral(".lock");
}

QString SingleInstance::socketPath() const {
    const QString dir = runtimeFolder();
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + m_name + QStringLiteral(".sock");
}

bool SingleInstance::acquire() {
    if (m_lock) return true;
    if (lockPath().isEmpty()) return true; // no private place for the lock: run unguarded
    auto lock = std::make_unique<QLockFile>(lockPath());
    lock->setStaleLockTime(0); // a lock whose process is gone is stale at once
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return true;
    }
    if (lock->error() != QLockFile::LockFailedError) return true; // cannot tell: run unguarded
    QLocalSocket socket;
    socket.connectToServer(socketPath(), QIODevice::WriteOnly);
    if (socket.waitForConnected(1000)) {
        socket.write(message);
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
    }
    return false;
}

void SingleInstance::release() {
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
}

bool SingleInstance::holdsLock() const {
    return m_lock != nullptr;
}

bool SingleInstance::listen() {
    if (m_server) return true;
    if (socketPath().isEmpty()) return false;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketPath());
    if (!m_server->listen(socketPath())) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
    return true;
}

void SingleInstance::stopListening() {
    if (!m_server) return;
    m_server->close();
    delete m_server;
    m_server = nullptr;
}

bool SingleInstance::isListening() const {
    return m_server != nullptr;
}

void SingleInstance::onConnection() {
    while (m_server && m_server->hasPendingConnections()) {
        QLocalSocket* s = m_server->nextPendingConnection();
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        // The peer writes one short line; read what arrives and answer once.
        auto handle = [this, s] {
            if (s->property("handled").toBool()) return;
            if (s->readAll().contains("RunOnce")) {
                s->setProperty("handled", true);
                // Announced from the event loop, so a modal answer does not run inside the socket's handler.
                QMetaObject::invokeMethod(this, &SingleInstance::messageReceived, Qt::QueuedConnection);
            }
        };
        connect(s, &QLocalSocket::readyRead, this, handle);
        if (s->bytesAvailable() > 0) handle();
    }
}
