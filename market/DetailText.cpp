/*
 * Builds the quote-detail texts for one instrument from its quote record. fill finds the code in
 * the instruments table, and that entry's three flags decide which fields get set: the four price
 * labels, the volume and the turnover. Fields whose flag is off stay empty strings. The name,
 * change text and colour, time and tip are set for every listed code. nextDotLeft and
 * chartPagePath stand apart from the fill.
 */
#include "market/DetailText.h"

#include "feed/InstrumentFeed.h"
#include "runtime/ValueText.h"

#include <QDateTime>
#include <QUrl>

namespace detail {

namespace {

// Each Tip picks one fixed tip text, and several instruments share a kind.
enum class Tip { Domestic, Asian, Us, European, DollarIndex, CrudeOil, Silver, Euro, Yen, SwissFranc };

// prices formats the four price fields to two places, volume copies the volume text as it is, and
// turnover converts the turnover to hundred millions.
struct Instrument {
    const char* code;
    const char* name;
    bool prices;
    bool volume;
    bool turnover;
    Tip tip;
};

// In the order the codes are compared.
const Instrument instruments[] = {
    {"szzs", "上证综指", true, true, true, Tip::Domestic},
    {"szcz", "深证成指", true, true, true, Tip::Domestic},
    {"xghz", "恒生指数", true, false, true, Tip::Asian},
    {"dji", "道琼斯指数", true, true, true, Tip::Us},
    {"ixic", "纳斯达克指数", true, true, true, Tip::Us},
    {"inx", "标准普尔500", true, true, true, Tip::Us},
    {"twse", "台湾加权指数", false, false, false, Tip::Asian},
    {"nky", "日经指数", false, false, false, Tip::Asian},
    {"ukx", "富时100指数", false, false, false, Tip::European},
    {"cac", "CAC40指数", false, false, false, Tip::European},
    {"dax", "德国DAX指数", false, false, false, Tip::European},
    {"dini", "美元指数", true, false, false, Tip::DollarIndex},
    {"nymex", "原油价格", true, true, false, Tip::CrudeOil},
    {"sliverp", "白银价格", true, true, false, Tip::Silver},
    {"eur", "欧元", true, false, false, Tip::Euro},
    {"jpy", "日元", true, false, false, Tip::Yen},
    {"chf", "瑞郎", true, false, false, Tip::SwissFranc},
};

QString tipText(Tip tip) {
    switch (tip) {
    case Tip::Domestic:
        return QStringLiteral(
            "小知识：一般来说股市下挫，金价上升。这主要体现了投资者对经济发展前景的预期，如果大家普遍对经济前"
            "景看好，则资金大量流向股市，股市投资热烈，金价下降。但国内股市对黄金市场影响很小。");
    case Tip::Asian:
        return QStringLiteral(
            "小知识：一般来说股市下挫，金价上升。这主要体现了投资者对经济发展前景的预期，如果大家普遍对经济前"
            "景看好，则资金大量流向股市，股市投资热烈，金价下降。但亚洲股市对黄金市场影响很小。");
    case Tip::Us:
        return QStringLiteral("小知识：作为股票的替代投资手段，黄金价格与美国股市也曾较高的负相关关系");
    case Tip::European:
        return QStringLiteral(
            "小知识：一般来说股市下挫，金价上升。这主要体现了投资者对经济发展前景的预期，如果大家普遍对经济前"
            "景看好，则资金大量流向股市，股市投资热烈，金价下降。欧洲股市对黄金市场有一定影响。");
    case Tip::DollarIndex:
        return QStringLiteral(
            "小知识：美元对黄金市场的影响主要有两个方面,一是美元是国际黄金市场上的标价货币,"
            "因而与金价呈现负相关.假设金价本身价值未有变动,美元下跌,那金价在价格上就表现为上涨."
            "另一个方面是黄金作为美元资产的替代投资工具."
            "实际上在2005年之前的几年，金价的不断上涨，一个主要因素就是美元连续三年的大幅下跌。");
    case Tip::CrudeOil:
        return QStringLiteral("小知识：国际大宗商品市场上，原油是最为重要的大宗商品之一。原油对于黄金的意义在"
                              "于，油价的上涨将推生通货膨胀，从而彰显黄金对抗通胀的价值。从历史数据上看，近30"
                              "年，一盎司黄金平均可兑换15桶原油油价与金价呈80%左右的正相关关系。");
    case Tip::Silver:
        return QStringLiteral("小知识：白银的价格往往和价格走势呈正相关关系");
    case Tip::Euro:
        return QStringLiteral(
            "小知识：欧元，可以反映美元指数，他占美元指数的成份较大，但是与黄金没有多大的直接关系");
    case Tip::Yen:
        return QStringLiteral("小知识：日元，可以一定程度上反映美元指数，但是与黄金没有多大的直接关系");
    case Tip::SwissFranc:
        return QStringLiteral("小知识：瑞郎，可以一定程度上反映美元指数，但是与黄金没有多大的直接关系");
    }
    // This is reached only by a value outside the enum, which gets an empty tip.
    return {};
}

const QString twoDecimals = QStringLiteral("0.00");

} // namespace

QString changeText(const QString& code, const Pubstr::InstrumentQuote& q) {
    // Only crude oil's change is run through the "0.00" pattern; every other change text passes as
    // the feed gives it. The result has the form change(changePct).
    const QString change = code == QLatin1String("nymex") ? vt::formatText(q.change, twoDecimals) : q.change;
    return change + QLatin1Char('(') + q.changePct + QLatin1Char(')');
}

uint32_t changeColour(const QString& change) {
    const std::optional<double> v = vt::toNumber(change);
    // Text that reads as no number, including empty text, gives black, and so does exactly zero.
    if (!v) return black;
    if (*v > 0) return red;
    if (*v < 0) return green;
    return black;
}

QString turnoverText(const QString& code, const QString& turnover) {
    const std::optional<double> v = vt::toNumber(turnover);
    // An empty or non-numeric turnover gives an empty string, so the label stays blank.
    if (!v) return {};
    // In hundred millions, on the feed's own scale of each instrument, as the bars' quote texts.
    return vt::format(*v / instrumentfeed::turnoverPerHundredMillion(code), twoDecimals) +
           QStringLiteral("亿");
}

QString timeText(const QString& time) {
    // Parsing uses the trimmed text, but a failure returns the original text with its spaces.
    const QString t = time.trimmed();
    if (t.isEmpty()) return time;
    // The forms are tried in order and the first valid parse wins. The single-letter fields accept
    // one or two digits, and the date-only forms give a midnight time, shown as 00:00.
    static const char* const forms[] = {"yyyy-M-d H:m:s", "yyyy-M-d H:m", "yyyy/M/d H:m:s", "yyyy/M/d H:m",
                                        "yyyy-M-dTH:m:s", "yyyy-M-d",     "yyyy/M/d"};
    for (const char* form : forms) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(form));
        if (d.isValid()) return d.toString(QStringLiteral("yy-MM-dd HH:mm"));
    }
    return time;
}

int nextDotLeft(int left) {
    // Each call moves the dot 90 twips to the right and wraps it back to 3000 once it reaches
    // 4800. For example, 4750 becomes 4840, and then 4840 becomes 3000.
    return left >= 4800 ? 3000 : left + 90;
}

QString chartPagePath(const QString& code) {
    // The code is percent-encoded so that reserved characters in it cannot break the query.
    return QStringLiteral("/kiv/quillamline.php?names=") + QString::fromLatin1(QUrl::toPercentEncoding(code));
}

std::optional<Fill> fill(const QString& code, const Pubstr::InstrumentQuote& q) {
    for (const Instrument& in : instruments) {
        // This is a linear scan in table order. An empty or unknown code matches no entry and
        // falls through to nullopt.
        if (code != QLatin1String(in.code)) continue;
        Fill f;
        f.name = QString::fromUtf8(in.name);
        f.change = changeText(code, q);
        // The colour comes from the raw change text, not from the nymex-reformatted text.
        f.changeColour = changeColour(q.change);
        if (in.prices) {
            f.prevClose = vt::formatText(q.prevClose, twoDecimals);
            f.open = vt::formatText(q.open, twoDecimals);
            f.high = vt::formatText(q.high, twoDecimals);
            f.low = vt::formatText(q.low, twoDecimals);
        }
        if (in.volume) f.volume = q.volume;
        if (in.turnover) f.turnover = turnoverText(code, q.turnover);
        f.time = timeText(q.time);
        f.tip = tipText(in.tip);
        return f;
    }
    return std::nullopt;
}

} // namespace detail
