// The bar's mouse events on the real window (offscreen), delivered to the
// window by position as the platform delivers them: the three buttons and the
// labels keep their events to themselves, the information button's hover picture, the
// opacity the settings slider gives, and the close request, which takes the
// other windows along.

#include "../support/DataServer.h"
#include "../support/Files.h"
#include "../support/WebEngine.h"
#include "bars/Bars.h"
#include "feed/GetData.h"
#include "market/MiniSite.h"
#include "market/Zonghe.h"
#include "runtime/Pubstr.h"
#include "settings/DisplayPage.h"
#include "settings/HotkeySet.h"
#include "settings/SetOption.h"
#include "settings/Zhuanhuan.h"
#include "shell/AboutKiv.h"
#include "shell/Cpanel.h"
#include "shell/Floater.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// A point of the bar's bare background, clear of every label and button.
constexpr QPoint background(140, 5);

// Checks isLoaded first because windows::get loads a window that is not yet loaded, and that would
// change what the later checks see.
template <class T> bool shown() {
    return windows::isLoaded<T>() && windows::get<T>()->isVisible();
}

// Sorted so that the comparison with a fixed list does not depend on the order of loading.
QStringList loadedWindows() {
    QStringList names;
    for (Form* f : windows::loaded())
        names << f->objectName();
    names.sort();
    return names;
}

} // namespace

class TstBarEvents : public QObject {
    Q_OBJECT
    DataServer m_server;
    QTemporaryDir m_dir;
    QStringList m_opened;

    Floater* bar() { return windows::get<Floater>(); }
    QWindow* window() { return bar()->windowHandle(); }
    bool menuShown() { return windows::isLoaded<AboutKiv>() && windows::get<AboutKiv>()->mpop->isVisible(); }

public Q_SLOTS:
    // Must be a slot because QDesktopServices::setUrlHandler calls it by name; each https URL the
    // bar opens is recorded here and never reaches a browser.
    void openUrl(const QUrl& url) { m_opened << url.toString(); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_server.isRunning());
        Pubstr::setAppPath(m_dir.path());
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toLocal8Bit());
        // Points the data, web and ICBC hosts at the local test server, so every request the bar
        // makes goes to it.
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("hosts.ini")),
                          m_server.hostsIni({"DataHost", "WebHost", "IcbcHost"})));
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
        Pubstr::trayicon = QStringLiteral("0");
        Pubstr::alphano = QStringLiteral("255");
        Pubstr::bank = QStringLiteral("icbc");
        Floater* b = bar();
        // With both timers stopped, only the test's own pointer moves and clicks act on the bar.
        b->Timer3->stop(); // no docking: the test moves the pointer over the bar only
        b->Timer6->stop();
        b->move(300, 200);
        QVERIFY(QTest::qWaitForWindowExposed(b));
    }

    // Removes the https handler registered in initTestCase once every test has run.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    void buttonsKeepTheirEvents_data() {
        QTest::addColumn<QString>("area");
        QTest::addColumn<bool>("doubleClick"); // else a right click
        QTest::addColumn<QString>("outcome");
        // A row names a child by object name, or gives an empty string for the bare background;
        // outcome is the one window, browser call or menu expected to appear, empty for none.
        QTest::newRow("information, double click") << "Image1" << true << "MiniSite";
        QTest::newRow("logo link, double click") << "Image2" << true << "browser";
        QTest::newRow("panel, double click") << "Image3" << true << "Cpanel";
        QTest::newRow("information, right click") << "Image1" << false << "";
        QTest::newRow("logo link, right click") << "Image2" << false << "";
        QTest::newRow("panel, right click") << "Image3" << false << "";
        QTest::newRow("buying price, double click") << "Linprice" << true << "";
        QTest::newRow("buying price, right click") << "Linprice" << false << "";
        QTest::newRow("selling price, right click") << "Loutprice" << false << "menu";
        QTest::newRow("background, double click") << "" << true << "Zonghe";
        QTest::newRow("background, right click") << "" << false << "menu";
    }
    void buttonsKeepTheirEvents() {
        QFETCH(QString, area);
        QFETCH(bool, doubleClick);
        QFETCH(QString, outcome);
        Floater* b = bar();
        // Reset for every row, so that only the Zonghe row, whose window sets it to 0, sees a
        // change.
        Pubstr::topmostAllowed = -1;
        m_opened.clear();
        QTest::mouseMove(window(), background); // brings up the logo link
        QVERIFY(b->Image2->isVisible());
        const QWidget* target = area.isEmpty() ? nullptr : b->findChild<QWidget*>(area);
        const QPoint at = target ? target->geometry().center() : background;
        // Proves that the point hits the named widget, or no child at all for the background, so
        // the event lands where the row means it to.
        QCOMPARE(b->childAt(at), target);
        if (doubleClick)
            QTest::mouseDClick(window(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(window(), Qt::RightButton, {}, at);

        QCOMPARE(shown<MiniSite>(), outcome == "MiniSite");
        QCOMPARE(shown<Cpanel>(), outcome == "Cpanel");
        QCOMPARE(m_opened.size(), outcome == "browser" ? 1 : 0);
        QCOMPARE(shown<Zonghe>(), outcome == "Zonghe");
        QCOMPARE(Pubstr::topmostAllowed, int16_t(outcome == "Zonghe" ? 0 : -1));
        QCOMPARE(menuShown(), outcome == "menu");
    }
    // Runs after every row: unloads the windows a row may open and hides the menu, then waits 10
    // ms so that queued events drain before the next row.
    void cleanup() {
        windows::unload<MiniSite>();
        windows::unload<Cpanel>();
        windows::unload<Zonghe>();
        if (windows::isLoaded<AboutKiv>()) windows::get<AboutKiv>()->mpop->hide();
        QTest::qWait(10);
    }

    void informationButtonHover() {
        Floater* b = bar();
        const QPoint button = b->Image1->geometry().center();
        const QImage hover = QImage(QStringLiteral(":/bitmap/107.bmp")).convertToFormat(QImage::Format_RGB32);
        // The hover picture is 16 by 15 pixels and must come back unchanged from the label's
        // pixmap.
        QCOMPARE(hover.size(), QSize(16, 15));
        QTest::mouseMove(window(), background);
        QVERIFY(b->Image1->pixmap().isNull());
        QTest::mouseMove(window(), button);
        QCOMPARE(b->Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32), hover);
        // A move of a few pixels that stays inside the button keeps the hover picture.
        QTest::mouseMove(window(), button + QPoint(3, 2));
        QVERIFY(!b->Image1->pixmap().isNull());
        QTest::mouseMove(window(), background);
        QVERIFY(b->Image1->pixmap().isNull());
    }

    void sliderOpacity_data() {
        QTest::addColumn<int>("slider");
        QTest::addColumn<int>("alpha");
        // The expected values are about slider times 2.55: 76.5 and 178.5 go to the even 76 and
        // 178, while the row name says the value for 50 falls just below a half and gives 127.
        QTest::newRow("30: a half, to even") << 30 << 76;
        QTest::newRow("50: just below a half") << 50 << 127;
        QTest::newRow("70: a half, to even") << 70 << 178;
        QTest::newRow("100") << 100 << 255;
        QTest::newRow("0") << 0 << 0;
    }
    void sliderOpacity() {
        QFETCH(int, slider);
        QFETCH(int, alpha);
        SetOption* dialog = windows::get<SetOption>();
        QSlider* s = dialog->Picture2->Slider1;
        s->setValue(slider);
        // The pointer moving over the slider stores the opacity and gives it to the bar.
        const QPointF over = s->rect().center();
        // Built by hand and sent straight to the slider, since this handler needs no routing by
        // position.
        QMouseEvent move(QEvent::MouseMove, over, s->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(s, &move);
        // Reads back what the handler wrote to OptionSet.ini in the application directory.
        const QSettings ini(m_dir.filePath(QStringLiteral("OptionSet.ini")), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("PersonSet/alphano")).toString(), QString::number(alpha));
        // The window opacity, scaled back to 0 to 255, must equal the stored value.
        QCOMPARE(qRound(bar()->windowOpacity() * 255), alpha);
    }

    // Last: the platform's close request unloads the bar and the windows it takes along.
    void closeRequestTakesTheWindowsAlong() {
        Floater* b = bar();
        // 240 by 120 pixels is expected to be stored as 3600 and 1800, at 15 twips to the pixel.
        b->move(240, 120);
        windows::show<Zonghe>();
        windows::get<MiniSite>()->show();
        // Shows the thin Dmeizhi bar, whose presence is checked next.
        bars::boxChanged(0, true); // a thin bar under the main bar, following it
        QVERIFY(shown<Dmeizhi>());
        windows::show<Cpanel>();
        windows::show<Zhuanhuan>();
        // windows::get loads these three without showing them, so the close also has to deal with
        // windows that are loaded but hidden.
        windows::get<GetData>();
        windows::get<SetOption>();
        windows::get<AboutKiv>();
        // The hot-key window is expected to be loaded already by this point, without the test
        // loading it.
        QVERIFY(windows::isLoaded<HotkeySet>());

        QCloseEvent close;
        // A close event sent to the QWindow, as the platform would send it when asked to close.
        QCoreApplication::sendEvent(window(), &close);
        // What stays: the hot-key window, the About box and the settings dialog, which keeps itself; all
        // hidden.
        const QStringList left{"AboutKiv", "HotkeySet", "SetOption"};
        QCOMPARE(loadedWindows(), left);
        for (Form* f : windows::loaded())
            QVERIFY2(!f->isVisible(), qPrintable(f->objectName()));
        const QSettings ini(m_dir.filePath(QStringLiteral("OptionSet.ini")), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("Position/mainx")).toString(), QStringLiteral("3600"));
        QCOMPARE(ini.value(QStringLiteral("Position/mainy")).toString(), QStringLiteral("1800"));
        // Nothing left behind brings a bar back.
        QTest::qWait(300);
        QCOMPARE(loadedWindows(), left);
    }
};

VARNELO_WEBENGINE_TEST_MAIN(TstBarEvents)
#include "tst_barevents.moc"
