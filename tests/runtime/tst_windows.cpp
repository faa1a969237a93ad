// The window registry: what a window leaves behind once it is unloaded.

#include "runtime/Windows.h"

#include <QComboBox>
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
};

QTEST_MAIN(TstWindows)
#include "tst_windows.moc"
