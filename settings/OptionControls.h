#pragma once
// Makers for the settings dialog's controls: each gets its name as objectName
// and its design place in twips within its page.

#include <QString>
#include <QStringList>

class QCheckBox;
class QColor;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace optioncontrols {

// A borderless page of the dialog at its place, filled with `background`.
void placePage(QWidget* page, const char* name, int left, int top, int width, int height,
               const QColor& background);
// A transparent label; a width of 0 sizes it to its text.
QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width = 0,
              int height = 0);
QCheckBox* check(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                 int height);
// A drop-down list the user can only pick from; no item is chosen at design.
QComboBox* list(QWidget* parent, const char* name, const QStringList& items, int left, int top, int width,
                int height);
QLineEdit* box(QWidget* parent, const char* name, const QString& design, int left, int top, int width,
               int height);
QPushButton* button(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                    int height);

} // namespace optioncontrols
