#pragma once
// Where the focus lands and where a window opens, one rule for every window of the suite.
//
// Focus: when a window opens, and after every page change, the first control in the Tab order
// that the user edits or chooses gets the focus (a text box, list, combo box, check or option
// button, slider, tab strip, or a button that does more than close), with its focus frame
// shown at once, as after a Tab. Labels, texts shown for reading and a button that only closes
// the window get it only when nothing else is there.
//
// Placement: a window opens on the available screen, never past its edges (a window larger
// than the screen gets the screen's size); a window its program placed keeps its place unless
// that is off the screen; a window with a parent, or opened while another window of its
// program is active (a dialog, a box), opens centred over that owner; no window is narrower
// than its own title.

#include <QMargins>
#include <QRect>
#include <QString>

#include <optional>

class QAbstractButton;
class QWidget;

namespace kx {

// Installs both rules on the application, once; every program and every test main calls it
// after making its QApplication.
void installWindowRules();

// After a page change: the focus goes to the first control of the page (a panel of the window)
// by the rule above; when the page has nothing to focus, to the window's first control. A page
// with nothing to fill in or choose (only a text to read) gives it to onward, when given: the
// button that moves on (a wizard's "&Next"), where the focus stands when the wizard opens.
// With its focus frame shown. Passing the window itself applies the rule to the whole window.
void focusFirstControl(QWidget* page, QWidget* onward = nullptr);

// The control the focus rule chooses in page (then in its window); nullptr when none takes focus.
QWidget* firstControl(QWidget* page, QWidget* onward = nullptr);

// Shows a window, or brings it to the front when it is open already, and activates it, so
// that the keys go to it.
void bringUp(QWidget* window);

// Marks a button that only closes its window (a dialog's Cancel or Close): it gets the focus
// only where nothing else would. setDialogKeys marks its Escape button so.
void markClosingButton(QAbstractButton* button);

// Marks a button whose action a stray key must not set off (the running server's "force
// cycling", which restarts the game's server under its players): the focus starts on it only
// where the window has nothing else, not even a text to read. Tab still reaches it.
void keepFocusOff(QAbstractButton* button);

// The narrowest a window with this title may be: the title's width in the title bar's font
// and room for the frame's icon and buttons (an estimate from the application font).
int titleWidth(const QString& title);

// Where a window goes, as frame rectangles on the desktop. frame: the window with its frame
// where it stands now (or would stand), margins: the frame around its client area, available:
// the screen's available area, owner: the owner's frame when it opens over one, positioned:
// whether its program gave it a place, minWidth: the narrowest its client area may be.
// Gives the frame rectangle; its position is meaningful only when placed is set.
struct Placement {
    QRect frame;
    bool placed = false; // false: the window manager chooses the position
};
Placement placeWindow(const QRect& frame, const QMargins& margins, const QRect& available,
                      const std::optional<QRect>& owner, bool positioned, int minWidth);

} // namespace kx
