// The settings dialog offscreen, with the real main bar and feed window
// against the data server: what it loads, what OK and Apply change in memory,
// in the running windows and in OptionSet.ini, when Apply is enabled, the
// navigation and the dialog's lifetime, and the holdings page.

#include "../support/DataServer.h"
#include "../support/Files.h"
#include "bars/Bars.h"
#include "bars/BuchongInfo.h"
#include "feed/GetData.h"
#include "platform/AutoRun.h"
#include "platform/Profile.h"
#include "platform/Protect.h"
#include "runtime/Pubstr.h"
#include "runtime/Twips.h"
#include "settings/BarsPage.h"
#include "settings/DisplayPage.h"
#include "settings/HoldingsPage.h"
#include "settings/HotkeySet.h"
#include "settings/ProxyPage.h"
#include "settings/QuotesPage.h"
#include "settings/SetOption.h"
#include "shell/Floater.h"
#include "shell/SettingsFile.h"
#include "toolkit/cTray.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace settingsfile;

// Each test runs against one data server; m_home holds the redirected user directories for the
// whole run, and m_folder is the program folder, replaced in init for each test.
class TstSetOption : public QObject {
    Q_OBJECT
    DataServer m_server;
    QTemporaryDir m_home;
    // A pointer so init can replace it; the old temporary folder and its files are removed when it
    // is replaced.
    std::unique_ptr<QTemporaryDir> m_folder;

    QString settingsPath() const { return m_folder->filePath(fileName); }
    // v starts empty, and the result is whatever readString leaves in it, with at most 4096
    // characters read.
    QString stored(const QString& section, const QString& key) const {
        QString v;
        profile::readString(settingsPath(), section, key, &v, 4096);
        return v;
    }
    void store(const QString& section, const QString& key, const QString& value) {
        // A failing QVERIFY here returns only from this helper; the failure is still recorded for
        // the test.
        QVERIFY(profile::writeString(settingsPath(), section, key, value));
    }
    // A fresh dialog, loaded from the file as it stands.
    SetOption* dialog() {
        // Deleting any loaded dialog first makes get construct a new one, which loads from the
        // file as it stands now.
        if (windows::isLoaded<SetOption>()) delete windows::get<SetOption>();
        return windows::get<SetOption>();
    }
    template <class T> T* control(SetOption* d, const char* name) {
        // Found by object name; a missing control aborts the whole run with qFatal, since the test
        // could not go on.
        T* c = d->findChild<T*>(QString::fromLatin1(name));
        if (!c) qFatal("no control %s", name);
        return c;
    }
    static void activate(QWidget* w) {
        // Delivered synchronously as if the window manager had activated the dialog, which an
        // offscreen run does not do by itself.
        QEvent activation(QEvent::WindowActivate);
        QApplication::sendEvent(w, &activation);
    }
    static void choose(QComboBox* list, const QString& item) {
        // findText needs an exact match, so an item missing from the list fails the test.
        const int i = list->findText(item);
        QVERIFY2(i >= 0, qPrintable(item));
        list->setCurrentIndex(i);
    }

    // Where slot n lies under the main bar, in pixels.
    int slotY(int slot) {
        const Floater* main = windows::get<Floater>();
        // Slot 0 lies 20 twips under the main bar's bottom and each further slot 305 twips lower:
        // slot 2 is Top+Height+630 twips, converted to pixels.
        return twips::toPx(main->Top() + main->Height() + 20 + slot * 305);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_server.isRunning());
        // Redirecting the XDG directories into m_home keeps the autostart entry and runtime files
        // out of the real user profile; autostartEntry checks the entry lies there.
        qputenv("XDG_RUNTIME_DIR", m_home.filePath(QStringLiteral("run")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toLocal8Bit());
        QDir().mkpath(m_home.filePath(QStringLiteral("run")));
    }

    // Every test gets a new program folder with hosts.ini pointing at the data server, a default
    // settings file, and Pubstr reset, so no test depends on another test's applies.
    void init() {
        m_folder = std::make_unique<QTemporaryDir>();
        Pubstr::setAppPath(m_folder->path());
        writeFile(m_folder->filePath(QStringLiteral("hosts.ini")),
                  "[Hosts]\r\nDataHost=" + m_server.hostPort().toUtf8() + "\r\n");
        writeFile(settingsPath(), defaultText());
        using namespace Pubstr;
        pricese = datase = QStringLiteral("2");
        bank = QStringLiteral("icbc");
        showtype = QStringLiteral("3");
        cnycha = QStringLiteral("0.4");
        usdcha = 1.5;
        bgstyle = QStringLiteral("blue");
        banklogo = alwaystop = trayicon = trayprice = QStringLiteral("1");
        minialwaystop = icbcvip = isproxy = linknum = autostart = QStringLiteral("0");
        alphano = QStringLiteral("225");
        textchange = 0;
        banks = QStringLiteral("icbccny");
        proxyip = proxyport = proxyuser = proxypwd = QString();
        // -1 is the value the dialog restores when it closes; lifetime checks both it and 0.
        topmostAllowed = -1;
        barCount = 0;
    }

    void cleanup() {
        // Bars are created on demand, so each slot is checked for a loaded bar before it is
        // deleted.
        for (int i = 0; i < bars::barTotal; ++i)
            delete bars::loadedBar(i);
        if (windows::isLoaded<SetOption>()) delete windows::get<SetOption>();
        windows::unload<HotkeySet>();
        windows::unload<Floater>();
        windows::unload<GetData>();
        // Lets queued events, deferred deletions among them, run before the next test's init.
        QTest::qWait(20);
    }

    // The file's values differ from memory; the pages show the file's codes, while the slider
    // follows Pubstr::alphano, 222 giving 87.
    void loadShowsTheFile() {
        store(secPersonSet, "pricese", "5");
        store(secPersonSet, "datase", "7");
        store(secCang, "banks", "abc");
        store(secPersonSet, "cnycha", "0.4");
        store(secPersonSet, "usdcha", "1.5");
        store(secPersonSet, "trayicon", "0");
        store(secPersonSet, "trayprice", "1");
        store(secPersonSet, "proxyport", "");
        // The password is stored protected; the proxy page shows it revealed but in password echo
        // mode.
        store(secPersonSet, "proxypwd", *protect::protect(QStringLiteral("s3cret")));
        store(secCang, "shuliang2", "12");
        store(secCang, "jiage2", "230.5");
        Pubstr::alphano = QStringLiteral("222");
        SetOption* d = dialog();
        QCOMPARE(d->Picture4->Combo3->currentText(), QStringLiteral("1 分"));
        QCOMPARE(d->Picture4->Combo4->currentText(), QStringLiteral("一分钟"));
        QCOMPARE(d->Picture3->Combo11->currentText(), QStringLiteral("工商银行[人民币]"));
        QCOMPARE(d->Picture4->Text21->text(), QStringLiteral("0.80"));
        QCOMPARE(d->Picture4->Text22->text(), QStringLiteral("3.00"));
        QCOMPARE(d->Picture2->Slider1->value(), 87);
        QVERIFY(!d->Picture2->Check28->isChecked());
        QVERIFY(!d->Picture2->Check19->isChecked());
        QVERIFY(!d->Picture2->Check19->isEnabled());
        QCOMPARE(d->Picture1->Text24->text(), QString());
        QCOMPARE(d->Picture1->Text26->text(), QStringLiteral("s3cret"));
        QCOMPARE(d->Picture1->Text26->echoMode(), QLineEdit::Password);
        // holdingText(2) is quantity box 2 and holdingText(12) is its price box.
        QCOMPARE(d->holdingText(2), QStringLiteral("12"));
        QCOMPARE(d->holdingText(12), QStringLiteral("230.5"));
        // Loading fills the controls without enabling Apply.
        QVERIFY(!d->yingyong->isEnabled());
        // The display page shows and no navigation image is highlighted.
        QCOMPARE(d->currentPage(), 0);
        QVERIFY(d->Picture2->isVisibleTo(d) && !d->Picture4->isVisibleTo(d));
        for (int k = 1; k <= 5; ++k)
            QVERIFY(d->Image(k)->pixmap().isNull());
        // A key the file lacked is written back empty; memory is untouched.
        QCOMPARE(Pubstr::pricese, QStringLiteral("2"));
    }

    // A file holding only bank=boc: the missing keys are added empty, and the empty skin selects
    // the 经典蓝色 fallback.
    void loadCompletesTheFile() {
        writeFile(settingsPath(), "[PersonSet]\r\nbank=boc\r\n");
        SetOption* d = dialog();
        QCOMPARE(d->Picture4->Combo1->currentText(), QStringLiteral("中国银行"));
        QCOMPARE(d->Picture2->Combo5->currentText(), QStringLiteral("经典蓝色"));
        const QByteArray text = readFile(settingsPath());
        for (const char* key :
             {"pricese=\r\n", "proxypwd=\r\n", "linknum=\r\n", "banks=\r\n", "jiage10=\r\n"})
            QVERIFY2(text.contains(key), key);
        QVERIFY(!d->yingyong->isEnabled());
    }

    // Changes a control on every page, then applies once and checks memory, the feed window, the
    // file and a fresh load.
    void applyWritesEverything() {
        SetOption* d = dialog();
        choose(d->Picture4->Combo3, QStringLiteral("30秒"));
        choose(d->Picture4->Combo4, QStringLiteral("一分半"));
        choose(d->Picture4->Combo1, QStringLiteral("中国银行"));
        choose(d->Picture4->Combo2, QStringLiteral("美  元[买入价/卖出价]"));
        choose(d->Picture2->Combo5, QStringLiteral("金属质感"));
        choose(d->Picture3->Combo11, QStringLiteral("国际黄金[美  元]"));
        d->Picture4->Text21->setText(QStringLiteral("0.8"));
        d->Picture4->Text22->setText(QStringLiteral("3"));
        d->Picture2->Slider1->setValue(100);
        d->Picture2->Check24->setChecked(true);
        d->Picture2->Check29->setChecked(true);
        d->Picture4->Check23->setChecked(true);
        d->Picture1->Check22->setChecked(true);
        d->Picture1->Text23->setText(QStringLiteral(" 10.1.2.3 "));
        d->Picture1->Text24->setText(QStringLiteral("3128"));
        d->Picture1->Text25->setText(QStringLiteral("me"));
        d->Picture1->Text26->setText(QStringLiteral("pa55word"));
        d->Picture3->Text(1)->setText(QStringLiteral("10"));
        d->Picture3->Text(11)->setText(QStringLiteral("230.25"));
        // Editing the controls enables Apply before any click.
        QVERIFY(d->yingyong->isEnabled());
        d->show();
        d->yingyong->click();
        // Apply disables itself again and leaves the dialog open, unlike OK.
        QVERIFY(!d->yingyong->isEnabled());
        QVERIFY(d->isVisible());

        using namespace Pubstr;
        QCOMPARE(QStringList({pricese, datase, bank, showtype, bgstyle, banks}),
                 QStringList({"4", "3", "boc", "2", "gold", "guojiusd"}));
        // Memory keeps half the shown spread: 0.8 becomes 0.4 and 3 becomes 1.5.
        QCOMPARE(cnycha.toDouble(), 0.4);
        QCOMPARE(usdcha, 1.5);
        QCOMPARE(alphano, QStringLiteral("255"));
        // Check24, Check29, Check23 and Check22 stored minialwaystop, linknum, icbcvip and
        // isproxy, and the proxy address lost its spaces.
        QCOMPARE(QStringList({minialwaystop, linknum, icbcvip, isproxy, proxyip, proxyport, proxyuser}),
                 QStringList({"1", "1", "1", "1", "10.1.2.3", "3128", "me"}));
        QCOMPARE(protect::reveal(proxypwd), QStringLiteral("pa55word"));
        // The feed window exists now, polling at the new interval.
        QVERIFY(windows::isLoaded<GetData>());
        // 30秒 is code 4, a 30000 ms poll.
        QCOMPARE(windows::get<GetData>()->Timer1->interval(), 30000);

        const QList<std::pair<QString, QString>> file = {
            {"pricese", "4"},    {"datase", "3"},       {"bank", "boc"},         {"showtype", "2"},
            {"cnycha", "0.40"},  {"usdcha", "1.50"},    {"bgstyle", "gold"},     {"banklogo", "1"},
            {"alwaystop", "1"},  {"icbcvip", "1"},      {"trayprice", "1"},      {"trayicon", "1"},
            {"alphano", "255"},  {"isproxy", "1"},      {"proxyip", "10.1.2.3"}, {"proxyport", "3128"},
            {"proxyuser", "me"}, {"minialwaystop", "1"}};
        for (const auto& [key, value] : file)
            QCOMPARE(stored(secPersonSet, key), value);
        // Check18 and Check27 were not changed, so autostart and textchange stay "0".
        QCOMPARE(stored(secSystem, "autostart"), QStringLiteral("0"));
        QCOMPARE(stored(secSystem, "textchange"), QStringLiteral("0"));
        QCOMPARE(stored(secSystem, "linknum"), QStringLiteral("1"));
        QCOMPARE(stored(secCang, "banks"), QStringLiteral("guojiusd"));
        QCOMPARE(stored(secCang, "shuliang1"), QStringLiteral("10"));
        QCOMPARE(stored(secCang, "jiage1"), QStringLiteral("230.25"));
        // The password is kept protected: nowhere in the file in clear.
        const QString pwd = stored(secPersonSet, "proxypwd");
        QVERIFY(pwd.startsWith(QStringLiteral("DP1:")));
        QCOMPARE(protect::reveal(pwd), QStringLiteral("pa55word"));
        QVERIFY(!readFile(settingsPath()).contains("pa55word"));

        // A second dialog (the next run) shows what was applied.
        Pubstr::alphano = stored(secPersonSet, "alphano");
        SetOption* again = dialog();
        QCOMPARE(again->Picture4->Combo3->currentText(), QStringLiteral("30秒"));
        QCOMPARE(again->Picture4->Text21->text(), QStringLiteral("0.80"));
        QCOMPARE(again->Picture2->Slider1->value(), 100);
        QCOMPARE(again->Picture1->Text26->text(), QStringLiteral("pa55word"));
    }

    void priceTimerFollowsTheList() {
        SetOption* d = dialog();
        const QList<std::pair<QString, int>> rows = {
            {"5 秒", 5000}, {"10秒", 10000}, {"15秒", 15000}, {"30秒", 30000}, {"1 分", 60000}};
        for (const auto& [item, ms] : rows) {
            choose(d->Picture4->Combo3, item);
            // OK applies and hides the same dialog each pass; the file then holds the item's
            // position plus one, 30秒 giving "4".
            d->queding->click();
            QCOMPARE(windows::get<GetData>()->Timer1->interval(), ms);
            QCOMPARE(stored(secPersonSet, "pricese"), QString::number(rows.indexOf({item, ms}) + 1));
        }
    }

    void autostartEntry() {
        SetOption* d = dialog();
        // The entry lies under m_home because init redirected XDG_CONFIG_HOME.
        const QString entry = autoRunEntryPath();
        QVERIFY(entry.startsWith(m_home.path()));
        // Ticking writes a desktop entry with an Exec line; unticking removes it and stores "0".
        d->Picture2->Check18->setChecked(true);
        d->yingyong->click();
        QVERIFY(QFile::exists(entry));
        QVERIFY(readFile(entry).contains("Exec="));
        QCOMPARE(Pubstr::autostart, QStringLiteral("1"));
        d->Picture2->Check18->setChecked(false);
        d->yingyong->click();
        QVERIFY(!QFile::exists(entry));
        QCOMPARE(stored(secSystem, "autostart"), QStringLiteral("0"));
    }

    void labelColours() {
        SetOption* d = dialog();
        Floater* bar = windows::get<Floater>();
        const QColor red(255, 0, 0);
        // Paints the four price labels red so a change made by the apply would show.
        auto paintAll = [&](const QColor& c) {
            for (QLabel* l : {bar->Lmairujia, bar->Lmaichujia, bar->Linprice, bar->Loutprice})
                setTextColour(l, c);
        };
        auto colours = [&] {
            QList<QColor> out;
            for (QLabel* l : {bar->Lmairujia, bar->Lmaichujia, bar->Linprice, bar->Loutprice})
                out << l->palette().color(QPalette::WindowText);
            return out;
        };
        paintAll(red);
        // With textchange on, the labels keep the colours they have; with it off, the apply resets
        // all four to white.
        d->Picture2->Check27->setChecked(true);
        d->yingyong->click();
        QCOMPARE(colours(), QList<QColor>(4, red));
        QCOMPARE(Pubstr::textchange, int16_t(1));
        d->Picture2->Check27->setChecked(false);
        d->yingyong->click();
        QCOMPARE(colours(), QList<QColor>(4, QColor(Qt::white)));
        QCOMPARE(stored(secSystem, "textchange"), QStringLiteral("0"));
    }

    void traySteps() {
        Floater* bar = windows::get<Floater>();
        SetOption* d = dialog();
        // The tray icon must exist before the apply can hide it.
        bar->addTray();
        QCheckBox* icon = d->Picture2->Check28;
        QCheckBox* prices = d->Picture2->Check19;
        QVERIFY(icon->isChecked() && prices->isChecked() && prices->isEnabled());
        icon->setChecked(false);
        // Unticking the icon disables the prices box at once, before any apply, and enables Apply.
        QVERIFY(!prices->isEnabled());
        QVERIFY(d->yingyong->isEnabled());
        d->yingyong->click();
        QCOMPARE(Pubstr::trayicon, QStringLiteral("0"));
        // The prices box was still ticked, yet trayprice is stored as "0" along with the icon.
        QCOMPARE(Pubstr::trayprice, QStringLiteral("0"));
        QVERIFY(!prices->isEnabled());
        QVERIFY(!cTray::iconOf(bar->Picture1) || !cTray::iconOf(bar->Picture1)->isVisible());
        QCOMPARE(stored(secPersonSet, "trayprice"), QStringLiteral("0"));
        // Back on: the box comes back, the icon and its tip with it.
        icon->setChecked(true);
        QVERIFY(prices->isEnabled());
        prices->setChecked(false);
        d->yingyong->click();
        QCOMPARE(Pubstr::trayicon, QStringLiteral("1"));
        QCOMPARE(Pubstr::trayprice, QStringLiteral("0"));
        QVERIFY(cTray::iconOf(bar->Picture1));
        // With prices off, the tip is the plain program text.
        QCOMPARE(cTray::tipOf(bar->Picture1), QStringLiteral("Varnelo"));
        QCOMPARE(stored(secPersonSet, "trayicon"), QStringLiteral("1"));
        // Prices switched on after a start without them: the tip is refreshed every second again.
        bar->Timer5->stop();
        prices->setChecked(true);
        d->yingyong->click();
        QCOMPARE(Pubstr::trayprice, QStringLiteral("1"));
        QVERIFY(bar->Timer5->isActive());
    }

    // Spread boxes that hold no number keep the values in memory, which are written back with two
    // decimals, and the apply still saves the holdings.
    void spreadThatIsNoNumberKeepsItsSetting() {
        SetOption* d = dialog();
        d->Picture4->Text21->setText(QStringLiteral("abc"));
        d->Picture4->Text22->setText(QString());
        d->Picture3->Text(20)->setText(QStringLiteral("7"));
        d->yingyong->click();
        QCOMPARE(Pubstr::cnycha, QStringLiteral("0.4"));
        QCOMPARE(Pubstr::usdcha, 1.5);
        QCOMPARE(stored(secPersonSet, "cnycha"), QStringLiteral("0.40"));
        QCOMPARE(stored(secPersonSet, "usdcha"), QStringLiteral("1.50"));
        // The rest of the apply went on.
        QCOMPARE(stored(secCang, "jiage10"), QStringLiteral("7"));
    }

    // Which controls enable Apply when changed: every settings control does, while the boxes, the
    // bar buttons, the navigation image and Cancel do not.
    void applyEnableRule_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("enables");
        for (const char* c : {"Check18", "Check19", "Check20", "Check21", "Check24", "Check27", "Check28",
                              "Check29", "Check23", "Check22", "Combo5",  "Combo1",  "Combo2",  "Combo3",
                              "Combo4",  "Combo11", "Text21",  "Text22",  "Text23",  "Text24",  "Text25",
                              "Text26",  "Text1",   "Text20",  "Slider1"})
            QTest::newRow(c) << QString::fromLatin1(c) << true;
        for (const char* c : {"Check5", "Check25", "Command1", "Command2", "Command3", "Image3", "quxiao"})
            QTest::newRow(c) << QString::fromLatin1(c) << false;
    }
    // Each control is set first to what it holds, which must not enable Apply, and then to a
    // different value.
    void applyEnableRule() {
        QFETCH(QString, control);
        QFETCH(bool, enables);
        SetOption* d = dialog();
        d->show();
        QVERIFY(!d->yingyong->isEnabled());
        QObject* o = d->findChild<QObject*>(control);
        QVERIFY(o);
        // Setting a control to what it holds raises nothing.
        if (auto* c = qobject_cast<QCheckBox*>(o)) {
            c->setChecked(c->isChecked());
            QVERIFY(!d->yingyong->isEnabled());
            c->setChecked(!c->isChecked());
        } else if (auto* l = qobject_cast<QComboBox*>(o)) {
            l->setCurrentIndex(l->currentIndex());
            QVERIFY(!d->yingyong->isEnabled());
            // The index wraps to 0 past the end, so it differs whenever the list has more than one
            // item.
            l->setCurrentIndex((l->currentIndex() + 1) % l->count());
        } else if (auto* t = qobject_cast<QLineEdit*>(o)) {
            t->setText(t->text());
            QVERIFY(!d->yingyong->isEnabled());
            t->setText(t->text() + u'1');
        } else if (auto* s = qobject_cast<QSlider*>(o)) {
            // Sliders and clickable controls have no no-op setting, so only the real change is
            // checked.
            s->setValue(s->value() + 1);
        } else if (auto* b = qobject_cast<QPushButton*>(o)) {
            b->click();
        } else if (auto* image = qobject_cast<QLabel*>(o)) {
            QTest::mouseClick(image, Qt::LeftButton);
        }
        QCOMPARE(d->yingyong->isEnabled(), enables);
    }

    void navigation() {
        SetOption* d = dialog();
        d->show();
        // Hovering over the dialog changes no page.
        QTest::mouseMove(d, QPoint(250, 380));
        QCOMPARE(d->currentPage(), 0);
        auto visiblePages = [&] {
            QStringList names;
            // Images 1 to 5 show Picture2, Picture4, Picture5, Picture3 and Picture1; before any
            // click, page 0 shows Picture2 with no image lit.
            for (QWidget* p : std::initializer_list<QWidget*>{d->Picture2, d->Picture4, d->Picture5,
                                                              d->Picture3, d->Picture1})
                if (p->isVisible()) names << p->objectName();
            return names;
        };
        auto lit = [&] {
            QList<int> ks;
            for (int k = 1; k <= 5; ++k)
                if (!d->Image(k)->pixmap().isNull()) ks << k;
            return ks;
        };
        QCOMPARE(visiblePages(), QStringList{"Picture2"});
        QTest::mouseClick(d->Image(2), Qt::LeftButton);
        QCOMPARE(lit(), QList<int>{2});
        QCOMPARE(visiblePages(), QStringList{"Picture4"});
        // The lit image carries a 123 by 29 highlight pixmap; the others have none.
        QCOMPARE(d->Image(2)->pixmap().size(), QSize(123, 29));
        QTest::mouseClick(d->Image(5), Qt::LeftButton);
        QCOMPARE(lit(), QList<int>{5});
        QCOMPARE(visiblePages(), QStringList{"Picture1"});
        const QList<std::pair<int, QString>> pages = {
            {1, "Picture2"}, {3, "Picture5"}, {4, "Picture3"}, {4, "Picture3"}};
        for (const auto& [k, page] : pages) {
            QTest::mouseClick(d->Image(k), Qt::LeftButton);
            QCOMPARE(lit(), QList<int>{k});
            QCOMPARE(visiblePages(), QStringList{page});
            QCOMPARE(d->currentPage(), k);
        }
    }

    void lifetime() {
        SetOption* d = windows::show<SetOption>();
        QTest::mouseClick(d->Image(4), Qt::LeftButton);
        // Activating the dialog clears topmostAllowed so the bar does not cover it.
        activate(d);
        QCOMPARE(Pubstr::topmostAllowed, int16_t(0));
        // The close box hides; the dialog stays and lets the bar go back on top.
        d->close();
        QVERIFY(!d->isVisible());
        QVERIFY(windows::isLoaded<SetOption>());
        QCOMPARE(Pubstr::topmostAllowed, int16_t(-1));
        // So does every exit path's unload.
        QVERIFY(!windows::unload<SetOption>());
        QCOMPARE(windows::get<SetOption>(), d);
        // Cancel and OK hide it with the flag left cleared; the next showing is the same.
        for (QPushButton* button : {d->quxiao, d->queding}) {
            windows::show<SetOption>();
            activate(d);
            // The box holds the name of the button about to be pressed, so the stored value tells
            // which click saved it.
            d->Picture3->Text(5)->setText(button->objectName());
            button->click();
            QVERIFY(!d->isVisible());
            QCOMPARE(Pubstr::topmostAllowed, int16_t(0));
            // The same object comes back on the page it was left on, with the box text and Apply
            // state it had.
            QCOMPARE(windows::show<SetOption>(), d);
            QCOMPARE(d->currentPage(), 4);
            QVERIFY(d->Picture3->isVisible());
            QCOMPARE(d->holdingText(5), button->objectName());
            QVERIFY(d->yingyong->isEnabled());
        }
        // Cancel undid nothing; OK applied what the boxes held.
        QCOMPARE(stored(secCang, "shuliang5"), QStringLiteral("queding"));
    }

    // Typed keys go through the holding filter, so each refused character simply does not appear.
    void holdingsKeys() {
        SetOption* d = windows::show<SetOption>();
        QTest::mouseClick(d->Image(4), Qt::LeftButton);
        QLineEdit* quantity = d->Picture3->Text(3);
        QLineEdit* price = d->Picture3->Text(13);
        quantity->setFocus();
        QTest::keyClicks(quantity, QStringLiteral("-1-2a.5.0 "));
        // From "-1-2a.5.0 " the second minus, the letter, the second point and the trailing space
        // are dropped.
        QCOMPARE(quantity->text(), QStringLiteral("-12.50"));
        quantity->selectAll();
        QTest::keyClick(quantity, Qt::Key_Space);
        QCOMPARE(quantity->text(), QStringLiteral(" "));
        QGuiApplication::clipboard()->setText(QStringLiteral("99"));
        // Ctrl+V is refused, so the clipboard's "99" never reaches the box.
        QTest::keyClick(quantity, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(quantity->text(), QStringLiteral(" "));
        // Return moves from quantity 3 to price 13, Enter from price 13 to quantity 4, and on
        // price box 20 focus stays.
        QTest::keyClick(quantity, Qt::Key_Return);
        QCOMPARE(d->focusWidget(), price);
        QTest::keyClick(price, Qt::Key_Enter);
        QCOMPARE(d->focusWidget(), d->Picture3->Text(4));
        QLineEdit* last = d->Picture3->Text(20);
        last->setFocus();
        QTest::keyClick(last, Qt::Key_Return);
        QCOMPARE(d->focusWidget(), last);
    }

    // The save button writes only the twenty holding keys, banks excluded despite the changed
    // list, and leaves Apply as it is.
    void holdingsButtons() {
        SetOption* d = dialog();
        HoldingsPage* page = d->Picture3;
        for (int box = 1; box <= 20; ++box)
            page->Text(box)->setText(box == 4 ? QString() : QStringLiteral("%1.5").arg(box));
        choose(page->Combo11, QStringLiteral("建设银行[AU9999]"));
        // Apply is disabled by hand after the text edits enabled it, so the check afterwards shows
        // what the save button itself does.
        d->yingyong->setEnabled(false);
        page->Command3->click();
        QCOMPARE(page->Label43->text(), QStringLiteral("保存成功"));
        QVERIFY(!d->yingyong->isEnabled());
        for (int box = 1; box <= 20; ++box) {
            const QString key =
                box <= 10 ? QStringLiteral("shuliang%1").arg(box) : QStringLiteral("jiage%1").arg(box - 10);
            QCOMPARE(stored(secCang, key), box == 4 ? QString() : QStringLiteral("%1.5").arg(box));
        }
        QCOMPARE(stored(secCang, "banks"), QStringLiteral("icbccny"));
        QCOMPARE(Pubstr::banks, QStringLiteral("icbccny"));
        // Emptying writes nothing and enables Apply.
        page->Command2->click();
        QCOMPARE(page->Label43->text(), QStringLiteral("重设完毕"));
        QCOMPARE(page->holdingTexts(), QStringList(20, QString()));
        QVERIFY(d->yingyong->isEnabled());
        QCOMPARE(stored(secCang, "jiage10"), QStringLiteral("20.5"));
        page->Command2->click();
        QCOMPARE(page->Label43->text(), QStringLiteral("重设完毕"));
    }

    // The settings file is put on a file system of its own that is then remounted read-only; the
    // save must report 保存失败 and leave the file unchanged.
    void holdingsStoreFails() {
        SetOption* d = dialog();
        // The program folder read-only: its own file system, remounted so.
        const QString folder = m_folder->path();
        const QByteArray before = readFile(settingsPath());
        auto run = [](const QStringList& args) {
            QProcess p;
            p.start(QStringLiteral("mount"), args);
            return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        };
        // Mounting needs privileges; without them the test is skipped rather than failed.
        if (!run({"-t", "tmpfs", "-o", "size=256k", "tmpfs", folder}))
            QSKIP("no right to mount a file system here");
        // The new mount hides the folder's files, so the settings file is written again onto it
        // before the remount.
        writeFile(settingsPath(), before);
        const bool readOnly = run({"-o", "remount,ro", folder});
        d->Picture3->Text(1)->setText(QStringLiteral("3"));
        d->Picture3->Command3->click();
        const QString shown = d->Picture3->Label43->text();
        const QByteArray after = readFile(settingsPath());
        // The checks come after the unmount so a failing check cannot return early and leave the
        // file system mounted.
        QProcess::execute(QStringLiteral("umount"), {folder});
        QVERIFY(readOnly);
        QCOMPARE(shown, QStringLiteral("保存失败"));
        QCOMPARE(after, before);
    }

    void liveOpacity() {
        SetOption* d = windows::show<SetOption>();
        Floater* bar = windows::get<Floater>();
        // Moving the slider to 40 writes alphano 102 to the file and the bar's opacity at once, 40
        // percent of 255, while memory keeps 225.
        d->Picture2->Slider1->setValue(40);
        QTest::mouseMove(d->Picture2->Slider1, QPoint(10, 5));
        QCOMPARE(stored(secPersonSet, "alphano"), QStringLiteral("102"));
        QCOMPARE(qRound(bar->windowOpacity() * 255), 102);
        QCOMPARE(Pubstr::alphano, QStringLiteral("225"));
        // Cancel keeps the bar and the file at the new opacity.
        d->quxiao->click();
        // Cancel does not undo the live change.
        QCOMPARE(stored(secPersonSet, "alphano"), QStringLiteral("102"));
    }

    // Ticking a box shows its bar in the next free slot under the main bar, at the main bar's x,
    // and disables the box; none of this enables Apply.
    void barBoxesShowTheirBars() {
        SetOption* d = dialog();
        BarsPage* page = d->Picture5;
        windows::get<Floater>()->move(200, 100);
        QVERIFY(!d->yingyong->isEnabled());
        QCheckBox* shanghai = page->Check(13);
        shanghai->setChecked(true);
        BarWindow* first = bars::bar(QStringLiteral("Dshangzheng"));
        QVERIFY(first->isVisible());
        QCOMPARE(first->y(), slotY(0));
        QCOMPARE(first->x(), 200);
        QVERIFY(!shanghai->isEnabled());
        QCOMPARE(Pubstr::barCount, 1);
        QVERIFY(!d->yingyong->isEnabled());
        page->Check(1)->setChecked(true);
        page->Check(5)->setChecked(true);
        BarWindow* third = bars::bar(QStringLiteral("Driyuan"));
        QCOMPARE(third->y(), slotY(2));
        // Neither the boxes nor the reset touch Apply.
        page->Command1->click();
        QVERIFY(!d->yingyong->isEnabled());
        // Ticking the three boxes again after the reset, then boxes 26 and 25, gives five shown
        // bars.
        for (int n : {13, 1, 5})
            page->Check(n)->setChecked(true);
        // The supplementary bar comes with its text; the profit-and-loss bar with
        // figures from what the boxes hold now, saved or not.
        Pubstr::showtype = QStringLiteral("1");
        // Prices set so the supplementary text exists; the bar must show exactly that text.
        Pubstr::icbcCny = 210.0;
        Pubstr::icbcCnyOpen = 205.0;
        Pubstr::cnyHigh = 211.0;
        Pubstr::cnyLow = 204.0;
        const auto info = buchong::info(Pubstr::bank, Pubstr::showtype);
        QVERIFY(info.text);
        page->Check(26)->setChecked(true);
        QCOMPARE(windows::get<Buchong>()->Label1->text(), *info.text);
        Pubstr::banks = QStringLiteral("icbccny");
        // Boxes 1 and 11 are filled but not saved; the profit-and-loss bar still reads them.
        d->Picture3->Text(1)->setText(QStringLiteral("10"));
        d->Picture3->Text(11)->setText(QStringLiteral("200"));
        page->Check(25)->setChecked(true);
        Fudongyingkui* pl = windows::get<Fudongyingkui>();
        QVERIFY(pl->isVisible());
        QCOMPARE(pl->Label4->text(), QStringLiteral("10"));
        QCOMPARE(pl->Label6->text(), QStringLiteral("200.00"));
        QCOMPARE(pl->Label2->text(), QStringLiteral("96.00"));
        QCOMPARE(Pubstr::barCount, 5);
        // Cancel leaves them as they are.
        d->quxiao->click();
        QVERIFY(first->isVisible() && !shanghai->isEnabled() && shanghai->isChecked());

        // The reset hides every bar and starts again at slot 0.
        page->Command1->click();
        QCOMPARE(Pubstr::barCount, 0);
        for (int i = 0; i < BarsPage::boxCount; ++i) {
            QVERIFY(page->box(i)->isEnabled() && !page->box(i)->isChecked());
            if (BarWindow* b = bars::loadedBar(i)) QVERIFY(!b->isVisible());
        }
        page->Check(7)->setChecked(true);
        QCOMPARE(bars::bar(QStringLiteral("Ddaoqiongsi"))->y(), slotY(0));
        // A reset with nothing ticked still sets the count to 0.
        page->Command1->click();
        // The count is set to 0 outright, not counted down, so a stale 3 also returns to 0.
        Pubstr::barCount = 3;
        page->Command1->click();
        QCOMPARE(Pubstr::barCount, 0);
    }

    // Applying with minialwaystop on puts the shown bar on top; the apply also creates every bar
    // but shows only the ticked one.
    void applyPutsShownBarsOnTop() {
        SetOption* d = dialog();
        d->Picture5->Check(3)->setChecked(true);
        BarWindow* silver = bars::bar(QStringLiteral("Dbaiyin"));
        QVERIFY(!(silver->windowFlags() & Qt::WindowStaysOnTopHint));
        d->Picture2->Check24->setChecked(true);
        d->yingyong->click();
        QCOMPARE(Pubstr::minialwaystop, QStringLiteral("1"));
        QCOMPARE(stored(secPersonSet, "minialwaystop"), QStringLiteral("1"));
        QVERIFY(silver->windowFlags() & Qt::WindowStaysOnTopHint);
        // Every bar exists now; only the shown one is shown.
        for (int i = 0; i < BarsPage::boxCount; ++i) {
            BarWindow* b = bars::loadedBar(i);
            QVERIFY(b);
            QCOMPARE(b->isVisible(), b == silver);
        }
    }

    void hotKeyButton() {
        SetOption* d = windows::show<SetOption>();
        // The hotkey window opens beside the settings dialog, which stays visible.
        d->Command4->click();
        QVERIFY(windows::get<HotkeySet>()->isVisible());
        QVERIFY(d->isVisible());
    }
};

// QTEST_MAIN builds a QApplication, needed for the dialog's widgets.
QTEST_MAIN(TstSetOption)
#include "tst_setoption.moc"
