// What the user clicks around the bar, on real windows (offscreen): the tray
// icon and its tip, the popup menu and its items, the bar's copy command,
// the function panel, and the exit.

#include "../support/Files.h"
#include "alarms/DealRecord.h"
#include "alarms/PriceRing.h"
#include "market/Guzhi.h"
#include "market/Kanpan.h"
#include "market/Zixun.h"
#include "market/Zonghe.h"
#include "market/Zoushi.h"
#include "runtime/Pubstr.h"
#include "runtime/Twips.h"
#include "settings/HotkeySet.h"
#include "settings/SetOption.h"
#include "settings/Zhuanhuan.h"
#include "shell/AboutKiv.h"
#include "shell/BarQuoteText.h"
#include "shell/Cpanel.h"
#include "shell/Floater.h"
#include "shell/MenuQuoteText.h"
#include "shell/TrayTip.h"
#include "toolkit/cTray.h"

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The test functions share one bar, one About box and one program folder, and they run in
// declaration order. Each test leaves state that the next ones use.
class TstTrayMenu : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Collects the addresses the program hands to QDesktopServices, which openUrl catches in place
    // of a browser.
    QStringList m_opened;

    // windows::get loads the bar on first use, so the first call creates it together with its tray
    // icon.
    Floater* bar() { return windows::get<Floater>(); }
    // The tray icon that cTray keeps for the bar's Picture1 widget.
    QSystemTrayIcon* icon() { return cTray::iconOf(bar()->Picture1); }
    QString clipboard() { return QGuiApplication::clipboard()->text(); }

    // A program that leaves a mark in the test folder when it runs.
    QString markingProgram(const QString& name) {
        // The script creates path.ran when it runs. The owner execute bit lets the program start
        // it directly.
        const QString path = m_dir.filePath(name);
        writeFile(path, QStringLiteral("#!/bin/sh\n: > '%1.ran'\n").arg(path).toUtf8());
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    }
    bool ran(const QString& path) {
        // Polls for the mark up to 100 times at 20 ms, about two seconds, because the started
        // script runs in a process of its own.
        for (int i = 0; i < 100 && !QFile::exists(path + QStringLiteral(".ran")); ++i)
            QTest::qWait(20);
        return QFile::exists(path + QStringLiteral(".ran"));
    }

    // Hides a window only if it is already loaded, so closing never loads a window just to hide
    // it.
    template <class T> void closeWindow() {
        if (windows::isLoaded<T>()) windows::get<T>()->hide();
    }

public Q_SLOTS:
    // This has to be a slot, because QDesktopServices calls the handler by its method name.
    void openUrl(const QUrl& url) { m_opened << url.toString(); }

private Q_SLOTS:
    void initTestCase() {
        // The program folder is the test folder, so hosts.ini, OptionSet.ini and the scripts
        // written below sit where the program looks for them.
        Pubstr::setAppPath(m_dir.path());
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toLocal8Bit());
        QVERIFY(
            writeFile(m_dir.filePath(QStringLiteral("hosts.ini")),
                      "[Hosts]\r\nWebHost=web.test\r\nHomePage=http://home.test/\r\nIcbcHost=icbc.test\r\n"
                      "IcbcVipHost=vip.icbc.test\r\nBocHost=boc.test\r\nCcbHost=ccb.test\r\n"));
        // Both schemes go to openUrl, so no real browser starts and the tests can check the exact
        // addresses.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "openUrl");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
        // Fixed prices and settings keep the tray tip and the copied texts predictable.
        Pubstr::trayicon = QStringLiteral("1");
        Pubstr::trayprice = QStringLiteral("1");
        Pubstr::alphano = QStringLiteral("255");
        Pubstr::bank = QStringLiteral("icbc");
        Pubstr::showtype = QStringLiteral("1");
        Pubstr::cnycha = QStringLiteral("0.4");
        Pubstr::usdcha = 1.5;
        Pubstr::icbcCny = 231.25;
        Pubstr::icbcCnyOpen = 230.02;
        Pubstr::icbcUsd = 1098.5;
        Pubstr::icbcUsdOpen = 1090.0;
        // With Timer3 stopped the bar does not dock on its own. panelPlacement starts it again to
        // test docking.
        bar()->Timer3->stop();
        bar()->Timer5->stop(); // the test drives the refreshes
        // A fixed place keeps the bar on screen for the clicks and for the panel position checks.
        bar()->move(300, 200);
    }

    void trayIcon() {
        // The load adds the icon with the product name.
        QVERIFY(icon());
        QVERIFY(icon()->isVisible());
        QCOMPARE(cTray::tipOf(bar()->Picture1), QStringLiteral("Varnelo"));
        QSystemTrayIcon* first = icon();
        // The price labels are set by hand, and TuoPrice builds the tip from them.
        bar()->Linprice->setText(QStringLiteral("230.85"));
        bar()->Loutprice->setText(QStringLiteral("231.65"));
        // Every refresh makes a new tray object; they all address the one icon.
        for (int i = 0; i < 5; ++i)
            bar()->TuoPrice();
        QCOMPARE(icon(), first);
        // A single QSystemTrayIcon child under Picture1 shows that the new cTray objects reuse the
        // icon and do not add one each.
        QCOMPARE(bar()->Picture1->findChildren<QSystemTrayIcon*>().size(), 1);
        QCOMPARE(cTray::tipOf(bar()->Picture1), traytip::tipText());
        // With the bank and showtype set in initTestCase, the tip starts with the bank line and
        // the buying price taken from Linprice.
        QVERIFY(cTray::tipOf(bar()->Picture1).startsWith(QStringLiteral("工商银行本币金\r\n买入价：230.85")));
        // An icon the notification area dropped is back at the next refresh.
        icon()->hide();
        bar()->TuoPrice();
        QVERIFY(icon()->isVisible());

        // Tray prices off: the product name, the mark's tooltip untouched.
        bar()->Uord->setToolTip(QStringLiteral("feed"));
        Pubstr::trayprice = QStringLiteral("0");
        bar()->TuoPrice();
        QCOMPARE(cTray::tipOf(bar()->Picture1), QStringLiteral("Varnelo"));
        QCOMPARE(bar()->Uord->toolTip(), QStringLiteral("feed"));
        // The middle view writes the mark's tooltip.
        Pubstr::trayprice = QStringLiteral("1");
        // showtype 3 selects the middle view, which also writes Uord's tooltip.
        Pubstr::showtype = QStringLiteral("3");
        bar()->Linprice->setText(QStringLiteral("231.25"));
        bar()->Loutprice->setText(QStringLiteral("1098.50"));
        bar()->TuoPrice();
        QVERIFY(bar()->Uord->toolTip().startsWith(QStringLiteral("【最高价：")));
        Pubstr::showtype = QStringLiteral("1");

        // Switched off: removed, and a refresh does not bring it back while the setting says no icon.
        bar()->delTray();
        Pubstr::trayicon = QStringLiteral("0");
        // delTray hides the icon but keeps the object, so icon() still finds it.
        QVERIFY(!icon()->isVisible());
        bar()->TuoPrice();
        QVERIFY(!icon()->isVisible());
        Pubstr::trayicon = QStringLiteral("1");
        bar()->addTray();
        QVERIFY(icon()->isVisible());
        // addTray shows the same object again instead of creating a new one.
        QCOMPARE(icon(), first);
    }

    void trayTipField() {
        QWidget window;
        // A cTray on a plain window tests the icon and tip rules apart from the bar.
        cTray tray;
        tray.AddTrayIcon(&window);
        tray.SetTrayIcon(QIcon()); // no icon: nothing changes, nothing shows
        QVERIFY(!cTray::iconOf(&window)->isVisible());
        tray.SetTrayIcon(bar()->windowIcon());
        QVERIFY(cTray::iconOf(&window)->isVisible());
        // 127 GBK bytes fit; a longer tip is cut before the character that does not fit whole.
        const QString fits = QStringLiteral("a") + QString(63, QChar(0x4e2d));
        tray.SetTrayTip(fits);
        QCOMPARE(cTray::tipOf(&window), fits);
        tray.SetTrayTip(QStringLiteral("ab") + QString(63, QChar(0x4e2d)));
        // ab plus 63 characters is 128 bytes. The last character is dropped whole, which leaves
        // 126 bytes.
        QCOMPARE(cTray::tipOf(&window), QStringLiteral("ab") + QString(62, QChar(0x4e2d)));
        // A tip is shown as written, never as markup.
        tray.SetTrayTip(QStringLiteral("<b>231.25</b>"));
        QCOMPARE(cTray::tipOf(&window), QStringLiteral("<b>231.25</b>"));
        // tipOf returns the tip as it was set, while the icon's own tooltip holds it escaped, so
        // the angle brackets show as text.
        QVERIFY(cTray::iconOf(&window)->toolTip().contains(QStringLiteral("&lt;b&gt;")));
        tray.SetTrayTip(QString());
        // An empty tip clears the tooltip.
        QCOMPARE(cTray::iconOf(&window)->toolTip(), QString());
        // Releasing the object leaves the icon in place.
        {
            cTray other;
            other.AddTrayIcon(&window);
        }
        // other's destructor ran at the end of the block, and the icon is still shown.
        QVERIFY(cTray::iconOf(&window)->isVisible());
        tray.DelTrayIcon();
        QVERIFY(!cTray::iconOf(&window)->isVisible());
    }

    void trayClicks() {
        // With no About box at the start, the test can see which click loads it.
        windows::unload<AboutKiv>();
        QCoreApplication::processEvents();
        // A left single click does nothing of its own.
        Q_EMIT icon()->activated(QSystemTrayIcon::Trigger);
        QVERIFY(!windows::isLoaded<AboutKiv>());
        QVERIFY(!windows::isLoaded<Zonghe>());
        // The right button opens the menu; the About box that holds it stays hidden.
        Q_EMIT icon()->activated(QSystemTrayIcon::Context);
        QVERIFY(windows::isLoaded<AboutKiv>());
        AboutKiv* about = windows::get<AboutKiv>();
        QVERIFY(!about->isVisible());
        QVERIFY(about->mpop->isVisible());
        about->mpop->hide();
        // A left double click shows the market window.
        Q_EMIT icon()->activated(QSystemTrayIcon::DoubleClick);
        QVERIFY(windows::isLoaded<Zonghe>() && windows::get<Zonghe>()->isVisible());
        closeWindow<Zonghe>();
        // Closing the About box and popping the menu up again works.
        about->show();
        // Closing the About box unloads it. The next right click loads a fresh one with its menu.
        about->close();
        QCoreApplication::processEvents();
        QVERIFY(!windows::isLoaded<AboutKiv>());
        Q_EMIT icon()->activated(QSystemTrayIcon::Context);
        QVERIFY(windows::get<AboutKiv>()->mpop->isVisible());
        QVERIFY(!windows::get<AboutKiv>()->isVisible());
        windows::get<AboutKiv>()->mpop->hide();
    }

    void menuEntries() {
        AboutKiv* about = windows::get<AboutKiv>();
        QCOMPARE(about->windowTitle(), QStringLiteral("关于Varnelo"));
        QCOMPARE(about->Label7->text(), QStringLiteral("当前程序版本：1.6 正式版  2009.12.21"));
        // The 31 entries in order. An empty caption marks a separator.
        const QStringList captions{"系统设置",
                                   "",
                                   "美元人民币换算",
                                   "",
                                   "计算器",
                                   "",
                                   "综合看盘",
                                   "",
                                   "［复制行情］",
                                   "工商银行价格",
                                   "建设银行价格",
                                   "中国银行价格",
                                   "国际黄金价格",
                                   "美元指数",
                                   "原油价格",
                                   "",
                                   "登陆网银",
                                   "工商银行",
                                   "建设银行",
                                   "中国银行",
                                   "工行 VIP",
                                   "",
                                   "老板键设置",
                                   "",
                                   "Pello官方网站",
                                   "",
                                   "使用帮助",
                                   "",
                                   "检查升级",
                                   "",
                                   "退出"};
        for (int i = 0; i < AboutKiv::itemCount; ++i) {
            QCOMPARE(about->item(i)->text(), captions.at(i));
            QCOMPARE(about->item(i)->isSeparator(), captions.at(i).isEmpty());
        }
        // Object names end in the entry's index. The prefix differs between the copy entries, the
        // login entries and the top level.
        QCOMPARE(about->item(9)->objectName(), QStringLiteral("mpops2_9"));
        QCOMPARE(about->item(17)->objectName(), QStringLiteral("mpops3_17"));
        QCOMPARE(about->item(30)->objectName(), QStringLiteral("mpops_30"));
        // The two entries that open submenus hold them, under the top level.
        QCOMPARE(about->item(8)->menu()->actions().size(), 6);
        QCOMPARE(about->item(16)->menu()->actions().size(), 4);
        // Those 10 entries live in the submenus, which leaves 21 actions on the top-level menu.
        QCOMPARE(about->mpop->actions().size(), 31 - 10);
    }

    void menuOpensWindows() {
        AboutKiv* about = windows::get<AboutKiv>();
        // Entries 0, 2, 6 and 22 each show a window, while the About box that holds the menu stays
        // hidden.
        about->item(0)->trigger();
        QVERIFY(windows::get<SetOption>()->isVisible());
        about->item(2)->trigger();
        QVERIFY(windows::get<Zhuanhuan>()->isVisible());
        about->item(6)->trigger();
        QVERIFY(windows::get<Zonghe>()->isVisible());
        about->item(22)->trigger();
        QVERIFY(windows::get<HotkeySet>()->isVisible());
        QVERIFY(!about->isVisible());
        closeWindow<SetOption>();
        closeWindow<Zhuanhuan>();
        closeWindow<Zonghe>();
        closeWindow<HotkeySet>();
    }

    void menuCopies() {
        AboutKiv* about = windows::get<AboutKiv>();
        // icbcTime supplies the time shown in the header of the first copy text.
        Pubstr::icbcTime = QStringLiteral("2009-12-21 09:05:00");
        for (int i = 9; i <= 14; ++i) {
            about->item(i)->trigger();
            const QString text = clipboard();
            // Each copy entry's clipboard text must equal menuQuoteText for its index, using the
            // WebHost from hosts.ini.
            QCOMPARE(text, menuquote::menuQuoteText(i, QStringLiteral("web.test")));
            QVERIFY(text.contains(QStringLiteral("\r\n")));
        }
        // Only the last text is on the clipboard.
        QVERIFY(clipboard().startsWith(QStringLiteral("〓 原油价格 〓 ")));
        // Copying again replaces the clipboard text instead of adding to it.
        about->item(9)->trigger();
        QVERIFY(clipboard().startsWith(QStringLiteral("〓 工行纸黄金 〓 12月21日09时05分\r\n")));
        QVERIFY(clipboard().endsWith(QStringLiteral("\r\n\r\nVarnelo web.test")));
        // The entries that only open submenus do nothing of their own.
        about->item(8)->trigger();
        about->item(16)->trigger();
        QVERIFY(clipboard().startsWith(QStringLiteral("〓 工行纸黄金 〓")));
    }

    void menuPages() {
        AboutKiv* about = windows::get<AboutKiv>();
        m_opened.clear();
        // Entries 17 to 20 open the bank login pages on the hosts from hosts.ini over https. Entry
        // 24 opens HomePage, and entry 26 opens the help page on WebHost.
        for (int i : {17, 18, 19, 20, 24, 26})
            about->item(i)->trigger();
        QCOMPARE(m_opened, QStringList({"https://icbc.test/icbc/perbank/index.jsp",
                                        "https://ccb.test/app/V5/CN/STY1/login.jsp",
                                        "https://boc.test/BocnetClient/LoginFrame.do?_locale=zh_CN",
                                        "https://vip.icbc.test/icbc/perbank/index.jsp", "http://home.test/",
                                        "http://web.test/help.html"}));
        // An address that is not http or https is never handed to the browser.
        m_opened.clear();
        // hosts.ini is rewritten with a HomePage of another scheme. The check below relies on the
        // entry reading the new value when it is clicked.
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("hosts.ini")),
                          "[Hosts]\r\nWebHost=web.test\r\nHomePage=file:///etc/passwd\r\n"));
        about->item(24)->trigger();
        QVERIFY(m_opened.isEmpty());
    }

    void menuPrograms() {
        AboutKiv* about = windows::get<AboutKiv>();
        // No updater in the program folder: nothing happens.
        about->item(28)->trigger();
        const QString updater = markingProgram(QStringLiteral("Update"));
        about->item(28)->trigger();
        QVERIFY(ran(updater));
        // Starting the updater leaves the bar shown.
        QVERIFY(windows::get<Floater>()->isVisible());

        // The calculator: the desktop's own, looked up by name; none installed, nothing happens.
        const QByteArray path = qgetenv("PATH");
        const QString bin = m_dir.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        // PATH holds only the empty bin folder, so the first click finds no calculator and the
        // second finds the script written there.
        qputenv("PATH", bin.toLocal8Bit());
        about->item(4)->trigger();
        const QString calc = markingProgram(QStringLiteral("bin/xcalc"));
        about->item(4)->trigger();
        // PATH is restored before the wait, so a failed check cannot leave the rest of the run
        // with the narrowed PATH.
        qputenv("PATH", path);
        QVERIFY(ran(calc));
    }

    void barCopy() {
        Pubstr::showtype = QStringLiteral("1");
        bar()->Linprice->setText(QStringLiteral("230.85"));
        bar()->Loutprice->setText(QStringLiteral("231.65"));
        bar()->TuoPrice();
        // The expected text comes from barQuoteText with the same WebHost, after TuoPrice has
        // shown the prices.
        const QString expected = barquote::barQuoteText(QStringLiteral("web.test"));
        QVERIFY(
            expected.startsWith(QStringLiteral("〓 工商银行本币金 〓\r\n买入价：230.85 卖出价：231.65\r\n")));
        for (QLabel* l :
             {bar()->Linprice, bar()->Loutprice, bar()->Lmairujia, bar()->Lmaichujia, bar()->Uord}) {
            // Clearing first shows that each double click writes the text itself.
            QGuiApplication::clipboard()->clear();
            QTest::mouseDClick(l, Qt::LeftButton);
            QCOMPARE(clipboard(), expected);
        }
    }

    void panelPlacement() {
        Floater* b = bar();
        b->show();
        // Timer3 runs so the test can see the panel stop it while active and start it again once
        // the panel loses the focus.
        b->Timer3->start();
        QTest::mouseClick(b->Image3, Qt::LeftButton);
        QVERIFY(windows::isLoaded<Cpanel>());
        Cpanel* panel = windows::get<Cpanel>();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->size(), QSize(277, 277));
        const auto expected = [b] {
            // The panel sits 15 twips left of the bar and 20 twips below its bottom edge,
            // converted to pixels.
            return QPoint(twips::toPx(b->Left() - 15), twips::toPx(b->Top() + b->Height() + 20));
        };
        QCOMPARE(panel->pos(), expected());
        // The panel follows the bar within its 10 ms tick.
        b->move(420, 150);
        QTRY_COMPARE_WITH_TIMEOUT(panel->pos(), expected(), 1000);
        // At 15 twips a pixel, x 420 is 6300 twips. Less 15 gives 6285, which is 419 pixels.
        QCOMPARE(panel->pos(), QPoint(419, 196));
        // Active, it is rounded and the bar does not dock; once it loses the focus the bar docks again.
        QTRY_VERIFY(panel->isActiveWindow());
        QVERIFY(!b->Timer3->isActive());
        // The mask leaves out the corner point but holds the centre and a point near the top
        // middle, so the corners are cut round.
        QVERIFY(!panel->mask().contains(QPoint(0, 0)));
        QVERIFY(panel->mask().contains(QPoint(138, 138)));
        QVERIFY(panel->mask().contains(QPoint(138, 1)));
        // Activating the bar takes the focus away from the panel, which starts Timer3 again.
        b->activateWindow();
        QTRY_VERIFY(!panel->isActiveWindow());
        QVERIFY(b->Timer3->isActive());
        // Stopped again so that docking does not move the bar during the later tests.
        b->Timer3->stop();
        // The bar's button hides a shown panel.
        QTest::mouseClick(b->Image3, Qt::LeftButton);
        QVERIFY(!panel->isVisible());
    }

    // QTest runs this after every test function, wherever it is declared, so the URL handlers stay
    // in place through exitCommand.
    void cleanupTestCase() {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    void panelHover() {
        Cpanel* panel = windows::show<Cpanel>();
        // Sends the move straight to the widget at its point (5, 5), so no real pointer is needed.
        const auto moveOver = [](QWidget* w) {
            QMouseEvent e(QEvent::MouseMove, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &e);
        };
        // A button counts as lit while its image widget holds a pixmap.
        const auto lit = [panel](int n) { return !panel->Image(n)->pixmap().isNull(); };
        moveOver(panel->Image(2));
        QVERIFY(lit(2));
        // The lit picture is 80 by 80 pixels.
        QCOMPARE(panel->Image(2)->pixmap().size(), QSize(80, 80));
        moveOver(panel->Image(5));
        QVERIFY(lit(5));
        // Only one button is lit at a time: moving over button 5 clears button 2.
        QVERIFY(!lit(2));
        // A move over the panel itself, away from every button, clears them all.
        moveOver(panel);
        for (int n = 1; n <= Cpanel::buttons; ++n)
            QVERIFY(!lit(n));
    }

    void panelButtons_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("window");
        QTest::newRow("1 information") << 1 << "Zixun";
        QTest::newRow("2 chart images") << 2 << "Zoushi";
        QTest::newRow("3 alarms") << 3 << "PriceRing";
        QTest::newRow("4 journal") << 4 << "DealRecord";
        QTest::newRow("5 index pages") << 5 << "Guzhi";
        QTest::newRow("6 market watcher") << 6 << "Kanpan";
        // Buttons 4 and 7 both open DealRecord.
        QTest::newRow("7 journal again") << 7 << "DealRecord";
        QTest::newRow("8 settings") << 8 << "SetOption";
        QTest::newRow("9 about") << 9 << "AboutKiv";
    }
    void panelButtons() {
        QFETCH(int, button);
        QFETCH(QString, window);
        Cpanel* panel = windows::show<Cpanel>();
        // Each click hides the panel but leaves it loaded for the next row.
        QTest::mouseClick(panel->Image(button), Qt::LeftButton);
        QVERIFY(!panel->isVisible());
        QVERIFY(windows::isLoaded<Cpanel>());
        QWidget* opened = nullptr;
        // The rows name the window as text, so the opened window is found by objectName among the
        // loaded windows.
        for (Form* f : windows::loaded())
            if (f->objectName() == window) opened = f;
        QVERIFY(opened);
        QVERIFY(opened->isVisible());
        opened->hide();
    }

    void panelExternalProgram() {
        // Button 6 reads the file each time: with linknum 1 it starts the chosen program instead.
        const QString program = markingProgram(QStringLiteral("charts-app"));
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("OptionSet.ini")),
                          QStringLiteral("[System]\r\nlinknum=1\r\nsoftlink=%1\r\n").arg(program).toUtf8()));
        // Pubstr::linknum is 0 while the file says 1, so a started program shows that the click
        // reads the file and not the shared value.
        Pubstr::linknum = QStringLiteral("0");
        // Kanpan is unloaded first, so its staying unloaded shows that the built-in watcher did
        // not open.
        windows::unload<Kanpan>();
        QCoreApplication::processEvents();
        Cpanel* panel = windows::show<Cpanel>();
        QTest::mouseClick(panel->Image(6), Qt::LeftButton);
        QVERIFY(ran(program));
        QVERIFY(!windows::isLoaded<Kanpan>());
        QVERIFY(!panel->isVisible());
        // linknum 1 with a program that is not there: nothing starts, no message, the panel hides.
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("OptionSet.ini")),
                          "[System]\r\nlinknum=1\r\nsoftlink=/nonexistent/program\r\n"));
        windows::show<Cpanel>();
        // The earlier pointer is used, since the panel stayed loaded.
        QTest::mouseClick(panel->Image(6), Qt::LeftButton);
        QVERIFY(!panel->isVisible());
        QVERIFY(!windows::isLoaded<Kanpan>());
    }

    // Last: the exit unloads every window after the bar has saved its place.
    void exitCommand() {
        bar()->move(240, 120);
        // A QPointer, because the exit may delete the icon. The check accepts either a deleted
        // icon or a hidden one.
        const QPointer<QSystemTrayIcon> trayIcon = icon();
        // An extra window is shown, so the exit is seen to unload windows other than the bar.
        windows::show<PriceRing>();
        AboutKiv* about = windows::get<AboutKiv>();
        about->item(30)->trigger();
        QVERIFY(!windows::isLoaded<Floater>());
        QVERIFY(!windows::isLoaded<Cpanel>());
        QVERIFY(!windows::isLoaded<PriceRing>());
        QVERIFY(!windows::isLoaded<AboutKiv>());
        QVERIFY(!trayIcon || !trayIcon->isVisible());
        // Read with QSettings instead of the program's reader. 240 and 120 pixels are 3600 and
        // 1800 twips at 15 twips a pixel.
        const QSettings ini(m_dir.filePath(QStringLiteral("OptionSet.ini")), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("Position/mainx")).toString(), QStringLiteral("3600"));
        QCOMPARE(ini.value(QStringLiteral("Position/mainy")).toString(), QStringLiteral("1800"));
    }
};

QTEST_MAIN(TstTrayMenu)
#include "tst_traymenu.moc"
