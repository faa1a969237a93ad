// The hot-key window without an X display: the stored keys, keys pressed in
// its boxes, saving, and registration that the missing desktop refuses.

#include "../support/Files.h"
#include "runtime/Pubstr.h"
#include "settings/HotkeySet.h"
#include "settings/cHotKey.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Each test swaps the registered HotkeySet window for a fresh one read from a settings file in a
// temporary directory, then checks its boxes, tags and the file.
class TstHotkeySet : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString settingsPath() const { return m_dir.filePath(QStringLiteral("OptionSet.ini")); }

    // The stored HotKey rows of the settings file, "0".."5".
    QStringList storedRows() const {
        // A row missing from the file reads as an empty list, which joins to an empty string.
        QSettings ini(settingsPath(), QSettings::IniFormat);
        QStringList rows;
        for (int i = 0; i < HotkeySet::rows; ++i)
            rows << ini.value(QStringLiteral("HotKey/%1").arg(i)).toStringList().join(QLatin1Char(','));
        return rows;
    }

    // A window loaded afresh from a settings file with this text.
    HotkeySet* fresh(const QByteArray& settings) {
        // The old window is deleted first so that windows::get must build a new one, which loads
        // the file as it is at that moment.
        delete windows::find(typeid(HotkeySet));
        QFile::remove(settingsPath());
        // A null array means no file at all, the first-start case; any other text, even malformed,
        // is written as it stands.
        if (!settings.isNull()) writeFile(settingsPath(), settings);
        return windows::get<HotkeySet>();
    }

private Q_SLOTS:
    // Points the program's path at the temporary directory, where the window is expected to read
    // and write OptionSet.ini.
    void initTestCase() { Pubstr::setAppPath(m_dir.path()); }

    void firstStartWritesEmptyRows() {
        HotkeySet* w = fresh(QByteArray());
        // Each tag holds the virtual key, then Ctrl, Alt and Shift, with -1 for held and 0 for
        // not. Key 46, which the Delete row below also produces, stands for no key.
        QCOMPARE(storedRows(), QStringList(6, QStringLiteral("46,0,0,0")));
        for (int i = 0; i < HotkeySet::rows; ++i) {
            QCOMPARE(w->txtHotKey(i)->text(), QStringLiteral("(空)"));
            QCOMPARE(w->tagOf(i), QStringLiteral("46,0,0,0"));
            QVERIFY(!w->txtHotKey(i)->isEnabled());
        }
        // With no keys registered the timer stays off, and the window is loaded without being
        // shown, in test mode.
        QCOMPARE(w->cHK()->HotKeysCount(), 0);
        QVERIFY(!w->Timer1->isActive());
        QVERIFY(!w->isVisible());
        QVERIFY(w->optTestHotKey->isChecked());
    }

    void withoutDesktopEveryKeyIsRefused() {
        const QByteArray text = "[HotKey]\r\n0=90,-1,-1,0\r\n1=77,-1,0,0\r\n2=abc\r\n3=1,2\r\n4=81,0,0,0\r\n";
        HotkeySet* w = fresh(text);
        for (int i = 0; i < HotkeySet::rows; ++i)
            QCOMPARE(w->hotKeyMap()[i], -1);
        QCOMPARE(w->txtHotKey(0)->text(), QStringLiteral("(空)"));
        QCOMPARE(w->txtHotKey(1)->text(), QStringLiteral("(空)"));
        // Values that are not four numbers show as no key.
        QCOMPARE(w->txtHotKey(2)->text(), QStringLiteral("(空)"));
        QCOMPARE(w->txtHotKey(3)->text(), QStringLiteral("(空)"));
        // A row with no modifier held shows the message that a hot key needs a control key, while
        // its tag keeps the stored value.
        QCOMPARE(w->txtHotKey(4)->text(), QStringLiteral("(热键至少需要一个控制键)"));
        QCOMPARE(w->tagOf(4), QStringLiteral("81,0,0,0"));
        // The file keeps what was stored until the user saves.
        QCOMPARE(storedRows().mid(0, 5), (QStringList{"90,-1,-1,0", "77,-1,0,0", "abc", "1,2", "81,0,0,0"}));
        // Row 5 was absent from the file and is written with the no-key default, while the rows
        // that were present, malformed ones included, are left as stored.
        QCOMPARE(storedRows().at(5), QStringLiteral("46,0,0,0"));
    }

    void keyPressedInABox_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tag");
        const int ctrl = Qt::ControlModifier, alt = Qt::AltModifier, shift = Qt::ShiftModifier;
        QTest::newRow("Ctrl+F12") << int(Qt::Key_F12) << ctrl << "Ctrl + F12"
                                  << "123,-1,0,0";
        QTest::newRow("Alt+Shift+1") << int(Qt::Key_1) << (alt | shift) << "Alt + Shift + 1"
                                     << "49,0,-1,-1";
        // Shift+1 arrives as Key_Exclam, yet the tag records key 49, the 1 key, so the stored key
        // does not depend on the shifted character.
        QTest::newRow("Alt+Shift+1 as the keyboard sends it")
            << int(Qt::Key_Exclam) << (alt | shift) << "Alt + Shift + 1"
            << "49,0,-1,-1";
        // Keypad keys are stored under their own codes, 111 and 101, but the box names only the
        // modifier.
        QTest::newRow("Ctrl+keypad /") << int(Qt::Key_Slash) << (ctrl | int(Qt::KeypadModifier)) << "Ctrl"
                                       << "111,-1,0,0";
        QTest::newRow("Ctrl+keypad 5") << int(Qt::Key_5) << (ctrl | int(Qt::KeypadModifier)) << "Ctrl"
                                       << "101,-1,0,0";
        // Delete, and Backspace even with Ctrl held, clear the box to the no-key text and tag
        // 46,0,0,0.
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << "(空)"
                                << "46,0,0,0";
        QTest::newRow("Ctrl+Backspace") << int(Qt::Key_Backspace) << ctrl << "(空)"
                                        << "46,0,0,0";
        QTest::newRow("Q alone") << int(Qt::Key_Q) << 0 << "(热键至少需要一个控制键)"
                                 << "81,0,0,0";
        // A modifier pressed alone is stored as its own key code with its flag set. Backtab with
        // Ctrl+Shift is stored as Tab (9) and shows only the modifiers.
        QTest::newRow("Ctrl held down") << int(Qt::Key_Control) << 0 << "Ctrl"
                                        << "17,-1,0,0";
        QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Backtab) << (ctrl | shift) << "Ctrl + Shift"
                                        << "9,-1,0,-1";
        QTest::newRow("Ctrl+Alt+Z") << int(Qt::Key_Z) << (ctrl | alt) << "Ctrl + Alt + Z"
                                    << "90,-1,-1,0";
    }
    void keyPressedInABox() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, tag);
        HotkeySet* w = fresh(QByteArray());
        // The boxes stay disabled until setting mode is chosen, so this click must come before any
        // key reaches a box.
        w->optSetHotKey->click();
        QVERIFY(w->txtHotKey(1)->isEnabled());
        QTest::keyClick(w->txtHotKey(1), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(w->txtHotKey(1)->text(), text);
        QCOMPARE(w->tagOf(1), tag);
        QCOMPARE(w->txtHotKey(0)->text(), QStringLiteral("(空)"));
    }

    void theLastKeyPressedStands() {
        HotkeySet* w = fresh(QByteArray());
        w->optSetHotKey->click();
        // These are presses without releases: the second replaces the first, so the box ends with
        // Ctrl + Q and its tag rather than Ctrl alone.
        QTest::keyPress(w->txtHotKey(0), Qt::Key_Control, Qt::ControlModifier);
        QCOMPARE(w->txtHotKey(0)->text(), QStringLiteral("Ctrl"));
        QTest::keyPress(w->txtHotKey(0), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(w->txtHotKey(0)->text(), QStringLiteral("Ctrl + Q"));
        QCOMPARE(w->tagOf(0), QStringLiteral("81,-1,0,0"));
    }

    void saveWritesTheSixRowsAndLeavesSettingMode() {
        HotkeySet* w = fresh("[HotKey]\r\n3=65,0,0,0\r\n5=garbage\r\n");
        w->optSetHotKey->click();
        QTest::keyClick(w->txtHotKey(0), Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
        QTest::keyClick(w->txtHotKey(2), Qt::Key_F5, Qt::ShiftModifier);
        w->cmdSave->click();
        // Untouched box 1 and the garbage row 5 are saved as 46,0,0,0. Row 3 keeps its stored 65
        // even with no modifier, and Shift+F5 saves as 116 with only the Shift flag.
        QCOMPARE(storedRows(),
                 (QStringList{"90,-1,-1,0", "46,0,0,0", "116,0,0,-1", "65,0,0,0", "46,0,0,0", "46,0,0,0"}));
        // Saving returns the window to test mode with every box disabled.
        QVERIFY(w->optTestHotKey->isChecked());
        QVERIFY(!w->optSetHotKey->isChecked());
        for (int i = 0; i < HotkeySet::rows; ++i)
            QVERIFY(!w->txtHotKey(i)->isEnabled());
        // Registered again: without a desktop the keys are refused and show as
        // no key, and the file keeps the saved values.
        QCOMPARE(w->txtHotKey(0)->text(), QStringLiteral("(空)"));
        // The saved value survives the refused registration that follows the save.
        QCOMPARE(storedRows().at(0), QStringLiteral("90,-1,-1,0"));
    }

    void closingOnlyHides() {
        HotkeySet* w = fresh(QByteArray());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Closing and the close button only hide the window: unload refuses, and windows::get
        // returns the same instance.
        w->close();
        QVERIFY(!w->isVisible());
        QVERIFY(!windows::unload<HotkeySet>());
        QCOMPARE(windows::get<HotkeySet>(), w);
        w->show();
        w->cmdClose->click();
        QVERIFY(!w->isVisible());
        QCOMPARE(windows::get<HotkeySet>(), w);
    }
};

QTEST_MAIN(TstHotkeySet)
#include "tst_hotkeyset.moc"
