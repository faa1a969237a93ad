/*
 * Makes the settings dialog's controls in one pattern. A new widget takes `parent` as its Qt
 * parent, which then owns it, and gets its objectName from `name`, whatever look it needs, and its
 * design place in twips; the maker then hands it back to the page that keeps it. placePage does
 * the same for a page that already exists.
 */
#include "settings/OptionControls.h"

#include "runtime/Windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace optioncontrols {

namespace {
// Sets the objectName from Latin-1 text and returns the same pointer with its own type, so each
// maker can wrap its `new` in one expression.
template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
} // namespace

void placePage(QWidget* page, const char* name, int left, int top, int width, int height,
               const QColor& background) {
    named(page, name);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, background);
    page->setPalette(pal);
    // A child widget paints its palette's Window colour only with auto-fill on; without it the
    // page would show whatever lies behind it.
    page->setAutoFillBackground(true);
    placeTwips(page, left, top, width, height);
}

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
              int height) {
    auto* l = named(new QLabel(text, parent), name);
    l->setTextFormat(Qt::PlainText);
    l->setAttribute(Qt::WA_TranslucentBackground);
    // A positive width keeps the design size; 0 places the label with no size, and adjustSize then
    // grows it to fit its text.
    if (width > 0) {
        placeTwips(l, left, top, width, height);
    } else {
        placeTwips(l, left, top, 0, 0);
        l->adjustSize();
    }
    return l;
}

QCheckBox* check(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                 int height) {
    auto* c = named(new QCheckBox(text, parent), name);
    placeTwips(c, left, top, width, height);
    // A caption wider in this font than in the design's keeps all its characters.
    if (c->sizeHint().width() > c->width()) c->resize(c->sizeHint().width(), c->height());
    return c;
}

QComboBox* list(QWidget* parent, const char* name, const QStringList& items, int left, int top, int width,
                int height) {
    auto* c = named(new QComboBox(parent), name);
    c->addItems(items);
    // No item is shown until the load selects one.
    c->setCurrentIndex(-1);
    placeTwips(c, left, top, width, height);
    // The list keeps its design height; the text decides nothing of the width.
    c->setMinimumContentsLength(1);
    return c;
}

QLineEdit* box(QWidget* parent, const char* name, const QString& design, int left, int top, int width,
               int height) {
    auto* b = named(new QLineEdit(design, parent), name);
    placeTwips(b, left, top, width, height);
    return b;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                    int height) {
    auto* b = named(new QPushButton(text, parent), name);
    // Keeps the button from becoming the default one when it takes focus.
    b->setAutoDefault(false);
    placeTwips(b, left, top, width, height);
    return b;
}

} // namespace optioncontrols
