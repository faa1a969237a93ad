#pragma once
// Window registry. Each window class exists at most once and is created on
// first touch: get<T>() creates it hidden and runs its load step; isLoaded<T>()
// never creates; unload<T>() runs the query-unload and unload steps (either may
// cancel) and destroys the window later, so a handler may unload its own
// window and go on running; the whole pages it freed then go back to the system.

#include <QHash>
#include <QImage>
#include <QWidget>
#include <typeindex>

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~Form() override;

    // Steps of a window's life; the defaults do nothing.
    virtual void formLoad() {}
    virtual void formQueryUnload(bool& cancel) {}
    virtual void formUnload(bool& cancel) {}

    // A window that hides gives back its drawing and its pictures.
    void setVisible(bool visible) override;

protected:
    // A picture of the window from the program's resources (or a file), decoded when first asked
    // for while the window is shown; null when it cannot be read.
    const QImage& picture(const QString& path);

    // The platform's close request (close box, log-off) unloads the window.
    void closeEvent(QCloseEvent* event) override;

private:
    friend bool unloadForm(Form* form);
    bool m_unloading = false;
    QHash<QString, QImage> m_pictures;
};

namespace windows {

Form* find(std::type_index type);
void add(std::type_index type, Form* form);
// Changes whenever a window joins or leaves the registry (never 0): windows found loaded are still the
// loaded ones while it stays the same.
quint64 generation();

template <class T> T* get() {
    if (Form* f = find(typeid(T))) return static_cast<T*>(f);
    auto* form = new T();
    add(typeid(T), form);
    form->formLoad();
    return form;
}

// Shows a window modelessly, creating and loading it first when needed, and
// brings it to the front.
template <class T> T* show() {
    T* form = get<T>();
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

template <class T> bool isLoaded() {
    return find(typeid(T)) != nullptr;
}

// Unloads a window; returns false when its query-unload or unload step cancelled.
bool unload(Form* form);
template <class T> bool unload() {
    Form* f = find(typeid(T));
    return f ? unload(f) : true;
}

// The windows that are loaded, in no particular order.
QList<Form*> loaded();

} // namespace windows

bool unloadForm(Form* form);

// Sets the colour a control draws its text in (labels' fore colour).
void setTextColour(QWidget* w, const QColor& colour);

// The same for a text whose colour changes often (the feed's up/down mark and prices). The widget's
// palette keeps every colour it has been given in a role of its own that a plain-text label does not
// paint with, and showing one of them again only points the foreground role at it, without building,
// resolving and sending a new palette. The colour shown is palette().color(foregroundRole()).
void switchTextColour(QWidget* w, const QColor& colour);
// The same for an opaque RGB colour (the feed's own colours); which role shows it is worked out once
// for each palette (by its cache key) and colour.
void switchTextRgb(QWidget* w, QRgb rgb);

// Places a control by its design geometry in twips.
void placeTwips(QWidget* w, int left, int top, int width, int height);

// A tooltip text shown exactly as written: a text that Qt would take for rich
// text is escaped, line breaks kept.
QString plainToolTip(const QString& text);

// Puts a top-level window in the middle of the primary screen.
void centreOnScreen(QWidget* w);
