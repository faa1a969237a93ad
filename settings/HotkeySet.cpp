#include "settings/HotkeySet.h"

#include "runtime/Pubstr.h"
#include "settings/HotKeyName.h"
#include "shell/SettingsFile.h"
#include "shell/clsIniOp.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

HotkeySet::HotkeySet() {
    setObjectName(QStringLiteral("HotkeySet"));
    setWindowTitle(QStringLiteral("热键设置"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(327, 180); // 4905 x 2700 twips
    static const char* const captions[rows] = {"老板键(一键隐藏)：", "综合看盘：",      "迷你首页：",
                                               "黄金3日走势图：",    "美指3日走势图：", "原油3日走势图："};
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < rows; ++i) {
        m_labels[i] = new QLabel(QString::fromUtf8(captions[i]), this);
        m_labels[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        m_boxes[i] = new QLineEdit(this);
        m_boxes[i]->setObjectName(QStringLiteral("txtHotKey%1").arg(i));
        m_boxes[i]->setReadOnly(true);
        m_boxes[i]->setEnabled(false);
        grid->addWidget(m_labels[i], i, 0);
        grid->addWidget(m_boxes[i], i, 1);
        if (i >= 3) {
            m_labels[i]->hide();
            m_boxes[i]->hide();
        }
    }
}

void HotkeySet::formLoad() {
    LoadHotKeySetting();
}

void HotkeySet::formQueryUnload(bool& cancel) {
    cancel = true;
    hide();
}

QString HotkeySet::tagOf(int row) const {
    return m_boxes[row]->property("Tag").toString();
}

void HotkeySet::SetHotKeyText(int row, int code, bool ctrl, bool alt, bool shift) {
    const QString name = hotkey::GetHotKeyName(code, ctrl, alt, shift);
    m_boxes[row]->setText(name);
    m_boxes[row]->setProperty("Tag", name == hotkey::noKeyText ? hotkey::noKeyTag
                                                               : hotkey::tagOf({code, ctrl, alt, shift}));
}

void HotkeySet::LoadHotKeySetting() {
    iniFile = EndWith(Pubstr::appPath(), QStringLiteral("/")) + settingsfile::fileName;
    for (int row = 0; row < rows; ++row) {
        const QString tag = ReadIni(settingsfile::secHotKey, QString::number(row), hotkey::noKeyTag);
        // A stored form that does not read as four numbers shows as no key;
        // the file keeps it until the next save.
        const hotkey::Combo c = hotkey::parseTag(tag).value_or(hotkey::Combo{});
        SetHotKeyText(row, c.code, c.ctrl, c.alt, c.shift);
    }
}
