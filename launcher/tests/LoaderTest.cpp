// The start-up loader on the splash window's first tick.
#include "LauncherFixture.h"

#include "Form1.h"
#include "Form11.h"
#include "Launcher.h"
#include "config.h"

#include "core/Files.h"
#include "core/Text.h"
#include "shared/Ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QLabel>

#include <gmock/gmock.h>

using namespace kx;
using namespace kx::launcher;
using kx::launcher::test::LauncherTest;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

// The launch line carries a fixed time in this fixture and only the date after "::" varies, so any
// timeline entry that begins with this text stands for the launch line.
const std::string LaunchPrefix = "log: KORVEX3.1 Launched..... 12:00:00 :: ";

// The launch line carries the date in the system's short form; the rest is compared exactly.
std::vector<std::string> withoutDate(std::vector<std::string> timeline) {
    // rfind with a start of 0 can only match at position 0, which makes it a starts-with test; a
    // matching entry is replaced whole by the prefix plus "<date>", so expected lists can write
    // LaunchPrefix + "<date>" and compare every other entry exactly.
    for (auto& e : timeline)
        if (e.rfind(LaunchPrefix, 0) == 0) e = LaunchPrefix + "<date>";
    return timeline;
}

// Keeps, in timeline order, the entries that start with prefix, such as every "log: Registered
// User" line or every "log: >>" line.
std::vector<std::string> only(const std::vector<std::string>& timeline, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : timeline)
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

// Exact match of a whole entry, not a prefix.
bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

} // namespace

TEST_F(LauncherTest, WithoutConfigurationTheSetUpRunsAndTheProgramEnds) {
    // installModules puts module programs in the directory, so the prepdesk start shows as a
    // "start:" entry; without it a second box follows, as in
    // UnreadableConfigurationTakesTheErrorPath.
    installModules();
    EXPECT_THROW(runLoader(), ProgramEnded);

    // A box entry reads "box: text|style|title": the message text, then the style 48, then the
    // title "error.".
    const std::string box = "box: Korvex was unable to find the configuration file. Korvex Setup will be run now.\r\n"
                            "Program halted.\r\n\r\nFile not found, 53|48|error.";
    // The configuration file fails to open before "Open Configuration file..." is logged; error 53
    // is logged, boxed, then prepdesk is started with the game directory as its one argument, and
    // the program ends with code 0.
    const std::vector<std::string> expected = {
        "log: ",
        LaunchPrefix + "<date>",
        "log: $KorvexDir == " + D(),
        "status: " + D(),
        "sleep 300",
        "log: ERROR!",
        "log: >> File not found",
        "log: >> 53",
        box,
        "log: Called ModuleStart().",
        "log: >> $ModuleName == prepdesk",
        "start: " + D() + "/korvex.wfd/modules/mod_prepdesk.exe [" + D() + "]",
        "log: >> Executed.",
        "end 0",
    };
    EXPECT_THAT(withoutDate(fake.timeline), ElementsAreArray(expected));
    EXPECT_EQ(loadedForm1(), nullptr) << "the main window is never created";
    EXPECT_EQ(loadedForm11(), nullptr);
    // The style is kept as the text "48", not as a number.
    EXPECT_EQ(state().msgStyle, "48");
    EXPECT_EQ(state().msgTitle, "error.");
}

TEST_F(LauncherTest, HappyPathShowsEveryStepThenTheMainWindow) {
    installModules();
    writeConfig(bobsValues());
    // A skin definition of one line gives exactly one doEvents between the skin log line and the
    // final status line.
    dir.writeLines("korvex.wfd/skins/qfs 3.1 default/skindefinition.ini", {"hideline=true"});
    runLoader();

    // Each "status:" entry is followed by its own pause; the pauses here are 300, 100, 100, 100,
    // 150, 150 and 200, the last from doautoexec=true in bobsValues.
    const std::vector<std::string> expected = {
        "log: ",
        LaunchPrefix + "<date>",
        "log: $KorvexDir == " + D(),
        "status: " + D(),
        "sleep 300",
        "log: Open Configuration file...",
        "status: open configuration...",
        "sleep 100",
        "log: Registered User == Bob",
        "doEvents",
        "log: Closing Configuration File...",
        "status: writing globals...",
        "sleep 100",
        "log: Writing Globals to memory...",
        "log: >> $SnapShotDir is a Root. Shortening to Drive.",
        "log: $SnapShotDir == C:",
        "log: $GameSpyFile == /opt/gamespy/GameSpy.exe",
        "log: Retreiving PlugIns...",
        "doEvents",
        "log: Start Docklet Extension...",
        "log: Called ModuleStart().",
        "log: >> $ModuleName == docklet",
        "start: " + D() + "/korvex.wfd/modules/mod_docklet.exe [" + D() + "]",
        "log: >> Executed.",
        "status: adding websites...",
        "sleep 100",
        "log: Executing LoadWebSites()...",
        // The set-up writes doautoexec=true.
        "log: Executing ParseAutoExec()...",
        "status: parsing autoexec.ini...",
        "sleep 200",
        "status: preparing mainscreen...",
        "sleep 150",
        "log: Status: Ready for Mainscreen reached.",
        "status: preparing mainscreen skin...",
        "sleep 150",
        "log: Executing ApplySkin()",
        "log: >> Skin == qfs 3.1 default",
        "doEvents", // one per line of skindefinition.ini
        "log: Status: Loading finished. Starting MainApplication.",
        "log: ---------------------------------------------------",
    };
    EXPECT_THAT(withoutDate(fake.timeline), ElementsAreArray(expected));

    ASSERT_NE(loadedForm1(), nullptr);
    EXPECT_TRUE(loadedForm1()->isVisible());
    EXPECT_EQ(loadedForm1()->windowTitle(), "Quellfort Korvex 3.1");
    EXPECT_EQ(loadedForm11(), nullptr) << "the splash window is unloaded";
    EXPECT_TRUE(fake.boxes.empty());

    const auto& s = state();
    EXPECT_EQ(s.korvexDir, D());
    EXPECT_EQ(s.gameDir, D());
    EXPECT_EQ(s.snapShotDir, "C:");
    EXPECT_EQ(s.gameSpyFile, "/opt/gamespy/GameSpy.exe");
    EXPECT_EQ(s.autosnapbu, "false");
    EXPECT_EQ(s.doautoexec, "true");
    EXPECT_EQ(s.usedskinis, "qfs 3.1 default");
    EXPECT_EQ(s.randomskin, "false");
    // The configuration window is loaded but hidden and holds the read values as label captions;
    // numbers carry a leading blank, as " 1", " 0" and " 6".
    config& cfg = configForm();
    EXPECT_FALSE(cfg.isVisible());
    EXPECT_EQ(cfg.windowTitle(), "configform");
    EXPECT_EQ(caption(cfg.lblPlayerName), "Bob");
    EXPECT_EQ(caption(cfg.lblDefaultMap), "the airbase");
    EXPECT_EQ(caption(cfg.lblDefaultGameType), " 1");
    EXPECT_EQ(caption(cfg.lblDefaultTeam), " 0");
    EXPECT_EQ(caption(cfg.lblDefaultGameName), "Bob's Game");
    EXPECT_EQ(caption(cfg.lblDefaultMaxPlayers), " 6");
}

// The key table: first 10 characters compared case-sensitively, the 11th not looked at, the
// value from the 12th untrimmed, a later line winning; keys not in the file keep the label texts.
TEST_F(LauncherTest, ConfigurationKeysFollowTheKeyPrefixRule) {
    struct Case {
        std::vector<std::string> lines;
        std::string playerLabel, gameName;
        std::vector<std::string> registeredLines;
    };
    // Traces: "PlayerName" differs in case within the first 10 characters, so the label keeps its
    // text; "#" is the unread 11th character; "playername" alone leaves an empty value;
    // "host-gamen=a=b" keeps everything from the 12th character, "a=b"; "playernam" has 9
    // characters and matches nothing; a leading blank shifts the key; "host-gamen" alone gives an
    // empty game name.
    const std::vector<Case> cases = {
        {{"playername=Bob"}, "Bob", "Default Gamename", {"log: Registered User == Bob"}},
        {{"PlayerName=Bob"}, "PlayerName", "Default Gamename", {}},
        {{"playername#Bob"}, "Bob", "Default Gamename", {"log: Registered User == Bob"}},
        {{"playername=  Bob  "}, "  Bob  ", "Default Gamename", {"log: Registered User ==   Bob  "}},
        {{"playername=Ann", "// comment", "", "playername=Bob"},
         "Bob",
         "Default Gamename",
         {"log: Registered User == Ann", "log: Registered User == Bob"}},
        {{"playername"}, "", "Default Gamename", {"log: Registered User == "}},
        {{"host-gamen=a=b", "playernam"}, "PlayerName", "a=b", {}},
        {{" playername=Bob", "host-gamen"}, "PlayerName", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.front());
        freshRun();
        dir.writeLines("korvex.wfd/config/korvex.cfg", c.lines);

        runLoader();
        EXPECT_EQ(caption(configForm().lblPlayerName), c.playerLabel);
        EXPECT_EQ(caption(configForm().lblDefaultGameName), c.gameName);
        // Keys absent from the file leave the defaults, so the snapshot and GameSpy values log as
        // the label texts.
        EXPECT_EQ(caption(configForm().lblSnapShotDir), "Default ScreenShot Dir");
        // One registered line per matching line, in file order, as Ann then Bob.
        EXPECT_THAT(only(fake.timeline, "log: Registered User"), ElementsAreArray(c.registeredLines));
        EXPECT_TRUE(contains(fake.timeline, "log: $SnapShotDir == Default ScreenShot Dir"));
        EXPECT_TRUE(contains(fake.timeline, "log: $GameSpyFile == Default GameSpy Dir"));
        ASSERT_NE(loadedForm1(), nullptr);
    }
}

TEST_F(LauncherTest, ThePlayerNameShowsOnTheSplashWhileLoading) {
    dir.writeLines("korvex.wfd/config/korvex.cfg", {"playername=Ann", "playername=Bob"});
    std::vector<std::string> shown;
    // Each yield records the splash label; a yield follows each registered line, which gives "Ann"
    // and "Bob", and the plug-in step yields once more while the label still reads "Bob".
    fake.onDoEvents = [&] {
        if (Form11* s = loadedForm11()) shown.push_back(fromUi(s->ReggedUser->text()));
    };
    runLoader();
    EXPECT_THAT(shown, ElementsAreArray({"Ann", "Bob", "Bob"})) << "the last one is the plug-in step's yield";
}

// A very long player name neither stretches the splash window nor sizes its label by the name:
// the label is bounded and elided, the name is still logged whole.
TEST_F(LauncherTest, AVeryLongPlayerNameIsShownInABoundedLabel) {
    const std::string name(200000, 'n');
    dir.writeLines("korvex.wfd/config/korvex.cfg", {"playername=" + name});
    QSize splashSize;
    int labelHint = 0;
    QString shown;
    // Only the first yield is recorded, while the splash label shows the 200000-character name.
    fake.onDoEvents = [&] {
        if (Form11* s = loadedForm11(); s && shown.isEmpty()) {
            splashSize = s->size();
            labelHint = s->ReggedUser->sizeHint().width();
            shown = s->ReggedUser->text();
        }
    };
    runLoader();
    // The splash keeps its fixed size of twips(6000) by twips(3600) whatever the name's length.
    EXPECT_EQ(splashSize, QSize(twips(6000), twips(3600)));
    EXPECT_LE(labelHint, twips(6000)) << "the label's size does not come from the name";
    EXPECT_GT(shown.size(), 0);
    // The label shows an elided form, under 1000 characters, that still starts with the name's
    // letters.
    EXPECT_LT(shown.size(), 1000);
    EXPECT_TRUE(shown.startsWith(QLatin1String("nnn")));
    EXPECT_THAT(logLines(), ::testing::Contains("Registered User == " + name));
}

// The splash window's picture is a picture of its own, across the window's top.
TEST_F(LauncherTest, TheSplashWindowShowsItsPicture) {
    Form11& splash = form11();
    const QImage design(QStringLiteral(":/launcher/splash.png"));
    ASSERT_FALSE(design.isNull());
    ASSERT_FALSE(splash.Picture1->pixmap().isNull());
    // The pixmap is converted to the resource's format first, so the comparison is of pixels, not
    // of storage format.
    EXPECT_EQ(splash.Picture1->pixmap().toImage().convertToFormat(design.format()), design);
    EXPECT_TRUE(splash.Picture1->text().isEmpty());
    // The picture is as wide as the window and, once shown, sits at its top edge.
    EXPECT_EQ(design.width(), splash.width());
    splash.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(splash.Picture1->geometry().top(), 0);
    EXPECT_GE(splash.Picture1->height(), design.height());
}

// Only a drive root "X:\" (or "X:/") is cut to "X:"; any other value stays as read.
TEST_F(LauncherTest, OnlyADriveRootSnapshotDirectoryIsShortened) {
    struct Case {
        std::string value, expected;
        bool cut;
    };
    // Traces: "1:\\" has no letter before the colon, "C:x" has no separator after it, "/" has no
    // drive, and the UTF-8 and code-page paths are not roots, so each stays as read and no
    // shortening line is logged.
    const std::vector<Case> cases = {
        {"C:\\", "C:", true},         {"d:/", "d:", true},        {"C:\\Shots", "C:\\Shots", false},
        {"abc", "abc", false},        {"/", "/", false},          {"1:\\", "1:\\", false},
        {"C:x", "C:x", false},        {"", "", false},            {"/home/bob/shots", "/home/bob/shots", false},
        // A folder of this machine is UTF-8; a value of the game's code page is not: both stay.
        {"/home/Jos\xC3\xA9/shots", "/home/Jos\xC3\xA9/shots", false},
        {"D:\\Sch\xF6ne Bilder", "D:\\Sch\xF6ne Bilder", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        freshRun();
        dir.writeLines("korvex.wfd/config/korvex.cfg", {"sn-shotdir=" + c.value});

        runLoader();
        EXPECT_EQ(state().snapShotDir, c.expected);
        EXPECT_EQ(contains(fake.timeline, "log: >> $SnapShotDir is a Root. Shortening to Drive."), c.cut);
        EXPECT_TRUE(contains(fake.timeline, "log: $SnapShotDir == " + c.expected));
    }
}

// autosnapbu must be "true" exactly; doautoexec and randomskin are lower-cased first.
TEST_F(LauncherTest, OptionStepsRunOnlyWhenTheirValueSaysTrue) {
    struct Case {
        std::string line;
        std::string logLine;
        bool runs;
        // The pauses the step adds to the base total when it runs.
        std::vector<int> pauses; // the step's own pauses when it runs
    };
    // "True" and "TRUE" fail for autosnapbu because it is compared exactly, while doautoexec=TRUE
    // runs after lower-casing; "true " keeps its trailing blank and does not run.
    const std::vector<Case> cases = {
        {"autosnapbu=true", "log: Executing BackUpScreenShots()...", true, {300, 300}},
        {"autosnapbu=True", "log: Executing BackUpScreenShots()...", false, {}},
        {"autosnapbu=TRUE", "log: Executing BackUpScreenShots()...", false, {}},
        {"doautoexec=true", "log: Executing ParseAutoExec()...", true, {200}},
        {"doautoexec=TRUE", "log: Executing ParseAutoExec()...", true, {200}},
        {"doautoexec=false", "log: Executing ParseAutoExec()...", false, {}},
        {"doautoexec=true ", "log: Executing ParseAutoExec()...", false, {}},
        {"randomskin=True", "log: Executing ApplyRandomSkin()", true, {150}},
        {"randomskin=false", "log: Executing ApplyRandomSkin()", false, {}},
    };
    // The pauses on every run: 300+100+100+100+150+150 = 900 ms; autosnapbu=true adds 600 for
    // 1500, doautoexec adds 200 and randomskin adds 150.
    const std::vector<int> base = {300, 100, 100, 100, 150, 150};
    // A skin to draw from, so that the random skin has one.
    dir.writeLines("korvex.wfd/skins/dark/skindefinition.ini", {"hideline=false"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        freshRun();
        dir.writeLines("korvex.wfd/config/korvex.cfg", {c.line});

        runLoader();
        EXPECT_EQ(contains(fake.timeline, c.logLine), c.runs);
        int total = 0;
        for (int ms : fake.sleeps) total += ms;
        int expected = 0;
        for (int ms : base) expected += ms;
        if (c.runs)
            for (int ms : c.pauses) expected += ms;
        EXPECT_EQ(total, expected);
    }
}

TEST_F(LauncherTest, BackupStepShowsItsStatusThenTheResult) {
    // The .keep file makes the shots folder exist as the backup target; shot.tga in the game
    // directory is the one file to move.
    dir.write("shots/.keep", "");
    dir.write("shot.tga", "picture");
    dir.writeLines("korvex.wfd/config/korvex.cfg", {"autosnapbu=true", "sn-shotdir=" + D() + "/shots"});
    runLoader();
    auto t = fake.timeline;
    const auto at = std::find(t.begin(), t.end(), "log: Executing BackUpScreenShots()...");
    ASSERT_NE(at, t.end());
    const auto made = listFolders(D() + "/shots");
    ASSERT_EQ(made.size(), 1u);
    const std::string folder = made[0];
    EXPECT_THAT(folder, ::testing::StartsWith("QF_SnapsBackUp_"));
    // Nine entries from the step's log line: status and pause, the called line, the new
    // QF_SnapsBackUp_ folder, the copied file's path inside it, the count logged and shown, and a
    // closing pause.
    EXPECT_THAT(std::vector<std::string>(at, at + 9),
                ElementsAreArray(std::vector<std::string>{"log: Executing BackUpScreenShots()...", "status: screenshot automatic backup...",
                                  "sleep 300", "log: Called BackUpScreenShots().", "log: >> BackingUp to : " + folder,
                                  "log: >> Copied File : " + D() + "/shots/" + folder + "/shot.tga",
                                  "log: >> 1 File(s) moved successfully.", "status:  1 File(s) moved successfully.",
                                  "sleep 300"}));
    // The picture is moved, not copied: it is gone from the game directory.
    EXPECT_FALSE(dir.exists("shot.tga"));
}

TEST_F(LauncherTest, LoaderRunsOnceEvenWhenTicksArriveWhileItRuns) {
    writeConfig(bobsValues());
    int ticks = 0;
    // Each yield fires another splash tick while the loader still runs, so the single "Open
    // Configuration file..." proves a tick during loading starts no second load.
    fake.onDoEvents = [&] {
        if (Form11* s = loadedForm11()) {
            ++ticks;
            s->Timer1_Timer();
        }
    };
    runLoader();
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(std::count(fake.timeline.begin(), fake.timeline.end(), "log: Open Configuration file..."), 1);
    EXPECT_EQ(fake.starts.size(), 0u) << "no docklet program in this directory";
}

// A missing log folder drops the lines with one note on standard error; the start-up goes on.
TEST_F(LauncherTest, MissingLogFolderDoesNotStopTheStartUp) {
    writeConfig(bobsValues());
    // Only the log folder goes; the configuration stays, so the start-up reaches the main window.
    QDir(QString::fromStdString(D() + "/korvex.wfd/logs")).removeRecursively();
    ::testing::internal::CaptureStderr();
    runLoader();
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(loadedForm1(), nullptr);
    EXPECT_TRUE(loadedForm1()->isVisible());
    size_t notes = 0;
    for (const auto& line : splitLines(err))
        if (line.find("Korvex.log") != std::string::npos) ++notes;
    EXPECT_EQ(notes, 1u) << err;
}

// Any run error after the error path is armed takes the same road: a korvex.cfg that is a folder.
TEST_F(LauncherTest, UnreadableConfigurationTakesTheErrorPath) {
    // A folder named korvex.cfg exists but cannot be read as the file, which raises a run error on
    // the same path as a missing file.
    QDir().mkpath(QString::fromStdString(D() + "/korvex.wfd/config/korvex.cfg"));
    EXPECT_THROW(runLoader(), ProgramEnded);
    // installModules is not called here, so starting prepdesk finds no program and shows a second
    // box.
    ASSERT_EQ(fake.boxes.size(), 2u) << "the error box, then FoundError for the missing prepdesk";
    EXPECT_THAT(fake.boxes[0].text, HasSubstr("Korvex Setup will be run now."));
    EXPECT_EQ(fake.boxes[1].title, "An Error occured");
    EXPECT_EQ(loadedForm1(), nullptr);
}

// Not only run errors: whatever a step throws takes the error path, so the splash window never
// stays with nothing loading behind it.
TEST_F(LauncherTest, AnyFailureOfAStepTakesTheErrorPath) {
    installModules();
    // Each failure pairs a thrown exception with the description and number the error path reports
    // for it: bad_alloc as 7 "Out of memory", length_error as 51 with its message in brackets.
    const struct {
        std::function<void()> raise;
        std::string description, number;
    } failures[] = {
        {[] { throw std::bad_alloc(); }, "Out of memory", "7"},
        {[] { throw std::length_error("too long"); }, "Internal error (too long)", "51"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.description);
        freshRun();
        writeConfig(bobsValues());
        // The first yield comes right after the player name is logged, so the throw lands inside a
        // step after the error path is armed.
        fake.onDoEvents = f.raise; // the first yield: after the player name is read
        EXPECT_THROW(runLoader(), ProgramEnded);
        // Cleared after the run so that the next case and later yields do not throw again.
        fake.onDoEvents = nullptr;
        EXPECT_THAT(only(fake.timeline, "log: >>"), ::testing::IsSupersetOf({"log: >> " + f.description,
                                                                             "log: >> " + f.number}));
        ASSERT_FALSE(fake.boxes.empty());
        EXPECT_THAT(fake.boxes[0].text, HasSubstr("Korvex Setup will be run now."));
        // The box text ends with "description, number", the same form as "File not found, 53".
        EXPECT_THAT(fake.boxes[0].text, ::testing::EndsWith(f.description + ", " + f.number));
        EXPECT_EQ(fake.starts.back().program, D() + "/korvex.wfd/modules/mod_prepdesk.exe");
        EXPECT_EQ(fake.endCode, 0);
        EXPECT_EQ(loadedForm11(), nullptr);
    }
}
