#pragma once
// The SMTP peer (tests/server/smtppeer.py on Debian's python3-aiosmtpd) for one
// test: starts it on a free loopback port and reads the messages it took.

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#ifndef VARNELO_SMTP_PEER
#error "VARNELO_SMTP_PEER must name tests/server/smtppeer.py"
#endif

class SmtpPeer {
public:
    // extraArgs: --refuse ADDRESS, --cert FILE --key FILE, --login USER:PASSWORD.
    explicit SmtpPeer(const QStringList& extraArgs = {}) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The system's interpreter: the Debian package installs aiosmtpd for it.
        m_process.start(
            QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral(VARNELO_SMTP_PEER), QStringLiteral("--out"), m_out.path()} +
                extraArgs);
        if (!m_process.waitForStarted(60000)) return;
        while (m_port == 0 && m_process.state() == QProcess::Running) {
            if (!m_process.canReadLine() && !m_process.waitForReadyRead(60000)) break;
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith("PORT ")) m_port = quint16(line.mid(5).toUInt());
        }
    }
    ~SmtpPeer() {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

    bool isRunning() const { return m_port != 0; }
    QString hostPort() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

    // The messages taken so far, in order.
    QList<QJsonObject> messages() const {
        QList<QJsonObject> out;
        for (int n = 1;; ++n) {
            QFile f(m_out.filePath(QStringLiteral("%1.json").arg(n)));
            if (!f.open(QIODevice::ReadOnly)) break;
            out << QJsonDocument::fromJson(f.readAll()).object();
        }
        return out;
    }

private:
    QTemporaryDir m_out;
    QProcess m_process;
    quint16 m_port = 0;
};
