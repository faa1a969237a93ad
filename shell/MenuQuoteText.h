#pragma once
// The texts of the popup menu's copy submenu: a formatted quote of one market
// from the moment's shared quote values, lines joined by CR LF.
//   9 ICBC, 10 CCB, 11 BOC, 12 international gold, 13 dollar index, 14 crude oil.
// Any other index has no text. A place computed from a value that has not
// arrived yet, or that is no number, stays empty.

#include <QString>
#include <QVariant>

namespace menuquote {

inline constexpr int firstItem = 9;
inline constexpr int lastItem = 14;

// A quote time in the pattern "MM月dd日HH时mm分"; a text is read as a date and
// time first, and one that does not read shows as it is held.
QString quoteTime(const QVariant& time);

QString menuQuoteText(int index, const QString& webHost);

} // namespace menuquote
