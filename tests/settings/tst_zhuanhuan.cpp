// The converter window: typed keys reach the rule through the real boxes, the
// rate label, and the topmost flag on activation and close.

#include "runtime/Pubstr.h"
#include "settings/Zhuanhuan.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

class TstZhuanhuan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typingConvertsAndClosingForgets() {
        // The surrounding spaces are expected to be trimmed, since the label check below expects
        // plain "6.8".
        Pubstr::usdCnyRate = QStringLiteral(" 6.8 ");
        // -1 is the value the close puts back, so the 0 checked after activation shows that
        // activating the window changed it.
        Pubstr::topmostAllowed = -1;
        Zhuanhuan* w = windows::show<Zhuanhuan>();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(Pubstr::topmostAllowed, int16_t(0));
        QCOMPARE(QApplication::focusWidget(), w->Text1);
        QCOMPARE(w->Label8->text(), QStringLiteral("6.8"));
        QCOMPARE(w->Label8->textFormat(), Qt::PlainText);

        // keyClicks sends one key event per character through the real line edit, so the other box
        // is recomputed on every keystroke and not just once at the end.
        QTest::keyClicks(w->Text1, QStringLiteral("1000"));
        QCOMPARE(w->Text1->text(), QStringLiteral("1000"));
        // 1000 giving 218.63 here and 200 giving 914.81 below both work out to the same factor of
        // about 4.574, once in each direction.
        QCOMPARE(w->Text2->text(), QStringLiteral("218.63"));
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(w->Text1, Qt::Key_Backspace);
        QCOMPARE(w->Text1->text(), QString());
        QCOMPARE(w->Text2->text(), QString());
        QTest::keyClicks(w->Text2, QStringLiteral("200"));
        QCOMPARE(w->Text1->text(), QStringLiteral("914.81"));
        QCOMPARE(w->Text2->text(), QStringLiteral("200"));

        w->close();
        QVERIFY(!windows::isLoaded<Zhuanhuan>());
        QCOMPARE(Pubstr::topmostAllowed, int16_t(-1));
        // Runs any pending deleteLater deletions, so whatever the close scheduled for deletion is
        // gone before the second show, which must start with empty boxes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Opened again: empty boxes and the rate of now.
        Pubstr::usdCnyRate = QStringLiteral("7.1");
        w = windows::show<Zhuanhuan>();
        QCOMPARE(w->Label8->text(), QStringLiteral("7.1"));
        QCOMPARE(w->Text1->text(), QString());
        QCOMPARE(w->Text2->text(), QString());
        // Typing 0 first empties both boxes.
        QTest::keyClicks(w->Text1, QStringLiteral("0"));
        QCOMPARE(w->Text1->text(), QString());
        QCOMPARE(w->Text2->text(), QString());
    }
};

QTEST_MAIN(TstZhuanhuan)
#include "tst_zhuanhuan.moc"
