/*
 * Builds the supplementary bar's content from the Pubstr quote values. The bank is guoji, icbc,
 * boc or ccb. The last three need showtype 1, 2 or 3; guoji takes none. Each branch picks a
 * difference for the picture and a lambda for the text. The lambda runs inside step, so a throw
 * such as a zero opening price leaves text empty while the picture and the tooltip are still set.
 */
#include "bars/BuchongInfo.h"

#include "runtime/Pubstr.h"
#include "runtime/Step.h"
#include "runtime/ValueText.h"

#include <functional>

namespace buchong {

namespace {

using Pubstr::number;

QString two(double x) {
    return vt::format(x, QStringLiteral("0.00"));
}
QString one(double x) {
    return vt::format(x, QStringLiteral("0.0"));
}
// The day's change relative to the opening price; an opening price of 0 fails.
QString change(double a, double o) {
    if (o == 0.0) throw StepFailure();
    // The ratio (a - o) / o goes to the percent pattern. For example, 380 against an opening of
    // 376 gives about 0.0106.
    return vt::format((a - o) / o, QStringLiteral("0.00%"));
}
QString plain(double x) {
    return vt::numberText(x);
}
QString blanks(int n) {
    return QString(n, QLatin1Char(' '));
}

int pictureOf(double difference) {
    // Up gives 109, down 108 and equal 110, the same numbers as bars::pictureRise, pictureFall and
    // pictureFlat.
    return difference > 0 ? 109 : difference < 0 ? 108 : 110;
}

// The buy/sell views of icbc and boc: the other currency's middle price first.
QString dollarView(double usd, double cnyOpen, double cny) {
    // Only the leading figure is in dollars. The high, low, opening and change that follow are the
    // yuan series.
    return QStringLiteral("$") + two(usd) + blanks(4) + two(number(Pubstr::cnyHigh)) + QStringLiteral("|") +
           two(number(Pubstr::cnyLow)) + blanks(4) + one(cnyOpen) + blanks(3) + change(cny, cnyOpen);
}
QString yuanView(double cny, double usdOpen, double usd) {
    // Mirrors dollarView: a yuan price first, then the dollar high, low, opening and change, with
    // narrower gaps.
    return QStringLiteral("￥") + two(cny) + blanks(3) + two(number(Pubstr::usdHigh)) + QStringLiteral("|") +
           two(number(Pubstr::usdLow)) + blanks(3) + two(usdOpen) + blanks(2) + change(usd, usdOpen);
}
QString middleView(double usd, double usdOpen) {
    return QStringLiteral("高:") + two(number(Pubstr::cnyHigh)) + QStringLiteral("/") +
           two(number(Pubstr::usdHigh)) + QStringLiteral(" 低:") + two(number(Pubstr::cnyLow)) +
           QStringLiteral("/") + two(number(Pubstr::usdLow)) + QStringLiteral(" 幅:") + change(usd, usdOpen);
}

} // namespace

Info info(const QString& bank, const QString& showtype) {
    Info out;
    int view = 0;
    // guoji skips the view check and leaves view at 0, which its branch never reads.
    if (bank != QLatin1String("guoji")) {
        if (bank != QLatin1String("icbc") && bank != QLatin1String("ccb") && bank != QLatin1String("boc"))
            return out;
        const auto n = vt::toNumber(showtype);
        // showtype must read as exactly 1, 2 or 3. Text such as "2.5" or "x" returns with known
        // false.
        if (!n || (*n != 1 && *n != 2 && *n != 3)) return out;
        view = int(*n);
    }
    // From here on the bank is known, so the picture and any tooltip are returned even if the text
    // fails.
    out.known = true;

    std::function<QString()> text;
    double difference = 0;
    if (bank == QLatin1String("icbc") || bank == QLatin1String("boc")) {
        const bool icbc = bank == QLatin1String("icbc");
        const double cny = number(icbc ? Pubstr::icbcCny : Pubstr::bocCny);
        const double usd = number(icbc ? Pubstr::icbcUsd : Pubstr::bocUsd);
        const double cnyOpen = number(icbc ? Pubstr::icbcCnyOpen : Pubstr::bocCnyOpen);
        const double usdOpen = icbc ? Pubstr::icbcUsdOpen : Pubstr::bocUsdOpen;
        // In all three views the picture follows the yuan change, even when the text leads with
        // dollars.
        difference = cny - cnyOpen;
        if (view == 1) {
            text = [=]() -> QString { return dollarView(usd, cnyOpen, cny); };
            out.tooltip = dollarTip;
        } else if (view == 2) {
            text = [=]() -> QString { return yuanView(cny, usdOpen, usd); };
            out.tooltip = yuanTip;
        } else {
            text = [=]() -> QString { return middleView(usd, usdOpen); };
        }
    } else if (bank == QLatin1String("ccb")) {
        const double au95 = number(Pubstr::ccb95), au99 = number(Pubstr::ccb99);
        const double open95 = number(Pubstr::ccb95Open), open99 = Pubstr::ccb99Open;
        const double high = number(Pubstr::cnyHigh), low = number(Pubstr::cnyLow);
        // The AU99.95 day's range is the yuan range less a fixed 0.2 yuan.
        const double offset = 0.2;
        // The picture follows AU99.95, while views 2 and 3 compute their change on AU99.99.
        difference = au95 - open95;
        out.tooltip = yuanTip;
        if (view == 1) {
            text = [=]() -> QString {
                return QStringLiteral("￥") + two(au99) + blanks(4) + two(high - offset) +
                       QStringLiteral("|") + two(low - offset) + blanks(4) + one(open95) + blanks(3) +
                       change(au95, open95);
            };
        } else if (view == 2) {
            text = [=]() -> QString {
                return QStringLiteral("￥") + two(au95) + blanks(3) + two(high) + QStringLiteral("|") +
                       two(low) + blanks(3) + two(open99) + blanks(2) + change(au99, open99);
            };
        } else {
            // View 3 labels its figures inline, so it leaves the tooltip unchanged, as icbc and
            // boc do in their view 3.
            out.tooltip.reset();
            text = [=]() -> QString {
                return QStringLiteral("高:") + two(high - offset) + QStringLiteral("/") + two(high) +
                       QStringLiteral(" 低:") + two(low - offset) + QStringLiteral("/") + two(low) +
                       QStringLiteral(" 幅:") + change(au99, open99);
            };
        }
    } else {
        const double cny = number(Pubstr::guojiCny), usd = number(Pubstr::guojiUsd);
        const double cnyOpen = number(Pubstr::guojiCnyOpen), usdOpen = number(Pubstr::guojiUsdOpen);
        difference = cny - cnyOpen;
        text = [=]() -> QString {
            return QStringLiteral("开盘价:") + plain(cnyOpen) + QStringLiteral("/") + plain(usdOpen) +
                   QStringLiteral(" 涨跌:") + two(cny - cnyOpen) + QStringLiteral("/") + two(usd - usdOpen) +
                   QStringLiteral("(") + change(cny, cnyOpen) + QStringLiteral(")");
        };
    }
    // The text is built only here, so any throw from two, change or format inside the lambdas is
    // caught by step and leaves out.text empty.
    step([&] { out.text = text(); });
    out.picture = pictureOf(difference);
    return out;
}

} // namespace buchong
