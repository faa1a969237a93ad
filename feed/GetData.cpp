/*
 * Runs the two feed cycles and shows their results. Timer1 calls getPrice, which fetches the
 * bank-gold feed through Inet1, classifies the reply, parses it into the Pubstr quote values and
 * then calls displayPrices to push texts onto the Floater bar and the PriceRing labels. Timer2
 * calls instrumentTick, which every few ticks calls getInfo to fetch the instrument feed through
 * Inet2, store it and call redrawBars. formLoad must run after construction to apply the proxy and
 * the chosen price interval. After each waiting fetch a QPointer is checked, because the form can
 * be deleted while the fetch waits.
 */
#include "feed/GetData.h"

#include "alarms/PriceRing.h"
#include "bars/InstrumentBar.h"
#include "feed/BankGoldFeed.h"
#include "feed/FeedEncoding.h"
#include "feed/InstrumentFeed.h"
#include "feed/PriceDisplay.h"
#include "feed/WeekTick.h"
#include "market/Zonghe.h"
#include "platform/Inet.h"
#include "platform/Protect.h"
#include "runtime/Gbk.h"
#include "runtime/Pubstr.h"
#include "runtime/Twips.h"
#include "runtime/ValueText.h"
#include "shell/Floater.h"
#include "shell/Hosts.h"

#include <QDateTime>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {

const QString waitingText = QStringLiteral("读取中..");
const QString retryNotice = QStringLiteral("读取远程数据失败,正在进行重新读取.");
const QString delayNotice = QStringLiteral("获取出现较大延迟,请确认您的网络正常连通.");

// The waiting texts a failed fetch puts on the bar.
void markWaiting(Floater* bar) {
    bar->Uord->setText(pricedisplay::markLevel);
    switchTextRgb(bar->Uord, pricedisplay::lightViolet);
    bar->Linprice->setText(waitingText);
    bar->Loutprice->setText(waitingText);
}

} // namespace

// Both timers start here at 5 s and 30 s; formLoad later replaces Timer1's interval. Only Inet1's
// state changes are connected.
GetData::GetData() : Form(nullptr, Qt::FramelessWindowHint | Qt::Tool) {
    setObjectName(QStringLiteral("GetData"));
    setWindowTitle(QStringLiteral("VADERODEVA"));
    resize(twips::toPx(3060), twips::toPx(990));
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());

    Inet1 = new Inet(this);
    Inet1->setObjectName(QStringLiteral("Inet1"));
    Inet1->RequestTimeout = 25;
    Inet2 = new Inet(this);
    Inet2->setObjectName(QStringLiteral("Inet2"));
    Inet2->RequestTimeout = 30;
    connect(Inet1, &Inet::StateChanged, this, &GetData::onInet1State);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(30000);
    connect(Timer1, &QTimer::timeout, this, &GetData::getPrice);
    connect(Timer2, &QTimer::timeout, this, &GetData::instrumentTick);
    Timer1->start();
    Timer2->start();
}

GetData::~GetData() = default;

// Maps the price-speed setting to milliseconds, so "3" gives 15000. Any other text, empty
// included, gives 0, which callers treat as unknown.
int GetData::priceInterval(const QString& pricese) {
    static const std::pair<const char*, int> table[] = {
        {"1", 5000}, {"2", 10000}, {"3", 15000}, {"4", 30000}, {"5", 60000}};
    for (const auto& [code, ms] : table)
        if (pricese == QLatin1String(code)) return ms;
    return 0;
}

QString GetData::priceUrl() {
    // The current date-time is appended as the query, so the URL changes with the time.
    return hosts::httpUrl(hosts::DataHost, QStringLiteral("/verinfo/price.txt?") +
                                               Pubstr::dateTimeText(QDateTime::currentDateTime()));
}

QString GetData::infoUrl() {
    return hosts::httpUrl(hosts::DataHost, QStringLiteral("/verinfo/info.txt?") +
                                               Pubstr::dateTimeText(QDateTime::currentDateTime()));
}

void GetData::applyProxy(Inet* inet) {
    inet->Protocol = Inet::ProtocolHttp;
    inet->AccessType = Inet::AccessNamedProxy;
    inet->Proxy = Pubstr::proxyip + QLatin1Char(':') + Pubstr::proxyport;
    inet->UserName = Pubstr::proxyuser;
    // The proxy password is kept protected in Pubstr and revealed only when it is handed to the
    // Inet.
    inet->Password = protect::reveal(Pubstr::proxypwd);
}

void GetData::formLoad() {
    // Left behind by an update; a file that cannot go stays.
    const QString leftover = Pubstr::inAppPath(QStringLiteral("temp.exe"));
    // A failed removal is ignored.
    if (QFile::exists(leftover)) QFile::remove(leftover);
    if (Pubstr::isproxy == QLatin1String("1")) {
        applyProxy(Inet1);
        applyProxy(Inet2);
    }
    const int interval = priceInterval(Pubstr::pricese);
    // An unknown setting falls back to 10 s.
    Timer1->setInterval(interval > 0 ? interval : 10000);
    chartTick = 1;
    // getInfo waits on its fetch; if the form is deleted meanwhile, self is null and getPrice is
    // skipped.
    QPointer<GetData> self(this);
    getInfo();
    if (self) getPrice();
}

void GetData::getPrice() {
    const QDateTime now = QDateTime::currentDateTime();
    // A fetch still running from an earlier tick is cancelled. This tick only redraws from the
    // values already held, and the next tick fetches anew.
    if (Inet1->StillExecuting()) {
        Inet1->Cancel();
        displayPrices();
        return;
    }
    QPointer<GetData> self(this);
    const QByteArray body = Inet1->OpenURLBytes(priceUrl());
    if (!self) return; // unloaded while the fetch waited
    const int error = Inet1->lastError();
    // The error-word test runs on the raw body read as GBK, not on the decoded feed. encode()
    // breaks every "head" with CR LF, so a scrambled body cannot match that word. Because the
    // words are tested first, a reply holding one counts as ErrorPage even when the fetch also
    // timed out.
    const auto outcome = bankgold::classify(error == Inet::ErrTimeout,
                                            error != 0 && error != Inet::ErrTimeout, gbk::decode(body));
    switch (outcome) {
    case bankgold::Outcome::ErrorPage: {
        Floater* bar = windows::get<Floater>();
        markWaiting(bar);
        bar->ErrInfo->show();
        bar->ErrInfo->setText(retryNotice);
        displayPrices();
        return;
    }
    // A timeout leaves every label as it is, but the chart tick and redraw still happen.
    case bankgold::Outcome::TimedOut:
        break;
    case bankgold::Outcome::Failed:
    case bankgold::Outcome::Empty:
        markWaiting(windows::get<Floater>());
        break;
    case bankgold::Outcome::Good: {
        windows::get<Floater>()->ErrInfo->hide();
        const auto text = feedenc::decode(body);
        // A body that fails to decode parses as empty Items. Every item step then keeps its value,
        // deriveInternational still runs, and bankGoldReady is left unchanged.
        bankgold::parse(feedenc::Items(text ? QStringView(*text) : QStringView()));
        // The alarms start once a reply that decodes has filled the quote values.
        if (text) Pubstr::bankGoldReady = -1;
        break;
    }
    }
    // A chart point is appended only when countRun reports this tick as due and the charts are
    // loaded (-1).
    if (weektick::countRun(chartTick, Pubstr::pricese) && Pubstr::chartsLoaded == -1)
        weektick::appendPoint(Pubstr::inAppPath(weektick::folderName), now);
    displayPrices();
}

void GetData::displayPrices() {
    pricedisplay::Input in;
    in.showtype = Pubstr::showtype;
    in.bank = Pubstr::bank;
    in.cnycha = Pubstr::cnycha;
    in.usdcha = Pubstr::usdcha;
    in.textchange = Pubstr::textchange;
    in.priceRingLoaded = Pubstr::priceRingLoaded;
    // A bar not yet created shows an empty buy price; it is created only when there is a price to show.
    Floater* bar = static_cast<Floater*>(windows::find(typeid(Floater)));
    if (bar) in.shownBuyPrice = bar->Linprice->text();
    const pricedisplay::Output out = pricedisplay::compute(in);
    // When nothing is to be shown, the bar keeps its current texts and colours.
    if (!out.shown) return;

    if (!bar) bar = windows::get<Floater>();
    if (out.markText) {
        bar->Uord->setText(*out.markText);
        switchTextRgb(bar->Uord, *out.markColour);
    }
    if (out.textsColour)
        for (QLabel* l : {bar->Lmairujia, bar->Lmaichujia, bar->Linprice, bar->Loutprice})
            switchTextRgb(l, *out.textsColour);
    if (out.ccbCaptions) {
        for (QLabel* l : {bar->Lmairujia, bar->Lmaichujia}) {
            QFont f = l->font();
            f.setFamilies({QStringLiteral("arial"), QStringLiteral("Liberation Sans")});
            l->setFont(f);
        }
        // ccbLabelsMoved lets the captions shift only once in the form's life, by 30 and 25 twips
        // up and left; without it they would drift further on each redraw.
        if (ccbLabelsMoved == 0) {
            for (QLabel* l : {bar->Lmairujia, bar->Lmaichujia})
                l->move(twips::toPx(twips::fromPx(l->x()) - 30), twips::toPx(twips::fromPx(l->y()) - 25));
            ccbLabelsMoved = 1;
        }
    }
    // A label given the text it shows keeps it and does nothing more.
    bar->Lmairujia->setText(out.caption1);
    bar->Lmaichujia->setText(out.caption2);
    // A price the compute step leaves empty keeps the text shown before.
    if (out.price1) bar->Linprice->setText(*out.price1);
    if (out.price2) bar->Loutprice->setText(*out.price2);
    if (out.tooltip) bar->Uord->setToolTip(*out.tooltip);

    // The alarm window's labels are written only when priceRingLoaded is -1.
    if (Pubstr::priceRingLoaded != -1) return;
    PriceRing* ring = windows::get<PriceRing>();
    // out.alarm indexes into this order, so alarm[2] goes to Label10 and alarm[3] goes to Label9.
    QLabel* const alarmLabels[] = {ring->Label7, ring->Label8, ring->Label10, ring->Label9};
    for (size_t i = 0; i < out.alarm.size(); ++i)
        if (out.alarm[i]) alarmLabels[i]->setText(*out.alarm[i]);
    if (out.alarmCcbFrames) {
        ring->Frame2->setTitle(QStringLiteral("AU9995"));
        ring->Frame3->setTitle(QStringLiteral("AU9999"));
    }
}

void GetData::getInfo() {
    if (Inet2->StillExecuting()) {
        Inet2->Cancel();
        redrawBars();
        return;
    }
    QPointer<GetData> self(this);
    const QByteArray body = Inet2->OpenURLBytes(infoUrl());
    if (!self) return;
    // A failed, empty or undecodable reply leaves the instrument records as they were, but the
    // bars are still redrawn.
    if (Inet2->lastError() == 0 && !body.isEmpty())
        if (const auto text = feedenc::decode(body)) instrumentfeed::store(feedenc::Items(*text));
    redrawBars();
}

void GetData::redrawBars() {
    // m_bars, m_barTexts and the records are indexed in parallel by redrawOrder.
    static_assert(std::tuple_size_v<decltype(m_bars)> == instrumentfeed::redrawOrder.size());
    // Each bar's record, by a name that never changes.
    static const auto records = [] {
        std::array<Pubstr::InstrumentQuote*, instrumentfeed::redrawOrder.size()> r{};
        for (size_t k = 0; k < r.size(); ++k)
            r[k] = Pubstr::instrumentQuote(QLatin1String(instrumentfeed::redrawOrder[k].code));
        return r;
    }();
    // The bars looked up before while they are still the loaded ones of their kinds (an unloaded bar
    // leaves the registry before it is deleted); while no window has joined or left the registry since
    // all of them were found, they are.
    if (m_barsRegistry != windows::generation()) {
        for (size_t k = 0; k < instrumentfeed::redrawOrder.size(); ++k) {
            InstrumentBar* bar = m_bars[k];
            if (!bar || windows::find(typeid(*bar)) != bar)
                m_bars[k] = bars::instrument(QLatin1String(instrumentfeed::redrawOrder[k].window));
        }
        m_barsRegistry = windows::generation();
    }
    for (size_t k = 0; k < instrumentfeed::redrawOrder.size(); ++k) {
        InstrumentBar* bar = m_bars[k];
        instrumentfeed::BarTexts& texts = m_barTexts[k];
        // texts is reused across calls for each bar. A picture of 0 leaves the bar's picture
        // unchanged.
        instrumentfeed::barTexts(*records[k], instrumentfeed::redrawOrder[k].style, texts);
        if (texts.picture != 0) bar->setPicture(texts.picture);
        // A label given the text it shows keeps it and does nothing more.
        bar->Label2->setText(texts.label2);
        bar->Label3->setText(texts.label3);
        if (texts.label4) bar->Label4->setText(*texts.label4);
    }
}

void GetData::instrumentTick() {
    const bool marketShown = windows::get<Zonghe>()->isVisible();
    // Nothing happens while the market window is hidden and no bar is counted.
    if (!marketShown && Pubstr::barCount <= 0) return;
    // A counter past the interval (the setting was lowered meanwhile) runs at once.
    if (infoTick >= vt::toNumber(Pubstr::datase).value_or(0.0)) {
        getInfo();
        infoTick = 0;
    } else {
        ++infoTick;
    }
}

void GetData::onInet1State(int state) {
    // Only the error state shows the delay notice. It stays until a Good outcome hides ErrInfo.
    if (state != Inet::StateError) return;
    Floater* bar = windows::get<Floater>();
    bar->ErrInfo->show();
    bar->ErrInfo->setText(delayNotice);
}
