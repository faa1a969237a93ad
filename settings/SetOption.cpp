/*
 * Builds the settings dialog and runs its navigation. Five transparent image labels over the
 * background picture act as tabs: the event filter turns a left-button release on one into
 * navigate, which shows that image's picture and only the matching page. Every change signal of a
 * setting control enables Apply. OK and Apply run applySet, while Cancel and a close request only
 * hide the dialog. Dragging the opacity slider writes the opacity to the settings file at once,
 * before any apply.
 */
#include "settings/SetOption.h"

#include "runtime/Pubstr.h"
#include "settings/BarsPage.h"
#include "settings/DisplayPage.h"
#include "settings/HoldingsPage.h"
#include "settings/HotkeySet.h"
#include "settings/OptionControls.h"
#include "settings/OptionRules.h"
#include "settings/ProxyPage.h"
#include "settings/QuotesPage.h"
#include "shell/Floater.h"
#include "shell/SettingsFile.h"
#include "shell/clsIniOp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>

using namespace optioncontrols;

namespace {
// The navigation images' places, twips.
const QPoint imagePlaces[5] = {{120, 270}, {90, 840}, {93, 1400}, {93, 1980}, {93, 2570}};
const char* const imageNames[5] = {"Image1", "Image2", "Image3", "Image4", "Image5"};
} // namespace

// A title bar with system menu, minimize and close buttons, and no maximize button.
SetOption::SetOption()
    : Form(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("SetOption"));
    setWindowTitle(QStringLiteral("系统设置"));
    setWindowIcon(QIcon(QStringLiteral(":/app/varnelo.png")));
    setFixedSize(500, 401); // 7500 x 6015 twips
    // Mouse moves arrive with no button held, so mouseMoveEvent can clear the images as the
    // pointer crosses the dialog.
    setMouseTracking(true);

    // The navigation column: each image lies over one title of the background.
    for (int k = 1; k <= 5; ++k) {
        auto* image = new QLabel(this);
        image->setObjectName(QString::fromLatin1(imageNames[k - 1]));
        image->setAttribute(Qt::WA_TranslucentBackground);
        image->setCursor(Qt::PointingHandCursor);
        placeTwips(image, imagePlaces[k - 1].x(), imagePlaces[k - 1].y(), 1845, 435);
        // Clicks on an image reach this dialog's eventFilter, which picks the page.
        image->installEventFilter(this);
        m_images[k - 1] = image;
    }

    Picture2 = new DisplayPage(this);
    Picture4 = new QuotesPage(this);
    Picture5 = new BarsPage(this);
    Picture3 = new HoldingsPage(this);
    Picture1 = new ProxyPage(this);
    // Only the display page stays visible until the first navigation.
    for (QWidget* page : std::initializer_list<QWidget*>{Picture4, Picture5, Picture3, Picture1})
        page->hide();

    queding = button(this, "queding", QStringLiteral("确定"), 3720, 5520, 1095, 375);
    quxiao = button(this, "quxiao", QStringLiteral("取消"), 5040, 5520, 1095, 375);
    yingyong = button(this, "yingyong", QStringLiteral("应用"), 6360, 5520, 1095, 375);
    yingyong->setEnabled(false);
    Command4 = button(this, "Command4", QStringLiteral("热键设置"), 240, 5040, 1575, 375);

    // OK applies, then hides; the dialog itself stays.
    connect(queding, &QPushButton::clicked, this, [this] {
        applySet();
        hide();
    });
    // Cancel applies nothing, and the controls keep the user's edits until loadControls runs
    // again.
    connect(quxiao, &QPushButton::clicked, this, &QWidget::hide);
    connect(yingyong, &QPushButton::clicked, this, [this] {
        applySet();
        yingyong->setEnabled(false);
    });
    connect(Command4, &QPushButton::clicked, this, [] { windows::show<HotkeySet>(); });

    // Every setting control enables Apply when its value changes; the bar
    // boxes and the buttons of the bars and holdings pages do not.
    const DisplayPage* d = Picture2;
    const QuotesPage* q = Picture4;
    const ProxyPage* p = Picture1;
    for (QCheckBox* c : {d->Check18, d->Check19, d->Check20, d->Check21, d->Check24, d->Check27, d->Check29,
                         q->Check23, p->Check22})
        connect(c, &QCheckBox::toggled, this, &SetOption::enableApply);
    connect(d->Check28, &QCheckBox::toggled, this, [this](bool ticked) {
        enableApply();
        // The tray prices can change only while the tray icon is on.
        Picture2->Check19->setEnabled(ticked);
    });
    for (QComboBox* c : {d->Combo5, q->Combo1, q->Combo2, q->Combo3, q->Combo4, Picture3->Combo11})
        connect(c, &QComboBox::currentIndexChanged, this, &SetOption::enableApply);
    for (QLineEdit* t : {q->Text21, q->Text22, p->Text23, p->Text24, p->Text25, p->Text26})
        connect(t, &QLineEdit::textChanged, this, &SetOption::enableApply);
    for (int box = 1; box <= 20; ++box)
        connect(Picture3->Text(box), &QLineEdit::textChanged, this, &SetOption::enableApply);
    connect(d->Slider1, &QSlider::valueChanged, this, &SetOption::enableApply);
    // A slider gets mouse moves only while a button is held on it, so the opacity changes live
    // during a drag; keyboard moves only enable Apply.
    d->Slider1->installEventFilter(this);
}

QString SetOption::holdingText(int n) const {
    return Picture3->holdingText(n);
}

void SetOption::formLoad() {
    loadControls();
}

void SetOption::formQueryUnload(bool& cancel) {
    // The dialog lives for the whole run: a request to unload it only hides it.
    cancel = true;
    hide();
    // topmostAllowed goes to -1 when the dialog hides, and event sets it back to 0 each time the
    // dialog is activated.
    Pubstr::topmostAllowed = -1;
}

void SetOption::enableApply() {
    yingyong->setEnabled(true);
}

void SetOption::navigate(int k) {
    for (int i = 1; i <= 5; ++i) {
        // Image i gets the picture numbered 110 + i: navigate(3) loads 113.bmp for the third image
        // and clears the other four.
        if (i == k)
            Image(i)->setPixmap(QPixmap(QStringLiteral(":/bitmap/%1.bmp").arg(110 + i)));
        else
            Image(i)->clear();
    }
    // Navigation position k maps to a page: 1 display, 2 quotes, 3 bars, 4 holdings, 5 proxy.
    QWidget* pages[5] = {Picture2, Picture4, Picture5, Picture3, Picture1};
    for (int i = 1; i <= 5; ++i)
        pages[i - 1]->setVisible(i == k);
    m_page = k;
}

void SetOption::liveOpacity() {
    clsIniOp ini;
    ini.setInipath(Pubstr::inAppPath(settingsfile::fileName));
    // Writes the slider's opacity straight to the file, so 50 is stored as 127, then calls the
    // bar's AlphaNumber; the in-memory alphano changes only at apply.
    ini.Setstr(settingsfile::secPersonSet, QStringLiteral("alphano"),
               QString::number(optionrules::alphaFromSlider(Picture2->Slider1->value())));
    windows::get<Floater>()->AlphaNumber();
}

bool SetOption::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) Pubstr::topmostAllowed = 0;
    return Form::event(event);
}

bool SetOption::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Picture2->Slider1 && event->type() == QEvent::MouseMove) {
        liveOpacity();
        // Returning false lets the slider still handle the move.
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Only a release inside the image's own rectangle navigates; a press dragged off the image
        // before release changes nothing.
        for (int k = 1; k <= 5; ++k)
            if (watched == Image(k) && Image(k)->rect().contains(static_cast<QMouseEvent*>(event)->pos()))
                navigate(k);
    }
    return Form::eventFilter(watched, event);
}

void SetOption::mouseMoveEvent(QMouseEvent* event) {
    // The pointer over the dialog's own surface: only the current page's image keeps its picture.
    if (m_page != 0)
        for (int k = 1; k <= 5; ++k)
            if (k != m_page) Image(k)->clear();
    Form::mouseMoveEvent(event);
}

void SetOption::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // White shows wherever the design picture leaves the dialog uncovered.
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, picture(QStringLiteral(":/design/options.png")));
}

void SetOption::showEvent(QShowEvent* event) {
    // The dialog is centred only on its first showing; later showings keep the place the user left
    // it.
    if (!m_placed) {
        m_placed = true;
        centreOnScreen(this);
    }
    Form::showEvent(event);
}
