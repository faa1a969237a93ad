#pragma once
// The bar's quote as the tray tip shows it. Each tray refresh fills the
// display copies (Pubstr::disp*) for the chosen bank and display type from
// the price labels and the quote values, then builds the tip from them; the
// bar's copy command builds its clipboard text from the same copies.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace traytip {

// The product name the tip shows when it shows no quote.
inline const QString productName = QStringLiteral("Varnelo");
// The price labels' text while the feed waits.
inline const QString waitingText = QStringLiteral("读取中..");
// The tip field holds 128 bytes in GBK, its terminating zero included.
inline constexpr int tipBytes = 127;

enum class Bank { Icbc, Boc, Ccb, Guoji };
// Any value outside the four codes counts as ICBC.
Bank bankOf(const QString& code);
// The display type 1, 2 or 3 of a setting text; 0 for any other value.
int displayType(const QString& showtype);
// The quote's display name; empty for a display type outside 1..3.
QString displayName(Bank bank, int type);

// Sets the copies of `bank` and `showtype` from the captions of the two
// price labels and the shared quote values. A computation that fails
// (a percentage on a zero opening price, a caption that is no number)
// leaves its copy as it was.
void fillCopies(const QString& bank, const QString& showtype, const QString& buyCaption,
                const QString& sellCaption);

// How the copies are laid out, chosen by the display name.
enum class Layout { Cny, Usd, GuojiCny, GuojiUsd, GuojiMiddle, Middle };
Layout layoutOf(const QString& name);

// The tip's lines after the name line for a layout (the middle layout's
// tip lines; the bar's copy text spells the middle layout out in full).
QStringList tipBody(Layout layout);
// One quote block: buy and sell, middle and open, high and low, change.
QStringList quoteBlock(bool second);

// The tip from the copies: lines joined by CR LF, not yet cut to the field.
QString tipText();
// The up/down mark's tooltip after the two middle-price layouts; nothing for the others.
std::optional<QString> markToolTip();

// The text form of a copy: text literally, a number in its plain form, unset as nothing.
QString copyText(const QVariant& copy);

} // namespace traytip
