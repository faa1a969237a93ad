// Desktop services: protected secrets, ending programs by name, the autostart
// entry, window opacity and rounded window regions.

#include "platform/Alpha.h"
#include "platform/AutoRun.h"
#include "platform/Process.h"
#include "platform/Protect.h"
#include "platform/Region.h"
#include "shell/clsIniOp.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <array>

// The temporary directory lives as long as the test object, so the configuration folder, the
// settings file and the copied program all sit under it for the whole run and go away with it.
class TstSystem : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase() {
        // Setting XDG_CONFIG_HOME before the first test moves the per-user configuration location
        // into the temporary directory for every test that follows.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toLocal8Bit());
    }

    // The secret mixes a space, an equals sign, a non-ASCII letter and a CJK character, so the
    // round trip covers multi-byte UTF-8 text.
    void protectRoundTrip() {
        const QString secret = QStringLiteral("pa55 wörd=金");
        const auto stored = protect::protect(secret);
        QVERIFY(stored);
        QVERIFY(!stored->contains(QStringLiteral("pa55")));
        // A protected value must carry the DP1: prefix and show no readable piece of the plain
        // text.
        QVERIFY(stored->startsWith(QStringLiteral("DP1:")));
        QCOMPARE(protect::unprotect(*stored), std::optional<QString>(secret));
        // The key file is private to the user.
        QCOMPARE(QFileInfo(protect::keyPath()).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());
        // Two protections of one secret differ (fresh nonce).
        QVERIFY(*protect::protect(secret) != *stored);
    }

    // reveal() gives back unchanged any text that unprotect cannot read, whether plain or prefixed
    // but malformed, so a value stored without protection still reads as itself.
    void protectFallsBackToPlainText() {
        QCOMPARE(protect::reveal(QStringLiteral("plainpass")), QStringLiteral("plainpass"));
        QCOMPARE(protect::reveal(QStringLiteral("DP1:not-base64!")), QStringLiteral("DP1:not-base64!"));
        auto stored = *protect::protect(QStringLiteral("secret"));
        // Swapping the second-to-last character between 'A' and 'B' changes the encoded payload,
        // and unprotect must then refuse it rather than return altered text.
        stored[stored.size() - 2] =
            stored.at(stored.size() - 2) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        QVERIFY(!protect::unprotect(stored)); // tampered: not ours
        // An empty secret protects to an empty string, not to a prefixed text.
        QCOMPARE(protect::protect(QString()), std::optional<QString>(QString()));
    }

    void protectedPasswordFitsTheStore() {
        // The longest password we accept still reads back whole through the settings store.
        const QString longest(protect::maxPlainBytes, QLatin1Char('p'));
        const QString stored = *protect::protect(longest);
        // The protected form must fit settingsValueBytes in UTF-8. Writing it through clsIniOp and
        // reading it back through reveal must then give the whole password with nothing cut off.
        QVERIFY(stored.toUtf8().size() <= settingsValueBytes);
        clsIniOp ini;
        ini.setInipath(m_dir.filePath(QStringLiteral("o.ini")));
        ini.Setstr(QStringLiteral("PersonSet"), QStringLiteral("proxypwd"), stored);
        QCOMPARE(
            protect::reveal(ini.Getstr(QStringLiteral("PersonSet"), QStringLiteral("proxypwd"), QString())),
            longest);
    }

    void closeProcessEndsTheFirstByName() {
        // Two copies of a small program under a name of our own.
        const QString exe = m_dir.filePath(QStringLiteral("vnSleeper"));
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), exe));
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcess first, second;
        first.start(exe, {QStringLiteral("30")});
        QVERIFY(first.waitForStarted());
        QTest::qWait(50);
        second.start(exe, {QStringLiteral("30")});
        QVERIFY(second.waitForStarted());
        QTest::qWait(100);

        // Neither an unknown name nor a full path may match, and neither call may end a copy.
        QVERIFY(!CloseProcess(QStringLiteral("nothing-runs-by-this-name")));
        QVERIFY(!CloseProcess(m_dir.path() + QStringLiteral("/vnSleeper"))); // folder part never matches
        QCOMPARE(second.state(), QProcess::Running);

        // An upper-case name still matches. Of the two copies, the one with the lower process id
        // must end within three seconds.
        QVERIFY(CloseProcess(QStringLiteral("VNSLEEPER"))); // letter case ignored
        const bool firstEnded = first.processId() < second.processId() ? first.waitForFinished(3000)
                                                                       : second.waitForFinished(3000);
        QVERIFY(firstEnded);
        // The copy with the higher id must still be running after the call. It is then killed so
        // that no process outlives the test.
        QProcess& later = first.processId() < second.processId() ? second : first;
        QTest::qWait(100);
        QCOMPARE(later.state(), QProcess::Running);
        later.kill();
        later.waitForFinished();
    }

    // Two calls with true must leave one entry holding exactly one Exec= line, which names this
    // program's executable. Switching off removes the file, and a second switch-off finds nothing
    // to remove.
    void autoRunEntry() {
        SetAutoRun(true);
        SetAutoRun(true);
        QFile f(autoRunEntryPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        QCOMPARE(text.count("Exec="), 1);
        QVERIFY(text.contains(QCoreApplication::applicationFilePath().toUtf8()));
        f.close();
        SetAutoRun(false);
        QVERIFY(!QFile::exists(autoRunEntryPath()));
        SetAutoRun(false); // nothing to remove: nothing happens
    }

    void windowAlpha() {
        QWidget w;
        // Alphas of 256 and -1 are out of range and must leave the widget fully opaque. A null
        // widget is ignored, and 0 and 255 map to 0.0 and 1.0.
        SetWindowAlpha(&w, 256);
        SetWindowAlpha(&w, -1);
        QCOMPARE(w.windowOpacity(), 1.0);
        SetWindowAlpha(nullptr, 100);
        SetWindowAlpha(&w, 0);
        QCOMPARE(w.windowOpacity(), 0.0);
        SetWindowAlpha(&w, 255);
        QCOMPARE(w.windowOpacity(), 1.0);
    }

    void roundedCornersOfNineByNine_data() {
        QTest::addColumn<QSize>("size");
        // An odd size, an even size and a small one, so the corner masks are checked at both
        // parities and near the minimum.
        QTest::newRow("popup") << QSize(601, 431);
        QTest::newRow("larger, even") << QSize(700, 520);
        QTest::newRow("small") << QSize(31, 17);
    }
    // Each corner loses the same three pixels, mirrored: two along the edge row, one in the next.
    void roundedCornersOfNineByNine() {
        QFETCH(QSize, size);
        const QRegion region = roundRectRegion(size.width(), size.height(), 9, 9);
        // Row j and column i count inward from the corner pixel. '#' marks a pixel inside the
        // region and '.' marks one cut away.
        const char* const corner[] = {"..###", ".####", "#####", "#####", "#####"};
        const int r = size.width() - 1, b = size.height() - 1;
        // Each tuple holds a corner pixel and the step directions that lead inward from it. The
        // steps are -1 at the right and bottom edges, so one mask serves all four corners
        // mirrored.
        for (const auto& [x0, y0, sx, sy] : {std::array{0, 0, 1, 1}, std::array{r, 0, -1, 1},
                                             std::array{0, b, 1, -1}, std::array{r, b, -1, -1}})
            for (int j = 0; j < 5; ++j)
                for (int i = 0; i < 5; ++i) {
                    const QPoint p(x0 + sx * i, y0 + sy * j);
                    QVERIFY2(region.contains(p) == (corner[j][i] == '#'),
                             qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
                }
        // The rectangles of a QRegion do not overlap, so their areas add up to the pixel count.
        // With three pixels cut at each corner, 601×431 must give 259031 − 12 = 259019.
        int area = 0;
        for (const QRect& rect : region)
            area += rect.width() * rect.height();
        QCOMPARE(area, size.width() * size.height() - 12);
    }
};

// QTEST_MAIN creates a QApplication, which the widget tests need.
QTEST_MAIN(TstSystem)
#include "tst_system.moc"
