/*
 * Supplies the index window's InfoBrowser table: the caption, the header title, the window and
 * browser sizes in twips, the first page, and four link labels, each with its host key and path.
 */
#include "market/Guzhi.h"

#include "shell/Hosts.h"

namespace {
const InfoBrowser::Table& table() {
    // A function-local static, because InfoBrowser keeps only a reference to its table, so the
    // table must outlive the window.
    static const InfoBrowser::Table t{
        "Guzhi",
        "股指期货",
        "股指期货",
        14025,
        9990,
        11775,
        7575,
        hosts::InfoHost,
        "/Page/Gzflash.html",
        {
            {"Label1", "全球股指[FLASH]", 3360, 1455, hosts::InfoHost, "/Page/Gzflash.html"},
            {"Label4", "全球股指[文字版]", 4920, 1455, hosts::NewsQuoteHost, "/global/default.html"},
            {"Label2", "全球股市实时直播", 6570, 1455, hosts::NewsLiveHost,
             "/broadcast/live_txt.aspx?ClassID=21"},
            {"Label3", "上海黄金交易所行情", 8285, 1695, hosts::BankQuoteHost,
             "/CmbWebPubInfo/Gold/SGEXHQ.aspx"},
        },
    };
    return t;
}
} // namespace

Guzhi::Guzhi() : InfoBrowser(table()) {}
