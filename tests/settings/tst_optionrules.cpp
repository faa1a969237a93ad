// The settings dialog's rules: what the stored settings select when the
// dialog loads, what each list item stores when it applies, the opacity and
// spread conversions, the keys an apply writes, and the holding boxes' key filter.

#include "runtime/Pubstr.h"
#include "settings/HoldingKey.h"
#include "settings/OptionRules.h"

#include <QTest>

using namespace optionrules;
using numerickey::Verdict;

namespace {

// The settings of a fresh default file, as the load reads them.
Stored defaults() {
    // Only the keys the tests override or the load reads are filled; proxyport and proxyip stay
    // default-constructed, and alwaystop, icbcvip and isproxy are set here but cannot be
    // overridden through storedField.
    Stored s;
    s.pricese = "2";
    s.datase = "2";
    s.bank = "icbc";
    s.showtype = "3";
    s.cnycha = "0.4";
    s.usdcha = "1.5";
    s.bgstyle = "blue";
    s.banklogo = s.alwaystop = "1";
    s.minialwaystop = s.icbcvip = "0";
    s.trayprice = s.trayicon = "1";
    s.isproxy = "0";
    s.autostart = s.textchange = s.linknum = "0";
    s.banks = "icbccny";
    s.alphano = "225";
    return s;
}

// Maps a settings key to the matching Stored field through a pointer-to-member table, so a data
// row can name a key as text; keys missing from the table (alwaystop, icbcvip, isproxy) return
// nullptr and make loadSelects fail on that row.
QString* storedField(Stored& s, const QString& key) {
    const std::pair<const char*, QString Stored::*> fields[] = {
        {"pricese", &Stored::pricese},
        {"datase", &Stored::datase},
        {"bank", &Stored::bank},
        {"showtype", &Stored::showtype},
        {"cnycha", &Stored::cnycha},
        {"usdcha", &Stored::usdcha},
        {"bgstyle", &Stored::bgstyle},
        {"banklogo", &Stored::banklogo},
        {"trayicon", &Stored::trayicon},
        {"trayprice", &Stored::trayprice},
        {"alphano", &Stored::alphano},
        {"proxyport", &Stored::proxyport},
        {"proxyip", &Stored::proxyip},
        {"autostart", &Stored::autostart},
        {"textchange", &Stored::textchange},
        {"linknum", &Stored::linknum},
        {"banks", &Stored::banks},
        {"minialwaystop", &Stored::minialwaystop},
    };
    // A linear scan with an exact, case-sensitive comparison; the first matching name wins.
    for (const auto& [name, field] : fields)
        if (key == QLatin1String(name)) return &(s.*field);
    return nullptr;
}

// The loaded controls as "name=value" texts, boxes as 1/0 and "-" when disabled.
QStringList shown(const Loaded& c) {
    auto tick = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    // loadSelects finds an entry by its "Name=" prefix, so this order is free, and the '=' in the
    // prefix keeps "Check1" from matching "Check19".
    return {"Combo3=" + c.combo3,
            "Combo4=" + c.combo4,
            "Combo1=" + c.combo1,
            "Combo2=" + c.combo2,
            "Text21=" + c.text21,
            "Text22=" + c.text22,
            "Combo5=" + c.combo5,
            "Check21=" + tick(c.check21),
            "Check24=" + tick(c.check24),
            "Check28=" + tick(c.check28),
            "Check19=" + tick(c.check19) + (c.check19Enabled ? "" : "-"),
            "Slider1=" + QString::number(c.slider1),
            "Text24=" + c.text24,
            "Text23=" + c.text23,
            "Check18=" + tick(c.check18),
            "Check27=" + tick(c.check27),
            "Combo11=" + c.combo11,
            "Check29=" + tick(c.check29)};
}

} // namespace

class TstOptionRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row overrides some keys of defaults() and checks only the controls it names; the other
    // controls in the row's result are not compared.
    void loadSelects_data() {
        QTest::addColumn<QStringList>("stored"); // key=value over the defaults
        QTest::addColumn<QStringList>("expect"); // control=value among the shown controls
        // "9" and "x" both select 10秒, the item of code 2, while " 4.0" selects 30秒 like code 4:
        // the stored code is read as a number, spaces and a fraction allowed, and anything outside
        // the list falls back to 10秒.
        QTest::newRow("pricese 5") << QStringList{"pricese=5"} << QStringList{"Combo3=1 分"};
        QTest::newRow("pricese 9") << QStringList{"pricese=9"} << QStringList{"Combo3=10秒"};
        QTest::newRow("pricese no number") << QStringList{"pricese=x"} << QStringList{"Combo3=10秒"};
        QTest::newRow("pricese as number") << QStringList{"pricese= 4.0"} << QStringList{"Combo3=30秒"};
        QTest::newRow("datase 3") << QStringList{"datase=3"} << QStringList{"Combo4=一分半"};
        QTest::newRow("datase 7") << QStringList{"datase=7"} << QStringList{"Combo4=一分钟"};
        QTest::newRow("bank boc") << QStringList{"bank=boc"} << QStringList{"Combo1=中国银行"};
        // Bank codes match case-sensitively: "ICBC" is not "icbc" and takes the 工商银行 fallback like
        // any unknown code.
        QTest::newRow("bank unknown") << QStringList{"bank=ICBC"} << QStringList{"Combo1=工商银行"};
        QTest::newRow("showtype 2") << QStringList{"showtype=2"}
                                    << QStringList{"Combo2=美  元[买入价/卖出价]"};
        QTest::newRow("showtype other")
            << QStringList{"showtype=0"} << QStringList{"Combo2=中间价[本币金/美元金]"};
        // The stored values are half spreads and the boxes show them doubled with two decimals:
        // 0.4 becomes 0.80 and 1.5 becomes 3.00; a value that is no number shows 0.00.
        QTest::newRow("spreads") << QStringList{"cnycha=0.4", "usdcha=1.5"}
                                 << QStringList{"Text21=0.80", "Text22=3.00"};
        QTest::newRow("spread no number") << QStringList{"cnycha=abc"} << QStringList{"Text21=0.00"};
        QTest::newRow("skins") << QStringList{"bgstyle=grown"} << QStringList{"Combo5=艳丽桃粉"};
        QTest::newRow("skin unknown") << QStringList{"bgstyle="} << QStringList{"Combo5=经典蓝色"};
        QTest::newRow("banks guojiusd")
            << QStringList{"banks=guojiusd"} << QStringList{"Combo11=国际黄金[美  元]"};
        QTest::newRow("banks abc") << QStringList{"banks=abc"} << QStringList{"Combo11=工商银行[人民币]"};
        // 222 maps to slider position 87, 255 to 100, and a value that is no number to 0.
        QTest::newRow("alpha 222") << QStringList{"alphano=222"} << QStringList{"Slider1=87"};
        QTest::newRow("alpha 255") << QStringList{"alphano=255"} << QStringList{"Slider1=100"};
        QTest::newRow("alpha no number") << QStringList{"alphano=x"} << QStringList{"Slider1=0"};
        // With the tray icon off, the tray-prices box is disabled and unchecked even though
        // trayprice is 1; with the icon on it follows trayprice.
        QTest::newRow("tray off, prices on")
            << QStringList{"trayicon=0", "trayprice=1"} << QStringList{"Check28=0", "Check19=0-"};
        QTest::newRow("tray on, prices on")
            << QStringList{"trayicon=1", "trayprice=1"} << QStringList{"Check28=1", "Check19=1"};
        QTest::newRow("tray on, prices off")
            << QStringList{"trayicon=1", "trayprice=0"} << QStringList{"Check28=1", "Check19=0"};
        // An empty port stays empty, and the proxy address loses its surrounding spaces.
        QTest::newRow("empty port, trimmed address")
            << QStringList{"proxyport=", "proxyip= 10.0.0.1 "} << QStringList{"Text24=", "Text23=10.0.0.1"};
        // The flags do not share one rule: banklogo "0" is off and minialwaystop "2" is on, but
        // autostart "x" is off.
        QTest::newRow("flags: 0 off, other on") << QStringList{"banklogo=0", "minialwaystop=2", "autostart=x"}
                                                << QStringList{"Check21=0", "Check24=1", "Check18=0"};
        // textchange is on only for exactly "1"; "2" leaves the box unticked.
        QTest::newRow("textchange only 1") << QStringList{"textchange=2"} << QStringList{"Check27=0"};
        QTest::newRow("textchange 1") << QStringList{"textchange=1"} << QStringList{"Check27=1"};
        QTest::newRow("linknum whole number") << QStringList{"linknum=0.6"} << QStringList{"Check29=1"};
        QTest::newRow("linknum 2") << QStringList{"linknum=2"} << QStringList{"Check29=0"};
    }
    // The row's keys overwrite a fresh copy of the defaults before the load, so every row starts
    // from the same file state.
    void loadSelects() {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, expect);
        Stored s = defaults();
        for (const QString& kv : stored) {
            // section(0,0) is the key and section(1) is everything after the first '=', so a value
            // may itself contain '='.
            QString* field = storedField(s, kv.section(u'=', 0, 0));
            // An unknown key fails here rather than being silently ignored.
            QVERIFY2(field, qPrintable(kv));
            *field = kv.section(u'=', 1);
        }
        const QStringList got = shown(load(s));
        for (const QString& e : expect) {
            // The '=' is part of the prefix, so "Check1=" would not match a "Check19=..." entry.
            const QString control = e.section(u'=', 0, 0) + u'=';
            const auto it =
                std::find_if(got.begin(), got.end(), [&](const QString& g) { return g.startsWith(control); });
            QVERIFY2(it != got.end(), qPrintable(e));
            QCOMPARE(*it, e);
        }
    }

    // Every item stores the code that selects it again at the next load.
    void listsRoundTrip() {
        Stored s = defaults();
        // Loads a copy of the defaults with one list's stored code replaced and returns the text
        // that list's control then shows.
        auto loadedItem = [&](List list, const QString& code) {
            Stored t = s;
            switch (list) {
            case List::Bank:
                t.bank = code;
                return load(t).combo1;
            case List::ShowType:
                t.showtype = code;
                return load(t).combo2;
            case List::PriceInterval:
                t.pricese = code;
                return load(t).combo3;
            case List::DataInterval:
                t.datase = code;
                return load(t).combo4;
            case List::Skin:
                t.bgstyle = code;
                return load(t).combo5;
            case List::Holding:
                t.banks = code;
                return load(t).combo11;
            }
            // Reached only for an enum value without a case; it keeps the lambda returning on
            // every path.
            return QString();
        };
        // The item counts of each list; a list that gains or loses an item fails here before the
        // round trip runs.
        const QList<std::pair<List, int>> lists = {{List::Bank, 4},          {List::ShowType, 3},
                                                   {List::PriceInterval, 5}, {List::DataInterval, 3},
                                                   {List::Skin, 6},          {List::Holding, 8}};
        for (const auto& [list, count] : lists) {
            QCOMPARE(items(list).size(), count);
            // Each item must have a code, and loading that code must select the same item again.
            for (const QString& item : items(list)) {
                const auto code = codeOf(list, item);
                QVERIFY2(code, qPrintable(item));
                QCOMPARE(loadedItem(list, *code), item);
            }
        }
        QCOMPARE(codeOf(List::PriceInterval, QStringLiteral("30秒")), QStringLiteral("4"));
        QCOMPARE(codeOf(List::Holding, QStringLiteral("国际黄金[美  元]")), QStringLiteral("guojiusd"));
        QCOMPARE(codeOf(List::Skin, QStringLiteral("冷静酷黑")), QStringLiteral("black"));
        // Spaces count: a near item is no item.
        QCOMPARE(codeOf(List::PriceInterval, QStringLiteral("5秒")), std::nullopt);
        // Holding items carry their currency suffix, so a bare bank name is no item; an empty text
        // has no code either.
        QCOMPARE(codeOf(List::Holding, QStringLiteral("工商银行")), std::nullopt);
        QCOMPARE(codeOf(List::Bank, QString()), std::nullopt);
    }

    void conversions() {
        // Fixed slider-to-alpha pairs at both ends and in between; 100 gives 255 and 87 gives 222,
        // the value that loads back as 87.
        const QList<std::pair<int, int>> slider = {{100, 255}, {0, 0},   {87, 222},
                                                   {30, 76},   {10, 26}, {50, 127}};
        for (const auto& [s, a] : slider)
            QCOMPARE(alphaFromSlider(s), a);
        // Every slider position survives a store and a load.
        for (int s = 0; s <= 100; ++s)
            QCOMPARE(sliderFromAlpha(QString::number(alphaFromSlider(s))), s);
        // halfSpread trims and halves the shown spread: "0.8" gives 0.4 and " 3 " gives 1.5; text
        // that is no number, empty text and an overflowing "1e999" give no value.
        QCOMPARE(halfSpread(QStringLiteral("0.8")), 0.4);
        QCOMPARE(halfSpread(QStringLiteral(" 3 ")), 1.5);
        QCOMPARE(halfSpread(QStringLiteral("abc")), std::nullopt);
        QCOMPARE(halfSpread(QString()), std::nullopt);
        QCOMPARE(halfSpread(QStringLiteral("1e999")), std::nullopt);
        // The price-interval codes 1 to 5 map to 5, 10, 15, 30 and 60 seconds; any other code,
        // empty included, gives no interval.
        const QList<std::pair<QString, int>> timer = {
            {"1", 5000}, {"2", 10000}, {"3", 15000}, {"4", 30000}, {"5", 60000}};
        for (const auto& [code, ms] : timer)
            QCOMPARE(priceTimerMs(code), ms);
        QCOMPARE(priceTimerMs(QStringLiteral("6")), std::nullopt);
        QCOMPARE(priceTimerMs(QStringLiteral("")), std::nullopt);
    }

    // appliedKeys reads the shared Pubstr values, so they are all set here before the call.
    void appliedKeysInOrder() {
        using namespace Pubstr;
        pricese = "4";
        datase = "3";
        bank = "boc";
        showtype = "2";
        cnycha = "0.4";
        // usdcha is held as a number and cnycha as text; both are written with two decimals, 1.50
        // and 0.40.
        usdcha = 1.5;
        bgstyle = "gold";
        banklogo = alwaystop = icbcvip = trayprice = trayicon = isproxy = minialwaystop = "1";
        alphano = "255";
        proxyip = "10.0.0.1";
        proxyport = "8080";
        proxyuser = "me";
        proxypwd = "secret";
        autostart = "1";
        textchange = 1;
        linknum = "0";
        banks = "guojiusd";
        QStringList holdings;
        // Twenty holding boxes with box 4 empty, to show that an empty box is still written.
        for (int i = 1; i <= 20; ++i)
            holdings << (i == 4 ? QString() : QStringLiteral("v%1").arg(i));
        // The second argument is written as proxypwd as given, not the Pubstr::proxypwd value
        // "secret".
        const auto keys = appliedKeys(holdings, QStringLiteral("DP1:x"));
        // 23 settings keys followed by 20 holding keys.
        QCOMPARE(int(keys.size()), 43);
        QStringList written;
        for (const auto& k : keys)
            written << k.section + u'/' + k.key + u'=' + k.value;
        // The order is fixed: 19 PersonSet keys, then System's autostart, textchange and linknum,
        // then Cang's banks; textchange is held as a number and is written as "1".
        QCOMPARE(
            written.mid(0, 23),
            (QStringList{"PersonSet/pricese=4",       "PersonSet/datase=3",     "PersonSet/bank=boc",
                         "PersonSet/showtype=2",      "PersonSet/cnycha=0.40",  "PersonSet/usdcha=1.50",
                         "PersonSet/bgstyle=gold",    "PersonSet/banklogo=1",   "PersonSet/alwaystop=1",
                         "PersonSet/icbcvip=1",       "PersonSet/trayprice=1",  "PersonSet/trayicon=1",
                         "PersonSet/alphano=255",     "PersonSet/isproxy=1",    "PersonSet/proxyip=10.0.0.1",
                         "PersonSet/proxyport=8080",  "PersonSet/proxyuser=me", "PersonSet/proxypwd=DP1:x",
                         "PersonSet/minialwaystop=1", "System/autostart=1",     "System/textchange=1",
                         "System/linknum=0",          "Cang/banks=guojiusd"}));
        // Holding box n lands at index 22+n: boxes 1 to 10 become shuliang1 to shuliang10 at 23 to
        // 32, boxes 11 to 20 become jiage1 to jiage10 at 33 to 42, and empty box 4 is written with
        // an empty value.
        QCOMPARE(written.at(23), QStringLiteral("Cang/shuliang1=v1"));
        QCOMPARE(written.at(26), QStringLiteral("Cang/shuliang4="));
        QCOMPARE(written.at(32), QStringLiteral("Cang/shuliang10=v10"));
        QCOMPARE(written.at(33), QStringLiteral("Cang/jiage1=v11"));
        QCOMPARE(written.at(42), QStringLiteral("Cang/jiage10=v20"));
    }

    // Boxes 1 to 10 take quantities and 11 to 20 prices; focusTo is the box that gets focus, 0 for
    // none.
    void holdingKeyFilter_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("selection");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("verdict"); // Verdict
        QTest::addColumn<int>("focusTo");
        const int in = int(Verdict::Accept), out = int(Verdict::Refuse), beep = int(Verdict::Beep);
        // A minus is accepted only at caret 0 in a text without one; a second minus or one after a
        // digit beeps instead of being silently refused.
        QTest::newRow("minus into empty") << 1 << "-" << 0 << false << "" << in << 0;
        QTest::newRow("second minus at 0") << 1 << "-" << 0 << false << "-5" << beep << 0;
        QTest::newRow("minus after a digit") << 1 << "-" << 1 << false << "5" << beep << 0;
        // A second decimal point is refused.
        QTest::newRow("point twice") << 11 << "." << 3 << false << "2.5" << out << 0;
        QTest::newRow("point once") << 11 << "." << 2 << false << "25" << in << 0;
        // A space is accepted only when it replaces a selection.
        QTest::newRow("space over a selection") << 2 << " " << 0 << true << "25" << in << 0;
        QTest::newRow("space alone") << 2 << " " << 2 << false << "25" << out << 0;
        QTest::newRow("letter") << 2 << "a" << 0 << false << "" << out << 0;
        // "\x16" is the Ctrl+V character; pasting by key is refused.
        QTest::newRow("ctrl+v as a key") << 2 << "\x16" << 0 << false << "" << out << 0;
        QTest::newRow("digit and backspace") << 5 << "7" << 0 << false << "" << in << 0;
        QTest::newRow("backspace") << 5 << "\b" << 1 << false << "7" << in << 0;
        // Enter moves from quantity n to price n+10 and from price n to quantity n+1: 3 goes to
        // 13, 13 to 4, 10 to 20 and 19 to 10; on the last price box, 20, it is refused and focus
        // stays.
        QTest::newRow("enter quantity 3") << 3 << "\r" << 0 << false << "" << in << 13;
        QTest::newRow("enter price 3") << 13 << "\r" << 0 << false << "" << in << 4;
        QTest::newRow("enter quantity 10") << 10 << "\r" << 0 << false << "" << in << 20;
        QTest::newRow("enter price 9") << 19 << "\r" << 0 << false << "" << in << 10;
        QTest::newRow("enter last price") << 20 << "\r" << 0 << false << "" << out << 0;
    }
    void holdingKeyFilter() {
        QFETCH(int, box);
        QFETCH(QString, key);
        QFETCH(int, caret);
        QFETCH(bool, selection);
        QFETCH(QString, text);
        QFETCH(int, verdict);
        QFETCH(int, focusTo);
        // Only the first character of the key column is judged; every row holds one character.
        const auto outcome = holdingkey::judge(box, key.at(0), caret, selection, text);
        QCOMPARE(int(outcome.verdict), verdict);
        QCOMPARE(outcome.focusTo, focusTo);
    }
};

// The rules need no widgets, so no GUI application is created.
QTEST_GUILESS_MAIN(TstOptionRules)
#include "tst_optionrules.moc"
