/*
 * Implements an FTP client over non-blocking POSIX sockets for cFTP, the QObject. OpenConnection
 * sets up the control connection, m_ctrl, whose replies are buffered in m_rx and parsed by
 * readReply into m_lastReply. Every other command needs that connection. Each wait polls in slices
 * of sliceMs and lets Qt events run between them, up to m_timeoutMs for the whole wait. Transfers
 * open a separate data socket through openData, in passive or active mode. receive writes into a
 * temporary file that is renamed into place only once the server confirms the transfer, and send
 * streams a file out. Failures are recorded in m_lastError under an operation name, with the
 * password masked.
 */
#include "updater/cFTP.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

namespace {

// The server's own reply holds the detail of the failure.
constexpr int extendedError = 12003;
// Transfers read and write in pieces of this size. Progress is signalled after each full piece.
constexpr int pieceBytes = 255;
// How often a wait lets window events run.
constexpr int sliceMs = 20;

bool setNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL, 0);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Compares addresses only, not ports, because the server's data connection comes from a different
// port than its control connection.
bool sameHost(const sockaddr_storage& a, const sockaddr_storage& b) {
    if (a.ss_family != b.ss_family) return false;
    if (a.ss_family == AF_INET)
        return reinterpret_cast<const sockaddr_in&>(a).sin_addr.s_addr ==
               reinterpret_cast<const sockaddr_in&>(b).sin_addr.s_addr;
    if (a.ss_family == AF_INET6)
        return std::memcmp(&reinterpret_cast<const sockaddr_in6&>(a).sin6_addr,
                           &reinterpret_cast<const sockaddr_in6&>(b).sin6_addr, sizeof(in6_addr)) == 0;
    return false;
}

// Any family other than AF_INET is written as IPv6.
void setPort(sockaddr_storage& a, quint16 port) {
    if (a.ss_family == AF_INET)
        reinterpret_cast<sockaddr_in&>(a).sin_port = htons(port);
    else
        reinterpret_cast<sockaddr_in6&>(a).sin6_port = htons(port);
}

quint16 portOf(const sockaddr_storage& a) {
    return ntohs(a.ss_family == AF_INET ? reinterpret_cast<const sockaddr_in&>(a).sin_port
                                        : reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
}

// A temporary file beside path, created new (never through a link).
int createTemp(const QString& path, QByteArray* tempName) {
    const QFileInfo info(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name =
            QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                              QStringLiteral(".part-%1-%2").arg(::getpid()).arg(attempt));
        // O_EXCL makes each attempt a new file. Only EEXIST moves on to the next name, and after
        // 100 attempts the function gives up.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0) {
            *tempName = name;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

bool writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

cFTP::cFTP(QObject* parent) : QObject(parent) {}

cFTP::~cFTP() {
    CloseConnection();
}

void cFTP::pump() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void cFTP::closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// For server-side failures, the text is the server's own reply instead of an errno message.
void cFTP::recordError(int code, const char* operation) {
    if (code == extendedError) {
        m_lastError = m_lastReply;
    } else {
        m_lastError = QString::fromLatin1(operation) + QStringLiteral(" error code: ") +
                      QString::number(code) + QStringLiteral(" Message: ") +
                      QString::fromLocal8Bit(std::strerror(code));
    }
    // Masks every occurrence of the password, since a reply or command echo could contain it.
    if (!m_password.isEmpty()) m_lastError.replace(m_password, QStringLiteral("********"));
}

void cFTP::recordReplyError(const char* operation) {
    recordError(extendedError, operation);
}

// The deadline covers the whole wait, not each slice. For example, a 10 s timeout means about 500
// polls of 20 ms, with Qt events run between them.
bool cFTP::waitFd(int fd, Wait what) {
    const QDeadlineTimer deadline(m_timeoutMs);
    for (;;) {
        pollfd p{fd, short(what == Wait::Read ? POLLIN : POLLOUT), 0};
        const qint64 left = deadline.remainingTime();
        const int r = ::poll(&p, 1, int(std::min<qint64>(left, sliceMs)));
        // Any poll event, including an error or hang-up, ends the wait; the next I/O call reports
        // the actual failure.
        if (r > 0) return true;
        if (r < 0 && errno != EINTR) return false;
        if (deadline.hasExpired()) {
            errno = ETIMEDOUT;
            return false;
        }
        pump();
    }
}

// Sends one command line and waits out a full send buffer, but does not read the reply.
bool cFTP::sendCommand(const QByteArray& verb, const QString& argument) {
    if (m_ctrl < 0) {
        errno = ENOTCONN;
        return false;
    }
    const QByteArray arg = argument.toUtf8();
    // A name may not carry a second command into the control connection.
    if (arg.contains('\r') || arg.contains('\n') || arg.contains('\0')) {
        errno = EINVAL;
        return false;
    }
    QByteArray line = verb;
    // PASS is always followed by a space, even with an empty password; other verbs without an
    // argument are sent bare.
    if (!arg.isEmpty() || verb == "PASS") line += ' ' + arg;
    line += "\r\n";
    qsizetype sent = 0;
    while (sent < line.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE signal.
        const ssize_t n = ::send(m_ctrl, line.constData() + sent, size_t(line.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        if (!waitFd(m_ctrl, Wait::Write)) return false;
    }
    return true;
}

// The reply's code, or -1 with errno set. A reply of several lines ends at
// the line that starts with its code and a blank.
int cFTP::readReply() {
    // For example, "230-Hello\r\n230 OK\r\n" returns 230 with both lines in m_lastReply. Bytes
    // after the final line stay in m_rx for the next reply.
    if (m_ctrl < 0) {
        errno = ENOTCONN;
        return -1;
    }
    QList<QByteArray> lines;
    QByteArray code;
    for (;;) {
        const qsizetype eol = m_rx.indexOf('\n');
        if (eol >= 0) {
            QByteArray line = m_rx.left(eol);
            m_rx.remove(0, eol + 1);
            if (line.endsWith('\r')) line.chop(1);
            lines.append(line);
            const bool hasCode = line.size() >= 3 && std::isdigit(uchar(line[0])) &&
                                 std::isdigit(uchar(line[1])) && std::isdigit(uchar(line[2]));
            if (code.isEmpty()) {
                if (!hasCode) {
                    errno = EPROTO;
                    return -1;
                }
                code = line.left(3);
            }
            // Lines of a multi-line reply that do not start with the code followed by a space,
            // such as "230-..." or text lines, are collected and skipped.
            if (line.startsWith(code) && (line.size() == 3 || line[3] == ' ')) {
                m_lastReply = QString::fromUtf8(lines.join("\r\n"));
                return code.toInt();
            }
            continue;
        }
        // More than 64 KiB with no line end is treated as a protocol error instead of being
        // buffered without limit.
        if (m_rx.size() > 65536) {
            errno = EPROTO;
            return -1;
        }
        char buffer[4096];
        const ssize_t n = ::recv(m_ctrl, buffer, sizeof buffer, 0);
        if (n > 0) {
            m_rx.append(buffer, n);
            continue;
        }
        if (n == 0) {
            // The server closed the connection in the middle of a reply.
            errno = ECONNRESET;
            return -1;
        }
        if (errno != EAGAIN && errno != EINTR) return -1;
        if (!waitFd(m_ctrl, Wait::Read)) return -1;
    }
}

int cFTP::command(const QByteArray& verb, const QString& argument) {
    if (!sendCommand(verb, argument)) return -1;
    return readReply();
}

void cFTP::CloseConnection() {
    if (m_ctrl < 0) return;
    // Caps the QUIT wait at 1 s so closing an unresponsive server does not take the full timeout.
    // The reply code is ignored.
    const int keep = m_timeoutMs;
    m_timeoutMs = std::min(m_timeoutMs, 1000);
    command("QUIT");
    m_timeoutMs = keep;
    closeFd(m_ctrl);
    m_rx.clear();
    // Forgets the cached transfer type, so a later connection sends TYPE again.
    m_serverType = 0;
}

bool cFTP::OpenConnection(const QString& sServer, const QString& sPort, const QString& sUser,
                          const QString& sPassword) {
    CloseConnection();
    m_password = sPassword;
    const char* op = "InternetConnect";
    bool portOk = true;
    const uint port = sPort.trimmed().isEmpty() ? 21u : sPort.trimmed().toUInt(&portOk);
    if (!portOk || port == 0 || port > 65535 || sServer.trimmed().isEmpty()) {
        recordError(EINVAL, op);
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const QByteArray host = sServer.trimmed().toUtf8();
    const QByteArray service = QByteArray::number(port);
    // Any lookup failure is recorded as EHOSTUNREACH.
    if (::getaddrinfo(host.constData(), service.constData(), &hints, &found) != 0 || !found) {
        recordError(EHOSTUNREACH, op);
        return false;
    }
    int error = ECONNREFUSED;
    // Tries each resolved address in turn until one connects, and keeps the last error for the
    // report.
    for (addrinfo* a = found; a && m_ctrl < 0; a = a->ai_next) {
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0 || !setNonBlocking(fd)) {
            error = errno;
            closeFd(fd);
            continue;
        }
        if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            if (errno != EINPROGRESS) {
                error = errno;
                closeFd(fd);
                continue;
            }
            // A non-blocking connect finishes when the socket becomes writable; SO_ERROR then
            // tells success from failure.
            if (!waitFd(fd, Wait::Write)) {
                error = errno;
                closeFd(fd);
                continue;
            }
            int soError = 0;
            socklen_t len = sizeof soError;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
            if (soError != 0) {
                error = soError;
                closeFd(fd);
                continue;
            }
        }
        m_ctrl = fd;
    }
    ::freeaddrinfo(found);
    if (m_ctrl < 0) {
        recordError(error, op);
        return false;
    }
    // The peer and local addresses are kept for openData: passive mode connects to the peer, and
    // active mode listens on the local address.
    m_peerLen = sizeof m_peer;
    m_localLen = sizeof m_local;
    ::getpeername(m_ctrl, reinterpret_cast<sockaddr*>(&m_peer), &m_peerLen);
    ::getsockname(m_ctrl, reinterpret_cast<sockaddr*>(&m_local), &m_localLen);

    // A negative code is a socket failure reported by errno; any other code is an unexpected
    // reply. Either way the control socket is closed without QUIT.
    auto fail = [&](int code) {
        if (code < 0)
            recordError(errno, op);
        else
            recordReplyError(op);
        closeFd(m_ctrl);
        m_rx.clear();
        return false;
    };
    int code = readReply();
    // Skips 1xx greeting lines until the server's final greeting reply.
    while (code >= 100 && code < 200)
        code = readReply();
    if (code != 220) return fail(code);
    code = command("USER", sUser);
    // A server may accept the user without a password by answering 230 directly; 331 asks for
    // PASS.
    if (code == 331) code = command("PASS", sPassword);
    if (code != 230) return fail(code);
    m_serverType = 0;
    return true;
}

bool cFTP::simpleCommand(const QByteArray& verb, const QString& argument, int okClass,
                         const char* operation) {
    const int code = command(verb, argument);
    if (code < 0) {
        recordError(errno, operation);
        return false;
    }
    // Compares the reply class only. For example, 250 or 257 pass when okClass is 2.
    if (code / 100 != okClass) {
        recordReplyError(operation);
        return false;
    }
    return true;
}

bool cFTP::SetFTPDirectory(const QString& sDir) {
    return simpleCommand("CWD", sDir, 2, "FtpSetCurrentDirectory");
}

QString cFTP::GetFTPDirectory() {
    if (!simpleCommand("PWD", {}, 2, "FtpGetCurrentDirectory")) return {};
    // 257 "<folder>" with doubled quotes inside.
    const qsizetype first = m_lastReply.indexOf(QLatin1Char('"'));
    if (first < 0) return {};
    QString out;
    for (qsizetype i = first + 1; i < m_lastReply.size(); ++i) {
        if (m_lastReply[i] == QLatin1Char('"')) {
            if (i + 1 < m_lastReply.size() && m_lastReply[i + 1] == QLatin1Char('"')) {
                out += QLatin1Char('"');
                ++i;
                continue;
            }
            break;
        }
        out += m_lastReply[i];
    }
    return out.left(1023);
}

bool cFTP::CreateFTPDirectory(const QString& sDirectory) {
    return simpleCommand("MKD", sDirectory, 2, "CreateFTPDirectory");
}

bool cFTP::RemoveFTPDirectory(const QString& sDirectory) {
    return simpleCommand("RMD", sDirectory, 2, "RemoveFTPDirectory");
}

bool cFTP::DeleteFTPFile(const QString& sRemote) {
    return simpleCommand("DELE", sRemote, 2, "DeleteFTPFile");
}

bool cFTP::RenameFTPFile(const QString& sExisting, const QString& sNewName) {
    // RNFR must get a 3xx reply (pending) before RNTO is sent.
    return simpleCommand("RNFR", sExisting, 3, "RenameFTPFile") &&
           simpleCommand("RNTO", sNewName, 2, "RenameFTPFile");
}

// m_serverType caches the TYPE last accepted: 0 unknown, 1 ASCII, 2 binary. TYPE is sent only when
// it changes.
bool cFTP::setType(bool binary, const char* operation) {
    const int want = binary ? 2 : 1;
    if (m_serverType == want) return true;
    const int code = command("TYPE", binary ? QStringLiteral("I") : QStringLiteral("A"));
    if (code < 0) {
        recordError(errno, operation);
        return false;
    }
    if (code / 100 != 2) {
        recordReplyError(operation);
        return false;
    }
    m_serverType = want;
    return true;
}

// Returns -1 when the server answers 550, usually a missing file, and -2 for any other failure,
// with the error recorded.
qint32 cFTP::GetFTPFileSize(const QString& sFile) {
    const char* op = "FtpFindFirstFile";
    // Sizes are given for binary transfers.
    if (!setType(true, op)) return -2;
    const int code = command("SIZE", sFile);
    if (code < 0) {
        recordError(errno, op);
        return -2;
    }
    if (code == 550) return -1;
    if (code != 213) {
        recordReplyError(op);
        return -2;
    }
    bool ok = false;
    // The size follows the code and a space, as in "213 1234".
    const qint64 size = m_lastReply.mid(4).trimmed().toLongLong(&ok);
    if (!ok || size < 0) {
        recordReplyError(op);
        return -2;
    }
    return qint32(quint32(quint64(size) & 0xffffffffu));
}

// Opens the data connection for one transfer command and sends it; the data
// socket, or -1 after recording the failure under operation.
int cFTP::openData(const QByteArray& verb, const QString& argument, const char* operation) {
    auto failErrno = [&](int& fd) {
        recordError(errno, operation);
        closeFd(fd);
        return -1;
    };
    int fd = -1;
    // Passive mode uses PASV on IPv4 and EPSV otherwise.
    if (m_passive) {
        const bool v4 = m_peer.ss_family == AF_INET;
        const int code = command(v4 ? "PASV" : "EPSV");
        if (code < 0) return failErrno(fd);
        if (code != (v4 ? 227 : 229)) {
            recordReplyError(operation);
            return -1;
        }
        quint16 port = 0;
        if (v4) {
            // 227 Entering Passive Mode (h1,h2,h3,h4,p1,p2): the address is
            // the control connection's own; only the port is taken.
            const qsizetype open = m_lastReply.indexOf(QLatin1Char('('));
            const qsizetype close = m_lastReply.indexOf(QLatin1Char(')'), open);
            const QStringList parts = m_lastReply.mid(open + 1, close - open - 1).split(QLatin1Char(','));
            if (open < 0 || close < 0 || parts.size() != 6) {
                recordReplyError(operation);
                return -1;
            }
            // For example, "(10,0,0,5,19,137)" gives port 19 × 256 + 137 = 5001, and the
            // connection still goes to the control peer's address.
            port = quint16(parts[4].trimmed().toUInt() * 256 + parts[5].trimmed().toUInt());
        } else {
            const qsizetype open = m_lastReply.indexOf(QLatin1String("(|||"));
            const qsizetype close = m_lastReply.indexOf(QLatin1String("|)"), open);
            if (open < 0 || close < 0) {
                recordReplyError(operation);
                return -1;
            }
            // For example, "(|||6446|)" gives port 6446.
            port = quint16(m_lastReply.mid(open + 4, close - open - 4).toUInt());
        }
        sockaddr_storage target = m_peer;
        setPort(target, port);
        fd = ::socket(target.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0 || !setNonBlocking(fd)) return failErrno(fd);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&target), m_peerLen) != 0) {
            if (errno != EINPROGRESS || !waitFd(fd, Wait::Write)) return failErrno(fd);
            int soError = 0;
            socklen_t len = sizeof soError;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
            if (soError != 0) {
                errno = soError;
                return failErrno(fd);
            }
        }
        const int reply = command(verb, argument);
        if (reply < 0) return failErrno(fd);
        // A transfer command must answer 1xx (opening data connection) before any data moves.
        if (reply / 100 != 1) {
            closeFd(fd);
            recordReplyError(operation);
            return -1;
        }
        return fd;
    }

    // Active: the server connects back to a port of ours on the address of
    // the control connection, and only the server's own address is accepted.
    int listener = ::socket(m_local.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0 || !setNonBlocking(listener)) return failErrno(listener);
    sockaddr_storage here = m_local;
    setPort(here, 0);
    socklen_t hereLen = m_localLen;
    // Port 0 lets the kernel choose a free port on the control connection's local address, and
    // getsockname reads back which one was chosen.
    if (::bind(listener, reinterpret_cast<sockaddr*>(&here), hereLen) != 0 || ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&here), &hereLen) != 0)
        return failErrno(listener);
    const quint16 port = portOf(here);
    int code;
    if (here.ss_family == AF_INET) {
        const quint32 a = ntohl(reinterpret_cast<sockaddr_in&>(here).sin_addr.s_addr);
        // PORT sends the four address bytes and then the port as high and low bytes. For example,
        // port 5001 becomes 19,137.
        code = command("PORT", QStringLiteral("%1,%2,%3,%4,%5,%6")
                                   .arg(a >> 24)
                                   .arg((a >> 16) & 255)
                                   .arg((a >> 8) & 255)
                                   .arg(a & 255)
                                   .arg(port >> 8)
                                   .arg(port & 255));
    } else {
        char text[INET6_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6&>(here).sin6_addr, text, sizeof text);
        code = command("EPRT", QStringLiteral("|2|%1|%2|").arg(QString::fromLatin1(text)).arg(port));
    }
    if (code < 0) return failErrno(listener);
    if (code / 100 != 2) {
        closeFd(listener);
        recordReplyError(operation);
        return -1;
    }
    code = command(verb, argument);
    if (code < 0) return failErrno(listener);
    if (code / 100 != 1) {
        closeFd(listener);
        recordReplyError(operation);
        return -1;
    }
    for (;;) {
        if (!waitFd(listener, Wait::Read)) {
            const int e = errno;
            closeFd(listener);
            // The server may still send a reply for the transfer command it accepted;
            // abandonTransfer reads it, or drops the connection.
            abandonTransfer();
            recordError(e, operation);
            return -1;
        }
        sockaddr_storage from{};
        socklen_t fromLen = sizeof from;
        fd = ::accept4(listener, reinterpret_cast<sockaddr*>(&from), &fromLen, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            return failErrno(listener);
        }
        if (sameHost(from, m_peer)) break;
        // A connection from another address is closed, and the wait for the server starts again
        // with a new deadline.
        closeFd(fd); // someone else: keep waiting for the server
    }
    closeFd(listener);
    return fd;
}

// Reads the reply that ends a transfer; true for transfer complete.
bool cFTP::finishTransfer() {
    const int code = readReply();
    return code == 226 || code == 250;
}

// After a failed transfer: the server's closing reply is read if it comes
// soon; a connection that stays silent is dropped.
void cFTP::abandonTransfer() {
    // Caps the wait at 2 s. If no reply comes, the control connection is closed, since any late
    // reply would be taken as the answer to the next command.
    if (m_ctrl < 0) return;
    const int keep = m_timeoutMs;
    m_timeoutMs = std::min(m_timeoutMs, 2000);
    const int code = readReply();
    m_timeoutMs = keep;
    if (code < 0) {
        closeFd(m_ctrl);
        m_rx.clear();
    }
}

bool cFTP::receive(const QString& local, const QString& remote, bool events, const char* openOp,
                   const char* pieceOp, const char* restOp) {
    // Also switches the server to binary, because SIZE is asked in that mode. setType below then
    // applies the mode wanted for the transfer.
    const qint32 size = GetFTPFileSize(remote);
    pump();
    // Nothing to fetch: no such file, a failed size query or, for the
    // chunked download, an empty file. No local file is made.
    if (size < 0 || (size == 0 && events)) {
        if (size == -1 && !events) recordError(ENOENT, openOp);
        return false;
    }
    QByteArray tempName;
    int file = createTemp(local, &tempName);
    if (file < 0) {
        recordError(errno, "CreateFile");
        return false;
    }
    auto dropTemp = [&] {
        closeFd(file);
        ::unlink(tempName.constData());
    };
    if (!setType(m_binary, openOp)) {
        dropTemp();
        return false;
    }
    int data = openData("RETR", remote, openOp);
    pump();
    if (data < 0) {
        dropTemp();
        return false;
    }
    // Only binary transfers are checked against the announced size, since ASCII conversion changes
    // the byte count.
    const bool exact = m_binary && size >= 0;
    qint64 count = 0;
    QByteArray piece;
    piece.reserve(pieceBytes);
    QByteArray text; // ASCII transfers: CR LF made LF
    bool ok = true;
    bool eof = false;
    const char* failOp = pieceOp;
    while (!eof) {
        // One piece: 255 bytes, or what is left before the end of the data.
        piece.clear();
        while (piece.size() < pieceBytes) {
            char buffer[pieceBytes];
            const ssize_t n = ::recv(data, buffer, size_t(pieceBytes - piece.size()), 0);
            if (n > 0) {
                piece.append(buffer, n);
                continue;
            }
            if (n == 0) {
                eof = true;
                break;
            }
            if (errno == EINTR) continue;
            if (errno != EAGAIN || !waitFd(data, Wait::Read)) {
                ok = false;
                break;
            }
        }
        if (!ok) {
            // A failure inside a short, final piece is reported under restOp. For example, with
            // size 600 the pieces are 255, 255 and 90; if the connection fails after 510 bytes,
            // 510 + 255 > 600 selects restOp.
            failOp = piece.size() < pieceBytes && exact && count + pieceBytes > size ? restOp : pieceOp;
            break;
        }
        if (piece.isEmpty()) break;
        const bool full = piece.size() == pieceBytes;
        // More data than announced is refused with EMSGSIZE.
        if (exact && count + piece.size() > size) {
            errno = EMSGSIZE;
            ok = false;
            break;
        }
        if (exact && eof && count + piece.size() < size) {
            // The data ended before the announced size.
            errno = ECONNABORTED;
            failOp = count + pieceBytes > size ? restOp : pieceOp;
            ok = false;
            break;
        }
        bool written;
        if (m_binary) {
            written = writeAll(file, piece.constData(), piece.size());
        } else {
            // ASCII data is held in memory and written only after the server confirms the
            // transfer, so that a CR and an LF split across pieces still become a single LF.
            text.append(piece);
            written = true;
        }
        if (!written) {
            // The data socket is closed before the server's reply is read, and the temporary file
            // is removed.
            recordError(errno, "WriteFile"); // before anything else can change errno
            closeFd(data);
            abandonTransfer();
            dropTemp();
            return false;
        }
        count += piece.size();
        // Signals only for full pieces, running Qt events around the signal so the interface can
        // update during a long download.
        if (full && events) {
            pump();
            Q_EMIT FileTransferProgress(qint32(count), size);
            pump();
            pump();
        }
    }
    // Catches data that ended exactly on a piece boundary while still short of the announced size.
    if (ok && exact && count != size) {
        errno = ECONNABORTED;
        failOp = restOp;
        ok = false;
    }
    // errno is saved before closeFd, which could change it.
    const int failure = errno;
    closeFd(data);
    if (!ok) {
        recordError(failure, failOp);
        abandonTransfer();
        dropTemp();
        return false;
    }
    // Only a 226 or 250 reply completes the download. Until then the local target has not been
    // touched.
    if (!finishTransfer()) {
        if (m_ctrl < 0)
            recordError(ECONNRESET, restOp);
        else
            recordReplyError(restOp);
        dropTemp();
        return false;
    }
    if (!m_binary) {
        text.replace("\r\n", "\n");
        if (!writeAll(file, text.constData(), text.size())) {
            recordError(errno, "WriteFile");
            dropTemp();
            return false;
        }
    }
    // The data is flushed to disk before the rename, so the target is never replaced by an
    // incomplete file.
    if (::fsync(file) != 0 || ::close(file) != 0) {
        file = -1;
        recordError(errno, "WriteFile");
        ::unlink(tempName.constData());
        return false;
    }
    file = -1;
    // Replaces any existing local file in one step.
    if (::rename(tempName.constData(), QFile::encodeName(local).constData()) != 0) {
        recordError(errno, "WriteFile");
        ::unlink(tempName.constData());
        return false;
    }
    if (events) {
        // A final signal with equal counts marks completion, including downloads shorter than one
        // piece.
        Q_EMIT FileTransferProgress(qint32(count), qint32(count));
        pump();
        pump();
    }
    return true;
}

bool cFTP::FTPDownloadFile(const QString& sLocal, const QString& sRemote) {
    const QString local = sLocal.trimmed();
    const QString remote = sRemote.trimmed();
    // Empty names fail without recording an error, unlike SimpleFTPGetFile.
    if (local.isEmpty() || remote.isEmpty()) return false;
    return receive(local, remote, true, "FtpOpenFile:GetFile", "InternetReadFile", "InternetReadFile2");
}

bool cFTP::SimpleFTPGetFile(const QString& sLocal, const QString& sRemote) {
    if (sLocal.trimmed().isEmpty() || sRemote.trimmed().isEmpty()) {
        recordError(EINVAL, "SimpleFtpGetFile");
        return false;
    }
    return receive(sLocal.trimmed(), sRemote.trimmed(), false, "SimpleFtpGetFile", "SimpleFtpGetFile",
                   "SimpleFtpGetFile");
}

// Uploads the local file in pieces over a data connection opened with STOR.
bool cFTP::send(const QString& local, const QString& remote, bool events, const char* openOp,
                const char* pieceOp, const char* restOp) {
    QFile file(local);
    if (!file.open(QIODevice::ReadOnly)) {
        recordError(ENOENT, "ReadFile");
        return false;
    }
    const qint64 length = file.size();
    if (!setType(m_binary, openOp)) return false;
    int data = openData("STOR", remote, openOp);
    if (data < 0) return false;
    qint64 count = 0;
    while (count < length) {
        const QByteArray piece = file.read(std::min<qint64>(pieceBytes, length - count));
        const bool full = piece.size() == pieceBytes;
        const char* op = full ? pieceOp : restOp;
        // An empty read before the length taken at open means the file shrank or could not be
        // read.
        if (piece.isEmpty()) {
            recordError(EIO, "ReadFile");
            closeFd(data);
            abandonTransfer();
            return false;
        }
        qsizetype sent = 0;
        while (sent < piece.size()) {
            const ssize_t n =
                ::send(data, piece.constData() + sent, size_t(piece.size() - sent), MSG_NOSIGNAL);
            if (n > 0) {
                sent += n;
                continue;
            }
            // Any send error other than EAGAIN or EINTR fails the upload, and so does a wait that
            // times out.
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || !waitFd(data, Wait::Write)) {
                recordError(errno, op);
                closeFd(data);
                abandonTransfer();
                return false;
            }
        }
        count += piece.size();
        if (full && events) {
            pump();
            Q_EMIT FileTransferProgress(qint32(count), qint32(length));
        }
    }
    // In stream mode, closing the data socket marks the end of the upload; the server sends its
    // completion reply only after that.
    closeFd(data);
    if (!finishTransfer()) {
        if (m_ctrl < 0)
            recordError(ECONNRESET, restOp);
        else
            recordReplyError(restOp);
        return false;
    }
    if (events) Q_EMIT FileTransferProgress(qint32(count), qint32(count));
    return true;
}

bool cFTP::FTPUploadFile(const QString& sLocal, const QString& sRemote) {
    const QString local = sLocal.trimmed();
    const QString remote = sRemote.trimmed();
    // Empty names fail without recording an error, unlike SimpleFTPPutFile.
    if (local.isEmpty() || remote.isEmpty()) return false;
    return send(local, remote, true, "FtpOpenFile:PutFile", "InternetWriteFile", "InternetWriteFile2");
}

bool cFTP::SimpleFTPPutFile(const QString& sLocal, const QString& sRemote) {
    if (sLocal.trimmed().isEmpty() || sRemote.trimmed().isEmpty()) {
        recordError(EINVAL, "SimpleFtpPutFile");
        return false;
    }
    return send(sLocal.trimmed(), sRemote.trimmed(), false, "SimpleFtpPutFile", "SimpleFtpPutFile",
                "SimpleFtpPutFile");
}
