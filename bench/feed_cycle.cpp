// feed_cycle [CYCLES]
//
// Times one whole feed cycle in process: decode and parse a bank-gold body, write the main bar's
// labels, decode and store an instrument body, and redraw the seventeen instrument bars; against one
// bare QLabel::setText sweep over the same labels with texts that change as much. Two bodies (the
// sample feeds of tests/server and the same with other prices) take turns, so every label changes
// on every cycle. Prints the time of each and the throughput ratio ours / reference (above 1: ours
// faster). A figure without a goal: the cycle runs once every few seconds, and tens of microseconds
// of it are nothing a user notices.
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.
#include "bars/InstrumentBar.h"
#include "feed/BankGoldFeed.h"
#include "feed/FeedEncoding.h"
#include "feed/GetData.h"
#include "feed/InstrumentFeed.h"
#include "runtime/Pubstr.h"
#include "shell/Floater.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

QString sample(const char* name) {
    QFile f(QStringLiteral(VARNELO_FEED_SAMPLES "/") + QLatin1String(name) + QStringLiteral(".txt"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines.join(QStringLiteral("\r\n"));
}

// The same text with every price of the form ddd.dd moved by a cent.
QString moved(const QString& text) {
    QString out = text;
    for (qsizetype i = 0; i + 1 < out.size(); ++i)
        if (out[i] == u'.' && i + 2 < out.size() && out[i + 1].isDigit() && out[i + 2].isDigit())
            out[i + 2] = QChar(u'0' + (out[i + 2].digitValue() + 1) % 10);
    return out;
}

double bestSeconds(int runs, const std::function<void()>& fn) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        fn();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int cycles = argc > 1 ? std::max(2, std::atoi(argv[1])) : 2000;
    QTemporaryDir folder;
    Pubstr::setAppPath(folder.path());
    Pubstr::showtype = QStringLiteral("1");
    Pubstr::bank = QStringLiteral("icbc");
    Pubstr::cnycha = QStringLiteral("0.40");
    Pubstr::usdcha = 1.5;
    Pubstr::textchange = 1;
    Pubstr::trayicon = Pubstr::trayprice = QStringLiteral("0");

    const QString price = sample("price"), info = sample("info");
    if (price.isEmpty() || info.isEmpty()) {
        std::fprintf(stderr, "sample feeds not found in %s\n", VARNELO_FEED_SAMPLES);
        return 2;
    }
    const QByteArray priceBodies[2] = {feedenc::encode(price), feedenc::encode(moved(price))};
    const QByteArray infoBodies[2] = {feedenc::encode(info), feedenc::encode(moved(info))};

    // The feed window without its load, so nothing is fetched; the bars and the main bar are made by
    // the first cycle.
    GetData feed;
    feed.Timer1->stop();
    feed.Timer2->stop();
    auto cycle = [&](int i) {
        if (const auto text = feedenc::decode(priceBodies[i & 1])) bankgold::parse(feedenc::Items(*text));
        feed.displayPrices();
        if (const auto text = feedenc::decode(infoBodies[i & 1]))
            instrumentfeed::store(feedenc::Items(*text));
        feed.redrawBars();
    };
    cycle(0);
    cycle(1);

    QList<QLabel*> labels;
    Floater* bar = windows::get<Floater>();
    labels << bar->Lmairujia << bar->Linprice << bar->Lmaichujia << bar->Loutprice << bar->Uord;
    for (const auto& row : instrumentfeed::redrawOrder) {
        InstrumentBar* b = bars::instrument(QLatin1String(row.window));
        labels << b->Label2 << b->Label3;
        if (row.style == instrumentfeed::BarStyle::HighLow) labels << b->Label4;
    }
    // Reference texts: what the labels show after each of the two bodies.
    QList<QString> shown[2];
    for (int k = 0; k < 2; ++k) {
        cycle(k);
        for (QLabel* l : labels)
            shown[k] << l->text();
    }
    auto sweep = [&](int i) {
        const QList<QString>& texts = shown[i & 1];
        for (qsizetype j = 0; j < labels.size(); ++j)
            labels[j]->setText(texts[j]);
    };

    const int runs = 5;
    const double ours = bestSeconds(runs, [&] {
        for (int i = 0; i < cycles; ++i)
            cycle(i);
    });
    const double reference = bestSeconds(runs, [&] {
        for (int i = 0; i < cycles; ++i)
            sweep(i);
    });
    // Where the cycle's time goes.
    auto stage = [&](const char* name, const std::function<void(int)>& fn) {
        const double t = bestSeconds(runs, [&] {
            for (int i = 0; i < cycles; ++i)
                fn(i);
        });
        std::printf("  %-26s %8.2f us\n", name, t / cycles * 1e6);
    };
    std::printf("stages:\n");
    stage("decode price.txt", [&](int i) { feedenc::decode(priceBodies[i & 1]); });
    stage("decode info.txt", [&](int i) { feedenc::decode(infoBodies[i & 1]); });
    const QString priceText[2] = {*feedenc::decode(priceBodies[0]), *feedenc::decode(priceBodies[1])};
    const QString infoText[2] = {*feedenc::decode(infoBodies[0]), *feedenc::decode(infoBodies[1])};
    stage("read and parse bank gold", [&](int i) { bankgold::parse(feedenc::Items(priceText[i & 1])); });
    stage("read and store instruments",
          [&](int i) { instrumentfeed::store(feedenc::Items(infoText[i & 1])); });
    stage("bar display", [&](int i) {
        bankgold::parse(feedenc::Items(priceText[i & 1]));
        feed.displayPrices();
    });
    stage("instrument bars redraw", [&](int i) {
        instrumentfeed::store(feedenc::Items(infoText[i & 1]));
        feed.redrawBars();
    });
    std::printf("labels per cycle:            %lld\n", static_cast<long long>(labels.size()));
    std::printf("feed cycle (ours):           %8.2f us\n", ours / cycles * 1e6);
    std::printf("QLabel::setText sweep (ref): %8.2f us\n", reference / cycles * 1e6);
    std::printf("throughput ours / reference: %8.2f  (above 1: ours faster)\n", reference / ours);
    windows::unload<Floater>();
    return 0;
}
