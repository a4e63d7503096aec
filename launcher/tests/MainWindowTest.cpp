// The main window, its menus, the shut-down, the about box, the text viewer, and the
// launcher's logged module start.
#include "LauncherFixture.h"

#include "Form1.h"
#include "Form6.h"
#include "Form7.h"

#include "shared/Ui.h"
#include "shared/testing/ShownText.h"
#include "Launcher.h"

#include "core/Files.h"
#include "core/Text.h"
#include "shared/testing/GameDir.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QLayout>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

using namespace kx;
using namespace kx::launcher;
using kx::launcher::test::LauncherTest;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

const std::string FoundErrorBox = "msgBox(A file could not be found. Please make sure, that QF-Korvex, is placed in "
                                  "your Quellfort GameDirectory|16|An Error occured)";

class MainWindowTest : public LauncherTest {
protected:
    // A started launcher: korvex.cfg with a snapshot folder and a GameSpy program of this
    // directory, every module present, the loader run.
    Form1& startUp() {
        installModules();
        ConfigValues v = bobsValues();
        // The snapshot folder only exists once a file is written in it; the tools menu then opens
        // "folder(D/shots)" and the back-up item reports that there are no files to back up.
        v.shotDir = D() + "/shots";
        dir.write("shots/.keep", "");
        // The GameSpy entry points at a program touched right here, so "start my GameSpy" records
        // "start(D/gs/GameSpy.exe||)" and gives no error box.
        v.gameSpy = D() + "/gs/GameSpy.exe";
        dir.touchProgram("gs/GameSpy.exe");
        writeConfig(v);
        runLoader();
        // Clearing every record drops what the loader did, so each test compares only what it
        // causes itself, e.g. the shut-down timeline starting at "TerminateMe() Received...".
        fake.calls.clear();
        fake.boxes.clear();
        fake.starts.clear();
        fake.timeline.clear();
        // The loader is expected to have created Form1; the pointer is dereferenced without a
        // check.
        return *loadedForm1();
    }

    // The form in which fake.calls records a module start. For "tunebench" this is
    // "start(D/korvex.wfd/modules/mod_tunebench.exe|D|)": the program with ".exe", D in the second
    // field, and an empty third field.
    std::string module(const std::string& key) const {
        return "start(" + D() + "/korvex.wfd/modules/mod_" + key + ".exe|" + D() + "|)";
    }

    // The last n entries of v. n is capped at v.size(), so asking for more than there are returns
    // the whole vector instead of stepping before begin(). For 9 timeline entries and n = 3 it
    // returns entries 7 to 9.
    std::vector<std::string> tail(const std::vector<std::string>& v, size_t n) const {
        return std::vector<std::string>(v.end() - static_cast<long>(std::min(n, v.size())), v.end());
    }
};

// One menu entry: the name of the menu that holds it, its own object name, and its caption ("-"
// for a separator). walk leaves effect empty; the expected rows use effect for what triggering
// should record, or for the markers "submenu" and "disabled".
struct Row {
    std::string menu, name, caption, effect;
};

// Depth first: each submenu's own items follow its row.
void walk(QMenu* menu, std::vector<Row>& rows) {
    // Actions come in menu order, and a submenu is walked right after its own row is pushed. So
    // mnuConfig's row is followed by its nine items before the mnuStartGame row, which is the
    // order the expected table lists.
    for (QAction* a : menu->actions()) {
        Row r{menu->objectName().toStdString(), a->objectName().toStdString(),
              a->isSeparator() ? "-" : a->text().toStdString(), ""};
        rows.push_back(r);
        // Only an action that carries a submenu has a non-null menu(), so separators and plain
        // items end the recursion.
        if (a->menu()) walk(a->menu(), rows);
    }
}

} // namespace

TEST_F(MainWindowTest, MenuTreeCaptionsOrderAndWhatEachItemStarts) {
    Form1& f = startUp();
    // With both files present, the readme and history items open the viewer without an error box,
    // so each of their effects is the window alone.
    dir.writeLines("korvex.wfd/config/korvex_readme.txt", {"read me"});
    dir.writeLines("korvex.wfd/config/korvex_history.txt", {"history"});

    // These two markers are not records. Submenu rows are only checked for their place and
    // caption; disabled rows are only checked for being off, never triggered.
    const std::string sub = "submenu", off = "disabled";
    const std::vector<Row> expected = {
        {"mnuMenu", "mnuConfig", "&configuration", sub},
        {"mnuConfig", "mnuDefaultCFG", "configure game defaults", module("tunebench")},
        {"mnuConfig", "mnuLevelsCFG", "edit levels.nfo", "editor(" + D() + "/levels.nfo)"},
        {"mnuConfig", "mnuLineCFG", "-", ""},
        {"mnuConfig", "mneOpenQfFolderCFG", "open quellfort folder", "folder(" + D() + ")"},
        {"mnuConfig", "mnuLine2CFG", "-", ""},
        {"mnuConfig", "mnuSelectSkinCFG", "browse korvex skins", module("dresser")},
        {"mnuConfig", "mnuKorvexCFG", "reconfigure korvex",
         "msgBox(Do you really want to exit Korvex and start the setup module?|36|question.)"},
        {"mnuConfig", "mnuStartDudoziRezudCFG", "administrate scripts", module("quillroom")},
        {"mnuMenu", "mnuStartGame", "&game starting", sub},
        {"mnuStartGame", "mnuSimpleGAME", "start quellfort", "start(" + D() + "/Game.exe||)"},
        {"mnuStartGame", "mnuLine1GAME", "-", ""},
        {"mnuStartGame", "mnuSeatfinder", "join game", module("seatfinder")},
        {"mnuStartGame", "mnuMatchopener", "host game", module("matchopener")},
        {"mnuStartGame", "mnuLine2GAME", "-", ""},
        {"mnuStartGame", "mnuDedicatedGAME", "dedicated server", module("arenawarden")},
        {"mnuMenu", "mnuInformation", "&information", sub},
        {"mnuInformation", "mnuConsoleINFO", "ingame console commands", module("commands") + " " + FoundErrorBox},
        {"mnuInformation", "mnuLineINFO", "-", ""},
        {"mnuInformation", "mnubrowsethisINFO", "browse this", sub},
        {"mnubrowsethisINFO", "mnuBrowsethisWebSite", "no sites available", off},
        {"mnuInformation", "mnuInfoWebshelf", "link library", module("webshelf")},
        {"mnuInformation", "mnuInfromationLine2", "-", ""},
        {"mnuInformation", "mnuAboutINFO", "about korvex", "window(Form6|Korvex 3.1 Build 92)"},
        {"mnuInformation", "mnuGettingStarted", "korvex help",
         "shellOpen(file://" + replaceAll(D(), " ", "%20") + "/korvex.wfd/helpfiles/help.htm)"},
        {"mnuInformation", "mnuInfromationLine3", "-", ""},
        {"mnuInformation", "mnueReadMeINFO", "korvex readme", "window(Form7|Quellfort Korvex - ReadMe)"},
        {"mnuInformation", "mnueHistoryINFO", "korvex history", "window(Form7|Quellfort Korvex - History)"},
        {"mnuMenu", "mnuTools", "&tools and plug-ins", sub},
        {"mnuTools", "mnuToolsPlugInsFolder", "user plug-ins", sub},
        {"mnuToolsPlugInsFolder", "mnuToolsPlugIn", "no PlugIn available", off},
        {"mnuToolsPlugInsFolder", "mnuToolsPlugInLine3", "-", ""},
        {"mnuToolsPlugInsFolder", "mnuToolsPlugInsReload", "reload plug-ins",
         "msgBox( 0 PlugIns loaded successful.|64|Quellfort Korvex 3.1)"},
        {"mnuTools", "mnuToolsPlugInLine1", "-", ""},
        {"mnuTools", "mnuToolsPlugInSNShots", "back up my screenshots",
         "msgBox(No Files available to back up.|64|info.)"},
        {"mnuTools", "mnuToolsPlugInSNShotsOpen", "open screenshots folder", "folder(" + D() + "/shots)"},
        {"mnuTools", "mnuToolsPlugInLine2", "-", ""},
        {"mnuTools", "mnuToolsPlugInsGameSpy", "start my GameSpy", "start(" + D() + "/gs/GameSpy.exe||)"},
        {"mnuTools", "mnuToolsPlugInsTalkGate", "start chat access", module("talkgate")},
        {"mnuTools", "mnuToolsPlugInsAddonsmith", "start plugin wizard", module("addonsmith")},
    };

    // The first pass checks structure only: parent, name and caption, in depth-first order.
    std::vector<Row> rows;
    walk(f.mnuMenu, rows);
    // Asserting equal sizes first keeps the indexed loop below from reading past either vector.
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(rows[i].menu, expected[i].menu);
        EXPECT_EQ(rows[i].name, expected[i].name);
        EXPECT_EQ(rows[i].caption, expected[i].caption);
    }

    for (const Row& r : expected) {
        // Separators (empty effect) and submenus have nothing to trigger.
        if (r.effect.empty() || r.effect == sub) continue;
        SCOPED_TRACE(r.name);
        // The action is looked up by object name anywhere under Form1, so each name in the table
        // has to be unique there.
        QAction* a = f.findChild<QAction*>(QString::fromStdString(r.name));
        ASSERT_NE(a, nullptr);
        if (r.effect == off) {
            EXPECT_FALSE(a->isEnabled());
            continue;
        }
        // Clearing before each trigger makes seen hold this item's calls and nothing from the
        // previous item.
        fake.calls.clear();
        a->trigger();
        std::string seen;
        for (const auto& c : fake.calls) {
            // doEvents entries can fall between the calls that matter, so they are dropped from
            // the comparison.
            if (c == "doEvents") continue;
            // Calls are joined with single blanks. The console item, whose module is missing,
            // gives "start(...mod_commands.exe|D|) msgBox(...)".
            seen += (seen.empty() ? "" : " ") + c;
        }
        // The about box and the viewer are windows, not calls. A visible one is added as
        // window(objectName|title) and then deleted, so a later item does not find it still shown
        // and count it again.
        for (QWidget* w : {static_cast<QWidget*>(loadedForm6()), static_cast<QWidget*>(loadedForm7())}) {
            if (!w || !w->isVisible()) continue;
            seen += (seen.empty() ? "" : " ") + ("window(" + w->objectName() + "|" + w->windowTitle() + ")").toStdString();
            delete w;
        }
        EXPECT_EQ(seen, r.effect);
    }
    // fake.boxAnswers is left unset here, so the reconfiguration question triggered above does not
    // end the program.
    EXPECT_TRUE(f.isVisible()) << "no item but the reconfiguration's Yes ends the program";
    // The menus whose items come from files scroll within the screen, however many there are.
    for (QMenu* m : {f.mnubrowsethisINFO, f.mnuToolsPlugInsFolder})
        EXPECT_TRUE(m->style()->styleHint(QStyle::SH_Menu_Scrollable, nullptr, m)) << m->objectName().toStdString();
}

TEST_F(MainWindowTest, FourStackedButtonsPopUpTheirMenus) {
    Form1& f = startUp();
    // Activating the layout gives the buttons their final geometry before their y() values are
    // compared.
    f.layout()->activate();
    const std::vector<std::pair<QPushButton*, QMenu*>> buttons = {
        {f.Command7, f.mnuConfig}, {f.Command8, f.mnuStartGame}, {f.Command1, f.mnuTools}, {f.Command9, f.mnuInformation}};
    const std::vector<std::string> captions = {"&configuration", "&game starting", "&tools and plug-ins", "&information"};
    // Starting at -1 lets the first button, even one at y 0, pass the "stacked top to bottom"
    // check.
    int lastY = -1;
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto [button, menu] = buttons[i];
        SCOPED_TRACE(captions[i]);
        EXPECT_EQ(button->text().toStdString(), captions[i]);
        EXPECT_GT(button->y(), lastY) << "stacked top to bottom";
        lastY = button->y();
        // The last button has no successor to check; for the rest, Tab leads from each button to
        // the next one in the list.
        if (i + 1 < buttons.size()) {
            EXPECT_EQ(button->nextInFocusChain(), buttons[i + 1].first);
        }
        // click() pops the menu up. It is hidden again right after, so the next button's click
        // starts with no popup open.
        button->click();
        EXPECT_TRUE(menu->isVisible());
        menu->hide();
    }
    // mnuMenu only gathers the four submenus; it is never shown itself.
    EXPECT_FALSE(f.mnuMenu->isVisible()) << "no menu bar";
}

TEST_F(MainWindowTest, TheButtonWithTheFocusIsBold) {
    Form1& f = startUp();
    // The focus handlers are called directly rather than through focus events, so the test does
    // not depend on a window manager.
    f.Command7_GotFocus();
    EXPECT_TRUE(f.Command7->font().bold());
    // Command7 loses its bold face only through its LostFocus handler; without this call both
    // buttons could be bold.
    f.Command7_LostFocus();
    f.Command8_GotFocus();
    EXPECT_FALSE(f.Command7->font().bold());
    EXPECT_TRUE(f.Command8->font().bold());
}

TEST_F(MainWindowTest, ShutDownLogsInOrderStartsTheLogCleanerAndEnds) {
    Form1& f = startUp();
    // Form_Unload ends by throwing ProgramEnded. EXPECT_THROW catches it so the timeline can be
    // checked; "end 0" is the last entry, after tidyup has been started and logged.
    EXPECT_THROW(f.Form_Unload(), ProgramEnded);
    EXPECT_THAT(fake.timeline, ElementsAreArray(std::vector<std::string>{
                                   "log: TerminateMe() Received...",
                                   "log: >> Cleaning Up...",
                                   "log: Called ModuleStart().",
                                   "log: >> $ModuleName == tidyup",
                                   "start: " + D() + "/korvex.wfd/modules/mod_tidyup.exe [" + D() + "]",
                                   "log: >> Executed.",
                                   "log: >>Terminating.",
                                   "log: Bye.",
                                   "end 0",
                               }));
}

TEST_F(MainWindowTest, ReconfigurationYesStartsTheSetUpThenShutsDown) {
    Form1& f = startUp();
    // The queued answer is given to the question box that mnuKorvexCFG_Click shows.
    fake.boxAnswers = {box::Yes};
    EXPECT_THROW(f.mnuKorvexCFG_Click(), ProgramEnded);
    // Two starts in order: the setup module first, then tidyup from the shut-down that follows.
    ASSERT_EQ(fake.starts.size(), 2u);
    EXPECT_THAT(fake.starts[0].program, HasSubstr("mod_prepdesk"));
    EXPECT_THAT(fake.starts[1].program, HasSubstr("mod_tidyup"));
    // Only the last three timeline entries are checked: the shut-down ends the run.
    EXPECT_THAT(tail(fake.timeline, 3), ElementsAreArray({"log: >>Terminating.", "log: Bye.", "end 0"}));
    // The answer to the box is kept as text; box::Yes shows up as "6".
    EXPECT_EQ(state().msgResult, "6");
}

// The base directory reaches the module as one argument, blanks and all.
TEST_F(LauncherTest, ModuleStartPassesTheBaseDirectoryWholeAndLogs) {
    // Precondition: the test directory's path holds a blank, otherwise the single-argument check
    // below would prove nothing.
    ASSERT_NE(D().find(' '), std::string::npos);
    setKorvexDir(D());
    // The file is touched without ".exe", yet the recorded program name below carries it.
    dir.touchProgram("korvex.wfd/modules/mod_tunebench");
    launcher::moduleStart("tunebench");
    ASSERT_EQ(fake.starts.size(), 1u);
    EXPECT_EQ(fake.starts[0].program, D() + "/korvex.wfd/modules/mod_tunebench.exe");
    // One argument that equals D: the blank does not split the base directory.
    EXPECT_EQ(fake.starts[0].args, std::vector<std::string>{D()});
    EXPECT_EQ(fake.starts[0].windowStyle, win::NormalFocus);
    EXPECT_THAT(logLines(), ElementsAreArray({"Called ModuleStart().", ">> $ModuleName == tunebench", ">> Executed."}));
}

TEST_F(LauncherTest, ModuleStartOfAMissingProgramReportsAndGoesOn) {
    setKorvexDir(D());
    // No program is touched, so the start fails. The log gets the error's description and number,
    // and one box is shown.
    launcher::moduleStart("commands");
    EXPECT_THAT(logLines(), ElementsAreArray({"Called ModuleStart().", ">> $ModuleName == commands",
                                              "ERROR HANDLER Called! Type: FoundError()",
                                              ">> $Description == File not found", ">> %i Number == 53"}));
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].style, 16);
    EXPECT_EQ(fake.boxes[0].title, "An Error occured");
    // The launcher's error boxes are kept as its current box, as its other boxes are.
    EXPECT_EQ(state().msgText, fake.boxes[0].text);
    EXPECT_EQ(state().msgStyle, "16");
    EXPECT_EQ(state().msgTitle, "An Error occured");
    // showError builds its text from a fixed first line, "\r\n", then the description, ", " and
    // the number; it uses style 48 and title "error.", and like the found-error box it becomes the
    // current box.
    showError("Path not found", 76);
    EXPECT_EQ(state().msgText, "An error occured while performing the specified task.\r\nPath not found, 76");
    EXPECT_EQ(state().msgStyle, "48");
    EXPECT_EQ(state().msgTitle, "error.");
}

TEST_F(MainWindowTest, OutsideProgramsThatCannotStartShowFoundError) {
    Form1& f = startUp();
    // An empty GameSpy file makes the start use an empty program name, which is logged as
    // "Executing " and recorded as "start:  ".
    state().gameSpyFile = "";
    // failingStarts maps a program path to the error its start raises; the key "" catches the
    // empty name.
    fake.failingStarts[""] = err::FileNotFound;
    f.mnuToolsPlugInsGameSpy_Click();
    // A different error on a different program still gives the same FoundError box; only the
    // logged description and number change.
    fake.failingStarts[D() + "/Game.exe"] = err::PermissionDenied;
    f.mnuSimpleGAME_Click();
    const std::string box = "box: A file could not be found. Please make sure, that QF-Korvex, is placed in your "
                            "Quellfort GameDirectory|16|An Error occured";
    EXPECT_THAT(fake.timeline, ElementsAreArray(std::vector<std::string>{
                                   "log: Trying to execute Gamespy...",
                                   "log: Executing ",
                                   "start:  ",
                                   "log: ERROR HANDLER Called! Type: FoundError()",
                                   "log: >> $Description == File not found",
                                   "log: >> %i Number == 53",
                                   box,
                                   "start: " + D() + "/Game.exe ",
                                   "log: ERROR HANDLER Called! Type: FoundError()",
                                   "log: >> $Description == Permission denied",
                                   "log: >> %i Number == 70",
                                   box,
                               }));
    // Neither failure ends the launcher.
    EXPECT_TRUE(f.isVisible());
}

TEST_F(MainWindowTest, ViewerOnAMissingFileReportsAndStaysEmpty) {
    Form1& f = startUp();
    // The history file was never written, so LoadText fails through ShowError (style 48, title
    // "error.") rather than FoundError.
    f.mnueHistoryINFO_Click();
    const std::string path = D() + "/korvex.wfd/config/korvex_history.txt";
    EXPECT_THAT(fake.timeline,
                ElementsAreArray(std::vector<std::string>{
                    "log: Called LoadText().",
                    "log: >> $Text == " + path,
                    "log: ERROR HANDLER Called! Type: ShowError()",
                    "log: >> $Description == File not found",
                    "log: >> %i Number == 53",
                    "box: An error occured while performing the specified task.\r\nFile not found, 53|48|error.",
                }));
    // The viewer is shown anyway, with its title set and an empty text.
    Form7* viewer = loadedForm7();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle(), "Quellfort Korvex - History");
    EXPECT_TRUE(viewer->Text1->toPlainText().isEmpty());
    EXPECT_TRUE(f.isVisible());

    // With the viewer still open, the read-me replaces its text and title.
    dir.writeLines("korvex.wfd/config/korvex_readme.txt", {"a", "b"});
    // Opening the read-me while the viewer is up fills the same Form7 rather than a second one.
    f.mnueReadMeINFO_Click();
    EXPECT_EQ(loadedForm7(), viewer) << "one viewer";
    // Each line read ends in "\n", including the last: {"a", "b"} becomes "a\nb\n".
    EXPECT_EQ(viewer->Text1->toPlainText(), "a\nb\n");
    EXPECT_EQ(viewer->windowTitle(), "Quellfort Korvex - ReadMe");
}

// The viewer is for reading: keys do not change the text, Tab goes on to the next control, and
// a paragraph wraps at its blanks to the window's width.
TEST_F(MainWindowTest, ViewerIsReadOnlyWrapsAtWordsAndPassesTabOn) {
    Form1& f = startUp();
    std::string paragraph;
    for (int i = 0; i < 60; ++i) paragraph += "word" + std::to_string(i) + " ";
    paragraph += "end";
    dir.writeLines("korvex.wfd/config/korvex_readme.txt", {paragraph, "", "next"});
    f.mnueReadMeINFO_Click();
    Form7* viewer = loadedForm7();
    ASSERT_NE(viewer, nullptr);
    // The viewer owns the line edit, so it goes when the viewer does.
    auto* next = new QLineEdit(viewer); // somewhere for Tab to go
    viewer->layout()->addWidget(next);
    viewer->resize(300, 300);
    viewer->show();
    viewer->activateWindow();
    // Key events only reach Text1 once the viewer is the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
    viewer->Text1->setFocus();
    const QString before = viewer->Text1->toPlainText();

    // Typed letters, Return and Delete are each tried on the text; any of them would change it if
    // the viewer were editable.
    QTest::keyClicks(viewer->Text1, "typed");
    QTest::keyClick(viewer->Text1, Qt::Key_Return);
    QTest::keyClick(viewer->Text1, Qt::Key_Delete);
    EXPECT_EQ(viewer->Text1->toPlainText(), before);
    // Tab moves the focus on instead of inserting a tab; the text is checked again to show that
    // nothing was inserted.
    QTest::keyClick(viewer->Text1, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(viewer->Text1->toPlainText(), before);

    // Pending events are processed so the layout reflects the 300-pixel width before the lines are
    // read.
    QCoreApplication::processEvents();
    const QTextBlock block = viewer->Text1->document()->firstBlock();
    QTextLayout* layout = block.layout();
    ASSERT_NE(layout, nullptr);
    ASSERT_GT(layout->lineCount(), 2) << "the paragraph wraps in the window";
    // Every wrapped line after the first must start right after a blank. A line starting at
    // "word12" has a ' ' just before it; a line starting at "rd12" would fail.
    for (int i = 1; i < layout->lineCount(); ++i) {
        const int start = layout->lineAt(i).textStart();
        EXPECT_EQ(block.text().at(start - 1), QLatin1Char(' ')) << "line " << i << " starts inside a word";
    }
}

// A read-me of a million lines is shown, line for line, in under two seconds (it took 5.5).
TEST_F(MainWindowTest, ViewerShowsAMillionLineReadMePromptly) {
    Form1& f = startUp();
    std::string text;
    // Each line ends in "\r\n"; the million lines make about 44 MB of text.
    for (int i = 0; i < 1'000'000; ++i) text += "Line " + std::to_string(i) + " of the read-me, with some words\r\n";
    writeFileAtomic(dir.file("korvex.wfd/config/korvex_readme.txt"), text);
    // The timer covers reading, filling the viewer and its first show.
    QElapsedTimer t;
    t.start();
    f.mnueReadMeINFO_Click();
    Form7* viewer = loadedForm7();
    ASSERT_NE(viewer, nullptr);
    viewer->show();
    QCoreApplication::processEvents();
    EXPECT_LT(t.elapsed(), 2000);
    const QString shown = viewer->Text1->toPlainText();
    // Each "\r\n" becomes a single "\n", one character fewer per line. The text is ASCII, so its
    // byte count equals its character count, and the expected size is the byte count minus
    // 1,000,000.
    EXPECT_EQ(shown.size(), qsizetype(text.size() - 1'000'000));
    EXPECT_TRUE(shown.startsWith("Line 0 of the read-me, with some words\nLine 1 of"));
    EXPECT_TRUE(shown.endsWith("\nLine 999999 of the read-me, with some words\n"));
}

// The shipped texts let the viewer wrap them: a paragraph is one line, and the lines that
// follow another line directly are list items or a heading's underline.
TEST(ShippedTexts, ParagraphsAreNotHardWrapped) {
    for (const char* name : {"korvex_readme.txt", "korvex_history.txt"}) {
        SCOPED_TRACE(name);
        // The texts are read from the source tree, so this checks the files that are shipped, not
        // copies.
        const auto lines = readLines(kx::test::sourceDir() + "/korvex.wfd/config/" + name);
        ASSERT_FALSE(lines.empty());
        for (size_t i = 1; i < lines.size(); ++i) {
            // A line that starts or follows an empty line begins a paragraph and needs no check.
            if (lines[i - 1].empty() || lines[i].empty()) continue;
            // A line made only of '-' and '=' is a heading's underline; the line after it starts
            // fresh.
            if (lines[i - 1].find_first_not_of("-=") == std::string::npos) continue; // after a heading
            // The first non-blank character decides. A line of blanks only is treated as ' ' and
            // fails, like a continued paragraph.
            const size_t first = lines[i].find_first_not_of(' ');
            const char c = first == std::string::npos ? ' ' : lines[i][first];
            // Only a list item ("-") or an underline ("=" or "-") may follow another non-empty
            // line directly.
            EXPECT_TRUE(c == '-' || c == '=') << "a paragraph goes on in line " << i + 1 << ": " << lines[i];
        }
    }
}

TEST_F(MainWindowTest, ViewerShowsAVeryLongLineInBoundedBlocks) {
    Form1& f = startUp();
    // A line with no blank in it, three blocks long, so the viewer has to cut it without a word
    // boundary.
    const std::string line(3 * kShownBlock, 'x');
    dir.writeLines("korvex.wfd/config/korvex_readme.txt", {line, "b"});
    f.mnueReadMeINFO_Click();
    Form7* viewer = loadedForm7();
    ASSERT_NE(viewer, nullptr);
    EXPECT_LE(kx::test::longestBlock(*viewer->Text1), kShownBlock);
    // Removing the inserted line breaks gives back the line and then "b", so cutting adds breaks
    // and loses nothing.
    EXPECT_EQ(viewer->Text1->toPlainText().remove('\n').toStdString(), line + "b");
}

TEST_F(MainWindowTest, AboutBoxShowsTheStartPageAndSendsWebAddressesToTheDesktop) {
    Form1& f = startUp();
    // A page with one absolute web link, so a click on it can be checked against what the desktop
    // gets.
    dir.write("korvex.wfd/templates/about_startup.htm",
              "<html><body><p>Korvex about page</p><a href=\"http://www.example.org/\">site</a></body></html>");
    f.mnuAboutINFO_Click();
    Form6* about = loadedForm6();
    ASSERT_NE(about, nullptr);
    // The title is the launcher's name and build, not the page's.
    EXPECT_EQ(about->windowTitle(), "Korvex 3.1 Build 92");
    EXPECT_THAT(about->WebBrowser1->toPlainText().toStdString(), HasSubstr("Korvex about page"));
    // A second click reuses the open about box rather than making another.
    f.mnuAboutINFO_Click();
    EXPECT_EQ(loadedForm6(), about) << "one about box";

    // An http address goes to shellOpens while the page keeps its content; the about box itself
    // does not follow the link.
    emit about->WebBrowser1->anchorClicked(QUrl("http://www.example.org/"));
    EXPECT_THAT(fake.shellOpens, ElementsAreArray({"http://www.example.org/"}));
    EXPECT_THAT(about->WebBrowser1->toPlainText().toStdString(), HasSubstr("Korvex about page"));
}

TEST_F(MainWindowTest, AboutBoxReadsOnlyRegularFilesForItsPicturesAndStyles) {
    Form1& f = startUp();
    dir.write("korvex.wfd/templates/about_startup.htm",
              "<html><head><link rel=\"stylesheet\" href=\"pipe.css\"></head><body><p>Korvex about page</p>"
              "<img src=\"pipe.png\"><img src=\"ok.png\"></body></html>");
    // Pipes with no writer: a plain open of either waits for ever.
    for (const char* pipe : {"pipe.css", "pipe.png"})
        ASSERT_EQ(::mkfifo(dir.file(std::string("korvex.wfd/templates/") + pipe).c_str(), 0600), 0);
    // A 2 by 2 red PNG is the one regular file the page refers to.
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(dir.file("korvex.wfd/templates/ok.png"))));

    f.mnuAboutINFO_Click();
    Form6* about = loadedForm6();
    ASSERT_NE(about, nullptr);
    QTextDocument* page = about->WebBrowser1->document();
    page->size(); // lays the page out, which loads its pictures
    QCoreApplication::processEvents();
    EXPECT_THAT(about->WebBrowser1->toPlainText().toStdString(), HasSubstr("Korvex about page"));
    // Both pipes give empty resources. Reaching these checks at all shows that the page did not
    // wait on a pipe with no writer.
    EXPECT_EQ(page->resource(QTextDocument::ImageResource, QUrl("pipe.png")).toByteArray(), "");
    EXPECT_EQ(page->resource(QTextDocument::StyleSheetResource, QUrl("pipe.css")).toByteArray(), "");
    // The regular picture was read and shown (the page keeps it as a pixmap).
    EXPECT_EQ(page->resource(QTextDocument::ImageResource, QUrl("ok.png")).value<QPixmap>().size(), QSize(2, 2));
}

// A page with a very long paragraph is shown in bounded blocks, cut after a blank where there
// is one; also a page reached by a link while the box is up.
TEST_F(MainWindowTest, AboutBoxShowsAVeryLongParagraphInBoundedBlocks) {
    Form1& f = startUp();
    std::string words;
    while (words.size() < 3 * kShownBlock) words += "quellfort ";
    // Five characters past three blocks with no blank, so some cut has to fall inside the run.
    const std::string solid(3 * kShownBlock + 5, 'x');
    dir.write("korvex.wfd/templates/about_startup.htm",
              "<html><body><p>" + words + "</p><p>" + solid + "</p><a href=\"next.htm\">next</a></body></html>");
    dir.write("korvex.wfd/templates/next.htm", "<html><body><p>" + solid + "</p></body></html>");
    // A block's length counts its closing separator, hence the - 1 to get the visible characters.
    const auto longest = [](const QTextDocument* d) {
        int most = 0;
        for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) most = std::max(most, b.length() - 1);
        return most;
    };
    f.mnuAboutINFO_Click();
    Form6* about = loadedForm6();
    ASSERT_NE(about, nullptr);
    QTextDocument* page = about->WebBrowser1->document();
    EXPECT_LE(longest(page), kShownBlock);
    // Without line breaks, the text is the words, the solid run and the link's text "next" in
    // order, so cutting drops nothing.
    EXPECT_EQ(about->WebBrowser1->toPlainText().remove('\n').toStdString(), words + solid + "next");
    // Where one block of words is followed by another, the first must end in a blank, so no cut
    // falls inside "quellfort".
    for (QTextBlock b = page->begin(); b.isValid(); b = b.next())
        if (b.text().startsWith(QLatin1String("quellfort")) && b.next().text().startsWith(QLatin1Char('q')))
            EXPECT_TRUE(b.text().endsWith(QLatin1Char(' '))) << "a word is cut";

    // A relative link is loaded into the box itself; the long run on that page is cut in the same
    // way.
    emit about->WebBrowser1->anchorClicked(QUrl("next.htm"));
    EXPECT_EQ(about->WebBrowser1->toPlainText().remove('\n').toStdString(), solid);
    EXPECT_LE(longest(page), kShownBlock);
    EXPECT_GT(page->size().height(), 0) << "the page is laid out";
}

// The help page's address names exactly its file, whatever the game directory is called: "#"
// would start a fragment and "?" a query.
TEST(HelpPage, TheAddressNamesTheFileWhateverTheFolderIsCalled) {
    // The names hold a fragment mark, a query mark, a percent sign, a valid UTF-8 name, and a byte
    // that is not UTF-8.
    for (const std::string name : {"Quell#fort", "what?game", "50% off", "J\xC3\xB6s\xC3\xA9", "bad\xFFname"}) {
        SCOPED_TRACE(name);
        kx::test::GameDir g(name);
        // A fresh fake per round, so shellOpens holds only this round's address.
        FakePlatform fake;
        setKorvexDir(g.path());
        form1().mnuGettingStarted_Click();
        ASSERT_EQ(fake.shellOpens.size(), 1u);
        // StrictMode makes a badly formed percent-encoding count as an invalid address.
        const QUrl url(QString::fromStdString(fake.shellOpens[0]), QUrl::StrictMode);
        ASSERT_TRUE(url.isValid()) << fake.shellOpens[0];
        EXPECT_TRUE(url.fragment().isEmpty() && url.query().isEmpty()) << fake.shellOpens[0];
        ASSERT_EQ(fake.shellOpens[0].rfind("file://", 0), 0u);
        const QByteArray path = QByteArray::fromStdString(fake.shellOpens[0].substr(7));
        EXPECT_EQ(QByteArray::fromPercentEncoding(path).toStdString(), g.path() + "/korvex.wfd/helpfiles/help.htm");
        // The launcher is reset so the next name's directory does not inherit this round's state.
        resetLauncher();
    }
}

// The about box's pages, pictures and links are found by their addresses whatever the game
// directory is called: "#" and "?" would cut the address, a name that is not UTF-8 would not
// survive decoding ("The page cannot be found").
TEST(AboutBox, ShowsItsPagesWhateverTheFolderIsCalled) {
    for (const std::string name : {"Quell#fort", "what?game", "50% off", "J\xC3\xB6s\xC3\xA9", "bad\xFFname"}) {
        SCOPED_TRACE(name);
        kx::test::GameDir g(name);
        FakePlatform fake;
        setKorvexDir(g.path());
        // Written byte for byte (the test folder's own helpers go through QString).
        const auto put = [&](const std::string& rel, const std::string& bytes) {
            const std::filesystem::path p(g.path() + "/" + rel);
            std::filesystem::create_directories(p.parent_path());
            std::ofstream(p, std::ios::binary) << bytes;
        };
        put("korvex.wfd/templates/about_startup.htm",
            "<html><body><p>Korvex about page</p><img src=\"ok.png\"><a href=\"next.htm\">next</a></body></html>");
        put("korvex.wfd/templates/next.htm", "<html><body><p>The next page</p></body></html>");
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The PNG is encoded in memory and then written by put, so no QString path is involved.
        const QByteArray png = [&] {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
            return bytes;
        }();
        put("korvex.wfd/templates/ok.png", png.toStdString());
        form1().mnuAboutINFO_Click();
        Form6* about = loadedForm6();
        ASSERT_NE(about, nullptr);
        QTextDocument* page = about->WebBrowser1->document();
        // Laying out the page makes it load its picture.
        page->size();
        QCoreApplication::processEvents();
        EXPECT_THAT(about->WebBrowser1->toPlainText().toStdString(), HasSubstr("Korvex about page"));
        EXPECT_EQ(page->resource(QTextDocument::ImageResource, QUrl("ok.png")).value<QPixmap>().size(), QSize(2, 2));
        emit about->WebBrowser1->anchorClicked(QUrl("next.htm"));
        EXPECT_THAT(about->WebBrowser1->toPlainText().toStdString(), HasSubstr("The next page"));
        // A relative link is followed inside the box and never handed to the desktop.
        EXPECT_TRUE(fake.shellOpens.empty());
        resetLauncher();
    }
}

TEST_F(MainWindowTest, AboutBoxWithoutItsPageSaysSo) {
    Form1& f = startUp();
    // No about_startup.htm is written; the box still opens, and its text names the missing file
    // instead of raising a message box.
    f.mnuAboutINFO_Click();
    ASSERT_NE(loadedForm6(), nullptr);
    EXPECT_THAT(loadedForm6()->WebBrowser1->toPlainText().toStdString(), HasSubstr("about_startup.htm"));
    EXPECT_TRUE(fake.boxes.empty());
}

// The pointer over a button gives it the focus, and the button with the focus is the bold one.
TEST_F(MainWindowTest, MovingThePointerOntoAButtonMakesItTheBoldOne) {
    Form1& f = startUp();
    f.activateWindow();
    // The window is made active so that the focus can follow the pointer.
    QApplication::setActiveWindow(&f);
    // The first move only brings the pointer into the window; the first button has the focus anyway.
    QTest::mouseMove(f.Command7);
    // The order ends on Command7 again, so returning to a button that had the bold face earlier is
    // checked too.
    for (QPushButton* b : {f.Command8, f.Command1, f.Command9, f.Command7}) {
        SCOPED_TRACE(b->objectName().toStdString());
        QTest::mouseMove(b);
        // Pending events are processed so the move's focus change has been handled before the
        // fonts are read.
        QCoreApplication::processEvents();
        for (QPushButton* other : {f.Command7, f.Command8, f.Command1, f.Command9})
            EXPECT_EQ(other->font().bold(), other == b) << other->objectName().toStdString();
    }
}

// A button's menu taking the keyboard while it is up does not take the bold face from it.
TEST_F(MainWindowTest, AButtonStaysBoldWhileItsMenuIsUp) {
    Form1& f = startUp();
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    QTest::mouseMove(f.Command7);
    // The pointer on Command8 gives it the focus, and with it the bold face, before its menu is
    // opened.
    QTest::mouseMove(f.Command8);
    QCoreApplication::processEvents();
    ASSERT_TRUE(f.Command8->font().bold());
    f.Command8->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(f.mnuStartGame->isVisible());
    EXPECT_TRUE(f.Command8->font().bold());
    // Closing the menu hands the focus back; the bold face has to survive that as well.
    f.mnuStartGame->hide();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.Command8->font().bold());
}
