// The settings dialog on a real X server with a window manager: the pointer
// moving over the opacity slider stores the opacity and sets the main bar's
// window opacity as the X server holds it. With VARNELO_SHOTS set, it also
// takes a picture of each of the five pages.

#include "runtime/Pubstr.h"
#include "settings/DisplayPage.h"
#include "settings/HoldingsPage.h"
#include "settings/SetOption.h"
#include "shell/Floater.h"
#include "shell/SettingsFile.h"
#include "tests/support/DataServer.h"
#include "tests/support/Files.h"
#include "tests/support/Xdo.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The bar's opacity as the window carries it for the compositor, 0..255; -1 when not set.
int xOpacity(WId window) {
    // Reads _NET_WM_WINDOW_OPACITY through xprop and scales the 32-bit value to 0..255, so
    // 0xffffffff gives 255 and 0 gives 0.
    QProcess p;
    p.start(QStringLiteral("xprop"),
            {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_WINDOW_OPACITY")});
    // -1 when xprop does not finish within 5 s, when there is no '=' in its output (the property
    // is not set), or when the value after it does not parse.
    if (!p.waitForFinished(5000)) return -1;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const qsizetype eq = out.indexOf(QLatin1Char('='));
    if (eq < 0) return -1;
    bool ok = false;
    const double value = out.mid(eq + 1).trimmed().toDouble(&ok);
    return ok ? qRound(value / 0xffffffffu * 255) : -1;
}
} // namespace

// initTestCase sets up the files and the Pubstr values before any window is created;
// pointerOverSliderSetsOpacity then opens the bar and the dialog, and cleanupTestCase removes
// both.
class TestSetOptionX11 : public QObject {
    Q_OBJECT
    DataServer m_server;
    QTemporaryDir m_dir;

    // Finds "\r\nkey=" in the settings file and returns the rest of that line; for alphano the
    // offset 7 + 3 skips the CRLF, the key and the '='. A key that is missing, or that stands on
    // the file's first line, gives an empty string.
    QString stored(const QString& key) const {
        const QString text = QString::fromUtf8(readFile(m_dir.filePath(settingsfile::fileName)));
        const qsizetype at = text.indexOf(QStringLiteral("\r\n") + key + u'=');
        return at < 0 ? QString() : text.mid(at + key.size() + 3).section(QStringLiteral("\r\n"), 0, 0);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_server.isRunning());
        Pubstr::setAppPath(m_dir.path());
        writeFile(m_dir.filePath(QStringLiteral("hosts.ini")),
                  "[Hosts]\r\nDataHost=" + m_server.hostPort().toUtf8() + "\r\n");
        // The default settings text plus a [Position] section that places the main bar at
        // 1500,1500.
        writeFile(m_dir.filePath(settingsfile::fileName),
                  settingsfile::defaultText() + "[Position]\r\nmainx=1500\r\nmainy=1500\r\n");
        using namespace Pubstr;
        pricese = datase = QStringLiteral("2");
        bank = QStringLiteral("icbc");
        showtype = QStringLiteral("3");
        bgstyle = QStringLiteral("blue");
        banklogo = QStringLiteral("1");
        alwaystop = trayicon = trayprice = QStringLiteral("0");
        // 225 is the opacity the bar must show once it opens.
        alphano = QStringLiteral("225");
        minisite = QStringLiteral("1");
    }

    void pointerOverSliderSetsOpacity() {
        Floater* bar = windows::get<Floater>();
        QVERIFY(QTest::qWaitForWindowExposed(bar));
        QTRY_COMPARE(xOpacity(bar->winId()), 225);
        SetOption* d = windows::show<SetOption>();
        d->move(300, 200);
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QSlider* slider = d->Picture2->Slider1;
        // A change without the pointer only enables Apply.
        slider->setValue(40);
        QTest::qWait(200);
        QCOMPARE(xOpacity(bar->winId()), 225);
        QCOMPARE(stored(QStringLiteral("alphano")), QStringLiteral("225"));
        // A point 5 pixels from the slider's right end, at mid height.
        const QPoint over = slider->mapToGlobal(QPoint(slider->width() - 5, slider->height() / 2));
        xdo({QStringLiteral("mousemove"), QString::number(over.x()), QString::number(over.y())});
        // The pointer's arrival writes 102 both to the file and to the bar's X property, but
        // Pubstr::alphano keeps 225, and Apply is still enabled.
        QTRY_COMPARE(stored(QStringLiteral("alphano")), QStringLiteral("102"));
        QTRY_COMPARE(xOpacity(bar->winId()), 102);
        QCOMPARE(Pubstr::alphano, QStringLiteral("225"));
        QVERIFY(d->yingyong->isEnabled());
    }

    void pagePictures() {
        const QString shots = qEnvironmentVariable("VARNELO_SHOTS");
        if (shots.isEmpty()) QSKIP("pictures only when VARNELO_SHOTS names a folder");
        // The grabs copy a region of the screen, so the bar must not show over the dialog.
        windows::get<Floater>()->hide();
        SetOption* d = windows::show<SetOption>();
        d->move(30, 30);
        // Parks the pointer away from the dialog placed at 30,30.
        xdo({QStringLiteral("mousemove"), QStringLiteral("1000"), QStringLiteral("700")});
        // Fills fields 1..3 and 11..13 of Picture3, so the holdings page shows numbers in its
        // picture.
        for (int n = 1; n <= 3; ++n) {
            d->Picture3->Text(n)->setText(QStringList{"10", "20", "5"}.at(n - 1));
            d->Picture3->Text(n + 10)->setText(QStringList{"228.50", "231.20", "226.90"}.at(n - 1));
        }
        const char* names[5] = {"display", "quotes", "bars", "holdings", "proxy"};
        // Image(k) opens page k, and names[k - 1] names its file.
        for (int k = 1; k <= 5; ++k) {
            QTest::mouseClick(d->Image(k), Qt::LeftButton);
            QTest::qWait(700);
            const QRect frame = d->frameGeometry();
            d->screen()
                ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                .save(shots + QStringLiteral("/settings-%1.png").arg(QLatin1String(names[k - 1])));
        }
    }

    void cleanupTestCase() {
        // Deletes the dialog only when it is loaded, then unloads the bar.
        if (windows::isLoaded<SetOption>()) delete windows::get<SetOption>();
        windows::unload<Floater>();
    }
};

QTEST_MAIN(TestSetOptionX11)
#include "tst_setoption_x11.moc"
