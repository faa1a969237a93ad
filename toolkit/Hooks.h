#pragma once
// Two procedures other windows plug in:
//  - Mouse: the wheel procedure of a window. A single wheel notch over the
//    window (one towards the user, no key or button held) becomes a Page Down
//    keystroke to the widget with the keyboard focus, one away from the user a
//    Page Up; the wheel still reaches the window as before.
//  - bas_hook: the program's keyboard hook. Esc pressed or released in any
//    window of the program runs the installer's action; the key itself is
//    never swallowed.

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace Mouse {

// The window whose wheel the procedure currently serves (its installer
// keeps it, as it kept the replaced procedure).
extern QPointer<QWidget> oldGridWndProc;

// Installs the wheel procedure on a window / puts the window's own handling back.
void installWheelWndProc(QWidget* window);
void removeWheelWndProc(QWidget* window);

} // namespace Mouse

namespace bas_hook {

// Handle of the installed keyboard hook, 0 when none.
extern int32_t keyboardHookHandle;

// Installs a keyboard hook of the program's GUI thread; answers its handle.
int32_t SetWindowsHookEx(std::function<void()> onEscape);
// Removes the hook; a handle that names none is ignored.
bool UnhookWindowsHookEx(int32_t handle);

} // namespace bas_hook
