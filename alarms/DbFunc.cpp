#include "alarms/DbFunc.h"

#include "alarms/AlarmDb.h"
#include "runtime/Pubstr.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QUrl>

#include <cstdlib>
#include <sqlite3.h>

namespace DbFunc {

int16_t connOpen = 0;
int16_t connUses = 0;

namespace {

const QString connectionName = QStringLiteral("DbFunc");
// Statements after which the connection stays open; 0 closes it after each.
constexpr int16_t keepOpenLimit = 0;
constexpr int busyTimeoutMs = 5000;

void defaultFailure() {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), alarmdb::writeFailedText,
                    QMessageBox::Ok);
    box.exec();
    // Ends at once: no window's unload step runs and nothing further is written.
    std::_Exit(EXIT_FAILURE);
}

FailureHandler failureHandler = &defaultFailure;

QSqlDatabase dbConn() {
    if (QSqlDatabase::contains(connectionName)) return QSqlDatabase::database(connectionName, false);
    return QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
}

} // namespace

void setFailureHandler(FailureHandler handler) {
    failureHandler = handler ? handler : &defaultFailure;
}

void connectionFailed() {
    failureHandler();
}

QString dbPath() {
    return Pubstr::inAppPath(alarmdb::fileName);
}

bool openDatabase(QSqlDatabase& db) {
    const QString path = dbPath();
    // The driver would create a missing file; mode=rw refuses that, and the
    // check first keeps a directory or other oddity from being opened.
    if (!QFileInfo(path).isFile()) return false;
    db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    if (!db.open()) return false;
    // SQLite opens any file lazily; reading the schema proves it is a database. An empty file
    // reads as a new database without a schema (version 0): it holds no alarm tables, and the
    // settings below would write a database into it, so it is refused like any other non-database.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("PRAGMA schema_version")) || !probe.next() ||
        probe.value(0).toLongLong() <= 0) {
        probe = QSqlQuery();
        db.close();
        return false;
    }
    // A write-ahead log with commits that do not wait for the disk: while the
    // alarm window's views keep the file open, a statement costs well under a
    // millisecond instead of two disk flushes, and a crash of the program still
    // loses nothing committed.
    probe.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    probe.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    return true;
}

void OpenConn() {
    if (connOpen) return;
    QSqlDatabase db = dbConn();
    if (!openDatabase(db)) {
        connectionFailed();
        return;
    }
    connOpen = -1;
}

void CloseConn() {
    if (!connOpen) return;
    dbConn().close();
    connOpen = 0;
}

void AcquireConn() {
    ++connUses;
    OpenConn();
}

void ReleaseConn() {
    if (connUses > keepOpenLimit) {
        connUses = 0;
        CloseConn();
    }
}

bool ExecSql(const QString& statement, const QVariantList& values) {
    AcquireConn();
    bool ran = false;
    if (connOpen) {
        QSqlQuery command(dbConn());
        if (command.prepare(statement)) {
            for (const QVariant& v : values)
                command.addBindValue(v);
            ran = command.exec();
        }
    }
    ReleaseConn();
    return ran;
}

} // namespace DbFunc
