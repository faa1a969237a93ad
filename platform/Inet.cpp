/*
 * Runs one HTTP or HTTPS fetch at a time on a libcurl multi handle, driven by Qt socket notifiers
 * and a single-shot timer. OpenURLBytes blocks in a nested QEventLoop until the transfer finishes
 * or is cancelled, or until the control is destroyed. socketCallback and timerCallback keep the
 * notifiers and the timer matched to what libcurl wants watched; onSocket and onTimer hand
 * activity back through curl_multi_socket_action, and afterAction records completion. Progress
 * states are queued by reach and emitted by flushStates only outside libcurl. libcurl failures map
 * to the control's error numbers and text, and OpenURL decodes the body as GBK.
 */
#include "platform/Inet.h"

#include "platform/CurlEasy.h"
#include "runtime/Gbk.h"

#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// The local static makes curl_global_init run once per process.
void initCurlOnce() {
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

struct ErrorInfo {
    int number;
    const char* text;
};

// Codes not listed here fall to ErrRequestFailed. These include the write error raised when
// writeCallback refuses an over-long body.
ErrorInfo errorFor(CURLcode code) {
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return {Inet::ErrTimeout, "Request timed out"};
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return {Inet::ErrHostNotFound, "Host name not found"};
    case CURLE_COULDNT_CONNECT:
        return {Inet::ErrConnectFailed, "Unable to connect to remote host"};
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return {Inet::ErrBadUrl, "URL is malformed"};
    case CURLE_OUT_OF_MEMORY:
    case CURLE_FAILED_INIT:
        return {Inet::ErrOpenFailed, "Unable to open"};
    default:
        return {Inet::ErrRequestFailed, "Request to remote host failed"};
    }
}

} // namespace

// Everything libcurl touches. Its callbacks only record what happened (body
// bytes, states reached, sockets and time-outs to watch); signals are emitted
// afterwards, outside libcurl, so a handler may do anything, even run another
// fetch or destroy the control.
struct Inet::Impl {
    // The notifiers for one socket: one per direction, each created on first need.
    struct Watch {
        QSocketNotifier* read = nullptr;
        QSocketNotifier* write = nullptr;
    };

    Inet* q;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    QTimer timer;
    std::map<curl_socket_t, Watch> watches;

    // Points at the nested loop only while OpenURLBytes waits, so that Cancel, afterAction and the
    // destructor can quit it.
    QEventLoop* loop = nullptr;
    // Shared with the waiting OpenURLBytes, which still holds a copy after the control is gone and
    // reads it to avoid touching freed state.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool executing = false;
    bool cancelled = false;
    bool done = false;
    CURLcode result = CURLE_OK;
    QByteArray body;
    // The highest state queued so far for this fetch. pending holds states not yet emitted.
    int reached = 0;
    QList<int> pending;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    explicit Impl(Inet* owner) : q(owner) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, q, &Inet::onTimer);
    }

    // The transfer handles, made by the first fetch: many controls never fetch (a window loaded
    // hidden, a second transfer kept for a case that does not come), and libcurl's handles with
    // their buffers and connection cache are some tens of KiB each. False when libcurl gave none.
    bool open() {
        if (!multi) {
            initCurlOnce();
            multi = curl_multi_init();
            if (!multi) return false;
            curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &Impl::socketCallback);
            curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
            curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &Impl::timerCallback);
            curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
        }
        if (!easy) easy = curl_easy_init();
        return easy != nullptr;
    }

    ~Impl() {
        if (multi && easy && executing) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
        for (auto& [fd, watch] : watches)
            dropWatch(watch);
    }

    // States go up one by one: reaching a state also reports the ones before it
    // that were passed unseen (a reused connection skips the connect).
    void reach(int state) {
        // States advance one step at a time: with reached at StateResolving, reach(StateReceiving)
        // queues each state between them in order. States past StateResponseReceived are never
        // queued here; OpenURLBytes appends the later ones itself.
        while (reached < state && reached < StateResponseReceived) {
            ++reached;
            pending.append(reached);
        }
    }

    static void dropNotifier(QSocketNotifier*& notifier) {
        if (!notifier) return;
        notifier->setEnabled(false);
        // Disconnecting first keeps an activation already queued from reaching onSocket after
        // libcurl has removed the socket.
        QObject::disconnect(notifier, nullptr, nullptr, nullptr);
        // It may be the notifier whose signal is being handled right now.
        notifier->deleteLater();
        notifier = nullptr;
    }

    static void dropWatch(Watch& watch) {
        dropNotifier(watch.read);
        dropNotifier(watch.write);
    }

    void watch(curl_socket_t fd, int what) {
        if (what == CURL_POLL_REMOVE) {
            auto it = watches.find(fd);
            if (it != watches.end()) {
                dropWatch(it->second);
                watches.erase(it);
            }
            return;
        }
        // operator[] creates an empty Watch the first time libcurl names this socket.
        Watch& w = watches[fd];
        const bool wantRead = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
        const bool wantWrite = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
        setNotifier(w.read, fd, QSocketNotifier::Read, wantRead, CURL_CSELECT_IN);
        setNotifier(w.write, fd, QSocketNotifier::Write, wantWrite, CURL_CSELECT_OUT);
    }

    // A direction that is not wanted is only disabled and kept for reuse. events is the
    // CURL_CSELECT flag handed back to libcurl when the notifier fires.
    void setNotifier(QSocketNotifier*& notifier, curl_socket_t fd, QSocketNotifier::Type type, bool wanted,
                     int events) {
        if (!wanted) {
            if (notifier) notifier->setEnabled(false);
            return;
        }
        if (!notifier) {
            // The notifier has no parent. Its Watch owns it until dropNotifier schedules its
            // deletion.
            notifier = new QSocketNotifier(fd, type);
            QObject::connect(notifier, &QSocketNotifier::activated, q,
                             [this, fd, events] { q->onSocket(int(fd), events); });
        }
        notifier->setEnabled(true);
    }

    static int socketCallback(CURL*, curl_socket_t fd, int what, void* user, void*) {
        static_cast<Impl*>(user)->watch(fd, what);
        return 0;
    }

    // A negative time-out means libcurl wants no timer. A time-out of 0 fires on the next loop
    // pass. The 24-hour cap, 86,400,000 ms, keeps the int cast in range.
    static int timerCallback(CURLM*, long timeoutMs, void* user) {
        auto* self = static_cast<Impl*>(user);
        if (timeoutMs < 0)
            self->timer.stop();
        else
            self->timer.start(int(std::min<long>(timeoutMs, 24L * 3600 * 1000)));
        return 0;
    }

    static size_t writeCallback(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Impl*>(user);
        const size_t bytes = size * count;
        // A body write implies StateReceiving even if no header callback came first.
        self->reach(StateReceiving);
        // Too long: libcurl ends the transfer with a write error.
        if (qint64(bytes) > CurlEasy::maxBody - self->body.size()) return 0;
        self->body.append(data, qsizetype(bytes));
        return bytes;
    }

    // Returning the full size keeps the transfer going; the header bytes themselves are not kept.
    static size_t headerCallback(char*, size_t size, size_t count, void* user) {
        static_cast<Impl*>(user)->reach(StateReceiving);
        return size * count;
    }

    // Only a newly opened socket for the main connection marks StateConnecting. A reused
    // connection never calls this, and the skipped state is filled in by a later reach.
    static int sockoptCallback(void* user, curl_socket_t, curlsocktype purpose) {
        if (purpose == CURLSOCKTYPE_IPCXN) static_cast<Impl*>(user)->reach(StateConnecting);
        return CURL_SOCKOPT_OK;
    }

    // libcurl calls this once the connection is ready, just before it sends the request.
    static int prereqCallback(void* user, char*, char*, int, int) {
        static_cast<Impl*>(user)->reach(StateRequesting);
        return CURL_PREREQFUNC_OK;
    }

    // Sets the options of one fetch; false when libcurl refused one.
    bool configure(const QByteArray& url, const Inet& props) {
        // The reset clears the previous fetch's options, such as a proxy, so none carry over.
        // libcurl keeps its connection cache across a reset.
        curl_easy_reset(easy);
        bool ok = true;
        // Once one option is refused, ok stays false and the remaining calls are skipped by
        // short-circuit.
        auto set = [&](CURLoption option, auto value) {
            ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK;
        };
        set(CURLOPT_URL, url.constData());
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, 10L);
        set(CURLOPT_ERRORBUFFER, errorBuffer);
        set(CURLOPT_WRITEFUNCTION, &Impl::writeCallback);
        set(CURLOPT_WRITEDATA, this);
        set(CURLOPT_HEADERFUNCTION, &Impl::headerCallback);
        set(CURLOPT_HEADERDATA, this);
        set(CURLOPT_SOCKOPTFUNCTION, &Impl::sockoptCallback);
        set(CURLOPT_SOCKOPTDATA, this);
        set(CURLOPT_PREREQFUNCTION, &Impl::prereqCallback);
        set(CURLOPT_PREREQDATA, this);
        set(CURLOPT_MAXFILESIZE_LARGE, curl_off_t(CurlEasy::maxBody));
        set(CURLOPT_TIMEOUT_MS, props.RequestTimeout > 0 ? long(props.RequestTimeout) * 1000L : 0L);

        // Any other AccessType sets no proxy option and leaves libcurl's default, which reads the
        // proxy environment variables.
        if (props.AccessType == AccessDirect) {
            set(CURLOPT_PROXY, "");
        } else if (props.AccessType == AccessNamedProxy) {
            // libcurl copies the strings; the temporaries may go.
            set(CURLOPT_PROXY, props.Proxy.toUtf8().constData());
            set(CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
            set(CURLOPT_NOPROXY, "");
            // Credentials are sent, with Basic authentication, only when a user name or password
            // is set.
            if (!props.UserName.isEmpty() || !props.Password.isEmpty()) {
                set(CURLOPT_PROXYUSERNAME, props.UserName.toUtf8().constData());
                set(CURLOPT_PROXYPASSWORD, props.Password.toUtf8().constData());
                set(CURLOPT_PROXYAUTH, long(CURLAUTH_BASIC));
            }
        }
        return ok;
    }
};

// Impl's constructor connects its timer to onTimer. The libcurl handles wait for the first fetch.
Inet::Inet(QObject* parent) : QObject(parent), d(std::make_unique<Impl>(this)) {}

Inet::~Inet() {
    *d->alive = false;
    // If a fetch is waiting further up the stack, it sees alive set to false and returns without
    // touching d. Impl's destructor then detaches and frees the handles and the notifiers.
    if (d->loop) d->loop->quit();
}

// True from curl_multi_add_handle until just before the final states of the fetch are emitted.
bool Inet::StillExecuting() const {
    return d->executing;
}

void Inet::Cancel() {
    // Does nothing when no fetch is running.
    if (!d->executing) return;
    d->cancelled = true;
    // The transfer stops here, even when OpenURL cannot return yet because a
    // handler further up the stack runs an event loop of its own.
    d->timer.stop();
    // onSocket and onTimer also ignore events once cancelled is set. Disabling the notifiers stops
    // them firing in a loop meanwhile.
    for (auto& [fd, watch] : d->watches) {
        if (watch.read) watch.read->setEnabled(false);
        if (watch.write) watch.write->setEnabled(false);
    }
    if (d->loop) d->loop->quit();
}

// gbk::decode turns the body bytes into text.
QString Inet::OpenURL(const QString& url) {
    return gbk::decode(OpenURLBytes(url));
}

QByteArray Inet::OpenURLBytes(const QString& url) {
    // A call made from a StateChanged handler during a fetch is refused without disturbing the
    // running transfer.
    if (d->executing) {
        setError(ErrStillExecuting, QStringLiteral("Still executing last request"));
        return {};
    }
    // The status and error are reset here, so after a refused or failed fetch they describe this
    // call only.
    m_lastStatus = 0;
    setError(0, {});
    if (!d->open()) {
        setError(ErrOpenFailed, QStringLiteral("Unable to open"));
        return {};
    }

    d->body.clear();
    // Clearing the buffer keeps a previous fetch's detail out of this fetch's error text.
    d->errorBuffer[0] = '\0';
    d->done = false;
    d->cancelled = false;
    d->result = CURLE_OK;
    d->reached = 0;
    d->pending.clear();

    if (!d->configure(encodeUrl(url), *this)) {
        setError(ErrOpenFailed, QStringLiteral("Unable to open"));
        return {};
    }
    // Adding the handle makes libcurl request a 0 ms time-out; the transfer itself starts only
    // when the loop runs.
    if (curl_multi_add_handle(d->multi, d->easy) != CURLM_OK) {
        setError(ErrOpenFailed, QStringLiteral("Unable to open"));
        return {};
    }
    d->executing = true;
    // The local copy of alive outlives d if a handler destroys the control.
    const std::shared_ptr<bool> alive = d->alive;

    // libcurl has asked for a time-out of 0 by now; the transfer starts in the loop.
    d->reach(StateResolving);
    QEventLoop loop;
    d->loop = &loop;
    // The loop is skipped when a StateChanged handler destroyed the control or cancelled the
    // fetch.
    if (flushStates() && !d->done && !d->cancelled) loop.exec();
    // The control is gone, so only the local copy of alive may be read.
    if (!*alive) return {};
    d->loop = nullptr;

    // Removing the handle frees it for the next fetch, which reconfigures it.
    curl_multi_remove_handle(d->multi, d->easy);
    // Cleared before the final states are emitted, so a handler may start the next fetch.
    d->executing = false;
    QByteArray body = std::move(d->body);
    // The member is given a fresh empty array, so it is valid for the next fetch after the move.
    d->body = QByteArray();

    // A transfer that finished before Cancel took effect is reported normally. A cancelled one
    // emits no further states.
    if (d->cancelled && !d->done) {
        d->pending.clear();
        setError(ErrCancelled, QStringLiteral("Request cancelled"));
        body.clear();
    } else if (d->result != CURLE_OK) {
        const ErrorInfo info = errorFor(d->result);
        const QString detail = QString::fromUtf8(d->errorBuffer);
        // The libcurl detail is appended after a colon; with no detail, only the mapped text is
        // used.
        setError(info.number, detail.isEmpty()
                                  ? QString::fromLatin1(info.text)
                                  : QString::fromLatin1(info.text) + QStringLiteral(": ") + detail);
        body.clear();
        // StateError follows whatever states were reached before the failure.
        d->pending.append(StateError);
    } else {
        // Any HTTP status counts as success here, 404 included. The body is returned with error 0,
        // and the caller must check m_lastStatus.
        long status = 0;
        curl_easy_getinfo(d->easy, CURLINFO_RESPONSE_CODE, &status);
        m_lastStatus = int(status);
        setError(0, {}); // a refused re-entrant call may have set it meanwhile
        // reach fills in any skipped states up to StateResponseReceived; StateResponseCompleted
        // goes past reach's cap, so it is appended directly.
        d->reach(StateResponseReceived);
        d->pending.append(StateResponseCompleted);
    }
    // The body is a local, so it is returned even if a handler destroys the control here.
    flushStates();
    return body;
}

void Inet::setError(int error, const QString& detail) {
    m_lastError = error;
    m_lastErrorText = detail;
}

void Inet::onSocket(int fd, int events) {
    // Events that arrive after a cancel, or between fetches, are ignored.
    if (!d->executing || d->cancelled) return;
    int running = 0;
    curl_multi_socket_action(d->multi, curl_socket_t(fd), events, &running);
    afterAction();
}

void Inet::onTimer() {
    if (!d->executing || d->cancelled) return;
    int running = 0;
    // CURL_SOCKET_TIMEOUT with no events tells libcurl that the time-out it asked for has run out.
    curl_multi_socket_action(d->multi, CURL_SOCKET_TIMEOUT, 0, &running);
    afterAction();
}

void Inet::afterAction() {
    int left = 0;
    // The whole message queue is drained. Only a DONE message for this control's easy handle marks
    // completion.
    while (CURLMsg* msg = curl_multi_info_read(d->multi, &left)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == d->easy) {
            d->done = true;
            d->result = msg->data.result;
        }
    }
    // If a handler destroyed the control, d must not be touched again.
    if (!flushStates()) return;
    if (d->done && d->loop) d->loop->quit();
}

// Emits the states recorded so far; false when a handler destroyed the control.
bool Inet::flushStates() {
    // The QPointer becomes null if a StateChanged handler deletes the control.
    QPointer<Inet> guard(this);
    while (!d->pending.isEmpty()) {
        // States are taken from the front, so they are emitted in order, and a re-entrant flush
        // carries on from where this one stopped.
        const int state = d->pending.takeFirst();
        Q_EMIT StateChanged(state);
        if (!guard) return false;
    }
    return true;
}

// Also used by download::toFile, so both send the same bytes for a URL.
QByteArray Inet::encodeUrl(const QString& url) {
    static constexpr char hex[] = "0123456789ABCDEF";
    static constexpr char unsafe[] = "\"<>\\^`{|}";
    const QByteArray in = url.toUtf8();
    QByteArray out;
    out.reserve(in.size() + 16);
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in[i];
        const auto u = static_cast<unsigned char>(c);
        // A valid escape such as %2F is kept as it is. A % without two hex digits after it is
        // encoded, so %zz becomes %25zz.
        if (c == '%' && i + 2 < in.size() && isHexDigit(in[i + 1]) && isHexDigit(in[i + 2])) {
            out += c;
            continue;
        }
        // Only bytes from 0x21 to 0x7E pass unchanged, minus % and the listed characters. A space
        // becomes %20, and each UTF-8 byte of é becomes %C3%A9.
        const bool plain = u > 0x20 && u < 0x7F && c != '%' && !std::strchr(unsafe, c);
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 0x0F];
        }
    }
    return out;
}
