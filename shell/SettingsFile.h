#pragma once
// OptionSet.ini: the default text written when the file is missing, and the
// start-up checks with their repair values.

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace settingsfile {

inline const QString fileName = QStringLiteral("OptionSet.ini");
inline const QString secPosition = QStringLiteral("Position");
inline const QString secPersonSet = QStringLiteral("PersonSet");
inline const QString secSystem = QStringLiteral("System");
inline const QString secCang = QStringLiteral("Cang");
inline const QString secHotKey = QStringLiteral("HotKey");
// The external chart program the function panel starts ([System]).
inline const QString keyLinknum = QStringLiteral("linknum");
inline const QString keySoftlink = QStringLiteral("softlink");

// The whole default file, lines ending in CR LF.
QByteArray defaultText();

enum class Check {
    OneToFive,  // 1..5
    OneToThree, // 1..3
    Bank,       // icbc, ccb, boc, guoji
    ShowType,   // 1..3
    CnyCha,     // 0.1..3
    UsdCha,     // 0.1..10 (on the number held)
    BgStyle,    // blue, black, green, grown, yellow, gold
    Flag,       // 1 or 0
    Alpha,      // not empty, rounded whole number 26..255
    Banks,      // the eight holding codes
    NotEmpty,   // not empty, untrimmed
};

struct Rule {
    QString caption; // empty: no caption before the check
    QString section;
    QString key;
    Check check;
    QString repair; // empty for musiclink: the program folder's clock.wav
};

// The twenty checks, in order.
const std::vector<Rule>& rules();

// True when `value` passes the check (value as read, untrimmed).
bool keeps(Check check, const QString& value);
bool keepsNumber(Check check, double value);

} // namespace settingsfile
