/*
 * Builds the bar's copy text from the tray tip's display copies: a framed name line, the quote
 * body chosen by the name's layout, then a blank line and the signature, joined with CR LF.
 */
#include "shell/BarQuoteText.h"

#include "runtime/Pubstr.h"
#include "shell/TrayTip.h"

#include <QStringList>

namespace barquote {

QString signature(const QString& webHost) {
    return QStringLiteral("Varnelo报价   ") + webHost;
}

QString barQuoteText(const QString& webHost) {
    using traytip::Layout;
    const QString name = traytip::copyText(Pubstr::dispName);
    const Layout layout = traytip::layoutOf(name);
    QStringList lines{QStringLiteral("〓 ") + name + QStringLiteral(" 〓")};
    // The Middle layout takes two quote blocks, the false one first, each after a blank line.
    if (layout == Layout::Middle)
        lines << QString() << traytip::quoteBlock(false) << QString() << traytip::quoteBlock(true);
    else
        lines << traytip::tipBody(layout);
    lines << QString() << signature(webHost);
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace barquote
