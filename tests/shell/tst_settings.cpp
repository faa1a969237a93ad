// The start-up settings pass: the default file, and the repair of each
// checked key in the shared value and in the file.

#include "../support/Files.h"
#include "runtime/Pubstr.h"
#include "shell/SettingsFile.h"
#include "shell/StartupSettings.h"
#include "shell/clsIniOp.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The default text with one key's line replaced (or dropped when value is null).
QByteArray withKey(const QByteArray& section, const QByteArray& key, const QByteArray& value) {
    // Splitting on LF alone leaves each line's CR in place, so untouched lines keep their CR LF
    // ending when the list is joined back at the end.
    QList<QByteArray> lines = settingsfile::defaultText().split('\n');
    QByteArray current;
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming drops that CR and any blanks, so the section and key tests below compare bare
        // text.
        const QByteArray line = lines[i].trimmed();
        // A header such as [PersonSet] gives PersonSet: mid skips the opening bracket and takes
        // size minus two characters, which leaves out the closing one.
        if (line.startsWith('[')) current = line.mid(1, line.size() - 2);
        // Matching key plus '=' keeps bank from hitting banklogo= or banks=. The section check
        // keeps a key of the same name in another section, such as linknum, out of reach.
        if (current == section && line.startsWith(QByteArray(key + '='))) {
            // A null array drops the line. An empty but non-null one, as the empty rows pass,
            // writes key= with no value.
            if (value.isNull())
                lines.removeAt(i);
            else
                lines[i] = key + '=' + value + '\r';
            // Only the first matching line is touched. A key the default text lacks leaves the
            // text unchanged.
            break;
        }
    }
    return lines.join('\n');
}
// Reads one key back through the program's own INI reader. <missing> comes back when the key is
// absent, so a dropped line cannot pass for an empty value.
QString valueIn(const QString& file, const QString& section, const QString& key) {
    clsIniOp ini;
    ini.setInipath(file);
    return ini.Getstr(section, key, QStringLiteral("<missing>"));
}
} // namespace

class TstSettings : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString settingsPath() const { return m_dir.filePath(QStringLiteral("OptionSet.ini")); }

    // Runs the read-and-repair pass on the settings file in the test folder and returns every
    // caption it reported, in order.
    QStringList run() {
        clsIniOp ini;
        ini.setInipath(settingsPath());
        QStringList captions;
        readAndRepairSettings(ini, [&](const QString& c) { captions << c; });
        return captions;
    }

private Q_SLOTS:
    // The program's folder points at the test folder, and the settings file is removed so each
    // test starts without one.
    void init() {
        Pubstr::setAppPath(m_dir.path());
        QFile::remove(settingsPath());
    }

    void defaultFileIsWrittenOnceThenCompleted() {
        // writeStartupFiles lays down the default settings text and update.ini when there is no
        // settings file.
        writeStartupFiles();
        const QByteArray text = readFile(settingsPath());
        QVERIFY(text.startsWith("[Position]\r\nmainx=800\r\n"));
        QVERIFY(text.endsWith("linknum=0\r\nbank=\r\n"));
        // 54 CR LF pairs: every line of the default text ends with CR LF, the last one included.
        QCOMPARE(text.count("\r\n"), 54);
        QCOMPARE(readFile(m_dir.filePath(QStringLiteral("update.ini"))),
                 QByteArray("[BaseInfo]\r\nupdate.ini=1.6\r\n"));

        const QStringList captions = run();
        QCOMPARE(captions.last(), QStringLiteral("正在检测程序配置..."));
        // The repaired file is the default text plus what the pass writes: minisite after
        // proxypwd, the clock.wav path in the program folder into musiclink, and linknum and
        // qidong lines after it.
        QByteArray expected = settingsfile::defaultText();
        expected.replace("proxypwd=\r\n", "proxypwd=\r\nminisite=0\r\n");
        expected.replace("musiclink=\r\n",
                         QByteArray("musiclink=" + m_dir.filePath(QStringLiteral("clock.wav")).toUtf8() +
                                    "\r\nlinknum=0\r\nqidong=0\r\n"));
        QCOMPARE(readFile(settingsPath()), expected);
        // The pass also loads the checked values into Pubstr, here the default alphano and usdcha.
        QCOMPARE(Pubstr::alphano, QStringLiteral("225"));
        QCOMPARE(Pubstr::usdcha, 1.5);

        // An existing file is left alone by the next start's default step.
        writeStartupFiles();
        QCOMPARE(readFile(settingsPath()), expected);
    }

    // Each row stores one value for one key, runs the pass, and gives what the file and the shared
    // value must hold afterwards. Accepted values come back exactly as written; others are
    // replaced, in some rows by the lower-cased text and in most by a fixed value.
    void repairs_data() {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("stored"); // null: the line is missing
        QTest::addColumn<QString>("expected");
        auto row = [](const char* name, const char* sec, const char* key, QByteArray stored,
                      const char* exp) {
            QTest::newRow(name) << QByteArray(sec) << QByteArray(key) << stored << QString::fromUtf8(exp);
        };
        row("pricese 7", "PersonSet", "pricese", "7", "2");
        row("pricese abc", "PersonSet", "pricese", "abc", "2");
        row("pricese empty", "PersonSet", "pricese", "", "2");
        // Blanks around an accepted number survive, because the row expects the text back
        // unchanged.
        row("pricese blanks kept", "PersonSet", "pricese", " 3 ", " 3 ");
        row("datase 4", "PersonSet", "datase", "4", "2");
        row("bank upper case", "PersonSet", "bank", "ICBC", "icbc");
        row("bank missing", "PersonSet", "bank", QByteArray(), "icbc");
        row("showtype 0", "PersonSet", "showtype", "0", "3");
        row("cnycha 3 kept", "PersonSet", "cnycha", "3", "3");
        row("cnycha 0.1 kept", "PersonSet", "cnycha", "0.1", "0.1");
        // 3.01, just above the kept value 3, falls back to 0.4.
        row("cnycha 3.01", "PersonSet", "cnycha", "3.01", "0.4");
        row("usdcha 11", "PersonSet", "usdcha", "11", "1.5");
        row("bgstyle Blue", "PersonSet", "bgstyle", "Blue", "blue");
        row("bgstyle grown kept", "PersonSet", "bgstyle", "grown", "grown");
        row("banklogo 2", "PersonSet", "banklogo", "2", "1");
        row("alwaystop x", "PersonSet", "alwaystop", "x", "1");
        row("minialwaystop 5", "PersonSet", "minialwaystop", "5", "1");
        row("icbcvip 2", "PersonSet", "icbcvip", "2", "0");
        row("trayicon -1", "PersonSet", "trayicon", "-1", "1");
        row("trayprice 9", "PersonSet", "trayprice", "9", "1");
        row("linknum 2", "System", "linknum", "2", "0");
        // The whole numbers 25 and 256 are both replaced by 222, while the text 25.6 is kept as
        // written.
        row("alphano 25", "PersonSet", "alphano", "25", "222");
        row("alphano 256", "PersonSet", "alphano", "256", "222");
        row("alphano 25.6 kept", "PersonSet", "alphano", "25.6", "25.6");
        row("alphano empty", "PersonSet", "alphano", "", "222");
        row("isproxy 3", "PersonSet", "isproxy", "3", "0");
        row("banks guoji", "Cang", "banks", "guoji", "icbccny");
        row("banks guojiusd kept", "Cang", "banks", "guojiusd", "guojiusd");
        row("minisite 7", "PersonSet", "minisite", "7", "0");
        row("qidong 1 kept", "System", "qidong", "1", "1");
        row("qidong x", "System", "qidong", "x", "0");
        // A value holding a byte that is not valid UTF-8 must come out as blue.
        row("non-UTF-8 byte", "PersonSet", "bgstyle", "bl\xffue", "blue");
    }
    void repairs() {
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, stored);
        QFETCH(QString, expected);
        QByteArray text = withKey(section, key, stored);
        // withKey left the text unchanged for these keys, so their line goes right after the
        // section header instead.
        if (key == "minisite" || key == "qidong") {
            // Keys the default text lacks.
            text.replace(QByteArray("[" + section + "]\r\n"),
                         QByteArray("[" + section + "]\r\n" + key + "=" + stored + "\r\n"));
        }
        // Lines the program does not know survive the repair.
        text += "garbage without equals\r\n[Extra]\r\nmine=kept\r\n";
        QFile f(settingsPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The text is written raw, so bytes such as the 0xFF in the last row reach the file
        // unchanged.
        f.write(text);
        f.close();

        run();
        const QString file = settingsPath();
        QCOMPARE(valueIn(file, QString::fromLatin1(section), QString::fromLatin1(key)), expected);
        // usdcha is held in Pubstr as a double. Every other checked key is reached as text through
        // textValue by its name.
        if (key == "usdcha")
            QCOMPARE(Pubstr::usdcha, expected.toDouble());
        else
            QCOMPARE(*textValue(QString::fromLatin1(key)), expected);
        const QByteArray after = readFile(file);
        QVERIFY(after.contains("garbage without equals\r\n[Extra]\r\nmine=kept\r\n"));
        // A run of empty keys from the default text must still be there, in its place, after the
        // pass has written the file back.
        QVERIFY(after.contains("shuliang10=\r\njiage1=\r\n"));
    }

    void repairTouchesOnlyItsKey() {
        QFile f(settingsPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // linknum 2 in [System] needs repair, while trayprice=0 is a valid value and must not be
        // reset to the default's 1.
        f.write(withKey("System", "linknum", "2").replace("trayprice=1", "trayprice=0"));
        f.close();
        run();
        QCOMPARE(Pubstr::linknum, QStringLiteral("0"));
        QCOMPARE(Pubstr::trayprice, QStringLiteral("0"));
        // The [Option] section's linknum is another key.
        QCOMPARE(valueIn(settingsPath(), QStringLiteral("Option"), QStringLiteral("linknum")),
                 QStringLiteral("0"));
    }

    void unreadableNumbersKeepTheirValue() {
        QFile f(settingsPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(withKey("System", "textchange", "abc").replace("textchange=abc", "textchange=abc"));
        f.close();
        // A known starting value lets the check tell a kept value from one overwritten by a parse
        // of abc.
        Pubstr::textchange = 1;
        run();
        // An unreadable number leaves the int16 value as it was, instead of reading it as zero.
        QCOMPARE(Pubstr::textchange, int16_t(1));
    }

    void captionsComeBeforeTheirChecks() {
        writeStartupFiles();
        const QStringList captions = run();
        // There are 16 captions in all, and one of them is reported twice.
        QCOMPARE(captions.first(), QStringLiteral("检测价格更新间隔设置.."));
        QCOMPARE(captions.count(QStringLiteral("检测银行报价设置..")), 2);
        QCOMPARE(captions.size(), 16);
    }
};

QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
