// Every window of the suite as a user meets it, on a desktop with a window manager: each window
// is opened and put into its pages the way a user does (clicks, keys to the active window, its
// menus walked with their keys), and then
// - the focus is where the list kept beside this test (window-focus.txt) says, with its focus
//   frame shown, and Tab goes through the window's controls in the order listed there;
// - every control with an action is reached by Tab, and Tab never stays inside one control;
// - the window opens on the screen, over its owner when it has one, no narrower than its title,
//   with every control on the screen;
// - a window that acts as a dialog goes on Escape as its Cancel or Close does, and its OK is
//   the default button.
//
// One row per window. Each window is built as its program builds it, over one temporary game
// directory holding the shipped data tree, on the recording platform.
//
// To see what the windows do now, run the test with KX_FOCUS_TABLE_OUT=<file>: every row's
// blocks are written there in the list's form.
#include "core/Files.h"
#include "core/Text.h"
#include "platform/FakePlatform.h"
#include "platform/RealPlatform.h"
#include "shared/KorvexConfig.h"
#include "shared/Ui.h"
#include "shared/WindowRules.h"
#include "shared/testing/GameDir.h"
#include "shared/widgets/CommandLabel.h"
#include "shared/widgets/FileControls.h"
#include "SuiteGameDir.h"

#include "launcher/Form1.h"
#include "launcher/Form11.h"
#include "launcher/Form6.h"
#include "launcher/Form7.h"
#include "launcher/Launcher.h"
#include "modules/addonsmith/Form1.h"
#include "modules/addonsmith/Form2.h"
#include "modules/arenawarden/ModuleState.h"
#include "modules/arenawarden/TextControls.h"
#include "modules/arenawarden/frmCfgServ.h"
#include "modules/arenawarden/frmLoadListDialog.h"
#include "modules/arenawarden/frmServerModule.h"
#include "modules/docklet/Form1.h"
#include "modules/dresser/frmMain.h"
#include "modules/matchopener/frmHost.h"
#include "modules/nameprobe/Startup.h"
#include "modules/nameprobe/frmMain.h"
#include "modules/prepdesk/frmGetGameSpyDir.h"
#include "modules/prepdesk/frmGetScreenieDir.h"
#include "modules/prepdesk/frmSetup.h"
#include "modules/quillroom/frmAbout.h"
#include "modules/quillroom/frmMain.h"
#include "modules/quillroom/frmSaveTo.h"
#include "modules/quillroom/frmScripts.h"
#include "modules/seatfinder/frmJoiner.h"
#include "modules/talkgate/frmBrowser.h"
#include "modules/tidyup/frmOutPut.h"
#include "modules/tunebench/frmConfig.h"
#include "modules/webshelf/Form2.h"
#include "plugins/lvlsmith/frmAbout.h"
#include "plugins/lvlsmith/frmMain.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOption>
#include <QTabBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace kx;

namespace {

// Before the application exists (the test main makes it): what the chat window's browser
// engine needs, as in the chat module's own tests.
const bool EngineReady = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

// --- what counts as a control with an action ----------------------------------------------------

bool insideOf(const QWidget* w, const QWidget* window, bool (*part)(const QWidget*)) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (part(p)) return true;
    return false;
}

// Widgets that are pieces of another control (a combo box's editor, a tab strip's arrows, a
// web view's inner widgets): the outer control is the one to reach.
bool compound(const QWidget* p) {
    return qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
           qobject_cast<const QTabBar*>(p) || p->inherits("QWebEngineView");
}

// A scroll bar that belongs to a list or text box moves with that box's own keys.
bool ownScrollBar(const QWidget* w) {
    const auto* bar = qobject_cast<const QScrollBar*>(w);
    if (!bar) return false;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p))
            return area->horizontalScrollBar() == bar || area->verticalScrollBar() == bar;
    return false;
}

bool hasAction(const QWidget* w) {
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
        qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QLineEdit*>(w) ||
        qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextBrowser*>(w) ||
        w->inherits("QWebEngineView"))
        return true;
    if (qobject_cast<const QAbstractSlider*>(w)) return !ownScrollBar(w);
    if (const auto* bar = qobject_cast<const QTabBar*>(w)) return bar->count() > 1;
    if (const auto* t = qobject_cast<const QPlainTextEdit*>(w)) return !t->isReadOnly();
    if (const auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
    // A label that acts as a command: the shared control, or any label with a click signal.
    if (qobject_cast<const QLabel*>(w))
        return qobject_cast<const CommandLabel*>(w) || w->metaObject()->indexOfSignal("clicked()") >= 0;
    return false;
}

// The thing Tab must reach for a control: auto-exclusive radio buttons are one stop (Tab enters
// the group, the arrow keys move inside it), as in every toolkit.
const QObject* stopOf(const QWidget* w) {
    if (const auto* r = qobject_cast<const QRadioButton*>(w); r && r->autoExclusive()) return r->parentWidget();
    return w;
}

std::string describe(const QWidget* w) {
    std::string name = w->objectName().toStdString();
    if (name.empty()) name = "(unnamed)";
    std::string text;
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text().toStdString();
    if (const auto* l = qobject_cast<const QLabel*>(w)) text = l->text().left(40).toStdString();
    return name + " " + w->metaObject()->className() + (text.empty() ? "" : " \"" + text + "\"");
}

// A control as the list names it: its name, or its class where it has none.
std::string listed(const QWidget* w) {
    if (!w) return "(none)";
    const std::string name = w->objectName().toStdString();
    return name.empty() ? std::string("(") + w->metaObject()->className() + ")" : name;
}

std::vector<QWidget*> actionControls(QWidget* window) {
    std::vector<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisible() || !w->isEnabled()) continue;
        if (!hasAction(w) || insideOf(w, window, compound)) continue;
        out.push_back(w);
    }
    return out;
}

// The control a focused widget stands for: itself or the compound control around it.
QWidget* reachedControl(QWidget* focus, QWidget* window) {
    QWidget* outer = focus;
    for (QWidget* p = focus->parentWidget(); p && p != window; p = p->parentWidget())
        if (compound(p)) outer = p;
    return outer;
}

// A window's frame as the window manager drew it (a widget keeps the first it read).
QRect frameOf(const QWidget* w) {
    const QWindow* handle = w->windowHandle();
    return handle ? w->geometry().marginsAdded(handle->frameMargins()) : w->frameGeometry();
}

bool framed(const QWidget* w) { return frameOf(w) != w->geometry(); }

// --- a user's hands -----------------------------------------------------------------------------

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// A key pressed on the keyboard: to the active window, through the window system's path, where
// shortcuts and the windows' key rules see it as they see a real key.
void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* active = QApplication::activeWindow();
    if (!active || !active->windowHandle()) throw std::runtime_error("no active window for the key");
    QTest::keyClick(active->windowHandle(), Qt::Key(key), mods);
    settle();
}

void click(QWidget* w) {
    if (!w->isVisible() || !w->isEnabled()) throw std::runtime_error("cannot click " + describe(w));
    // A check box takes clicks on its box and its text, not on the room beside them.
    const bool boxed = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, boxed ? QPoint(w->height() / 2, w->height() / 2) : w->rect().center());
    settle();
}

void clickTab(QTabBar* bar, int index) {
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    settle();
}

// Clicks (or double clicks) the row of a list that shows text (a folder list indents it).
void clickRow(QListWidget* list, const QString& text, bool twice = false) {
    QListWidgetItem* found = nullptr;
    for (int i = 0; i < list->count() && !found; ++i)
        if (list->item(i)->text().trimmed() == text) found = list->item(i);
    if (!found) throw std::runtime_error("no row " + text.toStdString() + " in " + describe(list));
    list->scrollToItem(found);
    const QPoint at = list->visualItemRect(found).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    settle();
}

// The menus from the top one (a menu bar's, or one that a control opens) down to the one that
// holds item.
std::vector<QMenu*> menusOf(QAction* item) {
    const auto menuOf = [](QAction* a) -> QMenu* {
        for (QObject* o : a->associatedObjects())
            if (auto* m = qobject_cast<QMenu*>(o)) return m;
        return nullptr;
    };
    std::vector<QMenu*> menus;
    for (QMenu* m = menuOf(item); m; m = menuOf(m->menuAction())) menus.insert(menus.begin(), m);
    return menus;
}

// A menu item the user chooses with the keys: the way into windows that only a menu opens. F10
// highlights the window's first menu (of its menu bar, or the control that opens the menu of a
// window without one), Right walks to the menu, Down opens it; a menu that a button opens is
// opened by Tab to that button (opener) and Space. Down walks to the item, Right opens a
// submenu, Return chooses.
void choose(QAction* item, QWidget* opener = nullptr) {
    const std::string name = item->text().toStdString();
    if (!item->isEnabled()) throw std::runtime_error("the menu item " + name + " is disabled");
    std::vector<QMenu*> menus = menusOf(item);
    if (menus.empty()) throw std::runtime_error("the menu item " + name + " is in no menu");
    QMenu* top = menus.front();
    if (opener) {
        for (int i = 0; i < 40 && !opener->hasFocus(); ++i) press(Qt::Key_Tab);
        if (!opener->hasFocus()) throw std::runtime_error("Tab does not reach " + describe(opener));
        press(Qt::Key_Space);
        // The button opens one of the menus on the way (the launcher's, kept in a hidden menu).
        while (menus.size() > 1 && !menus.front()->isVisible()) menus.erase(menus.begin());
        press(Qt::Key_Down);
    } else {
        press(Qt::Key_F10);
        for (QObject* o : top->menuAction()->associatedObjects())
            if (auto* bar = qobject_cast<QMenuBar*>(o))
                for (int i = 0; i < 20 && bar->activeAction() != top->menuAction(); ++i)
                    press(Qt::Key_Right);
        press(Qt::Key_Down);
    }
    for (size_t level = 0; level < menus.size(); ++level) {
        QMenu* menu = menus[level];
        if (!menu->isVisible()) throw std::runtime_error("the menu of " + name + " did not open");
        const bool last = level + 1 == menus.size();
        QAction* next = last ? item : menus[level + 1]->menuAction();
        for (int i = 0; i < 60 && menu->activeAction() != next; ++i) press(Qt::Key_Down);
        if (menu->activeAction() != next) throw std::runtime_error("Down does not reach " + name);
        press(last ? Qt::Key_Return : Qt::Key_Right);
    }
    settle();
}

// Waits until the window manager has framed and activated the window and the activation has
// settled (the window it was opened from can hold it for a moment after a click).
QWidget* waitActive(QWidget* window) {
    if (!window) throw std::runtime_error("no window");
    const bool titled = window->windowType() != Qt::SplashScreen;
    if (titled && !QTest::qWaitFor([window] { return framed(window); }, 3000))
        throw std::runtime_error("the window " + describe(window) + " was not framed by the window manager");
    QElapsedTimer waited;
    waited.start();
    for (int steady = 0; steady < 3; QTest::qWait(20)) {
        if (waited.elapsed() > 3000) throw std::runtime_error("the window " + describe(window) + " was not activated");
        steady = QApplication::activeWindow() == window ? steady + 1 : 0;
    }
    settle();
    return window;
}

// A window opened from another, which has to be on the screen first as it is for a user.
QWidget* shownFirst(QWidget* window) {
    if (!window->isVisible()) window->show();
    return waitActive(window);
}

// A window open already, chosen again from its menu after the user went back to the window
// behind it: it comes to the front with the keys.
std::function<void()> againFrom(QWidget* behind, QAction* item, QWidget* opener = nullptr) {
    return [behind, item, opener] {
        behind->activateWindow(); // the user clicks the window behind
        waitActive(behind);
        choose(item, opener);
    };
}

// --- walking the Tab order ----------------------------------------------------------------------

// Walks the focus chain with Tab from the focus the window has now: the controls in the order
// reached (from the focus round to it) and where Tab stayed put ("" when it never did).
struct Walk {
    std::vector<QWidget*> order;
    std::set<const QObject*> reached;
    std::string stuck;
};

Walk walkTab(QWidget* window) {
    Walk walk;
    settle();
    QWidget* start = QApplication::focusWidget();
    if (!start || start->window() != window || !start->isVisible()) return walk; // nothing to reach from
    int stops = 0;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) ++stops;
    const int limit = 4 * int(window->findChildren<QWidget*>().size()) + 10;
    QWidget* focus = start;
    for (int step = 0; step < limit; ++step) {
        QWidget* control = reachedControl(focus, window);
        if (walk.order.empty() || walk.order.back() != control) walk.order.push_back(control);
        walk.reached.insert(control);
        walk.reached.insert(stopOf(control));
        press(Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        // A page viewer first moves through its links, and then on; a browser engine moves its
        // focus asynchronously: give each the keys and the moment they need.
        const bool pages = qobject_cast<QTextBrowser*>(control) || control->inherits("QWebEngineView");
        for (int more = 0; pages && next == focus && more < 200; ++more) {
            if (control->inherits("QWebEngineView")) QTest::qWait(20);
            press(Qt::Key_Tab);
            next = QApplication::focusWidget();
        }
        if (!next || next->window() != window) {
            walk.stuck = "the focus left the window from " + describe(control);
            return walk;
        }
        // Focus that stays put is a trap, unless this is the window's only stop.
        if (next == focus) {
            if (stops > 1) walk.stuck = "Tab stays in " + describe(control);
            return walk;
        }
        // Round: at the start again, or at a control reached before (a browser engine hands
        // the focus on from where its own widget stands in the chain).
        if (next == start) return walk;
        if (walk.reached.count(reachedControl(next, window))) return walk;
        focus = next;
    }
    return walk;
}

// Whether the style draws a control's focus frame now: it does only for a focus that came by
// the keyboard (or by the suite's focus rule, which shows it as such).
bool showsFocusFrame(const QWidget* w) {
    QStyleOption option;
    option.initFrom(w);
    return option.state.testFlag(QStyle::State_HasFocus) && option.state.testFlag(QStyle::State_KeyboardFocusChange);
}

// --- the list kept beside this test -------------------------------------------------------------

// Blocks by "[row] state": the lines under them.
std::map<std::string, std::string> readFocusList() {
    std::ifstream in(KX_SOURCE_DIR "/shared/tests/window-focus.txt");
    std::map<std::string, std::string> blocks;
    std::string line, key;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            key = line;
            blocks[key];
            continue;
        }
        if (!key.empty()) blocks[key] += line + "\n";
    }
    return blocks;
}

const std::map<std::string, std::string>& focusList() {
    static const std::map<std::string, std::string> list = readFocusList();
    return list;
}

void writeOut(const std::string& text) {
    if (const char* out = std::getenv("KX_FOCUS_TABLE_OUT"); out && *out) {
        std::ofstream file(out, std::ios::app);
        file << text;
    }
}

// --- the suite's windows ------------------------------------------------------------------------

// A window as its program shows it (shown and active), the window it opened over (nullptr for
// a program's first window), and the states a user puts it in by its own controls (the first
// is the window as it opens). Each state's action ends with the window active again.
struct Opened {
    QWidget* window = nullptr;
    QWidget* owner = nullptr;
    std::vector<std::pair<std::string, std::function<void()>>> states = {};
    // Controls whose action no class or signal shows (a label that a window watches for clicks).
    std::vector<QWidget*> alsoActions = {};
    // A splash window is never activated: it takes no keys.
    bool takesKeys = true;
};

class SuiteGame;

struct Row {
    const char* name;
    std::function<Opened(SuiteGame&)> open;
};

// A row is named by its window in test output.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// The game directory every window is opened over.
class SuiteGame : public test::SuiteGameDir {
protected:
    void TearDown() override {
        test::SuiteGameDir::TearDown();
        settle();
    }

public:
    // The launcher as it starts: the splash window, whose own timer runs the loader, which
    // shows the main window.
    launcher::Form1& startedLauncher() {
        launcher::startLauncher();
        if (!QTest::qWaitFor([] { return launcher::loadedForm1() && launcher::loadedForm1()->isVisible(); }, 5000))
            throw std::runtime_error("the launcher's loader did not show its main window");
        return static_cast<launcher::Form1&>(*waitActive(launcher::loadedForm1()));
    }
    arenawarden::frmCfgServ& serverConfiguration() {
        arenawarden::state().korvexDir = g.path();
        fake.setProgramName("mod_arenawarden");
        arenawarden::frmCfgServ* w = arenawarden::loadCfgServ();
        if (!w) throw std::runtime_error("the configuration window went at its load");
        w->show();
        waitActive(w);
        return *w;
    }
    quillroom::frmMain& scriptEditor() {
        auto* w = keep(std::make_unique<quillroom::frmMain>(g.path()));
        shownFirst(w);
        return *w;
    }
    // The script editor's chooser, a kind picked with the arrow keys and "OK": a new script.
    void newScript(quillroom::frmMain& editor, int kind) {
        choose(editor.mnuCreateNew);
        waitActive(editor.scripts());
        for (int i = 0; i < kind; ++i) press(Qt::Key_Down);
        click(editor.scripts()->Command1);
        waitActive(&editor);
    }
    // The save dialog of a new script of a kind ("Save Current Script").
    Opened saveDialogFor(int kind) {
        auto& w = scriptEditor();
        newScript(w, kind);
        choose(w.mnuFileSaveCurrent);
        return Opened{waitActive(w.saveTo()), &w};
    }
    prepdesk::frmSetup& setupAtPage(int page) {
        auto* w = keep(std::make_unique<prepdesk::frmSetup>(g.path()));
        w->SnapShotDir->setText(toUi(g.file("shots")));
        shownFirst(w);
        for (int i = 0; i < page; ++i) click(w->Command1);
        return *w;
    }
    lvlsmith::frmMain& levelAssistant() {
        auto* w = keep(std::make_unique<lvlsmith::frmMain>(g.path()));
        w->setWindowTitle("Quellfort - Modding Wizard");
        if (!w->Form_Load()) throw std::runtime_error("the assistant ended at its load");
        shownFirst(w);
        return *w;
    }
};

const Row kRows[] = {
    // QFKorvex
    {"QFKorvex_Form11_splash",
     [](SuiteGame& s) {
         auto* w = s.keep(std::make_unique<launcher::Form11>());
         w->Timer1->stop(); // its loader is not what is looked at here
         w->show();
         if (!QTest::qWaitForWindowExposed(w)) throw std::runtime_error("the splash window was not shown");
         return Opened{w, nullptr, {}, {}, false};
     }},
    {"QFKorvex_Form1_main", [](SuiteGame& s) { return Opened{&s.startedLauncher()}; }},
    {"QFKorvex_Form1_main_skin_of_5000x3000",
     [](SuiteGame& s) {
         // A skin whose body picture is far larger than the screen.
         s.g.write("korvex.wfd/skins/huge/body.png", test::pictureBytes(5000, 3000));
         s.g.writeLines("korvex.wfd/skins/huge/skindefinition.ini", {"bodyfile=body.png"});
         rewriteConfigLine(s.g.path(), "usedskinis", "huge", "korvex.cfg.new");
         return Opened{&s.startedLauncher()};
     }},
    {"QFKorvex_Form6_about",
     [](SuiteGame& s) {
         launcher::Form1& main = s.startedLauncher();
         choose(main.mnuAboutINFO, main.Command9);
         return Opened{waitActive(launcher::loadedForm6()), &main};
     }},
    {"QFKorvex_Form7_viewer",
     [](SuiteGame& s) {
         launcher::Form1& main = s.startedLauncher();
         choose(main.mnueReadMeINFO, main.Command9);
         return Opened{waitActive(launcher::loadedForm7()), &main};
     }},
    // mod_addonsmith
    {"addonsmith_Form1_wizard",
     [](SuiteGame& s) {
         auto* w = s.keep(std::make_unique<addonsmith::Form1>(s.g.path()));
         w->Form_Load();
         return Opened{shownFirst(w)};
     }},
    {"addonsmith_Form2_load_a_plugin",
     [](SuiteGame& s) {
         auto* w = s.keep(std::make_unique<addonsmith::Form1>(s.g.path()));
         w->Form_Load();
         shownFirst(w);
         click(w->Command3);
         return Opened{waitActive(w->loadDialog()), w};
     }},
    // mod_arenawarden
    {"arenawarden_frmCfgServ_configuration",
     [](SuiteGame& s) {
         auto& w = s.serverConfiguration();
         Opened o{&w};
         QTabBar* bar = w.tbsConfigureTab;
         for (int i = 1; i < bar->count(); ++i)
             o.states.emplace_back("tab " + std::to_string(i) + " \"" + bar->tabText(i).toStdString() + "\"",
                                   [bar, i] { clickTab(bar, i); });
         o.states.emplace_back("tab 0 again", [bar] { clickTab(bar, 0); });
         o.states.emplace_back("information", [&w] { click(w.Label21); });
         o.states.emplace_back("back from the information", [&w] { click(w.Label23); });
         o.states.emplace_back("ServerSet", [&w] { click(w.Label20); });
         o.states.emplace_back("confirmation after \"Ok, use the selected.\"", [&w] {
             clickRow(w.File1, "weekend.ini");
             click(w.Label28);
         });
         return o;
     }},
    {"arenawarden_frmLoadListDialog",
     [](SuiteGame& s) {
         auto& w = s.serverConfiguration();
         clickTab(w.tbsConfigureTab, 3); // "::map lists", where "List" opens the menu
         choose(w.mnuListMenuLoadList, w.Command3);
         Opened o{waitActive(w.loadListDialog()), &w};
         o.states.emplace_back("chosen again from the window behind it",
                               againFrom(&w, w.mnuListMenuLoadList, w.Command3));
         return o;
     }},
    {"arenawarden_frmServerModule_running",
     [](SuiteGame& s) {
         // A cycling server launched from the configuration window, which goes then.
         auto& w = s.serverConfiguration();
         clickTab(w.tbsConfigureTab, 1);
         if (!w.Check1->isChecked()) click(w.Check1);
         clickTab(w.tbsConfigureTab, 0);
         click(w.Label22);
         auto& m = arenawarden::serverModule();
         m.Timer1->stop(); // no cycling while its keys are tried
         return Opened{waitActive(&m)};
     }},
    // mod_dresser
    {"dresser_frmMain_choosing_skin",
     [](SuiteGame& s) {
         auto* w = s.keep(std::make_unique<dresser::frmMain>(s.g.path()));
         w->Form_Load();
         return Opened{shownFirst(w)};
     }},
    // mod_matchopener
    {"matchopener_frmHost",
     [](SuiteGame& s) {
         auto* w = s.keep(std::make_unique<matchopener::frmHost>(s.g.path()));
         w->Form_Load();
         return Opened{shownFirst(w)};
     }},
    // mod_nameprobe
    {"nameprobe_frmMain_joiner_dns_lookup",
     [](SuiteGame& s) {
         s.fake.dns["game.example"] = {"192.0.2.10"};
         return Opened{waitActive(s.keep(nameprobe::Main("game.example")))};
     }},
    // mod_prepdesk
    {"prepdesk_frmSetup_wizard",
     [](SuiteGame& s) {
         auto& w = s.setupAtPage(0);
         Opened o{&w};
         for (int page = 1; page <= 5; ++page)
             o.states.emplace_back("\"&Next\" to page " + std::to_string(page), [&w] { click(w.Command1); });
         return o;
     }},
    {"prepdesk_frmSetup_wizard_back",
     [](SuiteGame& s) {
         auto& w = s.setupAtPage(3);
         Opened o{&w};
         for (int page = 2; page >= 0; --page)
             o.states.emplace_back("\"&Back\" to page " + std::to_string(page), [&w] { click(w.Command6); });
         return o;
     }},
    {"prepdesk_frmGetScreenieDir",
     [](SuiteGame& s) {
         auto& w = s.setupAtPage(3);
         click(w.Command7);
         return Opened{waitActive(w.screenieDirPicker()), &w};
     }},
    {"prepdesk_frmGetGameSpyDir",
     [](SuiteGame& s) {
         auto& w = s.setupAtPage(3);
         click(w.Command2);
         return Opened{waitActive(w.gameSpyDirPicker()), &w};
     }},
    // mod_quillroom
    {"quillroom_frmMain_editor",
     [](SuiteGame& s) {
         auto& w = s.scriptEditor();
         Opened o{&w};
         o.states.emplace_back("a file loaded from \"Load Script\"", [&w] { choose(w.mnuFileLoadAutoexec); });
         o.states.emplace_back("closed again", [&s, &w] {
             s.fake.boxAnswers.push_back(box::Yes);
             choose(w.mnuFileCloseCurrent);
         });
         o.states.emplace_back("a new script from the chooser", [&s, &w] { s.newScript(w, 0); });
         return o;
     }},
    {"quillroom_frmScripts_template_chooser",
     [](SuiteGame& s) {
         auto& w = s.scriptEditor();
         choose(w.mnuCreateNew);
         return Opened{waitActive(w.scripts()), &w};
     }},
    {"quillroom_frmSaveTo_fixed_name", [](SuiteGame& s) { return s.saveDialogFor(0); }},
    {"quillroom_frmSaveTo_name_to_type", [](SuiteGame& s) { return s.saveDialogFor(1); }}, // a server set
    {"quillroom_frmSaveTo_folder_to_choose", [](SuiteGame& s) { return s.saveDialogFor(5); }}, // a skin definition
    {"quillroom_frmAbout",
     [](SuiteGame& s) {
         auto& w = s.scriptEditor();
         choose(w.mnuHelpAbout);
         Opened o{waitActive(w.about()), &w};
         o.states.emplace_back("chosen again from the editor behind it", againFrom(&w, w.mnuHelpAbout));
         return o;
     }},
    // mod_seatfinder
    {"seatfinder_frmJoiner",
     [](SuiteGame& s) {
         auto* w = s.keep(std::make_unique<seatfinder::frmJoiner>(s.g.path()));
         w->Form_Load();
         return Opened{shownFirst(w)};
     }},
    // mod_talkgate
    {"talkgate_frmBrowser_chat",
     [](SuiteGame& s) {
         auto* w = s.keep(std::make_unique<talkgate::frmBrowser>(s.g.path()));
         w->Form_Load();
         return Opened{shownFirst(w)};
     }},
    // mod_tidyup: its window shows a status, nothing to use
    {"tidyup_frmOutPut", [](SuiteGame& s) { return Opened{shownFirst(s.keep(std::make_unique<tidyup::frmOutPut>()))}; }},
    // mod_tunebench
    {"tunebench_frmConfig_game_defaults",
     [](SuiteGame& s) {
         auto* w = s.keep(std::make_unique<tunebench::frmConfig>(s.g.path()));
         w->Form_Load();
         return Opened{shownFirst(w)};
     }},
    // mod_webshelf
    {"webshelf_Form2_link_library",
     [](SuiteGame& s) {
         // The first start, with its note; then the library alone. Its title label rolls the
         // library up and down on a double click.
         auto* w = s.keep(std::make_unique<webshelf::Form2>(s.g.path()));
         w->Form_Load();
         Opened o{shownFirst(w), nullptr, {}, {w->Label1}};
         o.states.emplace_back("Return on the note", [] { press(Qt::Key_Return); });
         return o;
     }},
    // mod_docklet: its window shows from the icon's menu item "info"
    {"docklet_Form1_info",
     [](SuiteGame& s) {
         auto* w = s.keep(std::make_unique<docklet::Form1>(s.g.path()));
         // The icon's menu opens by a right click on the icon, which no key reaches.
         w->mnuStartInfo->trigger();
         settle();
         return Opened{waitActive(w)};
     }},
    // LVLSMITH: each step by its own controls, as the assistant's manual leads through them
    {"lvlsmith_frmMain_level_assistant",
     [](SuiteGame& s) {
         auto& w = s.levelAssistant();
         Opened o{&w};
         o.states.emplace_back("\"&Next\" to step 1", [&w] { click(w.Command1); });
         o.states.emplace_back("a level opened in the folder list", [&w] {
             clickRow(w.Dir1, "levels", true);
             clickRow(w.Dir1, "the airbase", true);
         });
         o.states.emplace_back("\"&Next\" to step 2", [&w] { click(w.Command1); });
         o.states.emplace_back("\"Start Editmode\"", [&w] { click(w.Command3); });
         o.states.emplace_back("\"&Next\" to step 3", [&w] { click(w.Command1); });
         o.states.emplace_back("\"ReInit binaries #1\"", [&w] { click(w.Command4); });
         o.states.emplace_back("\"ReInit binaries #2\"", [&w] { click(w.Command2); });
         o.states.emplace_back("\"&Next\" to step 4", [&w] { click(w.Command1); });
         o.states.emplace_back("\"Write New Objects\"", [&w] { click(w.Command5); });
         o.states.emplace_back("\"Update and Clean Level\"", [&w] { click(w.Command7); });
         o.states.emplace_back("\"&Next\" to step 5", [&w] { click(w.Command1); });
         return o;
     }},
    {"lvlsmith_frmAbout",
     [](SuiteGame& s) {
         auto& w = s.levelAssistant();
         choose(w.mnuElseAbout);
         Opened o{waitActive(w.about()), &w};
         o.states.emplace_back("chosen again from the assistant behind it", againFrom(&w, w.mnuElseAbout));
         return o;
     }},
    // Not rows: the launcher's "configform" is never shown, and plg_orn has no window of its
    // own; message and input boxes are the platform's (one test below places a box).
};

class SuiteWindows : public SuiteGame, public ::testing::WithParamInterface<Row> {
protected:
    Opened opened() {
        try {
            Opened o = GetParam().open(*this);
            if (!o.window) throw std::runtime_error("no window");
            return o;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the window could not be opened: " << e.what();
        } catch (const ProgramEnded& e) {
            ADD_FAILURE() << "the program ended (" << e.exitCode << ") while the window was opened";
        }
        return {};
    }
};

// Where the focus is in each state, with its frame shown, the Tab order from there as listed,
// and every control with an action reached by Tab.
TEST_P(SuiteWindows, FocusAndTabOrderAreAsListedAndReachEveryControl) {
    Opened o = opened();
    if (!o.window) return;
    QPointer<QWidget> window = o.window;
    o.states.insert(o.states.begin(), {"as opened", [] {}});
    for (const auto& [state, enter] : o.states) {
        SCOPED_TRACE(state);
        try {
            enter();
            if (o.takesKeys) waitActive(window);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the state could not be entered: " << e.what();
            break;
        }
        ASSERT_TRUE(window) << "the window went";
        settle();
        QWidget* focus = QApplication::focusWidget();
        if (focus && (focus->window() != window || !focus->isVisible())) focus = nullptr;
        if (focus) {
            EXPECT_TRUE(showsFocusFrame(focus)) << describe(focus) << " shows no focus frame";
        }
        const Walk walk = o.takesKeys ? walkTab(window) : Walk{};
        EXPECT_EQ(walk.stuck, "");

        std::string tab;
        for (QWidget* c : walk.order) tab += (tab.empty() ? "" : " > ") + listed(c);
        const std::string block = "focus: " + listed(focus ? reachedControl(focus, window) : nullptr) + "\n" +
                                  "tab: " + (tab.empty() ? "(none)" : tab) + "\n";
        const std::string key = std::string("[") + GetParam().name + "] " + state;
        writeOut(key + "\n" + block + "\n");
        const auto listedBlock = focusList().find(key);
        if (listedBlock == focusList().end()) {
            ADD_FAILURE() << "window-focus.txt has no block " << key << "; now:\n" << block;
        } else {
            EXPECT_EQ(block, listedBlock->second) << key;
        }

        std::vector<QWidget*> controls = actionControls(window);
        for (QWidget* c : o.alsoActions)
            if (c->isVisible() && c->isEnabled()) controls.push_back(c);
        for (QWidget* c : controls)
            EXPECT_TRUE(walk.reached.count(c) || walk.reached.count(stopOf(c)))
                << describe(c) << " is not reached by Tab (" << state << ")";
    }
}

// On the screen, every control too; over its owner; no narrower than its title.
TEST_P(SuiteWindows, OpensOnTheScreenOverItsOwnerAndAsWideAsItsTitle) {
    Opened o = opened();
    if (!o.window) return;
    QWidget* w = o.window;
    const bool titled = w->windowType() != Qt::SplashScreen;
    settle();
    const QRect screen = w->screen()->availableGeometry();
    const QRect frame = frameOf(w);
    EXPECT_TRUE(screen.contains(frame)) << "the window " << frame.x() << "," << frame.y() << " " << frame.width()
                                        << "x" << frame.height() << " is not on the screen";
    for (QWidget* c : actionControls(w)) {
        const QRect at(c->mapToGlobal(QPoint(0, 0)), c->size());
        EXPECT_TRUE(screen.contains(at)) << describe(c) << " is not on the screen";
    }
    if (o.owner) {
        const QPoint off = frame.center() - frameOf(o.owner).center();
        // Centred over it, unless that would reach past an edge of the screen.
        const bool atEdge = frame.left() == screen.left() || frame.top() == screen.top() ||
                            frame.right() == screen.right() || frame.bottom() == screen.bottom();
        EXPECT_TRUE(off.manhattanLength() <= 3 || atEdge)
            << "not over its owner " << describe(o.owner) << ": off by " << off.x() << "," << off.y();
    }
    if (titled) {
        EXPECT_GE(w->width(), titleWidth(w->windowTitle())) << "narrower than its title";
    }
}

INSTANTIATE_TEST_SUITE_P(Suite, SuiteWindows, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// Every row has its blocks in the list, and the list no block of a row or state that is gone.
TEST(SuiteWindowList, NamesOnlyRowsOfTheTable) {
    std::set<std::string> rows;
    for (const Row& r : kRows) rows.insert(std::string("[") + r.name + "]");
    for (const auto& [key, block] : focusList())
        EXPECT_TRUE(rows.count(key.substr(0, key.find(']') + 1))) << "window-focus.txt: no row for " << key;
}

// --- the windows that act as dialogs ------------------------------------------------------------

// A window of the table above that acts as a dialog, with its OK ("" where it has none) and
// the Cancel or Close that Escape stands for ("" where the window has no button: Escape closes
// it all the same). The others are no dialogs: main windows, wizards (their Back and Next are
// no Cancel), a progress window, and the launcher's read-me viewer.
struct DialogRow {
    const char* window;
    const char* ok;
    const char* cancel;
};

void PrintTo(const DialogRow& row, std::ostream* os) { *os << row.window; }

const DialogRow kDialogs[] = {
    {"QFKorvex_Form6_about", "", ""},
    {"addonsmith_Form2_load_a_plugin", "Command1", "Command2"},
    {"arenawarden_frmLoadListDialog", "OKButton", "CancelButton"},
    {"docklet_Form1_info", "Command1", "Command1"},
    {"dresser_frmMain_choosing_skin", "Command2", "Command3"},
    {"matchopener_frmHost", "Command1", "Command2"},
    {"nameprobe_frmMain_joiner_dns_lookup", "", "Command1"},
    {"prepdesk_frmGetScreenieDir", "Command1", "Command2"},
    {"prepdesk_frmGetGameSpyDir", "Command1", "Command2"},
    {"quillroom_frmScripts_template_chooser", "Command1", "Command2"},
    {"quillroom_frmSaveTo_fixed_name", "Command1", "Command2"},
    {"quillroom_frmAbout", "Command1", "Command1"},
    {"seatfinder_frmJoiner", "Command1", "Command3"},
    {"tunebench_frmConfig_game_defaults", "Command11", "Command12"},
    {"lvlsmith_frmAbout", "cmdOK", "cmdOK"},
};

class SuiteDialogs : public SuiteGame, public ::testing::WithParamInterface<DialogRow> {};

TEST_P(SuiteDialogs, EscapeIsCancelAndOkIsTheDefault) {
    const DialogRow& row = GetParam();
    const Row* opener = nullptr;
    for (const Row& r : kRows)
        if (std::string(r.name) == row.window) opener = &r;
    ASSERT_NE(opener, nullptr) << "no window row " << row.window;
    Opened o;
    try {
        o = opener->open(*this);
    } catch (const std::exception& e) {
        FAIL() << "the window could not be opened: " << e.what();
    }
    QPointer<QWidget> window = o.window;
    ASSERT_EQ(QApplication::activeWindow(), window.data());

    if (*row.ok) {
        auto* ok = window->findChild<QPushButton*>(row.ok);
        ASSERT_NE(ok, nullptr) << row.ok;
        EXPECT_TRUE(ok->isDefault()) << row.ok << " is not the default button";
    }
    // Pressed comes before the button's own handler, which may end the module.
    bool cancelled = !*row.cancel, ended = false;
    if (*row.cancel) {
        auto* cancel = window->findChild<QPushButton*>(row.cancel);
        ASSERT_NE(cancel, nullptr) << row.cancel;
        QObject::connect(cancel, &QPushButton::pressed, [&cancelled] { cancelled = true; });
    }
    try {
        press(Qt::Key_Escape);
    } catch (const ProgramEnded&) {
        ended = true; // a Cancel that ends its module
    }
    EXPECT_TRUE(cancelled) << "Escape is not " << row.cancel;
    if (!ended) {
        EXPECT_TRUE(!window || !window->isVisible()) << "the window stays after Escape";
    }
}

INSTANTIATE_TEST_SUITE_P(Suite, SuiteDialogs, ::testing::ValuesIn(kDialogs),
                         [](const ::testing::TestParamInfo<DialogRow>& info) { return std::string(info.param.window); });

// --- what no row shows --------------------------------------------------------------------------

// A box of the platform opens over the window that asked for it, and takes the keys: a short
// text; a long one that the box wraps once it has laid itself out (the launcher's note that a file
// could not be found); one shown while no window of the program has the keys, as after an input
// box answered a moment ago, before the window manager gives them back to the window behind (the
// server window's "File saved successful." after the name of a rotation list).
TEST_F(SuiteGame, AMessageBoxOpensOverTheWindowThatAskedForIt) {
    struct Case {
        const char* text;
        int style;
        bool keysAway;
    };
    const Case cases[] = {
        {"Over its owner.", box::OkOnly, false},
        {"A file could not be found. Please make sure, that QF-Korvex, is placed in your Quellfort GameDirectory",
         box::OkOnly + box::Critical, false},
        {"File saved successful.", box::OkOnly + box::Information, true},
    };
    auto* owner = keep(std::make_unique<QWidget>());
    owner->setWindowTitle("owner");
    owner->resize(300, 200);
    owner->move(490, 500);
    shownFirst(owner);
    auto real = makeRealPlatform();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        waitActive(owner);
        const QPoint ownerCentre = frameOf(owner).center();
        if (c.keysAway) QApplication::setActiveWindow(nullptr);
        QRect boxFrame;
        bool active = false;
        QTimer::singleShot(0, [&] {
            (void)QTest::qWaitFor(
                [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; }, 3000);
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            active = QTest::qWaitForWindowActive(box, 3000);
            (void)QTest::qWaitFor([box] { return framed(box); }, 3000);
            QTest::qWait(100); // as long as a user takes to look
            boxFrame = frameOf(box);
            box->done(0);
        });
        real->msgBox(c.text, c.style, "a box");
        EXPECT_TRUE(active);
        EXPECT_LE((boxFrame.center() - ownerCentre).manhattanLength(), 3)
            << boxFrame.x() << "," << boxFrame.y() << " " << boxFrame.width() << "x" << boxFrame.height() << " over "
            << ownerCentre.x() << "," << ownerCentre.y();
    }
}

// A skin's picture goes into its place in the launcher's window, whatever its size: the window
// does not take the size of a body picture of 5000 x 3000 (squeezed onto the screen, its buttons
// would be out of reach).
TEST_F(SuiteGame, ASkinsPictureGoesIntoItsPlaceTheWindowKeepsItsSize) {
    g.write("korvex.wfd/skins/huge/body.png", test::pictureBytes(5000, 3000));
    g.writeLines("korvex.wfd/skins/huge/skindefinition.ini", {"bodyfile=body.png"});
    rewriteConfigLine(g.path(), "usedskinis", "huge", "korvex.cfg.new");
    launcher::Form1& main = startedLauncher();
    ASSERT_EQ(main.SkinBody->pixmap().size(), QSize(5000, 3000)) << "the skin's picture is shown";
    EXPECT_EQ(main.SkinBody->size(), QPixmap(":/launcher/body.png").size()) << "in the design picture's place";
    EXPECT_EQ(main.height(), main.sizeHint().height()) << "in a window as tall as its own controls ask";
}

// A list, a tree and a text box show in their frame that they have the keys, as a box for a line
// of text does: the focus rule puts it there in several windows (the skin chooser's list, the
// level assistant's folder list, a page's text to read), where it showed nowhere.
TEST_F(SuiteGame, ListsTreesAndTextBoxesShowTheirFocusInTheirFrame) {
    auto* window = keep(std::make_unique<QWidget>());
    window->setWindowTitle("frames");
    auto* layout = new QVBoxLayout(window);
    auto* start = new QPushButton("start");
    auto* list = new QListWidget;
    list->addItems({"night watch", "qfs 3.1 default"});
    list->setCurrentRow(0);
    auto* tree = new QTreeWidget;
    tree->addTopLevelItem(new QTreeWidgetItem(QStringList{"Korvex Help"}));
    auto* text = new QPlainTextEdit("Night Watch");
    text->setReadOnly(true);
    auto* page = new QTextBrowser;
    page->setPlainText("Quellfort Korvex 3.1");
    for (QWidget* w : std::initializer_list<QWidget*>{start, list, tree, text, page}) layout->addWidget(w);
    shownFirst(window);
    const auto topEdge = [](QWidget* w) { return w->grab().toImage().pixelColor(w->width() / 2, 0); };
    for (QAbstractScrollArea* w : std::initializer_list<QAbstractScrollArea*>{list, tree, text, page}) {
        SCOPED_TRACE(w->metaObject()->className());
        const QColor highlight = w->palette().color(QPalette::Active, QPalette::Highlight);
        EXPECT_NE(topEdge(w), highlight) << "before it has the focus";
        for (int i = 0; i < 8 && !w->hasFocus(); ++i) press(Qt::Key_Tab);
        ASSERT_TRUE(w->hasFocus());
        EXPECT_EQ(topEdge(w), highlight);
    }
}

// A window larger than the screen, or placed past its edge, opens on it whole, also after a box:
// the window manager frames a box, which cannot be resized, more thinly than a window that can.
TEST_F(SuiteGame, AWindowLargerThanTheScreenOrPastItsEdgeOpensOnIt) {
    auto* box = keep(std::make_unique<QWidget>());
    box->setWindowTitle("a box");
    box->setFixedSize(200, 80);
    shownFirst(box);
    box->close();
    struct Case {
        const char* what;
        QSize size;
        std::optional<QPoint> at;
    };
    const Case cases[] = {
        {"larger than the screen", {3000, 2500}, std::nullopt},
        {"past the bottom right", {400, 300}, QPoint(1200, 950)},
        {"past the top left", {400, 300}, QPoint(-300, -200)},
        {"tall, placed at the top", {500, 1500}, QPoint(100, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* w = keep(std::make_unique<QWidget>());
        w->setWindowTitle(c.what);
        w->resize(c.size);
        if (c.at) w->move(*c.at);
        shownFirst(w);
        const QRect frame = frameOf(w);
        EXPECT_TRUE(w->screen()->availableGeometry().contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        w->close();
    }
}

} // namespace
