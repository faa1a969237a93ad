// The PNG image object on real (offscreen) windows: the main bar's frame-then-logo drawing, resources,
// files, the target's size, the background window and its growth, and the tree-failure message.
#include "PngTestUtil.h"
#include "toolkit/AlphaBlend.h"
#include "toolkit/LoadPNG.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace pngtest;

namespace {

// A window with a persistent picture, as the main bar is.
class HostWidget : public QWidget, public PictureHost {
public:
    HostWidget(QSize size, QColor fill) {
        m_picture = QImage(size, QImage::Format_RGB32);
        m_picture.fill(fill);
        resize(size);
    }
    QImage& persistentPicture() override { return m_picture; }
    void pictureChanged() override {
        ++changes;
        update();
    }
    QSize outerSize() override { return size(); }
    void setOuterSize(QSize s) override {
        resize(s);
        resizePicture(s);
    }
    void setInsideSize(QSize s) override {
        resize(s);
        resizePicture(s);
    }
    QRgb at(int x, int y) const { return m_picture.pixel(x, y) & 0xffffff; }
    int changes = 0;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, m_picture); }

private:
    QImage m_picture;
};

QRgb blended(QRgb image, QRgb background, unsigned alpha) {
    return qRgb(bitmap::blendChannel(qRed(image), qRed(background), alpha),
                bitmap::blendChannel(qGreen(image), qGreen(background), alpha),
                bitmap::blendChannel(qBlue(image), qBlue(background), alpha));
}

// The test resources (data/res): 101 a frame, opaque on its edge and clear inside; 107 a logo, red at
// alpha 128 from (5, 5) to (15, 35), clear elsewhere; 120 not a PNG.
const QRgb kFrame = qRgb(40, 60, 200);
const QRgb kLogo = qRgb(250, 10, 10);
const QRgb kSkin = qRgb(12, 140, 90);

} // namespace

class TestLoadPng : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mainBarFrameAndLogo();
    void failedOpensDrawNothing_data();
    void failedOpensDrawNothing();
    void missingFileNotCreated();
    void targetTakesImageSize();
    void backgroundWindowGrows();
    void solidBackground_data();
    void solidBackground();
    void alphaOff();
    void treeFailureMessage();
};

void TestLoadPng::mainBarFrameAndLogo() {
    HostWidget bar(QSize(275, 45), kSkin);
    bar.show();
    LoadPNG png;
    png.PicBox = &bar;
    png.SetToBkgrnd(true, 2, 2);
    png.BackgroundPicture = &bar;
    png.SetAlpha = true;
    png.SetTrans = true;
    png.OpenPNGfromRes(101, QStringLiteral("CUSTOM"));
    png.OpenPNGfromRes(107, QStringLiteral("CUSTOM"));

    QCOMPARE(png.ErrorNumber(), 0);
    QCOMPARE(png.Width(), 21);
    QCOMPARE(png.Height(), 41);
    QCOMPARE(png.Bitdepht(), 8);
    QCOMPARE(png.ColorType(), 6);
    QVERIFY(png.HaveAlpha());
    QCOMPARE(bar.size(), QSize(275, 45));
    QCOMPARE(bar.changes, 2);
    // Outside the image: the skin.
    QCOMPARE(bar.at(1, 1), kSkin & 0xffffff);
    QCOMPARE(bar.at(23, 2), kSkin & 0xffffff);
    // The frame's opaque edge at (2, 2) and (22, 42).
    QCOMPARE(bar.at(2, 2), kFrame & 0xffffff);
    QCOMPARE(bar.at(22, 42), kFrame & 0xffffff);
    // Inside the frame, clear in both images: the skin.
    QCOMPARE(bar.at(4, 4), kSkin & 0xffffff);
    // The logo blended over the frame blended over the skin.
    QCOMPARE(bar.at(2 + 10, 2 + 20), blended(kLogo, kSkin, 128) & 0xffffff);
}

void TestLoadPng::failedOpensDrawNothing_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("type");
    QTest::newRow("no such resource") << 999 << QStringLiteral("CUSTOM");
    QTest::newRow("not a png") << 120 << QStringLiteral("CUSTOM");
    QTest::newRow("other type") << 101 << QStringLiteral("BITMAP");
}

void TestLoadPng::failedOpensDrawNothing() {
    QFETCH(int, id);
    QFETCH(QString, type);
    HostWidget bar(QSize(50, 50), kSkin);
    LoadPNG png;
    png.PicBox = &bar;
    png.SetToBkgrnd(true, 2, 2);
    png.BackgroundPicture = &bar;
    QCOMPARE(png.OpenPNGfromRes(id, type), 0);
    QCOMPARE(png.ErrorNumber(), 1);
    QCOMPARE(bar.changes, 0);
    QCOMPARE(bar.at(2, 2), kSkin & 0xffffff);
    // Resource type names compare without regard to case.
    png.OpenPNGfromRes(101, QStringLiteral("custom"));
    QCOMPARE(bar.changes, 1);
    QCOMPARE(png.ErrorNumber(), 1);
}

void TestLoadPng::missingFileNotCreated() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("absent.png"));
    LoadPNG png;
    QCOMPARE(png.OpenPNG(path), 0);
    QCOMPARE(png.ErrorNumber(), 1);
    QVERIFY(!QFile::exists(path));
    LoadPNG onDir;
    onDir.OpenPNG(dir.path());
    QCOMPARE(onDir.ErrorNumber(), 1);

    HostWidget box(QSize(30, 30), kSkin);
    png.PicBox = &box;
    png.SetToBkgrnd(true, 0, 0);
    png.OpenPNG(QStringLiteral(VARNELO_TEST_DATA "/png/ct2_d8.png"));
    QCOMPARE(png.Width(), 13);
    QCOMPARE(box.changes, 1);
}

void TestLoadPng::targetTakesImageSize() {
    HostWidget box(QSize(100, 90), kSkin);
    LoadPNG png;
    png.PicBox = &box;
    png.SetToBkgrnd(false, 0, 0);
    png.OpenPNGfromRes(101, QStringLiteral("CUSTOM"));
    QCOMPARE(box.size(), QSize(21, 41));
    QCOMPARE(box.persistentPicture().size(), QSize(21, 41));
    // No alpha blending asked for: the 32-bit pixels are drawn as they are.
    QCOMPARE(box.at(0, 0), kFrame & 0xffffff);
}

void TestLoadPng::backgroundWindowGrows() {
    // 300 twips (20 pixels) wide under a 21-pixel image: widened to 315 + 100 twips, 28 pixels.
    HostWidget under(QSize(20, 60), kSkin);
    HostWidget target(QSize(60, 60), Qt::white);
    LoadPNG png;
    png.PicBox = &target;
    png.BackgroundPicture = &under;
    png.SetToBkgrnd(true, 0, 0);
    png.SetAlpha = true;
    png.OpenPNGfromRes(101, QStringLiteral("CUSTOM"));
    QCOMPARE(under.size(), QSize(28, 60));
    // Inside the frame the background window's pixels show; the grown part reads black.
    QCOMPARE(target.at(5, 5), kSkin & 0xffffff);
    QCOMPARE(target.at(0, 0), kFrame & 0xffffff);
}

void TestLoadPng::solidBackground_data() {
    QTest::addColumn<qint32>("ownColour");
    QTest::addColumn<QByteArray>("bkgd");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("nothing: black") << 0 << QByteArray() << qRgb(0, 0, 0);
    QTest::newRow("own colour blue") << 0xff0000 << QByteArray() << qRgb(0, 0, 255);
    QTest::newRow("bKGD colour") << 0 << be16(0) + be16(255) + be16(0) << qRgb(0, 255, 0);
    QTest::newRow("own colour over bKGD") << 0x0000ff << be16(0) + be16(255) + be16(0) << qRgb(255, 0, 0);
}

void TestLoadPng::solidBackground() {
    QFETCH(qint32, ownColour);
    QFETCH(QByteArray, bkgd);
    QFETCH(QRgb, expected);
    // A clear 2 x 1 RGBA image.
    const QByteArray file =
        png(ihdr(2, 1, 8, 6), QByteArray(9, '\0'), bkgd.isEmpty() ? QByteArray() : chunk("bKGD", bkgd));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clear.png"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(file);
    f.close();
    HostWidget target(QSize(10, 10), Qt::white);
    LoadPNG png;
    png.PicBox = &target;
    png.SetToBkgrnd(true, 3, 3);
    png.SetAlpha = true;
    png.SetOwnBkgndColor(true, ownColour);
    png.OpenPNG(path);
    QCOMPARE(png.ErrorNumber(), 0);
    QCOMPARE(target.at(3, 3), expected & 0xffffff);
    QCOMPARE(target.at(4, 3), expected & 0xffffff);
    QCOMPARE(target.at(5, 3), QRgb(0xffffff));
}

void TestLoadPng::alphaOff() {
    HostWidget bar(QSize(40, 50), kSkin);
    LoadPNG png;
    png.PicBox = &bar;
    png.BackgroundPicture = &bar;
    png.SetToBkgrnd(true, 2, 2);
    png.OpenPNGfromRes(107, QStringLiteral("CUSTOM"));
    // Alpha bytes ignored: the logo's colour where it is half clear and where it is clear.
    QCOMPARE(bar.at(12, 22), kLogo & 0xffffff);
    QCOMPARE(bar.at(2, 2), kLogo & 0xffffff);
    QCOMPARE(png.HaveAlpha(), true);
}

void TestLoadPng::treeFailureMessage() {
    // Image data whose code-length code is incomplete.
    const QByteArray file = signature() + ihdr(3, 3, 8, 0) +
                            chunk("IDAT", QByteArray("\x78\x9c\x05\xe0", 4) + QByteArray(10, '\xff')) +
                            chunk("IEND", {});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.png"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(file);
    f.close();

    QString shown;
    QMessageBox::StandardButtons buttons;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        shown = box->text();
        buttons = box->standardButtons();
        box->accept();
    });
    HostWidget target(QSize(10, 10), Qt::white);
    LoadPNG png;
    png.PicBox = &target;
    png.OpenPNG(path);
    QCOMPARE(shown, QStringLiteral("Error in tree creation (Static)"));
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(png.ErrorNumber(), 0);
}

QTEST_MAIN(TestLoadPng)
#include "tst_loadpng.moc"
