/*
 * Builds the proxy page, filled with the palette's Base colour. It holds a box that switches the
 * proxy on, then captioned boxes for address, port, user name and password, each at its design
 * place in twips. The password box masks its text and limits its length.
 */
#include "settings/ProxyPage.h"

#include "platform/Protect.h"
#include "runtime/Windows.h"
#include "settings/OptionControls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QValidator>

using namespace optioncontrols;

namespace {
// Keeps a password short enough that its protected form fits a settings value.
class PasswordLength : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        // Counts UTF-8 bytes, not characters, so a character of three bytes uses three of the
        // limit; an edit past it is Invalid and the box refuses it.
        return input.toUtf8().size() <= protect::maxPlainBytes ? Acceptable : Invalid;
    }
};
} // namespace

ProxyPage::ProxyPage(QWidget* dialog) : QWidget(dialog) {
    placePage(this, "Picture1", 2280, 240, 4815, 4935, palette().color(QPalette::Base));

    Check22 = check(this, "Check22", QStringLiteral("启用代理服务器"), 120, 0, 1815, 495);
    label(this, "Label38", QStringLiteral("代理设置："), 120, 1200, 1215, 255);
    label(this, "Label39", QStringLiteral("地  址："), 120, 1800);
    Text23 = box(this, "Text23", QString(), 1080, 1800, 2055, 270);
    label(this, "Label40", QStringLiteral("端  口："), 120, 2280);
    // 80 is only the design text; the load replaces it with the stored port.
    Text24 = box(this, "Text24", QStringLiteral("80"), 1080, 2280, 855, 270);
    label(this, "Label41", QStringLiteral("用户名："), 120, 2760);
    Text25 = box(this, "Text25", QString(), 1080, 2760, 2055, 270);
    label(this, "Label42", QStringLiteral("密  码："), 120, 3240);
    Text26 = box(this, "Text26", QString(), 1080, 3210, 2055, 270);
    Text26->setEchoMode(QLineEdit::Password);
    Text26->setValidator(new PasswordLength(Text26));
}
