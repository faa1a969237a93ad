// The market-watcher window against the data server: the start button at
// load, the stored entries written by the check box and the program choice,
// starting the chosen program without a shell, the links, the bar fitted on
// the timer, and no window opened by a page.

#include "market/Browser.h"
#include "market/Kanpan.h"
#include "market/LinkLabel.h"
#include "runtime/Pubstr.h"
#include "runtime/Twips.h"
#include "shell/clsIniOp.h"
#include "tests/support/DataServer.h"
#include "tests/support/Files.h"
#include "tests/support/RenderProcesses.h"
#include "tests/support/WebEngine.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

class TstKanpan : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void openUrl(const QUrl& url) { m_opened << url.toString(); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_server.isRunning());
        QVERIFY(m_dir.isValid());
        Pubstr::setAppPath(m_dir.path());
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("hosts.ini")),
                          "[Hosts]\r\nInfoHost=" + m_server.hostPort().toUtf8() +
                              "\r\nWebHost=web.test\r\nIcbcHome=http://www.icbc.test/\r\n"));
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "openUrl");
        // A program whose path holds a blank and a ";": it runs as itself, never through a shell.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("my tools;x")));
        m_program = m_dir.filePath(QStringLiteral("my tools;x/run me;now"));
        QVERIFY(writeFile(m_program, QStringLiteral("#!/bin/sh\n: > \"$0.ran\"\n").toUtf8()));
        QFile::setPermissions(m_program, QFile::permissions(m_program) | QFileDevice::ExeOwner);
    }

    void startButtonAtLoad_data() {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<bool>("shown");
        QTest::newRow("nothing stored") << QByteArray() << false;
        QTest::newRow("no program, linknum 1") << QByteArray("linknum=1\r\n") << false;
        QTest::newRow("program, linknum 0")
            << QByteArray("softlink=/opt/mt4/terminal\r\nlinknum=0\r\n") << true;
        QTest::newRow("program, linknum 1")
            << QByteArray("softlink=/opt/mt4/terminal\r\nlinknum=1\r\n") << true;
    }
    void startButtonAtLoad() {
        QFETCH(QByteArray, entries);
        QFETCH(bool, shown);
        QVERIFY(writeFile(settingsFile(), "[System]\r\n" + entries));
        Kanpan* w = openFresh();
        QCOMPARE(w->Command3->isVisible(), shown);
        QVERIFY(!w->Check1->isChecked());
        if (shown)
            QCOMPARE(w->Label2->text(), QStringLiteral("您选择的程序所在路径是：/opt/mt4/terminal"));
        else
            QVERIFY(w->Label2->text().startsWith(
                QStringLiteral("您也可以将您需要的其他工具嵌入在本程序中，如MT4等。")));
        QVERIFY(w->Label2->text().endsWith(shown ? QStringLiteral("terminal")
                                                 : QStringLiteral("修改默认启动项为\"Varnelo看盘器\"。")));
    }

    void checkBoxWritesAtOnce() {
        QVERIFY(writeFile(settingsFile(), "[System]\r\n"));
        Kanpan* w = openFresh();
        QTest::mouseClick(w->Check1, Qt::LeftButton);
        QCOMPARE(entry("linknum"), QStringLiteral("1"));
        QTest::mouseClick(w->Check1, Qt::LeftButton);
        QCOMPARE(entry("linknum"), QStringLiteral("0"));
        QVERIFY(!w->Command3->isVisible());
    }

    void choosingAProgram() {
        QVERIFY(writeFile(settingsFile(), "[System]\r\nlinknum=1\r\n"));
        Kanpan* w = openFresh();
        QCOMPARE(w->CommonDialog1->windowTitle(), QStringLiteral("请您选择需要嵌入的应用程序"));
        // Closing the dialog without a choice: a message, nothing written.
        const QByteArray before = readFile(settingsFile());
        answerDialog(w, QString());
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        QCOMPARE(w->Label2->text(), QStringLiteral("您未选择任何程序，请重新选择！"));
        QCOMPARE(readFile(settingsFile()), before);
        QVERIFY(!w->Command3->isVisible());
        // A choice with the box unticked writes the path and linknum 0, though the file held 1.
        answerDialog(w, m_program);
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        QCOMPARE(w->Label2->text(), QStringLiteral("您选择的程序所在路径是：") + m_program);
        QCOMPARE(entry("softlink"), m_program);
        QCOMPARE(entry("linknum"), QStringLiteral("0"));
        QVERIFY(w->Command3->isVisible());
        // Closing the dialog after a choice applies that choice again, with the box's state now.
        clsIniOp ini;
        ini.setInipath(settingsFile());
        QVERIFY(
            ini.Setstr(QStringLiteral("System"), QStringLiteral("softlink"), QStringLiteral("/elsewhere")));
        w->Check1->click();
        answerDialog(w, QString());
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        QCOMPARE(entry("softlink"), m_program);
        QCOMPARE(entry("linknum"), QStringLiteral("1"));
    }

    void startButtonRunsTheStoredProgram() {
        QVERIFY(writeFile(settingsFile(), "[System]\r\nsoftlink=/opt/mt4/terminal\r\nlinknum=0\r\n"));
        Kanpan* w = openFresh();
        // Read at the click: the file changed after the window opened.
        clsIniOp ini;
        ini.setInipath(settingsFile());
        QVERIFY(ini.Setstr(QStringLiteral("System"), QStringLiteral("softlink"), m_program));
        QFile::remove(m_program + QStringLiteral(".ran"));
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QTRY_VERIFY(QFile::exists(m_program + QStringLiteral(".ran")));
        // A program that is not there: nothing happens, the window stays as it was.
        QVERIFY(ini.Setstr(QStringLiteral("System"), QStringLiteral("softlink"),
                           m_dir.filePath(QStringLiteral("gone"))));
        const QString label = w->Label2->text();
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QCOMPARE(w->Label2->text(), label);
        QVERIFY(w->isVisible());
    }

    void linksAndColours() {
        Kanpan* w = openFresh();
        const QColor red(255, 0, 0);
        for (LinkLabel* l : {w->Label1, w->Label3, w->Label4})
            QCOMPARE(l->palette().color(QPalette::WindowText), red);
        m_opened.clear();
        QTest::mouseClick(w->Label1, Qt::LeftButton);
        QTest::mouseClick(w->Label3, Qt::LeftButton);
        QTest::mouseClick(w->Label4, Qt::LeftButton);
        QCOMPARE(m_opened, (QStringList{QStringLiteral("http://www.icbc.test/"),
                                        QStringLiteral("http://web.test/kiv/MSJavaVM.zip"),
                                        QStringLiteral("http://web.test/kiv/kanpanhelp.html")}));
        // Pressed, the download link turns dark blue until the mouse moves over the window.
        QCOMPARE(w->Label3->palette().color(QPalette::WindowText), QColor(0x0D, 0x40, 0x9B));
        // Over the browser nothing changes; over the header (the window's own surface) it turns red.
        for (const QPointF at : {QPointF(5, 300), QPointF(5, 5)}) {
            QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(w, &move);
            if (at.y() == 300)
                QCOMPARE(w->Label3->palette().color(QPalette::WindowText), QColor(0x0D, 0x40, 0x9B));
        }
        QCOMPARE(w->Label3->palette().color(QPalette::WindowText), red);
    }

    void timerFitsBrowserAndBar() {
        Kanpan* w = openFresh();
        QCOMPARE(w->Timer1->interval(), 200);
        // Browser: outer width + 130 twips, outer height - 1950 (never below nothing); the bar
        // covers its last 40 twips and is as wide as the window.
        const auto check = [w] {
            const QRect outer = w->frameGeometry();
            const int width = outer.width() * 15, height = qMax(0, outer.height() * 15 - 1950);
            return w->WebBrowser1->geometry() ==
                       QRect(0, 60, twips::toPx(width + 130), twips::toPx(height)) &&
                   w->Frame2->geometry() == QRect(0, twips::toPx(900 + height - 40), outer.width(), 41);
        };
        w->resize(800, 600);
        QTRY_VERIFY_WITH_TIMEOUT(check(), 500);
        QVERIFY(w->WebBrowser1->width() > w->width());
        w->resize(300, 100);
        QTRY_VERIFY_WITH_TIMEOUT(check(), 500);
        QCOMPARE(w->WebBrowser1->height(), 0);
    }

    void pageOpensNoWindow() {
        m_server.control(QStringLiteral("clearlog=1"));
        Kanpan* w = openFresh();
        QSignalSpy loaded(w->WebBrowser1, &BrowserView::loadFinished);
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 30000);
        QVERIFY(m_server.log().contains(QLatin1String("GET /Page/Kanpanqi.html ")));
        const int windowsBefore = QApplication::topLevelWidgets().size();
        w->WebBrowser1->load(QUrl(m_server.url(QStringLiteral("/probe/popup.html"))));
        QTRY_VERIFY_WITH_TIMEOUT(m_server.log().contains(QLatin1String("what=popup")), 30000);
        QTest::qWait(300);
        const QString log = m_server.log();
        QVERIFY2(log.contains(QLatin1String("what=popup&got= ")), qPrintable(log));
        QVERIFY2(!log.contains(QLatin1String("/probe/opened.html")), qPrintable(log));
        QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
        QCOMPARE(w->WebBrowser1->url().path(), QStringLiteral("/probe/popup.html"));
    }

    void closeSetsTheFlag() {
        Pubstr::topmostAllowed = -1;
        Kanpan* w = openFresh();
        QTRY_COMPARE(Pubstr::topmostAllowed, int16_t(0));
        QPointer<Kanpan> old(w);
        w->close();
        QCOMPARE(Pubstr::topmostAllowed, int16_t(-1));
        QTRY_VERIFY(!old);
        VARNELO_VERIFY_BROWSER_GONE();
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }

private:
    QString settingsFile() const { return m_dir.filePath(QStringLiteral("OptionSet.ini")); }
    QString entry(const char* key) const {
        clsIniOp ini;
        ini.setInipath(settingsFile());
        return ini.Getstr(QStringLiteral("System"), QLatin1String(key), QString());
    }
    // The window as a new opening makes it.
    Kanpan* openFresh() {
        if (windows::isLoaded<Kanpan>()) {
            QPointer<Kanpan> old = windows::get<Kanpan>();
            windows::unload<Kanpan>();
            if (!QTest::qWaitFor([&old] { return old.isNull(); }, 5000)) return nullptr;
        }
        return windows::show<Kanpan>();
    }
    // Answers the next file dialog once it shows: chooses `file`, or closes it when empty.
    void answerDialog(Kanpan* w, const QString& file) {
        auto* poll = new QTimer(w);
        connect(poll, &QTimer::timeout, w, [w, file, poll] {
            QFileDialog* d = w->CommonDialog1;
            if (!d->isVisible()) return;
            poll->deleteLater();
            poll->stop();
            if (file.isEmpty()) {
                d->reject();
            } else {
                // Typed into the file name box, as the user would.
                auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (name) name->setText(file);
                QMetaObject::invokeMethod(d, "accept");
            }
        });
        poll->start(20);
    }

    DataServer m_server;
    QTemporaryDir m_dir;
    QString m_program;
    QStringList m_opened;
};

VARNELO_WEBENGINE_TEST_MAIN(TstKanpan)
#include "tst_kanpan.moc"
