#pragma once
// The quote text an instrument bar copies when its name is double-clicked:
// title, price with its time, the day's figures the instrument has, the raw
// change, and the signature; lines joined by CR LF, none after the last.

#include "runtime/Pubstr.h"

#include <QString>
#include <optional>

namespace instrumentquote {

enum class Layout { FullIndex, HangSeng, ShortIndex, Currency, Commodity };

struct Entry {
    const char* window;
    const char* code;
    const char* title;
    Layout layout;
};

// The entry of an instrument bar's window; nullptr for another name.
const Entry* entryOf(const QString& window);

// The text of one instrument; nothing when a figure it needs does not read as
// a number (a turnover that is not one), so the caller leaves the clipboard alone.
std::optional<QString> text(const Entry& entry, const Pubstr::InstrumentQuote& quote, const QString& site);

} // namespace instrumentquote
