/*
 * Turns the quote values held in Pubstr into the texts and colours of the market window's labels.
 * headerSource and blockSource choose which Pubstr values serve as price, opening, time, high and
 * low for a chart code, or for a block in a mode. header and block then format those values
 * through num, patterned, minus and plus, which carry a missing result as an empty optional, so a
 * failed step leaves only its own label unchanged. row does the same for one entry of the table
 * list, reading the instrument record of its code. toMsecs, shortTime and livePoint turn quote
 * times into milliseconds or short text, and the functions keep no state apart from the table
 * list.
 */
#include "market/MarketText.h"

#include "market/WeekChart.h"
#include "runtime/Pubstr.h"
#include "runtime/ValueText.h"

#include <QDateTime>

namespace markettext {

namespace {

// These two are vt::format patterns; timePattern is a QDateTime::toString pattern used by
// shortTime.
const QString twoDecimals = QStringLiteral("0.00");
const QString percent = QStringLiteral("0.00%");
const QString timePattern = QStringLiteral("MM-dd HH:mm:ss");

// A record field as a quote value: a field never filled is unset.
QVariant field(const QString& text) {
    // A null text becomes an invalid QVariant, which num reads as 0 and patterned as the empty
    // text; an empty but non-null text stays a string and must still parse as a number.
    return text.isNull() ? QVariant() : QVariant(text);
}

// A quote value in arithmetic: unset counts 0; a text must read as a number; a date is none.
std::optional<double> num(const QVariant& v) {
    // Types other than invalid, double and string (a QDateTime, for one) give none, so any label
    // computed from them gets no text.
    if (!v.isValid()) return 0.0;
    if (v.typeId() == QMetaType::Double) return v.toDouble();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        return s.isNull() ? std::optional<double>(0.0) : vt::toNumber(s);
    }
    return std::nullopt;
}

// A quote value under a pattern: unset is the empty text.
std::optional<QString> patterned(const QVariant& v, const QString& pattern) {
    // An unset value yields "" rather than "0.00", so a feed that never delivered blanks the label
    // instead of showing a zero.
    if (!v.isValid()) return QString();
    const auto n = num(v);
    if (!n) return std::nullopt;
    return vt::format(*n, pattern);
}

std::optional<QString> patterned(std::optional<double> n, const QString& pattern) {
    if (!n) return std::nullopt;
    return vt::format(*n, pattern);
}

// None in either operand gives none, so a spread or middle that failed to parse leaves the buy and
// sell labels alone.
std::optional<double> minus(std::optional<double> a, std::optional<double> b) {
    if (!a || !b) return std::nullopt;
    return *a - *b;
}

std::optional<double> plus(std::optional<double> a, std::optional<double> b) {
    if (!a || !b) return std::nullopt;
    return *a + *b;
}

// A value joined into a text with no pattern.
QString general(const QVariant& v) {
    return Pubstr::text(v);
}

// The comparison is exact, so only a value of exactly 0 is flat; block passes the change already
// rounded to two places, so 0.004 reads as 0.00 and shows flat.
quint32 signColour(double value) {
    return value > 0 ? upColour : value < 0 ? downColour : flatColour;
}

// The price, time, high and low a header line is built from. changePct is used only when
// instrument is set.
struct HeaderSource {
    QVariant price, opening, time, high, low;
    bool lowered = false;    // the AU99.95 grade shows the day's extremes 0.2 lower
    bool instrument = false; // dini, nymex: the record's changePct in the parenthesis
    QString changePct;
};

HeaderSource sourceFrom(QVariant price, QVariant opening, QVariant time, QVariant high, QVariant low,
                        bool lowered = false) {
    HeaderSource s;
    s.price = std::move(price);
    s.opening = std::move(opening);
    s.time = std::move(time);
    s.high = std::move(high);
    s.low = std::move(low);
    s.lowered = lowered;
    return s;
}

// Only the ten codes below are known; any other code gives none, and header and livePoint then
// produce nothing. The CCB time is the only bank time passed through field, so a null ccbTime
// counts as never delivered.
std::optional<HeaderSource> headerSource(const QString& code) {
    using namespace Pubstr;
    const QVariant ccbT = field(ccbTime);
    if (code == QLatin1String("icbccny")) return sourceFrom(icbcCny, icbcCnyOpen, icbcTime, cnyHigh, cnyLow);
    if (code == QLatin1String("icbcusd"))
        return sourceFrom(icbcUsd, QVariant(icbcUsdOpen), icbcTime, usdHigh, usdLow);
    if (code == QLatin1String("ccb95")) return sourceFrom(ccb95, ccb95Open, ccbT, cnyHigh, cnyLow, true);
    if (code == QLatin1String("ccb99")) return sourceFrom(ccb99, QVariant(ccb99Open), ccbT, cnyHigh, cnyLow);
    if (code == QLatin1String("boccny")) return sourceFrom(bocCny, bocCnyOpen, bocTime, cnyHigh, cnyLow);
    if (code == QLatin1String("bocusd"))
        return sourceFrom(bocUsd, QVariant(bocUsdOpen), bocTime, usdHigh, usdLow);
    if (code == QLatin1String("guojicny"))
        return sourceFrom(guojiCny, guojiCnyOpen, guojiTime, cnyHigh, cnyLow);
    if (code == QLatin1String("guojiusd"))
        return sourceFrom(guojiUsd, guojiUsdOpen, guojiTime, usdHigh, usdLow);
    if (code == QLatin1String("dini") || code == QLatin1String("nymex")) {
        // Both dini and nymex read every value from their instrument record, each field passed
        // through field so a null text is unset.
        const InstrumentQuote& r = *instrumentQuote(code);
        HeaderSource s =
            sourceFrom(field(r.price), field(r.open), field(r.time), field(r.high), field(r.low));
        s.instrument = true;
        s.changePct = r.changePct;
        return s;
    }
    return std::nullopt;
}

// Middle, half spread, secondary, high, low and opening of a block in a mode.
struct BlockSource {
    QVariant middle, secondary, high, low, opening;
    std::optional<double> spread;
    bool lowered = false;
};

// In first mode the CNY middle is paired with the USD secondary, and in second mode the other way
// round, with the high, low and spread of the middle's currency. CCB is the exception: both of its
// modes use CNY, and only its first mode is lowered.
BlockSource blockSource(Block which, bool second) {
    using namespace Pubstr;
    // A cnycha never delivered gives a spread of 0, so buy and sell equal the middle; a cnycha
    // that is no number gives none, and both labels keep their captions.
    const std::optional<double> cny = num(field(cnycha));
    const std::optional<double> usd = usdcha;
    switch (which) {
    case Block::Icbc:
        return second ? BlockSource{icbcUsd, icbcCny, usdHigh, usdLow, QVariant(icbcUsdOpen), usd}
                      : BlockSource{icbcCny, icbcUsd, cnyHigh, cnyLow, icbcCnyOpen, cny};
    case Block::Ccb:
        return second ? BlockSource{ccb99, ccb95, cnyHigh, cnyLow, QVariant(ccb99Open), cny}
                      : BlockSource{ccb95, ccb99, cnyHigh, cnyLow, ccb95Open, cny, true};
    case Block::Boc:
        return second ? BlockSource{bocUsd, bocCny, usdHigh, usdLow, QVariant(bocUsdOpen), usd}
                      : BlockSource{bocCny, bocUsd, cnyHigh, cnyLow, bocCnyOpen, cny};
    case Block::Guoji:
    // Any Block value not named above falls through to the Guoji sources.
    default:
        return second ? BlockSource{guojiUsd, guojiCny, usdHigh, usdLow, guojiUsdOpen, usd}
                      : BlockSource{guojiCny, guojiUsd, cnyHigh, cnyLow, guojiCnyOpen, cny};
    }
}

} // namespace

HeaderText header(const QString& curCode, double weekHigh, double weekLow) {
    HeaderText out;
    const std::optional<HeaderSource> s = headerSource(curCode);
    // An unknown code leaves all three lines unset.
    if (!s) return out;

    const auto p = num(s->price), o = num(s->opening);
    // Both price and opening must read as numbers. For example, price 300 and opening 298 give a
    // change of 2.00 and (100·2/298) 0.67%. With an opening of 0 and no instrument percentage, the
    // price line stays unset.
    if (p && o) {
        const double change = *p - *o;
        const QString head = QStringLiteral("现价：") + general(s->price) + QStringLiteral(" 涨跌：") +
                             vt::format(change, twoDecimals) + QLatin1Char('(');
        if (s->instrument)
            out.price = head + s->changePct + QLatin1Char(')');
        else if (*o != 0.0)
            out.price = head + vt::format(100.0 * change / *o, twoDecimals) + QStringLiteral("%)");
    }

    // The time line is set for every known code, even when the time text is empty.
    out.time = QStringLiteral("报价时间：") + general(s->time);

    std::optional<QString> high = general(s->high), low = general(s->low);
    // For the lowered grade each extreme must be a number, or both extremes lines go unset; a high
    // of 301.5 shows as 301.3. Without lowering, general always gives text, so the line is always
    // set.
    if (s->lowered) {
        const auto h = num(s->high), l = num(s->low);
        high = h ? std::optional<QString>(vt::numberText(*h - 0.2)) : std::nullopt;
        low = l ? std::optional<QString>(vt::numberText(*l - 0.2)) : std::nullopt;
    }
    if (high && low)
        out.extremes = QStringLiteral("今日最高价：") + *high + QStringLiteral("  今日最低价：") + *low +
                       QStringLiteral("  本周最高价：") + vt::numberText(weekHigh) +
                       QStringLiteral("  本周最低价：") + vt::numberText(weekLow);
    return out;
}

std::array<LabelText, blockLabelCount> block(Block which, bool secondMode) {
    const BlockSource s = blockSource(which, secondMode);
    std::array<LabelText, blockLabelCount> out;
    // m and o are reused below for the change label; opening 0 counts as a number here.
    const auto m = num(s.middle), o = num(s.opening);
    // Buy is middle minus spread and sell is middle plus spread: a middle of 300 with a spread of
    // 0.5 gives 299.50 and 300.50.
    out[0].text = patterned(minus(m, s.spread), twoDecimals);
    out[1].text = patterned(plus(m, s.spread), twoDecimals);
    out[2].text = patterned(s.middle, twoDecimals);
    out[3].text = patterned(s.secondary, twoDecimals);
    if (s.lowered) {
        out[4].text = patterned(minus(num(s.high), 0.2), twoDecimals);
        out[5].text = patterned(minus(num(s.low), 0.2), twoDecimals);
    } else {
        out[4].text = patterned(s.high, twoDecimals);
        out[5].text = patterned(s.low, twoDecimals);
    }
    out[6].text = patterned(s.opening, twoDecimals);
    // The colour is taken from the rounded text, so it always matches the sign shown. It is set
    // even when the opening is 0, though the text then stays unset.
    if (m && o) {
        const double change = *m - *o;
        const QString rounded = vt::format(change, twoDecimals);
        out[7].colour = signColour(vt::num(rounded));
        if (*o != 0.0)
            out[7].text = rounded + QLatin1Char('(') + vt::format(100.0 * change / *o, twoDecimals) +
                          QStringLiteral("%)");
    }
    // Every block, in either mode, shows the icbcTime quote time.
    out[8].text = shortTime(Pubstr::icbcTime);
    return out;
}

const std::array<TableRow, tableRowCount>& tableRows() {
    // The list is built on first use and shared afterwards; its rows run in the order of their top
    // positions.
    static const std::array<TableRow, tableRowCount> rows = {{
        {"szzs", "Label41", "Label42", "Label43", 2835},
        {"szcz", "Label46", "Label45", "Label44", 3181},
        {"xghz", "Label49", "Label48", "Label47", 3509},
        {"twse", "Label52", "Label51", "Label50", 3840},
        {"nky", "Label55", "Label54", "Label53", 4167},
        {"dji", "Label58", "Label57", "Label56", 4651},
        {"ixic", "Label61", "Label60", "Label59", 4981},
        {"inx", "Label64", "Label63", "Label62", 5320},
        {"ukx", "Label67", "Label66", "Label65", 5782},
        {"cac", "Label70", "Label69", "Label68", 6114},
        {"dax", "Label73", "Label72", "Label71", 6444},
        {"dini", "Label76", "Label75", "Label74", 6902},
        {"eur", "Label79", "Label78", "Label77", 7247},
        {"jpy", "Label82", "Label81", "Label80", 7577},
        {"chf", "Label85", "Label84", "Label83", 7907},
        {"nymex", "Label88", "Label87", "Label86", 8248},
        {"goldQuote", "Label91", "Label90", "Label89", 8592},
        {"sliverp", "Label94", "Label93", "Label92", 8939},
    }};
    return rows;
}

RowText row(const TableRow& tableRow) {
    const QString code = QString::fromLatin1(tableRow.code);
    const Pubstr::InstrumentQuote& r = *Pubstr::instrumentQuote(code);
    RowText out;
    // The price is always set. A null price becomes an empty text, which clears the label instead
    // of keeping its caption.
    out.price = r.price.isNull() ? QString() : r.price;
    std::optional<QString> change = r.change.isNull() ? QString() : r.change;
    std::optional<QString> pct = r.changePct.isNull() ? QString() : r.changePct;
    // dini, eur and jpy show their percentage under the "0.00%" pattern, and nymex shows its
    // change with two places; a value that fails to parse there leaves the change label without
    // text.
    if (code == QLatin1String("dini") || code == QLatin1String("eur") || code == QLatin1String("jpy"))
        pct = patterned(field(r.changePct), percent);
    else if (code == QLatin1String("nymex"))
        change = patterned(field(r.change), twoDecimals);
    if (change && pct) out.change.text = *change + QLatin1Char('(') + *pct + QLatin1Char(')');
    // A change never delivered is flat; a number takes its sign's colour; any other text, the
    // empty one included, is shown in the rising colour.
    if (r.change.isNull())
        out.change.colour = flatColour;
    else if (const auto n = vt::toNumber(r.change))
        out.change.colour = signColour(*n);
    else
        out.change.colour = upColour;
    out.tip = QStringLiteral("数据时间：") + r.time;
    return out;
}

std::optional<qint64> toMsecs(const QVariant& value) {
    if (!value.isValid()) return std::nullopt;
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime t = value.toDateTime();
        return t.isValid() ? std::optional<qint64>(t.toMSecsSinceEpoch()) : std::nullopt;
    }
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    const QByteArray text = value.toString().toUtf8();
    // Texts over 64 UTF-8 bytes are refused before parsing.
    if (text.size() > 64) return std::nullopt;
    return weekchart::parseWeekTime(text);
}

std::optional<QString> shortTime(const QVariant& value) {
    // A value never delivered, or a null string, gives "" so the label is cleared; only a text
    // that parses as no date gives none. The time is formatted in local time.
    if (!value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isNull()))
        return QString();
    const auto ms = toMsecs(value);
    if (!ms) return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*ms).toString(timePattern);
}

std::optional<LivePoint> livePoint(const QString& curCode) {
    using namespace Pubstr;
    QVariant time, value;
    // These two codes read their record directly, the same sources headerSource would choose for
    // them.
    if (curCode == QLatin1String("dini") || curCode == QLatin1String("nymex")) {
        const InstrumentQuote& r = *instrumentQuote(curCode);
        time = field(r.time);
        value = field(r.price);
    } else {
        const std::optional<HeaderSource> s = headerSource(curCode);
        if (!s) return std::nullopt;
        time = s->time;
        value = s->price;
    }
    // This check is needed because num reads an unset value as 0; without it a quote not yet
    // received would plot a point at 0.
    if (!value.isValid()) return std::nullopt;
    const auto ms = toMsecs(time);
    const auto v = num(value);
    if (!ms || !v) return std::nullopt;
    return LivePoint{double(*ms), *v};
}

} // namespace markettext
