// The window registry: what a window leaves behind once it is unloaded or hidden.

#include "runtime/Windows.h"

#include <QBackingStore>
#include <QComboBox>
#include <QScreen>
#include <QTest>
#include <malloc.h>

namespace {

// A window with a palette of its own and a large combo box, as the program's windows have.
class PaletteForm : public Form {
public:
    PaletteForm() {
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(0x20, 0x30, 0x60));
        setPalette(p);
        resize(420, 80);
        auto* box = new QComboBox(this);
        box->addItems({QStringLiteral("one"), QStringLiteral("two")});
        box->setGeometry(10, 10, 400, 60);
    }
};

// What the window shows on its screen now.
QImage onScreen(QWidget* w) {
    return w->screen()->grabWindow(w->winId()).toImage();
}

size_t heapInUse() {
    return mallinfo2().uordblks;
}

} // namespace

class TstWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Opening and closing a window again and again does not add up: the style's cached drawings of
    // an unloaded window's widgets go with it.
    void unloadedWindowsLeaveNoDrawings() {
        auto cycle = [] {
            PaletteForm* w = windows::show<PaletteForm>();
            w->grab();
            QVERIFY(windows::unload<PaletteForm>());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        };
        for (int i = 0; i < 10; ++i)
            cycle();
        const size_t before = heapInUse();
        for (int i = 0; i < 30; ++i)
            cycle();
        const qint64 grown = qint64(heapInUse()) - qint64(before);
        QVERIFY2(grown < 1024 * 1024, QByteArray::number(grown).constData());
    }

    // A hidden window keeps no drawing of itself, and draws itself whole when shown again.
    void hiddenWindowDrawsWholeOnShow() {
        PaletteForm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(w.backingStore()->size() == w.size());
        const QImage shown = onScreen(&w);
        QCOMPARE(shown.size(), w.size());

        w.hide();
        QVERIFY(w.backingStore()->size().width() * w.backingStore()->size().height() <= 1);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_COMPARE(onScreen(&w), shown);

        // Hidden while a change was waiting to be drawn: the change shows.
        w.hide();
        QPalette p = w.palette();
        p.setColor(QPalette::Window, Qt::darkRed);
        w.setPalette(p);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_COMPARE(onScreen(&w).size(), w.size());
        QCOMPARE(onScreen(&w).pixelColor(2, 2), QColor(Qt::darkRed));
    }
};

QTEST_MAIN(TstWindows)
#include "tst_windows.moc"
