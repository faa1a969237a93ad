#include "feed/BankGoldFeed.h"

#include "runtime/Pubstr.h"
#include "runtime/ValueText.h"

#include <cmath>
#include <optional>

namespace bankgold {

namespace {

const QString* item(const QList<QStringList>& lines, int line, int index) {
    if (line >= lines.size() || index >= lines[line].size()) return nullptr;
    return &lines[line][index];
}

void readNumber(const QList<QStringList>& lines, int line, int index, QVariant& target) {
    if (const QString* s = item(lines, line, index))
        if (const auto n = vt::toNumber(*s)) target = *n;
}

void readNumber(const QList<QStringList>& lines, int line, int index, double& target) {
    if (const QString* s = item(lines, line, index))
        if (const auto n = vt::toNumber(*s)) target = *n;
}

void dateTime(const QList<QStringList>& lines, int line, int index, QVariant& target) {
    if (const QString* s = item(lines, line, index))
        if (const auto t = vt::toDateTime(*s)) target = *t;
}

// a / b, nothing when b is 0 (the step fails).
std::optional<double> divide(double a, double b) {
    if (b == 0.0) return std::nullopt;
    const double r = a / b;
    return std::isfinite(r) ? std::optional<double>(r) : std::nullopt;
}

} // namespace

Outcome classify(bool timedOut, bool failed, const QString& reply) {
    static const QString words[] = {QStringLiteral("找不到"), QStringLiteral("无法"), QStringLiteral("错误"),
                                    QStringLiteral("Socket"), QStringLiteral("取消"), QStringLiteral("没有"),
                                    QStringLiteral("head")};
    for (const QString& w : words)
        if (reply.contains(w)) return Outcome::ErrorPage;
    if (timedOut) return Outcome::TimedOut;
    if (failed) return Outcome::Failed;
    if (reply.isEmpty()) return Outcome::Empty;
    return Outcome::Good;
}

void parse(const QList<QStringList>& lines) {
    using namespace Pubstr;
    if (const QString* s = item(lines, 0, 0)) icbcTime = *s;
    readNumber(lines, 0, 1, icbcCny);
    readNumber(lines, 0, 2, cnyHigh);
    readNumber(lines, 0, 3, cnyLow);
    readNumber(lines, 4, 0, icbcCnyOpen);
    readNumber(lines, 1, 1, icbcUsd);
    readNumber(lines, 1, 2, usdHigh);
    readNumber(lines, 1, 3, usdLow);
    readNumber(lines, 4, 1, icbcUsdOpen);
    dateTime(lines, 2, 0, bocTime);
    readNumber(lines, 2, 1, bocCny);
    readNumber(lines, 2, 2, bocUsd);
    readNumber(lines, 4, 2, bocCnyOpen);
    readNumber(lines, 4, 3, bocUsdOpen);
    if (const QString* s = item(lines, 3, 0))
        if (const auto t = vt::toDateTime(*s)) ccbTime = dateTimeText(*t);
    readNumber(lines, 3, 1, ccb95);
    readNumber(lines, 3, 2, ccb99);
    readNumber(lines, 4, 4, ccb95Open);
    readNumber(lines, 4, 5, ccb99Open);
    dateTime(lines, 5, 0, guojiTime);
    readNumber(lines, 5, 1, guojiCny);
    readNumber(lines, 5, 2, guojiUsd);
    deriveInternational();
}

void deriveInternational() {
    using namespace Pubstr;
    // The international quote has no opening price of its own: it takes ICBC's.
    guojiCnyOpen = icbcCnyOpen;
    guojiUsdOpen = icbcUsdOpen;
    const QString cnyChange = vt::format(number(guojiCny) - number(guojiCnyOpen), QStringLiteral("0.00"));
    guojiCnyChange = cnyChange;
    // The percentage comes from the rounded change text.
    if (const auto pct = divide(vt::num(cnyChange), number(guojiCnyOpen)))
        guojiCnyPct = vt::format(*pct * 100.0, QStringLiteral("0.00"));
    guojiUsdChange = vt::num(vt::format(number(guojiUsd) - number(guojiUsdOpen), QStringLiteral("0.00")));
    if (const auto pct = divide(guojiUsdChange, number(guojiUsdOpen)))
        guojiUsdPct = vt::format(*pct * 100.0, QStringLiteral("0.00"));
}

} // namespace bankgold
