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
    // The answer given to the question; every box's title and text is noted.
    void answer_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes closes the main window") << true;
        QTest::newRow("no ends the updater") << false;
    }
    void answer() {
        QFETCH(bool, yes);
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
                asked << box->windowTitle() + QLatin1Char('|') + box->text();
                if (QAbstractButton* b = box->button(yes ? QMessageBox::Yes : QMessageBox::No))
                    b->click();
                else
                    box->button(QMessageBox::Ok)->click();
            }
        });
        timer.start(30);
        w.checkMainProgram();
        QStringList expected{
            QStringLiteral("升级提示|为了能够更加稳定地使用本升级程序,请点击[确定]按钮关闭主程序!")};
        if (!yes) expected << QStringLiteral("升级提示|主程序未能关闭,升级程序无法运行");
        QCOMPARE(asked, expected);
        if (yes) QTRY_COMPARE(main.closeRequests, 1);
        QCOMPARE(main.closeRequests, yes ? 1 : 0);
        QCOMPARE(ended, !yes);
    }
};

QTEST_MAIN(TstCheckMain)
#include "tst_checkmain.moc"
