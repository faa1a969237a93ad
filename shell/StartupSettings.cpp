/*
 * Prepares the settings before the program starts. writeStartupFiles rewrites the version marker
 * and creates the settings file with defaults when it is missing. readAndRepairSettings then reads
 * each setting into the shared Pubstr values, with textValue mapping each key to its text value.
 * It then walks rules() and replaces any value that fails its check, both in memory and in the
 * file.
 */
#include "shell/StartupSettings.h"

#include "runtime/Pubstr.h"
#include "runtime/Step.h"
#include "runtime/ValueText.h"
#include "shell/SettingsFile.h"
#include "shell/clsIniOp.h"

#include <QFile>

using namespace settingsfile;

QString* textValue(const QString& key) {
    static const std::pair<const char*, QString*> table[] = {
        {"pricese", &Pubstr::pricese},
        {"datase", &Pubstr::datase},
        {"bank", &Pubstr::bank},
        {"showtype", &Pubstr::showtype},
        {"cnycha", &Pubstr::cnycha},
        {"bgstyle", &Pubstr::bgstyle},
        {"banklogo", &Pubstr::banklogo},
        {"alwaystop", &Pubstr::alwaystop},
        {"minialwaystop", &Pubstr::minialwaystop},
        {"icbcvip", &Pubstr::icbcvip},
        {"trayprice", &Pubstr::trayprice},
        {"trayicon", &Pubstr::trayicon},
        {"alphano", &Pubstr::alphano},
        {"isproxy", &Pubstr::isproxy},
        {"proxyip", &Pubstr::proxyip},
        {"proxyport", &Pubstr::proxyport},
        {"proxyuser", &Pubstr::proxyuser},
        {"proxypwd", &Pubstr::proxypwd},
        {"minisite", &Pubstr::minisite},
        {"musiclink", &Pubstr::musiclink},
        {"linknum", &Pubstr::linknum},
        {"banks", &Pubstr::banks},
        {"qidong", &Pubstr::qidong},
    };
    // This is a linear search by exact key; usdcha and textchange are absent because they are held
    // as numbers.
    for (const auto& [name, value] : table)
        if (key == QLatin1String(name)) return value;
    return nullptr;
}

QByteArray updateIniText() {
    return QByteArrayLiteral("[BaseInfo]\r\nupdate.ini=1.6\r\n");
}

void writeStartupFiles() {
    QFile update(Pubstr::inAppPath(QStringLiteral("update.ini")));
    if (update.open(QIODevice::WriteOnly | QIODevice::Truncate)) update.write(updateIniText());
    const QString settings = Pubstr::inAppPath(fileName);
    if (FileExists(settings) == 0) {
        QFile f(settings);
        // The defaults are written only when FileExists reports 0; an existing file is kept and
        // left to the repair pass.
        if (f.open(QIODevice::Append)) f.write(defaultText());
    }
}

void readAndRepairSettings(const clsIniOp& ini, const std::function<void(const QString&)>& caption) {
    const QString empty;
    auto read = [&](const QString& section, const char* key) {
        QString* v = textValue(QLatin1String(key));
        *v = ini.Getstr(section, QLatin1String(key), empty);
    };
    for (const char* key : {"pricese", "datase", "bank", "showtype", "cnycha"})
        read(secPersonSet, key);
    {
        const QString text = ini.Getstr(secPersonSet, QStringLiteral("usdcha"), empty);
        // cdbl runs inside step, so text it cannot convert leaves usdcha at its earlier value,
        // which the UsdCha rule then checks.
        step([&] { Pubstr::usdcha = vt::cdbl(text); });
    }
    for (const char* key :
         {"bgstyle", "banklogo", "alwaystop", "minialwaystop", "icbcvip", "trayprice", "trayicon", "alphano",
          "isproxy", "proxyip", "proxyport", "proxyuser", "proxypwd", "minisite"})
        read(secPersonSet, key);
    {
        const QString text = ini.Getstr(secSystem, QStringLiteral("textchange"), empty);
        step([&] { Pubstr::textchange = vt::cint(text); });
    }
    read(secSystem, "musiclink");
    read(secSystem, "linknum");
    read(secCang, "banks");
    // The holding quantities and prices are read here and their results discarded.
    for (int i = 1; i <= 10; ++i)
        ini.Getstr(secCang, QStringLiteral("shuliang%1").arg(i), empty);
    for (int i = 1; i <= 10; ++i)
        ini.Getstr(secCang, QStringLiteral("jiage%1").arg(i), empty);
    read(secSystem, "qidong");

    for (const Rule& rule : rules()) {
        if (!rule.caption.isEmpty()) caption(rule.caption);
        // UsdCha is checked on the number rather than on text; its repair text is converted with
        // cdbl for memory and written to the file as text.
        if (rule.check == Check::UsdCha) {
            if (!keepsNumber(rule.check, Pubstr::usdcha)) {
                Pubstr::usdcha = vt::cdbl(rule.repair);
                ini.Setstr(rule.section, rule.key, rule.repair);
            }
            continue;
        }
        QString* value = textValue(rule.key);
        if (keeps(rule.check, *value)) continue;
        const QString repair =
            rule.check == Check::NotEmpty ? Pubstr::inAppPath(QStringLiteral("clock.wav")) : rule.repair;
        *value = repair;
        ini.Setstr(rule.section, rule.key, repair);
    }
    caption(QStringLiteral("正在检测程序配置..."));
    Pubstr::miniSiteShown = 0;
    Pubstr::chartsLoaded = 0;
}
