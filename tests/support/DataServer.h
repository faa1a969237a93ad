#pragma once
// The test data server (tests/server/dataserver.py) for one test program:
// starts it on a free loopback port, builds URLs to it, steers it through its
// control page and reads its request log. Qt Core and POSIX sockets only, so
// talking to the server never runs an event loop.
//
//   DataServer server;                           // or DataServer server({"--proxy", "user:pw"});
//   QVERIFY(server.isRunning());
//   server.control("mode=timeout");              // see the script's help for the queries
//   inet.OpenURL(server.url("/verinfo/ver.inf"));
//   server.logLines().last();                    // "GET /verinfo/ver.inf via=direct proxy-auth=none"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <initializer_list>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#ifndef VARNELO_TEST_SERVER
#error "VARNELO_TEST_SERVER must name tests/server/dataserver.py (varnelo_add_test defines it)"
#endif

class DataServer {
public:
    explicit DataServer(const QStringList& extraArgs = {}) { start(extraArgs); }
    ~DataServer() { stop(); }
    DataServer(const DataServer&) = delete;
    DataServer& operator=(const DataServer&) = delete;

    bool isRunning() const { return m_port != 0 && m_process.state() == QProcess::Running; }
    quint16 port() const { return m_port; }
    // The forward proxy's port when started with --proxy, else 0.
    quint16 proxyPort() const { return m_proxyPort; }
    // "127.0.0.1:<port>", the form a host setting takes.
    QString hostPort() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    // A hosts.ini that points each of the given keys at this server.
    QByteArray hostsIni(std::initializer_list<const char*> keys) const {
        QByteArray text = "[Hosts]\r\n";
        for (const char* key : keys)
            text += QByteArray(key) + '=' + hostPort().toUtf8() + "\r\n";
        return text;
    }
    QString proxyHostPort() const { return QStringLiteral("127.0.0.1:%1").arg(m_proxyPort); }
    // path starts with "/" and may carry a query.
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:") + QString::number(m_port) + path;
    }

    // Sends /_control?<query> (already percent-encoded); true when the server took it.
    bool control(const QString& query) const {
        int status = 0;
        get(QStringLiteral("/_control?") + query, &status);
        return status == 200;
    }
    QString log() const { return QString::fromUtf8(get(QStringLiteral("/_log"))); }
    QStringList logLines() const { return log().split(u'\n', Qt::SkipEmptyParts); }

    void stop() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(3000)) {
                m_process.kill();
                m_process.waitForFinished(3000);
            }
        }
        m_port = 0;
        m_proxyPort = 0;
    }

    // A plain GET to the server; the reply's body, empty when it could not be had.
    QByteArray get(const QString& pathAndQuery, int* status = nullptr) const {
        if (status) *status = 0;
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return {};
        timeval tv{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(m_port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QByteArray reply;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            const QByteArray request = "GET " + pathAndQuery.toUtf8().replace(' ', "%20") +
                                       " HTTP/1.0\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
            if (::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) == request.size()) {
                char buffer[4096];
                ssize_t n;
                while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
                    reply.append(buffer, n);
            }
        }
        ::close(fd);
        const qsizetype split = reply.indexOf("\r\n\r\n");
        if (split < 0) return {};
        const QList<QByteArray> statusLine = reply.left(reply.indexOf("\r\n")).split(' ');
        if (status && statusLine.size() >= 2) *status = statusLine.at(1).toInt();
        return reply.mid(split + 4);
    }

private:
    void start(const QStringList& extraArgs) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(
            // The system's interpreter when there is one: it starts fast and has the distribution's
            // packages; a python3 earlier in PATH may be a slow wrapper.
            QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                              : QStringLiteral("python3"),
            QStringList{QStringLiteral(VARNELO_TEST_SERVER), QStringLiteral("--port"), QStringLiteral("0")} +
                extraArgs);
        // Generous waits: on a machine busy with parallel test programs the
        // interpreter can take many seconds to come up.
        if (!m_process.waitForStarted(60000)) return;
        const bool wantProxy = extraArgs.contains(QStringLiteral("--proxy"));
        quint16 port = 0;
        while ((port == 0 || (wantProxy && m_proxyPort == 0)) && m_process.state() == QProcess::Running) {
            if (!m_process.canReadLine() && !m_process.waitForReadyRead(60000)) break;
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                if (line.startsWith("PORT "))
                    port = quint16(line.mid(5).toUInt());
                else if (line.startsWith("PROXY "))
                    m_proxyPort = quint16(line.mid(6).toUInt());
            }
        }
        m_port = port;
        if (m_port == 0 || (wantProxy && m_proxyPort == 0)) stop();
    }

    mutable QProcess m_process;
    quint16 m_port = 0;
    quint16 m_proxyPort = 0;
};
