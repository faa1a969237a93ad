/*
 * Builds the quote text copied from an instrument bar, using its own table keyed by window name.
 * The text has a title and a blank line, then the price line. Open/close and high/low lines follow
 * for every layout except ShortIndex. Next come a layout-specific volume or turnover line, then
 * the change, a blank line and the site signature. If a needed turnover does not read as a number,
 * the whole text is refused.
 */
#include "bars/InstrumentQuoteText.h"

#include "feed/InstrumentFeed.h"
#include "runtime/ValueText.h"
#include "shell/BarQuoteText.h"

#include <QStringList>

namespace instrumentquote {

namespace {

// Its order is independent of barTable because entryOf searches by window name. code repeats the
// bar's code and selects the turnover divisor.
const Entry entries[] = {
    {"Dshangzheng", "szzs", "〓 上证综指 〓", Layout::FullIndex},
    {"Dshenzheng", "szcz", "〓 深证成指 〓", Layout::FullIndex},
    {"Dhengsheng", "xghz", "〓 香港恒生指数 〓", Layout::HangSeng},
    {"Ddaoqiongsi", "dji", "〓 道琼斯指数 〓", Layout::FullIndex},
    {"Dnazhi", "ixic", "〓 纳斯达克指数 〓", Layout::FullIndex},
    {"Dbiaopu", "inx", "〓 标准普尔500指数 〓", Layout::FullIndex},
    {"Djiaquan", "twse", "〓 台湾加权指数 〓", Layout::ShortIndex},
    {"Drijing", "nky", "〓 日经指数 〓", Layout::ShortIndex},
    {"Dfushi", "ukx", "〓 伦敦富时100指数 〓", Layout::ShortIndex},
    {"Dcac", "cac", "〓 巴黎CAC40指数 〓", Layout::ShortIndex},
    {"Ddax", "dax", "〓 德国DAX指数 〓", Layout::ShortIndex},
    {"Dmeizhi", "dini", "〓 美元指数 〓", Layout::Currency},
    {"Dyuanyou", "nymex", "〓 原油价格 〓", Layout::Commodity},
    {"Dbaiyin", "sliverp", "〓 白银价格 〓", Layout::Commodity},
    {"Douyuan", "eur", "〓 欧元 〓", Layout::Currency},
    {"Driyuan", "jpy", "〓 日元 〓", Layout::Currency},
    {"Druilang", "chf", "〓 瑞郎 〓", Layout::Currency},
};

// "0.00" for a text that reads as a number; any other text, an unset one
// included, stands as it is.
QString two(const QString& text) {
    return vt::formatText(text, QStringLiteral("0.00"));
}

// The raw turnover is divided by the instrument's divisor and formatted with the 0.00 pattern. A
// text that is not a number gives nothing, which aborts text().
std::optional<QString> turnover(const QString& text, double divisor) {
    const auto n = vt::toNumber(text);
    if (!n) return std::nullopt;
    return vt::format(*n / divisor, QStringLiteral("0.00"));
}

} // namespace

const Entry* entryOf(const QString& window) {
    for (const Entry& e : entries)
        if (window == QLatin1String(e.window)) return &e;
    return nullptr;
}

std::optional<QString> text(const Entry& entry, const Pubstr::InstrumentQuote& q, const QString& site) {
    const Layout layout = entry.layout;
    // Index layouts label the price as 当前值 and the others as 当前价.
    const bool index =
        layout == Layout::FullIndex || layout == Layout::HangSeng || layout == Layout::ShortIndex;
    QStringList lines{QString::fromUtf8(entry.title), QString()};
    lines << (index ? QStringLiteral("当前值:") : QStringLiteral("当前价:")) + two(q.price) +
                 QStringLiteral(" [") + q.time + QStringLiteral("]");
    // ShortIndex quotes stop at the price line and carry no open, close, high or low.
    if (layout != Layout::ShortIndex) {
        lines << QStringLiteral("今开盘:") + two(q.open) + QStringLiteral(" 昨收盘:") + two(q.prevClose);
        lines << QStringLiteral("最高价:") + two(q.high) + QStringLiteral(" 最低价:") + two(q.low);
    }
    if (layout == Layout::FullIndex) {
        // FullIndex and HangSeng both need a numeric turnover. Volume, by contrast, is pasted as
        // raw text without a check.
        const auto t = turnover(q.turnover, instrumentfeed::turnoverPerHundredMillion(entry.code));
        if (!t) return std::nullopt;
        lines << QStringLiteral("成交量:") + q.volume + QStringLiteral("手 成交额:") + *t +
                     QStringLiteral("亿元");
    } else if (layout == Layout::HangSeng) {
        const auto t = turnover(q.turnover, instrumentfeed::turnoverPerHundredMillion(entry.code));
        if (!t) return std::nullopt;
        lines << QStringLiteral("成交额:") + *t + QStringLiteral("亿元");
    } else if (layout == Layout::Commodity) {
        // For crude oil and silver the volume field carries the open interest.
        lines << QStringLiteral("持仓量:") + q.volume;
    }
    // The change and its percentage are copied raw, not passed through two().
    lines << QStringLiteral("涨跌:") + q.change + QStringLiteral("(") + q.changePct + QStringLiteral(")");
    lines << QString() << barquote::signature(site);
    // With the CR LF separator placed between lines only, the text ends on the signature with no
    // line break after it.
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace instrumentquote
