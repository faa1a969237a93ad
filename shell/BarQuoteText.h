#pragma once
// The text the bar copies when its prices are double-clicked: the quote as
// the last tray refresh saw it (the display copies), with a title line and a
// signature line, lines joined by CR LF.

#include <QString>

namespace barquote {

// The signature line: "Varnelo报价", three blanks, the web host's name.
QString signature(const QString& webHost);
QString barQuoteText(const QString& webHost);

} // namespace barquote
