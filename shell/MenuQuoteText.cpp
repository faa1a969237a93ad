/*
 * Builds the copy-submenu text for one market from the shared quote values in Pubstr.
 * menuQuoteText picks a builder by index. Indexes 9 to 12 go to bankGoldText, which fills two
 * Section records and turns each into four lines through sectionLines. Indexes 13 and 14 go to
 * instrumentText, which formats the text fields of an InstrumentQuote. Computed places pass
 * through std::optional, so a missing or non-numeric input leaves that place empty instead of
 * failing, and quoteTime heads each text with the quote time.
 */
#include "shell/MenuQuoteText.h"

#include "runtime/Pubstr.h"
#include "runtime/ValueText.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <optional>

namespace menuquote {

namespace {

using namespace Pubstr;

const QString price = QStringLiteral("0.00");
const QString percent = QStringLiteral("0.00%");
const QString fourDecimals = QStringLiteral("0.0000");

// A value in arithmetic; nothing when it has not arrived or is no number.
std::optional<double> numberOf(const QVariant& v) {
    // Only a double, or a string that vt::toNumber reads, gives a number; every other type counts
    // as absent.
    if (!v.isValid()) return std::nullopt;
    if (v.typeId() == QMetaType::Double) return v.toDouble();
    if (v.typeId() == QMetaType::QString) return vt::toNumber(v.toString());
    return std::nullopt;
}

// One place of the text: the formatted result of a computation, or nothing.
QString place(const std::optional<double>& n, const QString& pattern) {
    return n ? vt::format(*n, pattern) : QString();
}

// A value shown as it is: a number formatted, a text that is no number as held.
QString shown(const QVariant& v, const QString& pattern) {
    if (!v.isValid()) return {};
    if (v.typeId() == QMetaType::Double) return vt::format(v.toDouble(), pattern);
    return vt::formatText(Pubstr::text(v), pattern);
}

// Absence propagates, so one missing quote blanks the derived place rather than computing against
// zero.
std::optional<double> minus(const std::optional<double>& a, const std::optional<double>& b) {
    if (!a || !b) return std::nullopt;
    return *a - *b;
}
std::optional<double> plus(const std::optional<double>& a, const std::optional<double>& b) {
    if (!a || !b) return std::nullopt;
    return *a + *b;
}

// One price block: half is taken from middle to give the buy price and added to give the sell
// price, and high and low are shown as held.
struct Section {
    QVariant middle, open;
    std::optional<double> half;
    QVariant high, low;
};

QStringList sectionLines(const Section& s) {
    const auto m = numberOf(s.middle);
    const auto o = numberOf(s.open);
    std::optional<double> fraction;
    // The fraction stays empty when the open is zero. Example: middle 303 and open 300 give a
    // change of 3 and a fraction of 0.01.
    if (m && o && *o != 0.0) fraction = (*m - *o) / *o;
    // With middle 300 and half 0.4, the first line shows 299.60 and 300.40.
    return {
        QStringLiteral("买入价：") + place(minus(m, s.half), price) + QStringLiteral(" 卖出价：") +
            place(plus(m, s.half), price),
        QStringLiteral("中间价：") + shown(s.middle, price) + QStringLiteral(" 开盘价：") +
            shown(s.open, price),
        QStringLiteral("最高价：") + shown(s.high, price) + QStringLiteral(" 最低价：") + shown(s.low, price),
        QStringLiteral("涨跌：") + place(minus(m, o), price) + QStringLiteral("　　(") +
            place(fraction, percent) + QStringLiteral(")"),
    };
}

// For the first block of index 10, this is the RMB high or low less 0.2, so 305.3 becomes 305.1. A
// missing or non-numeric input stays an invalid QVariant, so shown prints nothing.
QVariant lessTwoTenths(const QVariant& v) {
    const auto n = numberOf(v);
    return n ? QVariant(*n - 0.2) : QVariant();
}

QString signature(const QString& webHost, const QString& gap) {
    return QStringLiteral("Varnelo") + gap + webHost;
}

QString bankGoldText(int index, const QString& webHost) {
    // cnycha is held as text and read here, while usdcha is already a number. When cnycha does not
    // read, every buy and sell place that uses cny is blank.
    const std::optional<double> cny = vt::toNumber(cnycha);
    const std::optional<double> usd = usdcha;
    const QString rmb = QStringLiteral("-------- 　人民币　 --------");
    const QString dollar = QStringLiteral("-------- 　美元金　 --------");
    QString title;
    QVariant time;
    QString firstRuler = rmb, secondRuler = dollar;
    Section first, second;
    // default serves 12, the only other index menuQuoteText passes here; index 10 uses the RMB
    // spread in both blocks.
    switch (index) {
    case 9:
        title = QStringLiteral("〓 工行纸黄金 〓 ");
        time = icbcTime;
        first = {icbcCny, icbcCnyOpen, cny, cnyHigh, cnyLow};
        second = {icbcUsd, QVariant(icbcUsdOpen), usd, usdHigh, usdLow};
        break;
    case 10:
        title = QStringLiteral("〓 建行纸黄金 〓 ");
        time = ccbTime;
        firstRuler = QStringLiteral("-------- 　AU9995　 --------");
        secondRuler = QStringLiteral("-------- 　AU9999　 --------");
        first = {ccb95, ccb95Open, cny, lessTwoTenths(cnyHigh), lessTwoTenths(cnyLow)};
        second = {ccb99, QVariant(ccb99Open), cny, cnyHigh, cnyLow};
        break;
    case 11:
        title = QStringLiteral("〓 中行纸黄金 〓 ");
        time = bocTime;
        first = {bocCny, bocCnyOpen, cny, cnyHigh, cnyLow};
        second = {bocUsd, QVariant(bocUsdOpen), usd, usdHigh, usdLow};
        break;
    default:
        title = QStringLiteral("〓 国际黄金 〓 ");
        time = guojiTime;
        first = {guojiCny, guojiCnyOpen, cny, cnyHigh, cnyLow};
        second = {guojiUsd, guojiUsdOpen, usd, usdHigh, usdLow};
        break;
    }
    // join puts CR LF only between lines, so the text ends with the signature and has no final
    // line end.
    QStringList lines{title + quoteTime(time), firstRuler};
    lines << sectionLines(first) << secondRuler << sectionLines(second) << QString()
          << signature(webHost, QStringLiteral(" "));
    return lines.join(QStringLiteral("\r\n"));
}

QString instrumentText(int index, const QString& webHost) {
    const bool index13 = index == 13;
    const InstrumentQuote* q = instrumentQuote(index13 ? QStringLiteral("dini") : QStringLiteral("nymex"));
    const auto f = [](const QString& field, const QString& pattern) {
        return vt::formatText(field, pattern);
    };
    // The fields are already text, so each goes through formatText; the change has four decimals
    // and changePct is inserted unformatted.
    const QStringList lines{
        (index13 ? QStringLiteral("〓 美元指数 〓 ") : QStringLiteral("〓 原油价格 〓 ")) +
            quoteTime(q->time),
        QString(),
        QStringLiteral("当前价:") + f(q->price, price),
        QStringLiteral("今开盘:") + f(q->open, price) + QStringLiteral(" 昨收盘:") + f(q->prevClose, price),
        QStringLiteral("最高价:") + f(q->high, price) + QStringLiteral(" 最低价:") + f(q->low, price),
        QStringLiteral("涨跌:") + f(q->change, fourDecimals) + QStringLiteral("　(") + q->changePct +
            QStringLiteral(")"),
        QString(),
        signature(webHost, QStringLiteral("   ")),
    };
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

QString quoteTime(const QVariant& time) {
    if (!time.isValid()) return {};
    QDateTime t;
    if (time.typeId() == QMetaType::QDateTime) {
        t = time.toDateTime();
    } else {
        static const QRegularExpression re(QStringLiteral("^\\s*(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})(?:[ "
                                                          "T]+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
        const QString text = time.toString();
        const auto m = re.match(text);
        if (!m.hasMatch()) return text;
        // Missing time groups capture empty text, which toInt reads as 0, so a date alone becomes
        // 00时00分. An impossible date or time, such as month 13, falls back to the text as held.
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        const QTime h(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!d.isValid() || !h.isValid()) return text;
        t = QDateTime(d, h);
    }
    // An invalid QDateTime gives empty text, unlike an unreadable string, which is shown
    // unchanged.
    if (!t.isValid()) return {};
    return QStringLiteral("%1月%2日%3时%4分")
        .arg(t.date().month(), 2, 10, QLatin1Char('0'))
        .arg(t.date().day(), 2, 10, QLatin1Char('0'))
        .arg(t.time().hour(), 2, 10, QLatin1Char('0'))
        .arg(t.time().minute(), 2, 10, QLatin1Char('0'));
}

QString menuQuoteText(int index, const QString& webHost) {
    if (index < firstItem || index > lastItem) return {};
    if (index <= 12) return bankGoldText(index, webHost);
    return instrumentText(index, webHost);
}

} // namespace menuquote
