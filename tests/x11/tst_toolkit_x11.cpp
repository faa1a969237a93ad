// The window toolkit on a real X server with a window manager: a borderless
// window with the skinned title strip is moved by its caption, resized from
// each edge and corner, minimised and closed by its buttons and by the window
// manager; Esc in another window runs the keyboard hook; the wheel pages the
// window it is installed on. With VARNELO_SHOTS=<folder> it also saves the
// strip in its three looks.

#include "tests/support/Xdo.h"
#include "toolkit/BForm.h"
#include "toolkit/Hooks.h"
#include "toolkit/cSetStyle.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

namespace {

class Probe : public QWidget {
public:
    Probe() {
        setObjectName(QStringLiteral("Probe"));
        setWindowTitle(QStringLiteral("Toolkit probe"));
        style = new cSetStyle(this);
        style->setObjForm(this);
        style->SetWindowStyle(this);
        bar = new BForm(this);
        bar->setCaption(QStringLiteral("工具条 Toolkit probe"));
        bar->setFrmHwnd(this);
        list = new QListWidget(this);
        for (int i = 0; i < 200; ++i)
            list->addItem(QStringLiteral("row %1").arg(i));
        connect(bar, &BForm::MinClick, this, &QWidget::showMinimized);
        connect(bar, &BForm::CloseClick, this, &QWidget::close);
    }
    cSetStyle* style;
    BForm* bar;
    QListWidget* list;
    QList<int> keys;

protected:
    void resizeEvent(QResizeEvent*) override {
        // A strip of the window's own surface stays above the title bar, so
        // the top edge and corners can be reached.
        bar->setGeometry(0, 6, width(), bar->height());
        list->setGeometry(20, 50, width() - 40, height() - 70);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && style->pressZone() == -1) windowHandle()->startSystemMove();
    }
};

QString n(int v) {
    return QString::number(v);
}

} // namespace

class TestToolkitX11 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void movedByCaption();
    void resizedFromEachEdgeAndCorner_data();
    void resizedFromEachEdgeAndCorner();
    void buttonsAndWindowManagerClose();
    void escHookAndWheel();
    void stripLooks();

private:
    Probe* m_w = nullptr;
    quintptr m_id = 0;
};

void TestToolkitX11::init() {
    m_w = new Probe;
    m_w->setGeometry(200, 150, 400, 300);
    m_w->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_w));
    m_id = m_w->winId();
    QTRY_COMPARE(xGeometry(m_id), QRect(200, 150, 400, 300));
}

void TestToolkitX11::cleanup() {
    delete m_w;
    m_w = nullptr;
}

void TestToolkitX11::movedByCaption() {
    xDrag(QPoint(300, 171), QPoint(450, 251));
    QTRY_COMPARE(xGeometry(m_id), QRect(350, 230, 400, 300));
}

void TestToolkitX11::resizedFromEachEdgeAndCorner_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QRect>("want");
    // Window 200,150 400x300; each drag moves the pointer 30 right and 20 down.
    QTest::newRow("top") << QPoint(400, 151) << QRect(200, 170, 400, 280);
    QTest::newRow("top-right") << QPoint(598, 151) << QRect(200, 170, 430, 280);
    QTest::newRow("right") << QPoint(598, 300) << QRect(200, 150, 430, 300);
    QTest::newRow("bottom-right") << QPoint(598, 448) << QRect(200, 150, 430, 320);
    QTest::newRow("bottom") << QPoint(400, 448) << QRect(200, 150, 400, 320);
    QTest::newRow("bottom-left") << QPoint(201, 448) << QRect(230, 150, 370, 320);
    QTest::newRow("left") << QPoint(201, 300) << QRect(230, 150, 370, 300);
    QTest::newRow("top-left") << QPoint(201, 151) << QRect(230, 170, 370, 280);
}

void TestToolkitX11::resizedFromEachEdgeAndCorner() {
    QFETCH(QPoint, from);
    QFETCH(QRect, want);
    QSignalSpy zones(m_w->style, &cSetStyle::MouseSize);
    xDrag(from, from + QPoint(30, 20));
    QVERIFY(!zones.isEmpty());
    QTRY_COMPARE(xGeometry(m_id), want);
}

void TestToolkitX11::buttonsAndWindowManagerClose() {
    // Minimise by the strip's button.
    const QPoint minButton = m_w->bar->Pmin->mapToGlobal(QPoint(13, 9));
    xdo({QStringLiteral("mousemove"), n(minButton.x()), n(minButton.y()), QStringLiteral("click"),
         QStringLiteral("1")});
    QTRY_VERIFY(m_w->isMinimized());
    m_w->showNormal();
    m_w->activateWindow();
    QTRY_VERIFY(m_w->isActiveWindow());
    // The window manager's close (Alt+F4) is the system Close command.
    QSignalSpy closes(m_w->style, &cSetStyle::CloseClick);
    xdo({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")});
    QTRY_COMPARE(closes.size(), 1);
    QTRY_VERIFY(!m_w->isVisible());
    // Close by the strip's button.
    m_w->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_w));
    const QPoint closeButton = m_w->bar->Pclose->mapToGlobal(QPoint(21, 9));
    xdo({QStringLiteral("mousemove"), n(closeButton.x()), n(closeButton.y()), QStringLiteral("click"),
         QStringLiteral("1")});
    QTRY_VERIFY(!m_w->isVisible());
    QCOMPARE(closes.size(), 1); // the program's own close is not the system command
}

void TestToolkitX11::escHookAndWheel() {
    // The wheel over the probe pages its focused list.
    m_w->activateWindow();
    m_w->list->setFocus();
    m_w->list->setCurrentRow(0);
    QTRY_COMPARE(QApplication::focusWidget(), m_w->list);
    Mouse::installWheelWndProc(m_w);
    xdo({QStringLiteral("mousemove"), QStringLiteral("400"), QStringLiteral("300"), QStringLiteral("click"),
         QStringLiteral("5")});
    QTRY_VERIFY(m_w->list->currentRow() > 1); // Page Down moved the current row by a page
    Mouse::removeWheelWndProc(m_w);

    // Esc in another window of the program runs the hook, which closes the probe.
    QLineEdit other;
    other.setGeometry(650, 500, 200, 30);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.activateWindow();
    QTRY_VERIFY(other.isActiveWindow());
    bas_hook::keyboardHookHandle = bas_hook::SetWindowsHookEx([this] {
        m_w->close();
        bas_hook::UnhookWindowsHookEx(bas_hook::keyboardHookHandle);
        bas_hook::keyboardHookHandle = 0;
    });
    xdo({QStringLiteral("key"), QStringLiteral("Escape")});
    QTRY_VERIFY(!m_w->isVisible());
    QCOMPARE(bas_hook::keyboardHookHandle, 0);
}

void TestToolkitX11::stripLooks() {
    const QString folder = qEnvironmentVariable("VARNELO_SHOTS");
    auto shot = [&](const char* name) {
        QCoreApplication::processEvents();
        QTest::qWait(150);
        if (!folder.isEmpty()) m_w->bar->grab().save(folder + QLatin1Char('/') + QLatin1String(name));
    };
    using Look = TitleButton::Look;
    xdo({QStringLiteral("mousemove"), QStringLiteral("300"), QStringLiteral("171")});
    QTRY_COMPARE(m_w->bar->Pclose->look(), Look::Rest);
    shot("titlebar-normal.png");
    const QPoint closeButton = m_w->bar->Pclose->mapToGlobal(QPoint(21, 9));
    xdo({QStringLiteral("mousemove"), n(closeButton.x()), n(closeButton.y())});
    QTRY_COMPARE(m_w->bar->Pclose->look(), Look::Lit);
    shot("titlebar-hover.png");
    xdo({QStringLiteral("mousedown"), QStringLiteral("1")});
    QTRY_COMPARE(m_w->bar->Pclose->look(), Look::Pressed);
    shot("titlebar-pressed.png");
    xdo({QStringLiteral("mousemove"), QStringLiteral("300"), QStringLiteral("400"), QStringLiteral("mouseup"),
         QStringLiteral("1")});
    QTRY_COMPARE(m_w->bar->Pclose->look(), Look::Rest);
    QVERIFY(m_w->isVisible()); // released away from the button: no close
}

QTEST_MAIN(TestToolkitX11)
#include "tst_toolkit_x11.moc"
