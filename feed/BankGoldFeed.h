#pragma once
// The bank-gold feed (price.txt) once decoded: six lines of "|" items that fill
// the bank-gold quote values of Pubstr.
//
//   line 0: ICBC time | ICBC yuan middle | yuan day high | yuan day low
//   line 1: (not read) | ICBC dollar middle | dollar day high | dollar day low
//   line 2: BOC time | BOC yuan middle | BOC dollar middle
//   line 3: CCB time | CCB AU99.95 middle | CCB AU99.99 middle
//   line 4: opens: ICBC yuan | ICBC dollar | BOC yuan | BOC dollar | CCB AU99.95 | CCB AU99.99
//   line 5: international time | international yuan middle | international dollar middle
//
// Each item is one step: a missing item or one that does not convert keeps the
// value held. The international opening prices, changes and percentages are
// derived after the items, each step keeping its old value when it fails.

#include <QList>
#include <QString>
#include <QStringList>

namespace feedenc {
class Items;
}

namespace bankgold {

// What a bank-gold fetch came to, in the order the tests are made.
enum class Outcome {
    ErrorPage, // the reply holds an error word: waiting texts and the retry notice, no tick
    TimedOut,  // nothing written, tick
    Failed,    // waiting texts, tick
    Empty,     // as Failed
    Good,      // the error line hidden, parse, tick
};
Outcome classify(bool timedOut, bool failed, const QString& reply);

void parse(const QList<QStringList>& lines);
// The same from the lines read in place.
void parse(const feedenc::Items& items);
void deriveInternational();

} // namespace bankgold
