/*
 * Each view owns its own named SQLite connection and one fixed query, and reads that query's rows
 * into a QSqlQueryModel. connectDb must run first: until it succeeds, Refresh only empties the
 * model. Refresh compares SQLite's data_version with the version stored at the last good read, and
 * it skips the query when the two match. Every read or clear raises the generation.
 */
#include "alarms/AlarmView.h"

#include "alarms/DbFunc.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

AlarmView::AlarmView(const QString& name, const QString& query)
    : m_connection(name + QStringLiteral("@%1").arg(reinterpret_cast<quintptr>(this), 0, 16)),
      m_query(query) {}

AlarmView::~AlarmView() {
    // The model gives up its query before the connection it runs on is closed and removed.
    m_model.clear();
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

void AlarmView::connectDb() {
    QSqlDatabase db = QSqlDatabase::contains(m_connection)
                          ? QSqlDatabase::database(m_connection, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    // An open connection is reused. openDatabase refuses a missing or non-database file, and that
    // leaves m_connected false.
    m_connected = db.isOpen() || DbFunc::openDatabase(db);
}

namespace {

// SQLite's data version of a connection: it changes when another connection commits a change.
std::optional<qint64> dataVersion(const QSqlDatabase& db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA data_version")) || !q.next()) return std::nullopt;
    bool ok = false;
    const qint64 version = q.value(0).toLongLong(&ok);
    return ok ? std::optional<qint64>(version) : std::nullopt;
}

} // namespace

void AlarmView::Refresh() {
    if (!m_connected) {
        m_model.clear();
        m_readAt.reset();
        ++m_generation;
        return;
    }
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    const std::optional<qint64> version = dataVersion(db);
    if (version && m_readAt == version) return;
    QSqlQuery query(db);
    const bool ran = query.exec(m_query);
    m_model.setQuery(std::move(query));
    // The loop reads every row, so no half-read query keeps a read open on the file.
    while (m_model.canFetchMore())
        m_model.fetchMore();
    // Only a clean read records the version. After a failed read, the next Refresh queries again.
    m_readAt = ran && !m_model.lastError().isValid() ? version : std::nullopt;
    ++m_generation;
}

int AlarmView::rowCount() const {
    return m_model.rowCount();
}

QVariant AlarmView::cell(int row, int column) const {
    if (row < 0 || row >= m_model.rowCount()) return {};
    return m_model.data(m_model.index(row, column));
}
