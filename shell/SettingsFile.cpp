/*
 * Holds the settings file's defaults and its validation rules. defaultText produces the whole file
 * content that is written when none exists. rules() lists the checks the start-up pass walks in
 * order, each with a status caption, a section and key, a Check kind and a repair text. keeps
 * tests a value as read against its Check and hands the numeric kinds to keepsNumber.
 */
#include "shell/SettingsFile.h"

#include "runtime/Step.h"
#include "runtime/ValueText.h"

#include <QStringList>

namespace settingsfile {

QByteArray defaultText() {
    QStringList lines = {
        QStringLiteral("[Position]"),  QStringLiteral("mainx=800"),       QStringLiteral("mainy=800"),
        QStringLiteral("[PersonSet]"), QStringLiteral("pricese=2"),       QStringLiteral("datase=2"),
        QStringLiteral("bank=icbc"),   QStringLiteral("showtype=3"),      QStringLiteral("cnycha=0.4"),
        QStringLiteral("usdcha=1.5"),  QStringLiteral("bgstyle=blue"),    QStringLiteral("banklogo=1"),
        QStringLiteral("alwaystop=1"), QStringLiteral("minialwaystop=0"), QStringLiteral("icbcvip=0"),
        QStringLiteral("trayprice=1"), QStringLiteral("trayicon=1"),      QStringLiteral("alphano=225"),
        QStringLiteral("isproxy=0"),   QStringLiteral("proxyip="),        QStringLiteral("proxyport="),
        QStringLiteral("proxyuser="),  QStringLiteral("proxypwd="),       QStringLiteral("[System]"),
        QStringLiteral("barmany=0"),   QStringLiteral("autostart=0"),     QStringLiteral("textchange=0"),
        QStringLiteral("musiclink="),  QStringLiteral("[Cang]"),          QStringLiteral("banks=icbccny"),
    };
    // [Cang] gets shuliang1 to shuliang10 and then jiage1 to jiage10, all empty.
    for (int i = 1; i <= 10; ++i)
        lines << QStringLiteral("shuliang%1=").arg(i);
    for (int i = 1; i <= 10; ++i)
        lines << QStringLiteral("jiage%1=").arg(i);
    lines << QStringLiteral("[Option]") << QStringLiteral("softlink=") << QStringLiteral("linknum=0")
          << QStringLiteral("bank=");
    // A CR LF is appended after the join so that the last line, bank= under [Option], is
    // terminated too; the bytes are UTF-8.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

const std::vector<Rule>& rules() {
    // Built once on the first call and returned by reference. The order fixes the order of the
    // status captions shown at start-up, and an empty caption leaves the previous caption in
    // place.
    static const std::vector<Rule> r = {
        {QStringLiteral("检测价格更新间隔设置.."), secPersonSet, QStringLiteral("pricese"), Check::OneToFive,
         QStringLiteral("2")},
        {QStringLiteral("检测数据更新间隔设置.."), secPersonSet, QStringLiteral("datase"), Check::OneToThree,
         QStringLiteral("2")},
        {QStringLiteral("检测银行报价设置.."), secPersonSet, QStringLiteral("bank"), Check::Bank,
         QStringLiteral("icbc")},
        {QStringLiteral("检测浮动条显示类型设置.."), secPersonSet, QStringLiteral("showtype"),
         Check::ShowType, QStringLiteral("3")},
        {QStringLiteral("检测银行点差设置.."), secPersonSet, QStringLiteral("cnycha"), Check::CnyCha,
         QStringLiteral("0.4")},
        {QString(), secPersonSet, QStringLiteral("usdcha"), Check::UsdCha, QStringLiteral("1.5")},
        {QStringLiteral("检测背景样式设置.."), secPersonSet, QStringLiteral("bgstyle"), Check::BgStyle,
         QStringLiteral("blue")},
        {QStringLiteral("检测银行LOGO设置.."), secPersonSet, QStringLiteral("banklogo"), Check::Flag,
         QStringLiteral("1")},
        {QStringLiteral("检测是否置顶设置.."), secPersonSet, QStringLiteral("alwaystop"), Check::Flag,
         QStringLiteral("1")},
        {QStringLiteral("检测其他条是否置顶设置.."), secPersonSet, QStringLiteral("minialwaystop"),
         Check::Flag, QStringLiteral("1")},
        {QStringLiteral("检测工行VIP设置.."), secPersonSet, QStringLiteral("icbcvip"), Check::Flag,
         QStringLiteral("0")},
        {QStringLiteral("检测托盘图标启用设置.."), secPersonSet, QStringLiteral("trayicon"), Check::Flag,
         QStringLiteral("1")},
        {QStringLiteral("检测托盘图标报价设置.."), secPersonSet, QStringLiteral("trayprice"), Check::Flag,
         QStringLiteral("1")},
        {QString(), secSystem, QStringLiteral("linknum"), Check::Flag, QStringLiteral("0")},
        {QStringLiteral("检测浮动条透明度设置.."), secPersonSet, QStringLiteral("alphano"), Check::Alpha,
         QStringLiteral("222")},
        {QStringLiteral("检测代理是否开启.."), secPersonSet, QStringLiteral("isproxy"), Check::Flag,
         QStringLiteral("0")},
        {QStringLiteral("检测银行报价设置.."), secCang, QStringLiteral("banks"), Check::Banks,
         QStringLiteral("icbccny")},
        {QString(), secSystem, QStringLiteral("musiclink"), Check::NotEmpty, QString()},
        {QString(), secPersonSet, QStringLiteral("minisite"), Check::Flag, QStringLiteral("0")},
        {QString(), secSystem, QStringLiteral("qidong"), Check::Flag, QStringLiteral("0")},
    };
    return r;
}

bool keepsNumber(Check check, double v) {
    switch (check) {
    case Check::OneToFive:
        // The discrete sets compare the double exactly, so 2 passes while 2.5 or 0 fails.
        return v == 1 || v == 2 || v == 3 || v == 4 || v == 5;
    case Check::OneToThree:
    case Check::ShowType:
        return v == 1 || v == 2 || v == 3;
    case Check::CnyCha:
        // The ranges are inclusive: 0.1 and 3 pass, 3.01 fails.
        return v >= 0.1 && v <= 3;
    case Check::UsdCha:
        return v >= 0.1 && v <= 10;
    case Check::Flag:
        return v == 1 || v == 0;
    case Check::Alpha: {
        // The test is on the whole number that cint yields, not on v itself. step reports whether
        // that conversion completed, and a conversion that fails rejects the value.
        bool ok = false;
        int16_t whole = 0;
        ok = step([&] { whole = vt::cint(v); });
        return ok && whole >= 26 && whole <= 255;
    }
    default:
        // Text kinds such as Bank or NotEmpty have no numeric form and always fail here.
        return false;
    }
}

bool keeps(Check check, const QString& value) {
    // The code lists compare the trimmed text, so " icbc " passes while the stored value is left
    // as read.
    const QString t = value.trimmed();
    auto oneOf = [&t](std::initializer_list<const char*> codes) {
        for (const char* c : codes)
            if (t == QLatin1String(c)) return true;
        return false;
    };
    switch (check) {
    case Check::Bank:
        return oneOf({"icbc", "ccb", "boc", "guoji"});
    case Check::BgStyle:
        return oneOf({"blue", "black", "green", "grown", "yellow", "gold"});
    case Check::Banks:
        return oneOf({"icbccny", "icbcusd", "ccb95", "ccb99", "boccny", "bocusd", "guojicny", "guojiusd"});
    case Check::NotEmpty:
        // NotEmpty tests the untrimmed value, so a value made only of spaces passes.
        return !value.isEmpty();
    case Check::Alpha:
        // An empty Alpha value fails at once. Every other kind reaches the numeric test through
        // vt::toNumber and keepsNumber.
        if (t.isEmpty()) return false;
        [[fallthrough]];
    default: {
        const auto n = vt::toNumber(t);
        return n && keepsNumber(check, *n);
    }
    }
}

} // namespace settingsfile
