#pragma once
// The code page that peers write their texts in (GBK, code page 936).
// Bytes that are not valid GBK are carried through as U+FFFD rather than
// stopping the conversion.

#include <QByteArray>
#include <QString>

namespace gbk {
QString decode(const QByteArray& bytes);
QByteArray encode(const QString& text);
// The character of one double-byte code (lead byte 0x80 or more), U+FFFD when
// the pair is not a GBK character. Table-driven: cheap enough for every pair of a feed.
char16_t pairToChar(unsigned char lead, unsigned char trail);
// The same characters as one table of 128 x 256: the pair (lead, trail) is at (lead - 0x80) * 256 + trail.
const char16_t* pairTable();
// Cuts `text` so that its GBK form takes at most `maxBytes` bytes, at a character boundary.
QString cutToBytes(const QString& text, int maxBytes);
} // namespace gbk
