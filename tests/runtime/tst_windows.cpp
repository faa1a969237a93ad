// The window registry: what a window leaves behind once it is unloaded or hidden.

#include "runtime/Windows.h"

#include <QBackingStore>
#include <QComboBox>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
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

// A window drawn with a picture from a file.
class PictureForm : public Form {
public:
    explicit PictureForm(QString path) : m_path(std::move(path)) { resize(1000, 1000); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, picture(m_path));
    }

private:
    QString m_path;
};

// What the window shows on its screen now.
QImage onScreen(QWidget* w) {
    return w->screen()->grabWindow(w->winId()).toImage();
}

// Heap in use, large blocks of their own included.
size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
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

    // A hidden window's pictures go with its drawing; the next show decodes them again.
    void hiddenWindowKeepsNoPictures() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture.png"));
        // Larger than the window, so that the picture weighs more than the window's drawing.
        QImage art(2000, 2000, QImage::Format_RGB32);
        art.fill(QColor(0x20, 0x80, 0x40));
        QVERIFY(art.save(path));

        PictureForm w(path);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_COMPARE(onScreen(&w).size(), w.size());
        QCOMPARE(onScreen(&w).pixelColor(500, 500), QColor(0x20, 0x80, 0x40));

        const size_t shown = heapInUse();
        w.hide();
        const qint64 freed = qint64(shown) - qint64(heapInUse());
        QVERIFY2(freed > 12 * 1024 * 1024, QByteArray::number(freed).constData());

        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_COMPARE(onScreen(&w).size(), w.size());
        QCOMPARE(onScreen(&w).pixelColor(500, 500), QColor(0x20, 0x80, 0x40));
    }
};

QTEST_MAIN(TstWindows)
#include "tst_windows.moc"
