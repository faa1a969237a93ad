#pragma once
// Process-wide values that the windows share: the settings values (named
// after their OptionSet.ini keys), the flags, and the quote values that only
// the feed writes. Flags hold -1 for true and 0 for false.

#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>

namespace Pubstr {

// Settings values, as read from OptionSet.ini (after repair).
extern QString pricese;
extern QString datase;
extern QString bank;
extern QString showtype;
extern QString cnycha;
extern double usdcha;
extern QString bgstyle;
extern QString banklogo;
extern QString alwaystop;
extern QString minialwaystop;
extern QString icbcvip;
extern QString trayprice;
extern QString trayicon;
extern QString alphano;
extern QString isproxy;
extern QString proxyip;
extern QString proxyport;
extern QString proxyuser;
extern QString proxypwd;
extern QString minisite;
extern int16_t textchange;
extern QString musiclink;
extern QString linknum;
extern QString banks;
extern QString qidong;
extern QString mainx;
extern QString mainy;
extern QString autostart;

// Shared flags.
extern int16_t topmostAllowed;
extern int16_t miniSiteShown;
extern int16_t chartsLoaded;
extern int16_t priceRingLoaded;
// Set by the feed's first good bank-gold reply of the run and never cleared;
// until then the alarm engines skip their ticks.
extern int16_t bankGoldReady;

// Number of bars stacked under the main bar.
extern int32_t barCount;

// The instrument the quote-detail window is asked to show.
extern QString chartCode;

// Bank-gold quote values, written only by the feed's bank-gold cycle.
// Variant values are invalid (unset) until their first good item, then hold
// a double, a QDateTime or a QString; unset counts as 0 in arithmetic and as
// the empty text in text (see number() and text() below).
extern QVariant icbcTime; // text exactly as sent
extern QVariant icbcCny;
extern QVariant cnyHigh;
extern QVariant cnyLow;
extern QVariant icbcUsd;
extern QVariant usdHigh;
extern QVariant usdLow;
extern QVariant bocTime; // date-time
extern QVariant bocCny;
extern QVariant bocUsd;
extern QString ccbTime; // normalised date-time text
extern QVariant ccb95;
extern QVariant ccb99;
extern QVariant icbcCnyOpen;
extern double icbcUsdOpen;
extern QVariant bocCnyOpen;
extern double bocUsdOpen;
extern QVariant ccb95Open;
extern double ccb99Open;
extern QVariant guojiTime; // date-time
extern QVariant guojiCny;
extern QVariant guojiUsd;
extern QVariant guojiCnyOpen;
extern QVariant guojiUsdOpen;
extern QVariant guojiCnyChange; // text, two decimals
extern QVariant guojiCnyPct;    // text, two decimals
extern double guojiUsdChange;
extern QVariant guojiUsdPct; // text, two decimals

// A quote value in arithmetic (unset or not a number: 0) and as text
// (unset: "", a number: its plain number text, a date-time: its default form).
double number(const QVariant& v);
QString text(const QVariant& v);
// The program's default date-time text form, "yyyy-MM-dd HH:mm:ss".
QString dateTimeText(const QDateTime& t);

// One related instrument: ten feed items exactly as sent. A null QString is
// a field no reply has filled yet.
struct InstrumentQuote {
    QString price;
    QString open;
    QString prevClose;
    QString high;
    QString low;
    QString volume;
    QString turnover;
    QString change;
    QString changePct; // a fraction
    QString time;
};

// The eighteen records in feed-line order, written only by the instrument feed.
inline constexpr int instrumentCount = 18;
extern std::array<InstrumentQuote, instrumentCount> instrumentQuotes;
// Instrument codes in feed-line order; line 13 is the gold line "goldQuote".
extern const std::array<const char*, instrumentCount> instrumentCodes;
// The feed line of a code, or -1.
int instrumentIndex(const QString& code);
// The record of a code; nullptr for an unknown code.
InstrumentQuote* instrumentQuote(const QString& code);

// Yuan per US dollar, as sent with the instrument feed (unset: null).
extern QString usdCnyRate;

// The main bar's quote as its tray tip shows it (the display copies): text
// or a number, invalid until the first refresh with tray prices on. Only the
// bar's tray refresh writes them; its copy command reads them.
extern QVariant dispName;
extern QVariant dispCnyBuy;
extern QVariant dispCnySell;
extern QVariant dispUsdBuy;
extern QVariant dispUsdSell;
extern QVariant dispCnyMid;
extern QVariant dispUsdMid;
extern QVariant dispCnyOpen;
extern QVariant dispUsdOpen;
extern QVariant dispCnyHigh;
extern QVariant dispUsdHigh;
extern QVariant dispCnyLow;
extern QVariant dispUsdLow;
extern QVariant dispCnyChg;
extern QVariant dispUsdChg;
extern QVariant dispCnyPct;
extern QVariant dispUsdPct;

// The net-banking address that the bar's logo opens.
extern QString bankUrl;

// The program folder (the folder of the running executable), without a trailing separator.
QString appPath();
void setAppPath(const QString& folder);
// The program folder joined with a file name.
QString inAppPath(const QString& fileName);

} // namespace Pubstr
