#pragma once
// The keys of every window of the suite, as on the system the suite comes from. One filter on
// the application holds them for every program (installKeyRules, called where a program or a
// test makes its application), so that no window can miss one:
// - Menus by keyboard. Alt pressed and released alone, or F10, highlights the window's first
//   menu without opening it: the first menu of its menu bar, or the control that opens the menu
//   of a window without a menu bar (setWindowMenu). Down, Up, Return, Enter or Space opens it;
//   Left and Right walk the menus, Up and Down the items; Escape closes an open menu and leaves
//   the menus on a second press; Alt or F10 again leaves them. Alt+letter opens the menu whose
//   caption has that access key; a caption without an access key answers to its first letter.
// - Shift+F10 does what the context-menu key does.
// - An access key that presses a button gives that button the focus, so no other button stays
//   drawn as the one that has it.
// - Return and Enter press the push button that has the focus, in any window.
// - Return and Enter in a control that takes text (a line edit, an editable combo box, a spin
//   box) press no button of the window: a dialog's OK may write a file or end the module, and
//   Return there only ends the typing. An input box, whose OK only answers it, takes Return.
// - A menu that a control opens appears where the user looks: at the pointer when the mouse
//   opened it, at the control when a key did (popUpMenu, menuPosition).

class QMenu;
class QPoint;
class QRect;
class QWidget;

namespace kx {

// Installs the rules above on the application; once is enough, more calls change nothing.
void installKeyRules();

// Names control as the opener of its window's menu, for a window that shows no menu bar: Alt and
// F10 highlight control as a menu bar's first menu, and the keys of a menu bar open menu from it.
void setWindowMenu(QWidget* control, QMenu* menu);

// Where a menu that control opens appears: at the pointer when the last input was the mouse's;
// when it was a key, below the control (above it where the screen ends below), or below the
// current item of a list.
QPoint menuPosition(QMenu* menu, QWidget* control);
// The same beside an area of the screen that is no widget (the tray icon, in global coordinates);
// an empty area gives the pointer.
QPoint menuPosition(QMenu* menu, const QRect& area);
// Pops menu up at menuPosition(menu, control).
void popUpMenu(QMenu* menu, QWidget* control);

} // namespace kx
