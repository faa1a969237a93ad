#include "toolkit/cTray.h"

#include "runtime/Gbk.h"
#include "runtime/Windows.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QMouseEvent>
#include <QSet>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <optional>

namespace {

// The one icon of a callback window, shared by every cTray made for it.
class TrayEntry : public QObject {
    Q_OBJECT
public:
    explicit TrayEntry(QWidget* window) : QObject(window), icon(new QSystemTrayIcon(this)) {
        connect(icon, &QSystemTrayIcon::activated, this, &TrayEntry::onActivated);
        connect(icon, &QSystemTrayIcon::messageClicked, this, [this] { Q_EMIT balloonClick(false); });
        // While the icon waits for a tray host, look for one now and then.
        hostWatch.setInterval(1000);
        connect(&hostWatch, &QTimer::timeout, this, &TrayEntry::sync);
    }

    // Shows or hides the icon as asked; re-adds it when a tray host has
    // appeared since it was shown without one.
    void sync() {
        if (!wanted || image.isNull()) {
            if (icon->isVisible()) icon->hide();
            hostWatch.stop();
            return;
        }
        const bool hostPresent = QSystemTrayIcon::isSystemTrayAvailable();
        if (icon->isVisible() && !(hostless && hostPresent)) return;
        // An icon the new host has already docked stays the one icon.
        if (icon->isVisible() && icon->geometry().isValid()) {
            hostless = false;
            hostWatch.stop();
            return;
        }
        if (icon->isVisible()) icon->hide();
        const QSet<QWidget*> before = trayWidgets();
        icon->show();
        hostless = !hostPresent;
        if (hostless)
            hostWatch.start();
        else
            hostWatch.stop();
        // On an XEmbed tray the icon is a window of its own; watch its mouse
        // buttons so that releases and double clicks are what count.
        for (QWidget* w : trayWidgets())
            if (!before.contains(w)) w->installEventFilter(this);
    }

    QSystemTrayIcon* icon;
    bool wanted = false;
    bool hostless = false;
    QIcon image;
    QString tip;
    // The text the tip was last made from, before its cut.
    std::optional<QString> tipSource;

Q_SIGNALS:
    void mouseClick(int32_t button, bool doubleClick);
    void balloonClick(bool closeClick);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick)
            return false;
        const int button = buttonCode(static_cast<QMouseEvent*>(event)->button());
        if (type != QEvent::MouseButtonPress && button)
            Q_EMIT mouseClick(button, type == QEvent::MouseButtonDblClick);
        return true;
    }

private:
    QTimer hostWatch;

    static int buttonCode(Qt::MouseButton b) {
        switch (b) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
        }
    }

    static QSet<QWidget*> trayWidgets() {
        QSet<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("QSystemTrayIconSys")) out.insert(w);
        return out;
    }

    // Trays that speak for the icon themselves (the desktop's notifier
    // service) report activations instead of buttons.
    void onActivated(QSystemTrayIcon::ActivationReason reason) {
        switch (reason) {
        case QSystemTrayIcon::Trigger:
            Q_EMIT mouseClick(1, false);
            break;
        case QSystemTrayIcon::DoubleClick:
            Q_EMIT mouseClick(1, true);
            break;
        case QSystemTrayIcon::Context:
            Q_EMIT mouseClick(2, false);
            break;
        case QSystemTrayIcon::MiddleClick:
            Q_EMIT mouseClick(4, false);
            break;
        default:
            break;
        }
    }
};

QHash<const QWidget*, QPointer<TrayEntry>>& entries() {
    static QHash<const QWidget*, QPointer<TrayEntry>> e;
    return e;
}

TrayEntry* entryOf(const QWidget* window) {
    if (!window) return nullptr;
    const auto it = entries().constFind(window);
    return it == entries().cend() ? nullptr : it->data();
}

} // namespace

cTray::cTray() = default;
cTray::~cTray() = default;

void cTray::AddTrayIcon(QWidget* EventPic) {
    cPic = EventPic;
    if (!EventPic) return;
    TrayEntry* entry = entryOf(EventPic);
    if (!entry) {
        entry = new TrayEntry(EventPic);
        entries().insert(EventPic, entry);
    }
    connect(entry, &TrayEntry::mouseClick, this, &cTray::MouseClick, Qt::UniqueConnection);
    connect(entry, &TrayEntry::balloonClick, this, &cTray::TrayMsgBoxClick, Qt::UniqueConnection);
    entry->wanted = true;
    entry->sync();
}

void cTray::DelTrayIcon() {
    if (TrayEntry* entry = entryOf(cPic)) {
        entry->wanted = false;
        entry->sync();
    }
}

void cTray::SetTrayTip(const QString& Tip) {
    m_tip = Tip;
    TrayEntry* entry = entryOf(cPic);
    if (!entry) return;
    // The bar refreshes the tip every second: the same text again changes nothing.
    if (entry->tipSource == Tip) return;
    entry->tipSource = Tip;
    entry->tip = gbk::cutToBytes(Tip, tipBytes);
    entry->icon->setToolTip(plainToolTip(entry->tip));
}

void cTray::SetTrayIcon(const QIcon& Pic) {
    if (Pic.isNull()) return;
    m_icon = Pic;
    TrayEntry* entry = entryOf(cPic);
    if (!entry) return;
    // The bar hands the same icon again at every refresh; setting it again
    // would repaint the icon in the notification area each time.
    if (entry->image.cacheKey() != Pic.cacheKey()) {
        entry->image = Pic;
        entry->icon->setIcon(Pic);
    }
    entry->sync();
}

void cTray::SetTrayMsgbox(const QString& MsgInfo, int32_t MsgFlags, const QString& MsgTitle,
                          int32_t MsgTimeout) {
    TrayEntry* entry = entryOf(cPic);
    if (!entry || m_icon.isNull()) return;
    SetTrayTip(m_tip);
    QSystemTrayIcon::MessageIcon kind = QSystemTrayIcon::NoIcon;
    if (!MsgTitle.isEmpty()) {
        if (MsgFlags == 1) kind = QSystemTrayIcon::Information;
        if (MsgFlags == 2) kind = QSystemTrayIcon::Warning;
        if (MsgFlags == 3) kind = QSystemTrayIcon::Critical;
    }
    entry->icon->showMessage(MsgTitle, MsgInfo, kind, MsgTimeout > 0 ? MsgTimeout : 10000);
}

QSystemTrayIcon* cTray::iconOf(const QWidget* EventPic) {
    TrayEntry* entry = entryOf(EventPic);
    return entry ? entry->icon : nullptr;
}

QString cTray::tipOf(const QWidget* EventPic) {
    TrayEntry* entry = entryOf(EventPic);
    return entry ? entry->tip : QString();
}

#include "cTray.moc"
