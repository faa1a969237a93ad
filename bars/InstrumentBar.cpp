/*
 * Builds each of the seventeen instrument bars from one row of barTable and looks them up by
 * window name. A bar keeps a reference to its table row, places its four labels by the row's
 * layout, and routes the labels' mouse events through eventFilter to copy the quote or open the
 * detail window. barTable, the per-class constructors and bars::entries share one index order, so
 * a row, its class and its registry entry must sit at the same position. indexOf is the only
 * bridge from a window name to that index.
 */
#include "bars/InstrumentBar.h"

#include "bars/BarRule.h"
#include "bars/InstrumentQuoteText.h"
#include "market/Zoushitu.h"
#include "platform/Clipboard.h"
#include "runtime/Pubstr.h"
#include "runtime/Twips.h"
#include "shell/Hosts.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <utility>

namespace {

using Layout = InstrumentBar::Layout;

// In the order of the settings dialog's boxes.
const InstrumentBar::BarInfo barTable[bars::instrumentBarCount] = {
    {"Dmeizhi", "dini", "美指：",
     "[美元指数]显示的是美元的综合值。一种衡量各种货币强弱的指标,往往与黄金是对冲的关系", Layout::HighLow,
     35},
    {"Dyuanyou", "nymex", "原油：", nullptr, Layout::CrudeOil, 35},
    {"Dbaiyin", "sliverp", "白银：", "白银经常跟随黄金走势", Layout::HighLow, 30},
    {"Douyuan", "eur", "欧元：", nullptr, Layout::CurrencyLink, 60},
    {"Driyuan", "jpy", "日元：", nullptr, Layout::HighLow, 30},
    {"Druilang", "chf", "瑞郎：", nullptr, Layout::CurrencyLink, 60},
    {"Ddaoqiongsi", "dji", "道指：", "[道琼斯指数]是世界上历史最为悠久的股票指数,是一种算术平均股价指数",
     Layout::Index, 60},
    {"Dnazhi", "ixic", "纳指：", "[纳斯达克指数]是反映纳斯达克证券市场行情变化的股票价格平均指数",
     Layout::Index, 60},
    {"Dbiaopu", "inx", "标普：", "[标准普尔500指数]是衡量美国股票表现的常用基准", Layout::Index, 60, true},
    {"Dfushi", "ukx", "富时：",
     "[富时100指数]"
     "是在伦敦证券交易所上市的最大的一百家公司的股票指数。该指数是英国经济的晴雨表，也是欧洲最重要的股票指数"
     "之一",
     Layout::Index, 60},
    {"Dcac", "cac", "CAC：", "[巴黎CAC40指数]指在法国巴黎证券交易所上市的40家公司的股票报价指数",
     Layout::Index, 60},
    {"Ddax", "dax", "DAX：", "[德国DAX指数]是德国重要的股票指数,该指数中包含有30家主要的德国公司",
     Layout::Index, 60},
    {"Dshangzheng", "szzs", "上证：", "[上证指数]国内外普遍采用的衡量中国证券市场表现的权威统计指标",
     Layout::Index, 60},
    {"Dshenzheng", "szcz", "深证：", "[深证指数]是指由深圳证券交易所编制的股价指数", Layout::Index, 60},
    {"Dhengsheng", "xghz", "恒指：", "[恒生指数]是反映香港股市价幅趋势最有影响的一种股价指数", Layout::Index,
     60},
    {"Drijing", "nky", "日经：", nullptr, Layout::Index, 60},
    {"Djiaquan", "twse", "加权：", "[台湾加权指数]", Layout::Index, 60},
};

// Positions are in twips, the unit of BarInfo::label4Top, which is used here as a top.
struct Place {
    int left, top, width, height;
};
struct LayoutPlaces {
    Place label1, label2, label3, label4;
};

// Index and CurrencyLink differ only slightly in label1, label2 and label3. HighLow and CrudeOil
// put label4 at left 2550, with its top taken from the row; for example, Dbaiyin gets {2550, 30,
// 1500, 195}. CrudeOil breaks out of the switch to the return below, which also serves any value
// the switch does not name.
LayoutPlaces places(const InstrumentBar::BarInfo& s) {
    switch (s.layout) {
    case Layout::Index:
        return {{80, 60, 585, 190}, {675, 30, 855, 195}, {1680, 35, 1650, 195}, {3480, 60, 495, 195}};
    case Layout::CurrencyLink:
        return {{80, 55, 590, 190}, {640, 35, 855, 195}, {1680, 35, 1635, 195}, {3480, 60, 495, 195}};
    case Layout::HighLow:
        return {
            {80, 55, 590, 190}, {640, 35, 495, 195}, {1250, 35, 1150, 195}, {2550, s.label4Top, 1500, 195}};
    case Layout::CrudeOil:
        break;
    }
    return {{80, 60, 585, 190}, {640, 35, 495, 195}, {1245, 35, 1155, 195}, {2550, s.label4Top, 1500, 195}};
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QFont& font, const Place& p) {
    return bars::makeLabel(parent, name, text, font, p.left, p.top, p.width, p.height);
}

} // namespace

// m_info binds to a row of the static barTable, so the reference stays valid for the bar's life.
// The object name set here is the key copyQuote later uses to find the quote entry.
InstrumentBar::InstrumentBar(const BarInfo& info) : m_info(info) {
    setObjectName(QString::fromLatin1(info.window));
    setWindowTitle(QString());
    const LayoutPlaces p = places(info);
    Label1 = makeLabel(this, "Label1", QString::fromUtf8(info.name), bars::songti(true), p.label1);
    if (info.tooltip) Label1->setToolTip(QString::fromUtf8(info.tooltip).toHtmlEscaped());
    Label2 = makeLabel(this, "Label2", QString(), bars::arial(), p.label2);
    Label3 = makeLabel(this, "Label3", QString(), bars::arial(), p.label3);
    // On the layouts with no high/low figures, Label4 is the detail link rather than a value
    // label.
    Label4 = hasHighLow() ? makeLabel(this, "Label4", QString(), bars::arial(), p.label4)
                          : makeLabel(this, "Label4", QStringLiteral("详 >>"), bars::songti(false), p.label4);
    Timer1 = makeFollowTimer("Timer1");
    // With the filter on all four labels, every press, release and double click on a label is
    // handled in eventFilter instead of reaching the bar.
    for (QLabel* l : {Label1, Label2, Label3, Label4})
        l->installEventFilter(this);
}

void InstrumentBar::followTick() {
    BarWindow::followTick();
    // In barTable, only Dbiaopu sets reassertsTopmost. Even then it rejoins the topmost band only
    // while the keep-on-top setting holds and the bar is visible.
    if (m_info.reassertsTopmost && barrule::keepsOnTop(Pubstr::minialwaystop) && isVisible()) joinTopmost();
}

void InstrumentBar::openDetail() {
    Zoushitu::openInstrument(code());
}

// The quote entry is found by window name and the live quote by instrument code. If either is
// missing, or the text cannot be built, the clipboard is left alone.
void InstrumentBar::copyQuote() {
    const instrumentquote::Entry* entry = instrumentquote::entryOf(objectName());
    const Pubstr::InstrumentQuote* quote = Pubstr::instrumentQuote(code());
    if (!entry || !quote) return;
    if (const auto text = instrumentquote::text(*entry, *quote, hosts::value(hosts::WebHost)))
        copyToClipboard(*text);
}

// This handler only sees double clicks on the bar's bare area, because the filter swallows those
// on the labels.
void InstrumentBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) openDetail();
}

// Events other than button press, release and double click go to the base filter untouched.
bool InstrumentBar::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return BarWindow::eventFilter(watched, event);
    // The labels take their own mouse events; none reaches the bar below them.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Other buttons are still consumed, so they do nothing here and reach neither the label nor
    // the bar.
    if (mouse->button() != Qt::LeftButton) return true;
    const bool dbl = type == QEvent::MouseButtonDblClick;
    if (watched == Label1) {
        if (dbl) copyQuote();
    } else if (watched == Label2 || watched == Label3) {
        if (dbl) openDetail();
    } else if (watched == Label4 && hasHighLow()) {
        if (dbl) openDetail();
    } else if (watched == Label4) {
        // A click opens the detail on its release over the link; the double
        // click that may follow adds nothing.
        if (dbl) {
            // Qt delivers press, release, double click and a second release. This flag marks that
            // second release so it does not open the detail a second time.
            m_linkReleaseIsDouble = true;
        } else if (type == QEvent::MouseButtonRelease) {
            const bool second = std::exchange(m_linkReleaseIsDouble, false);
            // std::exchange clears the flag for the next click. A release outside the link, as
            // after dragging off it, opens nothing.
            if (!second && Label4->rect().contains(mouse->position().toPoint())) openDetail();
        }
    }
    return true;
}

// index must be the barTable row whose window equals Name; otherwise the class would take another
// instrument's row.
#define VARNELO_INSTRUMENT_BAR_CTOR(Name, index)                                                             \
    Name::Name() : InstrumentBar(barTable[index]) {}
VARNELO_INSTRUMENT_BAR_CTOR(Dmeizhi, 0)
VARNELO_INSTRUMENT_BAR_CTOR(Dyuanyou, 1)
VARNELO_INSTRUMENT_BAR_CTOR(Dbaiyin, 2)
VARNELO_INSTRUMENT_BAR_CTOR(Douyuan, 3)
VARNELO_INSTRUMENT_BAR_CTOR(Driyuan, 4)
VARNELO_INSTRUMENT_BAR_CTOR(Druilang, 5)
VARNELO_INSTRUMENT_BAR_CTOR(Ddaoqiongsi, 6)
VARNELO_INSTRUMENT_BAR_CTOR(Dnazhi, 7)
VARNELO_INSTRUMENT_BAR_CTOR(Dbiaopu, 8)
VARNELO_INSTRUMENT_BAR_CTOR(Dfushi, 9)
VARNELO_INSTRUMENT_BAR_CTOR(Dcac, 10)
VARNELO_INSTRUMENT_BAR_CTOR(Ddax, 11)
VARNELO_INSTRUMENT_BAR_CTOR(Dshangzheng, 12)
VARNELO_INSTRUMENT_BAR_CTOR(Dshenzheng, 13)
VARNELO_INSTRUMENT_BAR_CTOR(Dhengsheng, 14)
VARNELO_INSTRUMENT_BAR_CTOR(Drijing, 15)
VARNELO_INSTRUMENT_BAR_CTOR(Djiaquan, 16)
#undef VARNELO_INSTRUMENT_BAR_CTOR

namespace bars {

namespace {
// Per-class access to the window registry, so the name lookup can reach each distinct bar class
// through one array.
struct Entry {
    InstrumentBar* (*get)();
    bool (*loaded)();
};
template <class T> Entry entry() {
    return {[]() -> InstrumentBar* { return windows::get<T>(); }, []() { return windows::isLoaded<T>(); }};
}
// Must follow barTable's order, since indexOf's result indexes both arrays.
const Entry entries[instrumentBarCount] = {
    entry<Dmeizhi>(),  entry<Dyuanyou>(),    entry<Dbaiyin>(),     entry<Douyuan>(),    entry<Driyuan>(),
    entry<Druilang>(), entry<Ddaoqiongsi>(), entry<Dnazhi>(),      entry<Dbiaopu>(),    entry<Dfushi>(),
    entry<Dcac>(),     entry<Ddax>(),        entry<Dshangzheng>(), entry<Dshenzheng>(), entry<Dhengsheng>(),
    entry<Drijing>(),  entry<Djiaquan>(),
};

// This is an exact, case-sensitive linear match. It returns -1 for any other name, including an
// empty one.
int indexOf(const QString& window) {
    for (int i = 0; i < instrumentBarCount; ++i)
        if (window == QLatin1String(barTable[i].window)) return i;
    return -1;
}
} // namespace

InstrumentBar* instrument(const QString& window) {
    const int i = indexOf(window);
    return i < 0 ? nullptr : entries[i].get();
}

InstrumentBar* loadedInstrument(const QString& window) {
    const int i = indexOf(window);
    // loaded() is checked first, so get() is never reached for a bar that does not yet exist.
    return i < 0 || !entries[i].loaded() ? nullptr : entries[i].get();
}

// An index outside 0..16 yields nullptr.
const char* instrumentWindow(int index) {
    return index >= 0 && index < instrumentBarCount ? barTable[index].window : nullptr;
}

} // namespace bars
