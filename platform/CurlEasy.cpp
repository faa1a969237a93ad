/*
 * Wraps one libcurl easy handle with fixed time-outs, a body size limit and an error buffer, for
 * synchronous transfers.
 */
#include "platform/CurlEasy.h"

namespace {
bool globalInit() {
    // The local static runs curl_global_init only once. If it fails, every CurlEasy keeps a null
    // handle and tests false.
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    return done;
}
} // namespace

CurlEasy::CurlEasy() {
    if (!globalInit()) return;
    m_handle = curl_easy_init();
    if (!m_handle) return;
    curl_easy_setopt(m_handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_handle, CURLOPT_ERRORBUFFER, m_error);
    curl_easy_setopt(m_handle, CURLOPT_CONNECTTIMEOUT, connectTimeoutS);
    curl_easy_setopt(m_handle, CURLOPT_TIMEOUT, totalTimeoutS);
    // A reply whose declared length exceeds maxBody is refused before its body arrives.
    curl_easy_setopt(m_handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBody));
}

CurlEasy::~CurlEasy() {
    if (m_handle) curl_easy_cleanup(m_handle);
}

CURLcode CurlEasy::perform() {
    // The buffer is cleared first, so errorText falls back to curl_easy_strerror when libcurl
    // writes no detail.
    m_error[0] = '\0';
    return curl_easy_perform(m_handle);
}

QString CurlEasy::errorText(CURLcode rc) const {
    if (m_error[0]) return QString::fromUtf8(m_error);
    return QString::fromUtf8(curl_easy_strerror(rc));
}

size_t CurlEasy::appendTo(char* data, size_t size, size_t count, void* target) {
    auto* body = static_cast<QByteArray*>(target);
    const size_t bytes = size * count;
    // The limit is checked by subtraction so the sum cannot overflow. Returning 0 instead of bytes
    // makes libcurl end the transfer with a write error.
    if (static_cast<qint64>(bytes) > maxBody - body->size()) return 0;
    body->append(data, static_cast<qsizetype>(bytes));
    return bytes;
}
