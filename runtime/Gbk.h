#pragma once
// The code page that peers write their texts in (GBK, code page 936).
// Bytes that are not valid GBK are carried through as U+FFFD rather than
// stopping the conversion.

#include <QByteArray>
#include <QString>

namespace gbk {
QString decode(const QByteArray& bytes);
QByteArray encode(const QString& text);
// Cuts `text` so that its GBK form takes at most `maxBytes` bytes, at a character boundary.
QString cutToBytes(const QString& text, int maxBytes);
} // namespace gbk
