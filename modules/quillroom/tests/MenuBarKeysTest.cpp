// The editor's menu bar, its only way to load, save and quit, reached from the keyboard alone on
// a desktop with a window manager, with keys as the user presses them.
#include "EditorFixture.h"

#include "ScriptEdit.h"
#include "frmAbout.h"

#include "shared/testing/RealKeys.h"

#include <QApplication>
#include <QMenuBar>
#include <QTest>

namespace kx::quillroom {
namespace {

using kx::test::altAlone;
using kx::test::altKey;
using kx::test::realKey;

// shown() gives the editor shown and active, so real key presses reach it; popup() is the open
// menu, or nullptr when none is open.
class EditorMenuKeys : public EditorTest {
protected:
    frmMain& shown() {
        frmMain& w = editor();
        EXPECT_TRUE(kx::test::showActive(&w));
        return w;
    }
    static QWidget* popup() { return QApplication::activePopupWidget(); }
};

TEST_F(EditorMenuKeys, AltAndF10HighlightFileArrowsWalkTheMenusEscapeLeaves) {
    // Real key presses through the menu bar need an X11 desktop.
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a desktop";
    frmMain& w = shown();
    QWidget* before = QApplication::focusWidget();
    // Both ways in run the same walk. The unary + turns each captureless lambda into a function
    // pointer, so the list has one type.
    for (auto entry : {+[] { altAlone(); }, +[] { realKey(Qt::Key_F10); }}) {
        entry();
        // On entry the bar has focus with File highlighted, but no menu is open yet.
        EXPECT_TRUE(w.menuBar()->hasFocus());
        EXPECT_EQ(w.menuBar()->activeAction(), w.mnuFile->menuAction());
        EXPECT_EQ(popup(), nullptr);
        realKey(Qt::Key_Down);
        ASSERT_EQ(popup(), w.mnuFile);
        // Down opens File with its first item, the Load Script submenu, highlighted.
        EXPECT_EQ(w.mnuFile->activeAction(), w.mnuFileLoad->menuAction());
        realKey(Qt::Key_Right);
        EXPECT_EQ(popup(), w.mnuFileLoad) << "Right opens the submenu";
        realKey(Qt::Key_Left);
        EXPECT_EQ(popup(), w.mnuFile);
        // Up from the first item wraps to the last, Quit.
        realKey(Qt::Key_Up);
        EXPECT_EQ(w.mnuFile->activeAction(), w.mnuFileQuit);
        // Right on an item without a submenu moves to the next menu of the bar, Help.
        realKey(Qt::Key_Right);
        EXPECT_EQ(popup(), w.mnuHelp);
        // The first Escape closes the popup back to the bar; the second leaves the bar, and focus
        // returns to the widget that had it.
        realKey(Qt::Key_Escape);
        realKey(Qt::Key_Escape);
        EXPECT_EQ(popup(), nullptr);
        EXPECT_FALSE(w.menuBar()->hasFocus());
        EXPECT_EQ(QApplication::focusWidget(), before);
        // The first press enters the bar and the second leaves it, with nothing highlighted.
        entry();
        entry();
        EXPECT_EQ(QApplication::focusWidget(), before) << "pressed again, it leaves";
        EXPECT_EQ(w.menuBar()->activeAction(), nullptr);
    }
    // The captions stay as described.
    QStringList captions;
    for (QAction* a : w.menuBar()->actions()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{"File", "?"}));
}

TEST_F(EditorMenuKeys, AScriptIsLoadedTheAboutBoxShownAndTheModuleQuitByKeys) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a desktop";
    g.writeLines("korvex.wfd/config/autoexec.ini", {"execmodule=docklet"});
    frmMain& w = shown();

    // Load Script > Autoexecution File: the fourth item of the submenu.
    altKey('f');
    ASSERT_EQ(popup(), w.mnuFile);
    realKey(Qt::Key_Right);
    ASSERT_EQ(popup(), w.mnuFileLoad);
    for (int i = 0; i < 3; ++i) realKey(Qt::Key_Down);
    EXPECT_EQ(w.mnuFileLoad->activeAction(), w.mnuFileLoadAutoexec);
    realKey(Qt::Key_Return);
    // The load serves window events, so wait until it has finished and saving is offered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isLoading() && w.mnuFileSaveCurrent->isEnabled(); }));
    EXPECT_TRUE(w.ScriptText->isVisible());

    altKey('?');
    ASSERT_EQ(popup(), w.mnuHelp);
    realKey(Qt::Key_Return);
    ASSERT_TRUE(w.about());
    EXPECT_TRUE(w.about()->isVisible());
    w.about()->close();
    // Once the about box is closed, the main window is made active again, so the next keys reach
    // it.
    ASSERT_TRUE(kx::test::showActive(&w));

    // Close Current Script, answered Yes; then Quit.
    fake.boxAnswers.push_back(box::Yes);
    realKey(Qt::Key_F10);
    realKey(Qt::Key_Down);
    // F10 highlights File and the first Down opens it on Load Script; three more reach Close
    // Current Script.
    for (int i = 0; i < 3; ++i) realKey(Qt::Key_Down);
    EXPECT_EQ(w.mnuFile->activeAction(), w.mnuFileCloseCurrent);
    realKey(Qt::Key_Return);
    EXPECT_FALSE(w.ScriptText->isVisible());
    altKey('f');
    // Up from the first item wraps to Quit.
    realKey(Qt::Key_Up);
    EXPECT_EQ(w.mnuFile->activeAction(), w.mnuFileQuit);
    realKey(Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
}

} // namespace
} // namespace kx::quillroom
