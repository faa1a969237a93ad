#pragma once

#include "toolkit/PictureHost.h"
#include "toolkit/PngReader.h"

#include <QString>

// The PNG image object: reads a PNG image from a file or from a "CUSTOM" resource (:/custom/<id>.png),
// decodes it with its own deflate decoder and draws it on `PicBox` at the position given to
// `SetToBkgrnd`, blending its alpha channel or tRNS transparency over what `BackgroundPicture` shows.
//
// The drawing settings must be in place before an open: an open decodes and draws at once. Success or
// failure of an open is read from ErrorNumber(), never from the result (always 0). ErrorNumber is set
// on a failure and never cleared: 1 no PNG signature (or no such file or resource), 3 a chunk runs past
// the data, 4 no image data.
class LoadPNG {
public:
    LoadPNG();

    qint32 OpenPNG(const QString& filename);
    qint32 OpenPNGfromRes(qint32 id, const QString& ResTyp);

    // Header values of the last image read.
    qint32 Width() const { return m_reader.header.width; }
    qint32 Height() const { return m_reader.header.height; }
    qint32 Bitdepht() const { return m_reader.header.bitDepth; }
    qint32 ColorType() const { return m_reader.header.colorType; }
    qint32 Compression() const { return m_reader.header.compression; }
    qint32 Filter() const { return m_reader.header.filter; }
    qint32 Interlacing() const { return m_reader.header.interlacing; }
    qint32 ErrorNumber() const { return m_reader.errorNumber; }
    bool HaveAlpha() const { return m_reader.haveAlpha; }
    bool HaveTransparence() const { return m_reader.haveTransparence; }
    bool HasBKGDChunk() const { return m_reader.hasBkgdChunk; }
    // 0x00BBGGRR
    qint32 BkgdColor() const { return m_reader.bkgdColor; }
    // Keyword, NUL, text, NUL of every tEXt chunk read by this object, in order.
    QString Text() const { return m_reader.text; }
    QString zText() const { return m_reader.zText; }
    // "dd.mm.yyyy hh:mm:ss" of the last tIME chunk.
    QString ModiTime() const { return m_reader.modiTime; }
    double gama() const { return double(m_reader.gamma) / 100000.0; }

    // Drawing settings (write-only properties).
    PictureHost* PicBox = nullptr;            // the window the image is drawn on
    PictureHost* BackgroundPicture = nullptr; // the window whose pixels are blended under the image
    bool SetAlpha = false;                    // blend the alpha channel (colour types 4 and 6)
    bool SetTrans = false;                    // apply the tRNS transparency (colour types 0, 2, 3)

    // Position in pixels from the target's top left corner; `SetToBG` true keeps the target's size,
    // false makes the target's inside the image's size.
    void SetToBkgrnd(bool SetToBG, qint32 x, qint32 y);
    // The blend uses BackColor (0x00BBGGRR) when it is not 0 and no BackgroundPicture is set.
    void SetOwnBkgndColor(bool OwnBkgndOn, qint32 BackColor);

    // Text of the message shown when a code table of compressed data cannot be built.
    static const char* const TreeErrorText;

private:
    void openBytes(const QByteArray& bytes);
    void BlendBackground(PngPixels& px);
    void DrawDib(const PngPixels& px);
    void showTreeError();

    PngReader m_reader;
    bool m_setToBG = false;
    qint32 m_x = 0;
    qint32 m_y = 0;
    bool m_ownBkgndOn = false;
    qint32 m_backColor = 0;
};
