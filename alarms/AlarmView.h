#pragma once
// One data control of the alarm window: its own connection to the alarm
// database and one fixed read query, whose rows are all fetched on every
// refresh (a half-read query would hold a read lock on the file). A missing or
// unreadable file leaves the view empty and makes no file.

#include <QSqlQueryModel>
#include <QString>
#include <QVariant>

class AlarmView {
public:
    AlarmView(const QString& name, const QString& query);
    ~AlarmView();
    AlarmView(const AlarmView&) = delete;
    AlarmView& operator=(const AlarmView&) = delete;

    // Connects to the file (the window's load step); the view stays empty when that fails.
    void connectDb();
    // Re-runs the query and reads every row.
    void Refresh();

    int rowCount() const;
    // A cell by column position; invalid outside the rows.
    QVariant cell(int row, int column) const;
    QSqlQueryModel* model() { return &m_model; }

private:
    QString m_connection;
    QString m_query;
    bool m_connected = false;
    QSqlQueryModel m_model;
};
