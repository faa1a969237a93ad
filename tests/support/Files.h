/*
 * Whole-file fixture helpers; a failed read gives an empty array and a failed write gives false.
 */
#pragma once
// Whole-file reads and writes for test fixtures.

#include <QByteArray>
#include <QFile>
#include <QString>

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    // A file that cannot be opened and an empty file both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    // A write that stores fewer bytes than data holds also counts as failure.
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}
