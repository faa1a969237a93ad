#include "bars/InstrumentBar.h"

#include "runtime/Twips.h"

#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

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
    {"Dbiaopu", "inx", "标普：", "[标准普尔500指数]是衡量美国股票表现的常用基准", Layout::Index, 60},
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

struct Place {
    int left, top, width, height;
};
struct LayoutPlaces {
    Place label1, label2, label3, label4;
};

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

QFont songti(bool bold) {
    QFont f;
    f.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("WenQuanYi Zen Hei")});
    f.setPointSizeF(9);
    f.setBold(bold);
    return f;
}

QFont arial() {
    QFont f;
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    f.setPointSizeF(9);
    return f;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QFont& font, const Place& p) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    l->setAttribute(Qt::WA_TranslucentBackground);
    setTextColour(l, Qt::white);
    // Text taller than its design box is not cut at the bottom.
    placeTwips(l, p.left, p.top, p.width, p.height);
    l->resize(l->width(), std::max(l->height(), l->sizeHint().height()));
    return l;
}

const QPixmap& trendPicture(int number) {
    static QHash<int, QPixmap> cache;
    auto it = cache.find(number);
    if (it == cache.end()) it = cache.insert(number, QPixmap(QStringLiteral(":/bitmap/%1.bmp").arg(number)));
    return *it;
}

constexpr int flatPicture = 110;

} // namespace

InstrumentBar::InstrumentBar(const BarInfo& info)
    : Form(nullptr, Qt::FramelessWindowHint | Qt::Tool), m_info(info) {
    setObjectName(QString::fromLatin1(info.window));
    setWindowTitle(QString());
    resize(twips::toPx(4125), twips::toPx(285));
    setAttribute(Qt::WA_OpaquePaintEvent);
    const LayoutPlaces p = places(info);
    Label1 = makeLabel(this, "Label1", QString::fromUtf8(info.name), songti(true), p.label1);
    if (info.tooltip) Label1->setToolTip(QString::fromUtf8(info.tooltip).toHtmlEscaped());
    Label2 = makeLabel(this, "Label2", QString(), arial(), p.label2);
    Label3 = makeLabel(this, "Label3", QString(), arial(), p.label3);
    Label4 = hasHighLow() ? makeLabel(this, "Label4", QString(), arial(), p.label4)
                          : makeLabel(this, "Label4", QStringLiteral("详 >>"), songti(false), p.label4);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(50);
    setPicture(flatPicture);
}

void InstrumentBar::setPicture(int bitmap) {
    if (bitmap == m_picture) return;
    m_picture = bitmap;
    update();
}

void InstrumentBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPixmap& pic = trendPicture(m_picture);
    if (pic.isNull())
        p.fillRect(rect(), Qt::black);
    else
        p.drawPixmap(0, 0, pic);
}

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
struct Entry {
    InstrumentBar* (*get)();
    bool (*loaded)();
};
template <class T> Entry entry() {
    return {[]() -> InstrumentBar* { return windows::get<T>(); }, []() { return windows::isLoaded<T>(); }};
}
const Entry entries[instrumentBarCount] = {
    entry<Dmeizhi>(),  entry<Dyuanyou>(),    entry<Dbaiyin>(),     entry<Douyuan>(),    entry<Driyuan>(),
    entry<Druilang>(), entry<Ddaoqiongsi>(), entry<Dnazhi>(),      entry<Dbiaopu>(),    entry<Dfushi>(),
    entry<Dcac>(),     entry<Ddax>(),        entry<Dshangzheng>(), entry<Dshenzheng>(), entry<Dhengsheng>(),
    entry<Drijing>(),  entry<Djiaquan>(),
};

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
    return i < 0 || !entries[i].loaded() ? nullptr : entries[i].get();
}

const char* instrumentWindow(int index) {
    return index >= 0 && index < instrumentBarCount ? barTable[index].window : nullptr;
}

} // namespace bars
