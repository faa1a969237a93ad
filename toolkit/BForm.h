#pragma once
// The skinned title strip of a borderless window: a tiled blue bar with end
// pieces, the caption in white, a minimise and a close button that light up
// under the pointer and look pressed while held, and drag-to-move of the
// host window. Button clicks and mouse actions are raised to the host.

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

// One of the strip's two buttons: no picture of its own at rest, so the
// strip's drawing shows through.
class TitleButton : public QWidget {
    Q_OBJECT
public:
    TitleButton(QWidget* parent, const char* name, const QPixmap& lit, const QPixmap& pressed);
    enum class Look { Rest, Lit, Pressed };
    Look look() const { return m_look; }
    void setLook(Look look);

Q_SIGNALS:
    void Click();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QPixmap m_lit, m_pressed;
    Look m_look = Look::Rest;
};

class BForm : public QWidget {
    Q_OBJECT
public:
    explicit BForm(QWidget* parent = nullptr);

    QString BackColor() const;
    // A text that is not a number is not accepted; the colour stays.
    void setBackColor(const QString& colour);
    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QWidget* frmHwnd() const { return m_frmHwnd; }
    void setFrmHwnd(QWidget* window) { m_frmHwnd = window; }

    // The three properties under their keys, and back (defaults for missing ones).
    QVariantMap WriteProperties() const;
    void ReadProperties(const QVariantMap& bag);

    TitleButton* Pmin;
    TitleButton* Pclose;

    // The strip as last drawn (tests and screenshots).
    const QPixmap& strip() const { return m_strip; }

Q_SIGNALS:
    void CloseClick();
    void MinClick();
    void DblClick();
    // Button 1 left, 2 right, 4 middle; Shift 1 shift, 2 ctrl, 4 alt; X, Y in twips.
    void MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void drawStrip();

    QLabel* PP;
    QLabel* Pi3;
    QLabel* pi1;
    QLabel* Pi4;
    QLabel* pi2;
    QString m_caption;
    uint32_t m_backColor = 0x00DEDEDE;
    QPointer<QWidget> m_frmHwnd;
    QPixmap m_strip;
};
