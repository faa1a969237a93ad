#pragma once
// The scrambled form of both feeds (price.txt and info.txt).
//
// A body is the GBK bytes of the plain text in Base64, reversed, with the shift
// addend subtracted from every character; CR LF pairs anywhere in it carry
// nothing. Decoding undoes that:
//   1. drop every CR LF pair (a lone CR or LF stays and is decoded like any byte),
//   2. add the shift addend to every byte,
//   3. reverse,
//   4. Base64-decode (Base64Decode): groups of four at offsets 0, 4, 8...; a single
//      byte left over is ignored, a group of two or three bytes fails the whole
//      decoding; bytes outside the alphabet ("=" included) count as six zero bits;
//      the output has one zero byte more than the groups fill,
//   5. bytes to text (BytesToText): a byte of 0x80 or more joins the next one into
//      a GBK double-byte character, every other byte is that character (0 gives
//      U+0000), so a decoded text ends in one or more zero characters.
// Plain text: lines separated by CR LF, items by "|".

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace feedenc {

// Added to every body character when decoding; the server's encoder subtracts it.
inline constexpr int shiftAddend = 7;

// Three bytes from one group of four Base64 characters.
std::array<uint8_t, 3> DecodeGroup(const uint8_t group[4]);

// Steps 4 and 5 on the reversed, shifted text; nothing when the text's length
// leaves a group of two or three characters.
std::optional<QString> Base64Decode(QByteArrayView text);

// Step 5 alone.
QString BytesToText(QByteArrayView bytes);

// Steps 1 to 5 on a reply body; nothing when it does not decode.
std::optional<QString> decode(QByteArrayView body);

// Step 6: lines at CR LF, items at "|". An empty text has no lines.
QList<QStringList> split(const QString& text);

// The same lines and items as views into the text, which must outlive them: reading a feed this way
// copies none of its items.
class Items {
public:
    explicit Items(QStringView text);
    qsizetype lineCount() const { return m_lineStarts.size() - 1; }
    qsizetype itemCount(qsizetype line) const {
        return line < 0 || line >= lineCount() ? 0 : m_lineStarts[line + 1] - m_lineStarts[line];
    }
    // Item `index` of line `line`; nothing when the feed has no such item.
    std::optional<QStringView> item(qsizetype line, qsizetype index) const {
        if (index < 0 || index >= itemCount(line)) return std::nullopt;
        return m_items[m_lineStarts[line] + index];
    }
    // All items of line `line` (none when the feed has no such line), for a reader that takes several.
    std::span<const QStringView> lineItems(qsizetype line) const {
        if (line < 0 || line >= lineCount()) return {};
        return {m_items.data() + m_lineStarts[line], size_t(m_lineStarts[line + 1] - m_lineStarts[line])};
    }

private:
    QVarLengthArray<QStringView, 256> m_items;
    QVarLengthArray<qsizetype, 32> m_lineStarts; // each line's first item, then the end
};

// What the server's encoder does (for tests and the benchmark): GBK, Base64 with
// padding, reversed, shifted down, and a CR LF pair put inside every "head".
QByteArray encode(const QString& plain);

} // namespace feedenc
