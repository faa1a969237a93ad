#pragma once
// The settings dialog's rules: its drop-down lists and the code behind each
// item, how the stored settings select the controls when the dialog loads,
// how the controls turn back into settings values when it applies, and the
// keys an apply writes.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace optionrules {

// The dialog's drop-down lists.
enum class List {
    Bank,          // Combo1: bank
    ShowType,      // Combo2: showtype
    PriceInterval, // Combo3: pricese
    DataInterval,  // Combo4: datase
    Skin,          // Combo5: bgstyle
    Holding,       // Combo11: banks
};

// The items, in list order.
const QStringList& items(List list);
// The code an item stands for (exact text, spaces included); nothing for a
// text that is no item of the list.
std::optional<QString> codeOf(List list, const QString& item);

// The settings as the dialog's load reads them: the file's keys as text, and
// the opacity from memory.
struct Stored {
    QString pricese, datase, bank, showtype, cnycha, usdcha, bgstyle, banklogo, alwaystop, icbcvip, trayprice,
        trayicon, isproxy, proxyip, proxyport, proxyuser, proxypwd, minialwaystop, autostart, textchange,
        linknum, banks;
    QString alphano; // in memory
};

// What the load puts into the controls. Where a rule compares numbers, a
// text that is no number counts as 0.
struct Loaded {
    QString combo3, combo4, combo1, combo2;
    QString text21, text22; // the whole spread, twice the half spread kept
    QString combo5;
    bool check21 = false, check20 = false, check24 = false, check23 = false;
    bool check28 = false;
    bool check19Enabled = false, check19 = false;
    int slider1 = 0;
    bool check22 = false;
    QString text23, text24, text25, text26;
    bool check18 = false, check27 = false;
    QString combo11;
    bool check29 = false;
};
Loaded load(const Stored& stored);

// The opacity slider (0 to 100) and the stored opacity (0 to 255).
int alphaFromSlider(int slider);
int sliderFromAlpha(const QString& alphano);

// Half the spread a box holds; nothing when its trimmed text is no number.
std::optional<double> halfSpread(const QString& boxText);

// The feed's price-timer interval for a `pricese` code; nothing for a code
// that is none of the five.
std::optional<int> priceTimerMs(const QString& pricese);

// "1" for ticked, "0" for unticked.
inline QString flag(bool ticked) {
    return ticked ? QStringLiteral("1") : QStringLiteral("0");
}

struct KeyValue {
    QString section;
    QString key;
    QString value;
};

// The keys an apply writes, in order, from the settings values in memory;
// `holdings` holds the twenty holding boxes (quantities, then prices) as typed,
// `storedPassword` the proxy password in its protected form.
std::vector<KeyValue> appliedKeys(const QStringList& holdings, const QString& storedPassword);

// The twenty holding keys: shuliang1..10, then jiage1..10.
QString holdingKey(int box); // box 1..20

} // namespace optionrules
