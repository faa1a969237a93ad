#include "runtime/Windows.h"

#include "platform/HeapTrim.h"
#include "runtime/Twips.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPixmapCache>
#include <QPointer>
#include <QScreen>
#include <QTextDocument>

#include <algorithm>
#include <iterator>
#include <unordered_map>

namespace {
std::unordered_map<std::type_index, QPointer<Form>>& registry() {
    static std::unordered_map<std::type_index, QPointer<Form>> r;
    return r;
}

quint64 registryGeneration = 1;

void remove(Form* form) {
    auto& r = registry();
    for (auto it = r.begin(); it != r.end(); ++it) {
        if (it->second == form) {
            r.erase(it);
            ++registryGeneration;
            return;
        }
    }
}
} // namespace

Form::Form(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

Form::~Form() {
    remove(this);
}

void Form::closeEvent(QCloseEvent* event) {
    if (m_unloading) {
        event->accept();
        return;
    }
    event->ignore();
    windows::unload(this);
}

void Form::setVisible(bool visible) {
    const bool was = isVisible();
    QWidget::setVisible(visible);
    if (!was || visible || !isWindow()) return;
    // A window that went away drew its last for now. Its drawing and pictures go (the next show
    // draws the whole window again into a store of the window's size, decoding its pictures
    // again).
    if (QBackingStore* store = backingStore()) store->resize(QSize(1, 1));
    m_pictures.clear();
}

const QImage& Form::picture(const QString& path) {
    auto it = m_pictures.find(path);
    if (it == m_pictures.end()) it = m_pictures.insert(path, QImage(path));
    return *it;
}

bool unloadForm(Form* form) {
    if (!form || form->m_unloading) return true;
    bool cancel = false;
    form->formQueryUnload(cancel);
    if (cancel) return false;
    form->formUnload(cancel);
    if (cancel) return false;
    form->m_unloading = true;
    remove(form);
    form->hide();
    QObject::connect(form, &QObject::destroyed, [] {
        // The style's drawings cached for the window's widgets are keyed by their palettes, which
        // no other widget has: they would stay until the cache is full. The windows still open draw
        // theirs again.
        QPixmapCache::clear();
        heap::trimSoon();
    });
    form->deleteLater();
    return true;
}

namespace windows {

Form* find(std::type_index type) {
    auto& r = registry();
    auto it = r.find(type);
    if (it == r.end()) return nullptr;
    if (it->second.isNull()) {
        r.erase(it);
        ++registryGeneration;
        return nullptr;
    }
    return it->second.data();
}

void add(std::type_index type, Form* form) {
    registry()[type] = form;
    ++registryGeneration;
}

quint64 generation() {
    return registryGeneration;
}

bool unload(Form* form) {
    return unloadForm(form);
}

QList<Form*> loaded() {
    QList<Form*> out;
    for (const auto& [type, form] : registry())
        if (!form.isNull()) out.append(form.data());
    return out;
}

} // namespace windows

void placeTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twips::toPx(left), twips::toPx(top), twips::toPx(width), twips::toPx(height));
}

namespace {

// Roles a plain-text label never paints with: they hold the colours switchTextColour has given it.
constexpr QPalette::ColorRole spareTextRoles[] = {QPalette::Link,        QPalette::LinkVisited,
                                                  QPalette::BrightText,  QPalette::AlternateBase,
                                                  QPalette::ToolTipBase, QPalette::PlaceholderText};

bool isSpareTextRole(QPalette::ColorRole role) {
    return std::find(std::begin(spareTextRoles), std::end(spareTextRoles), role) != std::end(spareTextRoles);
}

// The palette sets exactly this solid colour for the role, in every colour group. The colour is
// compared first: most roles asked about hold another one.
bool holdsColour(const QPalette& p, QPalette::ColorRole role, const QColor& colour) {
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QBrush& b = p.brush(group, role);
        if (b.color() != colour || !p.isBrushSet(group, role) || b.style() != Qt::SolidPattern ||
            !b.transform().isIdentity())
            return false;
    }
    return true;
}

// A switch worked out before: on a palette (by its cache key, which every change of the palette
// renews), with a role shown, a colour needs the role it maps to shown (NoRole: it is shown already).
// Only plain RGB colours are kept, by their channels: two of them are the same colour exactly when
// those are the same.
struct SwitchKey {
    qint64 palette;
    QPalette::ColorRole shown;
    quint64 colour; // QRgba64

    friend bool operator==(const SwitchKey& a, const SwitchKey& b) {
        return a.palette == b.palette && a.shown == b.shown && a.colour == b.colour;
    }
    friend size_t qHash(const SwitchKey& k, size_t seed = 0) {
        return qHashMulti(seed, k.palette, int(k.shown), k.colour);
    }
};

QHash<SwitchKey, QPalette::ColorRole>& knownSwitches() {
    static QHash<SwitchKey, QPalette::ColorRole> known;
    return known;
}

} // namespace

void setTextColour(QWidget* w, const QColor& colour) {
    // Back from a colour switchTextColour gave: the widget paints with its own text role again.
    if (isSpareTextRole(w->foregroundRole())) {
        w->setForegroundRole(QPalette::NoRole); // sends a palette change: repaints
    }
    // The colour set already: the same palette again would change nothing, at the price of resolving
    // and sending it.
    if (holdsColour(w->palette(), QPalette::WindowText, colour)) return;
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

namespace {

// `remembered`: the colour is an RGB one, whose comparisons are exact, so the role found for it on a
// palette holds for it again there.
void switchColour(QWidget* w, const QColor& colour, bool remembered) {
    const QPalette& now = w->palette();
    const QPalette::ColorRole shown = w->foregroundRole();
    const SwitchKey key{remembered ? now.cacheKey() : 0, shown, remembered ? quint64(colour.rgba64()) : 0};
    auto& known = knownSwitches();
    if (remembered) {
        if (const auto it = known.constFind(key); it != known.cend()) {
            if (*it != QPalette::NoRole) w->setForegroundRole(*it); // sends a palette change: repaints
            return;
        }
    }
    // Remembered before the role changes: the palette change it sends may switch again. The keys of
    // palettes gone or changed are dropped now and then.
    auto remember = [&](QPalette::ColorRole role) {
        if (!remembered) return;
        if (known.size() >= 256) known.clear();
        known.insert(key, role);
    };
    if (holdsColour(now, shown, colour)) {
        remember(QPalette::NoRole);
        return;
    }
    for (const auto role : spareTextRoles) {
        if (role != shown && holdsColour(now, role, colour)) {
            remember(role);
            w->setForegroundRole(role); // sends a palette change: repaints
            return;
        }
    }
    // A colour new to this widget: into the first spare role it has not set, once.
    for (const auto role : spareTextRoles) {
        if (now.isBrushSet(QPalette::Active, role) || now.isBrushSet(QPalette::Inactive, role) ||
            now.isBrushSet(QPalette::Disabled, role))
            continue;
        QPalette p = now;
        p.setColor(role, colour);
        w->setPalette(p);
        w->setForegroundRole(role);
        return;
    }
    // More colours than spare roles: the plain way.
    setTextColour(w, colour);
}

} // namespace

void switchTextColour(QWidget* w, const QColor& colour) {
    switchColour(w, colour, false);
}

void switchTextRgb(QWidget* w, QRgb rgb) {
    switchColour(w, QColor::fromRgb(rgb), true);
}

QString plainToolTip(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return Qt::convertFromPlainText(lines, Qt::WhiteSpaceNormal);
}

void centreOnScreen(QWidget* w) {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return;
    QRect r = w->frameGeometry();
    r.moveCenter(s->geometry().center());
    w->move(r.topLeft());
}
