#include "toolkit/LoadPNG.h"

#include "toolkit/AlphaBlend.h"

#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>

namespace {

// Twips per pixel of the screen (96 dots per inch).
constexpr double kTwipsPerPixel = 15.0;
// What a background window narrower or lower than the image grows by beyond the image, in twips.
constexpr qint64 kBackgroundGrowthTwips = 100;

// Reads the whole device, refusing more than the reader takes (a device without an end included).
bool readCapped(QIODevice& device, QByteArray& out) {
    if (!device.isSequential() && device.size() > PngReader::MaxInputSize) return false;
    constexpr qint64 kChunk = qint64(1) << 20;
    while (!device.atEnd()) {
        const QByteArray part = device.read(kChunk);
        if (part.isEmpty()) break;
        if (out.size() + part.size() > PngReader::MaxInputSize) return false;
        out.append(part);
    }
    return true;
}

} // namespace

const char* const LoadPNG::TreeErrorText = "Error in tree creation (Static)";

LoadPNG::LoadPNG() {
    m_reader.onTreeError = [this] { showTreeError(); };
}

void LoadPNG::SetToBkgrnd(bool SetToBG, qint32 x, qint32 y) {
    m_setToBG = SetToBG;
    m_x = x;
    m_y = y;
}

void LoadPNG::SetOwnBkgndColor(bool OwnBkgndOn, qint32 BackColor) {
    m_ownBkgndOn = OwnBkgndOn;
    m_backColor = BackColor;
}

qint32 LoadPNG::OpenPNG(const QString& filename) {
    m_reader.reset();
    QFile file(filename);
    QByteArray bytes;
    if (!file.open(QIODevice::ReadOnly) || !readCapped(file, bytes)) {
        m_reader.fail(PngReader::ErrNoSignature);
        return 0;
    }
    file.close();
    openBytes(bytes);
    return 0;
}

qint32 LoadPNG::OpenPNGfromRes(qint32 id, const QString& ResTyp) {
    m_reader.reset();
    // Resource type names compare without regard to case.
    if (ResTyp.compare(QLatin1String("CUSTOM"), Qt::CaseInsensitive) != 0) {
        m_reader.fail(PngReader::ErrNoSignature);
        return 0;
    }
    QFile res(QStringLiteral(":/custom/%1.png").arg(id));
    if (!res.open(QIODevice::ReadOnly)) {
        m_reader.fail(PngReader::ErrNoSignature);
        return 0;
    }
    QByteArray bytes;
    if (!readCapped(res, bytes)) {
        m_reader.fail(PngReader::ErrNoSignature);
        return 0;
    }
    openBytes(bytes);
    return 0;
}

void LoadPNG::openBytes(const QByteArray& bytes) {
    if (!m_reader.readChunks(bytes)) return;
    PngPixels px = m_reader.DecodeImage(SetTrans, SetAlpha);
    if (px.format == PixelFormat::None) return;
    if (px.blend) BlendBackground(px);
    DrawDib(px);
}

void LoadPNG::showTreeError() {
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(),
                    QString::fromLatin1(TreeErrorText), QMessageBox::Ok);
    box.exec();
}

// Blends the 32-bit pixels over what lies under the image: the background window's pixels at the
// drawing position, or a solid colour when there is no background window.
void LoadPNG::BlendBackground(PngPixels& px) {
    const int w = px.width;
    const int h = px.height;
    const qint64 stride = bitmap::DibStride(w, 24);
    QByteArray background(stride * h, '\0');

    if (!BackgroundPicture) {
        const qint32 colour = m_backColor != 0 ? m_backColor : m_reader.bkgdColor;
        bitmap::FillBackground(background, uint32_t(colour), stride);
    } else {
        // A background window smaller than the image grows to the image's size and a little more.
        QSize outer = BackgroundPicture->outerSize();
        const QSize before = outer;
        if (outer.width() < w) {
            const qint64 twips = qint64(kTwipsPerPixel) * w + kBackgroundGrowthTwips;
            outer.setWidth(int(bitmap::TwipsToPixels(twips, 0, kTwipsPerPixel, kTwipsPerPixel).width));
        }
        if (outer.height() < h) {
            const qint64 twips = qint64(kTwipsPerPixel) * h + kBackgroundGrowthTwips;
            outer.setHeight(int(bitmap::TwipsToPixels(0, twips, kTwipsPerPixel, kTwipsPerPixel).height));
        }
        if (outer != before) BackgroundPicture->setOuterSize(outer);

        // What the window shows under the image, bottom row first; pixels outside it stay black.
        QImage shown = BackgroundPicture->persistentPicture();
        if (!shown.isNull() && shown.format() != QImage::Format_RGB32 &&
            shown.format() != QImage::Format_ARGB32)
            shown = shown.convertToFormat(QImage::Format_RGB32);
        auto* bg = reinterpret_cast<uint8_t*>(background.data());
        for (int r = 0; r < h && !shown.isNull(); ++r) {
            const qint64 sy = qint64(m_y) + (h - 1 - r);
            if (sy < 0 || sy >= shown.height()) continue;
            const auto* line = reinterpret_cast<const QRgb*>(shown.constScanLine(int(sy)));
            for (int k = 0; k < w; ++k) {
                const qint64 sx = qint64(m_x) + k;
                if (sx < 0 || sx >= shown.width()) continue;
                const QRgb c = line[sx];
                uint8_t* d = bg + r * stride + 3 * k;
                d[0] = uint8_t(qBlue(c));
                d[1] = uint8_t(qGreen(c));
                d[2] = uint8_t(qRed(c));
            }
        }
    }

    px.data = bitmap::blendRows(px.data, background, w, h);
    px.format = PixelFormat::Bgr24;
    px.stride = stride;
    px.topDown = false;
    px.blend = false;
}

// Copies the pixels 1:1 onto the target at the drawing position and makes them part of its persistent
// picture.
void LoadPNG::DrawDib(const PngPixels& px) {
    PictureHost* target = PicBox;
    if (!target) return;
    if (!m_setToBG) target->setInsideSize(QSize(px.width, px.height));

    QImage image(px.width, px.height, QImage::Format_RGB32);
    if (image.isNull()) return;
    pngpixels::toArgb32(px, reinterpret_cast<uint32_t*>(image.bits()), image.bytesPerLine() / 4, false);

    QImage& picture = target->persistentPicture();
    if (!picture.isNull()) {
        QPainter painter(&picture);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(m_x, m_y), image);
    }
    target->pictureChanged();
}
