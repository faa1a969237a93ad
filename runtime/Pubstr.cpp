#include "runtime/Pubstr.h"

#include <QCoreApplication>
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

int32_t barCount = 0;

QString bankUrl;

namespace {
QString& folder() {
    static QString f;
    return f;
}
} // namespace

QString appPath() {
    if (folder().isEmpty() && QCoreApplication::instance()) folder() = QCoreApplication::applicationDirPath();
    return folder();
}

void setAppPath(const QString& f) {
    folder() = QDir::cleanPath(f);
}

QString inAppPath(const QString& fileName) {
    return appPath() + QLatin1Char('/') + fileName;
}

} // namespace Pubstr
