// The program as a process: its first start in an empty folder, the hand-over
// to the updater, and the single-instance guard.

#include "../support/DataServer.h"
#include "../support/Files.h"
#include "platform/SingleInstance.h"
#include "runtime/Pubstr.h"
#include "shell/ModGetRun.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <pwd.h>
#include <unistd.h>

class TstInstance : public QObject {
    Q_OBJECT
    DataServer m_server;
    QTemporaryDir m_runtime;

    // A program folder with Varnelo and hosts.ini pointing at the test server.
    std::unique_ptr<QTemporaryDir> programFolder() {
        auto dir = std::make_unique<QTemporaryDir>();
        QFile::copy(QStringLiteral(VARNELO_BIN_DIR "/Varnelo"), dir->filePath(QStringLiteral("Varnelo")));
        writeFile(dir->filePath(QStringLiteral("hosts.ini")),
                  "[Hosts]\r\nDataHost=" + m_server.hostPort().toUtf8() + "\r\n");
        return dir;
    }

    void startProgram(QProcess& p, const QTemporaryDir& dir) {
        p.setWorkingDirectory(dir.path());
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(dir.filePath(QStringLiteral("Varnelo")), {});
        QVERIFY(p.waitForStarted());
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_server.isRunning());
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_runtime.filePath(QStringLiteral("config")).toLocal8Bit());
    }

    void init() { m_server.control(QStringLiteral("reset=1&clearlog=1")); }

    void firstStartInAnEmptyFolder() {
        auto dir = programFolder();
        QProcess p;
        startProgram(p, *dir);
        const QString settings = dir->filePath(QStringLiteral("OptionSet.ini"));
        QTRY_VERIFY_WITH_TIMEOUT(readFile(settings).contains("qidong=0"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(m_server.log().contains(QStringLiteral("/Count/V16test.html?ver=20091221")),
                                 10000);
        QVERIFY(m_server.log().contains(QStringLiteral("GET /verinfo/ver.inf")));
        const QByteArray text = readFile(settings);
        QVERIFY(text.startsWith("[Position]\r\nmainx=800\r\nmainy=800\r\n[PersonSet]\r\npricese=2\r\n"));
        QVERIFY(text.contains("proxypwd=\r\nminisite=0\r\n[System]\r\n"));
        QVERIFY(text.contains(QByteArray("musiclink=" + dir->filePath(QStringLiteral("clock.wav")).toUtf8() +
                                         "\r\nlinknum=0\r\nqidong=0\r\n[Cang]\r\n")));
        QCOMPARE(readFile(dir->filePath(QStringLiteral("update.ini"))),
                 QByteArray("[BaseInfo]\r\nupdate.ini=1.6\r\n"));
        QCOMPARE(p.state(), QProcess::Running);
        p.kill();
        p.waitForFinished();
    }

    void newerVersionHandsOverToTheUpdater() {
        m_server.control(QStringLiteral("version=7"));
        auto dir = programFolder();
        const QString marker = dir->filePath(QStringLiteral("update-started"));
        writeFile(dir->filePath(QStringLiteral("Update")),
                  "#!/bin/sh\ntouch \"$(dirname \"$0\")/update-started\"\n");
        QFile::setPermissions(dir->filePath(QStringLiteral("Update")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcess p;
        startProgram(p, *dir);
        QVERIFY(p.waitForFinished(15000));
        QCOMPARE(p.exitCode(), 0);
        QTRY_VERIFY(QFile::exists(marker));
        QVERIFY(!m_server.log().contains(QStringLiteral("/Count/")));
    }

    void missingUpdaterTakesTheNormalRoad() {
        m_server.control(QStringLiteral("version=7"));
        auto dir = programFolder();
        QProcess p;
        startProgram(p, *dir);
        QTRY_VERIFY_WITH_TIMEOUT(m_server.log().contains(QStringLiteral("/Count/V16test.html")), 10000);
        QCOMPARE(p.state(), QProcess::Running);
        p.kill();
        p.waitForFinished();
    }

    void secondStartTellsTheFirst() {
        auto dir = programFolder();
        Pubstr::setAppPath(dir->path());
        QVERIFY(IsFirstInstance());
        QWidget hooked;
        HookRunOnce(&hooked);

        QString notice;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(w);
                    box && box->objectName() == QLatin1String("RunOnceNotice")) {
                    notice = box->text();
                    box->accept();
                }
            }
        });
        closer.start(50);

        QProcess second;
        startProgram(second, *dir);
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY(!notice.isEmpty());
        QCOMPARE(notice,
                 QStringLiteral(
                     "Varnelo已经在运行了! 您是否设置了老板键将Pello隐藏了呢?\r\n\r\n您的老板键设置是:(空)"));
        // The second start wrote nothing.
        QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("update.ini"))));

        // Once unhooked, a new start runs as a first instance and is not announced.
        notice.clear();
        UnhookRunOnce(&hooked);
        QProcess third;
        startProgram(third, *dir);
        QVERIFY(!third.waitForFinished(2000));
        QVERIFY(notice.isEmpty());
        third.kill();
        third.waitForFinished();
    }

    // Without a usable runtime folder the guard keeps its files in a private
    // folder of the user's own, never among other users' files in the shared
    // temporary folder; a folder there that is not private leaves it unguarded.
    void noRuntimeFolderKeepsTheGuardPrivate() {
        QTemporaryDir tmp;
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"), tmpdir = qgetenv("TMPDIR");
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_RUNTIME_DIR", runtime);
            if (tmpdir.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", tmpdir);
        });
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", tmp.path().toLocal8Bit());
        // What the runtime folder would fall back to is taken by something else.
        const QString taken =
            QStringLiteral("runtime-") + QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
        writeFile(tmp.filePath(taken), "");
        const QString own = tmp.filePath(QStringLiteral("varnelo-%1").arg(geteuid()));
        {
            SingleInstance first(QStringLiteral("GuardTest")), second(QStringLiteral("GuardTest"));
            QCOMPARE(first.lockPath(), own + QStringLiteral("/GuardTest.lock"));
            QCOMPARE(QFileInfo(own).permissions() & 0x0077, QFile::Permissions());
            QVERIFY(first.acquire());
            QVERIFY(first.listen());
            QVERIFY(!second.acquire());
        }
        QVERIFY(QDir(own).removeRecursively());
        QVERIFY(QDir().mkdir(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                      QFile::ExeOther));
        {
            SingleInstance unguarded(QStringLiteral("GuardTest"));
            QVERIFY(unguarded.lockPath().isEmpty());
            QVERIFY(unguarded.acquire());
            QVERIFY(!unguarded.listen());
        }
        // Nothing of the guard's lies in the shared folder.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{taken});
    }

    // A termination request (SIGTERM at log-off, SIGINT, SIGHUP) closes the bar
    // as the desktop's close does: the place is saved (in whole pixels, so
    // 1234 twips come back as 1230) and the guard is freed.
    void terminationSignalSavesThePlace_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void terminationSignalSavesThePlace() {
        QFETCH(int, signal);
        auto dir = programFolder();
        const QString settings = dir->filePath(QStringLiteral("OptionSet.ini"));
        writeFile(settings, "[Position]\r\nmainx=1234\r\nmainy=1234\r\n[PersonSet]\r\nminisite=1\r\n");
        QProcess p;
        startProgram(p, *dir);
        // The usage-count page is asked for once the bar is up.
        QTRY_VERIFY_WITH_TIMEOUT(m_server.log().contains(QStringLiteral("/Count/V16test.html")), 10000);
        ::kill(static_cast<pid_t>(p.processId()), signal);
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QByteArray text = readFile(settings);
        QVERIFY2(text.contains("mainx=1230\r\nmainy=1230\r\n"), text.constData());
        QVERIFY(!QFile::exists(m_runtime.filePath(QStringLiteral("RunOnce_t4nest.lock"))));
    }

    // A start during the splash: the bar's load closes the splash, which carries
    // the hook, while the notice is still open. The notice goes with the splash
    // and the first instance runs on.
    void hookedWindowClosedWhileTheNoticeIsOpen() {
        auto dir = programFolder();
        Pubstr::setAppPath(dir->path());
        QVERIFY(IsFirstInstance());
        QPointer<QWidget> splash = new QWidget;
        HookRunOnce(splash);

        bool noticeSeen = false;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("RunOnceNotice") && splash) {
                    noticeSeen = true;
                    splash->deleteLater();
                }
        });
        closer.start(50);

        QProcess second;
        startProgram(second, *dir);
        QVERIFY(second.waitForFinished(20000));
        QTRY_VERIFY(noticeSeen);
        QTRY_VERIFY(!splash);
        const auto noticeOpen = [] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            return std::any_of(windows.cbegin(), windows.cend(),
                               [](QWidget* w) { return w->objectName() == QLatin1String("RunOnceNotice"); });
        };
        QTRY_VERIFY(!noticeOpen());

        // The hidden splash that comes back carries the hook; its unhook frees the guard.
        QWidget hidden;
        HookRunOnce(&hidden);
        UnhookRunOnce(&hidden);
    }
};

QTEST_MAIN(TstInstance)
#include "tst_instance.moc"
