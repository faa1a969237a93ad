// Global hot keys on a real X server: the program's windows live in this
// process, xdotool presses the keys (XTEST input passes through passive
// grabs), and xgrabkey plays another program that holds a combination.
// Run by hotkey_x11.sh on a display of its own with a window manager and a
// tray host.

#include "../support/Files.h"
#include "market/MiniSite.h"
#include "market/Zonghe.h"
#include "platform/GlobalHotKey.h"
#include "runtime/Pubstr.h"
#include "settings/HotkeySet.h"
#include "settings/cHotKey.h"
#include "shell/Floater.h"
#include "shell/ModGetRun.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// QCOMPARE inside a helper only returns from the helper, so a non-zero exit from xdotool fails the
// running test but the caller carries on with its next step.
void xdotool(const QStringList& args) {
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), args), 0);
}

// The whole chord goes to xdotool as one argument, e.g. "ctrl+alt+z"; a single lock key such as
// "Num_Lock" toggles that lock on the server.
void press(const QString& keys) {
    xdotool({QStringLiteral("key"), keys});
}

// "IsViewable" or "IsUnMapped", as the X server sees the window.
QString mapState(QWidget* w) {
    // Runs xwininfo to the end and takes the text after "Map State: " (11 characters) up to the
    // line break, so "  Map State: IsViewable\n" gives "IsViewable"; the result is empty when the
    // line is absent.
    QProcess p;
    p.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(w->winId())});
    p.waitForFinished();
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    const qsizetype at = out.indexOf(QStringLiteral("Map State: "));
    return at < 0 ? QString() : out.mid(at + 11).section(QLatin1Char('\n'), 0, 0).trimmed();
}

// Looks only at tray icons that are children of the bar; with none of them, the answer is false.
bool trayShown(Floater* bar) {
    const auto icons = bar->findChildren<QSystemTrayIcon*>();
    return std::any_of(icons.begin(), icons.end(), [](QSystemTrayIcon* t) { return t->isVisible(); });
}

// Another X client: holds a grab, or shows a window, until it is ended.
class Client {
public:
    // Waits up to 5 s for the helper's first line and keeps it as the answer, e.g. "held"; if
    // nothing arrives in time, the answer is empty.
    explicit Client(const QStringList& args) {
        m_p.start(QStringLiteral(XGRABKEY), args);
        m_p.waitForReadyRead(5000);
        m_answer = QString::fromLatin1(m_p.readLine()).trimmed();
    }
    ~Client() { end(); }
    QString answer() const { return m_answer; }
    void end() {
        // The early return makes end() safe to call twice, so the destructor does nothing more
        // after an explicit end().
        if (m_p.state() == QProcess::NotRunning) return;
        // Closing the helper's input is how it is told to let go; the wait is capped at 5 s.
        m_p.closeWriteChannel();
        m_p.waitForFinished(5000);
    }

private:
    QProcess m_p;
    QString m_answer;
};

} // namespace

class TstHotKeyX11 : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Loaded once in initTestCase and shared by every test; init() expects it mapped before each
    // one.
    Floater* m_bar = nullptr;

    QString settingsPath() const { return m_dir.filePath(QStringLiteral("OptionSet.ini")); }
    // Reads the file afresh on each call; QSettings returns comma-separated values as a list, so
    // joining with commas gives back the stored "90,-1,-1,0" form.
    QString stored(const QString& key) const {
        return QSettings(settingsPath(), QSettings::IniFormat)
            .value(key)
            .toStringList()
            .join(QLatin1Char(','));
    }

    // The hot-key window loaded afresh from a settings file with this HotKey section.
    HotkeySet* loadHotKeys(const QByteArray& hotKeys) {
        // The old window is deleted first so that windows::get builds a new one that reads the new
        // file.
        delete windows::find(typeid(HotkeySet));
        // PersonSet is rewritten each time so that the file's trayicon and trayprice stay "1",
        // which the boss-key checks compare against.
        writeFile(settingsPath(), "[PersonSet]\r\ntrayicon=1\r\ntrayprice=1\r\n[HotKey]\r\n" + hotKeys);
        HotkeySet* w = windows::get<HotkeySet>();
        if (w->cHK()->HotKeysCount() > 0) {
            // The wait happens only when a row was registered; a timeout just warns, and the later
            // checks report the failure.
            if (!QTest::qWaitFor([w] { return w->cHK()->listening(); })) qWarning("hot keys not running");
        }
        return w;
    }

    // Presses the boss key and waits until the bar is in the given state.
    bool bossKeyLeaves(bool shown) {
        press(QStringLiteral("ctrl+alt+z"));
        const QString state = shown ? QStringLiteral("IsViewable") : QStringLiteral("IsUnMapped");
        // A pass needs all five to agree: the server's map state, Qt's visibility, the tray icon,
        // and both in-memory flags as "1" or "0".
        return QTest::qWaitFor([&] { return mapState(m_bar) == state; }) && m_bar->isVisible() == shown &&
               trayShown(m_bar) == shown && Pubstr::trayicon == (shown ? "1" : "0") &&
               Pubstr::trayprice == (shown ? "1" : "0");
    }

    template <class T> bool toggledTo(const QString& keys, bool shown) {
        press(keys);
        // The window must exist as well, since the first press is what loads it.
        return QTest::qWaitFor(
            [shown] { return windows::isLoaded<T>() && windows::get<T>()->isVisible() == shown; });
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        Pubstr::setAppPath(m_dir.path());
        // The tray host may start after the display, so availability is polled rather than checked
        // once.
        QTRY_VERIFY(QSystemTrayIcon::isSystemTrayAvailable());
        Pubstr::trayicon = QStringLiteral("1");
        Pubstr::trayprice = QStringLiteral("1");
        writeFile(settingsPath(), "[PersonSet]\r\ntrayicon=1\r\ntrayprice=1\r\n");
        // The bar's load creates the hot-key window: a first start writes the
        // empty rows and registers nothing.
        m_bar = windows::get<Floater>();
        m_bar->Timer3->stop();
        QVERIFY(windows::isLoaded<HotkeySet>());
        // A first start writes every row as "46,0,0,0" and registers none of them, so Timer1 stays
        // idle.
        for (int i = 0; i < HotkeySet::rows; ++i)
            QCOMPARE(stored(QStringLiteral("HotKey/%1").arg(i)), QStringLiteral("46,0,0,0"));
        QCOMPARE(windows::get<HotkeySet>()->cHK()->HotKeysCount(), 0);
        QVERIFY(!windows::get<HotkeySet>()->Timer1->isActive());
        QTRY_COMPARE(mapState(m_bar), QStringLiteral("IsViewable"));
        QVERIFY(trayShown(m_bar));
    }

    void init() { QTRY_COMPARE(mapState(m_bar), QStringLiteral("IsViewable")); }

    // "before" turns locks on and "after" turns them off again, in reverse order when both are on.
    // The last row puts focus on another client, so the key has to reach this process through its
    // grab.
    void bossKey_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("otherWindow");
        QTest::newRow("plain") << QStringList() << QStringList() << false;
        QTest::newRow("Num Lock on") << QStringList{"Num_Lock"} << QStringList{"Num_Lock"} << false;
        QTest::newRow("Caps Lock on") << QStringList{"Caps_Lock"} << QStringList{"Caps_Lock"} << false;
        QTest::newRow("both locks on")
            << QStringList{"Num_Lock", "Caps_Lock"} << QStringList{"Caps_Lock", "Num_Lock"} << false;
        QTest::newRow("another client focused") << QStringList() << QStringList() << true;
    }
    void bossKey() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(bool, otherWindow);
        HotkeySet* w = loadHotKeys("0=90,-1,-1,0\r\n");
        QCOMPARE(w->txtHotKey(0)->text(), QStringLiteral("Ctrl + Alt + Z"));
        QCOMPARE(w->hotKeyMap()[0], 1);
        std::unique_ptr<Client> other;
        if (otherWindow) {
            other = std::make_unique<Client>(QStringList{"--window", "other-client"});
            xdotool({"search", "--sync", "--name", "^other-client$", "windowactivate", "--sync"});
            // No active window here shows that focus really left this process before the key is
            // pressed.
            QTRY_VERIFY(!QApplication::activeWindow());
        }
        for (const QString& k : before)
            press(k);
        // The lock keys go back off however the row ends.
        const auto unlock = qScopeGuard([&] {
            for (const QString& k : after)
                press(k);
        });
        // Showing the bar again has to restart Timer5, which the check after the round trip
        // proves.
        m_bar->Timer5->stop(); // as after a start without prices in the tray tip
        QVERIFY(bossKeyLeaves(false));
        QVERIFY(bossKeyLeaves(true));
        QVERIFY(m_bar->Timer5->isActive());
        // Only memory changed: the file keeps the user's settings.
        QCOMPARE(stored(QStringLiteral("PersonSet/trayicon")), QStringLiteral("1"));
        QCOMPARE(stored(QStringLiteral("PersonSet/trayprice")), QStringLiteral("1"));
    }

    void marketWindowAndPopup() {
        HotkeySet* w = loadHotKeys("1=77,-1,0,0\r\n2=78,-1,0,0\r\n");
        QCOMPARE(w->hotKeyMap()[1], 1);
        QCOMPARE(w->hotKeyMap()[2], 2);
        QVERIFY(toggledTo<Zonghe>(QStringLiteral("ctrl+m"), true));
        QVERIFY(toggledTo<MiniSite>(QStringLiteral("ctrl+n"), true));
        QVERIFY(windows::get<Zonghe>()->isVisible());
        QVERIFY(toggledTo<Zonghe>(QStringLiteral("ctrl+m"), false));
        QVERIFY(toggledTo<MiniSite>(QStringLiteral("ctrl+n"), false));
        QVERIFY(m_bar->isVisible());
    }

    void pressWhileModalIsLost() {
        loadHotKeys("0=90,-1,-1,0\r\n");
        QMessageBox box(QMessageBox::Information, QStringLiteral("Varnelo"), QStringLiteral("modal"));
        box.setWindowModality(Qt::ApplicationModal);
        box.open();
        QTRY_VERIFY(QApplication::activeModalWidget());
        press(QStringLiteral("ctrl+alt+z"));
        // These waits give a press made under the modal box time to arrive; the bar must still be
        // shown afterwards, and the key must work again once the box is gone.
        QTest::qWait(400);
        box.close();
        QTest::qWait(300);
        QVERIFY(m_bar->isVisible());
        QVERIFY(bossKeyLeaves(false));
        QVERIFY(bossKeyLeaves(true));
    }

    // "held" is what the holder grabs and "other" is the variant a second client grabs later. In
    // each row the two differ, so a second successful grab shows this process kept none of the
    // combination.
    void heldByAnotherProgram_data() {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("other");
        QTest::newRow("the combination") << QString() << QStringLiteral("caps");
        QTest::newRow("its Caps Lock variant only") << QStringLiteral("caps") << QString();
    }
    void heldByAnotherProgram() {
        QFETCH(QString, held);
        QFETCH(QString, other);
        // Our own grab has to be released first, or the holder could not take the combination.
        delete windows::find(typeid(HotkeySet)); // lets go of our own keys
        auto holder = std::make_unique<Client>(QStringList{"z", "ctrl+alt", held});
        QCOMPARE(holder->answer(), QStringLiteral("held"));
        HotkeySet* w = loadHotKeys("0=90,-1,-1,0\r\n");
        // A refused registration shows "(空)" and -1 only in memory; the file keeps the user's row.
        QCOMPARE(w->txtHotKey(0)->text(), QStringLiteral("(空)"));
        QCOMPARE(w->hotKeyMap()[0], -1);
        QCOMPARE(stored(QStringLiteral("HotKey/0")), QStringLiteral("90,-1,-1,0"));
        QVERIFY(runOnceNotice(w->txtHotKey(0)->text()).endsWith(QStringLiteral("(空)")));
        // Nothing of the combination stays grabbed by us.
        QCOMPARE(Client({"z", "ctrl+alt", other}).answer(), QStringLiteral("held"));
        // The holder lets go before the user sets the key again, so that registration can succeed.
        holder->end();

        // Set again by the user, it is registered.
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // In setting mode nothing is registered, so the real press below reaches the focused field
        // as text instead of hiding the bar.
        w->optSetHotKey->click();
        w->txtHotKey(0)->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w->txtHotKey(0));
        press(QStringLiteral("ctrl+alt+z"));
        QTRY_COMPARE(w->txtHotKey(0)->text(), QStringLiteral("Ctrl + Alt + Z"));
        w->cmdSave->click();
        QCOMPARE(w->hotKeyMap()[0], 1);
        // Closing the window brings the listening back.
        w->cmdClose->click();
        QTRY_VERIFY(w->cHK()->listening());
        QVERIFY(bossKeyLeaves(false));
        QVERIFY(bossKeyLeaves(true));
    }

    void settingMode() {
        HotkeySet* w = loadHotKeys("0=90,-1,-1,0\r\n");
        w->optSetHotKey->click();
        QCOMPARE(w->cHK()->HotKeysCount(), 0);
        press(QStringLiteral("ctrl+alt+z"));
        QTest::qWait(400);
        QVERIFY(m_bar->isVisible());
        // Rows 1 and 2 on one combination: the second is refused.
        QTest::keyClick(w->txtHotKey(1), Qt::Key_M, Qt::ControlModifier);
        QTest::keyClick(w->txtHotKey(2), Qt::Key_M, Qt::ControlModifier);
        w->cmdSave->click();
        QCOMPARE(w->txtHotKey(1)->text(), QStringLiteral("Ctrl + M"));
        // The duplicate is cleared on screen only; both rows are written to the file unchanged.
        QCOMPARE(w->txtHotKey(2)->text(), QStringLiteral("(空)"));
        QCOMPARE(stored(QStringLiteral("HotKey/1")), QStringLiteral("77,-1,0,0"));
        QCOMPARE(stored(QStringLiteral("HotKey/2")), QStringLiteral("77,-1,0,0"));
        QTRY_VERIFY(w->cHK()->listening());
        QVERIFY(toggledTo<Zonghe>(QStringLiteral("ctrl+m"), true));
        QVERIFY(toggledTo<Zonghe>(QStringLiteral("ctrl+m"), false));
        QVERIFY(bossKeyLeaves(false));
        QVERIFY(bossKeyLeaves(true));
    }

    void keysWithoutAKeyCode() {
        GlobalHotKey grab;
        // grab() refuses key codes 0 and 255 with Ctrl and accepts 90 with Ctrl and Shift.
        QVERIFY(!grab.grab(1, 0, HotKeyGrab::modCtrl));
        QVERIFY(!grab.grab(2, 255, HotKeyGrab::modCtrl));
        QVERIFY(grab.grab(3, 90, HotKeyGrab::modCtrl | HotKeyGrab::modShift));
    }
};

QTEST_MAIN(TstHotKeyX11)
#include "tst_hotkey_x11.moc"
