#include "alarms/AlarmView.h"

#include "alarms/DbFunc.h"

#include <QSqlDatabase>
#include <QSqlQuery>

AlarmView::AlarmView(const QString& name, const QString& query)
    : m_connection(name + QStringLiteral("@%1").arg(reinterpret_cast<quintptr>(this), 0, 16)),
      m_query(query) {}

AlarmView::~AlarmView() {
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
    m_connected = db.isOpen() || DbFunc::openDatabase(db);
}

void AlarmView::Refresh() {
    if (!m_connected) {
        m_model.clear();
        return;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.exec(m_query);
    m_model.setQuery(std::move(query));
    while (m_model.canFetchMore())
        m_model.fetchMore();
}

int AlarmView::rowCount() const {
    return m_model.rowCount();
}

QVariant AlarmView::cell(int row, int column) const {
    if (row < 0 || row >= m_model.rowCount()) return {};
    return m_model.data(m_model.index(row, column));
}
