#include "runtime/Windows.h"

#include "runtime/Twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTextDocument>
#include <unordered_map>

namespace {
std::unordered_map<std::type_index, QPointer<Form>>& registry() {
    static std::unordered_map<std::type_index, QPointer<Form>> r;
    return r;
}

void remove(Form* form) {
    auto& r = registry();
    for (auto it = r.begin(); it != r.end(); ++it) {
        if (it->second == form) {
            r.erase(it);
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
        return nullptr;
    }
    return it->second.data();
}

void add(std::type_index type, Form* form) {
    registry()[type] = form;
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

void setTextColour(QWidget* w, const QColor& colour) {
    // The colour set already: the same palette again would change nothing, at the price of resolving
    // and sending it.
    const QPalette& now = w->palette();
    bool same = true;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QBrush& b = now.brush(group, QPalette::WindowText);
        same = same && now.isBrushSet(group, QPalette::WindowText) && b.style() == Qt::SolidPattern &&
               b.color() == colour && b.transform().isIdentity();
    }
    if (same) return;
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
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
