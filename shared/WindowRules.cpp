#include "shared/WindowRules.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace kx {

namespace {

const char* const kClosingProperty = "kxClosesWindow";
const char* const kNoStartProperty = "kxNoFocusStart";
const char* const kPlacedProperty = "kxWindowPlaced";
// Whether its program gave the window a place before it was first shown; the rule's own placing
// moves it too, so the attribute alone cannot tell once the window has been placed.
const char* const kOwnPlaceProperty = "kxWindowHadItsPlace";
// Set from a window's first show until it is on the screen: it is placed again when it sizes itself.
const char* const kSettlingProperty = "kxWindowSettling";

// --- focus ------------------------------------------------------------------------------------

// Widgets that are pieces of another control: the outer control is the one that takes focus.
bool insideCompound(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QTabBar*>(p) || p->inherits("QWebEngineView"))
            return true;
    return false;
}

// What a control is to the rule, best first.
enum class Kind { EditsOrChooses, Closes, Other, NoStart };

Kind kindOf(const QWidget* w) {
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        if (b->property(kNoStartProperty).toBool()) return Kind::NoStart;
        const auto* push = qobject_cast<const QPushButton*>(w);
        const bool isDefault = push && push->isDefault();
        return b->property(kClosingProperty).toBool() && !isDefault ? Kind::Closes : Kind::EditsOrChooses;
    }
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) return e->isReadOnly() ? Kind::Other : Kind::EditsOrChooses;
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w))
        return s->isReadOnly() ? Kind::Other : Kind::EditsOrChooses;
    if (const auto* t = qobject_cast<const QPlainTextEdit*>(w))
        return t->isReadOnly() ? Kind::Other : Kind::EditsOrChooses;
    // A page viewer (QTextBrowser) is read-only: a text to read.
    if (const auto* t = qobject_cast<const QTextEdit*>(w)) return t->isReadOnly() ? Kind::Other : Kind::EditsOrChooses;
    if (const auto* bar = qobject_cast<const QTabBar*>(w)) return bar->count() > 1 ? Kind::EditsOrChooses : Kind::Other;
    if (qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
        qobject_cast<const QAbstractSlider*>(w))
        return Kind::EditsOrChooses;
    return Kind::Other; // labels (command labels too), browser views, anything else
}

// The controls of page that Tab stops at, in the window's Tab order.
std::vector<QWidget*> tabStops(QWidget* page) {
    std::vector<QWidget*> stops;
    QWidget* window = page->window();
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (w->window() != window || (page != window && !page->isAncestorOf(w))) continue;
        if (!w->isEnabled() || !w->isVisibleTo(window) || w->focusProxy()) continue;
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || insideCompound(w, window)) continue;
        stops.push_back(w);
    }
    return stops;
}

QWidget* firstOfKind(const std::vector<QWidget*>& stops, Kind kind) {
    for (QWidget* w : stops)
        if (kindOf(w) == kind) return w;
    return nullptr;
}

// --- placement --------------------------------------------------------------------------------

// A window the user cannot resize (a box): window managers frame it without a resize handle.
bool fixedSize(const QWidget* w) { return w->minimumSize() == w->maximumSize(); }

// The frame around a client area, as last seen on a window of this program that the window
// manager has framed, one for each kind (fixed size or not); until one is seen, a frame a little
// larger than usual ones.
QMargins& knownFrame(const QWidget* w) {
    static QMargins frames[2] = {QMargins(4, 30, 4, 8), QMargins(4, 30, 4, 8)};
    return frames[fixedSize(w) ? 1 : 0];
}

// A window's frame as the window manager drew it (a widget's frameGeometry keeps the frame it
// read first, which may be none when it was read before the window was framed).
QRect frameOf(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle ? window->geometry().marginsAdded(handle->frameMargins()) : window->frameGeometry();
}

void learnFrame(const QWidget* window) {
    const QRect outer = frameOf(window), inner = window->geometry();
    if (outer == inner || !outer.contains(inner)) return;
    knownFrame(window) = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                            outer.bottom() - inner.bottom());
}

bool hasTitleBar(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    return (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool) &&
           !w->windowFlags().testFlag(Qt::FramelessWindowHint);
}

// The program's windows that had the keys, the latest last.
std::vector<QPointer<QWidget>>& activeOnes() {
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

void noteActive(QWidget* w) {
    auto& all = activeOnes();
    std::erase_if(all, [w](const QPointer<QWidget>& p) { return !p || p == w; });
    all.emplace_back(w);
}

QWidget* ownerOf(QWidget* w) {
    if (QWidget* p = w->parentWidget(); p && p->window()->isVisible()) return p->window();
    // A window without a parent that opens while another window of its program is active (a
    // message box, a window opened from another's menu) belongs over that one. While none is
    // (an input box has just closed and the window manager has not yet given the keys back to
    // the window behind it), over the one that had them last.
    const auto usable = [w](const QWidget* o) { return o && o != w && o->isVisible(); };
    if (QWidget* active = QApplication::activeWindow(); usable(active)) return active;
    const auto& all = activeOnes();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (usable(*it)) return *it;
    return nullptr;
}

void place(QWidget* w) {
    QWidget* owner = ownerOf(w);
    QScreen* screen = owner ? owner->screen() : w->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QMargins margins = hasTitleBar(w) ? knownFrame(w) : QMargins();
    // A message box sizes itself, its title included, whenever it lays itself out.
    const int titled = hasTitleBar(w) && !qobject_cast<QMessageBox*>(w) ? titleWidth(w->windowTitle()) : 0;
    if (w->maximumWidth() < titled) w->setMaximumWidth(titled);
    const QRect now(w->pos(), w->size().grownBy(margins));
    std::optional<QRect> ownerFrame;
    if (owner) ownerFrame = frameOf(owner);
    const Placement p = placeWindow(now, margins, screen->availableGeometry(), ownerFrame,
                                    w->property(kOwnPlaceProperty).toBool(), titled);
    const QSize client = p.frame.size().shrunkBy(margins);
    // A window whose controls ask for more than the screen gives is made to fit all the same.
    const QSize least = w->minimumSize();
    if (least.width() > client.width() || least.height() > client.height()) w->setMinimumSize(least.boundedTo(client));
    // Its window is made already, but not yet framed: a move now would place its client area
    // where the frame belongs, so the client's place is set inside the frame expected around it.
    if (p.placed && (p.frame.topLeft() != w->pos() || client != w->size())) {
        w->setGeometry(QRect(p.frame.topLeft() + QPoint(margins.left(), margins.top()), client));
    } else if (client != w->size()) {
        w->resize(client);
    }
}

// --- the application-wide rule ----------------------------------------------------------------

bool ruledWindow(const QWidget* w) {
    if (!w->isWindow()) return false;
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Tool:
    case Qt::SplashScreen: return true;
    default: return false; // menus, tooltips, a combo box's list
    }
}

class WindowRules : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* e) override {
        const QEvent::Type type = e->type();
        if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Move && type != QEvent::Resize &&
            type != QEvent::WindowActivate)
            return false;
        if (!watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!ruledWindow(w)) return false;
        switch (type) {
        case QEvent::WindowActivate:
            noteActive(w);
            return false;
        case QEvent::Move:
            if (w->isVisible()) learnFrame(w);
            return false;
        case QEvent::Resize:
            // A window that sizes itself while it is being shown (a box fits its text, maybe only
            // when its layout request comes round) is placed again with its size, until it is on
            // the screen. A size the window system reports is not the program's.
            if (!placing_ && !e->spontaneous() && w->property(kSettlingProperty).toBool()) {
                if (w->windowHandle() && w->windowHandle()->isExposed())
                    w->setProperty(kSettlingProperty, false);
                else
                    placeNow(w);
            }
            return false;
        case QEvent::Hide:
            w->setProperty(kSettlingProperty, false);
            return false;
        default:
            break;
        }
        // Shown by the user again (a window restored from the task bar): as they left it.
        if (e->spontaneous()) return false;
        if (!w->property(kPlacedProperty).toBool()) {
            w->setProperty(kPlacedProperty, true);
            w->setProperty(kOwnPlaceProperty, w->testAttribute(Qt::WA_Moved));
            w->setProperty(kSettlingProperty, true);
            placeNow(w);
        }
        opened(w);
        return false;
    }

private:
    void placeNow(QWidget* w) {
        placing_ = true;
        place(w);
        placing_ = false;
    }

    static void opened(QWidget* w) {
        if (w->windowType() != Qt::SplashScreen && !w->testAttribute(Qt::WA_ShowWithoutActivating))
            w->activateWindow();
        // A box focuses its own default button, which Return presses.
        if (qobject_cast<QMessageBox*>(w)) {
            w->setAttribute(Qt::WA_KeyboardFocusChange);
            return;
        }
        focusFirstControl(w);
    }

    bool placing_ = false;
};

} // namespace

void installWindowRules() {
    static QPointer<QObject> installed;
    auto* app = QCoreApplication::instance();
    if (!app || installed) return;
    installed = new WindowRules(app);
    app->installEventFilter(installed);
}

QWidget* firstControl(QWidget* page, QWidget* onward) {
    if (!page) return nullptr;
    QWidget* window = page->window();
    const std::vector<QWidget*> windowStops = tabStops(window);
    const std::vector<QWidget*> pageStops = page == window ? windowStops : tabStops(page);
    if (QWidget* w = firstOfKind(pageStops, Kind::EditsOrChooses)) return w;
    // Nothing to fill in or choose on the page: it moves on from its button, as it opened.
    if (onward && std::find(windowStops.begin(), windowStops.end(), onward) != windowStops.end()) return onward;
    for (const std::vector<QWidget*>* stops : {&pageStops, &windowStops})
        for (Kind kind : {Kind::EditsOrChooses, Kind::Closes, Kind::Other, Kind::NoStart})
            if (QWidget* w = firstOfKind(*stops, kind)) return w;
    return nullptr;
}

void focusFirstControl(QWidget* page, QWidget* onward) {
    QWidget* control = firstControl(page, onward);
    if (!control) return;
    // The frame shows as after a Tab: the style draws it only after a change by the keyboard.
    control->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    control->setFocus(Qt::TabFocusReason);
    // Its text selected, as after a Tab: what the user types replaces the proposal.
    QLineEdit* edit = qobject_cast<QLineEdit*>(control);
    if (auto* combo = qobject_cast<QComboBox*>(control)) edit = combo->lineEdit();
    if (edit) edit->selectAll();
}

void bringUp(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

void markClosingButton(QAbstractButton* button) {
    if (button) button->setProperty(kClosingProperty, true);
}

void keepFocusOff(QAbstractButton* button) {
    if (button) button->setProperty(kNoStartProperty, true);
}

int titleWidth(const QString& title) {
    if (title.isEmpty()) return 0;
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // Window managers centre the title in the bar, between the icon at its left and three
    // buttons at its right, each about a line high: room for three on either side.
    const int buttons = 6 * (metrics.height() + 6);
    return metrics.horizontalAdvance(title) + buttons + 16;
}

Placement placeWindow(const QRect& frame, const QMargins& margins, const QRect& available,
                      const std::optional<QRect>& owner, bool positioned, int minWidth) {
    const int extraW = margins.left() + margins.right(), extraH = margins.top() + margins.bottom();
    int w = std::max(frame.width() - extraW, minWidth);
    int h = frame.height() - extraH;
    w = std::max(1, std::min(w, available.width() - extraW));
    h = std::max(1, std::min(h, available.height() - extraH));
    const QSize size(w + extraW, h + extraH);

    Placement p;
    p.frame = QRect(frame.topLeft(), size);
    // A place its program gave it comes first; else over its owner; else the window manager's.
    if (positioned) {
        p.placed = true;
    } else if (owner) {
        p.frame.moveCenter(owner->center());
        p.placed = true;
    }
    if (p.placed) {
        const int x = std::clamp(p.frame.x(), available.left(), available.left() + available.width() - size.width());
        const int y = std::clamp(p.frame.y(), available.top(), available.top() + available.height() - size.height());
        p.frame.moveTopLeft(QPoint(x, y));
    }
    return p;
}

} // namespace kx
