/*
 * Fetches a URL with CurlEasy into memory and writes the body to a file through QSaveFile, but
 * only after a 2xx status.
 */
#include "platform/Download.h"

#include "platform/CurlEasy.h"
#include "platform/Inet.h"

#include <QSaveFile>

namespace download {

bool toFile(const QString& url, const QString& path) {
    CurlEasy curl;
    if (!curl) return false;
    const QByteArray target = Inet::encodeUrl(url);
    QByteArray body;
    CURL* h = curl.handle();
    curl_easy_setopt(h, CURLOPT_URL, target.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // An empty proxy string disables every proxy, including those named in environment variables.
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &CurlEasy::appendTo);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    // The body is collected in memory, so a failed transfer returns before the file is opened.
    if (curl.perform() != CURLE_OK) return false;
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // A 404, for example, gives false here, and the file stays untouched. The status stays 0 when
    // no HTTP reply was received.
    if (status < 200 || status > 299) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(body);
    // QSaveFile's commit fails if the write failed, and it then leaves the old file in place.
    return file.commit();
}

} // namespace download
