/*
 * Keeps the week-chart files. countRun uses the price-interval code to decide which bank-gold runs
 * are due for a point. appendPoint then adds one line to each chart code's file through
 * appendWeekTick. Each append reads the whole old file, adds the line and saves everything anew,
 * so a failed read or write leaves the file as it was.
 */
#include "feed/WeekTick.h"

#include "runtime/Pubstr.h"
#include "runtime/ValueText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace weektick {

int period(const QString& pricese) {
    static const std::pair<const char*, int> table[] = {{"1", 24}, {"2", 12}, {"3", 8}, {"4", 4}, {"5", 2}};
    for (const auto& [code, runs] : table)
        if (pricese == QLatin1String(code)) return runs;
    return 0;
}

bool countRun(int32_t& counter, const QString& pricese) {
    const int n = period(pricese);
    // With code "3" (8 runs), counter 8 is due and restarts at 1, while counters 1 to 7 only count
    // up. Period 0 is never due.
    if (n > 0 && counter >= n) {
        counter = 1;
        return true;
    }
    ++counter;
    return false;
}

bool appendWeekTick(const QString& folder, const QString& code, const QDateTime& time, const QString& price) {
    if (!QFileInfo(folder).isDir()) return false;
    const QString path = folder + QLatin1Char('/') + code + fileSuffix;
    QByteArray content;
    {
        QFile old(path);
        if (old.exists()) {
            if (!old.open(QIODevice::ReadOnly)) return false;
            content = old.readAll();
            // A read that fails part way returns false instead of saving a shortened file.
            if (old.error() != QFileDevice::NoError) return false;
        }
    }
    content += Pubstr::dateTimeText(time).toLatin1() + ';' + price.toUtf8() + "\r\n";
    // A read-only file refuses the save, as it refuses an append.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    if (out.write(content) != content.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

void appendPoint(const QString& folder, const QDateTime& now) {
    using namespace Pubstr;
    const QVariant* bankValues[] = {&icbcCny, &icbcUsd, &bocCny,   &bocUsd,
                                    &ccb95,   &ccb99,   &guojiCny, &guojiUsd};
    int i = 0;
    for (const QVariant* v : bankValues)
        appendWeekTick(folder, QLatin1String(chartCodes[size_t(i++)]), QDateTime::currentDateTime(),
                       text(*v));
    // i goes on from 8. The remaining codes are instruments, each read from its quote record.
    for (; i < int(chartCodes.size()); ++i) {
        const QString code = QLatin1String(chartCodes[size_t(i)]);
        const InstrumentQuote* q = instrumentQuote(code);
        const QDateTime at = vt::toDateTime(q->time).value_or(now);
        appendWeekTick(folder, code, at, q->price);
    }
}

} // namespace weektick
