// The bar's face: skin background by skin name, frame and logo blended over
// it by bank, and the net-banking link of the logo.

#include "runtime/Pubstr.h"
#include "shell/BarSkin.h"
#include "shell/Floater.h"
#include "shell/StartUI.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TstBar : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Each test fetches the bar through this helper, so its docking timer is stopped before any
    // picture or link is checked.
    Floater* bar() {
        Floater* f = windows::get<Floater>();
        f->Timer3->stop(); // no docking while the test moves nothing
        return f;
    }

private Q_SLOTS:
    void initTestCase() {
        // Points the application's files, hosts.ini among them, at a fresh temporary directory,
        // and gives Qt a runtime directory there as well.
        Pubstr::setAppPath(m_dir.path());
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toLocal8Bit());
        QFile f(m_dir.filePath(QStringLiteral("hosts.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // These hosts decide the URLs expected in links_data: IcbcVipHost serves the icbc VIP row
        // and each other host serves one bank.
        f.write("[Hosts]\r\nIcbcHost=icbc.test\r\nIcbcVipHost=vip.icbc.test\r\nBocHost=boc.test\r\nCcbHost="
                "ccb.test\r\n");
        Pubstr::trayicon = QStringLiteral("0");
        Pubstr::alphano = QStringLiteral("255");
    }

    void pictures_data() {
        QTest::addColumn<QString>("bgstyle");
        QTest::addColumn<int>("background");
        QTest::addColumn<int>("frame");
        // Each row gives the numbered background bitmap and the numbered frame picture that one
        // skin name selects; the numbers are resource file names.
        QTest::newRow("grown") << "grown" << 101 << 101;
        QTest::newRow("yellow") << "yellow" << 102 << 103;
        QTest::newRow("gold") << "gold" << 103 << 104;
        QTest::newRow("blue") << "blue" << 104 << 105;
        QTest::newRow("green") << "green" << 105 << 106;
        QTest::newRow("black") << "black" << 106 << 102;
        // The capitalised name is expected to give the same pair as blue, 104 and 105.
        QTest::newRow("Blue is not a skin name") << "Blue" << 104 << 105;
    }
    void pictures() {
        QFETCH(QString, bgstyle);
        QFETCH(int, background);
        QFETCH(int, frame);
        QCOMPARE(barskin::backgroundBitmap(bgstyle), background);
        QCOMPARE(barskin::frameImage(bgstyle), frame);
        // Every picture the table names is carried, at the size the bar needs.
        QCOMPARE(QImage(QStringLiteral(":/bitmap/%1.bmp").arg(background)).size(), QSize(275, 45));
        QCOMPARE(QImage(QStringLiteral(":/custom/%1.png").arg(frame)).size(), QSize(21, 41));
    }

    void face_data() {
        QTest::addColumn<QString>("bgstyle");
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("banklogo");
        QTest::addColumn<bool>("logo");
        QTest::newRow("blue icbc") << "blue"
                                   << "icbc"
                                   << "1" << true;
        QTest::newRow("black boc") << "black"
                                   << "boc"
                                   << "1" << true;
        QTest::newRow("green ccb") << "green"
                                   << "ccb"
                                   << "1" << true;
        QTest::newRow("grown icbc") << "grown"
                                    << "icbc"
                                    << "1" << true;
        QTest::newRow("yellow boc") << "yellow"
                                    << "boc"
                                    << "1" << true;
        QTest::newRow("gold ccb") << "gold"
                                  << "ccb"
                                  << "1" << true;
        QTest::newRow("logo off") << "blue"
                                  << "boc"
                                  << "0" << false;
        QTest::newRow("international price") << "green"
                                             << "guoji"
                                             << "1" << false;
    }
    void face() {
        QFETCH(QString, bgstyle);
        QFETCH(QString, bank);
        QFETCH(QString, banklogo);
        QFETCH(bool, logo);
        Pubstr::bgstyle = bgstyle;
        Pubstr::bank = bank;
        Pubstr::banklogo = banklogo;
        Floater* f = bar();
        f->reBg();
        // Converted to RGB32 so that pixel values, alpha included, compare like for like with the
        // bar's face.
        const QImage skin = QImage(QStringLiteral(":/bitmap/%1.bmp").arg(barskin::backgroundBitmap(bgstyle)))
                                .convertToFormat(QImage::Format_RGB32);
        const QImage& face = f->picture();
        QCOMPARE(face.size(), QSize(275, 45));
        // Away from the logo the face is the skin.
        QCOMPARE(face.pixel(150, 30), skin.pixel(150, 30));
        QCOMPARE(face.pixel(270, 40), skin.pixel(270, 40));
        // The logo area differs from the skin exactly when a logo is drawn.
        int changed = 0;
        // Scans x from 2 to 22 and y from 2 to 42, a 21 by 41 patch the size of the frame
        // pictures, 861 pixels in all; more than 100 changed pixels counts as a drawn logo.
        for (int y = 2; y < 43; ++y)
            for (int x = 2; x < 23; ++x)
                changed += face.pixel(x, y) != skin.pixel(x, y);
        QCOMPARE(changed > 100, logo);
        // Repeated calls do not pile drawings up.
        const QImage once = face.copy();
        f->reBg();
        QCOMPARE(f->picture(), once);
    }

    void links_data() {
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("icbcvip");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("icbc") << "icbc"
                              << "0"
                              << "https://icbc.test/icbc/perbank/index.jsp"
                              << "登陆工商银行网上银行";
        QTest::newRow("icbc vip") << "icbc"
                                  << "1"
                                  << "https://vip.icbc.test/icbc/perbank/index.jsp"
                                  << "登陆工商银行VIP网上银行";
        QTest::newRow("boc ignores vip") << "boc"
                                         << "1"
                                         << "https://boc.test/BocnetClient/LoginFrame.do?_locale=zh_CN"
                                         << "登陆中国银行网上银行";
        QTest::newRow("ccb") << "ccb"
                             << "0"
                             << "https://ccb.test/app/V5/CN/STY1/login.jsp"
                             << "登陆建设银行网上银行";
        // Rows run in table order, so the guoji row, which leaves the URL and the tooltip as they
        // were, expects what the ccb row before it set.
        QTest::newRow("guoji keeps the last") << "guoji"
                                              << "0"
                                              << "https://ccb.test/app/V5/CN/STY1/login.jsp"
                                              << "登陆建设银行网上银行";
    }
    void links() {
        QFETCH(QString, bank);
        QFETCH(QString, icbcvip);
        QFETCH(QString, url);
        QFETCH(QString, tooltip);
        Pubstr::bank = bank;
        Pubstr::icbcvip = icbcvip;
        Floater* f = bar();
        f->reBg();
        // The expected URL is the host from hosts.ini followed by that bank's fixed login path;
        // for icbc, icbcvip "1" switches to the VIP host.
        QCOMPARE(Pubstr::bankUrl, url);
        QCOMPARE(f->Image2->toolTip(), tooltip);
    }

    void controlsCarryTheirNames() {
        Floater* f = bar();
        for (const char* name :
             {"Lmairujia", "Linprice", "Lmaichujia", "Loutprice", "Uord", "ErrInfo", "Image1", "Image2",
              "Image3", "Picture1", "Timer3", "Timer4", "Timer5", "Timer6"})
            QVERIFY2(f->findChild<QObject*>(QString::fromLatin1(name)), name);
        QCOMPARE(f->Lmairujia->text(), QStringLiteral("买入价:"));
        // U+2015, a horizontal bar character.
        QCOMPARE(f->Uord->text(), QStringLiteral("\u2015"));
        QCOMPARE(f->size(), QSize(275, 45));
    }
};

QTEST_MAIN(TstBar)
#include "tst_bar.moc"
