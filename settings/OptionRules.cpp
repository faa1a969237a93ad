/*
 * Holds the dialog's drop-down lists as pairs of shown item and stored code, and turns settings
 * both ways. load maps the text values read from the file into what each control shows, comparing
 * codes either as text or as numbers. codeOf, alphaFromSlider, halfSpread and priceTimerMs turn
 * the controls back, and appliedKeys lists every section, key and value an apply writes, taken
 * from the Pubstr settings values in memory. The tables are built on the first call to table and
 * shared by every later call.
 */
#include "settings/OptionRules.h"

#include "runtime/Pubstr.h"
#include "runtime/ValueText.h"
#include "shell/SettingsFile.h"

#include <cmath>

namespace optionrules {

namespace {

// Two parallel lists of the same length; the position links an item to its code.
struct ListTable {
    QStringList items;
    QStringList codes; // codes[i] belongs to items[i]
};

// Each table is a function-local static, built on the first call and returned by reference, so the
// lists that items() hands out stay valid for the whole run.
const ListTable& table(List list) {
    static const ListTable bank{
        {QStringLiteral("工商银行"), QStringLiteral("建设银行"), QStringLiteral("中国银行"),
         QStringLiteral("国际金价")},
        {QStringLiteral("icbc"), QStringLiteral("ccb"), QStringLiteral("boc"), QStringLiteral("guoji")}};
    static const ListTable showType{{QStringLiteral("人民币[买入价/卖出价]"),
                                     QStringLiteral("美  元[买入价/卖出价]"),
                                     QStringLiteral("中间价[本币金/美元金]")},
                                    {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}};
    static const ListTable priceInterval{{QStringLiteral("5 秒"), QStringLiteral("10秒"),
                                          QStringLiteral("15秒"), QStringLiteral("30秒"),
                                          QStringLiteral("1 分")},
                                         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                          QStringLiteral("4"), QStringLiteral("5")}};
    static const ListTable dataInterval{
        {QStringLiteral("30  秒"), QStringLiteral("一分钟"), QStringLiteral("一分半")},
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}};
    static const ListTable skin{{QStringLiteral("经典蓝色"), QStringLiteral("冷静酷黑"),
                                 QStringLiteral("春之绿色"), QStringLiteral("温暖金黄"),
                                 QStringLiteral("艳丽桃粉"), QStringLiteral("金属质感")},
                                {QStringLiteral("blue"), QStringLiteral("black"), QStringLiteral("green"),
                                 QStringLiteral("yellow"), QStringLiteral("grown"), QStringLiteral("gold")}};
    static const ListTable holding{{QStringLiteral("工商银行[人民币]"), QStringLiteral("工商银行[美  元]"),
                                    QStringLiteral("建设银行[AU9995]"), QStringLiteral("建设银行[AU9999]"),
                                    QStringLiteral("中国银行[人民币]"), QStringLiteral("中国银行[美  元]"),
                                    QStringLiteral("国际黄金[人民币]"), QStringLiteral("国际黄金[美  元]")},
                                   {QStringLiteral("icbccny"), QStringLiteral("icbcusd"),
                                    QStringLiteral("ccb95"), QStringLiteral("ccb99"),
                                    QStringLiteral("boccny"), QStringLiteral("bocusd"),
                                    QStringLiteral("guojicny"), QStringLiteral("guojiusd")}};
    switch (list) {
    case List::Bank:
        return bank;
    case List::ShowType:
        return showType;
    case List::PriceInterval:
        return priceInterval;
    case List::DataInterval:
        return dataInterval;
    case List::Skin:
        return skin;
    // Holding leaves the switch and gets the holding table, and so would any value outside the
    // enumerators.
    case List::Holding:
        break;
    }
    return holding;
}

// A stored text compared with numbers: no number counts as 0.
double number(const QString& text) {
    return vt::toNumber(text).value_or(0.0);
}

// The item of a stored code compared as text; the fallback item otherwise.
QString itemOfCode(List list, const QString& code, int fallback) {
    const ListTable& t = table(list);
    // indexOf compares whole text, case included: for Bank, code icbc finds index 0 and the first
    // item, while ICBC matches nothing and gives the item at `fallback`.
    const qsizetype i = t.codes.indexOf(code);
    return t.items.at(i >= 0 ? i : fallback);
}

// The item of a stored code compared as a number (code n is item n - 1).
QString itemOfNumber(List list, const QString& code, int fallback) {
    const ListTable& t = table(list);
    // Compared as numbers, not text: for PriceInterval, code 3 gives n = 3 and the third item,
    // while code 6 or a text that is no number (0) matches no i + 1 and gives the item at
    // `fallback`.
    const double n = number(code);
    for (qsizetype i = 0; i < t.codes.size(); ++i)
        if (n == double(i + 1)) return t.items.at(i);
    return t.items.at(fallback);
}

bool nonZero(const QString& text) {
    return number(text) != 0.0;
}

} // namespace

const QStringList& items(List list) {
    return table(list).items;
}

std::optional<QString> codeOf(List list, const QString& item) {
    const ListTable& t = table(list);
    const qsizetype i = t.items.indexOf(item);
    if (i < 0) return std::nullopt;
    return t.codes.at(i);
}

Loaded load(const Stored& s) {
    Loaded c;
    // With fallback 1, an unknown interval code shows the second item of its list.
    c.combo3 = itemOfNumber(List::PriceInterval, s.pricese, 1);
    c.combo4 = itemOfNumber(List::DataInterval, s.datase, 1);
    c.combo1 = itemOfCode(List::Bank, s.bank, 0);
    const double showtype = number(s.showtype);
    // showtype 1 picks the first item and 2 the second; every other value, 3 or no number alike,
    // picks the third.
    c.combo2 = items(List::ShowType).at(showtype == 1.0 ? 0 : showtype == 2.0 ? 1 : 2);
    // The file keeps half the spread and the box shows the whole: a stored 0.4 becomes 0.8 before
    // formatting with the pattern 0.00.
    c.text21 = vt::format(2 * number(s.cnycha), QStringLiteral("0.00"));
    c.text22 = vt::format(2 * number(s.usdcha), QStringLiteral("0.00"));
    c.combo5 = itemOfCode(List::Skin, s.bgstyle, 0);
    c.check21 = nonZero(s.banklogo);
    c.check20 = nonZero(s.alwaystop);
    c.check24 = nonZero(s.minialwaystop);
    c.check23 = nonZero(s.icbcvip);
    c.check28 = nonZero(s.trayicon);
    // The tray-price box can be used only while the tray icon is on, and it loads unticked
    // whenever the icon is off, whatever trayprice holds.
    c.check19Enabled = c.check28;
    c.check19 = nonZero(s.trayprice) && c.check28;
    c.slider1 = sliderFromAlpha(s.alphano);
    c.check22 = nonZero(s.isproxy);
    c.text23 = s.proxyip.trimmed();
    c.text24 = s.proxyport.trimmed();
    c.text25 = s.proxyuser.trimmed();
    c.text26 = s.proxypwd.trimmed();
    c.check18 = nonZero(s.autostart);
    // Only exactly 1 ticks this box; unlike the nonZero flags above, a stored 2 leaves it
    // unticked.
    c.check27 = number(s.textchange) == 1.0;
    c.combo11 = itemOfCode(List::Holding, s.banks, 0);
    // A whole number, halves to even: 1 ticks the box, anything else leaves it unticked.
    c.check29 = std::nearbyint(number(s.linknum)) == 1.0;
    return c;
}

int alphaFromSlider(int slider) {
    // slider x 2.55 in double precision to the nearest whole number, a half to the even one:
    // 30 gives 76 (76.5), 50 gives 127 (127.4999...).
    return static_cast<int>(std::nearbyint(slider * 2.55));
}

int sliderFromAlpha(const QString& alphano) {
    // The inverse of alphaFromSlider, but std::round takes halves away from zero: alpha 76 gives
    // 29.8, so 30, and 255 gives 100.
    const double slider = std::round(number(alphano) / 2.55);
    // The negated test sends 0, negatives and NaN to 0; the next line caps the slider at 100.
    if (!(slider > 0)) return 0;
    return slider < 100 ? int(slider) : 100;
}

std::optional<double> halfSpread(const QString& boxText) {
    const auto n = vt::toNumber(boxText.trimmed());
    // Infinity and NaN count as no number, so the caller keeps the old setting; 0.8 yields 0.4.
    if (!n || !std::isfinite(*n)) return std::nullopt;
    return *n / 2;
}

std::optional<int> priceTimerMs(const QString& pricese) {
    static const int ms[] = {5000, 10000, 15000, 30000, 60000};
    const double n = number(pricese);
    // Code n picks ms[n - 1], so 3 gives 15000 ms; any other number gives nothing.
    for (int i = 0; i < 5; ++i)
        if (n == double(i + 1)) return ms[i];
    return std::nullopt;
}

QString holdingKey(int box) {
    // Box 1 gives shuliang1, box 10 shuliang10, box 11 jiage1 and box 20 jiage10; any other number
    // gives an empty key.
    if (box >= 1 && box <= 10) return QStringLiteral("shuliang%1").arg(box);
    if (box >= 11 && box <= 20) return QStringLiteral("jiage%1").arg(box - 10);
    return {};
}

std::vector<KeyValue> appliedKeys(const QStringList& holdings, const QString& storedPassword) {
    using namespace settingsfile;
    using namespace Pubstr;
    const QString money = QStringLiteral("0.00");
    // The values are the Pubstr settings as they stand at the call, so the caller sets them first;
    // cnycha, usdcha and textchange are each turned into text here.
    std::vector<KeyValue> keys = {
        {secPersonSet, QStringLiteral("pricese"), pricese},
        {secPersonSet, QStringLiteral("datase"), datase},
        {secPersonSet, QStringLiteral("bank"), bank},
        {secPersonSet, QStringLiteral("showtype"), showtype},
        {secPersonSet, QStringLiteral("cnycha"), vt::formatText(cnycha, money)},
        {secPersonSet, QStringLiteral("usdcha"), vt::format(usdcha, money)},
        {secPersonSet, QStringLiteral("bgstyle"), bgstyle},
        {secPersonSet, QStringLiteral("banklogo"), banklogo},
        {secPersonSet, QStringLiteral("alwaystop"), alwaystop},
        {secPersonSet, QStringLiteral("icbcvip"), icbcvip},
        {secPersonSet, QStringLiteral("trayprice"), trayprice},
        {secPersonSet, QStringLiteral("trayicon"), trayicon},
        {secPersonSet, QStringLiteral("alphano"), alphano},
        {secPersonSet, QStringLiteral("isproxy"), isproxy},
        {secPersonSet, QStringLiteral("proxyip"), proxyip},
        {secPersonSet, QStringLiteral("proxyport"), proxyport},
        {secPersonSet, QStringLiteral("proxyuser"), proxyuser},
        {secPersonSet, QStringLiteral("proxypwd"), storedPassword},
        {secPersonSet, QStringLiteral("minialwaystop"), minialwaystop},
        {secSystem, QStringLiteral("autostart"), autostart},
        {secSystem, QStringLiteral("textchange"), QString::number(textchange)},
        {secSystem, keyLinknum, linknum},
        {secCang, QStringLiteral("banks"), banks},
    };
    // The twenty holding keys follow the named ones; QStringList::value gives an empty value for a
    // box past the end of a shorter list.
    for (int box = 1; box <= 20; ++box)
        keys.push_back({secCang, holdingKey(box), holdings.value(box - 1)});
    return keys;
}

} // namespace optionrules
