// The screenshot-folder and GameSpy pickers, their shared drive change, and how the wizard
// opens them.
#include "frmGetGameSpyDir.h"
#include "frmGetScreenieDir.h"
#include "frmSetup.h"

#include "shared/widgets/DriveChange.h"
#include "platform/FakePlatform.h"
#include "platform/RealPlatform.h"
#include "core/RunError.h"
#include "shared/testing/GameDir.h"
#include "core/Text.h"
#include "shared/Ui.h"

#include <QComboBox>
#include "shared/widgets/LimitedTextBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include <unistd.h>

using namespace kx;
using kx::prepdesk::frmGetGameSpyDir;
using kx::prepdesk::frmGetScreenieDir;
using kx::prepdesk::frmSetup;
using kx::test::GameDir;

namespace {

// Every error box's text starts with this line, followed by "description, number", for example
// "Path not found, 76".
const std::string Info = "An error occured while performing the specified task.\r\n";

// The row whose entry path equals path exactly, or -1, which the tests stop on with ASSERT_GE.
int entryOf(const DirListBox& dirs, const std::string& path) {
    for (int i = 0; i < dirs.count(); ++i)
        if (dirs.entryPath(i) == path) return i;
    return -1;
}

// A user's double click on an entry: the first press, then the second as a double click.
void doubleClick(DirListBox& dirs, int row) {
    // The centre of the row's rectangle; the clicks go to the viewport, which takes a list view's
    // mouse input.
    const QPoint at = dirs.visualItemRect(dirs.item(row)).center();
    QTest::mouseClick(dirs.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dirs.viewport(), Qt::LeftButton, {}, at);
}

// Counts direct subfolders only, not nested ones; the tests use it to show that no folder was
// made.
int folderCount(const std::string& dir) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) n += e.is_directory() ? 1 : 0;
    return n;
}

// Each test gets a fresh game directory g, with the fake platform's current directory set to it.
// The GameSpy folder holds two spellings of one program name that differ only in case, a text
// file, a dot file and an empty Sub folder, for the file-kind cases.
class Pickers : public ::testing::Test {
protected:
    void SetUp() override {
        fake.current = g.path();
        std::filesystem::create_directories(g.file("Shots"));
        g.write("GameSpy/Aphex.exe", "MZ");
        g.write("GameSpy/aphex.EXE", "MZ");
        g.write("GameSpy/GameSpy.exe", "MZ");
        g.write("GameSpy/readme.txt", "hi");
        g.write("GameSpy/.hidden", "");
        std::filesystem::create_directories(g.file("GameSpy/Sub"));
    }
    GameDir g;
    FakePlatform fake;
    LimitedTextBox target;
    // Declared last, so it is destroyed first: the pickers created on it go while target, fake and
    // g still exist.
    QWidget owner; // the pickers' parent, as the wizard is: they go with it
};

TEST_F(Pickers, FolderPickerHandsOverTheOpenedFolderNotTheHighlightedOne) {
    auto* p = new frmGetScreenieDir(&target, &owner);
    EXPECT_EQ(p->windowTitle(), "browse screenshot dir.");
    EXPECT_EQ(p->Command1->text(), "&Okay");
    EXPECT_EQ(p->Command2->text(), "&Cancel");
    EXPECT_EQ(p->Command3->text(), "Create &Dir");
    // g lies on no drive of the default list but "/", so that drive is chosen.
    EXPECT_EQ(p->Drive1->drive(), "/");
    EXPECT_EQ(p->Dir1->path(), g.path());

    const int shots = entryOf(*p->Dir1, g.file("Shots"));
    ASSERT_GE(shots, 0);
    // Highlighting a row does not open the folder, so "&Okay" below still hands over g itself.
    p->Dir1->setCurrentRow(shots);
    EXPECT_EQ(p->Dir1->path(), g.path());
    p->show();
    p->Command1_Click();
    EXPECT_EQ(fromUi(target.text()), g.path());
    EXPECT_TRUE(p->isHidden());

    auto* q = new frmGetScreenieDir(&target, &owner);
    // The signal is emitted directly, as a double click would; it opens Shots.
    emit q->Dir1->itemDoubleClicked(q->Dir1->item(entryOf(*q->Dir1, g.file("Shots"))));
    EXPECT_EQ(q->Dir1->path(), g.file("Shots"));
    q->Command1_Click();
    EXPECT_EQ(fromUi(target.text()), g.file("Shots"));

    // Cancel leaves the box alone.
    auto* r = new frmGetScreenieDir(&target, &owner);
    r->Dir1->setPath("/");
    r->Command2_Click();
    EXPECT_EQ(fromUi(target.text()), g.file("Shots"));
    EXPECT_TRUE(fake.boxes.empty());
}

// Gone is listed when the pickers open and removed only afterwards, so their lists still show it.
TEST_F(Pickers, OpeningAFolderThatVanishedIsReportedAndKeepsTheOpenedOne) {
    std::filesystem::create_directories(g.file("GameSpy/Gone"));
    fake.current = g.file("GameSpy");
    auto* folder = new frmGetScreenieDir(&target, &owner);
    auto* program = new frmGetGameSpyDir(&target, &owner);
    std::filesystem::remove(g.file("GameSpy/Gone"));
    for (DirListBox* dirs : {folder->Dir1, program->Dir1}) {
        fake.boxes.clear();
        const int gone = entryOf(*dirs, g.file("GameSpy/Gone"));
        ASSERT_GE(gone, 0);
        // The failure is caught inside the picker and shown as one box, not thrown.
        EXPECT_NO_THROW(emit dirs->itemDoubleClicked(dirs->item(gone)));
        ASSERT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(fake.boxes[0].text, Info + "Path not found, 76");
        EXPECT_EQ(dirs->path(), g.file("GameSpy"));
        // The failed open refreshes the list, so the removed folder drops out of it.
        EXPECT_LT(entryOf(*dirs, g.file("GameSpy/Gone")), 0); // listed no more
        // Opening still works.
        emit dirs->itemDoubleClicked(dirs->item(entryOf(*dirs, g.file("GameSpy/Sub"))));
        EXPECT_EQ(dirs->path(), g.file("GameSpy/Sub"));
    }
    // The program picker's file list follows its folder list into Sub.
    EXPECT_EQ(program->File1->path(), g.file("GameSpy/Sub"));
}

// A folder that cannot be read is not shown as empty: opening it says so, as any failure to
// list does, and the picker keeps the folder it had open and goes on.
TEST_F(Pickers, OpeningAFolderThatCannotBeReadIsReportedAndKeepsTheOpenedOne) {
    std::filesystem::create_directories(g.file("GameSpy/Locked/Inside"));
    fake.current = g.file("GameSpy");
    auto* folder = new frmGetScreenieDir(&target, &owner);
    auto* program = new frmGetGameSpyDir(&target, &owner);
    for (DirListBox* dirs : {folder->Dir1, program->Dir1}) {
        // The window is shown because doubleClick sends real mouse events, which need a visible
        // list.
        dirs->window()->show();
        fake.boxes.clear();
        const int locked = entryOf(*dirs, g.file("GameSpy/Locked"));
        ASSERT_GE(locked, 0);
        // The double click falls while whileUnreadable holds Locked unreadable; the second double
        // click below opens it.
        g.whileUnreadable("GameSpy/Locked", [&] { doubleClick(*dirs, locked); });
        ASSERT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(fake.boxes[0].text, Info + "Permission denied, 70");
        EXPECT_EQ(fake.boxes[0].title, "error.");
        EXPECT_EQ(dirs->path(), g.file("GameSpy"));
        EXPECT_GE(entryOf(*dirs, g.file("GameSpy/Locked")), 0) << "it is there, only not to be read";
        // The picker goes on: the folder opens once it can be read.
        doubleClick(*dirs, entryOf(*dirs, g.file("GameSpy/Locked")));
        EXPECT_EQ(dirs->path(), g.file("GameSpy/Locked"));
        EXPECT_GE(entryOf(*dirs, g.file("GameSpy/Locked/Inside")), 0);
    }
    EXPECT_EQ(program->File1->path(), g.file("GameSpy/Locked"));
    // Boxes are cleared each round and the second open shows none, so one box is left from the
    // last round.
    EXPECT_EQ(fake.boxes.size(), 1u);
}

TEST_F(Pickers, CreateDirMakesTheFolderAndKeepsTheOpenedOne) {
    auto* p = new frmGetScreenieDir(&target, &owner);
    // The queued answer is what the fake input box returns.
    fake.inputAnswers.push_back(std::string("SnapShots"));
    p->Command3_Click();
    ASSERT_EQ(fake.inputs.size(), 1u);
    EXPECT_EQ(fake.inputs[0].prompt, "Please enter the name of the new folder.");
    EXPECT_EQ(fake.inputs[0].title, "Create folder.");
    EXPECT_EQ(fake.inputs[0].defaultText, "new folder");
    EXPECT_EQ(fake.inputs[0].typed, Typed::Name);
    EXPECT_TRUE(std::filesystem::is_directory(g.file("SnapShots")));
    EXPECT_GE(entryOf(*p->Dir1, g.file("SnapShots")), 0);
    EXPECT_EQ(p->Dir1->path(), g.path());
    EXPECT_TRUE(fake.boxes.empty());
    p->Command1_Click();
    EXPECT_EQ(fromUi(target.text()), g.path());

    // The default answer creates "new folder".
    auto* q = new frmGetScreenieDir(&target, &owner);
    q->Command3_Click();
    // With no answer queued, the fake box gives its default text, so "new folder" is made.
    EXPECT_TRUE(std::filesystem::is_directory(g.file("new folder")));
}

TEST_F(Pickers, CreateDirRefusesWhatIsNoFolderName) {
    struct Case {
        std::optional<std::string> answer;
        std::string shown;
    };
    // Names that are no plain folder name give error 52. A folder that already exists gives 75, in
    // any case: "SHOTS" finds Shots.
    const std::string bad = Info + "Bad file name or number, 52", exists = Info + "Path/File access error, 75";
    // Shots holds exactly one folder, so a count of 1 later shows nothing was made inside it.
    std::filesystem::create_directories(g.file("Shots/inner"));
    // nullopt is the box cancelled, shown as "<cancel>" in failure messages.
    const Case cases[] = {
        {std::nullopt, bad}, {std::string(""), bad},     {std::string("."), bad},       {std::string(".."), bad},
        {std::string("a/b"), bad}, {std::string("a\\b"), bad}, {std::string("..\\up"), bad}, {std::string("../up"), bad},
        {std::string("x\ty"), bad}, {std::string("line\r\nbreak"), bad}, {std::string("c:"), bad},
        {std::string("what?"), bad}, {std::string("Shots"), exists}, {std::string("SHOTS"), exists},
    };
    auto* p = new frmGetScreenieDir(&target, &owner);
    p->show();
    const int before = folderCount(g.path());
    for (const auto& c : cases) {
        fake.boxes.clear();
        fake.inputAnswers.push_back(c.answer);
        p->Command3_Click();
        ASSERT_EQ(fake.boxes.size(), 1u) << c.answer.value_or("<cancel>");
        EXPECT_EQ(fake.boxes[0].text, c.shown) << c.answer.value_or("<cancel>");
        EXPECT_EQ(fake.boxes[0].title, "error.");
    }
    // Nothing was made in g, in Shots, or beside g through "../up".
    EXPECT_EQ(folderCount(g.path()), before);
    EXPECT_EQ(folderCount(g.file("Shots")), 1);
    EXPECT_FALSE(std::filesystem::exists(g.file("up")));
    EXPECT_FALSE(std::filesystem::exists(g.path() + "/../up"));
    EXPECT_EQ(p->Dir1->path(), g.path());
    EXPECT_TRUE(p->isVisible()); // the picker stays open
}

// Combo1 holds three kinds: index 0 matches "Aphex.exe", 1 "GameSpy.exe" and 2 "*.*". The cases
// run 1, 2, 0, so each selection changes the list. Both Aphex spellings match index 0; the dot
// file and Sub never show.
TEST_F(Pickers, ProgramKindsNarrowTheFileList) {
    fake.current = g.file("GameSpy");
    auto* p = new frmGetGameSpyDir(&target, &owner);
    EXPECT_EQ(p->windowTitle(), "browse GameSpy dir.");
    ASSERT_EQ(p->Combo1->count(), 3);
    EXPECT_EQ(p->Combo1->currentIndex(), 0);
    EXPECT_EQ(p->File1->path(), g.file("GameSpy"));
    struct Case {
        int index;
        std::string entry, pattern;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {1, "GameSpy 3D", "GameSpy.exe", {"GameSpy.exe"}},
        {2, "All Files", "*.*", {"Aphex.exe", "aphex.EXE", "GameSpy.exe", "readme.txt"}},
        {0, "GameSpy Arcade", "Aphex.exe", {"Aphex.exe", "aphex.EXE"}},
    };
    // The list as loaded: the first kind.
    EXPECT_EQ(p->File1->pattern(), "Aphex.exe");
    EXPECT_EQ(p->File1->files(), cases[2].files);
    for (const auto& c : cases) {
        selectComboIndex(p->Combo1, c.index);
        // The handler is called after the selection is set, as a click would.
        p->Combo1_Click();
        EXPECT_EQ(p->Combo1->currentText().toStdString(), c.entry);
        EXPECT_EQ(p->File1->pattern(), c.pattern) << c.entry;
        EXPECT_EQ(p->File1->files(), c.files) << c.entry;
    }

    // Opening a folder moves the file list; Okay hands over folder and name.
    p->Dir1->setPath(g.file("GameSpy/Sub"));
    EXPECT_EQ(p->File1->path(), g.file("GameSpy/Sub"));
    EXPECT_TRUE(p->File1->files().empty());
    p->Dir1->setPath(g.file("GameSpy"));
    // Row 1 is the lower-case spelling and row 0 the other, in the list order the cases above
    // expect.
    selectListIndex(p->File1, 1);
    EXPECT_EQ(p->programPath(), g.file("GameSpy/aphex.EXE"));
    selectListIndex(p->File1, 0);
    EXPECT_EQ(p->programPath(), g.file("GameSpy/Aphex.exe"));
    p->Command1_Click();
    EXPECT_EQ(fromUi(target.text()), g.file("GameSpy/Aphex.exe"));
}

// With no file selected, the folder path and a "/" are handed over.
TEST_F(Pickers, ProgramPathWithoutAFileEndsInTheSeparator) {
    fake.current = g.file("GameSpy");
    auto* p = new frmGetGameSpyDir(&target, &owner);
    EXPECT_EQ(p->File1->fileName(), "");
    p->Command1_Click();
    EXPECT_EQ(fromUi(target.text()), g.file("GameSpy") + "/");
}

// At the root, the paths keep one separator: "/" and "/name", not "//".
TEST_F(Pickers, RootCases) {
    fake.current = "/";
    auto* folder = new frmGetScreenieDir(&target, &owner);
    EXPECT_EQ(folder->Dir1->path(), "/");
    folder->Command1_Click();
    EXPECT_EQ(fromUi(target.text()), "/");

    // At the root the program path keeps one separator.
    auto* program = new frmGetGameSpyDir(&target, &owner);
    EXPECT_EQ(program->File1->path(), "/");
    EXPECT_EQ(program->programPath(), "/");
    selectComboIndex(program->Combo1, 2);
    program->Combo1_Click();
    // The root may hold no files at all, so the check runs only when the list has one.
    if (program->File1->count() > 0) {
        selectListIndex(program->File1, 0);
        EXPECT_EQ(program->programPath(), "/" + program->File1->fileName());
    }
}

TEST_F(Pickers, DriveChangeFollowsTheDriveAndFallsBackOnce) {
    std::filesystem::create_directories(g.file("usb/photos"));
    fake.driveList = {"/", g.file("usb"), g.file("nomedia")};
    fake.current = g.file("usb/photos");
    // driveOf takes the drive that contains the path at a folder boundary: "usbstick" is not under
    // "usb", so it falls to "/".
    EXPECT_EQ(driveOf(fake.current), g.file("usb"));
    EXPECT_EQ(driveOf(g.file("usbstick")), "/");
    EXPECT_EQ(driveCurrentDir("/"), "/");
    // Each drive keeps its own current folder: for usb it is usb/photos.
    EXPECT_EQ(driveCurrentDir(g.file("usb")), g.file("usb/photos"));
    EXPECT_EQ(fallbackDrive("C:"), "/");

    auto* p = new frmGetScreenieDir(&target, &owner);
    EXPECT_EQ(p->Drive1->drive(), g.file("usb"));
    EXPECT_EQ(p->Dir1->path(), g.file("usb/photos"));

    p->Drive1->setCurrentIndex(0);
    EXPECT_EQ(p->Dir1->path(), "/");
    p->Drive1->setCurrentIndex(1);
    EXPECT_EQ(p->Dir1->path(), g.file("usb/photos"));
    EXPECT_TRUE(fake.boxes.empty());

    // A drive that cannot be read: reported, and the list goes back to the first drive.
    p->Drive1->setCurrentIndex(2);
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, Info + "Path not found, 76");
    EXPECT_EQ(p->Drive1->drive(), "/");
    EXPECT_EQ(p->Dir1->path(), "/");

    // The program picker's drive list moves its folder and file lists alike.
    auto* q = new frmGetGameSpyDir(&target, &owner);
    q->Drive1->setCurrentIndex(0);
    EXPECT_EQ(q->Dir1->path(), "/");
    EXPECT_EQ(q->File1->path(), "/");
}

// When the fallback drive cannot be read either, there are two boxes, the drive list stays on
// gone1 and the folder list keeps the folder it had open.
TEST_F(Pickers, DriveChangeStopsWhenTheFallbackFailsToo) {
    fake.driveList = {g.file("gone1"), g.file("gone2")};
    fake.current = g.path();
    auto* p = new frmGetScreenieDir(&target, &owner);
    EXPECT_EQ(p->Dir1->path(), g.path());
    p->Drive1->setCurrentIndex(1);
    ASSERT_EQ(fake.boxes.size(), 2u);
    EXPECT_EQ(fake.boxes[0].text, Info + "Path not found, 76");
    EXPECT_EQ(fake.boxes[1].text, Info + "Path not found, 76");
    EXPECT_EQ(p->Drive1->drive(), g.file("gone1"));
    EXPECT_EQ(p->Dir1->path(), g.path());
}

// The two info files and levels.nfo are written so the wizard finds them; g's path is its command
// line.
class WizardPickers : public Pickers {
protected:
    void SetUp() override {
        Pickers::SetUp();
        g.writeLines("korvex.wfd/config/firsttime.inf", {"hi"});
        g.writeLines("korvex.wfd/config/finish.inf", {"bye"});
        g.writeLines("levels.nfo", {"12345the airbase1234:1"});
        w = std::make_unique<frmSetup>(g.path());
        w->show();
    }
    std::unique_ptr<frmSetup> w;
};

TEST_F(WizardPickers, BrowseOpensOnePickerOfEachKindBesideTheWizard) {
    w->Command7_Click();
    QPointer<frmGetScreenieDir> folder = w->screenieDirPicker();
    // The picker opens as its own window, the wizard stays usable, and a second "browse" brings
    // the same picker forward.
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->isVisible());
    EXPECT_EQ(folder->windowModality(), Qt::NonModal);
    EXPECT_TRUE(folder->isWindow());
    EXPECT_TRUE(w->isEnabled());
    w->Command7_Click();
    EXPECT_EQ(w->screenieDirPicker(), folder.data()); // brought forward, not a second one

    folder->Dir1->setPath(g.file("Shots"));
    folder->Command1_Click();
    EXPECT_EQ(fromUi(w->SnapShotDir->text()), g.file("Shots"));
    // "&Okay" closed the held picker, so isHidden lets the wizard make a new one on the fake
    // current directory.
    w->Command7_Click(); // after Okay a fresh picker opens on the current directory
    ASSERT_TRUE(w->screenieDirPicker());
    EXPECT_EQ(w->screenieDirPicker()->Dir1->path(), g.path());

    w->Command2_Click();
    QPointer<frmGetGameSpyDir> program = w->gameSpyDirPicker();
    ASSERT_TRUE(program);
    EXPECT_TRUE(program->isVisible());
    program->Dir1->setPath(g.file("GameSpy"));
    selectListIndex(program->File1, 0);
    program->Command1_Click();
    EXPECT_EQ(fromUi(w->GameSpyDir->text()), g.file("GameSpy/Aphex.exe"));
}

// "browse" while the folder the module runs in has been removed (a real one): each picker says
// so and opens on the first drive's root, and the wizard goes on.
TEST_F(WizardPickers, BrowseInARemovedCurrentFolderSaysSoAndOpensOnTheRoot) {
    // A fake platform whose current directory comes from the real machine, so a removed working
    // folder is seen. The boxes are then read from here, not from fake.
    struct MachineCurrentDir : FakePlatform {
        std::unique_ptr<Platform> machine = makeRealPlatform();
        std::string currentDir() override { return machine->currentDir(); }
    } here;
    const std::string back = here.currentDir();
    const std::string gone = g.file("gone");
    std::filesystem::create_directories(gone);
    ASSERT_EQ(::chdir(gone.c_str()), 0);
    // The process's working folder is removed while the process is still in it.
    ASSERT_EQ(::rmdir(gone.c_str()), 0);
    // Three "&Next" clicks reach page 3, where both "browse" buttons stand.
    for (int page = 0; page < 3; ++page) QTest::mouseClick(w->Command1, Qt::LeftButton);
    QTest::mouseClick(w->Command7, Qt::LeftButton);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    // The working folder is restored before any assertion can end the test early.
    ASSERT_EQ(::chdir(back.c_str()), 0);

    // One box from each picker.
    ASSERT_EQ(here.boxes.size(), 2u);
    for (const auto& box : here.boxes) {
        EXPECT_EQ(box.text, Info + "The current directory no longer exists, 76");
        EXPECT_EQ(box.title, "error.");
    }
    ASSERT_TRUE(w->screenieDirPicker() && w->gameSpyDirPicker());
    EXPECT_TRUE(w->screenieDirPicker()->isVisible());
    EXPECT_EQ(w->screenieDirPicker()->Dir1->path(), "/");
    EXPECT_EQ(w->gameSpyDirPicker()->Dir1->path(), "/");
    EXPECT_EQ(w->gameSpyDirPicker()->File1->path(), "/");
    QTest::mouseClick(w->screenieDirPicker()->Command1, Qt::LeftButton);
    EXPECT_EQ(fromUi(w->SnapShotDir->text()), "/");
}

// A UTF-8 folder reads as the user sees it, and its bytes reach the configuration unchanged;
// a typed folder name becomes a UTF-8 name that the folder list shows as typed.
TEST_F(WizardPickers, UtfEightFoldersAreShownAsSuchAndWrittenAsOnDisk) {
    const std::string shots = g.file("Sh\xC3\xB6ts");
    std::filesystem::create_directories(shots);
    w->Command7_Click();
    frmGetScreenieDir* folder = w->screenieDirPicker();
    ASSERT_TRUE(folder);
    // Letters outside Windows-1252 too: the box gives a folder name as UTF-8.
    fake.inputAnswers.push_back(std::string("\xC5\x81\xC3\xB3" "d\xC5\xBA"));
    folder->Command3_Click();
    EXPECT_TRUE(fake.boxes.empty());
    EXPECT_TRUE(std::filesystem::is_directory(g.file("\xC5\x81\xC3\xB3" "d\xC5\xBA")));
    const int made = entryOf(*folder->Dir1, g.file("\xC5\x81\xC3\xB3" "d\xC5\xBA"));
    ASSERT_GE(made, 0);
    // The entry text, trimmed of its padding, shows the typed name.
    EXPECT_EQ(folder->Dir1->item(made)->text().trimmed(), QString::fromUtf8("Łódź"));

    folder->Dir1->setPath(shots);
    folder->Command1_Click();
    EXPECT_EQ(w->SnapShotDir->text(), QString::fromStdString(g.path()) + QString::fromUtf8("/Shöts"));
    // Five "&Next" clicks pass page 3 (its folder is set) and page 4, which writes korvex.cfg.
    for (int i = 0; i < 5; ++i) w->Command1_Click();
    // The configuration holds the folder's bytes unchanged, between CR LF line ends.
    EXPECT_NE(g.read("korvex.wfd/config/korvex.cfg").find("\r\nsn-shotdir=" + shots + "\r\n"), std::string::npos);
}

TEST_F(WizardPickers, ClosingTheWizardTakesAnOpenPickerWithIt) {
    w->Command7_Click();
    w->Command2_Click();
    QPointer<frmGetScreenieDir> folder = w->screenieDirPicker();
    QPointer<frmGetGameSpyDir> program = w->gameSpyDirPicker();
    ASSERT_TRUE(folder && program);
    // The fake endProgram throws ProgramEnded. By then unload has deleted both pickers, so the
    // QPointers read null and nothing reached SnapShotDir.
    EXPECT_THROW(w->unload(), ProgramEnded);
    EXPECT_FALSE(folder);
    EXPECT_FALSE(program);
    EXPECT_TRUE(w->SnapShotDir->text().isEmpty());

    // A picker whose box has gone writes nothing and does not fail.
    auto* box = new LimitedTextBox;
    auto* p = new frmGetScreenieDir(box, &owner);
    // The target box is deleted first, so "&Okay" finds target_ null, writes nothing and still
    // closes.
    delete box;
    p->Command1_Click();
    EXPECT_TRUE(p->isHidden());
}

// The pickers from the keyboard: Return in the folder list opens the highlighted folder and
// leaves the picker open; Return elsewhere is "&Okay"; Escape is "&Cancel".
TEST_F(Pickers, KeyboardOpensFoldersReturnIsOkayEscapeIsCancel) {
    // Key clicks reach a widget only in the active window, so each picker is shown and waited on
    // until active.
    auto activate = [](QWidget* w) {
        w->show();
        QApplication::setActiveWindow(w);
        return QTest::qWaitForWindowActive(w);
    };
    // Moves the highlight with arrow keys, as a user would, instead of setting the row.
    auto highlight = [](DirListBox* dirs, int row) {
        dirs->setFocus();
        while (dirs->currentRow() < row) QTest::keyClick(dirs, Qt::Key_Down);
        while (dirs->currentRow() > row) QTest::keyClick(dirs, Qt::Key_Up);
    };

    QPointer<frmGetScreenieDir> folder = new frmGetScreenieDir(&target, &owner);
    ASSERT_TRUE(activate(folder));
    highlight(folder->Dir1, entryOf(*folder->Dir1, g.file("Shots")));
    // Return in the folder list opens the highlighted folder and writes nothing.
    QTest::keyClick(folder->Dir1, Qt::Key_Return);
    EXPECT_EQ(folder->Dir1->path(), g.file("Shots"));
    EXPECT_TRUE(folder->isVisible());
    EXPECT_TRUE(target.text().isEmpty());
    QTest::keyClick(folder->Dir1, Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), folder->Dir1);
    // Return on whatever holds the focus after Tab acts as "&Okay".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(fromUi(target.text()), g.file("Shots"));
    // The picker may already be deleted once closed, hence the null check.
    EXPECT_TRUE(!folder || folder->isHidden());

    QPointer<frmGetScreenieDir> cancelled = new frmGetScreenieDir(&target, &owner);
    ASSERT_TRUE(activate(cancelled));
    QTest::keyClick(cancelled->Dir1, Qt::Key_Down);
    // Escape cancels even with a row highlighted in the folder list.
    QTest::keyClick(cancelled->Dir1, Qt::Key_Escape);
    EXPECT_TRUE(!cancelled || cancelled->isHidden());
    EXPECT_EQ(fromUi(target.text()), g.file("Shots"));

    // The program picker: open the folder, pick the program in the file list, Return.
    QPointer<frmGetGameSpyDir> program = new frmGetGameSpyDir(&target, &owner);
    ASSERT_TRUE(activate(program));
    highlight(program->Dir1, entryOf(*program->Dir1, g.file("GameSpy")));
    // Keypad Enter opens a folder just as Return does.
    QTest::keyClick(program->Dir1, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(program->File1->path(), g.file("GameSpy"));
    ASSERT_GE(program->File1->count(), 1);
    program->File1->setFocus();
    QTest::keyClick(program->File1, Qt::Key_Home);
    // Home moves to the first file and Space selects it.
    QTest::keyClick(program->File1, Qt::Key_Space);
    ASSERT_EQ(program->File1->fileName(), "Aphex.exe");
    QTest::keyClick(program->File1, Qt::Key_Return);
    EXPECT_EQ(fromUi(target.text()), g.file("GameSpy/Aphex.exe"));
    EXPECT_TRUE(!program || program->isHidden());

    QPointer<frmGetGameSpyDir> closed = new frmGetGameSpyDir(&target, &owner);
    ASSERT_TRUE(activate(closed));
    // Escape from the kind combo closes the program picker too.
    QTest::keyClick(closed->Combo1, Qt::Key_Escape);
    EXPECT_TRUE(!closed || closed->isHidden());
    EXPECT_EQ(fromUi(target.text()), g.file("GameSpy/Aphex.exe"));
    EXPECT_TRUE(fake.boxes.empty());
}

} // namespace
