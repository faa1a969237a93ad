/*
 * Finds our optional libraries and helper programs by searching one ordered folder list: the
 * program's own folder first, then a build-time folder when one is compiled in. load takes all
 * requested symbols from a single candidate and clears every slot when no candidate has them all.
 * program returns the first executable match.
 */
#include "platform/Module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

namespace module {

namespace {

QStringList places() {
    QStringList dirs{QCoreApplication::applicationDirPath()};
#ifdef VARNELO_MODULE_DIR
    dirs << QStringLiteral(VARNELO_MODULE_DIR);
#endif
    return dirs;
}

} // namespace

bool load(const char* name, std::initializer_list<std::pair<const char*, QFunctionPointer*>> symbols,
          const char* withoutIt) {
    QString error;
    for (const QString& dir : places()) {
        QLibrary library(QDir(dir).filePath(QString::fromLatin1(name)));
        bool all = true;
        // resolve runs before the && so every symbol is tried and filled even after one fails; a
        // later folder's attempt overwrites all slots anyway.
        for (const auto& [symbol, slot] : symbols)
            all = (*slot = library.resolve(symbol)) != nullptr && all;
        if (all) return true;
        error += library.errorString() + QLatin1Char(' ');
    }
    for (const auto& symbol : symbols)
        *symbol.second = nullptr;
    qWarning("The %s module could not be loaded, %s: %s", name, withoutIt, qPrintable(error));
    return false;
}

QString program(const char* name, const char* withoutIt) {
    for (const QString& dir : places()) {
        const QFileInfo file(QDir(dir).filePath(QString::fromLatin1(name)));
        if (file.isFile() && file.isExecutable()) return file.absoluteFilePath();
    }
    qWarning("The %s program could not be found, %s", name, withoutIt);
    return {};
}

} // namespace module
