/*
 * Only valid http or https addresses reach the desktop's URL handler; anything else is dropped
 * silently.
 */
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QUrl>

void openInBrowser(const QString& url) {
    const QUrl u = QUrl::fromUserInput(url);
    if (u.isValid() && (u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https")))
        QDesktopServices::openUrl(u);
}
