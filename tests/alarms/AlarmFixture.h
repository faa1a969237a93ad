#pragma once
// A program folder of its own holding a copy of the built alarm database, and
// direct reads of that file for checks.

#include "alarms/DbFunc.h"
#include "runtime/Pubstr.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#ifndef VARNELO_BIN_DIR
#error "VARNELO_BIN_DIR must name the build folder"
#endif

struct AlarmFolder {
    QTemporaryDir dir;

    // copyDb false leaves the folder without a database.
    explicit AlarmFolder(bool copyDb = true) {
        Pubstr::setAppPath(dir.path());
        if (copyDb) QFile::copy(builtDb(), DbFunc::dbPath());
        QFile::setPermissions(DbFunc::dbPath(), QFile::ReadOwner | QFile::WriteOwner);
    }
    static QString builtDb() { return QStringLiteral(VARNELO_BIN_DIR "/Dazuvodi.mdb"); }

    // Rows of a query on the file, each row's fields joined by "|".
    static QStringList rows(const QString& sql, const QVariantList& values = {}) {
        QStringList out;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            db.setDatabaseName(DbFunc::dbPath());
            if (db.open()) {
                QSqlQuery q(db);
                q.prepare(sql);
                for (const QVariant& v : values)
                    q.addBindValue(v);
                q.exec();
                while (q.next()) {
                    QStringList fields;
                    for (int i = 0; i < q.record().count(); ++i)
                        fields << q.value(i).toString();
                    out << fields.join(u'|');
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
        return out;
    }
};
