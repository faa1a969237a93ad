#pragma once
// One libcurl easy handle for a synchronous transfer of the platform layer,
// with the time-outs every such transfer keeps (10 s to connect, 20 s in all),
// the longest body it keeps and an error buffer.

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

class CurlEasy {
public:
    static constexpr long connectTimeoutS = 10;
    static constexpr long totalTimeoutS = 20;
    // Every reply of the data server (feeds, version file, week charts, chart images,
    // the relay's answers) is kilobytes; a longer body ends the transfer, here and in
    // Inet, instead of letting one reply take all of the machine's memory.
    static constexpr qint64 maxBody = 32 * 1024 * 1024;

    CurlEasy();
    ~CurlEasy();
    CurlEasy(const CurlEasy&) = delete;
    CurlEasy& operator=(const CurlEasy&) = delete;

    explicit operator bool() const { return m_handle != nullptr; }
    CURL* handle() const { return m_handle; }
    CURLcode perform();
    // The detailed message of the last transfer, or libcurl's text for rc.
    QString errorText(CURLcode rc) const;

    // A write callback that appends to the QByteArray given as its data, up to maxBody bytes.
    static size_t appendTo(char* data, size_t size, size_t count, void* target);

private:
    CURL* m_handle = nullptr;
    char m_error[CURL_ERROR_SIZE] = {};
};
