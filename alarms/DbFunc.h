#pragma once
// The alarm database's connection module. Every write runs as one statement on
// a module-wide connection that is opened for the statement and closed after
// it, so between statements connOpen is clear and connUses is 0.
//
// The file Dazuvodi.mdb in the program folder is opened read-write and never
// created: a missing, empty or unreadable file is a connection failure, which shows
// "数据库连接失败" and ends the process at once.

#include <QString>
#include <QVariantList>
#include <cstdint>

class QSqlDatabase;

namespace DbFunc {

extern int16_t connOpen;
extern int16_t connUses;

void OpenConn();
void CloseConn();
void AcquireConn();
void ReleaseConn();

// Runs one statement that returns no rows, with `values` bound to its
// placeholders in order. Returns whether the statement ran; the connection is
// closed either way.
bool ExecSql(const QString& statement, const QVariantList& values = {});

// The database file's full path.
QString dbPath();

// Opens `db` (a QSQLITE connection) on the alarm database read-write without
// creating it, with a busy time-out, and checks that the file is a database.
// Shared by the module and the alarm window's views.
bool openDatabase(QSqlDatabase& db);

// What a connection failure does: by default the message box and the end of
// the process. Tests replace it; when it returns, the statement is skipped.
using FailureHandler = void (*)();
void setFailureHandler(FailureHandler handler);
void connectionFailed();

} // namespace DbFunc
