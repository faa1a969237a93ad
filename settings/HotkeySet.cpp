/*
 * Runs the hot-key window. The constructor builds six rows, but only rows 0 to 2 are shown.
 * formLoad creates the registry, loads each row's stored form into its box and the box's Tag
 * property, then selects the running mode, which registers the keys. The setting mode enables the
 * boxes and clears every registration; a key pressed in a box rewrites that row's name and Tag.
 * Save writes the Tags and returns to the running mode, which registers them again. Presses of
 * registered keys arrive at onHotKeyPress, which matches the registry index against m_hotKeyMap to
 * choose an action.
 */
#include "settings/HotkeySet.h"

#include "market/MiniSite.h"
#include "market/Zonghe.h"
#include "platform/GlobalHotKey.h"
#include "runtime/Pubstr.h"
#include "settings/HotKeyName.h"
#include "settings/cHotKey.h"
#include "shell/Floater.h"
#include "shell/SettingsFile.h"
#include "shell/clsIniOp.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>

namespace {

const char* const tagProperty = "Tag";

// Shows a hidden window, hides a shown one; touching it creates it.
template <class T> void toggleWindow() {
    T* w = windows::get<T>();
    if (w->isVisible()) {
        w->hide();
    } else {
        w->show();
        w->raise();
    }
}

void pointAtSettingsFile() {
    // Both load and save call this before they read or write through ReadIni and WriteIni.
    iniFile = EndWith(Pubstr::appPath(), QStringLiteral("/")) + settingsfile::fileName;
}

} // namespace

HotkeySet::HotkeySet() {
    setObjectName(QStringLiteral("HotkeySet"));
    setWindowTitle(QStringLiteral("热键设置"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(327, 180); // 4905 x 2700 twips
    // -1 marks a row with no registered key. formLoad fills the map again before it loads.
    m_hotKeyMap.fill(-1);

    optSetHotKey = new QRadioButton(QStringLiteral("设置热键"), this);
    optSetHotKey->setObjectName(QStringLiteral("optSetHotKey"));
    placeTwips(optSetHotKey, 240, 120, 1800, 300);
    // The running mode's button sits outside the visible area.
    optTestHotKey = new QRadioButton(QStringLiteral("测试"), this);
    optTestHotKey->setObjectName(QStringLiteral("optTestHotKey"));
    optTestHotKey->setFocusPolicy(Qt::NoFocus);
    // The running mode's button is placed off the window and takes no focus, so only code selects
    // it.
    placeTwips(optTestHotKey, -3000, -3000, 1200, 300);
    auto* modes = new QButtonGroup(this);
    modes->addButton(optSetHotKey);
    modes->addButton(optTestHotKey);
    connect(optSetHotKey, &QRadioButton::clicked, this, &HotkeySet::optSetHotKey_Click);
    connect(optTestHotKey, &QRadioButton::clicked, this, &HotkeySet::optTestHotKey_Click);

    static const char* const captions[rows] = {"老板键(一键隐藏)：", "综合看盘：",      "迷你首页：",
                                               "黄金3日走势图：",    "美指3日走势图：", "原油3日走势图："};
    for (int i = 0; i < rows; ++i) {
        m_labels[i] = new QLabel(QString::fromUtf8(captions[i]), this);
        m_labels[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        m_labels[i]->setTextFormat(Qt::PlainText);
        m_labels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_boxes[i] = new QLineEdit(this);
        m_boxes[i]->setObjectName(QStringLiteral("txtHotKey%1").arg(i));
        m_boxes[i]->setReadOnly(true);
        m_boxes[i]->setEnabled(false);
        m_boxes[i]->setContextMenuPolicy(Qt::NoContextMenu);
        m_boxes[i]->installEventFilter(this);
        // Using i % 3 gives rows 3 to 5 the same positions as rows 0 to 2; they stay hidden.
        const int top = 600 + (i % 3) * 420;
        placeTwips(m_labels[i], 120, top, 1920, 315);
        placeTwips(m_boxes[i], 2100, top, 2520, 315);
        if (i >= 3) {
            m_labels[i]->hide();
            m_boxes[i]->hide();
        }
    }

    cmdSave = new QPushButton(QStringLiteral("保存"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    placeTwips(cmdSave, 2100, 2000, 1215, 420);
    connect(cmdSave, &QPushButton::clicked, this, &HotkeySet::cmdSave_Click);
    cmdClose = new QPushButton(QStringLiteral("关闭"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    placeTwips(cmdClose, 3405, 2000, 1215, 420);
    // Closing only hides the window; its registrations stay live.
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::hide);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
}

HotkeySet::~HotkeySet() {
    delete m_cHK;
}

void HotkeySet::formLoad() {
    // The registry is created here, not in the constructor. The mode handlers dereference m_cHK,
    // so formLoad has to run before either mode is selected.
    m_cHK = new cHotKey(std::make_unique<GlobalHotKey>());
    m_cHK->setFrmHwnd(winId());
    connect(m_cHK, &cHotKey::HotKeyPress, this, &HotkeySet::onHotKeyPress);
    m_hotKeyMap.fill(-1);
    LoadHotKeySetting();
    optTestHotKey->setChecked(true);
    optTestHotKey_Click();
}

void HotkeySet::formQueryUnload(bool& cancel) {
    // Setting cancel to true keeps the form loaded. Only formUnload releases the registry.
    cancel = true;
    hide();
}

void HotkeySet::formUnload(bool&) {
    if (!m_cHK) return;
    // All keys are released before the registry is deleted. Setting the pointer to null keeps the
    // destructor from deleting it a second time.
    m_cHK->ClsAllHotKey();
    delete m_cHK;
    m_cHK = nullptr;
}

void HotkeySet::showEvent(QShowEvent* event) {
    if (!m_placed) {
        m_placed = true;
        centreOnScreen(this);
    }
    Form::showEvent(event);
}

QString HotkeySet::tagOf(int row) const {
    return m_boxes[row]->property(tagProperty).toString();
}

void HotkeySet::SetHotKeyText(int row, int code, bool ctrl, bool alt, bool shift) {
    const QString name = hotkey::GetHotKeyName(code, ctrl, alt, shift);
    m_boxes[row]->setText(name);
    // The Tag property travels with the text. A row named as no key stores noKeyTag whatever its
    // code, so Ctrl with 8 stores "46,0,0,0". A row without modifiers keeps its real Tag but is
    // skipped at registration because of its text.
    m_boxes[row]->setProperty(
        tagProperty, name == hotkey::noKeyText ? hotkey::noKeyTag : hotkey::tagOf({code, ctrl, alt, shift}));
}

void HotkeySet::LoadHotKeySetting() {
    pointAtSettingsFile();
    for (int row = 0; row < rows; ++row) {
        const QString tag = ReadIni(settingsfile::secHotKey, QString::number(row), hotkey::noKeyTag);
        // A stored form that does not read as four numbers shows as no key;
        // the file keeps it until the next save.
        const hotkey::Combo c = hotkey::parseTag(tag).value_or(hotkey::Combo{});
        SetHotKeyText(row, c.code, c.ctrl, c.alt, c.shift);
    }
}

void HotkeySet::SaveHotKeySetting() {
    pointAtSettingsFile();
    for (int row = 0; row < rows; ++row)
        WriteIni(settingsfile::secHotKey, QString::number(row), tagOf(row));
}

void HotkeySet::RegAllHotKeys() {
    m_cHK->ClsAllHotKey();
    for (int row = 0; row < rows; ++row) {
        m_hotKeyMap[row] = -1;
        const QString text = m_boxes[row]->text();
        // Rows are skipped by their shown name, not their Tag. Skipped rows keep -1 in the map.
        if (text == hotkey::noKeyText || text == hotkey::needModifierText) continue;
        const hotkey::Combo c = hotkey::parseTag(tagOf(row)).value_or(hotkey::Combo{});
        m_hotKeyMap[row] = m_cHK->AddHotKey(c.code, c.ctrl, c.alt, c.shift);
        // Refused: the row shows no key; the file keeps its value until the next save.
        if (m_hotKeyMap[row] == -1) SetHotKeyText(row, 46, false, false, false);
    }
    // Registration starts only after every row has been added.
    m_cHK->StartHotKeys(Timer1);
}

void HotkeySet::optSetHotKey_Click() {
    // This also runs on entering the running mode, where setting is false and the boxes are
    // disabled. Either way all registrations are cleared, and the running mode registers again
    // right after.
    const bool setting = optSetHotKey->isChecked();
    for (QLineEdit* box : m_boxes)
        box->setEnabled(setting);
    m_cHK->ClsAllHotKey();
}

void HotkeySet::optTestHotKey_Click() {
    optSetHotKey_Click();
    RegAllHotKeys();
}

void HotkeySet::selectRunning() {
    // If the window is already running, this does nothing, so the keys are not cleared and
    // registered again.
    if (optTestHotKey->isChecked()) return;
    optTestHotKey->setChecked(true);
    optTestHotKey_Click();
}

void HotkeySet::cmdSave_Click() {
    SaveHotKeySetting();
    selectRunning();
    for (QLineEdit* box : m_boxes)
        box->setEnabled(false);
}

bool HotkeySet::eventFilter(QObject* watched, QEvent* event) {
    // row equals rows when the watched object is none of the six boxes.
    const auto row = std::find(std::begin(m_boxes), std::end(m_boxes), watched) - std::begin(m_boxes);
    if (row == rows) return Form::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Every key belongs to the box, shortcuts included.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Every press rewrites the row, modifiers included. Pressing Ctrl and then A shows "Ctrl"
        // first, then "Ctrl + A".
        const hotkey::Combo c = hotkey::comboOfKeyPress(key->key(), key->modifiers());
        SetHotKeyText(static_cast<int>(row), c.code, c.ctrl, c.alt, c.shift);
        return true;
    }
    return Form::eventFilter(watched, event);
}

void HotkeySet::onHotKeyPress(int32_t HotKeyIndex, int32_t, bool, bool, bool) {
    // Only rows 0 to 2 have actions; presses matching rows 3 to 5 do nothing.
    if (HotKeyIndex == m_hotKeyMap[0]) {
        Floater* bar = windows::get<Floater>();
        if (bar->isVisible()) {
            bar->hide();
            bar->delTray();
            // The boss key also sets both tray flags: "0" when it hides the bar and "1" when it
            // shows it.
            Pubstr::trayicon = QStringLiteral("0");
            Pubstr::trayprice = QStringLiteral("0");
        } else {
            bar->show();
            bar->addTray();
            Pubstr::trayicon = QStringLiteral("1");
            Pubstr::trayprice = QStringLiteral("1");
            bar->keepTrayTipFresh();
        }
    } else if (HotKeyIndex == m_hotKeyMap[1]) {
        toggleWindow<Zonghe>();
    } else if (HotKeyIndex == m_hotKeyMap[2]) {
        toggleWindow<MiniSite>();
    }
}
