/*
 * Builds the information window by handing InfoBrowser one static table, made on first use and
 * shared by every instance. The table gives the window's name, two captions, four numbers, a start
 * host and path, and three labels, each with its own host and path.
 */
#include "market/Zixun.h"

#include "shell/Hosts.h"

namespace {
const InfoBrowser::Table& table() {
    static const InfoBrowser::Table t{
        "Zixun",
        "股指期货",
        "资讯数据",
        14025,
        9255,
        14055,
        8535,
        hosts::WebHost,
        "/kiv/cjrl.html",
        {
            {"Label1", "财经日历", 3400, 735, hosts::WebHost, "/kiv/cjrl.html"},
            {"Label2", "各国经济数据", 4490, 1095, hosts::EconHost,
             "/Web/Chinese/News/HX_EconomicData_Calendar.aspx"},
            {"Label3", "ETF持仓报告", 5950, 1095, hosts::WebHost, "/etfr/etfr.html"},
        },
    };
    return t;
}
} // namespace

Zixun::Zixun() : InfoBrowser(table()) {}
