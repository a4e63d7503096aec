// The configuration window: its load, the hand-over of a ServerSet, the launch, the cycle-time
// input and the creation of ServerSets.
#include "ArenaFixture.h"

#include "GameServer.h"
#include "ModuleState.h"
#include "TextControls.h"
#include "frmCfgServ.h"
#include "frmServerModule.h"

#include "core/Files.h"
#include "core/Text.h"
#include "shared/Ui.h"
#include "shared/testing/Resident.h"
#include "shared/testing/ShownText.h"
#include "shared/widgets/CommandLabel.h"
#include "shared/widgets/FileControls.h"
#include "shared/widgets/LimitedTextBox.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStackedWidget>
#include <QApplication>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <optional>

namespace kx::arenawarden {
namespace {

using ConfigWindow = ArenaTest;

// The line edit's text converted back with fromUi, the form the module stores.
std::string shown(const QLineEdit* e) { return fromUi(e->text()); }
// Text of the combo box's current item, compared as the module writes it.
std::string selected(const QComboBox* c) { return comboText(c, c->currentIndex()); }

// Sets are written out of order, beside a non-.ini file: the list must come out sorted with the
// .txt left out. Combo1's index is shown as the count plus two, so the default " 6" selects " 8",
// and game type " 1" selects "ctf". The load must neither show a box nor save any setting.
TEST_F(ConfigWindow, LoadFillsTheWindowFromTheConfigurationTheLevelsAndTheWelcomeText) {
    writeSet("b.ini", {"sv_name=b"});
    writeSet("a.ini", {"sv_name=a"});
    dir.write("korvex.wfd/config/serversets/notes.txt", "x");
    auto& w = cfg();
    EXPECT_EQ(w.windowTitle().toStdString(), "configuring the server module...");
    EXPECT_EQ(w.Combo1->count(), 29);
    EXPECT_EQ(comboText(w.Combo1, 0), " 2");
    EXPECT_EQ(comboText(w.Combo1, 28), " 30");
    EXPECT_EQ(selected(w.Combo1), " 8");
    EXPECT_EQ(items(w.List1),
              (std::vector<std::string>{"the airbase", "the bunker", "dust valley"}));
    EXPECT_EQ(selected(w.Combo3), "ctf");
    EXPECT_EQ(shown(w.Text2), "Bob's Game");
    EXPECT_EQ(listIndex(w.List1), -1);
    EXPECT_EQ(items(w.List2), (std::vector<std::string>{"the bunker"}));
    EXPECT_EQ(w.Text1->text(), kWelcome + "ZIV Internal Version 2.1 Build 2346\r\n");
    EXPECT_EQ(w.lblKorvex3->text().toStdString(), "Korvex3 dedicated server module. ");
    EXPECT_EQ(w.File1->files(), (std::vector<std::string>{"a.ini", "b.ini"}));
    EXPECT_EQ(w.File1->fileName(), "a.ini");
    EXPECT_EQ(w.tbsConfigureTab->currentIndex(), 0);
    EXPECT_EQ(w.pages->currentWidget(), w.Picture1[0]);
    for (QWidget* sub : {w.Picture2, w.Picture3, w.Picture4}) EXPECT_FALSE(sub->isVisibleTo(&w));
    // The cycle time starts at 40 minutes, and the box shows it without a leading space.
    EXPECT_EQ(w.HScroll1->value(), 40);
    EXPECT_EQ(shown(w.Text3), "40");
    EXPECT_EQ(checkValue(w.Check1), 0);
    EXPECT_EQ(checkValue(w.Check2), 1);
    EXPECT_TRUE(fake.boxes.empty());
    EXPECT_EQ(setting(), "NONE");
    for (const auto& c : fake.calls) EXPECT_EQ(c.find("saveSetting"), std::string::npos) << c;
}

// A line three blocks long: the box splits only its display into blocks of at most kShownBlock,
// while text() still returns it unsplit.
TEST_F(ConfigWindow, AVeryLongWelcomeLineIsShownInBoundedBlocks) {
    const std::string line(3 * kShownBlock, 'x');
    dir.write("korvex.wfd/config/cyc_welcome.ini", line + "\r\n");
    auto& w = cfg();
    EXPECT_LE(test::longestBlock(*w.Text1), kShownBlock);
    // The box keeps the text as written; only its blocks are bounded.
    EXPECT_EQ(w.Text1->text(), line + "\r\nZIV Internal Version 2.1 Build 2346\r\n");
    EXPECT_EQ(w.Text1->toPlainText().remove('\n').toStdString(), line + "ZIV Internal Version 2.1 Build 2346");
}

// Player index " 0" shows " 2" and type " 2" shows "teamplay". A map missing from the levels still
// gives the cycle one empty entry. The second case removes the levels and the serversets folder,
// and the load still shows no box.
TEST_F(ConfigWindow, LoadWithoutAMatchingMapAnEmptyLevelListOrAServerSetFolder) {
    writeConfig(" 0", " 2", "", "no such map");
    auto& w1 = cfg();
    EXPECT_EQ(items(w1.List2), (std::vector<std::string>{""}));
    EXPECT_EQ(listIndex(w1.List1), -1);
    EXPECT_EQ(selected(w1.Combo1), " 2");
    EXPECT_EQ(selected(w1.Combo3), "teamplay");
    nextCase();

    dir.write("levels.nfo", "");
    QDir(QString::fromStdString(dir.file("korvex.wfd/config/serversets"))).removeRecursively();
    auto& w2 = cfg();
    EXPECT_EQ(w2.List1->count(), 0);
    EXPECT_EQ(items(w2.List2), (std::vector<std::string>{""}));
    EXPECT_EQ(w2.File1->count(), 0);
    EXPECT_TRUE(fake.boxes.empty());
}

// A first load, then a config file with only the map key: the other fields keep what the first
// load set, because the load overwrites only the keys it finds.
TEST_F(ConfigWindow, AKeyTheFileLacksKeepsTheValueOfTheEarlierLoad) {
    cfg().Form_Unload();
    dir.writeLines("korvex.wfd/config/korvex.cfg", {"host-mpmap=dust valley"});
    auto& w = cfg();
    EXPECT_EQ(shown(w.Text2), "Bob's Game");
    EXPECT_EQ(selected(w.Combo1), " 8");
    EXPECT_EQ(selected(w.Combo3), "ctf");
    EXPECT_EQ(items(w.List2), (std::vector<std::string>{"dust valley"}));
}

// Each spoiled file ends the load with one task-error box naming the file and the error number. A
// player index of " 29" lies past the 29 entries (0..28) and gives 380, while " 99999" overflows
// and gives 6.
TEST_F(ConfigWindow, ALoadThatCannotReadItsFilesReportsAndEnds) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::string description; // the box names the file being read
    };
    const std::string cfgFile = " (" + dir.file("korvex.wfd/config/korvex.cfg") + ")";
    const Case cases[] = {
        {"no korvex.cfg", [&] { removeFile(dir.file("korvex.wfd/config/korvex.cfg")); }, "File not found" + cfgFile + " ( 53 )"},
        {"no levels.nfo", [&] { removeFile(dir.file("levels.nfo")); }, "File not found (" + dir.file("levels.nfo") + ") ( 53 )"},
        {"no welcome text", [&] { removeFile(dir.file("korvex.wfd/config/cyc_welcome.ini")); },
         "File not found (" + dir.file("korvex.wfd/config/cyc_welcome.ini") + ") ( 53 )"},
        {"player index outside", [&] { writeConfig(" 29"); }, "Invalid property value" + cfgFile + " ( 380 )"},
        {"game type outside", [&] { writeConfig(" 6", " 3"); }, "Invalid property value" + cfgFile + " ( 380 )"},
        {"player index overflows", [&] { writeConfig(" 99999"); }, "Overflow" + cfgFile + " ( 6 )"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh directory and module for each case, so each case spoils only its own files.
        SetUp();
        c.spoil();
        EXPECT_THROW(loadCfgServ(), ProgramEnded);
        ASSERT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(fake.boxes[0].text,
                  "An error occured while trying to perform the specified task.\r\n" + c.description);
        fake.boxes.clear();
    }
}

// A set that does not cycle launches one server and ends the module. sv_maxplayers is an index
// like Combo1's, so 14 starts 16 players; sv_gametype 2 is "teamplay", sv_advertkx3 adds the
// "KX3." prefix, and the first sv_addmap is the map.
TEST_F(ConfigWindow, AHandedOverSetThatDoesNotCycleStartsOnceAndEndsTheModule) {
    writeSet("Weekend.ini", {"sv_name=Arena", "sv_maxplayers=14", "sv_gametype=2", "sv_iscycling=false",
                             "sv_advertkx3=true", "sv_addmap=dust valley", "sv_addmap=the airbase"});
    handOver("Weekend.ini");
    EXPECT_THROW(loadCfgServ(), ProgramEnded);
    EXPECT_EQ(setting(), "NONE");
    ASSERT_EQ(fake.starts.size(), 1u);
    EXPECT_EQ(fake.starts[0].args, serverCommand(16, "KX3.Arena", "dust valley", "teamplay").args);
    EXPECT_TRUE(fake.boxes.empty());
    // "NONE" is written before the set is read or launched.
    size_t saved = 0, started = 0;
    // Keeps the last position of each call, so the comparison below holds only if the hand-over
    // was marked taken before the launch.
    for (size_t i = 0; i < fake.calls.size(); ++i) {
        if (fake.calls[i] == "saveSetting(Korvex|settings|dsmloadserverset|NONE)") saved = i;
        if (fake.calls[i].rfind("start(", 0) == 0) started = i;
    }
    EXPECT_LT(saved, started);
    ASSERT_NE(cfgServWindow(), nullptr);
    EXPECT_EQ(shown(cfgServWindow()->Text2), "KX3.Arena");
}

// A cycling set moves to the running-server window: the configuration window is gone again by the
// time loadCfgServ returns. Index 10 is 12 players, and the first cycle ends 25 minutes after the
// fake clock.
TEST_F(ConfigWindow, AHandedOverCyclingSetRunsInTheRunningServerWindow) {
    writeSet("cup.ini", {"sv_name=Cup", "sv_maxplayers=10", "sv_gametype=1", "sv_cycletime=25",
                         "sv_iscycling=true", "sv_advertkx3=false", "sv_addmap=the bunker", "sv_addmap=dust valley"});
    handOver("cup.ini");
    EXPECT_EQ(loadCfgServ(), nullptr); // the load's launch unloaded the window again
    EXPECT_EQ(cfgServWindow(), nullptr);
    frmServerModule* m = serverModuleIfLoaded();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(items(m->List1), (std::vector<std::string>{"the bunker", "dust valley"}));
    ASSERT_EQ(fake.starts.size(), 1u);
    EXPECT_EQ(fake.starts[0].args, serverCommand(12, "Cup", "the bunker", "ctf").args);
    EXPECT_EQ(m->cycleEnd(), fake.clock.addSecs(25 * 60));
    EXPECT_EQ(setting(), "NONE");
}

// With no hand-over value stored, the read fails with error 52 and is reported; the empty map list
// then refuses the launch with a second box of style 48. The value is still reset to "NONE".
TEST_F(ConfigWindow, NoHandOverValueAtAll) {
    fake.settings.clear();
    auto& w = cfg();
    EXPECT_EQ(setting(), "NONE");
    EXPECT_EQ(boxTexts(fake), (std::vector<std::string>{
                                  "An error occured while trying to perform the specified task.\r\n"
                                  "Bad file name or number ( 52 )",
                                  "No Maps in cycle. Launch aborted."}));
    EXPECT_EQ(fake.boxes[1].style, 48);
    EXPECT_EQ(fake.boxes[1].title, "Error.");
    EXPECT_EQ(w.List2->count(), 0);
    EXPECT_TRUE(fake.starts.empty());
}

// The window stays and says what failed; a hand-over it cannot mark as taken is not launched,
// or it would launch at every start.
TEST_F(ConfigWindow, ASettingsStoreThatCannotBeReadOrWrittenIsReportedAndTheWindowStays) {
    // One case fails the read of the hand-over setting and the other its write. The window must
    // stay, report the error with the settings file named, and launch nothing.
    writeSet("cup.ini", {"sv_name=cup", "sv_cycle=0", "addmap=Hill"});
    struct Case {
        int getError, saveError;
        std::string description;
    };
    const Case cases[] = {{err::PermissionDenied, 0, "Permission denied"}, {0, err::PathFileAccess, "Path/File access error"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        handOver("cup.ini");
        fake.getSettingError = c.getError;
        fake.saveSettingError = c.saveError;
        frmCfgServ* w = nullptr;
        ASSERT_NO_THROW(w = loadCfgServ());
        ASSERT_NE(w, nullptr);
        // Only one of the two errors is nonzero in each case, so their sum is the number of the
        // error raised.
        EXPECT_EQ(boxTexts(fake), std::vector<std::string>{"An error occured while trying to perform the specified "
                                                           "task.\r\n" + c.description + " (settings Korvex.ini) ( " +
                                                           std::to_string(c.getError + c.saveError) + " )"});
        EXPECT_EQ(fake.boxes[0].title, "An error occured");
        EXPECT_TRUE(fake.starts.empty());
        EXPECT_EQ(cfgServWindow(), w);
        fake.boxes.clear();
        fake.getSettingError = fake.saveSettingError = 0;
        nextCase();
    }
}

// Index 10 gives 12 players, index 2 gives "teamplay", and a duplicated map stays in the rotation.
// The name's tab and ampersand are kept raw in the state; the frame title shows the tab as a space
// and doubles the ampersand, so no mnemonic is formed.
TEST_F(ConfigWindow, LaunchingACyclingServerHandsItsSettingsOver) {
    auto& w = cfg();
    selectComboIndex(w.Combo1, 10);
    selectComboIndex(w.Combo3, 2);
    w.HScroll1->setValue(30);
    setCheckValue(w.Check1, 1);
    w.List2->clear();
    for (const char* m : {"a", "b", "a"}) w.List2->addItem(m);
    w.Text2->setText("Bob's\tRock&Roll");
    w.Command1_Click();
    EXPECT_EQ(cfgServWindow(), nullptr);
    frmServerModule* m = serverModuleIfLoaded();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Frame3->title().toStdString(), "KX3.Bob's Rock&&Roll") << "the name as text, no mnemonic";
    EXPECT_EQ(m->lblGameType->text().toStdString(), "Gametype is 'teamplay'.");
    EXPECT_EQ(m->lblMaxPlayers->text().toStdString(), "Server will host 12 Players.");
    EXPECT_EQ(m->lblCycleCount->text().toStdString(), "Server will cycle map every  30 minutes.");
    EXPECT_EQ(items(m->List1), (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_EQ(state().serverPlayers, 12);
    EXPECT_EQ(state().cycleMinutes, 30);
    EXPECT_EQ(state().serverGameType, "teamplay");
    EXPECT_EQ(state().serverName, "KX3.Bob's\tRock&Roll");
    ASSERT_EQ(fake.starts.size(), 1u);
    // Argument 6 of the start is the map, here the first of the rotation.
    EXPECT_EQ(fake.starts[0].args.at(6), "a");
    EXPECT_EQ(logLines(m->Text1).front(), "ZIV started...");
}

// A game name of megabytes in korvex.cfg or a server set, and such a map in the rotation: the
// windows open promptly without hundreds of MB (with 10 MB the configuration window took 2 s
// and 457 MB), their boxes show a bounded part, and the server is given each value whole.
TEST_F(ConfigWindow, HugeNamesOpenPromptlyAndAreGivenWhole) {
    // About 4 MB each, large enough that any copy of the whole value into a widget would show in
    // time or memory.
    const std::string name = "Arena " + std::string(4'000'000, 'n');
    const std::string map = "dust " + std::string(4'000'000, 'm');
    // One pass loads the defaults from korvex.cfg, the other a handed-over cycling set with the
    // huge name and map.
    for (const bool handed : {false, true}) {
        SCOPED_TRACE(handed ? "a handed-over cycling set" : "the defaults of korvex.cfg");
        if (handed) {
            writeSet("big.ini", {"sv_name=" + name, "sv_maxplayers=6", "sv_gametype=1", "sv_iscycling=true",
                                 "sv_advertkx3=false", "sv_addmap=" + map, "sv_addmap=the bunker"});
            handOver("big.ini");
        } else {
            writeConfig(" 6", " 1", name);
        }
        // Time and resident memory are measured across the load and the first event processing.
        const long before = test::residentMB();
        QElapsedTimer t;
        t.start();
        frmCfgServ* w = loadCfgServ();
        QApplication::processEvents();
        QLineEdit* shownName = nullptr;
        if (handed) {
            frmServerModule* m = serverModuleIfLoaded();
            ASSERT_NE(m, nullptr);
            QApplication::processEvents();
            EXPECT_LE(m->Text2->text().size(), LimitedTextBox::kShownBox);
            EXPECT_TRUE(m->Text2->text().startsWith("dust mmm"));
            // The shown map is bounded and only its start is visible, but the state keeps the map
            // whole for the command line.
            EXPECT_TRUE(state().activeMap == map);
        } else {
            ASSERT_NE(w, nullptr);
            w->show();
            // The server configuration page, where the name is shown.
            QTest::mouseClick(w->tbsConfigureTab, Qt::LeftButton, {}, w->tbsConfigureTab->tabRect(1).center());
            QApplication::processEvents();
            ASSERT_TRUE(w->Text2->isVisible());
            shownName = w->Text2;
        }
        EXPECT_LT(t.elapsed(), 2000);
        EXPECT_LT(test::residentMB() - before, 150);
        if (shownName) {
            EXPECT_LE(shownName->text().size(), LimitedTextBox::kShownBox);
            EXPECT_TRUE(shownName->text().startsWith("Arena nnn"));
            QTest::mouseClick(w->tbsConfigureTab, Qt::LeftButton, {}, w->tbsConfigureTab->tabRect(0).center());
            // Label22 on the start page launches one server and ends the module.
            EXPECT_THROW(QTest::mouseClick(w->Label22, Qt::LeftButton), ProgramEnded);
        }
        ASSERT_EQ(fake.starts.size(), 1u);
        // The handed set has sv_advertkx3=false, so its name has no prefix; the defaults get
        // "KX3." and the configured map "the bunker". Index 6 is 8 players in both passes.
        const ServerCommand whole = handed ? serverCommand(8, name, map, "ctf") : serverCommand(8, "KX3." + name, "the bunker", "ctf");
        EXPECT_TRUE(fake.starts[0].args == whole.args);
        fake.starts.clear();
        // The second pass starts with fresh windows and state but keeps the files, so the set
        // written next is found.
        nextCase();
    }
}

// A launch with an empty rotation shows one box, does not prefix the name and leaves the
// configuration window in place.
TEST_F(ConfigWindow, LaunchingWithoutMapsIsRefused) {
    auto& w = cfg();
    w.List2->clear();
    w.Command1_Click();
    EXPECT_EQ(boxTexts(fake), std::vector<std::string>{"No Maps in cycle. Launch aborted."});
    EXPECT_EQ(shown(w.Text2), "Bob's Game"); // no prefix either
    EXPECT_EQ(cfgServWindow(), &w);
    EXPECT_EQ(serverModuleIfLoaded(), nullptr);
}

// With Check2 cleared the name goes without "KX3."; an unknown map starts the server with an empty
// map argument, and the module ends with code 0.
TEST_F(ConfigWindow, ASingleServerWithoutTheTagAndAnEmptyMap) {
    writeConfig(" 6", " 1", "Arena", "no such map");
    auto& w = cfg();
    setCheckValue(w.Check2, 0);
    EXPECT_THROW(w.Label22_Click(), ProgramEnded);
    ASSERT_EQ(fake.starts.size(), 1u);
    EXPECT_EQ(fake.starts[0].args, serverCommand(8, "Arena", "", "ctf").args);
    EXPECT_EQ(fake.endCode, 0);
}

// "45.4" is rounded to " 45"; "40abc" is read as 40 but stays in the box as typed. 9, 91 and "1e9"
// are refused with a box, and so is "90.4", which is over 90 before any rounding. An empty answer
// or a cancel changes nothing and shows no box.
TEST_F(ConfigWindow, TheCycleTimeInput) {
    struct Case {
        std::optional<std::string> answer;
        std::string text; // Text3 afterwards
        int scroll;
        bool refused;
    };
    const Case cases[] = {
        {"45.4", " 45", 45, false}, {"40abc", "40abc", 40, false}, {"10", " 10", 10, false},
        {"90", " 90", 90, false},   {"9", "40", 40, true},         {"91", "40", 40, true},
        {"abc", "40", 40, true},    {"90.4", "40", 40, true},      {"", "40", 40, false},
        {std::nullopt, "40", 40, false}, {"1e9", "40", 40, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.value_or("<cancel>"));
        auto& w = cfg();
        // One scripted answer per case; nullopt stands for a cancelled input box.
        fake.inputAnswers = {c.answer};
        w.Text3_Click();
        ASSERT_EQ(fake.inputs.size(), 1u);
        EXPECT_EQ(fake.inputs[0].prompt, "please enter a new value between 10 and 90.");
        EXPECT_EQ(fake.inputs[0].title, "input requested");
        EXPECT_EQ(fake.inputs[0].defaultText, "40");
        EXPECT_EQ(shown(w.Text3), c.text);
        EXPECT_EQ(w.HScroll1->value(), c.scroll);
        if (c.refused) {
            ASSERT_EQ(fake.boxes.size(), 1u);
            EXPECT_EQ(fake.boxes[0].text, "only values between 10 and 90");
            EXPECT_EQ(fake.boxes[0].style, 48);
            EXPECT_EQ(fake.boxes[0].title, "exclamation");
        } else {
            EXPECT_TRUE(fake.boxes.empty());
        }
        fake.inputs.clear();
        fake.boxes.clear();
        nextCase();
    }
}

// From the tab strip to the cycle time and its scroll bar with the keyboard alone.
TEST_F(ConfigWindow, TheCycleTimeScrollBarIsSetWithTheKeyboard) {
    auto& w = cfg();
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.tbsConfigureTab->setFocus();
    QTest::keyClick(w.tbsConfigureTab, Qt::Key_Right);
    QTest::keyClick(w.tbsConfigureTab, Qt::Key_Right);
    ASSERT_EQ(w.pages->currentWidget(), w.Picture1[2]);
    for (int i = 0; i < 10 && QApplication::focusWidget() != w.HScroll1; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w.HScroll1);
    QTest::keyClick(w.HScroll1, Qt::Key_Right);
    EXPECT_EQ(w.HScroll1->value(), 41);
    EXPECT_EQ(shown(w.Text3), " 41");
    QTest::keyClick(w.HScroll1, Qt::Key_Left);
    QTest::keyClick(w.HScroll1, Qt::Key_Left);
    EXPECT_EQ(shown(w.Text3), " 39");
    EXPECT_TRUE(fake.boxes.empty());
}

// A cycle time typed straight into the box and not yet checked when the launch comes: checked
// as the input box's answer. Outside 10..90 the same box, and nothing is launched with another
// value; within, the scroll bar follows as it does for the input box.
TEST_F(ConfigWindow, TheLaunchChecksATypedCycleTimeAsTheInputBoxAnswer) {
    // "60.4" is accepted and kept as 60.4 minutes, but the cycle end uses roundHalfEven, which
    // gives 60 minutes. "45.5" becomes 46 both ways, and an empty box takes the scroll bar's 60.
    // "5", "1e9" and "-30" are refused, reset the box to " 60", and launch nothing.
    struct Case {
        std::string typed;
        bool refused;
        double minutes;    // handed to the cycling
        std::string shown; // in the running-server window and the box
    };
    const Case cases[] = {{"40abc", false, 40, " 40"}, {"60.4", false, 60.4, "60.4"}, {"45.5", false, 46, " 46"},
                          {"", false, 60, " 60"},       {"5", true, 0, " 60"},         {"1e9", true, 0, " 60"},
                          {"-30", true, 0, " 60"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto& w = cfg();
        setCheckValue(w.Check1, 1);
        w.HScroll1->setValue(60);
        w.Text3->setText(toUi(c.typed));
        w.Command1_Click();
        EXPECT_EQ(shown(w.Text3), c.shown);
        if (c.refused) {
            ASSERT_EQ(boxTexts(fake), std::vector<std::string>{"only values between 10 and 90"});
            EXPECT_EQ(fake.boxes[0].style, 48);
            EXPECT_EQ(fake.boxes[0].title, "exclamation");
            EXPECT_EQ(w.HScroll1->value(), 60);
            EXPECT_EQ(serverModuleIfLoaded(), nullptr) << "launched with another cycle time";
            EXPECT_EQ(shown(w.Text2), "Bob's Game") << "the launch went on";
        } else {
            EXPECT_TRUE(fake.boxes.empty());
            EXPECT_EQ(state().cycleMinutes, c.minutes);
            ASSERT_NE(serverModuleIfLoaded(), nullptr);
            // The cycle end is the fake clock plus the rounded minutes times 60 seconds.
            EXPECT_EQ(serverModuleIfLoaded()->cycleEnd(), fake.clock.addSecs(roundHalfEven(c.minutes) * 60));
            EXPECT_EQ(fromUi(serverModuleIfLoaded()->lblCycleCount->text()),
                      "Server will cycle map every " + c.shown + " minutes.");
        }
        fake.boxes.clear();
        nextCase();
    }
}

// No scripted answer: the input box returns its default, "newserverset". Then 21 characters are
// refused, 20 are accepted with an "Information." box, and an empty answer or a cancel aborts the
// creation.
TEST_F(ConfigWindow, CreatingAServerSet) {
    auto& w = cfg();
    const std::string prompt = "Please enter an max 20 character filename, without extension.\r\n"
                               "existing files, with the same name, will be overwritten.\r\n"
                               "Do not use illagal characters such as \\ / : * ? \" < > |";
    w.Label18_Click(); // the default answer
    ASSERT_EQ(fake.inputs.size(), 1u);
    EXPECT_EQ(fake.inputs[0].prompt, prompt);
    EXPECT_EQ(fake.inputs[0].title, "Please enter filename");
    EXPECT_EQ(fake.inputs[0].defaultText, "newserverset");
    EXPECT_EQ(fake.inputs[0].typed, Typed::Name);
    EXPECT_TRUE(dir.exists("korvex.wfd/config/serversets/newserverset.ini"));
    EXPECT_EQ(w.File1->files(), std::vector<std::string>{"newserverset.ini"});

    fake.boxes.clear();
    fake.inputAnswers = {std::string(21, 'x'), std::string(20, 'y'), std::string(""), std::nullopt};
    for (int i = 0; i < 4; ++i) w.Label18_Click();
    EXPECT_FALSE(dir.exists("korvex.wfd/config/serversets/" + std::string(21, 'x') + ".ini"));
    EXPECT_TRUE(dir.exists("korvex.wfd/config/serversets/" + std::string(20, 'y') + ".ini"));
    ASSERT_EQ(fake.boxes.size(), 4u);
    EXPECT_EQ(fake.boxes[0].text, "Filename is larger than 20 characters. aborting.");
    EXPECT_EQ(fake.boxes[0].style, 0);
    EXPECT_EQ(fake.boxes[0].title, "error.");
    EXPECT_EQ(fake.boxes[1].title, "Information.");
    EXPECT_EQ(fake.boxes[2].text, "Aborted creation of ServerSet.");
    EXPECT_EQ(fake.boxes[2].style, 0);
    EXPECT_EQ(fake.boxes[2].title, "error.");
    EXPECT_EQ(fake.boxes[3].text, "Aborted creation of ServerSet.");
}

// Checked as typed, before ".ini" is added: such files would never be listed.
TEST_F(ConfigWindow, ServerSetNamesThatWouldBeHiddenAreRefused) {
    auto& w = cfg();
    fake.inputAnswers = {std::string("."), std::string(".."), std::string(".hidden"), std::string("..x")};
    for (int i = 0; i < 4; ++i) w.Label18_Click();
    EXPECT_EQ(boxTexts(fake), std::vector<std::string>(4, "An error occured while trying to perform the specified "
                                                          "task.\r\nBad file name or number ( 52 )"));
    EXPECT_EQ(listFiles(dir.file("korvex.wfd/config/serversets"), "*.*", true), std::vector<std::string>{});
}

// The name comes from the box as UTF-8, letters outside Windows-1252 included; its limit of 20
// counts letters, not the bytes they take.
TEST_F(ConfigWindow, AServerSetNameOutsideAsciiBecomesAUtf8FileThatLoads) {
    auto& w = cfg();
    const std::string lodz = "\xC5\x81\xC3\xB3" "d\xC5\xBA";
    fake.inputAnswers = {lodz + lodz + lodz + lodz + lodz + "x", lodz + lodz + lodz + lodz + lodz};
    w.Label18_Click();
    w.Label18_Click();
    EXPECT_EQ(boxTexts(fake), (std::vector<std::string>{"Filename is larger than 20 characters. aborting.",
                                                        "ServerSet '" + lodz + lodz + lodz + lodz + lodz +
                                                            "' created sucessfully with your current settings."}));
    fake.boxes.clear();
    fake.inputAnswers = {lodz};
    w.Label18_Click();
    EXPECT_TRUE(dir.exists("korvex.wfd/config/serversets/" + lodz + ".ini"));
    EXPECT_EQ(w.File1->item(0)->text(), QString::fromUtf8("Łódź.ini"));
    EXPECT_EQ(boxTexts(fake), std::vector<std::string>{"ServerSet '" + lodz + "' created sucessfully with your "
                                                       "current settings."});
    w.File1->setCurrentRow(0);
    fake.boxes.clear();
    // Loading the selected set shows no box and opens the confirmation page.
    w.Label28_Click();
    EXPECT_TRUE(fake.boxes.empty());
    EXPECT_TRUE(w.Picture3->isVisibleTo(&w));
}

// The set list shows what it can load: a name that holds a path ("a\\b" names a sub-folder) is
// left out, every other name found on disk is listed and loads.
TEST_F(ConfigWindow, TheSetListShowsOnlySetsItCanLoad) {
    for (const std::string name : {"a\\b", "x:y", "t\tab"}) writeSet(name + ".ini", {"sv_name=" + name, "sv_addmap=x"});
    auto& w = cfg();
    w.File1->refresh();
    ASSERT_EQ(w.File1->files(), (std::vector<std::string>{"t\tab.ini", "x:y.ini"}));
    for (int row = 0; row < 2; ++row) {
        w.File1->setCurrentRow(row);
        w.Label28_Click();
        EXPECT_TRUE(fake.boxes.empty());
        EXPECT_EQ(shown(w.Text2), row == 0 ? "t\tab" : "x:y");
        w.Label24_Click();
    }
}

// Each tab shows its page in the stack, and a sub-page keeps its own visibility when the user
// leaves the tab and returns.
TEST_F(ConfigWindow, PagesAndSubPages) {
    auto& w = cfg();
    w.tbsConfigureTab->setCurrentIndex(3);
    EXPECT_EQ(w.pages->currentWidget(), w.Picture1[3]);
    // Selecting the tab already selected runs the tab change too.
    w.pages->setCurrentIndex(1);
    // The click is emitted for the tab already current, with the stack moved elsewhere, so only
    // the click handler can bring page 3 back.
    emit w.tbsConfigureTab->tabBarClicked(3);
    EXPECT_EQ(w.pages->currentWidget(), w.Picture1[3]);

    w.tbsConfigureTab->setCurrentIndex(0);
    w.Label21_Click();
    EXPECT_TRUE(w.Picture2->isVisibleTo(&w));
    w.tbsConfigureTab->setCurrentIndex(4);
    w.tbsConfigureTab->setCurrentIndex(0);
    EXPECT_TRUE(w.Picture2->isVisibleTo(&w)); // a sub-page keeps its own visibility
    w.Label23_Click();
    EXPECT_FALSE(w.Picture2->isVisibleTo(&w));

    writeSet("a.ini", {"sv_name=Set A", "sv_addmap=x"});
    w.File1->refresh();
    w.File1->setCurrentRow(0);
    w.Label20_Click();
    EXPECT_TRUE(w.Picture4->isVisibleTo(&w));
    w.Label28_Click();
    EXPECT_FALSE(w.Picture4->isVisibleTo(&w));
    EXPECT_TRUE(w.Picture3->isVisibleTo(&w));
    // While a loaded set waits on the confirmation page the tab strip is disabled; Label24 enables
    // it again.
    EXPECT_FALSE(w.tbsConfigureTab->isEnabled());
    EXPECT_EQ(shown(w.Text2), "Set A");
    w.Label24_Click();
    EXPECT_FALSE(w.Picture3->isVisibleTo(&w));
    EXPECT_TRUE(w.tbsConfigureTab->isEnabled());
}

// The label commands from the keyboard alone: reached by Tab, acting on Return and Space, and
// no page a keyboard user cannot leave.
class ConfigWindowKeys : public ArenaTest {
protected:
    // Shows and activates the window so key clicks reach it, and throws if it never becomes
    // active.
    frmCfgServ& shown() {
        auto& w = cfg();
        w.show();
        QApplication::setActiveWindow(&w);
        if (!QTest::qWaitForWindowActive(&w)) throw std::runtime_error("the window is not active");
        return w;
    }
    static QWidget* focus() { return QApplication::focusWidget(); }
    // Tab until the widget has the focus; false when it is never reached.
    static bool tabTo(QWidget* target) {
        for (int i = 0; i < 40; ++i) {
            if (focus() == target) return true;
            QTest::keyClick(focus(), Qt::Key_Tab);
        }
        return focus() == target;
    }
};

// Each label command is reached with Tab alone and acts on Return or Space; every sub-page puts
// the focus on its first field and offers a way back.
TEST_F(ConfigWindowKeys, TheStartPageAndItsSubPagesAreUsedWithTheKeyboard) {
    writeSet("autumn.ini", {"sv_name=Autumn"});
    writeSet("weekend.ini", {"sv_name=Weekend", "sv_iscycling=true", "sv_addmap=the airbase"});
    auto& w = shown();

    // "Get Information..." and its "Back".
    ASSERT_TRUE(tabTo(w.Label21));
    QTest::keyClick(w.Label21, Qt::Key_Return);
    EXPECT_TRUE(w.Picture2->isVisible());
    EXPECT_EQ(focus(), w.Text1) << "focus on the page's first field";
    QTest::keyClick(focus(), Qt::Key_Tab);
    EXPECT_EQ(focus(), w.Label23) << "the information text passes Tab on";
    // While the information page covers the start page, Tab must never reach the launch label
    // underneath.
    EXPECT_FALSE(tabTo(w.Label22)) << "the covered start page is out of reach";
    ASSERT_TRUE(tabTo(w.Label23));
    QTest::keyClick(w.Label23, Qt::Key_Space);
    EXPECT_FALSE(w.Picture2->isVisible());

    // "Process a ServerSet...", the set chosen with the keys, "Ok, use the selected."
    ASSERT_TRUE(tabTo(w.Label20));
    QTest::keyClick(w.Label20, Qt::Key_Space);
    EXPECT_TRUE(w.Picture4->isVisible());
    EXPECT_EQ(focus(), w.File1);
    QTest::keyClick(w.File1, Qt::Key_End);
    EXPECT_EQ(w.File1->fileName(), "weekend.ini");
    ASSERT_TRUE(tabTo(w.Label28));
    QTest::keyClick(w.Label28, Qt::Key_Return);
    EXPECT_TRUE(w.Picture3->isVisible());
    EXPECT_FALSE(w.tbsConfigureTab->isEnabled());
    EXPECT_EQ(fromUi(w.Text2->text()), "Weekend");

    // The confirmation page: Tab leaves the protocol for the page's two commands.
    EXPECT_EQ(focus(), w.Protocol);
    QTest::keyClick(w.Protocol, Qt::Key_Tab);
    EXPECT_EQ(focus(), w.Label25);
    QTest::keyClick(w.Label25, Qt::Key_Tab);
    EXPECT_EQ(focus(), w.Label24);
    QTest::keyClick(w.Label24, Qt::Key_Return);
    EXPECT_FALSE(w.Picture3->isVisible());
    EXPECT_TRUE(w.tbsConfigureTab->isEnabled());
    EXPECT_TRUE(w.Label22->isVisible());
    EXPECT_TRUE(fake.boxes.empty());

    // Again, and this time "Ok, launch my Server now.": the set cycles in its own window.
    ASSERT_TRUE(tabTo(w.Label20));
    QTest::keyClick(w.Label20, Qt::Key_Return);
    ASSERT_TRUE(tabTo(w.Label28));
    QTest::keyClick(w.Label28, Qt::Key_Space);
    ASSERT_TRUE(tabTo(w.Label25));
    QTest::keyClick(w.Label25, Qt::Key_Space);
    ASSERT_NE(serverModuleIfLoaded(), nullptr);
    // The launched set's only map becomes the active map of the running-server window.
    EXPECT_EQ(state().activeMap, "the airbase");
}

// Four Right keys reach the set-creation page. The created file is checked, then four Left keys
// return to the start page for the single-server launch.
TEST_F(ConfigWindowKeys, CreateServerSetAndLaunchActOnTheKeys) {
    auto& w = shown();
    w.tbsConfigureTab->setFocus();
    for (int i = 0; i < 4; ++i) QTest::keyClick(w.tbsConfigureTab, Qt::Key_Right);
    ASSERT_EQ(w.pages->currentWidget(), w.Picture1[4]);
    fake.inputAnswers = {std::string("keyed")};
    ASSERT_TRUE(tabTo(w.Label18));
    QTest::keyClick(w.Label18, Qt::Key_Return);
    EXPECT_TRUE(dir.exists("korvex.wfd/config/serversets/keyed.ini"));

    // "Launch a dedicated Server with my default settings.": one server, then the module ends.
    w.tbsConfigureTab->setFocus();
    for (int i = 0; i < 4; ++i) QTest::keyClick(w.tbsConfigureTab, Qt::Key_Left);
    ASSERT_TRUE(tabTo(w.Label22));
    EXPECT_THROW(QTest::keyClick(w.Label22, Qt::Key_Space), ProgramEnded);
    ASSERT_EQ(fake.starts.size(), 1u);
}

// The end command flags the end in the module state, unloads the configuration window and ends the
// module.
TEST_F(ConfigWindow, TheEndCommandEndsTheModule) {
    auto& w = cfg();
    EXPECT_THROW(w.Command2_Click(), ProgramEnded);
    EXPECT_TRUE(state().endRequested);
    EXPECT_EQ(cfgServWindow(), nullptr);
}

} // namespace
} // namespace kx::arenawarden
