// The plug-in menu (start-up fill and reload) and the plug-in runner.
#include "LauncherFixture.h"

#include "Form1.h"
#include "Launcher.h"
#include "PlugIns.h"

#include "core/RunError.h"
#include "core/Text.h"
#include "shared/Ui.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

#include <gmock/gmock.h>

#include <unistd.h>

using namespace kx;
using namespace kx::launcher;
using kx::launcher::test::between;
using kx::launcher::test::LauncherTest;
using ::testing::ElementsAreArray;

namespace {

// Each plug-in item's caption, with " (off)" added for a disabled one, so the empty placeholder
// reads "no PlugIn available (off)".
std::vector<std::string> captions(const Form1& f) {
    std::vector<std::string> out;
    for (QAction* a : f.mnuToolsPlugIn) out.push_back(fromUi(a->text()) + (a->isEnabled() ? "" : " (off)"));
    return out;
}

class PlugInTest : public LauncherTest {
protected:
    // Each test gets modules and a config file first, so plug-in files written afterwards are
    // found when started() or the loader runs.
    void SetUp() override {
        LauncherTest::SetUp();
        installModules();
        writeConfig(bobsValues());
    }
    // Plug-in files always go into korvex.wfd/plugins, the folder the menu is filled from.
    void plugIn(const std::string& file, const std::vector<std::string>& lines) const {
        dir.writeLines("korvex.wfd/plugins/" + file, lines);
    }
    // A started launcher with the plug-in files written so far; the record starts empty.
    Form1& started() {
        // The loader reads the plug-in folder here, so only files written before this call appear
        // at start-up.
        runLoader();
        fake.timeline.clear();
        fake.boxes.clear();
        fake.starts.clear();
        return *loadedForm1();
    }
    // Returns the text of the last box shown by the reload, or "" when it showed none.
    std::string reloadBox() {
        fake.boxes.clear();
        reloadPlugIns();
        return fake.boxes.empty() ? "" : fake.boxes.back().text;
    }
};

TEST_F(PlugInTest, NoPlugInFileLeavesItemZeroAndReloadCountsNone) {
    // A file that does not end in ".spi" is not a plug-in and is ignored.
    dir.write("korvex.wfd/plugins/readme.txt", "not a plug-in");
    Form1& f = started();
    EXPECT_THAT(captions(f), ElementsAreArray({"no PlugIn available (off)"}));
    // With no plug-ins lastPlugin is 0, the same as with one; only the reload box's count tells
    // the two apart.
    EXPECT_EQ(state().lastPlugin, 0);
    const auto log = logLines();
    EXPECT_THAT(between(log, "Retreiving PlugIns...", "Start Docklet Extension..."),
                ElementsAreArray({"Retreiving PlugIns..."}));
    reloadPlugIns();
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, " 0 PlugIns loaded successful.");
    EXPECT_EQ(fake.boxes[0].style, 64);
    EXPECT_EQ(fake.boxes[0].title, "Quellfort Korvex 3.1");
    // Unlike the error and success boxes, the reload count box does not replace msgText.
    EXPECT_NE(state().msgText, fake.boxes[0].text) << "the reload box is not kept as the current box";
}

TEST_F(PlugInTest, StartUpFillShowsEachLookUpAndLogsTheCaptions) {
    plugIn("beta.spi", {});
    plugIn("Alpha.spi", {});
    runLoader();
    // Each file gets a log line with its caption (without ".spi"), a status line with its 1-based
    // number, and a 30 ms sleep. The last index is logged at the end: 1 for two files.
    EXPECT_THAT(between(fake.timeline, "log: Retreiving PlugIns...", "log: Start Docklet Extension..."),
                ElementsAreArray({"log: Retreiving PlugIns...", "log: >> Alpha", "status: adding plugin 1...",
                                  "sleep 30", "log: >> beta", "status: adding plugin 2...", "sleep 30",
                                  "log: >> %i LAST_PLUGIN == 1"}));
    EXPECT_THAT(captions(*loadedForm1()), ElementsAreArray({"Alpha", "beta"}));
    EXPECT_EQ(state().lastPlugin, 1);
    EXPECT_EQ(reloadBox(), " 2 PlugIns loaded successful.");
}

// LAST_PLUGIN is the last index: 0 for one file as for none; the count tells them apart.
TEST_F(PlugInTest, ReloadFollowsTheFolderAndLogsItsSteps) {
    plugIn("a.spi", {});
    plugIn("b.spi", {});
    plugIn("c.spi", {});
    // Three files give indexes 0 to 2, so lastPlugin is 2.
    Form1& f = started();
    EXPECT_EQ(state().lastPlugin, 2);

    dir.write("korvex.wfd/plugins/b.spi", "");
    QFile::remove(QString::fromStdString(dir.file("korvex.wfd/plugins/b.spi")));
    QFile::remove(QString::fromStdString(dir.file("korvex.wfd/plugins/c.spi")));
    // The reload follows the folder: one file is left, the count says 1 and the last index is 0.
    EXPECT_EQ(reloadBox(), " 1 PlugIns loaded successful.");
    EXPECT_EQ(state().lastPlugin, 0);
    EXPECT_THAT(captions(f), ElementsAreArray({"a"}));
    const auto log = logLines();
    // The reload's log ends with these four lines, the new last index last.
    EXPECT_THAT(std::vector<std::string>(log.end() - 4, log.end()),
                ElementsAreArray({"Called ReloadPlugIns()", ">> Unloaded.", ">> Loaded.", ">> %i LAST_PLUGIN == 0"}));

    plugIn("d.spi", {});
    plugIn("e.spi", {});
    EXPECT_EQ(reloadBox(), " 3 PlugIns loaded successful.");
    EXPECT_THAT(captions(f), ElementsAreArray({"a", "d", "e"}));
    // The items stay in their place in the submenu, before the separator and "reload plug-ins".
    const auto actions = f.mnuToolsPlugInsFolder->actions();
    // Three plug-in items, then the separator and the reload item, which keep their place behind
    // them.
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions[3], f.mnuToolsPlugInLine3);
    EXPECT_EQ(actions[4], f.mnuToolsPlugInsReload);

    QFile::remove(QString::fromStdString(dir.file("korvex.wfd/plugins/a.spi")));
    QFile::remove(QString::fromStdString(dir.file("korvex.wfd/plugins/d.spi")));
    QFile::remove(QString::fromStdString(dir.file("korvex.wfd/plugins/e.spi")));
    EXPECT_EQ(reloadBox(), " 0 PlugIns loaded successful.");
    EXPECT_THAT(captions(f), ElementsAreArray({"no PlugIn available (off)"}));
    // The placeholder item is disabled; triggering it anyway starts nothing.
    f.mnuToolsPlugIn[0]->trigger();
    EXPECT_TRUE(fake.starts.empty()) << "the empty item runs nothing";
}

TEST_F(PlugInTest, MenuCannotBeUsedWhileItIsRebuilt) {
    dir.touchProgram("tools/run");
    plugIn("a.spi", {"usesqfd=true", "approot=\\tools\\", "appfile=run"});
    plugIn("b.spi", {"usesqfd=true", "approot=\\tools\\", "appfile=run"});
    Form1& f = started();
    bool disabledMeanwhile = false;
    // The hook runs at each doEvents during the reload. It notes whether the submenu is off, and
    // tries to run an item and to start a second reload while the first is still going.
    fake.onDoEvents = [&] {
        disabledMeanwhile = disabledMeanwhile || !f.mnuToolsPlugInsFolder->menuAction()->isEnabled();
        f.mnuToolsPlugIn[0]->trigger();
        f.mnuToolsPlugInsReload->trigger();
    };
    reloadPlugIns();
    fake.onDoEvents = nullptr;
    EXPECT_TRUE(disabledMeanwhile);
    // Nothing started and only one count box: the item and the nested reload both had no effect
    // during the rebuild.
    EXPECT_TRUE(fake.starts.empty());
    EXPECT_EQ(fake.boxes.size(), 1u) << "one reload, one count box";
    EXPECT_TRUE(f.mnuToolsPlugInsFolder->menuAction()->isEnabled());
    // After the rebuild the submenu is enabled again and an item runs normally.
    f.mnuToolsPlugIn[1]->trigger();
    EXPECT_EQ(fake.starts.size(), 1u);
}

// "my.tool.spi" is shown as "my" and runs the file it was made from, not "my.spi".
TEST_F(PlugInTest, AnItemRunsTheFileItWasMadeFrom) {
    dir.touchProgram("tools/right");
    dir.touchProgram("tools/wrong");
    plugIn("my.tool.spi", {"usesqfd=true", "approot=\\tools\\", "appfile=right", "rtninfo=false"});
    plugIn("my.spi", {"usesqfd=true", "approot=\\tools\\", "appfile=wrong", "rtninfo=false"});
    Form1& f = started();
    // Both files get the caption "my". Item 1 is "my.tool.spi", as the start of tools/right below
    // shows.
    EXPECT_THAT(captions(f), ElementsAreArray({"my", "my"}));
    f.mnuToolsPlugIn[1]->trigger();
    ASSERT_EQ(fake.starts.size(), 1u);
    EXPECT_EQ(fake.starts[0].program, D() + "/tools/right");
    EXPECT_TRUE(fake.boxes.empty());
    // The log's last line is still the 51-dash line written earlier, so running from the menu adds
    // no lines.
    EXPECT_TRUE(logLines().back() == std::string(51, '-')) << "the menu's run writes no log lines";
}

// A file name is data: its "&" is shown as itself, not taken for a mnemonic, and the item
// still runs its own file, after a reload too.
TEST_F(PlugInTest, AmpersandInAFileNameIsShownAsItself) {
    dir.touchProgram("tools/tj");
    plugIn("Tom & Jerry.spi", {"usesqfd=true", "approot=\\tools\\", "appfile=tj"});
    Form1& f = started();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "start-up" : "reload");
        ASSERT_EQ(f.mnuToolsPlugIn.size(), 1u);
        // The "&" is doubled in the action text so it is not read as an access key; the caption
        // shows a single "&".
        EXPECT_EQ(f.mnuToolsPlugIn[0]->text(), QStringLiteral("Tom && Jerry"));
        fake.starts.clear();
        f.mnuToolsPlugIn[0]->trigger();
        ASSERT_EQ(fake.starts.size(), 1u);
        EXPECT_EQ(fake.starts[0].program, D() + "/tools/tj");
        // The reload rebuilds the item for the second round, which then checks the same text and
        // program.
        reloadPlugIns();
    }
    // The log keeps the file name as it is, with a single "&".
    EXPECT_THAT(logLines(), ::testing::Contains(">> Tom & Jerry"));
}

// One row of the runner table. execFileLog starts with "D", which stands for the base directory;
// program is the path after D.
struct RunCase {
    std::string name;
    std::vector<std::string> lines;
    std::string execFileLog; // after the base directory when it starts with "D"
    std::string program;     // below D
    std::vector<std::string> args; // "D" stands for the base directory
};

// The command texts of the runner: ExecDir & approot & appfile, blank, WorkDirectory, started
// from the longest prefix that names a file; keys and values lower-cased.
TEST_F(PlugInTest, RunnerTable) {
    // The files on disk keep their capitals. The logged ExecFile is lower-case, while the started
    // program has the case found on disk.
    dir.touchProgram("Tools/Run.EXE");
    dir.touchProgram("Tools/my tool");
    dir.touchProgram("korvex.wfd/plugins/orn/plg_orn");
    dir.touchProgram("korvex.wfd/plugins/levelaide/LVLSMITH");
    const std::vector<RunCase> cases = {
        {"relative, no directory", {"usesqfd=true", "approot=\\tools\\", "appfile=Run.EXE", "useswfd=false"},
         "D\\tools\\run.exe", "/Tools/Run.EXE", {}},
        {"relative, with directory", {"usesqfd=true", "approot=\\tools\\", "appfile=Run.EXE", "useswfd=true"},
         "D\\tools\\run.exe", "/Tools/Run.EXE", {"D"}},
        {"keys in capitals", {"USESQFD=TRUE", "AppRoot:\\TOOLS\\", "APPFILE=RUN.EXE", "UsesWfd=True"},
         "D\\tools\\run.exe", "/Tools/Run.EXE", {"D"}},
        {"a blank in the program name", {"usesqfd=true", "approot=\\tools\\", "appfile=my tool", "useswfd=true"},
         "D\\tools\\my tool", "/Tools/my tool", {"D"}},
        {"orn", {"usesqfd=true", "approot=\\korvex.wfd\\plugins\\orn\\", "appfile=plg_orn.exe", "useswfd=true"},
         "D\\korvex.wfd\\plugins\\orn\\plg_orn.exe", "/korvex.wfd/plugins/orn/plg_orn", {"D"}},
        {"level aide", {"usesqfd=true", "approot=\\korvex.wfd\\plugins\\levelaide\\", "appfile=LVLSMITH.exe",
                        "useswfd=true"},
         "D\\korvex.wfd\\plugins\\levelaide\\lvlsmith.exe", "/korvex.wfd/plugins/levelaide/LVLSMITH", {"D"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.starts.clear();
        fake.boxes.clear();
        plugIn("p.spi", c.lines);
        // The base directory is set again each round, before the plug-in is run.
        setKorvexDir(D());
        execPlugIn("p.spi");
        const auto log = logLines();
        ASSERT_GE(log.size(), 4u);
        std::string execFile = c.execFileLog;
        // The leading "D" is replaced by the base directory: "D\\tools\\run.exe" becomes D() +
        // "\\tools\\run.exe".
        execFile.replace(0, 1, D());
        EXPECT_THAT(std::vector<std::string>(log.end() - 4, log.end()),
                    ElementsAreArray(std::vector<std::string>{"ExecPlugIn() Called.", ">> $FilName == p.spi",
                                                              ">> $ExecFile == " + execFile, ">> Shelling ExecFile."}));
        ASSERT_EQ(fake.starts.size(), 1u);
        EXPECT_EQ(fake.starts[0].program, D() + c.program);
        // Each "D" in the expected arguments is replaced the same way; useswfd=true gives the
        // single argument D, and useswfd=false gives none.
        std::vector<std::string> args = c.args;
        for (auto& a : args)
            if (a == "D") a = D();
        EXPECT_EQ(fake.starts[0].args, args);
        EXPECT_TRUE(fake.boxes.empty());
    }
}

TEST_F(PlugInTest, AbsoluteRootWithoutTheGameDirectory) {
    dir.touchProgram("opt/tool");
    // The root is absolute and written as "OPT", while the folder on disk is "opt"; usesqfd=false
    // keeps the base directory out of the path.
    plugIn("p.spi", {"approot=" + D() + "/OPT/", "appfile=tool", "useswfd=true", "usesqfd=false"});
    setKorvexDir(D());
    execPlugIn("p.spi");
    ASSERT_EQ(fake.starts.size(), 1u);
    // The program is found in "opt" despite the capitals in the root.
    EXPECT_EQ(fake.starts[0].program, D() + "/opt/tool");
    EXPECT_EQ(fake.starts[0].args, std::vector<std::string>{D()});
}

TEST_F(PlugInTest, DebugAndSuccessBoxesAndTheCurrentBox) {
    dir.touchProgram("tools/run");
    plugIn("p.spi", {"shdebug=TRUE", "usesqfd=true", "approot=\\tools\\", "appfile=run", "useswfd=true",
                     "RtnInfo=TRUE"});
    setKorvexDir(D());
    execPlugIn("p.spi");
    ASSERT_EQ(fake.boxes.size(), 2u);
    // The debug box shows each value on its own line with a blank line between them; the ExecFile
    // has the base directory in front, joined with "\\".
    EXPECT_EQ(fake.boxes[0].text, "Korvex 3.1 will shell the application run with following data:\r\n\r\n"
                                  "RootDirectory : \\tools\\\r\n\r\n"
                                  "ExecFile : " + D() + "\\tools\\run\r\n\r\n"
                                  "ExecDir : " + D() + "\r\n\r\n"
                                  "WorkDirectory : " + D() + "\r\n\r\n"
                                  "Quellfort directory is : " + D());
    EXPECT_EQ(fake.boxes[0].style, 64);
    EXPECT_EQ(fake.boxes[0].title, "Starting PlugIn...");
    EXPECT_EQ(fake.boxes[1].text, "Execution of Plugin 'run' successful");
    EXPECT_EQ(fake.boxes[1].style, 64);
    EXPECT_EQ(fake.boxes[1].title, "Info...");
    // The success box, not the debug box, becomes the current box.
    EXPECT_EQ(state().msgText, fake.boxes[1].text);
    EXPECT_EQ(state().msgStyle, "64");
    EXPECT_EQ(state().msgTitle, "Info...");
    const auto log = logLines();
    EXPECT_THAT(std::vector<std::string>(log.end() - 3, log.end()),
                ElementsAreArray({">> Showing DebugInfo", ">> Shelling ExecFile.", ">> ReturnInfo. PlugIn Executed"}));

    // The next run starts from empty values: no rtninfo line, no success box.
    fake.boxes.clear();
    // q.spi sets no shdebug, rtninfo or useswfd. The values from p.spi do not carry over, so there
    // is no box and no argument.
    plugIn("q.spi", {"usesqfd=true", "approot=\\tools\\", "appfile=run"});
    execPlugIn("q.spi");
    EXPECT_TRUE(fake.boxes.empty());
    EXPECT_EQ(fake.starts.back().args, std::vector<std::string>{}) << "no useswfd: no argument";
}

// Only a started process counts: every failure gives the failure box, and no success box.
TEST_F(PlugInTest, FailuresGiveTheFailureBox) {
    struct Case {
        std::string file;
        std::vector<std::string> lines; // not written when empty
        std::string appfile;
    };
    // The rows are a missing file, a name without ".spi", a program that is missing, a file with
    // no appfile, and a name that climbs out of the plug-in folder.
    const std::vector<Case> cases = {
        {"missing.spi", {}, ""},
        {"alpha", {}, ""},
        {"noprogram.spi", {"usesqfd=true", "approot=\\nowhere\\", "appfile=Gone.exe", "rtninfo=true"}, "gone.exe"},
        {"empty.spi", {"usesqfd=true", "rtninfo=true"}, ""},
        {"../escape.spi", {}, ""},
    };
    // escape.spi really exists one folder up, so the "../" row fails for its path, not for a
    // missing file.
    dir.writeLines("korvex.wfd/escape.spi", {"usesqfd=true", "appfile=x"});
    setKorvexDir(D());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        fake.boxes.clear();
        // Rows with no lines write no file, so execPlugIn finds nothing.
        if (!c.lines.empty()) plugIn(c.file, c.lines);
        execPlugIn(c.file);
        // Exactly one box per failure; the appfile in its text is lower-case, "gone.exe" for
        // "Gone.exe".
        ASSERT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(fake.boxes[0].text, "Starting of Plugin '" + c.appfile +
                                          "' failed\r\nTry option 'shdebug' in PlugIn file.\r\n"
                                          "Probably the Application that uses this PlugIn is not installed.");
        EXPECT_EQ(fake.boxes[0].style, 16);
        EXPECT_EQ(fake.boxes[0].title, "Error...");
        EXPECT_EQ(logLines().back(), ">> Shelling ExecFile Failed.");
    }
    // None of the failures started anything.
    EXPECT_TRUE(fake.starts.empty());
}

// Names this system allows that a typed name may not hold: each listed file runs, from its menu
// item and by name from the autoexec script. A name with a path in it does not.
TEST_F(PlugInTest, EveryListedDescriptionRunsUnlessItsNameHoldsAPath) {
    dir.touchProgram("tools/run");
    // Each name holds a character such as ":", "?", a quote, "*", "<", "|" or a tab, which a typed
    // name may not hold.
    const std::vector<std::string> names = {"Tool: Map.spi", "what?.spi", "\"q\".spi", "star*.spi", "<a>.spi",
                                            "pipe|.spi", "tab\there.spi"};
    for (const auto& name : names) plugIn(name, {"usesqfd=true", "approot=\\tools\\", "appfile=run", "rtninfo=false"});
    Form1& f = started();
    // Every one of these names is listed as an item.
    ASSERT_EQ(f.mnuToolsPlugIn.size(), names.size());
    for (QAction* item : f.mnuToolsPlugIn) {
        SCOPED_TRACE(item->text().toStdString());
        fake.starts.clear();
        fake.boxes.clear();
        item->trigger();
        EXPECT_EQ(fake.starts.size(), 1u);
        EXPECT_TRUE(fake.boxes.empty());
    }
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        fake.starts.clear();
        fake.boxes.clear();
        // Run by name, the same names start the same program, with no box.
        execPlugIn(name);
        ASSERT_EQ(fake.starts.size(), 1u);
        EXPECT_EQ(fake.starts[0].program, D() + "/tools/run");
        EXPECT_TRUE(fake.boxes.empty());
    }
    // A path leads out of the plug-in folder, whatever stands there.
    dir.writeLines("korvex.wfd/plugins/sub/in.spi", {"usesqfd=true", "approot=\\tools\\", "appfile=run"});
    // Names with a separator, "." and "..", and the empty name all fail with the error box and
    // start nothing.
    for (const std::string name : {"sub/in.spi", "sub\\in.spi", "../plugins/Tool: Map.spi", ".", "..", ""}) {
        SCOPED_TRACE(name);
        fake.starts.clear();
        fake.boxes.clear();
        execPlugIn(name);
        EXPECT_TRUE(fake.starts.empty());
        ASSERT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(fake.boxes[0].title, "Error...");
    }
}

TEST(PlugInStartTest, LongestPrefixThatNamesAFileWins) {
    kx::test::GameDir g("a b");
    g.touchProgram("tools/run");
    g.touchProgram("tools/run x");
    const std::string D = g.path();
    // "run x" exists too: the longer prefix is the program, the rest one argument.
    auto s = plugInStart(D, "\\tools\\", "run", "x y");
    EXPECT_EQ(s.program, D + "/tools/run x");
    EXPECT_EQ(s.args, std::vector<std::string>{"y"});
    // Here only "run" names a file, so "z  y" stays one argument, double blank and all.
    s = plugInStart(D, "\\tools\\", "run", "z  y");
    EXPECT_EQ(s.program, D + "/tools/run");
    EXPECT_EQ(s.args, std::vector<std::string>{"z  y"});
    // No prefix names a file: nothing to start.
    try {
        // No prefix of "gone" names a file, so a RunError with err::FileNotFound is thrown instead
        // of a start.
        plugInStart(D, "\\tools\\", "gone", D);
        ADD_FAILURE() << "started something";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number(), err::FileNotFound);
    }
}

// Real executable namesakes above and beside a plug-in's root folder, whose own program is
// missing: none of them is started, whatever the case of the letters; the failure box shows.
// Once the program is in its root, the same description starts it.
TEST(PlugInRunTest, AFileAboveOrBesideTheRootIsNeverStarted) {
    kx::test::GameDir g("Gg 4");
    const std::string D = g.path();
    // The touched files share names with parts of the roots below, so a loose match on the name
    // could start one of them.
    g.touchProgram("../Gg");          // the game directory's shorter namesake
    g.touchProgram("../Ab");          // beside a root outside the game directory
    g.touchProgram("my");             // beside the root "my tools"
    g.touchProgram("toolsnothing");   // beside the root "tools" without its closing "\"
    g.write("tools/readme.txt", "");  // a root folder that exists, so ".." leads out of it
    struct Case {
        std::string name;
        std::vector<std::string> lines;
        std::string own; // where the plug-in's own program lies, below the game directory's parent
    };
    const std::vector<Case> cases = {
        {"root naming the game directory", {"usesqfd=false", "approot=" + D + "/tools/", "appfile=nothing.exe"},
         "Gg 4/tools/nothing"},
        {"root outside the game directory", {"usesqfd=false", "approot=" + g.root() + "/Ab cd/", "appfile=nothing.exe"},
         "Ab cd/nothing"},
        {"root inside the game directory", {"usesqfd=true", "approot=\\my tools\\", "appfile=nothing.exe"},
         "Gg 4/my tools/nothing"},
        {"relative root", {"usesqfd=false", "approot=my tools\\", "appfile=nothing.exe"}, "Gg 4/my tools/nothing"},
        {"program climbing out of its root", {"usesqfd=true", "approot=\\tools\\", "appfile=..\\my"}, ""},
        {"root without its closing separator", {"usesqfd=true", "approot=\\tools", "appfile=nothing"}, ""},
    };
    FakePlatform fake;
    // The fake's current directory is set to D, as the real one is below.
    fake.current = D;
    // An empty autoexec script is written before installLauncherRoutines runs.
    g.write("korvex.wfd/config/autoexec.ini", "");
    installLauncherRoutines();
    setKorvexDir(D);
    // The launcher runs in the game directory: a relative root is taken from there.
    const std::string before = QDir::currentPath().toStdString();
    // The relative root in one row is taken from the current directory, so the test switches to D
    // and switches back after the loop.
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(D)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = c.lines;
        // useswfd and rtninfo are added to every row, so a start must pass D as its argument and
        // show the "Info..." box.
        lines.insert(lines.end(), {"useswfd=true", "rtninfo=true"});
        g.writeLines("korvex.wfd/plugins/p.spi", lines);
        fake.starts.clear();
        fake.boxes.clear();
        execPlugIn("p.spi");
        // The first run, with the plug-in's own program missing, must start none of the namesakes.
        EXPECT_TRUE(fake.starts.empty()) << fake.starts[0].program;
        ASSERT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(fake.boxes[0].title, "Error...");
        // Rows with no program of their own only check the failure.
        if (c.own.empty()) continue;
        // The plug-in's own program is then put in place, which the same description must start.
        g.touchProgram("../" + c.own);
        fake.starts.clear();
        fake.boxes.clear();
        execPlugIn("p.spi");
        ASSERT_EQ(fake.starts.size(), 1u);
        // The paths are compared in canonical form, so a path reached through ".." or a different
        // case still matches.
        EXPECT_EQ(QFileInfo(QString::fromStdString(fake.starts[0].program)).canonicalFilePath().toStdString(),
                  QFileInfo(QString::fromStdString(g.root() + "/" + c.own)).canonicalFilePath().toStdString());
        EXPECT_EQ(fake.starts[0].args, std::vector<std::string>{D});
        ASSERT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(fake.boxes[0].title, "Info...");
        ::unlink((g.root() + "/" + c.own).c_str());
    }
    // The old current directory is restored and the launcher reset, so later tests start from the
    // same state.
    QDir::setCurrent(QString::fromStdString(before));
    resetLauncher();
}

} // namespace
