// One tick of the price-alert engine on a real alarm database holding 10,
// 1 000 and 10 000 active alerts, none of which fires, against one feed cycle
// as the feed's own benchmark (feed_cycle, built beside this program) times it
// in the same run.
//
//   alarm_bench
//
// Prints each tick's time, the throughput ratio ours / reference (ticks per
// second over feed cycles per second; above 1: the tick is quicker than a feed
// cycle), and the work per alert at 10 000 against 1 000.

#include "FeedCycleRef.h"
#include "alarms/AlarmDb.h"
#include "alarms/DbFunc.h"
#include "alarms/PriceRing.h"
#include "runtime/Pubstr.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {

bool fillAlerts(int count) {
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(DbFunc::dbPath() + QLatin1String(suffix));
    if (!QFile::copy(QStringLiteral(VARNELO_BIN_DIR "/Dazuvodi.mdb"), DbFunc::dbPath())) return false;
    QFile::setPermissions(DbFunc::dbPath(), QFile::ReadOwner | QFile::WriteOwner);
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(DbFunc::dbPath());
        ok = db.open();
        QSqlQuery q(db);
        db.transaction();
        q.prepare(alarmdb::insertPrice);
        for (int i = 0; ok && i < count; ++i) {
            q.addBindValue(QStringLiteral("本币金"));
            q.addBindValue(QStringLiteral("买入价低于"));
            q.addBindValue(100.0 + i % 50);
            q.addBindValue(QStringLiteral("短信报警"));
            q.addBindValue(alarmdb::statusActive);
            ok = q.exec();
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return ok;
}

struct TickMs {
    double first = -1; // the first tick after the rows were read: it takes in the rows
    double steady = -1;
};

// Milliseconds per tick, over `rounds` ticks of a window loaded on `count` alerts, after the
// first tick, which is timed on its own.
TickMs tickMs(int count, int rounds) {
    TickMs ms;
    if (!fillAlerts(count)) return ms;
    if (Form* old = windows::find(typeid(PriceRing))) delete old;
    PriceRing* ring = windows::get<PriceRing>();
    ring->Label7->setText(QStringLiteral("219.10"));
    ring->Label8->setText(QStringLiteral("219.50"));
    QElapsedTimer timer;
    timer.start();
    ring->CheckPriceAlarms();
    ms.first = timer.nsecsElapsed() / 1e6;
    timer.restart();
    for (int i = 0; i < rounds; ++i)
        ring->CheckPriceAlarms();
    ms.steady = timer.nsecsElapsed() / 1e6 / rounds;
    delete ring;
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Pubstr::setAppPath(dir.path());
    Pubstr::bankGoldReady = -1;
    Pubstr::bank = QStringLiteral("icbc");

    const double feedUs = feedCycleMicros(300);
    if (feedUs <= 0) {
        std::fprintf(stderr, "feed_cycle could not be run beside this program\n");
        return 1;
    }
    const double feedMs = feedUs / 1e3;
    std::printf("alarm_bench: one price-engine tick, no alert firing, against one feed cycle (%.3f ms)\n",
                feedMs);
    std::printf("  throughput ours / reference: above 1 means a tick costs less than a feed cycle\n");
    double ratio1000 = 0, ratio10000 = 0;
    for (const auto& [count, rounds] : {std::pair{10, 200}, std::pair{1000, 200}, std::pair{10000, 50}}) {
        const TickMs ms = tickMs(count, rounds);
        if (ms.steady < 0) {
            std::fprintf(stderr, "could not prepare %d alerts\n", count);
            return 1;
        }
        const double ratio = feedMs / ms.steady;
        std::printf(
            "  %6d alerts: %9.3f ms per tick, ours / reference %.3f (first tick after a read of the rows: "
            "%.3f ms, ratio %.3f)\n",
            count, ms.steady, ratio, ms.first, feedMs / ms.first);
        if (count == 1000) ratio1000 = ratio;
        if (count == 10000) ratio10000 = ratio;
    }
    const double perAlert = (ratio10000 * 10000) / (ratio1000 * 1000);
    std::printf("  goal 0.1 or above at 1 000 alerts: %s\n", ratio1000 >= 0.1 ? "met" : "NOT met");
    std::printf("  alerts per second at 10 000 / at 1 000: %.2f (goal 0.8 or above: %s)\n", perAlert,
                perAlert >= 0.8 ? "met" : "NOT met");
    return 0;
}
