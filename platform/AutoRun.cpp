/*
 * Writes or removes a per-user XDG autostart desktop entry that runs this executable. The entry's
 * path comes from autoRunEntryPath, and its text is written through a temporary file that replaces
 * the entry only when complete.
 */
#include "platform/AutoRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
// Quotes a path for the Exec key of a desktop entry.
QString quoteExec(const QString& path) {
    // Inside a quoted Exec argument, a backslash, double quote, backtick or dollar sign must be
    // backslash-escaped; for example, a\b becomes a\\b.
    QString q = path;
    q.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('"'), QStringLiteral("\\\""))
        .replace(QLatin1Char('`'), QStringLiteral("\\`"))
        .replace(QLatin1Char('$'), QStringLiteral("\\$"));
    // In Exec, % starts a field code, so a literal percent sign is doubled.
    q.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + q + QLatin1Char('"');
}
} // namespace

QString autoRunEntryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/ZiZevavide.desktop");
}

void SetAutoRun(bool enable) {
    const QString path = autoRunEntryPath();
    if (!enable) {
        // A missing entry makes remove return false, which is ignored; disabling twice is
        // harmless.
        QFile::remove(path);
        return;
    }
    // The autostart directory may not exist yet in a fresh configuration directory.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString exe = QCoreApplication::applicationFilePath();
    const QByteArray text = QStringLiteral("[Desktop Entry]\n"
                                           "Type=Application\n"
                                           "Name=Varnelo\n"
                                           "Exec=%1\n"
                                           "X-GNOME-Autostart-enabled=true\n")
                                .arg(quoteExec(exe))
                                .toUtf8();
    QSaveFile f(path);
    // commit is called only when every byte was written; otherwise the QSaveFile is discarded and
    // any earlier entry stays as it was.
    if (f.open(QIODevice::WriteOnly) && f.write(text) == text.size()) f.commit();
}
