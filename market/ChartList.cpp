/*
 * Holds the chart list's ten fixed rows and looks them up by list entry, code or title, each
 * lookup scanning the one static array and returning a pointer into it, or nullptr. goldOpening
 * reaches a gold chart's stored opening price through its row's code. overlayRatio divides that
 * price by an index opening given as text, overlayTip turns the ratio into a tooltip, and
 * overlayValue scales index values by it. transferStateText maps the first transfer's state
 * numbers to status captions.
 */
#include "market/ChartList.h"

#include "runtime/Pubstr.h"
#include "runtime/ValueText.h"

#include <cmath>

namespace chartlist {

const std::array<ChartRow, rowCount>& rows() {
    // A function-local static, built on the first call, so every pointer the lookups return stays
    // valid for the rest of the run. The last two rows are the index charts: margin 0.1 and
    // overlays false. The value 255 equals red.
    static const std::array<ChartRow, rowCount> r = {{
        {u"工商银行本币金", "icbccny", u"工商银行纸黄金价格走势图", 255, 1.0, true},
        {u"工商银行美元金", "icbcusd", u"工商银行美元金价格走势图", 255, 1.0, true},
        {u"建设银行AU9995", "ccb95", u"建设银行AU95价格走势图", 10174477, 1.0, true},
        {u"建设银行AU9999", "ccb99", u"建设银行AU99价格走势图", 10174477, 1.0, true},
        {u"中国银行本币金", "boccny", u"中国银行纸黄金价格走势图", 3350439, 1.0, true},
        {u"中国银行美元金", "bocusd", u"中国银行美元金价格走势图", 3350439, 1.0, true},
        {u"国际报价本币金", "guojicny", u"国际纸黄金价格走势图", 255, 1.0, true},
        {u"国际报价美元金", "guojiusd", u"国际美元金价格走势图", 255, 1.0, true},
        {u"美元指数", "dini", u"美元指数走势图", 255, 0.1, false},
        {u"原油价格", "nymex", u"原油价格走势图", 255, 0.1, false},
    }};
    return r;
}

const ChartRow* rowByItem(const QString& item) {
    // The match is exact and case-sensitive, and the first matching row wins.
    for (const ChartRow& row : rows())
        if (item == QStringView(row.item)) return &row;
    return nullptr;
}

const ChartRow* rowByCode(const QString& code) {
    for (const ChartRow& row : rows())
        if (code == QLatin1String(row.code)) return &row;
    return nullptr;
}

const ChartRow* rowByTitle(const QString& title) {
    for (const ChartRow& row : rows())
        if (title == QStringView(row.title)) return &row;
    return nullptr;
}

OverlaySeries overlaySeries(Overlay overlay) {
    // Any value other than Dollar gives the crude series.
    return overlay == Overlay::Dollar ? OverlaySeries{"dini", 65280} : OverlaySeries{"nymex", 16711680};
}

std::optional<QVariant> goldOpening(const QString& title) {
    const ChartRow* row = rowByTitle(title);
    // The two index rows, and a title that belongs to no row, give nullopt, which overlayRatio
    // turns into "1".
    if (!row || !row->overlays) return std::nullopt;
    const QLatin1String code(row->code);
    if (code == QLatin1String("icbccny")) return Pubstr::icbcCnyOpen;
    if (code == QLatin1String("icbcusd")) return QVariant(Pubstr::icbcUsdOpen);
    if (code == QLatin1String("ccb95")) return Pubstr::ccb95Open;
    if (code == QLatin1String("ccb99")) return QVariant(Pubstr::ccb99Open);
    if (code == QLatin1String("boccny")) return Pubstr::bocCnyOpen;
    if (code == QLatin1String("bocusd")) return QVariant(Pubstr::bocUsdOpen);
    if (code == QLatin1String("guojicny")) return Pubstr::guojiCnyOpen;
    // Of the rows shown, only guojiusd gets here, but any other gold row added to the table would
    // also get this opening.
    return Pubstr::guojiUsdOpen;
}

QString overlayRatio(const QString& title, const QString& indexOpening) {
    const std::optional<QVariant> gold = goldOpening(title);
    if (!gold) return QStringLiteral("1");
    const std::optional<double> divisor = vt::toNumber(indexOpening);
    // This avoids dividing by zero or by a non-finite number: an empty "" or a "0" opening gives
    // "0.00000" rather than an infinite ratio.
    if (!divisor || *divisor == 0.0 || !std::isfinite(*divisor)) return QStringLiteral("0.00000");
    // For example, a gold opening that reads as 300 and an index opening of "80" give 300 / 80 =
    // 3.75, which is formatted as "3.75000".
    return vt::format(Pubstr::number(*gold) / *divisor, QStringLiteral("0.00000"));
}

QString overlayTip(const QString& ratio) {
    return QStringLiteral("同比放大") + ratio + QStringLiteral("倍用于比较");
}

double overlayValue(const QString& ratio, double value) {
    // The product is rounded to two places through text and then read back. For example, ratio
    // "3.75000" and value 81.2 give 304.5, then "304.50", then 304.5.
    return vt::num(vt::format(vt::num(ratio) * value, QStringLiteral("0.00")));
}

std::optional<QString> transferStateText(int state) {
    // States 0 to 8 cycle through one, two and three dots, so the caption animates as the state
    // advances. States 9 to 12 are fixed messages, and any other state leaves the caption
    // unchanged.
    switch (state) {
    case 0:
    case 3:
    case 6:
        return QStringLiteral("数据获取中.");
    case 1:
    case 4:
    case 7:
        return QStringLiteral("数据获取中..");
    case 2:
    case 5:
    case 8:
        return fetchingText;
    case 9:
        return QStringLiteral("状态:正在解除与主机的连接。");
    case 10:
        return QStringLiteral("状态:已成功地与主机解除了连接。");
    case 11:
        return QStringLiteral("状态:通讯时出现了错误。");
    case 12:
        return QStringLiteral("状态:该请求已经完成，并且所有数据均已接收到。 ");
    default:
        return std::nullopt;
    }
}

} // namespace chartlist
