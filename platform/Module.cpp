#include "platform/Module.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QStringList>

namespace module {

bool load(const char* name, std::initializer_list<std::pair<const char*, QFunctionPointer*>> symbols,
          const char* withoutIt) {
    QStringList dirs{QCoreApplication::applicationDirPath()};
#ifdef VARNELO_MODULE_DIR
    dirs << QStringLiteral(VARNELO_MODULE_DIR);
#endif
    QString error;
    for (const QString& dir : dirs) {
        QLibrary library(QDir(dir).filePath(QString::fromLatin1(name)));
        bool all = true;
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

} // namespace module
