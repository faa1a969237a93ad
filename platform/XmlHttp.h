#pragma once
// Form-encoded POST, synchronous, on libcurl: the request an XML HTTP request
// object makes for a web form. Never through a proxy. Times out after 10 s
// without a connection and 20 s in all.

#include <QByteArray>
#include <QString>

namespace xmlhttp {

struct Reply {
    // False when no HTTP answer came (refused, unknown host, time-out).
    bool answered = false;
    int status = 0;
    QByteArray body;
    QString error;
};

// POSTs `body` as application/x-www-form-urlencoded with its Content-Length.
Reply postForm(const QString& url, const QByteArray& body);

} // namespace xmlhttp
