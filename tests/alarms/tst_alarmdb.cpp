// The alarm database file and its connection module, and the trade-journal record.

#include "AlarmFixture.h"
#include "alarms/AlarmDb.h"
#include "alarms/DbFunc.h"
#include "alarms/DealDo.h"
#include "tests/support/Files.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

// Counts calls to the failure handler installed in init, so tests can assert how many connection
// failures were reported.
int failures = 0;
void countFailure() {
    ++failures;
}

// Child mode: a statement on the folder given, with the real failure handler. A timer answers
// the message box, printing its text and buttons first.
int runChild(int argc, char** argv) {
    // Uses the real failure handler rather than countFailure. The single-shot timer only fires
    // once an event loop runs, which the message box's own loop provides while it is shown.
    QApplication app(argc, argv);
    Pubstr::setAppPath(QString::fromLocal8Bit(argv[2]));
    QTimer::singleShot(100, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                std::printf("%s|%d\n", box->text().toUtf8().constData(), int(box->standardButtons()));
                std::fflush(stdout);
                box->button(QMessageBox::Ok)->click();
            }
        }
    });
    // The folder holds no database, so this call should show the box and end the process. The
    // parent expects "went on" never to be printed.
    DbFunc::ExecSql(alarmdb::setEmail, {QStringLiteral("x")});
    std::printf("went on\n");
    return 0;
}

} // namespace

class TstAlarmDb : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        // Reset before every test function so failure counts never carry over between tests.
        failures = 0;
        DbFunc::setFailureHandler(&countFailure);
    }

    // Checks the delivered file's table names and column order, and that EmailMobile holds exactly
    // one row of three empty fields ("||").
    void deliveredFileHoldsTheSchema() {
        AlarmFolder folder;
        QCOMPARE(
            AlarmFolder::rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT "
                                             "LIKE 'sqlite_%' ORDER BY name")),
            QStringList({"DealRecord", "EmailMobile", "SendPrice", "Timesend"}));
        const auto columns = [](const QString& table) {
            QStringList names;
            for (const QString& row :
                 AlarmFolder::rows(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}))
                names << row;
            return names.join(u',');
        };
        QCOMPARE(columns(QStringLiteral("SendPrice")),
                 QStringLiteral("Id,Moneytype,Inorout,Price,Mailorsms,Isdel"));
        QCOMPARE(columns(QStringLiteral("Timesend")), QStringLiteral("Id,Stime,Mailorsms,Status"));
        QCOMPARE(columns(QStringLiteral("EmailMobile")), QStringLiteral("Email,Mobile,MobiPass"));
        QCOMPARE(columns(QStringLiteral("DealRecord")),
                 QStringLiteral("J_id,J_datetime,J_inout,J_price,J_many,J_message,J_total,J_note"));
        QCOMPARE(AlarmFolder::rows(QStringLiteral("SELECT * FROM EmailMobile")), QStringList({"||"}));
    }

    // Each statement opens and closes the connection; values are bound, never spliced; an Id
    // that matches no row changes nothing; keys are never reused.
    void statements() {
        AlarmFolder folder;
        // Had the text been spliced into the SQL, it would have ended the statement and dropped
        // SendPrice. Getting it back verbatim as row 1 shows it was bound.
        const QString hostile = QStringLiteral("x'); DROP TABLE SendPrice;--");
        for (const QString& word : {hostile, QStringLiteral("美元金")}) {
            QVERIFY(
                DbFunc::ExecSql(alarmdb::insertPrice, {word, QStringLiteral("买入价低于"), 219.5,
                                                       QStringLiteral("短信报警"), alarmdb::statusActive}));
            // Both connection counters return to zero after every statement, showing each ExecSql
            // opens and closes its own connection.
            QCOMPARE(DbFunc::connOpen, int16_t(0));
            QCOMPARE(DbFunc::connUses, int16_t(0));
        }
        QCOMPARE(AlarmFolder::rows(QStringLiteral("SELECT Id, Moneytype, Price, Isdel FROM SendPrice")),
                 QStringList({"1|" + hostile + "|219.5|正常", "2|美元金|219.5|正常"}));

        // Id 99 matches no row, yet both statements still report success, and the active count
        // stays 2.
        QVERIFY(DbFunc::ExecSql(alarmdb::setPriceStatus, {alarmdb::statusSent, QStringLiteral("99")}));
        QVERIFY(DbFunc::ExecSql(alarmdb::deletePrice, {QStringLiteral("99")}));
        QCOMPARE(AlarmFolder::rows(QStringLiteral("SELECT count(*) FROM SendPrice WHERE Isdel='正常'")),
                 QStringList({"2"}));

        QVERIFY(DbFunc::ExecSql(alarmdb::setPriceStatus, {alarmdb::statusSent, QStringLiteral("2")}));
        QVERIFY(DbFunc::ExecSql(alarmdb::deletePrice, {QStringLiteral("2")}));
        // The new row receives Id 3, not the deleted 2, so keys are never reused.
        QVERIFY(
            DbFunc::ExecSql(alarmdb::insertPrice, {QStringLiteral("本币金"), QStringLiteral("卖出价高于"),
                                                   1.0, QStringLiteral("邮件报警"), alarmdb::statusActive}));
        QCOMPARE(AlarmFolder::rows(QStringLiteral("SELECT Id FROM SendPrice ORDER BY Id")),
                 QStringList({"1", "3"}));
        QCOMPARE(failures, 0);
    }

    void failedStatementReportsFalse() {
        AlarmFolder folder;
        // A statement that fails on an open database returns false without calling the failure
        // handler; only connection failures reach it.
        QVERIFY(!DbFunc::ExecSql(QStringLiteral("UPDATE NoSuchTable SET a = ?"), {1}));
        QCOMPARE(DbFunc::connOpen, int16_t(0));
        QCOMPARE(DbFunc::connUses, int16_t(0));
        QCOMPARE(failures, 0);
    }

    // A missing file is a connection failure, and no file is made; so is a file that is no
    // database, and an empty one (SQLite would take it for a new database and write one into it).
    // The file is left as it was.
    void connectionFailure_data() {
        QTest::addColumn<QByteArray>("content");
        // A null QByteArray marks the "missing" row, where no file is written. The non-null empty
        // array of the next row writes a zero-byte file.
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("zero bytes") << QByteArray("");
        QTest::newRow("not a database")
            << QByteArray("this is not a database file, just text\n").repeated(20);
    }
    void connectionFailure() {
        QFETCH(QByteArray, content);
        AlarmFolder folder(false);
        if (!content.isNull()) QVERIFY(writeFile(DbFunc::dbPath(), content));
        QVERIFY(!DbFunc::ExecSql(alarmdb::setEmail, {QStringLiteral("a@b.c")}));
        // Exactly one failure is reported, and the file's content is checked afterwards to show
        // the failed connection wrote nothing into it.
        QCOMPARE(failures, 1);
        QCOMPARE(DbFunc::connOpen, int16_t(0));
        QCOMPARE(DbFunc::connUses, int16_t(0));
        if (content.isNull())
            QVERIFY(!QFileInfo::exists(DbFunc::dbPath()));
        else
            QCOMPARE(readFile(DbFunc::dbPath()), content);
    }

    // Without a test handler the failure shows its message box and ends the process at once.
    void connectionFailureEndsTheProcess() {
        AlarmFolder folder(false);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        // Runs this same binary in child mode on an empty folder, with the offscreen platform so
        // the message box needs no display.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), folder.dir.path()});
        QVERIFY(child.waitForFinished(30000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        // The output must be exactly the box's text and its Ok-only buttons. Any "went on" line
        // would break the match, which proves the process ended at the failure.
        QCOMPARE(out, QStringLiteral("数据库连接失败|%1\n").arg(int(QMessageBox::Ok)));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY(child.exitCode() != 0);
        QVERIFY(!QFileInfo::exists(DbFunc::dbPath()));
    }

    void dealDo() {
        AlarmFolder folder;
        DealDo deal;
        deal.J_id = 5;
        deal.J_datetime = QStringLiteral(" 2009-12-21 09:05");
        deal.J_inout = QStringLiteral(" 买入 ");
        deal.J_price = 219.5;
        deal.J_many = 10;
        deal.J_message = 1.5;
        deal.J_total = 2195;
        deal.J_note = QStringLiteral(" note ");
        // The row is stored with Id 1 whatever J_id holds. On insert, the direction and note lose
        // their surrounding spaces while the time keeps its leading one.
        QVERIFY(deal.Insert());
        const QString select = QStringLiteral("SELECT * FROM DealRecord");
        QCOMPARE(AlarmFolder::rows(select), QStringList({"1| 2009-12-21 09:05|买入|219.5|10|1.5|2195|note"}));

        deal.J_note = QStringLiteral("  changed");
        // The Id text " 1 " still matches row 1, and this update also trims the stored time.
        QVERIFY(deal.Update(QStringLiteral(" 1 ")));
        QCOMPARE(AlarmFolder::rows(select),
                 QStringList({"1|2009-12-21 09:05|买入|219.5|10|1.5|2195|changed"}));

        deal.J_note = QStringLiteral("elsewhere");
        // Updating Id 7 matches no row yet reports success, and Delete(7) leaves the table as it
        // was.
        QVERIFY(deal.Update(QStringLiteral("7")));
        deal.Delete(7);
        QCOMPARE(AlarmFolder::rows(select),
                 QStringList({"1|2009-12-21 09:05|买入|219.5|10|1.5|2195|changed"}));
        deal.Delete(1);
        QVERIFY(AlarmFolder::rows(select).isEmpty());

        // Init clears all eight fields: texts to empty and numbers to zero.
        deal.Init();
        QVERIFY(deal.J_datetime.isEmpty() && deal.J_inout.isEmpty() && deal.J_note.isEmpty());
        QVERIFY(deal.J_id == 0 && deal.J_price == 0 && deal.J_many == 0 && deal.J_message == 0 &&
                deal.J_total == 0);
    }
};

int main(int argc, char** argv) {
    // Child mode is selected by exactly two arguments, "--child" and a folder; anything else runs
    // the test suite.
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0) return runChild(argc, argv);
    QApplication app(argc, argv);
    TstAlarmDb test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_alarmdb.moc"
