// The bank-gold line parser on arbitrary decoded texts, and the price display of
// every view and bank from whatever values it leaves.
#include "feed/BankGoldFeed.h"
#include "feed/FeedEncoding.h"
#include "feed/PriceDisplay.h"
#include "runtime/Pubstr.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The decoder's last step turns any bytes into text; start from there.
    const QString text =
        feedenc::BytesToText(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    bankgold::parse(feedenc::split(text));
    static const char* const views[] = {"1", "2", "3"};
    static const char* const banks[] = {"icbc", "boc", "ccb", "guoji", "x"};
    for (const char* view : views)
        for (const char* bank : banks) {
            pricedisplay::Input in;
            in.showtype = QString::fromLatin1(view);
            in.bank = QString::fromLatin1(bank);
            in.cnycha = QStringLiteral("0.40");
            in.usdcha = 1.5;
            in.textchange = 1;
            in.priceRingLoaded = -1;
            in.shownBuyPrice = QStringLiteral("227.00");
            pricedisplay::compute(in);
        }
    return 0;
}
