#include "shared/KeyRules.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QWindow>

#include <utility>
#include <vector>

namespace kx {

namespace {

// Fusion, the style on this platform, draws a menu bar's highlighted menu only while that menu is
// open, and it shows the focus of no list and no text box. Wraps whatever style the application
// has, and keeps the menu bar's Alt navigation on whatever that style says.
class MenuKeysStyle : public QProxyStyle {
public:
    explicit MenuKeysStyle(QStyle* base) : QProxyStyle(base) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_MenuBar_AltKeyNavigation) return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

    // Fusion shows the focus of a line edit or a combo box in its frame, but not that of a list, a
    // tree or a text box: their frame shows it the same way, so the user sees where the keys go.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element != PE_Frame || !(option->state & State_HasFocus) || !qobject_cast<const QAbstractScrollArea*>(widget))
            return;
        painter->save();
        painter->setPen(option->palette.color(QPalette::Active, QPalette::Highlight));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        // A menu bar has the focus only while the keyboard walks it: its highlighted menu is
        // drawn as an open one, so the user sees where Down or Return will open.
        if (element == CE_MenuBarItem && item && widget && widget->hasFocus() && (item->state & State_Selected) &&
            !(item->state & State_Sunken)) {
            QStyleOptionMenuItem lit(*item);
            lit.state |= State_Sunken;
            QProxyStyle::drawControl(element, &lit, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// The controls that open the menu of a window without a menu bar.
std::vector<std::pair<QPointer<QWidget>, QPointer<QMenu>>>& windowMenus() {
    static std::vector<std::pair<QPointer<QWidget>, QPointer<QMenu>>> all;
    return all;
}

QMenu* windowMenuOf(const QWidget* control) {
    for (const auto& [c, m] : windowMenus())
        if (c == control) return m;
    return nullptr;
}

bool usable(const QWidget* w) { return w && w->isVisible() && w->isEnabled(); }

QWidget* windowMenuControl(const QWidget* window) {
    for (const auto& [c, m] : windowMenus())
        if (usable(c) && m && c->window() == window) return c;
    return nullptr;
}

QMenuBar* menuBarOf(const QWidget* window) {
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        if (bar->window() == window && usable(bar)) return bar;
    return nullptr;
}

// The access key a caption marks with "&" ("&&" is an ampersand), or a null character.
QChar accessKey(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&') continue;
        if (caption.at(i + 1) != u'&') return caption.at(i + 1).toUpper();
        ++i;
    }
    return {};
}

// A caption's first character as shown (its markers left out), upper-cased.
QChar firstShown(const QString& caption) {
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&' && i + 1 < caption.size() && caption.at(i + 1) != u'&') continue;
        return caption.at(i).toUpper();
    }
    return {};
}

QChar typed(const QKeyEvent* k) {
    const QString text = k->text();
    if (text.size() != 1 || !text.at(0).isPrint() || text.at(0).isSpace()) return {};
    return text.at(0).toUpper();
}

// The menu a typed character opens among a menu bar's menus, where the menu bar's own access
// keys leave it: a menu whose caption has no access key answers to its first letter, as on the
// system the suite comes from. A character that is some menu's access key is the menu bar's.
QAction* byFirstLetter(const QList<QAction*>& menus, QChar c) {
    if (c.isNull()) return nullptr;
    for (QAction* a : menus)
        if (accessKey(a->text()) == c) return nullptr;
    for (QAction* a : menus)
        if (a->isVisible() && a->isEnabled() && !a->isSeparator() && accessKey(a->text()).isNull() &&
            firstShown(a->text()) == c)
            return a;
    return nullptr;
}

bool answersTo(const QWidget* control, QChar c) {
    if (c.isNull()) return false;
    QString caption;
    if (const auto* b = qobject_cast<const QAbstractButton*>(control)) caption = b->text();
    else caption = control->property("text").toString();
    const QChar key = accessKey(caption);
    return key.isNull() ? firstShown(caption) == c : key == c;
}

// Highlights an open menu's first item as Down does (its last as Up does): a submenu there stays
// closed, where setting the active action would open it.
void selectFirstItem(QMenu* menu, bool last = false) {
    if (!menu->isVisible() || menu->activeAction()) return;
    QKeyEvent key(QEvent::KeyPress, last ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &key);
}

bool takesText(const QWidget* w) {
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)) return true;
    const auto* combo = qobject_cast<const QComboBox*>(w);
    return combo && combo->isEditable();
}

bool isReturn(const QKeyEvent* k) {
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
           (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

class KeyRules : public QObject {
public:
    using QObject::QObject;

    // Whether the last input of the user came from the keyboard (else from the mouse).
    bool lastInputKey = false;

    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // Input from the window system reaches a window first, once per event; widgets get
            // it after, each key again while it travels up to the window.
            if (o->isWindowType()) return e->spontaneous() && windowInput(e);
            if (!o->isWidgetType()) return false;
            if (e->spontaneous()) noteInput(e);
            if (e->type() == QEvent::KeyPress) return widgetKey(static_cast<QWidget*>(o), static_cast<QKeyEvent*>(e));
            return false;
        case QEvent::Shortcut:
            // An access key: the button it presses takes the focus first, as a click would.
            if (auto* b = qobject_cast<QAbstractButton*>(o);
                b && usable(b) && (b->focusPolicy() & Qt::TabFocus) && !b->hasFocus())
                b->setFocus(Qt::ShortcutFocusReason);
            return false;
        case QEvent::FocusOut:
            if (o == mode_.control.data() && !mode_.open && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
                leave(false);
            return false;
        default:
            return false;
        }
    }

private:
    // --- input as the window system gives it ----------------------------------------------------

    // Which device the user used last; a mouse button leaves a highlighted window menu.
    void noteInput(QEvent* e) {
        lastInputKey = e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease;
        if (lastInputKey) return;
        altAlone_ = false;
        if (e->type() == QEvent::MouseButtonPress && mode_.control && !mode_.open) leave(false);
    }

    bool windowInput(QEvent* e) {
        noteInput(e);
        if (!lastInputKey) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Alt) {
            if (k->isAutoRepeat()) return false;
            if (e->type() == QEvent::KeyPress) {
                altAlone_ = !QApplication::activePopupWidget();
                return false;
            }
            const bool alone = std::exchange(altAlone_, false);
            if (alone) altReleasedAlone();
            settleMenuBar();
            return false;
        }
        if (e->type() == QEvent::KeyRelease) return false;
        altAlone_ = false;
        settleMenuBar();
        return keyPress(k);
    }

    // A menu bar left with no control to give the focus back to (none had it) keeps it, though
    // nothing is highlighted any more: once the key is handled, the focus goes, as it came.
    static void settleMenuBar() {
        QWidget* window = QApplication::activeWindow();
        QMenuBar* bar = window ? menuBarOf(window) : nullptr;
        if (!bar || !bar->hasFocus()) return;
        QTimer::singleShot(0, bar, [bar] {
            if (bar->hasFocus() && !bar->activeAction() && !QApplication::activePopupWidget()) bar->clearFocus();
        });
    }

    // A menu bar answers Alt itself (the style lets it); a window menu here.
    void altReleasedAlone() {
        QWidget* window = QApplication::activeWindow();
        if (!window || QApplication::activePopupWidget() || menuBarOf(window)) return;
        if (mode_.control && mode_.control->window() == window) {
            leave(true);
            return;
        }
        if (QWidget* control = windowMenuControl(window)) enter(control);
    }

    bool keyPress(QKeyEvent* k) {
        const auto mods = k->modifiers() & ~Qt::KeypadModifier;
        QWidget* popup = QApplication::activePopupWidget();
        QWidget* window = QApplication::activeWindow();
        if (k->key() == Qt::Key_F10 && mods == Qt::ShiftModifier) return contextMenuKey(popup);
        if (k->key() == Qt::Key_F10 && mods == Qt::NoModifier) return f10(window, popup);
        if (popup) {
            // Escape closes the window menu back to its highlighted control.
            if (k->key() == Qt::Key_Escape && mode_.open && popup == mode_.menu) mode_.escaping = true;
            return false;
        }
        if (!window) return false;
        if (mode_.control && mode_.control->window() == window && mode_.control->hasFocus()) return modeKey(k, mods);
        const bool alt = (mods & ~Qt::ShiftModifier) == Qt::AltModifier;
        QMenuBar* bar = menuBarOf(window);
        // Alt+letter anywhere in the window, or the letter alone while the menu bar is walked.
        if (bar && (alt || ((mods & ~Qt::ShiftModifier) == Qt::NoModifier && bar->hasFocus()))) {
            QAction* menu = byFirstLetter(bar->actions(), typed(k));
            if (!menu) return false;
            openBarMenu(bar, menu);
            return true;
        }
        if (!bar && alt) {
            QWidget* control = windowMenuControl(window);
            if (!control || !answersTo(control, typed(k))) return false;
            enter(control);
            openWindowMenu();
            return true;
        }
        return false;
    }

    bool f10(QWidget* window, QWidget* popup) {
        if (popup) {
            // F10 leaves the menus, as Alt does.
            for (int i = 0; i < 32 && QApplication::activePopupWidget(); ++i) QApplication::activePopupWidget()->close();
            if (mode_.control) leave(true);
            if (QMenuBar* bar = window ? menuBarOf(window) : nullptr; bar && bar->hasFocus()) toggleBar(bar);
            return true;
        }
        if (!window) return false;
        if (QMenuBar* bar = menuBarOf(window)) {
            toggleBar(bar);
            return true;
        }
        if (mode_.control && mode_.control->window() == window) {
            leave(true);
            return true;
        }
        if (QWidget* control = windowMenuControl(window)) {
            enter(control);
            return true;
        }
        return false;
    }

    // What the context-menu key does, for the focused control.
    static bool contextMenuKey(QWidget* popup) {
        QWidget* target = popup ? nullptr : QApplication::focusWidget();
        if (!target || !target->isEnabled()) return false;
        const QPoint pos = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, pos, target->mapToGlobal(pos), Qt::NoModifier);
        QCoreApplication::sendEvent(target, &menu);
        return true;
    }

    // --- a menu bar -------------------------------------------------------------------------------

    // Enters or leaves the menu bar's keyboard mode, as Alt pressed and released alone does: the
    // menu bar watches its parent for it.
    static void toggleBar(QMenuBar* bar) {
        QWidget* watched = bar->parentWidget();
        if (!watched) return;
        // A key event of a modifier key holds the modifiers from before the key, as the
        // window system reports them: Alt going down holds none.
        QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(watched, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::sendEvent(watched, &release);
    }

    // Opens a menu of the bar as its access key would: in keyboard mode, its first item highlighted.
    static void openBarMenu(QMenuBar* bar, QAction* menu) {
        if (!bar->hasFocus()) toggleBar(bar);
        bar->setActiveAction(menu);
        if (menu->menu()) selectFirstItem(menu->menu());
    }

    // --- a window menu: a control that opens the menu of a window without a menu bar ------------

    void enter(QWidget* control) {
        QMenu* menu = windowMenuOf(control);
        if (!menu || !usable(control)) return;
        leave(false);
        mode_.control = control;
        mode_.menu = menu;
        QWidget* focus = QApplication::focusWidget();
        mode_.restore = focus != control ? focus : nullptr;
        mode_.ownPalette = control->testAttribute(Qt::WA_SetPalette);
        mode_.palette = control->palette();
        mode_.autoFill = control->autoFillBackground();
        // Highlighted as a menu bar's menu is.
        QPalette lit = control->palette();
        lit.setColor(control->backgroundRole(), lit.color(QPalette::Highlight));
        lit.setColor(control->foregroundRole(), lit.color(QPalette::HighlightedText));
        control->setPalette(lit);
        control->setAutoFillBackground(true);
        control->setFocus(Qt::MenuBarFocusReason);
        if (!menu->property(kWatched).toBool()) {
            menu->setProperty(kWatched, true);
            connect(menu, &QMenu::aboutToHide, this, [this, menu] { windowMenuHidden(menu); });
        }
    }

    void leave(bool restoreFocus) {
        const QPointer<QWidget> control = mode_.control, restore = mode_.restore;
        const bool ownPalette = mode_.ownPalette, autoFill = mode_.autoFill;
        const QPalette palette = mode_.palette;
        mode_ = Mode{};
        if (!control) return;
        control->setPalette(ownPalette ? palette : QPalette());
        if (!ownPalette) control->setAttribute(Qt::WA_SetPalette, false);
        control->setAutoFillBackground(autoFill);
        if (restoreFocus && restore && control->hasFocus()) restore->setFocus(Qt::MenuBarFocusReason);
    }

    void openWindowMenu(bool atLastItem = false) {
        if (!mode_.control || !mode_.menu) return;
        mode_.open = true;
        mode_.escaping = false;
        mode_.menu->popup(menuPosition(mode_.menu, mode_.control));
        selectFirstItem(mode_.menu, atLastItem);
    }

    void windowMenuHidden(QMenu* menu) {
        if (!mode_.open || menu != mode_.menu) return;
        mode_.open = false;
        // Escape goes back to the highlighted control; a chosen item or a click elsewhere leaves.
        if (std::exchange(mode_.escaping, false) && mode_.control)
            mode_.control->setFocus(Qt::MenuBarFocusReason);
        else
            leave(true);
    }

    bool modeKey(QKeyEvent* k, Qt::KeyboardModifiers mods) {
        switch (k->key()) {
        case Qt::Key_Up:
            openWindowMenu(true);
            return true;
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            openWindowMenu();
            return true;
        case Qt::Key_Escape:
            leave(true);
            return true;
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
            return false;
        default:
            break;
        }
        if ((mods & ~(Qt::AltModifier | Qt::ShiftModifier)) == Qt::NoModifier && answersTo(mode_.control, typed(k)))
            openWindowMenu();
        // Other keys do nothing while the menu is highlighted, as in a menu bar.
        return true;
    }

    // --- Return ------------------------------------------------------------------------------------

    static bool widgetKey(QWidget* w, QKeyEvent* k) {
        if (!isReturn(k)) return false;
        // A focused push button presses itself, in a dialog or not.
        if (auto* b = qobject_cast<QPushButton*>(w); b && b->hasFocus()) {
            if (b->isEnabled() && !k->isAutoRepeat()) b->click();
            return true;
        }
        // Return that a text control did not take goes no further than its window: no default
        // button, no dialog's OK. An input box is the exception: its OK only answers its
        // question, and Return there is how every input box is answered.
        if (w->isWindow() && !qobject_cast<QInputDialog*>(w)) {
            const QWidget* focus = QApplication::focusWidget();
            if (focus && focus->window() == w && takesText(focus)) return true;
        }
        return false;
    }

    struct Mode {
        QPointer<QWidget> control;
        QPointer<QMenu> menu;
        QPointer<QWidget> restore;
        QPalette palette;
        bool ownPalette = false;
        bool autoFill = false;
        bool open = false;
        bool escaping = false;
    };
    Mode mode_;
    bool altAlone_ = false;
    static constexpr const char* kWatched = "kxWindowMenuWatched";
};

KeyRules* theRules = nullptr;

// Below area, or above it where the screen ends below.
QPoint besideArea(QMenu* menu, const QRect& area) {
    const QSize size = menu->sizeHint();
    QScreen* screen = QGuiApplication::screenAt(area.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    QPoint at(area.left(), area.bottom() + 1);
    if (screen) {
        const QRect room = screen->availableGeometry();
        if (at.y() + size.height() > room.bottom() + 1 && area.top() - size.height() >= room.top())
            at.setY(area.top() - size.height());
    }
    return at;
}

bool openedByKey() { return theRules && theRules->lastInputKey; }

} // namespace

void installKeyRules() {
    if (theRules || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    QApplication::setStyle(new MenuKeysStyle(QApplication::style()));
    theRules = new KeyRules(qApp);
    qApp->installEventFilter(theRules);
}

void setWindowMenu(QWidget* control, QMenu* menu) {
    auto& all = windowMenus();
    std::erase_if(all, [control](const auto& entry) { return !entry.first || entry.first == control; });
    all.emplace_back(control, menu);
}

QPoint menuPosition(QMenu* menu, QWidget* control) {
    if (!openedByKey() || !control) return QCursor::pos();
    QRect area(control->mapToGlobal(QPoint(0, 0)), control->size());
    if (auto* list = qobject_cast<QAbstractItemView*>(control)) {
        const QRect item = list->visualRect(list->currentIndex()) & list->viewport()->rect();
        if (!item.isEmpty()) area = QRect(list->viewport()->mapToGlobal(item.topLeft()), item.size());
    }
    return besideArea(menu, area);
}

QPoint menuPosition(QMenu* menu, const QRect& area) {
    if (!openedByKey() || area.isEmpty()) return QCursor::pos();
    return besideArea(menu, area);
}

void popUpMenu(QMenu* menu, QWidget* control) { menu->popup(menuPosition(menu, control)); }

} // namespace kx
