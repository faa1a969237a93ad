/*
 * Sends one form POST synchronously through libcurl into a Reply. The answer body collects in
 * reply.body through CurlEasy::appendTo. answered and status are set only when perform succeeds; a
 * failure empties the body and stores libcurl's text in error.
 */
#include "platform/XmlHttp.h"

#include "platform/CurlEasy.h"

#include <curl/curl.h>

namespace xmlhttp {

Reply postForm(const QString& url, const QByteArray& body) {
    Reply reply;
    CurlEasy curl;
    if (!curl) {
        reply.error = QStringLiteral("the transfer could not be set up");
        return reply;
    }
    const QByteArray target = url.toUtf8();
    const QByteArray length = "Content-Length: " + QByteArray::number(body.size());
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
    headers = curl_slist_append(headers, length.constData());
    // An empty Expect header keeps libcurl from sending Expect: 100-continue and waiting for the
    // server's go-ahead.
    headers = curl_slist_append(headers, "Expect:");

    CURL* h = curl.handle();
    curl_easy_setopt(h, CURLOPT_URL, target.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    // libcurl does not copy POSTFIELDS, so body must live until perform returns. The explicit size
    // lets the body contain NUL bytes, where a strlen of the data would stop.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &CurlEasy::appendTo);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &reply.body);
    const CURLcode rc = curl.perform();
    curl_slist_free_all(headers);
    if (rc != CURLE_OK) {
        reply.error = curl.errorText(rc);
        reply.body.clear();
        return reply;
    }
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    reply.answered = true;
    reply.status = static_cast<int>(status);
    return reply;
}

} // namespace xmlhttp
