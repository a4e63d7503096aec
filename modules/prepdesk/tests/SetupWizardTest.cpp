// The set-up wizard on real files in a temporary game directory, with the fake platform.
#include "frmSetup.h"

#include "platform/FakePlatform.h"
#include "core/RunError.h"
#include "shared/testing/GameDir.h"
#include "shared/testing/ShownText.h"
#include "shared/Ui.h"
#include "core/Text.h"
#include "core/Files.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

using namespace kx;
using kx::prepdesk::frmSetup;
using kx::test::GameDir;

namespace {

const std::string Info = "An error occured while performing the specified task.\r\n";

class SetupWizard : public ::testing::Test {
protected:
    void SetUp() override {
        fake.current = g.path();
        fake.computer = "Bob";
        g.writeLines("korvex.wfd/config/firsttime.inf", {"Welcome to Korvex.", "", "Press Next."});
        g.writeLines("korvex.wfd/config/finish.inf", {"All done."});
        g.writeLines("levels.nfo", {"12345Frost Peak1234:1", "12345The Airbase1234:2", "12345Dune Run1234:3"});
    }

    std::unique_ptr<frmSetup> wizard(const std::string& commandLine) {
        return std::make_unique<frmSetup>(commandLine);
    }
    std::unique_ptr<frmSetup> wizard() { return wizard(g.path()); }

    // Through pages 0 to 4 with a screenshot folder chosen; leaving page 4 writes.
    static void toPage(frmSetup& w, int page) {
        while (w.page() < page) {
            if (w.page() == 3 && w.SnapShotDir->text().isEmpty()) w.SnapShotDir->setText("/shots");
            w.Command1_Click();
        }
    }

    std::vector<std::string> savedSettings() const {
        std::vector<std::string> out;
        for (const auto& c : fake.calls)
            if (c.rfind("saveSetting(", 0) == 0) out.push_back(c);
        return out;
    }

    static int visiblePage(const frmSetup& w) {
        int shown = -1;
        for (int i = 0; i < 6; ++i)
            if (!w.Picture1[size_t(i)]->isHidden()) {
                if (shown != -1) return -2; // two pages at once
                shown = i;
            }
        return shown;
    }

    GameDir g;
    FakePlatform fake;
};

TEST_F(SetupWizard, StartsOnTheWelcomePageWithItsDefaults) {
    auto w = wizard();
    EXPECT_EQ(w->windowTitle(), "Korvex Setup Wizard");
    EXPECT_EQ(w->Label1->text(), "\"Quellfort Korvex\".");
    EXPECT_EQ(w->Label1->textFormat(), Qt::PlainText);
    EXPECT_EQ(visiblePage(*w), 0);
    EXPECT_EQ(w->page(), 0);
    EXPECT_EQ(w->Text1->toPlainText(), "Welcome to Korvex.\n\nPress Next.\n");
    EXPECT_EQ(w->Text2->toPlainText(), "All done.\n");
    EXPECT_TRUE(w->Text1->isReadOnly());
    EXPECT_EQ(w->PlayerNameText->text(), "Bob");
    EXPECT_EQ(w->GameNameText->text(), "Bob's Game");
    EXPECT_EQ(w->PlayerTeam->currentText(), "auto");
    EXPECT_EQ(w->PlayerTeam->count(), 3);
    EXPECT_EQ(w->MultiPlayerGameType->currentText(), "ctf");
    EXPECT_EQ(w->MultiPlayerMaxPlayer->count(), 15);
    EXPECT_EQ(w->MultiPlayerMaxPlayer->itemText(0), " 2");
    EXPECT_EQ(w->MultiPlayerMaxPlayer->itemText(14), " 16");
    EXPECT_EQ(w->MultiPlayerMaxPlayer->currentText(), " 8");
    EXPECT_EQ(w->MultiPlayerMap->count(), 3);
    EXPECT_EQ(w->MultiPlayerMap->currentIndex(), 1); // "The Airbase", matched ignoring case
    EXPECT_FALSE(w->AutoBackUp->isChecked());
    EXPECT_TRUE(w->Label20->text().endsWith("This feature is currently enabled."));
    EXPECT_EQ(w->autoexecFlag(), "true");
    EXPECT_TRUE(fake.boxes.empty());

    // "&Back" on page 0 does nothing.
    w->Command6_Click();
    EXPECT_EQ(w->page(), 0);
    EXPECT_EQ(visiblePage(*w), 0);
}

// A welcome text of a million lines is shown line for line without holding the wizard for
// seconds: a string and a turn of the message loop for every line took it over two.
TEST_F(SetupWizard, AMillionLineWelcomeTextIsShownPromptly) {
    // The message loop turns as it does on the real platform.
    struct Serving : FakePlatform {
        void doEvents() override { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
    } serving;
    serving.current = g.path();
    serving.computer = "Bob";
    std::string text;
    for (int i = 0; i < 1'000'000; ++i) text += "Line " + std::to_string(i) + " of the welcome, with some words\r\n";
    g.write("korvex.wfd/config/firsttime.inf", text);
    QElapsedTimer t;
    t.start();
    auto w = wizard();
    w->show();
    QApplication::processEvents();
    EXPECT_LT(t.elapsed(), 2000);
    const QString shown = w->Text1->toPlainText();
    EXPECT_EQ(shown.size(), qsizetype(text.size() - 1'000'000));
    EXPECT_TRUE(shown.startsWith("Line 0 of the welcome, with some words\nLine 1 of"));
    EXPECT_TRUE(shown.endsWith("\nLine 999999 of the welcome, with some words\n"));
}

// One block per line would take the box minutes to lay out for a line of megabytes.
TEST_F(SetupWizard, AVeryLongLineIsShownInBoundedBlocks) {
    const std::string line(3 * kShownBlock, 'x');
    g.writeLines("korvex.wfd/config/firsttime.inf", {"Welcome.", line});
    auto w = wizard();
    EXPECT_LE(test::longestBlock(*w->Text1), kShownBlock);
    EXPECT_EQ(w->Text1->toPlainText().remove('\n').toStdString(), "Welcome." + line);
}

TEST_F(SetupWizard, FullRunWithDefaultsWritesTheFileAndTheSettings) {
    auto w = wizard();
    for (int page = 1; page <= 3; ++page) {
        w->Command1_Click();
        EXPECT_EQ(w->page(), page);
        EXPECT_EQ(visiblePage(*w), page);
    }
    w->SnapShotDir->setText(toUi(g.file("SnapShots")));
    w->Command1_Click(); // no GameSpy program: goes on
    EXPECT_EQ(w->page(), 4);
    EXPECT_FALSE(g.exists("korvex.wfd/config/korvex.cfg"));
    w->Command1_Click();

    EXPECT_EQ(g.read("korvex.wfd/config/korvex.cfg"),
              joinLines({"//please do not edit this file.", "//any harm, may cause the program to crash", "//",
                         "//startup", "playername=Bob", "//standartcfghost", "host-mpmap=The Airbase",
                         "host-gamet= 1", "host-teama= 0", "host-gamen=Bob's Game", "host-maxpl= 6",
                         "//standartcfgkorvex", "sn-shotdir=" + g.file("SnapShots"), "gamespyloc=",
                         "autosnapbu=false", "doautoexec=true", "usedskinis=qfs 3.1 default", "randomskin=false",
                         ""}));
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "Configuration written successfully.");
    EXPECT_EQ(fake.boxes[0].style, 64);
    EXPECT_EQ(fake.boxes[0].title, "info.");
    const std::string s = "saveSetting(Korvex|settings|";
    EXPECT_EQ(savedSettings(),
              (std::vector<std::string>{s + "korvexdir|" + g.path() + ")", s + "registereduser|Bob)",
                                        s + "walkthroughdone|false)", s + "webshelffirststart|true)",
                                        s + "gamespylocation|)", s + "snapshotlocation|" + g.file("SnapShots") + ")",
                                        s + "dsmloadserverset|NONE)"}));
    // The box comes after the file and before the settings.
    const auto box = std::find(fake.calls.begin(), fake.calls.end(),
                               "msgBox(Configuration written successfully.|64|info.)");
    EXPECT_LT(box - fake.calls.begin(),
              std::find(fake.calls.begin(), fake.calls.end(), s + "korvexdir|" + g.path() + ")") - fake.calls.begin());

    EXPECT_EQ(w->page(), 5);
    EXPECT_EQ(visiblePage(*w), 5);
    EXPECT_FALSE(w->Command6->isEnabled());
    w->Command6_Click();
    EXPECT_EQ(w->page(), 5);

    EXPECT_THROW(w->Command1_Click(), ProgramEnded);
    EXPECT_EQ(fake.endCode, 0);
    EXPECT_EQ(fake.boxes.size(), 1u);
}

TEST_F(SetupWizard, ChoicesOfTheUserReachTheFile) {
    auto w = wizard();
    toPage(*w, 2);
    w->PlayerTeam->setCurrentIndex(2);
    w->MultiPlayerGameType->setCurrentIndex(0);
    w->MultiPlayerMap->setCurrentIndex(2);
    w->MultiPlayerMaxPlayer->setCurrentIndex(14);
    w->GameNameText->setText("a=b");
    toPage(*w, 3);
    w->GameSpyDir->setText("/games/GameSpy/Aphex.exe");
    w->AutoBackUp->setChecked(true);
    toPage(*w, 5);
    const auto lines = splitLines(g.read("korvex.wfd/config/korvex.cfg"));
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[6], "host-mpmap=Dune Run");
    EXPECT_EQ(lines[7], "host-gamet= 0");
    EXPECT_EQ(lines[8], "host-teama= 2");
    EXPECT_EQ(lines[9], "host-gamen=a=b");
    EXPECT_EQ(lines[10], "host-maxpl= 14");
    EXPECT_EQ(lines[13], "gamespyloc=/games/GameSpy/Aphex.exe");
    EXPECT_EQ(lines[14], "autosnapbu=true");
}

TEST_F(SetupWizard, PageThreeWantsAScreenshotFolder) {
    auto w = wizard();
    toPage(*w, 3);
    w->SnapShotDir->clear();
    w->Command1_Click();
    EXPECT_EQ(w->page(), 3);
    EXPECT_EQ(visiblePage(*w), 3);
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text,
              "WARNING: When you do not configure a ScreenShot directory,\r\n"
              "Korvex might lead to errors when using this feature.\r\n\r\nI suggest:\r\n"
              "Create a new folder in your QF Dir, and name it 'SnapShots'\r\n"
              "Do so by clicking browse and selecting 'Create Dir'.");
    EXPECT_EQ(fake.boxes[0].style, 64);
    EXPECT_EQ(fake.boxes[0].title, "Warning.");

    // Back from 4 to 3 and on again checks once more.
    w->SnapShotDir->setText("/shots");
    w->Command1_Click();
    EXPECT_EQ(w->page(), 4);
    w->Command6_Click();
    EXPECT_EQ(w->page(), 3);
    EXPECT_EQ(visiblePage(*w), 3);
    w->SnapShotDir->clear();
    w->Command1_Click();
    EXPECT_EQ(w->page(), 3);
    EXPECT_EQ(fake.boxes.size(), 2u);
    EXPECT_FALSE(g.exists("korvex.wfd/config/korvex.cfg"));
}

TEST_F(SetupWizard, GameNameFollowsTheNicknameTypedOrSet) {
    auto w = wizard();
    w->show();
    toPage(*w, 1);

    w->PlayerNameText->clear();
    QTest::keyClicks(w->PlayerNameText, "Bob");
    EXPECT_EQ(w->PlayerNameText->text(), "Bob");
    EXPECT_EQ(w->GameNameText->text(), "Bob's Game");

    // A typed game name is replaced by the next change of the nickname.
    w->GameNameText->clear();
    QTest::keyClicks(w->GameNameText, "Friday Night");
    EXPECT_EQ(w->GameNameText->text(), "Friday Night");
    QTest::keyClick(w->PlayerNameText, Qt::Key_Backspace);
    EXPECT_EQ(w->GameNameText->text(), "Bo's Game");
    w->PlayerNameText->setText("Ann");
    EXPECT_EQ(w->GameNameText->text(), "Ann's Game");

    // Typing stops at 10 characters; the game name set from it keeps all 17.
    w->PlayerNameText->clear();
    QTest::keyClicks(w->PlayerNameText, "ABCDEFGHIJKL");
    EXPECT_EQ(w->PlayerNameText->text(), "ABCDEFGHIJ");
    EXPECT_EQ(w->GameNameText->text(), "ABCDEFGHIJ's Game");
    QTest::keyClicks(w->GameNameText, "x");
    EXPECT_EQ(w->GameNameText->text(), "ABCDEFGHIJ's Game");
    QTest::keyClick(w->GameNameText, Qt::Key_Backspace);
    EXPECT_EQ(w->GameNameText->text(), "ABCDEFGHIJ's Gam");
    w->GameNameText->clear();
    QTest::keyClicks(w->GameNameText, "0123456789abcdefXYZ");
    EXPECT_EQ(w->GameNameText->text(), "0123456789abcdef");

    // Line breaks never stay in either box, set or pasted; a paste is cut to the limit too.
    w->PlayerNameText->setText("Bo\r\nb\n");
    EXPECT_EQ(w->PlayerNameText->text(), "Bob");
    EXPECT_EQ(w->GameNameText->text(), "Bob's Game");
    QGuiApplication::clipboard()->setText("by\r\nline\nand more");
    w->PlayerNameText->end(false);
    QTest::keyClick(w->PlayerNameText, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->PlayerNameText->text(), "Bobbylinea");
}

// A ten-letter nickname makes a game name of 17 characters, set from code. What the user types
// or pastes over part or all of it leaves at most 16 characters in the box.
TEST_F(SetupWizard, GameNameTakesAtMostSixteenTypedCharacters) {
    struct Case {
        int selectedFromEnd; // characters selected with Shift+Left from the end; -1: Ctrl+A
        const char* typed;
        bool paste;
        const char* shown;
    };
    const Case cases[] = {
        {1, "s", false, "ABCDEFGHIJ's Gam"},          // one over one: the box stays within 16
        {4, "Match", false, "ABCDEFGHIJ's Mat"},      // room for three
        {-1, "0123456789abcdefXYZ", true, "0123456789abcdef"},
        {4, "Match", true, "ABCDEFGHIJ's Mat"},
    };
    auto w = wizard();
    w->show();
    toPage(*w, 2);
    for (const Case& c : cases) {
        w->PlayerNameText->setText("");
        w->PlayerNameText->setFocus();
        QTest::keyClicks(w->PlayerNameText, "ABCDEFGHIJ");
        ASSERT_EQ(w->GameNameText->text(), "ABCDEFGHIJ's Game");
        w->GameNameText->setFocus();
        w->GameNameText->end(false);
        if (c.selectedFromEnd < 0)
            QTest::keyClick(w->GameNameText, Qt::Key_A, Qt::ControlModifier);
        for (int i = 0; i < c.selectedFromEnd; ++i) QTest::keyClick(w->GameNameText, Qt::Key_Left, Qt::ShiftModifier);
        if (c.paste) {
            QGuiApplication::clipboard()->setText(c.typed);
            QTest::keyClick(w->GameNameText, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(w->GameNameText, c.typed);
        }
        EXPECT_EQ(fromUi(w->GameNameText->text()), c.shown) << c.typed;
    }
}

TEST_F(SetupWizard, ComputerNamesSetFromCodeSurviveTheLimit) {
    struct Case {
        std::string computer, shown;
    };
    for (const Case& c : {Case{"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"}, Case{"GAMEBOX", "GAMEBOX"},
                          Case{"ABCDEFGHIJKLMNOP", std::string(16, ' ')}}) {
        fake.computer = c.computer;
        auto w = wizard();
        w->show();
        EXPECT_EQ(fromUi(w->PlayerNameText->text()), c.shown) << c.computer;
        EXPECT_EQ(fromUi(w->GameNameText->text()), c.shown + "'s Game") << c.computer;
        if (c.shown.size() > 10) {
            w->PlayerNameText->end(false);
            QTest::keyClicks(w->PlayerNameText, "Z");
            EXPECT_EQ(fromUi(w->PlayerNameText->text()), c.shown) << "typing adds nothing";
            QTest::keyClick(w->PlayerNameText, Qt::Key_Backspace);
            EXPECT_EQ(fromUi(w->PlayerNameText->text()), c.shown.substr(0, c.shown.size() - 1)) << "but may shorten";
        }
    }
}

TEST_F(SetupWizard, AutoexecSwitchRewritesItsLine) {
    auto w = wizard();
    toPage(*w, 5);
    const std::string written = g.read("korvex.wfd/config/korvex.cfg");
    auto expectLine = [&](const std::string& line) {
        auto lines = splitLines(written);
        lines[15] = line;
        EXPECT_EQ(g.read("korvex.wfd/config/korvex.cfg"), joinLines(lines));
    };

    w->Command3_Click();
    EXPECT_EQ(fromUi(w->Label20->text()), frmSetup::AutoexecText + "disabled.");
    EXPECT_EQ(w->autoexecFlag(), "false");
    expectLine("doautoexec=false");
    w->Command3_Click();
    EXPECT_EQ(fromUi(w->Label20->text()), frmSetup::AutoexecText + "enabled.");
    EXPECT_EQ(w->autoexecFlag(), "true");
    EXPECT_EQ(g.read("korvex.wfd/config/korvex.cfg"), written);
    EXPECT_FALSE(g.exists("korvex.wfd/config/korvex.cfg.stp"));
    EXPECT_EQ(fake.boxes.size(), 1u); // only the info box

    // The temporary copy cannot be made: the error is shown, label, flag and file stay.
    std::filesystem::create_directory(g.file("korvex.wfd/config/korvex.cfg.stp"));
    w->Command3_Click();
    ASSERT_EQ(fake.boxes.size(), 2u);
    EXPECT_EQ(fake.boxes[1].text, Info + "Path/File access error, 75");
    EXPECT_EQ(fake.boxes[1].title, "error.");
    EXPECT_EQ(fromUi(w->Label20->text()), frmSetup::AutoexecText + "enabled.");
    EXPECT_EQ(w->autoexecFlag(), "true");
    EXPECT_EQ(g.read("korvex.wfd/config/korvex.cfg"), written);

    // Without the file at all.
    std::filesystem::remove(g.file("korvex.wfd/config/korvex.cfg"));
    w->Command3_Click();
    ASSERT_EQ(fake.boxes.size(), 3u);
    EXPECT_EQ(fake.boxes[2].text, Info + "File not found, 53");
    EXPECT_EQ(w->autoexecFlag(), "true");
    EXPECT_FALSE(g.exists("korvex.wfd/config/korvex.cfg"));
}

TEST_F(SetupWizard, SkinButtonStartsTheSkinChooser) {
    auto w = wizard();
    toPage(*w, 5);
    w->Command4_Click(); // not installed
    ASSERT_EQ(fake.boxes.size(), 2u);
    EXPECT_EQ(fake.boxes[1].title, "An Error occured");
    EXPECT_EQ(w->page(), 5);

    g.touchProgram("korvex.wfd/modules/mod_dresser");
    w->Command4_Click();
    ASSERT_EQ(fake.starts.size(), 1u);
    EXPECT_EQ(fake.starts[0].program, g.file("korvex.wfd/modules/mod_dresser.exe"));
    EXPECT_EQ(fake.starts[0].args, std::vector<std::string>{g.path()});
    EXPECT_EQ(fake.boxes.size(), 2u);
}

TEST_F(SetupWizard, ClosingBeforeTheEndWritesNothing) {
    g.write("korvex.wfd/config/korvex.cfg", "old\r\n");
    auto w = wizard();
    w->show();
    toPage(*w, 2);
    QCloseEvent close;
    EXPECT_THROW(w->closeEvent(&close), ProgramEnded);
    EXPECT_TRUE(close.isAccepted());
    EXPECT_EQ(fake.endCode, 0);
    EXPECT_TRUE(w->isHidden());
    EXPECT_EQ(g.read("korvex.wfd/config/korvex.cfg"), "old\r\n");
    EXPECT_TRUE(savedSettings().empty());
}

TEST_F(SetupWizard, WriteFailureIsReportedAndEndsTheModule) {
    auto w = wizard();
    toPage(*w, 4);
    std::filesystem::remove_all(g.file("korvex.wfd/config"));
    EXPECT_THROW(w->Command1_Click(), ProgramEnded);
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, Info + "Critical error during filewrite.\r\nPath not found, 76");
    EXPECT_EQ(fake.boxes[0].style, 48);
    EXPECT_EQ(fake.boxes[0].title, "error.");
    EXPECT_TRUE(savedSettings().empty());
    EXPECT_EQ(fake.endCode, 0);
    EXPECT_FALSE(g.exists("korvex.wfd/config"));
}

TEST_F(SetupWizard, MissingFilesAreNamedAndTheWizardOpens) {
    std::filesystem::remove(g.file("korvex.wfd/config/firsttime.inf"));
    std::filesystem::remove(g.file("korvex.wfd/config/finish.inf"));
    std::filesystem::remove(g.file("levels.nfo"));
    auto w = wizard();
    ASSERT_EQ(fake.boxes.size(), 3u);
    EXPECT_EQ(fake.boxes[0].text, Info + "File not found (" + g.file("korvex.wfd/config/firsttime.inf") + "), 53");
    EXPECT_EQ(fake.boxes[1].text, Info + "File not found (" + g.file("korvex.wfd/config/finish.inf") + "), 53");
    EXPECT_EQ(fake.boxes[2].text, Info + "File not found (" + g.file("levels.nfo") + "), 53");
    EXPECT_EQ(fake.boxes[2].title, "error.");
    EXPECT_EQ(w->Text1->toPlainText(), "");
    EXPECT_EQ(w->MultiPlayerMap->count(), 0);
    EXPECT_EQ(w->PlayerNameText->text(), "Bob");
    EXPECT_EQ(visiblePage(*w), 0);
    toPage(*w, 5);
    EXPECT_EQ(splitLines(g.read("korvex.wfd/config/korvex.cfg"))[6], "host-mpmap=");
}

TEST_F(SetupWizard, NoAirbaseMeansNoMapChosen) {
    g.writeLines("levels.nfo", {"12345Frost Peak1234:1", "12345the airbase extra1234:2"});
    auto w = wizard();
    EXPECT_EQ(w->MultiPlayerMap->count(), 2);
    EXPECT_EQ(w->MultiPlayerMap->currentIndex(), -1);
    toPage(*w, 5);
    EXPECT_EQ(splitLines(g.read("korvex.wfd/config/korvex.cfg"))[6], "host-mpmap=");
}

TEST_F(SetupWizard, EmptyCommandLineWorksTwoLevelsUp) {
    fake.current = g.file("korvex.wfd/modules");
    auto w = wizard("");
    const std::string dir = g.file("korvex.wfd/modules") + "/../..";
    EXPECT_EQ(w->korvexDir(), dir);
    EXPECT_EQ(w->Text1->toPlainText(), "Welcome to Korvex.\n\nPress Next.\n");
    EXPECT_EQ(w->MultiPlayerMap->count(), 3);
    toPage(*w, 5);
    EXPECT_TRUE(g.exists("korvex.wfd/config/korvex.cfg"));
    EXPECT_EQ(fake.settings["Korvex|settings|korvexdir"], dir);
    EXPECT_EQ(fake.current, g.file("korvex.wfd/modules")); // never changed
}

// A relative game directory (started by hand from a shell) is stored as the absolute one, so
// that later starts from anywhere find it.
TEST_F(SetupWizard, ARelativeGameDirectoryIsStoredAbsolute) {
    fake.current = parentDir(g.path());
    auto w = wizard("./" + fileNameOf(g.path()));
    EXPECT_EQ(w->korvexDir(), g.path());
    EXPECT_EQ(w->Text1->toPlainText(), "Welcome to Korvex.\n\nPress Next.\n");
    toPage(*w, 5);
    EXPECT_EQ(fake.settings["Korvex|settings|korvexdir"], g.path());
}

// On every page change, by Next or Back from the keyboard, focus goes to the page's first field.
TEST_F(SetupWizard, FocusGoesToThePagesFirstFieldWhenThePageChanges) {
    auto w = wizard();
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // The welcome page has nothing to fill in: "&Next" ("&Back" goes nowhere from there).
    EXPECT_EQ(QApplication::focusWidget(), w->Command1);
    EXPECT_FALSE(w->Command6->isEnabled());
    EXPECT_TRUE(w->Text1->tabChangesFocus());

    // Tab on to a button and press it with Space, as a keyboard user does.
    auto press = [&](QPushButton* b) {
        for (int i = 0; i < 40 && QApplication::focusWidget() != b; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), b);
        QTest::keyClick(b, Qt::Key_Space);
    };
    // The first control the user fills in or chooses; the path boxes are filled by "browse";
    // the closing page, a text to read alone, stands on "&Next" as the welcome page does.
    const std::vector<QWidget*> first = {w->Command1, w->PlayerNameText, w->PlayerTeam,
                                         w->Command2, w->Command1,       w->Command4};
    w->SnapShotDir->setText("/shots");
    for (int page = 1; page <= 5; ++page) {
        press(w->Command1);
        ASSERT_EQ(w->page(), page);
        EXPECT_EQ(QApplication::focusWidget(), first[size_t(page)]) << "page " << page;
        if (page == 3) {
            press(w->Command6);
            ASSERT_EQ(w->page(), 2);
            EXPECT_EQ(QApplication::focusWidget(), w->PlayerTeam);
            press(w->Command1);
        }
    }
}

} // namespace
