// Asking a running Varnelo window to close, on a real X server (run by
// on_x11.sh): the window of that title gets the close request after Yes;
// No ends the updater.

#include "updater/frmMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {
class MainWindow : public QWidget {
public:
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent* e) override {
        ++closeRequests;
        e->ignore();
    }
};
} // namespace

class TstCheckMain : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void yesClosesTheMainWindow() {
        MainWindow main;
        main.setWindowTitle(QStringLiteral("Varnelo"));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        frmMain w;
        bool ended = false;
        w.endProgram = [&] { ended = true; };
        QStringList asked;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked << box->windowTitle() + QLatin1Char('|') + box->text();
                box->button(QMessageBox::Yes)->click();
            }
        });
        timer.start(30);
        w.checkMainProgram();
        QCOMPARE(asked, QStringList{QStringLiteral(
                            "升级提示|为了能够更加稳定地使用本升级程序,请点击[确定]按钮关闭主程序!")});
        QTRY_COMPARE(main.closeRequests, 1);
        QVERIFY(!ended);
    }

    void noEndsTheUpdater() {
        MainWindow main;
        main.setWindowTitle(QStringLiteral("Varnelo"));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        frmMain w;
        w.show();
        bool ended = false;
        w.endProgram = [&] { ended = true; };
        QStringList asked;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked << box->text();
                if (QAbstractButton* no = box->button(QMessageBox::No))
                    no->click();
                else
                    box->button(QMessageBox::Ok)->click();
            }
        });
        timer.start(30);
        w.checkMainProgram();
        QCOMPARE(asked.value(1), QStringLiteral("主程序未能关闭,升级程序无法运行"));
        QVERIFY(ended);
        QCOMPARE(main.closeRequests, 0);
    }
};

QTEST_MAIN(TstCheckMain)
#include "tst_checkmain.moc"
