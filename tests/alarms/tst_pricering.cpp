// The alarm window through its real controls, with a real database file, the data server's SMS
// relay and an aiosmtpd peer; message boxes, the clock and the player are answered by the test.

#include "AlarmFixture.h"
#include "alarms/AlarmDb.h"
#include "alarms/AlarmView.h"
#include "alarms/AlertText.h"
#include "alarms/PriceRing.h"
#include "alarms/SetEmail.h"
#include "alarms/SetMobile.h"
#include "platform/Protect.h"
#include "platform/Sound.h"
#include "runtime/MsgBox.h"
#include "shell/Floater.h"
#include "shell/Hosts.h"
#include "tests/support/DataServer.h"
#include "tests/support/Files.h"
#include "tests/support/SmtpPeer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// These are the contact number and mobile site shared by the checks that build or compare SMS
// texts.
const QString mobile = QStringLiteral("13800138000");
const QString site = QStringLiteral("m.example.cn");

// A function-local static holds the record, so the capture-less message box hook can reach it. It
// keeps every box's text in the order shown.
QStringList& messages() {
    static QStringList m;
    return m;
}
// This is what every box with more than an OK button returns. init puts it back to Yes before each
// test.
QMessageBox::StandardButton answer = QMessageBox::Yes;

// A grid without a model, as when there is no database file, counts as zero rows.
int rows(QTableView* grid) {
    return grid->model() ? grid->model()->rowCount() : 0;
}

// Runs `act` on the dialog of type D once a modal showing has put it up.
template <class D> void whenShown(std::function<void(D*)> act) {
    QTimer::singleShot(0, [act] {
        if (Form* f = windows::find(typeid(D))) act(static_cast<D*>(f));
    });
}

} // namespace

class TstPriceRing : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // m_played records each path handed to the play hook, and m_now is the time PriceRing::clock
    // reports.
    std::unique_ptr<DataServer> m_server;
    std::unique_ptr<SmtpPeer> m_peer;
    QStringList m_played;
    QDateTime m_now;

    // A new window on a new copy of the database; `email`, `mobile` and `password` go into the
    // contact row first.
    PriceRing* freshRing(bool withDb = true, const QString& email = {}, const QString& phone = {},
                         const QString& password = {}) {
        // Deleting any old window makes windows::get build a new one that reads the new database.
        if (Form* old = windows::find(typeid(PriceRing))) delete old;
        // The WAL and shared-memory files go too, so nothing from the previous copy stays beside
        // the new file.
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(DbFunc::dbPath() + QLatin1String(suffix));
        if (withDb) {
            // The built database is copied in and made owner-writable, so alerts and contacts can
            // be written to it.
            QFile::copy(AlarmFolder::builtDb(), DbFunc::dbPath());
            QFile::setPermissions(DbFunc::dbPath(), QFile::ReadOwner | QFile::WriteOwner);
            // The contact row is filled as the dialogs would fill it. The password is stored
            // protected, and an empty password stays an empty string.
            DbFunc::ExecSql(alarmdb::setEmail, {email});
            DbFunc::ExecSql(
                alarmdb::setMobileContact,
                {phone, password.isEmpty() ? QString() : protect::protect(password).value_or(QString())});
        }
        messages().clear();
        m_played.clear();
        return windows::get<PriceRing>();
    }
    // What the feed writes after a good reply.
    static void feedWrites(PriceRing* ring, const QString& l7, const QString& l8,
                           const QString& l10 = "1200.00", const QString& l9 = "1203.00") {
        // Label7 and Label8 take the yuan pair and Label10 and Label9 the dollar pair, as the
        // spreads in load show.
        ring->Label7->setText(l7);
        ring->Label8->setText(l8);
        ring->Label10->setText(l10);
        ring->Label9->setText(l9);
    }
    // The combo indexes are the money, kind and way of the alert. Index 0 for all three gives the
    // yuan buy alert by SMS that priceAlertBySms posts, and 1 for all three gives the dollar mail
    // alert of refusedMailAndClean.
    static void addPriceAlert(PriceRing* ring, const QString& price, int money, int kind, int way) {
        ring->Text5->setText(price);
        ring->Combo1->setCurrentIndex(money);
        ring->Combo2->setCurrentIndex(kind);
        ring->Combo3->setCurrentIndex(way);
        ring->Command3->click();
    }
    // Only the relay's send requests count. Other log lines, such as info fetches, are left out.
    QStringList relayPosts() const {
        return m_server->logLines().filter(QStringLiteral("POST /Zerodozo/send.php"));
    }

private Q_SLOTS:
    void initTestCase() {
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toLocal8Bit());
        // XDG_RUNTIME_DIR is pointed into the temporary folder as well.
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toLocal8Bit());
        Pubstr::setAppPath(m_dir.path());
        m_server = std::make_unique<DataServer>();
        QVERIFY(m_server->isRunning());
        m_peer = std::make_unique<SmtpPeer>(
            QStringList{QStringLiteral("--refuse"), QStringLiteral("refused@example.cn")});
        QVERIFY(m_peer->isRunning());
        // Both peers are named at once: SMS relay and info host on the data server, mail on the
        // SMTP peer.
        QVERIFY(writeFile(Pubstr::inAppPath(hosts::fileName),
                          ("[Hosts]\r\nSmsHost=" + m_server->hostPort() + "\r\nMobileSite=" + site +
                           "\r\nSmtpHost=" + m_peer->hostPort() +
                           "\r\nSmtpFrom=quillam@example.cn\r\nHomePage=http://www.example.cn/\r\nInfoHost=" +
                           m_server->hostPort() + "\r\n")
                              .toUtf8()));
        QVERIFY(QFile::copy(QStringLiteral(VARNELO_BIN_DIR "/clock.wav"), Pubstr::inAppPath("clock.wav")));
        // The spreads of 0.4 and 1.5 produce the ±0.40 and ±1.50 that load reads before any quote.
        Pubstr::bank = QStringLiteral("icbc");
        Pubstr::cnycha = QStringLiteral("0.4");
        Pubstr::usdcha = 1.5;
        Pubstr::showtype = QStringLiteral("1");
        Pubstr::trayicon = QStringLiteral("0");
        Pubstr::alphano = QStringLiteral("255");
        Pubstr::musiclink = Pubstr::inAppPath(QStringLiteral("clock.wav"));
        // An OK-only box is recorded as its text and answers Ok. Any other box is recorded as
        // "title|text" and answers with `answer`, which is how the delete confirmation shows in
        // deleteRows.
        setMsgBoxHook([](const QString& text, QMessageBox::StandardButtons buttons, const QString& title) {
            messages() << (buttons == QMessageBox::Ok ? text : title + u'|' + text);
            return buttons == QMessageBox::Ok ? QMessageBox::Ok : answer;
        });
        // The hook stands in for the player: it records the path and reports success without
        // playing any sound.
        sound::setPlayHook([this](const QString& path) {
            m_played << path;
            return true;
        });
        // The window reads the time through this clock. Each test sets m_now before the checks
        // that depend on the minute.
        PriceRing::clock = [this] { return m_now; };
        m_now = QDateTime(QDate(2030, 1, 1), QTime(10, 0, 20));
    }

    void init() {
        // In these tests -1 lets the checks act, and 0, as set in priceAlertBySms and soundAlarm,
        // holds them back. The bank quotes are cleared as well.
        Pubstr::bankGoldReady = -1;
        Pubstr::icbcCny = QVariant();
        Pubstr::icbcUsd = QVariant();
        answer = QMessageBox::Yes;
        QVERIFY(m_server->control(QStringLiteral("reset=1")));
    }

    // Before any quote the labels show the half spreads around zero; the grids carry the
    // query's captions. Without a database file the grids stay empty and no file is made.
    void load() {
        PriceRing* ring = freshRing();
        QCOMPARE(ring->Label7->text(), QStringLiteral("-0.40"));
        QCOMPARE(ring->Label8->text(), QStringLiteral("0.40"));
        QCOMPARE(ring->Label10->text(), QStringLiteral("-1.50"));
        QCOMPARE(ring->Label9->text(), QStringLiteral("1.50"));
        // Building the window sets priceRingLoaded to -1.
        QCOMPARE(Pubstr::priceRingLoaded, int16_t(-1));
        QCOMPARE(ring->Text6->text(), Pubstr::musiclink);
        // The window starts hidden, but its timers run from creation on.
        QVERIFY(ring->isHidden());
        QVERIFY(ring->Timer1->isActive() && ring->Timer4->isActive() && ring->Timer5->isActive());
        QStringList headers;
        for (int c = 0; c < ring->DataGrid3->model()->columnCount(); ++c)
            headers << ring->DataGrid3->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers,
                 QStringList({"编号", "货币金类型", "报警类型", "报警价位", "报警方式", "当前状态"}));

        // freshRing(false) removes the database without copying a new one. The window must then
        // show empty grids and must not create the file.
        ring = freshRing(false);
        QCOMPARE(rows(ring->DataGrid1), 0);
        QVERIFY(!QFile::exists(DbFunc::dbPath()));
    }

    // One tick sends exactly the form and moves the row to the sent list; the next sends nothing;
    // nothing is sent before the feed's first good quote.
    void priceAlertBySms() {
        PriceRing* ring = freshRing(true, {}, mobile, QStringLiteral("abc123"));
        QCOMPARE(ring->Label20->text(), mobile);
        // Label21 shows the stored protected form, never the clear password.
        QVERIFY(ring->Label21->text().startsWith(QStringLiteral("DP1:")));
        addPriceAlert(ring, QStringLiteral("219.50"), 0, 0, 0);
        QCOMPARE(messages(), QStringList({"增加提醒成功"}));
        QCOMPARE(rows(ring->DataGrid1), 1);

        // With these labels, an alert at 219.50 fires here and one at 219.60 fires in
        // rowsWrittenElsewhere, while alerts at 100 and 101 stay.
        feedWrites(ring, QStringLiteral("219.10"), QStringLiteral("219.50"));
        // With bankGoldReady at 0 the tick sends nothing and the row stays active.
        Pubstr::bankGoldReady = 0;
        ring->CheckPriceAlarms();
        QVERIFY(relayPosts().isEmpty());
        QCOMPARE(rows(ring->DataGrid1), 1);

        Pubstr::bankGoldReady = -1;
        ring->CheckPriceAlarms();
        QCOMPARE(relayPosts(),
                 QStringList(
                     {"POST /Zerodozo/send.php via=direct proxy-auth=none body=m=13800138000&p=abc123&t="
                      "13800138000&c=Varnelo%CC%E1%D0%D1%C4%FA%A3%AC%B5%B1%C7%B0%C2%F2%C8%EB%BC%DB:219.50%D4"
                      "%AA/%BF%CB\\r\\n%CA%D6%BB%FA%BF%B4%BB%C6%BD%F0%CD%F8%D6%B7%A3%BAm.example.cn"}));
        // The row leaves active grid 1 for sent grid 3, and its status column, index 5, holds the
        // sent text.
        QCOMPARE(rows(ring->DataGrid1), 0);
        QCOMPARE(rows(ring->DataGrid3), 1);
        QCOMPARE(ring->Adodc4->cell(0, 5).toString(), QStringLiteral("已发送"));
        // The row is no longer active, so a second tick cannot send it again.
        ring->CheckPriceAlarms();
        QCOMPARE(relayPosts().size(), 1);
    }

    // A tick that finds nothing firing still leaves the first row current; a row another
    // connection writes shows after the next tick and fires at the one after.
    void rowsWrittenElsewhere() {
        PriceRing* ring = freshRing(true, {}, mobile, QStringLiteral("abc123"));
        addPriceAlert(ring, QStringLiteral("100.00"), 0, 0, 0);
        addPriceAlert(ring, QStringLiteral("101.00"), 0, 0, 0);
        feedWrites(ring, QStringLiteral("219.10"), QStringLiteral("219.50"));
        // The current row is moved off the first row, so that the tick can be seen putting it back
        // to 0.
        ring->DataGrid1->setCurrentIndex(ring->DataGrid1->model()->index(1, 0));
        ring->CheckPriceAlarms();
        QCOMPARE(ring->DataGrid1->currentIndex().row(), 0);
        QCOMPARE(rows(ring->DataGrid1), 2);
        {
            // The second connection lives in its own block so db and q are destroyed before
            // removeDatabase, which Qt warns about while a connection is still in use.
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("elsewhere"));
            db.setDatabaseName(DbFunc::dbPath());
            QVERIFY(db.open());
            QSqlQuery q(db);
            q.prepare(alarmdb::insertPrice);
            // The values bind in the table's order: money, kind, price, way, status. Item texts
            // are used, not indexes.
            for (const QVariant& v :
                 {QVariant(ring->Combo1->itemText(0)), QVariant(ring->Combo2->itemText(0)), QVariant(219.60),
                  QVariant(ring->Combo3->itemText(0)), QVariant(alarmdb::statusActive)})
                q.addBindValue(v);
            QVERIFY(q.exec());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("elsewhere"));
        // The external row is counted after this tick and sent only at the next one. After that it
        // moves to grid 3, leaving the two earlier rows active.
        ring->CheckPriceAlarms();
        QCOMPARE(rows(ring->DataGrid1), 3);
        QVERIFY(relayPosts().isEmpty());
        ring->CheckPriceAlarms();
        QCOMPARE(relayPosts().size(), 1);
        QCOMPARE(rows(ring->DataGrid1), 2);
        QCOMPARE(rows(ring->DataGrid3), 1);
    }

    // A database that refuses the status writes (a read-only file) leaves the alerts in the active
    // lists; each is still delivered once only, not again at every tick.
    void deliveredOnceWhenStatusIsRefused() {
        Floater* bar = windows::get<Floater>();
        // Timer3 is stopped for the rest of the test. The timed check reads the bar's Linprice and
        // Loutprice, which this test writes by hand.
        bar->Timer3->stop();
        PriceRing* ring = freshRing(true, {}, mobile, QStringLiteral("abc123"));
        addPriceAlert(ring, QStringLiteral("219.50"), 0, 0, 0);
        // Combo4 index 0 with Command8 adds a timed alert for 10:00, and the price alert added
        // above fires as well.
        const QDateTime due(QDate(2030, 1, 1), QTime(10, 0));
        ring->DTPicker1->setDateTime(due);
        ring->Combo4->setCurrentIndex(0);
        ring->Command8->click();
        // These triggers make every UPDATE on the two status tables abort.
        for (const char* table : {"SendPrice", "Timesend"})
            QVERIFY(DbFunc::ExecSql(QStringLiteral("CREATE TRIGGER refuse%1 BEFORE UPDATE ON %1 BEGIN "
                                                   "SELECT RAISE(ABORT, 'read-only'); END")
                                        .arg(QLatin1String(table))));
        feedWrites(ring, QStringLiteral("219.10"), QStringLiteral("219.50"));
        bar->Linprice->setText(QStringLiteral("219.10"));
        bar->Loutprice->setText(QStringLiteral("219.90"));
        // 10:00:05 lies inside the alert's minute, so the timed alert fires on the first tick.
        m_now = due.addSecs(5);
        for (int tick = 0; tick < 2; ++tick) {
            ring->CheckPriceAlarms();
            ring->CheckTimedAlarms();
        }
        // Two posts over two ticks means one per alert, with no repeat. Both rows still show
        // active, since their status could not be written.
        QCOMPARE(relayPosts().size(), 2);
        QCOMPARE(rows(ring->DataGrid1), 1);
        QCOMPARE(rows(ring->DataGrid2), 1);
    }

    // A refused mail becomes "发送失败": in no grid, until clean removes it.
    void refusedMailAndClean() {
        PriceRing* ring = freshRing(true, QStringLiteral("refused@example.cn"));
        // This adds a dollar sell alert by mail at 1200, which fires against Label10's 1200.00 and
        // goes to the refused address.
        addPriceAlert(ring, QStringLiteral("1200"), 1, 1, 1);
        feedWrites(ring, QStringLiteral("219.10"), QStringLiteral("219.50"), QStringLiteral("1200.00"));
        ring->CheckPriceAlarms();
        QCOMPARE(rows(ring->DataGrid1), 0);
        QCOMPARE(rows(ring->DataGrid3), 0);
        // The failed status is written to the Isdel column. No grid shows rows with it, and
        // Command5 deletes them.
        QCOMPARE(AlarmFolder::rows(QStringLiteral("SELECT Isdel FROM SendPrice")), QStringList({"发送失败"}));
        ring->Command5->click();
        QVERIFY(AlarmFolder::rows(QStringLiteral("SELECT Isdel FROM SendPrice")).isEmpty());
    }

    // A timed alert fires in its minute only, and not while the bar's prices are no numbers.
    void timedAlert() {
        Floater* bar = windows::get<Floater>();
        bar->Timer3->stop();
        PriceRing* ring = freshRing(true, {}, mobile, QStringLiteral("abc123"));
        feedWrites(ring, QStringLiteral("219.10"), QStringLiteral("219.50"));
        const QDateTime due(QDate(2030, 1, 1), QTime(10, 0));
        ring->DTPicker1->setDateTime(due);
        ring->Combo4->setCurrentIndex(0);
        ring->Command8->click();
        QCOMPARE(messages(), QStringList({"增加提醒成功"}));
        // The alert is stored to the minute as "yyyy-MM-dd HH:mm".
        QCOMPARE(ring->Adodc3->cell(0, 1).toString(), QStringLiteral("2030-01-01 10:00"));

        bar->Linprice->setText(QStringLiteral("219.10"));
        bar->Loutprice->setText(QStringLiteral("219.90"));
        // At 9:59:50 the minute is not yet due, so nothing fires.
        m_now = due.addSecs(-10);
        ring->CheckTimedAlarms();
        // At 10:00:10 the minute is due, but the bar's buy price is not a number, so nothing fires
        // and the alert stays.
        bar->Linprice->setText(QStringLiteral("读取中.."));
        m_now = due.addSecs(10);
        ring->CheckTimedAlarms();
        QVERIFY(relayPosts().isEmpty());
        QCOMPARE(rows(ring->DataGrid2), 1);

        // "219.1" is a number again. At 10:00:40 the alert fires, and the expected text shows it
        // formatted as "219.10".
        bar->Linprice->setText(QStringLiteral("219.1"));
        m_now = due.addSecs(40);
        ring->CheckTimedAlarms();
        const QString text = alerttext::timedSms(QStringLiteral("219.10"), alerttext::unitYuan,
                                                 QStringLiteral("219.90"), alerttext::unitYuan, site);
        // The expected line is built from smsBody, with CR LF swapped for the log's escaped form.
        QCOMPARE(relayPosts(), QStringList({"POST /Zerodozo/send.php via=direct proxy-auth=none body=" +
                                            alerttext::smsBody(mobile, QStringLiteral("abc123"), text)
                                                .replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n"))}));
        QCOMPARE(rows(ring->DataGrid2), 0);
        QCOMPARE(rows(ring->DataGrid4), 1);
        ring->CheckTimedAlarms();
        QCOMPARE(relayPosts().size(), 1);

        // A minute already past never fires.
        ring->Command8->click();
        m_now = due.addSecs(120);
        ring->CheckTimedAlarms();
        QCOMPARE(relayPosts().size(), 1);
        QCOMPARE(rows(ring->DataGrid2), 1);
    }

    // Each Command3 click checks price, money, kind and way in that order and reports only the
    // first one missing. Focus then goes to that control, ending on Combo3 after the last one.
    void addChecks() {
        PriceRing* ring = freshRing();
        ring->Command3->click();
        ring->Text5->setText(QStringLiteral("219.5"));
        ring->Command3->click();
        ring->Combo1->setCurrentIndex(0);
        ring->Command3->click();
        ring->Combo2->setCurrentIndex(0);
        ring->Command3->click();
        QCOMPARE(messages(), QStringList({"请输入提醒价位！", "请选择货币金类型！", "请选择报警类型！",
                                          "请选择报警方式！"}));
        QCOMPARE(ring->focusWidget(), ring->Combo3);
        messages().clear();
        // A price that is not a number gets the same message as an empty one and adds no row.
        addPriceAlert(ring, QStringLiteral("abc"), 0, 0, 0);
        QCOMPARE(messages(), QStringList({"请输入提醒价位！"}));
        QCOMPARE(ring->focusWidget(), ring->Text5);
        QCOMPARE(rows(ring->DataGrid1), 0);
        messages().clear();
        // Command8 with nothing chosen in Combo4 asks for the alert type and moves focus there.
        ring->Command8->click();
        QCOMPARE(messages(), QStringList({"请选择报警类型！"}));
        QCOMPARE(ring->focusWidget(), ring->Combo4);
    }

    // Deleting row 3 makes row 2 current; the first row stays current after deleting it; No keeps
    // the row; an empty list says so.
    void deleteRows() {
        PriceRing* ring = freshRing();
        for (const char* price : {"201", "202", "203"})
            addPriceAlert(ring, QString::fromLatin1(price), 0, 0, 0);
        // Adodc1 lists the newest row first, and column 3 holds the price. Three adds in order
        // give 203, 202, 201.
        const auto prices = [ring] {
            QStringList out;
            for (int r = 0; r < ring->Adodc1->rowCount(); ++r)
                out << ring->Adodc1->cell(r, 3).toString();
            return out;
        };
        QCOMPARE(prices(), QStringList({"203", "202", "201"}));
        messages().clear();
        // Deleting the last row, index 2, asks for confirmation and reports it, and index 1
        // becomes current.
        ring->DataGrid1->setCurrentIndex(ring->DataGrid1->model()->index(2, 0));
        ring->Command4->click();
        QCOMPARE(messages(), QStringList({"请确认|是否删除此条报警记录?", "该条报警记录已被删除"}));
        QCOMPARE(prices(), QStringList({"203", "202"}));
        QCOMPARE(ring->DataGrid1->currentIndex().row(), 1);

        answer = QMessageBox::No;
        ring->Command4->click();
        QCOMPARE(prices(), QStringList({"203", "202"}));
        answer = QMessageBox::Yes;
        ring->DataGrid1->setCurrentIndex(ring->DataGrid1->model()->index(0, 0));
        ring->Command4->click();
        QCOMPARE(prices(), QStringList({"202"}));
        QCOMPARE(ring->DataGrid1->currentIndex().row(), 0);
        // This removes the last remaining row, so the next click finds an empty list.
        ring->Command4->click();
        messages().clear();
        ring->Command4->click();
        QCOMPARE(messages(), QStringList({"请选择要删除的报警记录"}));
    }

    void contactDialogs() {
        PriceRing* ring = freshRing();
        // Choosing SMS or mail with no number or address stored asks for that contact first.
        ring->Combo3->setCurrentIndex(0);
        ring->Combo3_Click();
        ring->Combo3->setCurrentIndex(1);
        ring->Combo3_Click();
        QCOMPARE(messages(), QStringList({"请您先设置手机", "请您先设置邮箱地址"}));

        // The dialog's answer is queued before the link click, so it runs inside the dialog's
        // modal loop.
        const auto setEmail = [ring](const QString& text) {
            whenShown<SetEmail>([text](SetEmail* d) {
                d->Text1->setText(text);
                d->Command1->click();
            });
            ring->Label22_Click();
        };
        messages().clear();
        // Surrounding spaces are trimmed from the address. A blank address clears it and reports
        // the cancel.
        setEmail(QStringLiteral("  a@b.cn  "));
        QCOMPARE(ring->Label19->text(), QStringLiteral("a@b.cn"));
        setEmail(QStringLiteral("   "));
        QCOMPARE(ring->Label19->text(), QString());
        QCOMPARE(messages(), QStringList({"设置成功", "取消邮箱成功"}));

        // A number without a password is refused and the dialog stays; then both are stored.
        messages().clear();
        // The number has spaces around it. Saving without a password is refused and the dialog
        // stays loaded. The second save, with "pw&1", stores the trimmed number and the protected
        // password.
        whenShown<SetMobile>([](SetMobile* d) {
            d->Text1->setText(QStringLiteral(" 13800138000 "));
            d->Command1->click();
            QVERIFY(windows::isLoaded<SetMobile>());
            d->Text2->setText(QStringLiteral("pw&1"));
            d->Command1->click();
        });
        ring->Label23_Click();
        QCOMPARE(messages(), QStringList({"请输入您的飞信密码！", "设置成功"}));
        QCOMPARE(ring->Label20->text(), mobile);
        QVERIFY(ring->Label21->text().startsWith(QStringLiteral("DP1:")));
        QCOMPARE(protect::reveal(ring->Label21->text()), QStringLiteral("pw&1"));

        // Reopened: the number shows, the password box is empty; cancel writes nothing.
        QString shownNumber, shownPassword;
        // Reopened, the number is filled in and the password box is empty. Clearing the box and
        // then cancelling with Command2 must leave the label as it was.
        whenShown<SetMobile>([&](SetMobile* d) {
            shownNumber = d->Text1->text();
            shownPassword = d->Text2->text();
            d->Text1->clear();
            d->Command2->click();
        });
        ring->Label23_Click();
        QCOMPARE(shownNumber, mobile);
        QCOMPARE(shownPassword, QString());
        QCOMPARE(ring->Label20->text(), mobile);

        messages().clear();
        // Saving a blank number clears both number and password, so the single row reads "|", two
        // empty columns.
        whenShown<SetMobile>([](SetMobile* d) {
            d->Text1->setText(QStringLiteral("  "));
            d->Command1->click();
        });
        ring->Label23_Click();
        QCOMPARE(messages(), QStringList({"取消手机号码成功"}));
        QCOMPARE(AlarmFolder::rows(QStringLiteral("SELECT Mobile, MobiPass FROM EmailMobile")),
                 QStringList({"|"}));
    }

    // A contact write the database refuses: no success is claimed, the dialog stays with its entry
    // and the stored contact is as it was.
    void contactWriteRefused() {
        PriceRing* ring = freshRing(true, QStringLiteral("old@b.cn"), mobile, QStringLiteral("pw"));
        const QStringList before =
            AlarmFolder::rows(QStringLiteral("SELECT Email, Mobile, MobiPass FROM EmailMobile"));
        // The trigger makes every update of the contact row abort.
        QVERIFY(DbFunc::ExecSql(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON EmailMobile "
                                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        bool emailStayed = false, mobileStayed = false;
        // Each dialog must still be loaded after a refused save, the email one with its typed
        // entry. Command2 then closes it.
        whenShown<SetEmail>([&emailStayed](SetEmail* d) {
            d->Text1->setText(QStringLiteral("new@b.cn"));
            d->Command1->click();
            emailStayed = windows::isLoaded<SetEmail>() && d->Text1->text() == QStringLiteral("new@b.cn");
            d->Command2->click();
        });
        ring->Label22_Click();
        whenShown<SetMobile>([&mobileStayed](SetMobile* d) {
            d->Text1->setText(QStringLiteral("13900139000"));
            d->Text2->setText(QStringLiteral("new"));
            d->Command1->click();
            mobileStayed = windows::isLoaded<SetMobile>();
            d->Command2->click();
        });
        ring->Label23_Click();
        QVERIFY(emailStayed);
        QVERIFY(mobileStayed);
        // Each refused save shows the database failure message once, and neither shows success.
        QCOMPARE(messages(), QStringList({"数据库连接失败", "数据库连接失败"}));
        QCOMPARE(AlarmFolder::rows(QStringLiteral("SELECT Email, Mobile, MobiPass FROM EmailMobile")),
                 before);
        QCOMPARE(ring->Label19->text(), QStringLiteral("old@b.cn"));
        QCOMPARE(ring->Label20->text(), mobile);
        QVERIFY(DbFunc::ExecSql(QStringLiteral("DROP TRIGGER refuse")));
    }

    // The contact links clicked with the mouse: each opens its dialog, and the press never reaches the
    // window, whose press starts a window move that takes the link's release away.
    void contactLinksByMouse() {
        PriceRing* ring = freshRing();
        // The window is shown and exposed, so real mouse events reach its widgets.
        ring->show();
        QVERIFY(QTest::qWaitForWindowExposed(ring));
        // This filter counts presses whose target is the window itself and lets every event
        // through.
        struct WindowPresses : QObject {
            QWidget* window = nullptr;
            int presses = 0;
            bool eventFilter(QObject* watched, QEvent* event) override {
                if (watched == window && event->type() == QEvent::MouseButtonPress) ++presses;
                return false;
            }
        } seen;
        seen.window = ring;
        ring->installEventFilter(&seen);
        bool email = false, phone = false;
        whenShown<SetEmail>([&email](SetEmail* d) {
            email = true;
            d->Command2->click();
        });
        QTest::mouseClick(ring->Label22, Qt::LeftButton);
        whenShown<SetMobile>([&phone](SetMobile* d) {
            phone = true;
            d->Command2->click();
        });
        QTest::mouseClick(ring->Label23, Qt::LeftButton);
        ring->removeEventFilter(&seen);
        QVERIFY(email);
        QVERIFY(phone);
        // Zero window presses after both clicks means the labels kept their presses.
        QCOMPARE(seen.presses, 0);
        // A press on the window's own surface, between the contact rows and the tabs, still reaches it.
        ring->installEventFilter(&seen);
        // The point at y 130 in the middle of the window lies on its own surface, so this press is
        // counted once.
        QTest::mousePress(ring, Qt::LeftButton, {}, QPoint(ring->width() / 2, 130));
        QTest::mouseRelease(ring, Qt::LeftButton, {}, QPoint(ring->width() / 2, 130));
        ring->removeEventFilter(&seen);
        QCOMPARE(seen.presses, 1);
        ring->hide();
    }

    // With an alarm pending the close hides the window and the engines go on; without, the window
    // goes and the feed's next write creates it again, hidden.
    void closeRule() {
        PriceRing* ring = freshRing();
        ring->show();
        // A ticked sound alarm counts as a pending alarm.
        ring->Check[0]->setChecked(true);
        Pubstr::topmostAllowed = 0;
        // unload answers false and the window is only hidden, with Timer4 still running and
        // topmostAllowed set from 0 to -1.
        QVERIFY(!windows::unload<PriceRing>());
        QVERIFY(ring->isHidden());
        QVERIFY(ring->Timer4->isActive());
        QCOMPARE(Pubstr::topmostAllowed, int16_t(-1));

        ring->Check[0]->setChecked(false);
        QVERIFY(windows::unload<PriceRing>());
        // Processing the deferred delete makes the window really go before isLoaded is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!windows::isLoaded<PriceRing>());
        // windows::get builds it again, hidden, with Timer1 running.
        ring = windows::get<PriceRing>();
        QVERIFY(ring->isHidden());
        QVERIFY(ring->Timer1->isActive());
    }

    void soundAlarm() {
        PriceRing* ring = freshRing();
        // The labels are 3000.00, 2990.01, 1200.00 and 1190.00 against thresholds 3000, 2990, 1200
        // and 1190 for boxes 0 to 3.
        feedWrites(ring, QStringLiteral("3000.00"), QStringLiteral("2990.01"), QStringLiteral("1200.00"),
                   QStringLiteral("1190.00"));
        const QStringList thresholds = {"3000", "2990", "1200", "1190"};
        for (int i = 0; i < 4; ++i) {
            ring->Text[i]->setText(thresholds[i]);
            ring->Check[i]->setChecked(true);
        }
        ring->CheckSoundAlarms();
        QCOMPARE(m_played.size(), 3); // 2990.01 is above 2990
        ring->Text[1]->setText(QStringLiteral("2990.01"));
        m_played.clear();
        ring->CheckSoundAlarms();
        // With the second threshold at 2990.01 all four boxes fire, each playing the chosen sound
        // file.
        QCOMPARE(m_played, QStringList(4, Pubstr::musiclink));
        m_played.clear();
        Pubstr::bankGoldReady = 0;
        ring->CheckSoundAlarms();
        Pubstr::bankGoldReady = -1;
        // After the ready flag is back at -1, a yuan buy label that is no number still stops all
        // four boxes, the dollar ones included.
        ring->Label7->setText(QStringLiteral("读取中.."));
        ring->CheckSoundAlarms();
        QVERIFY(m_played.isEmpty());

        // An empty price box unticks its box and asks for a price; typing empties the hint.
        ring->Text[2]->clear();
        // Ticking a box whose price is empty unticks it, shows the hint and moves focus to its
        // price box.
        ring->Check[2]->click();
        QVERIFY(!ring->Check[2]->isChecked());
        QCOMPARE(ring->Hint[2]->text(), QStringLiteral("请在右侧输入价格"));
        QCOMPARE(ring->focusWidget(), ring->Text[2]);
        QTest::keyClick(ring->Text[2], Qt::Key_5);
        QCOMPARE(ring->Hint[2]->text(), QString());
        QCOMPARE(ring->Text[2]->text(), QStringLiteral("5"));
        // The trace: "5", then "-" after it is refused, and so is "A". Home puts the cursor at 0,
        // so "-" is accepted and gives "-5". "." and "5" make "-.55", and the second "." is
        // refused.
        QTest::keyClick(ring->Text[2], Qt::Key_Minus);
        QTest::keyClick(ring->Text[2], Qt::Key_A);
        QTest::keyClick(ring->Text[2], Qt::Key_Home);
        QTest::keyClick(ring->Text[2], Qt::Key_Minus);
        QTest::keyClicks(ring->Text[2], QStringLiteral(".5."));
        QCOMPARE(ring->Text[2]->text(), QStringLiteral("-.55"));
    }

    // Cancelling the sound dialog changes nothing but the hint; a chosen file is kept and stored.
    void soundChoice() {
        PriceRing* ring = freshRing();
        const QString before = Pubstr::musiclink;
        const QString ini = Pubstr::inAppPath(QStringLiteral("OptionSet.ini"));
        const QByteArray iniBefore = readFile(ini);
        // Answers the file dialog once it is up.
        const auto onDialog = [this](std::function<void(QFileDialog*)> act) {
            auto* poll = new QTimer(this);
            connect(poll, &QTimer::timeout, poll, [poll, act] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                        poll->deleteLater();
                        poll->stop();
                        act(d);
                        return;
                    }
                }
            });
            poll->start(50);
        };
        // Cancelling shows the hint in Text6 and leaves musiclink and OptionSet.ini byte for byte
        // as before.
        onDialog([](QFileDialog* d) { d->reject(); });
        ring->Command6->click();
        QCOMPARE(ring->Text6->text(), QStringLiteral("您未选择任何音乐或声音文件，请重新选择！"));
        QCOMPARE(Pubstr::musiclink, before);
        QCOMPARE(readFile(ini), iniBefore);

        // The chosen name contains a space, and the whole path must come back unchanged.
        const QString chosen = Pubstr::inAppPath(QStringLiteral("my bell.wav"));
        QVERIFY(QFile::copy(Pubstr::inAppPath(QStringLiteral("clock.wav")), chosen));
        onDialog([chosen](QFileDialog* d) {
            d->setDirectory(QFileInfo(chosen).path());
            if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(QFileInfo(chosen).fileName());
            // accept is queued, so it runs after act returns and the dialog closes inside its own
            // loop.
            QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
        });
        ring->Command6->click();
        QCOMPARE(ring->Text6->text(), chosen);
        QCOMPARE(Pubstr::musiclink, chosen);
        QVERIFY(readFile(ini).contains(QByteArray(QByteArray("musiclink=") + chosen.toUtf8())));
        // Only the in-memory musiclink is put back; the ini keeps the chosen file.
        Pubstr::musiclink = before;
    }

    // The real player with no sound device: plays nothing, shows nothing, goes on.
    void realPlayer() {
        // Clearing the hook lets sound::play use the real player. It returns true for an existing
        // file and false for a missing one.
        sound::setPlayHook({});
        QVERIFY(sound::play(Pubstr::inAppPath(QStringLiteral("clock.wav"))));
        QVERIFY(!sound::play(Pubstr::inAppPath(QStringLiteral("missing.wav"))));
        QTest::qWait(300);
        sound::close();
        // The recording hook is put back for any test that runs after this one.
        sound::setPlayHook([this](const QString& path) {
            m_played << path;
            return true;
        });
    }

    // Pictures of the first four tabs for a look at the window: VARNELO_SCREENSHOTS=<folder>.
    void screenshots() {
        const QString folder = qEnvironmentVariable("VARNELO_SCREENSHOTS");
        if (folder.isEmpty()) QSKIP("VARNELO_SCREENSHOTS names no folder");
        PriceRing* ring =
            freshRing(true, QStringLiteral("user@example.cn"), mobile, QStringLiteral("abc123"));
        // The window is filled with quotes, one price alert per grid kind and one ticked sound
        // alarm, so each tab has content.
        feedWrites(ring, QStringLiteral("219.10"), QStringLiteral("219.90"), QStringLiteral("1195.50"),
                   QStringLiteral("1198.50"));
        addPriceAlert(ring, QStringLiteral("218.00"), 0, 0, 0);
        addPriceAlert(ring, QStringLiteral("1210"), 1, 1, 1);
        ring->Text[0]->setText(QStringLiteral("220"));
        ring->Check[0]->setChecked(true);
        ring->show();
        for (int tab = 0; tab < 4; ++tab) {
            ring->SSTab1->setCurrentIndex(tab);
            QVERIFY(ring->grab().save(folder + QStringLiteral("/alarm-tab%1.png").arg(tab)));
        }
        // The sound alarm is unticked again, so no alarm stays pending in the window.
        ring->Check[0]->setChecked(false);
    }

    void cleanupTestCase() {
        // Deleting the window stops its timers before the servers in the members are destroyed.
        if (Form* ring = windows::find(typeid(PriceRing))) delete ring;
        setMsgBoxHook({});
    }
};

// QTEST_MAIN gives a full QApplication, which the widgets and dialogs here need.
QTEST_MAIN(TstPriceRing)
#include "tst_pricering.moc"
