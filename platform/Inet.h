#pragma once
// HTTP transfer control. OpenURL fetches a URL synchronously: it returns only
// when the reply has arrived, the transfer failed, the request time-out ran out
// or Cancel() was called, but while it waits it runs a nested event loop, so
// timers fire, windows paint and input is handled meanwhile. A handler that runs
// in that time can test StillExecuting() and Cancel() the transfer.
//
// Runs on libcurl (one multi handle per control, driven by socket notifiers and
// one timer; nothing runs between transfers). Needs a Qt application object.
//
// Properties, as the callers set them before a fetch:
//   RequestTimeout  seconds for the whole fetch; 0 = no limit. Default 60.
//   Protocol        4 = HTTP. Kept for the callers; the URL's scheme decides (http or https).
//   AccessType      0 = the system's default (the http_proxy/https_proxy/no_proxy environment),
//                   1 = direct, never a proxy, 2 = the named proxy `Proxy`.
//   Proxy           "host:port" of the named proxy (AccessType 2).
//   UserName, Password  the named proxy's account, sent with Basic proxy authentication.
//
// Errors (lastError(); 0 = success):
//   35750 ErrOpenFailed      the transfer could not be set up
//   35752 ErrBadUrl          the URL is malformed or names a protocol other than http or https
//   35754 ErrConnectFailed   the host or proxy refused the connection or could not be reached
//   35755 ErrHostNotFound    the host or proxy name did not resolve
//   35756 ErrRequestFailed   the connection broke off, the answer was not HTTP or its body
//                            grew past CurlEasy::maxBody
//   35761 ErrTimeout         RequestTimeout ran out
//   35764 ErrStillExecuting  OpenURL was called while this control's own fetch still runs; that
//                            fetch goes on undisturbed
//   35767 ErrCancelled       Cancel() ended the fetch
// Any HTTP answer is a success: the body of a 4xx or 5xx reply (a proxy's 407 page included) is
// returned like any other, and lastStatus() gives its status. A failure returns an empty body.
//
// StateChanged reports, in this order, 1 resolving, 2 resolved, 3 connecting, 4 connected,
// 5 requesting, 6 request sent, 7 receiving, 8 response received and 12 response completed on
// success; a failure reports the states it reached and then 11. A cancelled fetch ends without
// further states. States 0, 9 and 10 are not reported. The handlers run outside libcurl, during
// the nested event loop or just before OpenURL returns.
//
// URL texts are percent-encoded on the way out: blanks, control characters, non-ASCII characters
// (as UTF-8 bytes), the characters " < > \ ^ ` { | } and a "%" that does not start an escape are
// encoded; escapes already present are kept.
//
// Destroying the control while its OpenURL waits (a window unloaded from a timer) ends the fetch;
// OpenURL then returns an empty body without touching the destroyed object.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class Inet : public QObject {
    Q_OBJECT
public:
    static constexpr int ErrOpenFailed = 35750;
    static constexpr int ErrBadUrl = 35752;
    static constexpr int ErrConnectFailed = 35754;
    static constexpr int ErrHostNotFound = 35755;
    static constexpr int ErrRequestFailed = 35756;
    static constexpr int ErrTimeout = 35761;
    static constexpr int ErrStillExecuting = 35764;
    static constexpr int ErrCancelled = 35767;

    static constexpr int StateResolving = 1;
    static constexpr int StateResolved = 2;
    static constexpr int StateConnecting = 3;
    static constexpr int StateConnected = 4;
    static constexpr int StateRequesting = 5;
    static constexpr int StateRequestSent = 6;
    static constexpr int StateReceiving = 7;
    static constexpr int StateResponseReceived = 8;
    static constexpr int StateError = 11;
    static constexpr int StateResponseCompleted = 12;

    static constexpr int ProtocolHttp = 4;
    static constexpr int AccessDefault = 0;
    static constexpr int AccessDirect = 1;
    static constexpr int AccessNamedProxy = 2;

    explicit Inet(QObject* parent = nullptr);
    ~Inet() override;

    int RequestTimeout = 60;
    int Protocol = 0;
    int AccessType = AccessDefault;
    QString Proxy;
    QString UserName;
    QString Password;

    // The body decoded from GBK; empty on failure.
    QString OpenURL(const QString& url);
    // The body as received; empty on failure.
    QByteArray OpenURLBytes(const QString& url);

    bool StillExecuting() const;
    // Ends the running fetch; OpenURL then returns with ErrCancelled. Nothing happens when no
    // fetch runs.
    void Cancel();

    int lastError() const { return m_lastError; }
    QString lastErrorText() const { return m_lastErrorText; }
    // HTTP status of the last fetch's reply; 0 when no reply came.
    int lastStatus() const { return m_lastStatus; }

    // The URL as it goes on the wire (see above).
    static QByteArray encodeUrl(const QString& url);

Q_SIGNALS:
    void StateChanged(int state);

private:
    struct Impl;
    friend struct Impl;

    void setError(int error, const QString& detail);
    void onSocket(int fd, int events);
    void onTimer();
    void afterAction();
    bool flushStates();

    std::unique_ptr<Impl> d;
    int m_lastError = 0;
    int m_lastStatus = 0;
    QString m_lastErrorText;
};
