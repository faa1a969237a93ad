#pragma once
// One data control of the alarm window: its own connection to the alarm
// database and one fixed read query, whose rows are all fetched on every
// refresh (a half-read query would hold a read lock on the file). A missing or
// unreadable file leaves the view empty and makes no file. A refresh when no
// connection has written to the file since the last read keeps the rows read
// then: they are the rows the query would read again.

#include <QSqlQueryModel>
#include <QString>
#include <QVariant>
#include <optional>

class AlarmView {
public:
    AlarmView(const QString& name, const QString& query);
    ~AlarmView();
    AlarmView(const AlarmView&) = delete;
    AlarmView& operator=(const AlarmView&) = delete;

    // Connects to the file (the window's load step); the view stays empty when that fails.
    void connectDb();
    // Re-runs the query and reads every row, unless the file is unchanged since the last read.
    void Refresh();
    // Counts the reads that replaced the rows, so that a caller can tell whether rows it
    // derived from them are still current.
    quint64 generation() const { return m_generation; }

    int rowCount() const;
    // A cell by column position; invalid outside the rows.
    QVariant cell(int row, int column) const;
    QSqlQueryModel* model() { return &m_model; }

private:
    QString m_connection;
    QString m_query;
    bool m_connected = false;
    // SQLite's count of changes by other connections when the rows were read; unset when the
    // last read failed or none was made.
    std::optional<qint64> m_readAt;
    quint64 m_generation = 0;
    QSqlQueryModel m_model;
};
