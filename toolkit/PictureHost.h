#pragma once

#include <QImage>
#include <QSize>

#include <algorithm>
#include <cstring>

// A window the PNG image object draws on or reads its background from: a form or a picture box with a
// persistent (auto-redraw) picture.
class PictureHost {
public:
    virtual ~PictureHost() = default;

    // The persistent background picture, RGB32, in pixels: what the window shows and keeps on redraw.
    virtual QImage& persistentPicture() = 0;
    // The persistent picture has changed: repaint.
    virtual void pictureChanged() = 0;

    // Outer size of the window in pixels (border included). By default the picture's size.
    virtual QSize outerSize() { return persistentPicture().size(); }
    // Sets the outer size of the window in pixels. By default the picture is resized, keeping its pixels
    // and filling new space with black.
    virtual void setOuterSize(QSize size) { resizePicture(size); }
    // Makes the inside of the window `size` pixels (the window keeps its border). By default as above.
    virtual void setInsideSize(QSize size) { resizePicture(size); }

protected:
    void resizePicture(QSize size) {
        QImage& pic = persistentPicture();
        if (pic.size() == size) return;
        QImage grown(size, QImage::Format_RGB32);
        grown.fill(Qt::black);
        const int w = std::min(size.width(), pic.width());
        const int h = std::min(size.height(), pic.height());
        if (!pic.isNull() && w > 0 && h > 0) {
            const QImage src = pic.convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < h; ++y)
                std::memcpy(grown.scanLine(y), src.constScanLine(y), size_t(w) * 4);
        }
        pic = grown;
    }
};
