// Status writes of the alarm database: 1 000 updates through the connection
// module (which opens and closes the file around every statement) on a file of
// 10 000 alerts, against the same updates on one connection kept open.
//
//   alarm_db_bench [ROWS] [UPDATES]
//
// The module's writes run while the alarm window's views keep their own
// connections open, as they do whenever an engine or a dialog writes; one open
// view connection stands for them here. A second run without it is printed for
// information. Prints the time per statement and the throughput ratio ours /
// reference (above 1: ours faster; the reference never reopens the file).

#include "alarms/AlarmDb.h"
#include "alarms/DbFunc.h"
#include "runtime/Pubstr.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {

bool fill(int rows) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
    db.setDatabaseName(DbFunc::dbPath());
    if (!db.open()) return false;
    {
        QSqlQuery q(db);
        db.transaction();
        q.prepare(alarmdb::insertPrice);
        for (int i = 0; i < rows; ++i) {
            q.addBindValue(QStringLiteral("本币金"));
            q.addBindValue(QStringLiteral("买入价低于"));
            q.addBindValue(200.0 + i % 100);
            q.addBindValue(QStringLiteral("短信报警"));
            q.addBindValue(alarmdb::statusActive);
            if (!q.exec()) return false;
        }
        db.commit();
    }
    db.close();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // No window is shown; the application object only backs the module's message box.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int updates = argc > 2 ? std::atoi(argv[2]) : 1000;
    QTemporaryDir dir;
    Pubstr::setAppPath(dir.path());
    if (!QFile::copy(QStringLiteral(VARNELO_BIN_DIR "/Dazuvodi.mdb"), DbFunc::dbPath()) ||
        !QFile::setPermissions(DbFunc::dbPath(), QFile::ReadOwner | QFile::WriteOwner) || !fill(rows)) {
        std::fprintf(stderr, "could not prepare the database\n");
        return 1;
    }

    const auto runOurs = [&](int offset) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < updates; ++i) {
            const QString& word = (i % 2) ? alarmdb::statusSent : alarmdb::statusFailed;
            if (!DbFunc::ExecSql(alarmdb::setPriceStatus, {word, 1 + (offset + i * 7) % rows})) return -1.0;
        }
        return timer.nsecsElapsed() / 1e6;
    };
    const double alone = runOurs(3);

    QSqlDatabase view = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("view"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reference"));
    if (!DbFunc::openDatabase(view) || !DbFunc::openDatabase(db)) return 1;
    {
        QSqlQuery q(view);
        q.exec(alarmdb::viewActivePrice);
        while (q.next()) {
        }
    }
    const double ours = runOurs(0);
    double reference = 0;
    {
        QSqlQuery q(db);
        q.prepare(alarmdb::setPriceStatus);
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < updates; ++i) {
            q.addBindValue((i % 2) ? alarmdb::statusFailed : alarmdb::statusSent);
            q.addBindValue(1 + i * 7 % rows);
            if (!q.exec()) return 1;
        }
        reference = timer.nsecsElapsed() / 1e6;
    }
    db.close();
    view.close();
    if (ours < 0 || alone < 0) return 1;

    std::printf("alarm_db_bench: %d status updates on %d rows\n", updates, rows);
    std::printf("  ours (open and close per statement): %.1f ms, %.3f ms per statement\n", ours,
                ours / updates);
    std::printf("  ours with no view open (information): %.1f ms, %.3f ms per statement\n", alone,
                alone / updates);
    std::printf("  reference (one open connection):     %.1f ms, %.3f ms per statement\n", reference,
                reference / updates);
    std::printf("  throughput ours / reference: %.3f (above 1: ours faster)\n", reference / ours);
    std::printf("  goal under 1 ms a statement: %s\n", ours / updates < 1.0 ? "met" : "NOT met");
    return 0;
}
