// The alarm window's engines and the handlers of its alert tabs.

#include "alarms/AlarmDb.h"
#include "alarms/AlarmView.h"
#include "alarms/AlertDelivery.h"
#include "alarms/AlertRules.h"
#include "alarms/AlertText.h"
#include "alarms/DbFunc.h"
#include "alarms/PriceRing.h"
#include "alarms/SetEmail.h"
#include "alarms/SetMobile.h"
#include "platform/Sound.h"
#include "runtime/MsgBox.h"
#include "runtime/Pubstr.h"
#include "runtime/ValueText.h"
#include "shell/Floater.h"
#include "shell/clsIniOp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace {

const QString twoDecimals = QStringLiteral("0.00");

// An Id cell as a statement value: a whole number when it reads as one.
QVariant idValue(const QVariant& cell) {
    // The trimmed text is parsed as a 64-bit integer, so " 42 " binds the number 42 while "4a"
    // stays the text "4a"; statements get a number whenever the Id cell holds one.
    const QString text = cell.toString().trimmed();
    bool ok = false;
    const qlonglong id = text.toLongLong(&ok);
    return ok ? QVariant(id) : QVariant(text);
}

// The short form of a path: the path itself, when the file exists.
std::optional<QString> GetShortName(const QString& path) {
    // A missing path or a directory yields nothing; an existing file yields its own path
    // unchanged.
    if (!QFileInfo(path).isFile()) return std::nullopt;
    return path;
}

// Runs a modal contact dialog until it has gone.
template <class Dialog> void showModal() {
    // The local event loop quits only when the dialog object is destroyed, so this returns after
    // the dialog is deleted, not when it is merely hidden.
    Dialog* dialog = windows::get<Dialog>();
    QEventLoop loop;
    QObject::connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    loop.exec();
}

} // namespace

QString PriceRing::URLEncoding(const QString& vstrIn) {
    return alerttext::URLEncoding(vstrIn);
}

bool PriceRing::SendSmsAlert(const QString& text) {
    // The number and password come from the labels that refreshContact fills, so each SMS uses the
    // contact data last read from Adodc2.
    return delivery::sendSms(Label20->text(), Label21->text(), text);
}

bool PriceRing::SendMailAlert(const QString& body) {
    return delivery::sendMail(Label19->text(), body);
}

QLabel* PriceRing::priceLabel(int which) const {
    // Maps an alertrules::Label value back to its widget; any value outside the four cases falls
    // back to Label7.
    switch (static_cast<alertrules::Label>(which)) {
    case alertrules::Label::Label7:
        return Label7;
    case alertrules::Label::Label8:
        return Label8;
    case alertrules::Label::Label9:
        return Label9;
    case alertrules::Label::Label10:
        return Label10;
    }
    return Label7;
}

bool PriceRing::enterTick() {
    // Refuses while another tick runs, before the bank feed is ready, and while
    // alertrules::waiting reports so for the yuan buy and sell label texts.
    if (m_tickRunning || !Pubstr::bankGoldReady) return false;
    return !alertrules::waiting(Label7->text(), Label8->text());
}

void PriceRing::refresh(AlarmView* view, QTableView* grid) {
    view->Refresh();
    // After a re-read the first row becomes current when there is any row; an empty view leaves
    // the grid's selection alone.
    if (view->rowCount() > 0) grid->setCurrentIndex(view->model()->index(0, 0));
}

void PriceRing::refreshContact() {
    // Row 0 of Adodc2 holds the contact: column 0 is the e-mail address, column 1 the mobile
    // number and column 2 the password.
    Adodc2->Refresh();
    Label19->setText(Adodc2->cell(0, 0).toString());
    Label20->setText(Adodc2->cell(0, 1).toString());
    Label21->setText(Adodc2->cell(0, 2).toString());
}

const std::vector<PriceRing::ActivePriceAlert>& PriceRing::activePriceAlerts(bool ccb) {
    // The cache key pairs Adodc1's generation with the bank choice; the rows are rebuilt only when
    // either differs, otherwise the stored vector is returned by reference.
    const std::pair<quint64, bool> of{Adodc1->generation(), ccb};
    if (m_priceAlertsOf == of) return m_priceAlerts;
    m_priceAlerts.clear();
    m_priceAlerts.reserve(size_t(Adodc1->rowCount()));
    for (int row = 0; row < Adodc1->rowCount(); ++row) {
        bool ok = false;
        const double bound = alertrules::round2(Adodc1->cell(row, 3).toDouble(&ok));
        m_priceAlerts.push_back(
            {ok ? std::optional<double>(bound) : std::nullopt,
             alertrules::priceRule(Adodc1->cell(row, 1).toString(), Adodc1->cell(row, 2).toString(), ccb),
             Adodc1->cell(row, 4).toString() == alertrules::bySms});
    }
    m_priceAlertsOf = of;
    return m_priceAlerts;
}

void PriceRing::CheckPriceAlarms() {
    if (!enterTick()) return;
    m_tickRunning = true;
    // Only the bank "ccb" selects the CCB form of each price rule.
    const bool ccb = Pubstr::bank == QLatin1String("ccb");
    // Each price label is read once a tick.
    std::array<std::optional<std::optional<double>>, 4> prices;
    const std::vector<ActivePriceAlert>& alerts = activePriceAlerts(ccb);
    // Vector rows match Adodc1 rows because Adodc1 is re-read only after this loop.
    for (int row = 0; row < int(alerts.size()); ++row) {
        const ActivePriceAlert& alert = alerts[size_t(row)];
        if (!alert.bound) continue;
        const QString id = Adodc1->cell(row, 0).toString().trimmed();
        // Alerts already delivered in this run whose status could not be stored are not sent
        // again.
        if (m_unmarkedPrice.contains(id)) continue;
        const alertrules::PriceRule& rule = alert.rule;
        auto& read = prices[size_t(rule.label)];
        if (!read) read = alertrules::round2(priceLabel(int(rule.label))->text());
        const std::optional<double> price = *read;
        // A label without a number fires nothing; otherwise alertrules::fires compares price and
        // bound in the rule's direction.
        if (!price || !alertrules::fires(*price, *alert.bound, rule.atOrBelow)) continue;
        const QString priceText = vt::format(*price, twoDecimals);
        bool sent;
        if (alert.bySms)
            sent =
                SendSmsAlert(alerttext::priceSms(rule.opener, priceText, rule.unit, delivery::mobileSite()));
        else
            sent =
                SendMailAlert(alerttext::priceMail(rule.opener, priceText, rule.unit, delivery::homePage()));
        // The row is marked sent or failed by the delivery result; when the update itself fails,
        // the id is remembered so the still-active row is skipped on later ticks.
        if (!DbFunc::ExecSql(alarmdb::setPriceStatus, {sent ? alarmdb::statusSent : alarmdb::statusFailed,
                                                       idValue(Adodc1->cell(row, 0))}))
            m_unmarkedPrice.insert(id);
        // The sent-alerts grid is re-read after each delivery.
        refresh(Adodc4.get(), DataGrid3);
    }
    refresh(Adodc1.get(), DataGrid1);
    m_tickRunning = false;
}

void PriceRing::CheckTimedAlarms() {
    if (!enterTick()) return;
    m_tickRunning = true;
    // The static clock lets tests fix the moment that due times are compared with.
    const QDateTime now = clock();
    for (int row = 0; row < Adodc3->rowCount(); ++row) {
        // Column 1 holds the send time; rows whose time cannot be read or is not yet due are
        // skipped.
        const auto stime = alertrules::readStime(Adodc3->cell(row, 1).toString());
        if (!stime || !alertrules::isDue(*stime, now)) continue;
        const QString id = Adodc3->cell(row, 0).toString().trimmed();
        if (m_unmarkedTimed.contains(id)) continue;
        // Timed alerts quote the floating bar's Linprice and Loutprice, not this window's labels.
        const Floater* bar = windows::get<Floater>();
        const auto first = alertrules::round2(bar->Linprice->text());
        const auto second = alertrules::round2(bar->Loutprice->text());
        // The bar still waits for its prices: try again at the next tick of the minute.
        if (!first || !second) continue;
        const auto [firstUnit, secondUnit] =
            alertrules::barUnits(Pubstr::bank, int(vt::num(Pubstr::showtype)));
        const QString p1 = vt::format(*first, twoDecimals);
        const QString p2 = vt::format(*second, twoDecimals);
        bool sent;
        // Column 2 holds the way; any value other than the SMS text sends mail.
        if (Adodc3->cell(row, 2).toString() == alertrules::bySms)
            sent = SendSmsAlert(alerttext::timedSms(p1, firstUnit, p2, secondUnit, delivery::mobileSite()));
        else
            sent = SendMailAlert(alerttext::timedMail(p1, firstUnit, p2, secondUnit, delivery::homePage()));
        if (!DbFunc::ExecSql(alarmdb::setTimedStatus, {sent ? alarmdb::statusSent : alarmdb::statusFailed,
                                                       idValue(Adodc3->cell(row, 0))}))
            m_unmarkedTimed.insert(id);
        refresh(Adodc5.get(), DataGrid4);
    }
    refresh(Adodc3.get(), DataGrid2);
    m_tickRunning = false;
}

// This engine never sets m_tickRunning itself, so it only yields to a running price or timed tick.
void PriceRing::CheckSoundAlarms() {
    if (!enterTick()) return;
    // For CCB the four captions are rewritten on every tick.
    if (Pubstr::bank == QLatin1String("ccb")) {
        const QStringList ccb = {QStringLiteral("AU95我的卖价高于:"), QStringLiteral("AU95我的买价低于:"),
                                 QStringLiteral("AU99我的卖价高于:"), QStringLiteral("AU99我的买价低于:")};
        for (int i = 0; i < 4; ++i)
            Check[i]->setText(ccb[i]);
    }
    static const QStringList banks = {QStringLiteral("icbc"), QStringLiteral("boc"), QStringLiteral("guoji"),
                                      QStringLiteral("ccb")};
    // Banks outside these four get no sound.
    if (!banks.contains(Pubstr::bank)) return;
    // The stored path is only replaced by itself, and only when the file exists.
    if (const auto shortName = GetShortName(Pubstr::musiclink)) Pubstr::musiclink = *shortName;
    // Order pairs Check1..Check4 with yuan buy, yuan sell, dollar buy and dollar sell.
    const std::array<QLabel*, 4> compared = {Label7, Label8, Label10, Label9};
    for (int i = 0; i < 4; ++i) {
        if (!Check[i]->isChecked() || Text[i]->text().isEmpty()) continue;
        // Even rows pass true and odd rows false to rings; each ringing row plays once, so two
        // ringing rows play twice in one tick.
        if (alertrules::rings(compared[i]->text(), Text[i]->text(), i % 2 == 0))
            sound::play(Pubstr::musiclink);
    }
}

void PriceRing::Check_Click(int row) {
    // Checking a box with no price shows a hint, moves focus to the price field and unchecks the
    // box again.
    if (!Text[row]->text().isEmpty()) return;
    Hint[row]->setText(QStringLiteral("请在右侧输入价格"));
    Text[row]->setFocus();
    Check[row]->setChecked(false);
}

void PriceRing::Command1_Click() {
    // Only hides; the window and its timers stay alive.
    hide();
}

void PriceRing::Command2_Click() {
    // The caption of Label5 decides which view the button switches to.
    if (Label5->text() == QStringLiteral("我的卖出价："))
        ShowBankView();
    else
        ShowMyView();
}

void PriceRing::ShowBankView() {
    for (QLabel* l : {Label5, Label12})
        l->setText(QStringLiteral("银行买入价："));
    for (QLabel* l : {Label6, Label11})
        l->setText(QStringLiteral("银行卖出价："));
}

void PriceRing::ShowMyView() {
    for (QLabel* l : {Label5, Label12})
        l->setText(QStringLiteral("我的卖出价："));
    for (QLabel* l : {Label6, Label11})
        l->setText(QStringLiteral("我的买入价："));
}

void PriceRing::Command3_Click() {
    const QString priceText = Text5->text().trimmed();
    const auto bound = vt::toNumber(priceText);
    const auto refuse = [this](const QString& message, QWidget* focus) {
        MsgBox(this, message);
        focus->setFocus();
    };
    // Checks run in this order: empty price, the three combos, then the number; a price that is no
    // number gets the same message as an empty one.
    if (priceText.isEmpty()) return refuse(QStringLiteral("请输入提醒价位！"), Text5);
    if (Combo1->currentIndex() < 0) return refuse(QStringLiteral("请选择货币金类型！"), Combo1);
    if (Combo2->currentIndex() < 0) return refuse(QStringLiteral("请选择报警类型！"), Combo2);
    if (Combo3->currentIndex() < 0) return refuse(QStringLiteral("请选择报警方式！"), Combo3);
    if (!bound) return refuse(QStringLiteral("请输入提醒价位！"), Text5);
    // New rows start as active; the success message appears only when the insert succeeded, and
    // the grid is re-read either way.
    if (DbFunc::ExecSql(alarmdb::insertPrice, {Combo1->currentText(), Combo2->currentText(), *bound,
                                               Combo3->currentText(), alarmdb::statusActive}))
        MsgBox(this, QStringLiteral("增加提醒成功"));
    refresh(Adodc1.get(), DataGrid1);
}

void PriceRing::Command8_Click() {
    if (Combo4->currentIndex() < 0) {
        MsgBox(this, QStringLiteral("请选择报警类型！"));
        Combo4->setFocus();
        return;
    }
    // The picker's value is stored in the text form that alertrules::stimeText gives it.
    if (DbFunc::ExecSql(alarmdb::insertTimed, {alertrules::stimeText(DTPicker1->dateTime()),
                                               Combo4->currentText(), alarmdb::statusActive}))
        MsgBox(this, QStringLiteral("增加提醒成功"));
    refresh(Adodc3.get(), DataGrid2);
}

void PriceRing::Command4_Click() {
    deleteSelected(Adodc1.get(), DataGrid1, alarmdb::deletePrice);
}

void PriceRing::Command9_Click() {
    deleteSelected(Adodc3.get(), DataGrid2, alarmdb::deleteTimed);
}

void PriceRing::deleteSelected(AlarmView* view, QTableView* grid, const QString& statement) {
    const int row = grid->currentIndex().row();
    // Nothing is deleted without rows and a current row.
    if (view->rowCount() == 0 || row < 0) {
        MsgBox(this, QStringLiteral("请选择要删除的报警记录"));
        return;
    }
    // The row's position, 1-based, is kept so the selection can move afterwards.
    const int position = row + 1;
    const QVariant id = idValue(view->cell(row, 0));
    if (MsgBox(this, QStringLiteral("是否删除此条报警记录?"), QMessageBox::Yes | QMessageBox::No,
               QStringLiteral("请确认")) != QMessageBox::Yes)
        return;
    DbFunc::ExecSql(statement, {id});
    MsgBox(this, QStringLiteral("该条报警记录已被删除"));
    refresh(view, grid);
    // Selection moves to the row above the deleted one: deleting row 3 (position 4) selects row 2;
    // deleting row 0 keeps the first row chosen by refresh.
    if (position >= 2 && view->rowCount() > position - 2)
        grid->setCurrentIndex(view->model()->index(position - 2, 0));
}

void PriceRing::Command5_Click() {
    // Both clean statements take the active status as their parameter before the two sent grids
    // are re-read.
    DbFunc::ExecSql(alarmdb::cleanPrice, {alarmdb::statusActive});
    DbFunc::ExecSql(alarmdb::cleanTimed, {alarmdb::statusActive});
    refresh(Adodc4.get(), DataGrid3);
    refresh(Adodc5.get(), DataGrid4);
}

void PriceRing::Command6_Click() {
    const QString file = QFileDialog::getOpenFileName(
        this, QString(), QString(), QStringLiteral("音乐文件(*.mp3 *.wav * wma) (*.mp3 *.wav *.wma)"));
    // A cancelled dialog leaves musiclink and the ini file as they were and puts a prompt in
    // Text6.
    if (file.isEmpty()) {
        Text6->setText(QStringLiteral("您未选择任何音乐或声音文件，请重新选择！"));
        return;
    }
    Text6->setText(file);
    Pubstr::musiclink = file;
    clsIniOp ini;
    // The choice is kept under System/musiclink in OptionSet.ini in the application folder.
    ini.setInipath(Pubstr::inAppPath(QStringLiteral("OptionSet.ini")));
    ini.Setstr(QStringLiteral("System"), QStringLiteral("musiclink"), file);
}

void PriceRing::Combo3_Click() {
    // Only warns; the chosen way stays selected.
    if (Combo3->currentText() == alertrules::bySms && Label20->text().trimmed().isEmpty())
        MsgBox(this, QStringLiteral("请您先设置手机"));
    else if (Combo3->currentText() == alertrules::byMail && Label19->text().trimmed().isEmpty())
        MsgBox(this, QStringLiteral("请您先设置邮箱地址"));
}

void PriceRing::Label22_Click() {
    showModal<SetEmail>();
    // The contact is re-read after the dialog has gone, so the labels show what it saved.
    refreshContact();
}

void PriceRing::Label23_Click() {
    showModal<SetMobile>();
    refreshContact();
}
