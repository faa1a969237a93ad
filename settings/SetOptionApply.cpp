// The settings dialog's load (stored settings into the controls) and apply
// (controls into the settings values, the running windows and the file).

#include "bars/Bars.h"
#include "feed/GetData.h"
#include "platform/AutoRun.h"
#include "platform/Protect.h"
#include "runtime/Pubstr.h"
#include "runtime/ValueText.h"
#include "settings/DisplayPage.h"
#include "settings/HoldingsPage.h"
#include "settings/OptionRules.h"
#include "settings/ProxyPage.h"
#include "settings/QuotesPage.h"
#include "settings/SetOption.h"
#include "shell/Floater.h"
#include "shell/SettingsFile.h"
#include "shell/clsIniOp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

using optionrules::List;
using namespace settingsfile;

namespace {

clsIniOp settingsStore() {
    clsIniOp ini;
    ini.setInipath(Pubstr::inAppPath(fileName));
    return ini;
}

void select(QComboBox* list, const QString& item) {
    list->setCurrentIndex(list->findText(item, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// The code of a list's chosen item, written into `setting`; a text that is no
// item leaves the setting as it was. True when it matched.
bool take(List list, const QComboBox* box, QString& setting) {
    const auto code = optionrules::codeOf(list, box->currentText());
    if (code) setting = *code;
    return code.has_value();
}

} // namespace

void SetOption::loadControls() {
    // No page chosen yet: the display page shows and no image is highlighted.
    m_page = 0;
    for (int k = 1; k <= 5; ++k)
        Image(k)->clear();

    const clsIniOp ini = settingsStore();
    const QString empty;
    auto person = [&](const char* key) { return ini.Getstr(secPersonSet, QLatin1String(key), empty); };
    optionrules::Stored s;
    s.pricese = person("pricese");
    s.datase = person("datase");
    s.bank = person("bank");
    s.showtype = person("showtype");
    s.cnycha = person("cnycha");
    s.usdcha = person("usdcha");
    s.bgstyle = person("bgstyle");
    s.banklogo = person("banklogo");
    s.alwaystop = person("alwaystop");
    s.icbcvip = person("icbcvip");
    s.trayprice = person("trayprice");
    s.trayicon = person("trayicon");
    person("alphano"); // read to complete the file; the slider follows the value in memory
    s.isproxy = person("isproxy");
    s.proxyip = person("proxyip");
    s.proxyport = person("proxyport");
    s.proxyuser = person("proxyuser");
    s.proxypwd = protect::reveal(person("proxypwd"));
    s.minialwaystop = person("minialwaystop");
    s.autostart = ini.Getstr(secSystem, QStringLiteral("autostart"), empty);
    s.textchange = ini.Getstr(secSystem, QStringLiteral("textchange"), empty);
    s.linknum = ini.Getstr(secSystem, keyLinknum, empty);
    s.banks = ini.Getstr(secCang, QStringLiteral("banks"), empty);
    s.alphano = Pubstr::alphano;

    for (int box = 1; box <= 20; ++box)
        Picture3->Text(box)->setText(ini.Getstr(secCang, optionrules::holdingKey(box), empty));

    const optionrules::Loaded c = optionrules::load(s);
    DisplayPage* d = Picture2;
    QuotesPage* q = Picture4;
    ProxyPage* p = Picture1;
    select(q->Combo3, c.combo3);
    select(q->Combo4, c.combo4);
    select(q->Combo1, c.combo1);
    select(q->Combo2, c.combo2);
    q->Text21->setText(c.text21);
    q->Text22->setText(c.text22);
    select(d->Combo5, c.combo5);
    d->Check21->setChecked(c.check21);
    d->Check20->setChecked(c.check20);
    d->Check24->setChecked(c.check24);
    q->Check23->setChecked(c.check23);
    d->Check28->setChecked(c.check28);
    d->Check19->setEnabled(c.check19Enabled);
    d->Check19->setChecked(c.check19);
    d->Slider1->setValue(c.slider1);
    p->Check22->setChecked(c.check22);
    p->Text23->setText(c.text23);
    p->Text24->setText(c.text24);
    p->Text25->setText(c.text25);
    p->Text26->setText(c.text26);
    d->Check18->setChecked(c.check18);
    d->Check27->setChecked(c.check27);
    select(Picture3->Combo11, c.combo11);
    d->Check29->setChecked(c.check29);

    yingyong->setEnabled(false);
}

void SetOption::applySet() {
    using optionrules::flag;
    using namespace Pubstr;
    const DisplayPage* d = Picture2;
    const QuotesPage* q = Picture4;
    const ProxyPage* p = Picture1;

    // 1-6: the lists.
    if (take(List::Bank, q->Combo1, bank)) windows::get<Floater>()->reBg();
    take(List::ShowType, q->Combo2, showtype);
    take(List::PriceInterval, q->Combo3, pricese);
    take(List::DataInterval, q->Combo4, datase);
    take(List::Skin, d->Combo5, bgstyle);
    take(List::Holding, Picture3->Combo11, banks);

    // 7-10: the tray icon, its prices, the market watcher's program, the tip.
    if (vt::num(trayicon) == 0) {
        if (d->Check28->isChecked()) {
            windows::get<Floater>()->addTray();
            trayicon = flag(true);
        }
    } else if (!d->Check28->isChecked()) {
        windows::get<Floater>()->delTray();
        trayicon = flag(false);
        d->Check19->setEnabled(false);
    }
    trayprice = flag(d->Check19->isEnabled() && d->Check19->isChecked());
    linknum = flag(d->Check29->isChecked());
    if (vt::num(trayicon) == 1) windows::get<Floater>()->TuoPrice();
    // Prices in the tip need the bar's 1 s refresh, which a start with them
    // switched off left stopped.
    if (vt::num(trayprice) == 1) windows::get<Floater>()->keepTrayTipFresh();

    // 11-15: front, logo, VIP, proxy, opacity.
    alwaystop = flag(d->Check20->isChecked());
    if (alwaystop != flag(false))
        windows::get<Floater>()->Timer4->start();
    else
        windows::get<Floater>()->Timer4->stop();
    banklogo = flag(d->Check21->isChecked());
    icbcvip = flag(q->Check23->isChecked());
    isproxy = flag(p->Check22->isChecked());
    alphano = QString::number(optionrules::alphaFromSlider(d->Slider1->value()));

    // 16: the spreads; a box that holds no number keeps its setting.
    if (const auto half = optionrules::halfSpread(q->Text21->text())) cnycha = vt::numberText(*half);
    if (const auto half = optionrules::halfSpread(q->Text22->text())) usdcha = *half;

    // 17: the proxy; the password is kept protected, never in clear.
    proxyip = p->Text23->text().trimmed();
    proxyport = p->Text24->text().trimmed();
    proxyuser = p->Text25->text().trimmed();
    const QString password = p->Text26->text().trimmed();
    const std::optional<QString> protectedPassword = protect::protect(password);
    proxypwd = protectedPassword.value_or(password);

    // 18: the feed's price timer (reaching it starts the feed when it is off).
    if (const auto ms = optionrules::priceTimerMs(pricese)) windows::get<GetData>()->Timer1->setInterval(*ms);

    // 19: start with the session.
    SetAutoRun(d->Check18->isChecked());
    autostart = flag(d->Check18->isChecked());

    // 20: price colours.
    if (!d->Check27->isChecked()) {
        Floater* bar = windows::get<Floater>();
        for (QLabel* l : {bar->Lmairujia, bar->Lmaichujia, bar->Linprice, bar->Loutprice})
            setTextColour(l, Qt::white);
    }
    textchange = d->Check27->isChecked() ? 1 : 0;

    // 21-22: the bars' z-order setting, then every shown bar on top again by
    // it. Asking whether a bar is shown creates it, hidden, so after an apply
    // all nineteen bars exist.
    for (int i = 0; i < bars::barTotal; ++i)
        bars::bar(i);
    bars::applyTopmost(d->Check24->isChecked());

    // 23: every key the dialog edits. Without a protection key the password
    // is kept for this run only.
    const clsIniOp ini = settingsStore();
    for (const auto& [section, key, value] :
         optionrules::appliedKeys(Picture3->holdingTexts(), protectedPassword.value_or(QString())))
        ini.Setstr(section, key, value);

    // 24: the bar with the final skin, bank, logo and link.
    windows::get<Floater>()->reBg();
}
