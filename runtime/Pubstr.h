#pragma once
// Process-wide values that the windows share: the settings values (named
// after their OptionSet.ini keys), the flags, and the quote values that only
// the feed writes. Flags hold -1 for true and 0 for false.

#include <QString>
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

// Number of bars stacked under the main bar.
extern int32_t barCount;

// The net-banking address that the bar's logo opens.
extern QString bankUrl;

// The program folder (the folder of the running executable), without a trailing separator.
QString appPath();
void setAppPath(const QString& folder);
// The program folder joined with a file name.
QString inAppPath(const QString& fileName);

} // namespace Pubstr
