// The suite's windows with keys as a user presses them, on a desktop with a window manager:
// every menu that a control opens stands at that control when a key opened it and at the pointer
// when the mouse did; in every dialog, Return in a control that takes text presses no button.
//
// Each window is built as its program builds it, over one temporary game directory holding the
// shipped data tree, on the recording platform.
#include "core/RunError.h"
#include "platform/FakePlatform.h"
#include "shared/KorvexConfig.h"
#include "shared/testing/GameDir.h"
#include "shared/testing/RealKeys.h"
#include "SuiteGameDir.h"

#include "launcher/Form1.h"
#include "launcher/Form11.h"
#include "launcher/Launcher.h"
#include "modules/addonsmith/Form1.h"
#include "modules/addonsmith/Form2.h"
#include "modules/arenawarden/ModuleState.h"
#include "modules/arenawarden/frmCfgServ.h"
#include "modules/arenawarden/frmLoadListDialog.h"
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
#include "modules/tunebench/frmConfig.h"
#include "plugins/lvlsmith/frmAbout.h"
#include "plugins/lvlsmith/frmMain.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace kx;

namespace {

// The game directory every window is opened over, on a desktop.
class Suite : public test::SuiteGameDir {
protected:
    // The desktop check runs before the base set-up, so a run on any other platform returns before
    // the data tree is copied or any module state is reset.
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a desktop";
        test::SuiteGameDir::SetUp();
    }

public:
    // The loader window's timer handler is called once by hand, after the launcher's routines are
    // installed. That handler is expected to load the main window, and a null result becomes an
    // exception that fails only this row.
    launcher::Form1& startedLauncher() {
        launcher::installLauncherRoutines();
        launcher::form11().Timer1_Timer();
        if (!launcher::loadedForm1()) throw std::runtime_error("the launcher's loader did not load its main window");
        return *launcher::loadedForm1();
    }
    // The module state gets this test's game directory before the load, so the configuration
    // window reads the temporary tree; a null pointer means the load closed the window again.
    arenawarden::frmCfgServ& serverConfiguration() {
        arenawarden::state().korvexDir = g.path();
        arenawarden::frmCfgServ* w = arenawarden::loadCfgServ();
        if (!w) throw std::runtime_error("the configuration window went at its load");
        return *w;
    }
    // Kept through keep, so the editor is destroyed in TearDown before the module state is reset.
    quillroom::frmMain& editor() { return *keep(std::make_unique<quillroom::frmMain>(g.path())); }
    // Form_Load reports false when the assistant ends during its load, and that is turned into an
    // exception rather than a dead window.
    lvlsmith::frmMain& assistant() {
        auto* w = keep(std::make_unique<lvlsmith::frmMain>(g.path()));
        if (!w->Form_Load()) throw std::runtime_error("the assistant ended at its load");
        return *w;
    }
};

// --- every menu that a control opens ------------------------------------------------------------

struct MenuRow {
    // Becomes the test's name suffix and is what PrintTo shows, so it must hold only letters,
    // digits and underscores.
    const char* name;
    // The window, the control and the menu it opens.
    std::function<std::tuple<QWidget*, QWidget*, QMenu*>(Suite&)> open;
};

// Lets a failing row print by its name instead of the raw bytes of a struct holding a
// std::function.
void PrintTo(const MenuRow& row, std::ostream* os) { *os << row.name; }

// The window goes in as a reference so each row passes the object it built, and the pointers are
// made here.
std::tuple<QWidget*, QWidget*, QMenu*> parts(QWidget& w, QWidget* control, QMenu* menu) { return {&w, control, menu}; }

// Each row builds its window fresh in the fixture, so the four launcher rows each start the
// launcher anew.
const MenuRow kMenus[] = {
    {"QFKorvex_configuration", [](Suite& s) { auto& f = s.startedLauncher(); return parts(f, f.Command7, f.mnuConfig); }},
    {"QFKorvex_game_starting", [](Suite& s) { auto& f = s.startedLauncher(); return parts(f, f.Command8, f.mnuStartGame); }},
    {"QFKorvex_tools", [](Suite& s) { auto& f = s.startedLauncher(); return parts(f, f.Command1, f.mnuTools); }},
    {"QFKorvex_information",
     [](Suite& s) { auto& f = s.startedLauncher(); return parts(f, f.Command9, f.mnuInformation); }},
    {"seatfinder_server_list_options",
     [](Suite& s) {
         auto* w = s.keep(std::make_unique<seatfinder::frmJoiner>(s.g.path()));
         // The load comes before the control and menu are read, as the program runs it.
         w->Form_Load();
         return parts(*w, w->Command6, w->mnuServer);
     }},
    {"arenawarden_list_options",
     [](Suite& s) { auto& w = s.serverConfiguration(); return parts(w, w.Command3, w.mnuListMenu); }},
    {"lvlsmith_Menu", [](Suite& s) { auto& w = s.assistant(); return parts(w, w.Label2, w.mnu); }},
};

// Each parameter gets its own fixture, with its own game directory and set-up.
class SuiteMenus : public Suite, public ::testing::WithParamInterface<MenuRow> {};

TEST_P(SuiteMenus, AKeyOpensTheMenuAtItsControlTheMouseAtThePointer) {
    auto [window, control, menu] = GetParam().open(*this);
    ASSERT_TRUE(test::showActive(window));
    // The bottom-left corner of the control in screen coordinates. For example, a control 24 high
    // whose top-left is at (200,100) gives (200,124), and a key-opened menu must stand there
    // wherever the pointer is.
    const QPoint atControl = control->mapToGlobal(QPoint(0, control->height()));
    // Return and Space, with the pointer away from the control and on it.
    for (const bool pointerOnControl : {false, true}) {
        for (const int key : {Qt::Key_Return, Qt::Key_Space}) {
            SCOPED_TRACE(std::string(key == Qt::Key_Return ? "Return" : "Space") +
                         (pointerOnControl ? ", pointer on the control" : ", pointer away"));
            // The pointer is put either at the window's corner or inside the control, to show that
            // a key-opened menu does not follow it.
            QCursor::setPos(pointerOnControl ? control->mapToGlobal(QPoint(3, 3)) : window->mapToGlobal(QPoint(1, 1)));
            control->setFocus();
            // Space carries the text " " as a real key press does; Return carries none.
            test::realKey(key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QString());
            // The menu appears through the event loop, so the test waits for it; if the wait times
            // out, the row fails.
            ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
            EXPECT_EQ(menu->pos(), atControl);
            // Escape closes the menu so the next of the four rounds starts with it hidden.
            test::realKey(Qt::Key_Escape);
            EXPECT_FALSE(menu->isVisible());
        }
    }
    // The centre of the control. The pointer is placed there and events are processed first, so
    // QCursor::pos() is the point that the mouse-opened menu is compared with.
    const QPoint click(control->width() / 2, control->height() / 2);
    QCursor::setPos(control->mapToGlobal(click));
    QApplication::processEvents();
    QTest::mouseClick(control, Qt::LeftButton, {}, click);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    EXPECT_EQ(menu->pos(), QCursor::pos());
    // Closed so that no menu is left open when TearDown destroys the windows.
    menu->close();
}

// Rows are named by their name field, so every name must be unique.
INSTANTIATE_TEST_SUITE_P(Suite, SuiteMenus, ::testing::ValuesIn(kMenus),
                         [](const ::testing::TestParamInfo<MenuRow>& info) { return std::string(info.param.name); });

// --- Return in every dialog ---------------------------------------------------------------------

// Every window that acts as a dialog (it has an OK or a Cancel that Return and Escape stand for),
// and the controls in it that take text, by name.
struct DialogRow {
    const char* name;
    std::function<QWidget*(Suite&)> open;
    // The object names of the visible, enabled text controls expected in the window; an empty set
    // means the window has none.
    std::set<std::string> texts;
};

void PrintTo(const DialogRow& row, std::ostream* os) { *os << row.name; }

// A row may return a dialog that its window opened rather than the window it built.
const DialogRow kDialogs[] = {
    {"addonsmith_Form2_load_a_plugin",
     [](Suite& s) -> QWidget* {
         auto* w = s.keep(std::make_unique<addonsmith::Form1>(s.g.path()));
         w->Form_Load();
         w->Command3_Click();
         return w->loadDialog();
     },
     {}},
    {"arenawarden_frmLoadListDialog",
     [](Suite& s) -> QWidget* {
         auto& w = s.serverConfiguration();
         w.show();
         w.mnuListMenuLoadList_Click();
         return w.loadListDialog();
     },
     {}},
    {"docklet_Form1_info",
     [](Suite& s) -> QWidget* {
         auto* w = s.keep(std::make_unique<docklet::Form1>(s.g.path()));
         w->mnuStartInfo_Click();
         return w;
     },
     {}},
    {"dresser_frmMain_choosing_skin",
     [](Suite& s) -> QWidget* {
         auto* w = s.keep(std::make_unique<dresser::frmMain>(s.g.path()));
         w->Form_Load();
         return w;
     },
     {}},
    {"matchopener_frmHost",
     [](Suite& s) -> QWidget* {
         auto* w = s.keep(std::make_unique<matchopener::frmHost>(s.g.path()));
         w->Form_Load();
         return w;
     },
     {"Text1", "Text2"}},
    {"nameprobe_frmMain",
     [](Suite& s) -> QWidget* {
         // The recording platform answers the host name, so the look-up succeeds and the main
         // window opens.
         s.fake.dns["game.example"] = {"192.0.2.10"};
         return s.keep(nameprobe::Main("game.example"));
     },
     {"Text1"}},
    {"prepdesk_frmGetScreenieDir",
     [](Suite& s) -> QWidget* {
         auto* w = s.keep(std::make_unique<prepdesk::frmSetup>(s.g.path()));
         w->Command7_Click();
         return w->screenieDirPicker();
     },
     {}},
    {"prepdesk_frmGetGameSpyDir",
     [](Suite& s) -> QWidget* {
         auto* w = s.keep(std::make_unique<prepdesk::frmSetup>(s.g.path()));
         w->Command2_Click();
         return w->gameSpyDirPicker();
     },
     {}},
    {"quillroom_frmScripts_template_chooser",
     [](Suite& s) -> QWidget* {
         auto& w = s.editor();
         w.mnuCreateNew_Click();
         return w.scripts();
     },
     {}},
    {"quillroom_frmSaveTo_save_dialog",
     [](Suite& s) -> QWidget* {
         // A server set: its name is typed in the dialog.
         auto& w = s.editor();
         // Template 1 gives a server set, whose name is typed in the save dialog; a missing
         // template fails the row.
         if (!w.NewScriptFromTemplate(1)) throw std::runtime_error("no script template");
         w.SetEditState(0);
         // The save action is triggered as the menu would trigger it, which opens the save dialog.
         w.mnuFileSaveCurrent->trigger();
         return w.saveTo();
     },
     {"Text1"}},
    {"quillroom_frmAbout",
     [](Suite& s) -> QWidget* {
         auto& w = s.editor();
         w.mnuHelpAbout_Click();
         return w.about();
     },
     {}},
    {"seatfinder_frmJoiner",
     [](Suite& s) -> QWidget* {
         auto* w = s.keep(std::make_unique<seatfinder::frmJoiner>(s.g.path()));
         w->Form_Load();
         return w;
     },
     {"textIP", "Text1"}},
    {"tunebench_frmConfig_game_defaults",
     [](Suite& s) -> QWidget* {
         auto* w = s.keep(std::make_unique<tunebench::frmConfig>(s.g.path()));
         w->Form_Load();
         return w;
     },
     {"Combo1", "TextSCORELIMIT", "TextFRAGLIMIT", "TextTIMELIMIT"}},
    {"lvlsmith_frmAbout",
     [](Suite& s) -> QWidget* {
         auto& w = s.assistant();
         w.mnuElseAbout_Click();
         return w.about();
     },
     {}},
};

// A control that takes text; a line edit that is part of a combo or spin box is that box.
bool takesText(const QWidget* w) {
    // A spin box counts as one control, and a combo box counts only when it is editable. The line
    // edit inside either counts under the box's name, not its own, so an editable Combo1 yields
    // the name "Combo1" once.
    if (qobject_cast<const QAbstractSpinBox*>(w)) return true;
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) return combo->isEditable();
    return qobject_cast<const QLineEdit*>(w) && !qobject_cast<const QComboBox*>(w->parentWidget()) &&
           !qobject_cast<const QAbstractSpinBox*>(w->parentWidget());
}

class SuiteDialogs : public Suite, public ::testing::WithParamInterface<DialogRow> {};

TEST_P(SuiteDialogs, ReturnInAControlThatTakesTextPressesNoButton) {
    const DialogRow& row = GetParam();
    QWidget* window = row.open(*this);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(test::showActive(window));

    std::vector<QWidget*> texts;
    std::set<std::string> names;
    // The window() check leaves out controls of other top-level windows parented here, so each
    // dialog is judged only by its own controls.
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window && w->isVisible() && w->isEnabled() && takesText(w)) {
            texts.push_back(w);
            names.insert(w->objectName().toStdString());
        }
    // Catches a text control added to or taken from a dialog that this table does not yet list.
    EXPECT_EQ(names, row.texts) << "the text controls of the window";

    // Pressed comes before a button's own handler, which may write a file or end the module.
    std::vector<std::string> pressed;
    // Pressed is recorded instead of clicked, so a button that was hit is noticed even if its
    // handler goes on to end the module.
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        QObject::connect(b, &QAbstractButton::pressed, [&pressed, b] { pressed.push_back(b->objectName().toStdString()); });
    for (QWidget* text : texts) {
        SCOPED_TRACE(text->objectName().toStdString());
        text->setFocus();
        bool ended = false;
        try {
            // Both the main Return key and keypad Enter are tried in the same control.
            test::realKey(Qt::Key_Return);
            test::realKey(Qt::Key_Enter, Qt::KeypadModifier);
        } catch (const ProgramEnded&) {
            ended = true;
        }
        EXPECT_FALSE(ended) << "Return ended the module";
        EXPECT_EQ(pressed, std::vector<std::string>{}) << "Return pressed a button";
        EXPECT_TRUE(window->isVisible());
        // A button's handler could start the game or another module through the recording
        // platform, so no start may be recorded.
        EXPECT_TRUE(fake.starts.empty());
        // Cleared so that each control is judged only by its own key presses.
        pressed.clear();
    }
}

// Named by row as above, so each dialog shows as its own test.
INSTANTIATE_TEST_SUITE_P(Suite, SuiteDialogs, ::testing::ValuesIn(kDialogs),
                         [](const ::testing::TestParamInfo<DialogRow>& info) { return std::string(info.param.name); });

} // namespace
