#pragma once

#include "toolkit/Inflate.h"
#include "toolkit/PngPixels.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <span>

// Reading a PNG image: the chunk reader, the header and ancillary chunks, the error numbers and the top
// of the decode. Everything the PNG image object keeps except its drawing settings lives here.
class PngReader {
public:
    // Error numbers.
    static constexpr qint32 ErrNoSignature = 1; // no PNG signature, fewer than 8 bytes, no file
    static constexpr qint32 ErrTruncated = 3;   // a chunk runs past the input
    static constexpr qint32 ErrNoImageData = 4; // IEND reached without image data

    // Largest input taken in (bigger files count as not openable).
    static constexpr qint64 MaxInputSize = qint64(512) << 20;

    PngHeader header;
    qint32 errorNumber = 0;
    bool haveAlpha = false;
    bool haveTransparence = false;
    bool hasBkgdChunk = false;
    QByteArray plteBytes;
    QByteArray trnsBytes;
    QByteArray bkgdBytes;
    // The data of all IDAT chunks in file order, as parts of the input the reader keeps a share of; left
    // empty for an image outside the decoder's caps (see DecodeImage), whose data would never be used.
    QList<QByteArrayView> idatParts;
    // The same data joined.
    QByteArray idatBytes() const;
    qint32 bkgdColor = 0; // 0x00BBGGRR
    QString text;
    QString zText;
    QString modiTime;
    qint32 gamma = 0; // the gAMA value as stored

    // Called when a deflate code table cannot be built (image data or compressed text).
    std::function<void()> onTreeError;

    // Step 1 of every open: forget the flags and image data of the previous image.
    void reset();
    // Marks a failed open.
    void fail(qint32 error) { errorNumber = error; }
    // Reads the chunks of `input`. True when IEND was reached with image data, so the image can be
    // decoded; otherwise errorNumber tells why not.
    bool readChunks(const QByteArray& input);
    // Inflates the image data and rebuilds its pixels (before any blending). Format None when the image
    // is outside what the decoder handles (zero or huge size, unknown colour type or depth).
    PngPixels DecodeImage(bool setTrans, bool setAlpha);

    // The expected inflated size of the image data given to the deflate decoder.
    static qint64 expectedSize(const PngHeader& h);

    Inflater& inflater() { return m_inflater; }

private:
    void ReadIHDR(QByteArrayView d);
    void ReadBKGD();
    void ReadZTXt(QByteArrayView d);
    void readTime(QByteArrayView d);
    void inflateChecked(std::span<const QByteArrayView> in, QByteArray& out, qint64 expected);

    Inflater m_inflater;
    QByteArray m_input; // the input the image data lies in
};

// Bytes of a file or resource as text (the system's code page, UTF-8 here); zero bytes stay NUL.
QString pngBytesToText(QByteArrayView bytes);
