// Week-chart ticks: the run counter, the line format, the ten files of a point,
// and files that stay whole when the writer is killed at any moment.

#include "../support/Files.h"
#include "feed/WeekTick.h"
#include "runtime/Pubstr.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// Fixture for the week-chart ticks; each test function gets a new temporary folder that holds an
// empty charts subfolder, so no test sees files written by another.
class TstWeekTick : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // Path of the charts subfolder; valid only after init() has made m_dir, which Qt Test runs
    // before every test function.
    QString charts() const { return m_dir->filePath(QStringLiteral("charts")); }

private Q_SLOTS:
    void init() {
        // Replacing the pointer destroys the previous QTemporaryDir, which removes that folder and
        // all chart files a previous test wrote.
        m_dir = std::make_unique<QTemporaryDir>();
        QDir(m_dir->path()).mkdir(QStringLiteral("charts"));
    }

    // Each row gives a code and the runs, counted from 1 with the counter starting at 1, on which
    // countRun reports a point: code 1 every 24th run, code 4 every 4th, code 5 every 2nd, and an
    // unknown code none.
    void pointsFallOnEveryNthRun_data() {
        QTest::addColumn<QString>("pricese");
        QTest::addColumn<QList<int>>("dueRuns");
        QTest::newRow("5 s") << "1" << QList<int>{24, 48, 72};
        QTest::newRow("30 s") << "4" << QList<int>{4, 8, 12};
        QTest::newRow("60 s") << "5" << QList<int>{2, 4, 6};
        QTest::newRow("unknown code") << "9" << QList<int>{};
    }
    void pointsFallOnEveryNthRun() {
        QFETCH(QString, pricese);
        QFETCH(QList<int>, dueRuns);
        // countRun takes the counter by reference and advances it on each call, so one variable
        // has to carry over from call to call.
        int32_t counter = 1;
        QList<int> due;
        // The loop stops at the last expected run, or at 72 when none is expected, so a true
        // result after that run goes unchecked.
        for (int run = 1; run <= (dueRuns.isEmpty() ? 72 : dueRuns.last()); ++run)
            if (weektick::countRun(counter, pricese)) due << run;
        QCOMPARE(due, dueRuns);
    }

    // A shorter interval than the counter has reached: the point comes at once, then every N runs.
    void intervalChangeNeverStopsThePoints() {
        // Ten runs under code 1 stay short of its 24-run interval, so no point resets the counter
        // and it ends at 1 + 10 = 11.
        int32_t counter = 1;
        for (int run = 0; run < 10; ++run)
            weektick::countRun(counter, QStringLiteral("1"));
        QCOMPARE(counter, 11);
        // At 11 the counter is already past code 5's interval of 2, so this call is due, and the
        // due calls then alternate with calls that are not due.
        QVERIFY(weektick::countRun(counter, QStringLiteral("5")));
        QVERIFY(!weektick::countRun(counter, QStringLiteral("5")));
        QVERIFY(weektick::countRun(counter, QStringLiteral("5")));
    }

    void appendsLinesInFormat() {
        // The file already holds one line; the append must keep it and add a second line, also
        // ended with CRLF.
        const QString file = charts() + QStringLiteral("/icbccnyweek.csv");
        writeFile(file, "2009-12-21 14:00:00;227.1\r\n");
        const QDateTime at(QDate(2009, 12, 21), QTime(14, 5, 0));
        QVERIFY(weektick::appendWeekTick(charts(), QStringLiteral("icbccny"), at, QStringLiteral("227.3")));
        // No file exists for this code yet: the call creates it, and an empty price still gives a
        // line that ends at the semicolon.
        QVERIFY(weektick::appendWeekTick(charts(), QStringLiteral("boccny"), at, QString()));
        QCOMPARE(readFile(file), QByteArray("2009-12-21 14:00:00;227.1\r\n2009-12-21 14:05:00;227.3\r\n"));
        QCOMPARE(readFile(charts() + QStringLiteral("/boccnyweek.csv")),
                 QByteArray("2009-12-21 14:05:00;\r\n"));
    }

    void lostLinesAreQuiet() {
        const QDateTime at = QDateTime::currentDateTime();
        // A charts folder that does not exist makes the append return false without creating that
        // folder.
        QVERIFY(!weektick::appendWeekTick(m_dir->filePath(QStringLiteral("missing")), QStringLiteral("dini"),
                                          at, QStringLiteral("1")));
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("missing"))));
        // A file that cannot be written loses its line; the other files of the point still get theirs.
        QVERIFY(QDir(charts()).mkdir(QStringLiteral("diniweek.csv")));
        weektick::appendPoint(charts(), at);
        QVERIFY(QFileInfo(charts() + QStringLiteral("/diniweek.csv")).isDir());
        // Ten files less the blocked one leaves nine regular files; the directory is not counted
        // because of QDir::Files.
        QCOMPARE(QDir(charts()).entryList(QDir::Files).size(), 9);
    }

    void aPointWritesAllTenFiles() {
        using namespace Pubstr;
        // The point takes its values from the shared Pubstr globals and quotes; an empty QVariant
        // for bocUsd must give an empty value, not a zero.
        icbcCny = 227.35;
        guojiUsd = 1097.95;
        bocUsd = QVariant();
        instrumentQuote(QStringLiteral("dini"))->price = QStringLiteral("77.860");
        instrumentQuote(QStringLiteral("dini"))->time = QStringLiteral("2009-12-21 15:00:00");
        instrumentQuote(QStringLiteral("nymex"))->price = QStringLiteral("73.36");
        instrumentQuote(QStringLiteral("nymex"))->time = QStringLiteral("closed");
        const QDateTime now(QDate(2026, 1, 2), QTime(3, 4, 5));
        weektick::appendPoint(charts(), now);
        QCOMPARE(QDir(charts()).entryList(QDir::Files).size(), 10);
        // One whole line: the time stamp, a semicolon, the captured value and CRLF; on a mismatch
        // the lambda returns a marker holding the file text, so the failure shows what was
        // written.
        const QRegularExpression line(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d;(.*)\\r\\n$"));
        auto value = [&](const char* code) {
            const QString text = QString::fromUtf8(
                readFile(charts() + QLatin1Char('/') + QLatin1String(code) + QStringLiteral("week.csv")));
            const auto m = line.match(text);
            return m.hasMatch() ? m.captured(1) : QStringLiteral("<bad line: %1>").arg(text);
        };
        QCOMPARE(value("icbccny"), QStringLiteral("227.35"));
        QCOMPARE(value("guojiusd"), QStringLiteral("1097.95"));
        QCOMPARE(value("bocusd"), QString());
        QCOMPARE(value("dini"), QStringLiteral("77.860")); // as received
        // The line carries the quote's own time, not the time passed to appendPoint.
        QCOMPARE(readFile(charts() + QStringLiteral("/diniweek.csv")),
                 QByteArray("2009-12-21 15:00:00;77.860\r\n"));
        // A quote time that is no date: the point carries the time of the tick.
        QCOMPARE(readFile(charts() + QStringLiteral("/nymexweek.csv")),
                 QByteArray("2026-01-02 03:04:05;73.36\r\n"));
    }

    // Killed at any moment, the writer leaves the file as it was before or after one append.
    void fileSurvivesAKill() {
        const QString file = charts() + QStringLiteral("/icbccnyweek.csv");
        // Only whole lines are allowed, and there may be none, so a line cut short by the kill
        // fails the match; the writer's values, 227 plus hundredths, fit the digits and dots.
        const QRegularExpression whole(
            QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d;[0-9.]+\\r\\n)*$"));
        qsizetype lastLines = 0;
        for (int round = 0; round < 25; ++round) {
            QProcess writer;
            // VARNELO_BIN_DIR is a macro given at build time; each round starts the writer again
            // on the same file, so lines pile up over the rounds.
            writer.start(QStringLiteral(VARNELO_BIN_DIR "/tests/feed/weektick_writer"),
                         {charts(), QStringLiteral("icbccny")});
            QVERIFY(writer.waitForStarted());
            // The writer prints ready before its first append, so the kill can only fall inside
            // the loop of appends.
            QVERIFY(writer.waitForReadyRead(10000));
            // bounded(2, 40) leaves out 40, so the kill comes 2 to 39 ms after ready, at a
            // different moment of an append each round.
            QTest::qWait(int(QRandomGenerator::global()->bounded(2, 40)));
            ::kill(pid_t(writer.processId()), SIGKILL);
            QVERIFY(writer.waitForFinished(10000));
            const QString text = QString::fromLatin1(readFile(file));
            QVERIFY2(whole.match(text).hasMatch(), qPrintable(text.right(80)));
            const qsizetype count = text.count(QStringLiteral("\r\n"));
            // A round may add lines but never lose one that an earlier round left.
            QVERIFY(count >= lastLines);
            lastLines = count;
        }
        // At least one append has to land in the 25 rounds, or the test would pass on a file that
        // was never written.
        QVERIFY(lastLines > 0);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, without widgets.
QTEST_GUILESS_MAIN(TstWeekTick)
#include "tst_weektick.moc"
