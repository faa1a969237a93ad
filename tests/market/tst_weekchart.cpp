// The week chart files and the chart list's rules: reading, creating and
// replacing the files, the chart rows, the overlay ratio and the status texts
// of the first transfer.

#include "../support/Files.h"
#include "market/ChartList.h"
#include "market/WeekChart.h"
#include "runtime/Pubstr.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>

namespace {
qint64 local(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        .toMSecsSinceEpoch();
}
} // namespace

class TstWeekChart : public QObject {
    Q_OBJECT
    QTemporaryDir m_folder;

private Q_SLOTS:
    // Sets the time zone before anything converts a time, and points the application path at a
    // scratch folder so that every week chart file the tests create or replace lives under it.
    void initTestCase() {
        // A zone with summer time, so that the conversion of wall-clock times is put to the test.
        qputenv("TZ", "Europe/Berlin");
        // Makes the C runtime reread TZ; without it the zone set just above need not take effect
        // for local-time conversions.
        tzset();
        QVERIFY(m_folder.isValid());
        Pubstr::setAppPath(m_folder.path());
    }

    // Each line is parsed on its own. An empty time means the line must give no point. The rows
    // show that blanks around fields are dropped, that slashes, one-digit fields and missing
    // seconds are accepted ("2009/12/1 9:05" reads as 09:05:00), and that only a plain signed
    // decimal counts as a value, so "1e5" and "1.2.3" are rejected.
    void lineTable_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("time"); // empty: no point
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << QByteArray("2009-12-21 14:05:00;227.31") << "2009-12-21 14:05:00" << 227.31;
        QTest::newRow("third field") << QByteArray("2009-12-21 14:05:00;227.31;x") << "2009-12-21 14:05:00"
                                     << 227.31;
        QTest::newRow("no separator") << QByteArray("2009-12-21 14:05:00") << "" << 0.0;
        QTest::newRow("no date") << QByteArray("abc;227.31") << "" << 0.0;
        QTest::newRow("no number") << QByteArray("2009-12-21 14:05:00;abc") << "" << 0.0;
        QTest::newRow("empty") << QByteArray("") << "" << 0.0;
        QTest::newRow("blanks and sign")
            << QByteArray(" 2009-12-21 14:05:00 ; -1.5 ") << "2009-12-21 14:05:00" << -1.5;
        QTest::newRow("two points") << QByteArray("2009-12-21 14:05:00;1.2.3") << "" << 0.0;
        QTest::newRow("exponent") << QByteArray("2009-12-21 14:05:00;1e5") << "" << 0.0;
        QTest::newRow("month 13") << QByteArray("2009-13-01 00:00:00;1") << "" << 0.0;
        // 2009 is not a leap year, so 29 February must be rejected, while the 2008 row below must
        // be accepted.
        QTest::newRow("29 February 2009") << QByteArray("2009-02-29 00:00:00;1") << "" << 0.0;
        QTest::newRow("29 February 2008")
            << QByteArray("2008-02-29 23:59:59;1") << "2008-02-29 23:59:59" << 1.0;
        QTest::newRow("short parts") << QByteArray("2009/12/1 9:05;2") << "2009-12-01 09:05:00" << 2.0;
        QTest::newRow("summer time") << QByteArray("2009-07-01 12:00:00;3") << "2009-07-01 12:00:00" << 3.0;
        // In Europe/Berlin the clocks jumped from 02:00 to 03:00 on this day, so these two rows
        // are the last second before the change and the first after it.
        QTest::newRow("winter time") << QByteArray("2009-03-29 01:59:59;4") << "2009-03-29 01:59:59" << 4.0;
        QTest::newRow("after the change")
            << QByteArray("2009-03-29 03:00:00;5") << "2009-03-29 03:00:00" << 5.0;
    }
    // Appends CR LF because lines end only at CR, and compares the time against the local()
    // conversion of the expected text.
    void lineTable() {
        QFETCH(QByteArray, line);
        QFETCH(QString, time);
        QFETCH(double, value);
        const auto points = weekchart::parseWeekPoints(QByteArray(line + "\r\n"));
        if (time.isEmpty()) {
            QCOMPARE(points.size(), size_t(0));
            return;
        }
        QCOMPARE(points.size(), size_t(1));
        QCOMPARE(points[0].msecs, local(time.toLatin1().constData()));
        QCOMPARE(points[0].value, value);
    }

    // Lines end at CR, alone or followed by LF. A lone LF does not end a line, so "a\nb\n" is one
    // line that fails to parse and gives nothing. A last line without an ending still counts. Bad
    // and empty lines are skipped. Points keep file order and repeats: b, a, b, c gives 2, 1, 2,
    // 3. A body of just CR LF, which is what a newly created file holds, gives no points.
    void lineEnds_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<double>>("values");
        const QByteArray a = "2009-12-21 14:05:00;1", b = "2009-12-21 14:07:00;2",
                         c = "2009-12-21 14:06:00;3";
        QTest::newRow("CR LF") << a + "\r\n" + b + "\r\n" << QList<double>{1, 2};
        QTest::newRow("lone CR") << a + "\r" + b << QList<double>{1, 2};
        QTest::newRow("LF only is one line") << a + "\n" + b + "\n" << QList<double>{};
        QTest::newRow("bad line between") << a + "\r\nxyz;1\r\n\r\n" + b << QList<double>{1, 2};
        QTest::newRow("file order, repeats kept")
            << b + "\r\n" + a + "\r\n" + b + "\r\n" + c << QList<double>{2, 1, 2, 3};
        QTest::newRow("just created") << QByteArray("\r\n") << QList<double>{};
    }
    void lineEnds() {
        QFETCH(QByteArray, body);
        QFETCH(QList<double>, values);
        QList<double> got;
        for (const auto& p : weekchart::parseWeekPoints(body))
            got.append(p.value);
        QCOMPARE(got, values);
    }

    // A file that runs through both clock changes of a year, in file order and back again: each
    // line reads as that line read on its own.
    void clockChanges() {
        // The stamps are generated in UTC only to produce text, so they include local times inside
        // the skipped spring hour and the repeated autumn hour. A step of 1170 s (19 min 30 s)
        // varies the minutes and seconds. The third day, 29 March after October, runs the file
        // back in time. Each parsed point must equal parseWeekTime of its own line alone, so no
        // result may depend on earlier lines. value_or(-1) turns a rejected line into a mismatch.
        QByteArray body;
        QList<QByteArray> times;
        for (const QDate day : {QDate(2009, 3, 28), QDate(2009, 10, 24), QDate(2009, 3, 29)}) {
            for (QDateTime t(day, QTime(0, 0), Qt::UTC); t.date() < day.addDays(2); t = t.addSecs(1170)) {
                const QByteArray text = t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
                times.append(text);
                body += text + ";1\r\n";
            }
        }
        const auto points = weekchart::parseWeekPoints(body);
        QCOMPARE(points.size(), size_t(times.size()));
        for (qsizetype i = 0; i < times.size(); ++i)
            QCOMPARE(points[size_t(i)].msecs, weekchart::parseWeekTime(times[i]).value_or(-1));
        // This span crosses the autumn change, when the clocks went back one hour, so 04:00 to
        // 04:00 is 25 real hours, which is 90,000,000 ms.
        QCOMPARE(weekchart::parseWeekTime("2009-10-25 04:00:00").value_or(0) -
                     weekchart::parseWeekTime("2009-10-24 04:00:00").value_or(0),
                 qint64(25 * 3600 * 1000));
    }

    // The chart folder is removed first, so ensureWeekFiles must recreate it together with one
    // file per code, each holding just CR LF. The path is the app path, then "/charts/", then the
    // code followed by "week.csv".
    void ensureAndSave() {
        const QString folder = weekchart::folderPath();
        QDir(folder).removeRecursively();
        QVERIFY(weekchart::ensureWeekFiles());
        for (const char* code : weekchart::codes)
            QCOMPARE(readFile(weekchart::filePath(QString::fromLatin1(code))), QByteArray("\r\n"));
        QCOMPARE(weekchart::filePath(QStringLiteral("dini")), m_folder.path() + "/charts/diniweek.csv");

        // An existing file is never emptied; a download replaces it whole and adds CR LF.
        QVERIFY(
            writeFile(weekchart::filePath(QStringLiteral("dini")), "2009-12-21 14:05:00;76.5\r\nmore\r\n"));
        // A second call must leave a file that already exists untouched.
        QVERIFY(weekchart::ensureWeekFiles());
        QCOMPARE(readFile(weekchart::filePath(QStringLiteral("dini"))),
                 QByteArray("2009-12-21 14:05:00;76.5\r\nmore\r\n"));
        // The download text is written whole and CR LF is appended even when it already ends in
        // one. The file then ends in an empty line, which the reader skips, so two points come
        // back.
        QVERIFY(weekchart::saveWeekDownload(QStringLiteral("dini"),
                                            "2009-12-21 14:05:00;1\r\n2009-12-21 14:06:00;2\r\n"));
        QCOMPARE(readFile(weekchart::filePath(QStringLiteral("dini"))),
                 QByteArray("2009-12-21 14:05:00;1\r\n2009-12-21 14:06:00;2\r\n\r\n"));
        QCOMPARE(weekchart::readWeekPoints(QStringLiteral("dini")).size(), size_t(2));
        // Text ending with a lone LF is stored as given, plus CR LF.
        QVERIFY(weekchart::saveWeekDownload(QStringLiteral("dini"), "x\ny"));
        QCOMPARE(readFile(weekchart::filePath(QStringLiteral("dini"))), QByteArray("x\ny\r\n"));

        // A file that is gone reads as no points.
        QFile::remove(weekchart::filePath(QStringLiteral("nymex")));
        // A missing file reads as zero points, not as an error.
        QCOMPARE(weekchart::readWeekPoints(QStringLiteral("nymex")).size(), size_t(0));
    }

    // The tag of each row is its index into chartlist::rows(), so these rows must stay in the
    // list's order. Only the dini and nymex rows have margin 0.1 and no overlay.
    void chartRows_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<uint>("colour");
        QTest::addColumn<double>("margin");
        QTest::addColumn<bool>("overlays");
        QTest::newRow("0") << "工商银行本币金"
                           << "icbccny"
                           << "工商银行纸黄金价格走势图" << 255u << 1.0 << true;
        QTest::newRow("1") << "工商银行美元金"
                           << "icbcusd"
                           << "工商银行美元金价格走势图" << 255u << 1.0 << true;
        QTest::newRow("2") << "建设银行AU9995"
                           << "ccb95"
                           << "建设银行AU95价格走势图" << 10174477u << 1.0 << true;
        QTest::newRow("3") << "建设银行AU9999"
                           << "ccb99"
                           << "建设银行AU99价格走势图" << 10174477u << 1.0 << true;
        QTest::newRow("4") << "中国银行本币金"
                           << "boccny"
                           << "中国银行纸黄金价格走势图" << 3350439u << 1.0 << true;
        QTest::newRow("5") << "中国银行美元金"
                           << "bocusd"
                           << "中国银行美元金价格走势图" << 3350439u << 1.0 << true;
        QTest::newRow("6") << "国际报价本币金"
                           << "guojicny"
                           << "国际纸黄金价格走势图" << 255u << 1.0 << true;
        QTest::newRow("7") << "国际报价美元金"
                           << "guojiusd"
                           << "国际美元金价格走势图" << 255u << 1.0 << true;
        QTest::newRow("8") << "美元指数"
                           << "dini"
                           << "美元指数走势图" << 255u << 0.1 << false;
        QTest::newRow("9") << "原油价格"
                           << "nymex"
                           << "原油价格走势图" << 255u << 0.1 << false;
    }
    void chartRows() {
        QFETCH(QString, item);
        QFETCH(QString, code);
        QFETCH(QString, title);
        QFETCH(uint, colour);
        QFETCH(double, margin);
        QFETCH(bool, overlays);
        // Reads the row by its position, then requires the item, title and code lookups to return
        // that very row object, so each of the three keys picks out exactly one row.
        const int index = QString::fromLatin1(QTest::currentDataTag()).toInt();
        const chartlist::ChartRow& row = chartlist::rows()[size_t(index)];
        QCOMPARE(QString::fromUtf16(row.item), item);
        QCOMPARE(QString::fromLatin1(row.code), code);
        QCOMPARE(QString::fromUtf16(row.title), title);
        QCOMPARE(row.colour, colour);
        QCOMPARE(row.margin, margin);
        QCOMPARE(row.overlays, overlays);
        QCOMPARE(chartlist::rowByItem(item), &row);
        QCOMPARE(chartlist::rowByTitle(title), &row);
        QCOMPARE(chartlist::rowByCode(code), &row);
    }

    // icbcCnyOpen is a global in Pubstr. With no value set, the ratio is "0.00000". With 215.30
    // and a current price of "76.543", 215.30 / 76.543 ≈ 2.812798, which gives "2.81280" to five
    // places. overlayValue multiplies and rounds to two places: 76.60 × 2.8128 = 215.46048, which
    // gives 215.46.
    void overlayRatio() {
        const QString icbc = QStringLiteral("工商银行纸黄金价格走势图");
        Pubstr::icbcCnyOpen = QVariant();
        QCOMPARE(chartlist::overlayRatio(icbc, QStringLiteral("76.543")), QStringLiteral("0.00000"));
        Pubstr::icbcCnyOpen = 215.30;
        const QString ratio = chartlist::overlayRatio(icbc, QStringLiteral("76.543"));
        QCOMPARE(ratio, QStringLiteral("2.81280"));
        QCOMPARE(chartlist::overlayValue(ratio, 76.60), 215.46);
        QCOMPARE(chartlist::overlayTip(ratio), QStringLiteral("同比放大2.81280倍用于比较"));
        // An empty, zero or unreadable current price gives the zero ratio instead of a division by
        // zero.
        for (const char* bad : {"", "0", "abc", "0.000"})
            QCOMPARE(chartlist::overlayRatio(icbc, QString::fromLatin1(bad)), QStringLiteral("0.00000"));
        // The international dollar chart takes its own opening; the index charts take 1.
        Pubstr::guojiUsdOpen = 1100.0;
        // 1100 / 80 = 13.75, which gives "13.75000".
        QCOMPARE(chartlist::overlayRatio(QStringLiteral("国际美元金价格走势图"), QStringLiteral("80")),
                 QStringLiteral("13.75000"));
        // An index chart gets "1" whatever the current text, even a null one, and overlayValue
        // still rounds to two places (76.543 becomes 76.54).
        QCOMPARE(chartlist::overlayRatio(QStringLiteral("美元指数走势图"), QString()), QStringLiteral("1"));
        QCOMPARE(chartlist::overlayValue(QStringLiteral("1"), 76.543), 76.54);
    }

    // States 0 to 8 cycle through one, two and three dots (state % 3 + 1 dots), and 9 to 12 have
    // fixed texts. The last of these ends in a blank that must be kept. A null text marks states
    // with no value, meaning the status stays unchanged.
    void transferStates_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text"); // null: unchanged
        const QString one = QStringLiteral("数据获取中."), two = QStringLiteral("数据获取中.."),
                      three = QStringLiteral("数据获取中...");
        const QString texts[] = {one,
                                 two,
                                 three,
                                 one,
                                 two,
                                 three,
                                 one,
                                 two,
                                 three,
                                 QStringLiteral("状态:正在解除与主机的连接。"),
                                 QStringLiteral("状态:已成功地与主机解除了连接。"),
                                 QStringLiteral("状态:通讯时出现了错误。"),
                                 QStringLiteral("状态:该请求已经完成，并且所有数据均已接收到。 ")};
        for (int s = 0; s <= 12; ++s)
            QTest::addRow("%d", s) << s << texts[s];
        QTest::newRow("13") << 13 << QString();
        QTest::newRow("-1") << -1 << QString();
    }
    // isNull, not isEmpty, decides whether a value is expected, so an empty text could never stand
    // for a state without a value.
    void transferStates() {
        QFETCH(int, state);
        QFETCH(QString, text);
        const auto got = chartlist::transferStateText(state);
        QCOMPARE(got.has_value(), !text.isNull());
        if (got) QCOMPARE(*got, text);
    }
};

QTEST_GUILESS_MAIN(TstWeekChart)
#include "tst_weekchart.moc"
