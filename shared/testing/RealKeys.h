#pragma once
// Keys as the window system gives them: each goes to the window that has the keyboard and
// through Qt's window-system path (shortcut maps, key filters, popups), as a key a user presses
// does. The modifiers given are those held before the key, as the window system reports them
// (Qt then shows Alt itself going down with the Alt modifier and coming up without it).
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace kx::test {

// The window that has the keyboard: the focus window, else the active widget window's.
inline QWindow* keyWindow() {
    if (QWindow* w = QGuiApplication::focusWindow()) return w;
    QWidget* active = QApplication::activeWindow();
    return active ? active->windowHandle() : nullptr;
}

inline void keyEvent(bool press, int key, Qt::KeyboardModifiers mods, const QString& text = {}) {
    if (QWindow* w = keyWindow()) qt_handleKeyEvent(w, press ? QEvent::KeyPress : QEvent::KeyRelease, key, mods, text);
    QApplication::processEvents();
}

// One key pressed and released; text is what it types ("" for a key that types nothing).
inline void realKey(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    keyEvent(true, key, mods, text);
    keyEvent(false, key, mods, text);
}

// Alt pressed and released with no other key between.
inline void altAlone() {
    keyEvent(true, Qt::Key_Alt, Qt::NoModifier);
    keyEvent(false, Qt::Key_Alt, Qt::AltModifier);
}

// Alt held while a letter is pressed (Alt+F: altKey('f')).
inline void altKey(char letter) {
    const QString text(QChar::fromLatin1(letter));
    const int key = QChar::fromLatin1(letter).toUpper().unicode();
    keyEvent(true, Qt::Key_Alt, Qt::NoModifier);
    realKey(key, Qt::AltModifier, text);
    keyEvent(false, Qt::Key_Alt, Qt::AltModifier);
}

// Puts the pointer in the screen's corner, away from every window and the menus it opens, where
// the user's hand is off the mouse; a test that clicks puts it where it clicks.
inline void parkPointer() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) QCursor::setPos(screen->geometry().bottomRight() - QPoint(1, 1));
    QApplication::processEvents();
}

// Shows a window as its program does and waits until the window manager has made it active.
inline bool showActive(QWidget* w) {
    parkPointer();
    w->show();
    w->raise();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

} // namespace kx::test
