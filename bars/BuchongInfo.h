#pragma once
// What the supplementary-information bar shows: the figures of the chosen
// bank's quote that the main bar leaves out, a tooltip naming them, and the
// picture by the direction of the day's change. Read from the shared quote
// values; nothing is written.

#include <QString>
#include <optional>

namespace buchong {

inline const QString dollarTip = QStringLiteral("依次为：美元中间价 当日最高价|当日最低价 开盘价 涨跌幅度");
inline const QString yuanTip = QStringLiteral("依次为：人民币中间价 当日最高价|当日最低价 开盘价 涨跌幅度");

struct Info {
    // False for a bank or view the bar does not know: nothing changes.
    bool known = false;
    // Empty when a figure could not be computed (an opening price of 0, no
    // quote yet): the text stays as it was.
    std::optional<QString> text;
    // Empty: the tooltip stays as it was.
    std::optional<QString> tooltip;
    // The trend picture by the unrounded difference to the opening price.
    int picture = 0;
};

Info info(const QString& bank, const QString& showtype);

} // namespace buchong
