/*
 * Runs the FTP server script as a python3 child process for the updater's tests, keeping its root
 * folder, control file and command log in one temporary folder that goes away with the object. The
 * constructor starts the process and reads its standard output until a line "PORT <n>" gives the
 * listening port. If the start fails, the process ends or no line comes within ten seconds, the
 * port stays 0 and isRunning() is false. Tests then place files with put(), steer transfers by
 * rewriting the control file and read back the logged commands; the destructor kills the process.
 */
#pragma once
// The FTP server of the updater's tests (tests/updater/ftpserver.py, on
// pyftpdlib) for one test program: an own root folder, an account, a control
// file that can cut or throttle transfers, and a log of the commands it got.

#include "../support/Files.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#ifndef VARNELO_FTP_SERVER
#error "VARNELO_FTP_SERVER must name tests/updater/ftpserver.py"
#endif

class FtpServer {
public:
    explicit FtpServer(const QString& user = QStringLiteral("updater"),
                       const QString& password = QStringLiteral("s3cret-pw"))
        : m_user(user), m_password(password) {
        QDir().mkpath(root());
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral(VARNELO_FTP_SERVER), QStringLiteral("--root"), root(),
                         QStringLiteral("--user"), user, QStringLiteral("--password"), password,
                         QStringLiteral("--control"), m_dir.filePath(QStringLiteral("control.json")),
                         QStringLiteral("--log"), m_dir.filePath(QStringLiteral("commands.log"))});
        // Without a started process the port stays 0, which isRunning() reports as not running.
        if (!m_process.waitForStarted(10000)) return;
        while (m_port == 0 && m_process.state() == QProcess::Running) {
            // Each wait lasts up to ten seconds; a process that goes quiet ends the loop with the
            // port still 0, and output lines of other kinds are read and skipped.
            if (!m_process.canReadLine() && !m_process.waitForReadyRead(10000)) break;
            const QByteArray line = m_process.readLine().trimmed();
            // For "PORT 2121", mid(5) is "2121" and the port becomes 2121; text that is not a
            // number gives 0 and the loop keeps reading.
            if (line.startsWith("PORT ")) m_port = quint16(line.mid(5).toUInt());
        }
    }
    ~FtpServer() { stop(); }
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    // Kills the server outright and waits up to three seconds; the destructor calls this before
    // m_dir removes the folder the server works in.
    void stop() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    bool isRunning() const { return m_port != 0 && m_process.state() == QProcess::Running; }
    quint16 port() const { return m_port; }
    QString portText() const { return QString::number(m_port); }
    QString user() const { return m_user; }
    QString password() const { return m_password; }
    // The account's login folder.
    QString root() const { return m_dir.filePath(QStringLiteral("root")); }
    QString file(const QString& relative) const { return root() + QLatin1Char('/') + relative; }
    // Creates any missing parent folders first, so "a/b/c.bin" can be written into an empty root.
    bool put(const QString& relative, const QByteArray& data) const {
        const QString path = file(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        return writeFile(path, data);
    }
    // JSON text for the control file, e.g. {"cut": {"a.bin": 300}}; "{}" resets.
    void control(const QByteArray& json) const {
        writeFile(m_dir.filePath(QStringLiteral("control.json")), json);
    }
    QStringList commands() const {
        return QString::fromUtf8(readFile(m_dir.filePath(QStringLiteral("commands.log"))))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Removing the log lets a test read only the commands logged after this call.
    void clearCommands() const { QFile::remove(m_dir.filePath(QStringLiteral("commands.log"))); }

private:
    QTemporaryDir m_dir;
    QString m_user;
    QString m_password;
    QProcess m_process;
    quint16 m_port = 0;
};
