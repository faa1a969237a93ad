/*
 * Defines the process-wide settings, flags and quote values declared in the header, and the
 * helpers that read a quote variant as a number or as text. text() sends date-times through
 * dateTimeText and doubles through vt::numberText. number() returns doubles as they are and reads
 * every other type back from its text. Instrument records are found by a linear search of the code
 * list. The program folder is worked out on first use and kept.
 */
#include "runtime/Pubstr.h"

#include "runtime/ValueText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

namespace Pubstr {

QString pricese;
QString datase;
QString bank;
QString showtype;
QString cnycha;
double usdcha = 0.0;
QString bgstyle;
QString banklogo;
QString alwaystop;
QString minialwaystop;
QString icbcvip;
QString trayprice;
QString trayicon;
QString alphano;
QString isproxy;
QString proxyip;
QString proxyport;
QString proxyuser;
QString proxypwd;
QString minisite;
int16_t textchange = 0;
QString musiclink;
QString linknum;
QString banks;
QString qidong;
QString mainx;
QString mainy;
QString autostart;

int16_t topmostAllowed = 0;
int16_t miniSiteShown = 0;
int16_t chartsLoaded = 0;
int16_t priceRingLoaded = 0;
int16_t bankGoldReady = 0;

int32_t barCount = 0;

QString bankUrl;

QString chartCode;

QVariant icbcTime;
QVariant icbcCny;
QVariant cnyHigh;
QVariant cnyLow;
QVariant icbcUsd;
QVariant usdHigh;
QVariant usdLow;
QVariant bocTime;
QVariant bocCny;
QVariant bocUsd;
QString ccbTime;
QVariant ccb95;
QVariant ccb99;
QVariant icbcCnyOpen;
double icbcUsdOpen = 0.0;
QVariant bocCnyOpen;
double bocUsdOpen = 0.0;
QVariant ccb95Open;
double ccb99Open = 0.0;
QVariant guojiTime;
QVariant guojiCny;
QVariant guojiUsd;
QVariant guojiCnyOpen;
QVariant guojiUsdOpen;
QVariant guojiCnyChange;
QVariant guojiCnyPct;
double guojiUsdChange = 0.0;
QVariant guojiUsdPct;

QString dateTimeText(const QDateTime& t) {
    if (!t.isValid()) return {};
    const QDate d = t.date();
    const QTime c = t.time();
    // Years outside 0..9999 do not fit the four fixed digits, so Qt's own formatter writes them.
    if (d.year() < 0 || d.year() > 9999) return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // yyyy-MM-dd HH:mm:ss, written directly: this runs on every feed reply.
    QString out(19, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    // Writes the digits from last to first into a field of fixed width, zero-padded, then
    // advances. For example, put(7, 2) writes "07" and moves o on by two.
    auto put = [&o](int value, int digits) {
        for (int k = digits - 1; k >= 0; --k, value /= 10)
            o[k] = char16_t(u'0' + value % 10);
        o += digits;
    };
    put(d.year(), 4);
    *o++ = u'-';
    put(d.month(), 2);
    *o++ = u'-';
    put(d.day(), 2);
    *o++ = u' ';
    put(c.hour(), 2);
    *o++ = u':';
    put(c.minute(), 2);
    *o++ = u':';
    put(c.second(), 2);
    return out;
}

double number(const QVariant& v) {
    if (!v.isValid()) return 0.0;
    if (v.typeId() == QMetaType::Double) return v.toDouble();
    // Text and date-time variants are read through their text form.
    return vt::num(text(v));
}

QString text(const QVariant& v) {
    if (!v.isValid()) return QString();
    if (v.typeId() == QMetaType::Double) return vt::numberText(v.toDouble());
    if (v.typeId() == QMetaType::QDateTime) return dateTimeText(v.toDateTime());
    return v.toString();
}

std::array<InstrumentQuote, instrumentCount> instrumentQuotes;
const std::array<const char*, instrumentCount> instrumentCodes = {
    "szzs", "szcz", "xghz", "dji",   "ixic",      "inx",     "twse", "nky", "ukx",
    "cac",  "dax",  "dini", "nymex", "goldQuote", "sliverp", "eur",  "jpy", "chf"};

// The comparison is case-sensitive, so "GOLDQUOTE" gives -1.
int instrumentIndex(const QString& code) {
    for (int i = 0; i < instrumentCount; ++i)
        if (code == QLatin1String(instrumentCodes[size_t(i)])) return i;
    return -1;
}

InstrumentQuote* instrumentQuote(const QString& code) {
    const int i = instrumentIndex(code);
    return i < 0 ? nullptr : &instrumentQuotes[size_t(i)];
}

QString usdCnyRate;

QVariant dispName;
QVariant dispCnyBuy;
QVariant dispCnySell;
QVariant dispUsdBuy;
QVariant dispUsdSell;
QVariant dispCnyMid;
QVariant dispUsdMid;
QVariant dispCnyOpen;
QVariant dispUsdOpen;
QVariant dispCnyHigh;
QVariant dispUsdHigh;
QVariant dispCnyLow;
QVariant dispUsdLow;
QVariant dispCnyChg;
QVariant dispUsdChg;
QVariant dispCnyPct;
QVariant dispUsdPct;

namespace {
QString& folder() {
    static QString f;
    return f;
}
} // namespace

QString appPath() {
    // Taken from the executable's folder on the first call made while an application exists.
    // Before that the empty result is not stored, so a later call tries again.
    if (folder().isEmpty() && QCoreApplication::instance()) folder() = QCoreApplication::applicationDirPath();
    return folder();
}

void setAppPath(const QString& f) {
    // cleanPath drops a trailing separator, which keeps inAppPath from producing a doubled slash.
    folder() = QDir::cleanPath(f);
}

QString inAppPath(const QString& fileName) {
    return appPath() + QLatin1Char('/') + fileName;
}

} // namespace Pubstr
