// The rotation list: adding and removing maps, clearing it, and cycle list files.
#include "ArenaFixture.h"

#include "frmCfgServ.h"
#include "frmLoadListDialog.h"

#include "core/Files.h"
#include "core/Text.h"
#include "shared/Ui.h"
#include "shared/widgets/FileControls.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace kx::arenawarden {
namespace {

// These three map names are used both as the map list and as the rotation in the cases below.
const std::vector<std::string> kMaps = {"Hill", "Port", "Yard"};

class RotationList : public ArenaTest {
protected:
    // Both lists are cleared, then List1 is filled with the maps and List2 with the rotation, so
    // each case starts from exactly these contents. The shared cfg() window is returned.
    frmCfgServ& window(const std::vector<std::string>& maps, const std::vector<std::string>& rotation) {
        auto& w = cfg();
        w.List1->clear();
        for (const auto& m : maps) w.List1->addItem(toUi(m));
        w.List2->clear();
        for (const auto& m : rotation) w.List2->addItem(toUi(m));
        return w;
    }
    frmLoadListDialog& openLoadDialog(frmCfgServ& w) {
        // The load menu creates the dialog. If no dialog appears, this throws so the test fails
        // instead of using a null pointer.
        w.mnuListMenuLoadList_Click();
        if (!w.loadListDialog()) throw std::runtime_error("no load dialog");
        return *w.loadListDialog();
    }
    // The file whose name matches exactly is selected by its row among the listed files, and the
    // click handler runs as it would for a user click. The test fails if the name is not listed.
    void pick(frmLoadListDialog& d, const std::string& file) {
        const auto files = d.File1->files();
        const auto it = std::find(files.begin(), files.end(), file);
        ASSERT_NE(it, files.end()) << file;
        d.File1->setCurrentRow(int(it - files.begin()));
        d.File1_Click();
    }
    std::string cycleList(const std::string& name) { return dir.read("korvex.wfd/config/cyclelists/" + name); }
};

TEST_F(RotationList, AddAppendsTheSelectedMapAndWalksDownTheMapList) {
    struct Case {
        std::vector<std::string> maps;
        int selected;
        std::string added;
        int selectedAfter;
    };
    // Adding the last map wraps the selection to row 0, and adding any other map moves it down one
    // (1 to 2). With nothing selected, an empty entry is still appended and row 0 gets selected.
    // With an empty map list, an empty entry is appended and nothing is selected.
    const Case cases[] = {{kMaps, 2, "Yard", 0}, {kMaps, 1, "Port", 2}, {kMaps, 0, "Hill", 1},
                          {kMaps, -1, "", 0},    {{}, -1, "", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        auto& w = window(c.maps, {"first"});
        selectListIndex(w.List1, c.selected);
        w.Command4_Click();
        EXPECT_EQ(items(w.List2), (std::vector<std::string>{"first", c.added}));
        EXPECT_EQ(listIndex(w.List1), c.selectedAfter);
        nextCase();
    }
}

TEST_F(RotationList, DoubleClickOnAMapAddsItWithoutMovingTheSelection) {
    auto& w = window(kMaps, {});
    selectListIndex(w.List1, 1);
    // Unlike Command4, the double click leaves the selection on row 1.
    w.List1_DblClick();
    EXPECT_EQ(items(w.List2), std::vector<std::string>{"Port"});
    EXPECT_EQ(listIndex(w.List1), 1);
}

TEST_F(RotationList, RemoveTakesTheSelectedEntryAndSelectsTheFirst) {
    struct Case {
        std::vector<std::string> rotation;
        int selected;
        std::vector<std::string> after;
        int selectedAfter;
    };
    // After a removal, row 0 is selected. With nothing selected, nothing is removed but row 0 is
    // still selected. Removing the only entry leaves the list empty with selection -1.
    const Case cases[] = {{kMaps, 1, {"Hill", "Yard"}, 0},
                          {kMaps, 2, {"Hill", "Port"}, 0},
                          {kMaps, -1, kMaps, 0},
                          {{"Hill"}, 0, {}, -1},
                          {{}, -1, {}, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        auto& w = window(kMaps, c.rotation);
        selectListIndex(w.List2, c.selected);
        w.Command5_Click();
        EXPECT_EQ(items(w.List2), c.after);
        EXPECT_EQ(listIndex(w.List2), c.selectedAfter);
        nextCase();
    }
}

TEST_F(RotationList, DoubleClickOnARotatedMapRemovesItAndLeavesNothingSelected) {
    auto& w = window(kMaps, kMaps);
    selectListIndex(w.List2, 2);
    // Unlike Command5, the double click removes the entry and clears the selection.
    w.List2_DblClick();
    EXPECT_EQ(items(w.List2), (std::vector<std::string>{"Hill", "Port"}));
    EXPECT_EQ(listIndex(w.List2), -1);
}

TEST_F(RotationList, ClearAsksFirst) {
    auto& w = window(kMaps, kMaps);
    // The answers are used in order: the first click gets No and keeps the list, and the second
    // gets Yes and clears it.
    fake.boxAnswers = {box::No, box::Yes};
    w.mnuListMenuClearList_Click();
    EXPECT_EQ(items(w.List2), kMaps);
    w.mnuListMenuClearList_Click();
    EXPECT_EQ(w.List2->count(), 0);
    ASSERT_EQ(fake.boxes.size(), 2u);
    EXPECT_EQ(fake.boxes[0].text, "Do you really want to clear the active list?");
    EXPECT_EQ(fake.boxes[0].style, 36);
    EXPECT_EQ(fake.boxes[0].title, "question.");
}

TEST_F(RotationList, SaveAndLoadRoundTrip) {
    auto& w = window(kMaps, {"Hill", "Port"});
    // With the answer weekend, the list is saved as weekend.nfo, and every entry, the last one
    // too, ends in CRLF.
    fake.inputAnswers = {std::string("weekend")};
    w.mnuListMenuSaveList_Click();
    ASSERT_EQ(fake.inputs.size(), 1u);
    EXPECT_EQ(fake.inputs[0].prompt, "Please enter an max 20 character filename, without extension.\r\n"
                                     "existing files, with the same name, will be overwritten.");
    EXPECT_EQ(fake.inputs[0].title, "Please enter filename");
    EXPECT_EQ(fake.inputs[0].defaultText, "newrotationlist");
    EXPECT_EQ(fake.inputs[0].typed, Typed::Name);
    EXPECT_EQ(cycleList("weekend.nfo"), "Hill\r\nPort\r\n");
    EXPECT_EQ(listIndex(w.List2), 0);
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "File saved successful.");
    EXPECT_EQ(fake.boxes[0].style, 64);
    EXPECT_EQ(fake.boxes[0].title, "info.");

    w.List2->clear();
    w.List2->addItem("other");
    auto& d = openLoadDialog(w);
    EXPECT_EQ(d.windowTitle().toStdString(), "load a rotation list...");
    // OK stays disabled until a file is picked from the list.
    EXPECT_FALSE(d.OKButton->isEnabled());
    pick(d, "weekend.nfo");
    EXPECT_TRUE(d.OKButton->isEnabled());
    d.OKButton_Click();
    EXPECT_EQ(items(w.List2), (std::vector<std::string>{"Hill", "Port"}));
    EXPECT_EQ(listIndex(w.List2), 0);
    // The dialog is deleted later, once OK has run. Flushing the deferred deletes removes it, so
    // loadListDialog() returns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.loadListDialog(), nullptr);
    // Loading shows no box; the only box is still the save confirmation.
    EXPECT_EQ(fake.boxes.size(), 1u);
}

TEST_F(RotationList, TheEmptyNameSavesAHiddenFileTheDialogLists) {
    auto& w = window(kMaps, {"Yard"});
    // A nullopt answer saves under the empty name, so the file is just ".nfo". The load dialog
    // still lists that file.
    fake.inputAnswers = {std::nullopt};
    w.mnuListMenuSaveList_Click();
    EXPECT_EQ(cycleList(".nfo"), "Yard\r\n");
    EXPECT_EQ(openLoadDialog(w).File1->files(), std::vector<std::string>{".nfo"});
}

TEST_F(RotationList, RefusedSavesLeaveTheFilesAsTheyWere) {
    dir.write("korvex.wfd/config/cyclelists/keep.nfo", "old\r\n");
    struct Case {
        std::string name;
        std::vector<std::string> rotation;
        std::string box;
    };
    // Each refused save shows exactly one box and leaves List2 as it was. An empty rotation is
    // refused whatever the name is. A name of 21 characters is over the limit of 20. Names that
    // hold a path part, a colon, a tab or a leading dot get the bad-file-name text.
    const Case cases[] = {
        {"keep", {}, "The Cyclelist is clear, and can't be saved to disk"},
        {std::string(21, 'k'), {"a"}, "Filename is larger than 20 characters. aborting."},
        {"../keep", {"a"}, "An error occured while trying to perform the specified task.\r\nBad file name or number ( 52 )"},
        {"a:b", {"a"}, "An error occured while trying to perform the specified task.\r\nBad file name or number ( 52 )"},
        {"tab\tname", {"a"}, "An error occured while trying to perform the specified task.\r\nBad file name or number ( 52 )"},
        // Checked as typed, before ".nfo" is added.
        {".", {"a"}, "An error occured while trying to perform the specified task.\r\nBad file name or number ( 52 )"},
        {"..", {"a"}, "An error occured while trying to perform the specified task.\r\nBad file name or number ( 52 )"},
        {".keep", {"a"}, "An error occured while trying to perform the specified task.\r\nBad file name or number ( 52 )"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& w = window(kMaps, c.rotation);
        fake.inputAnswers = {c.name};
        w.mnuListMenuSaveList_Click();
        EXPECT_EQ(boxTexts(fake), std::vector<std::string>{c.box});
        EXPECT_EQ(items(w.List2), c.rotation);
        fake.boxes.clear();
        nextCase();
    }
    // After all the cases, keep.nfo still holds its old content and no other file exists in the
    // folder. The "../keep" case left the parent folder's keep.nfo reading empty.
    EXPECT_EQ(cycleList("keep.nfo"), "old\r\n");
    EXPECT_EQ(listFiles(dir.file("korvex.wfd/config/cyclelists"), "*.*", true), std::vector<std::string>{"keep.nfo"});
    EXPECT_EQ(dir.read("korvex.wfd/keep.nfo"), "");
}

// A typed name becomes a UTF-8 file name, listed and loaded under the name the user sees; the
// limit of 20 counts its letters.
TEST_F(RotationList, ATypedNameOutsideAsciiIsSavedListedAndLoadedAsUtf8) {
    const std::string lodz = "\xC5\x81\xC3\xB3" "d\xC5\xBA";
    auto& w = window(kMaps, {"Hill"});
    // The first answer is refused with one box. The next two clicks take the two answers set
    // below, in order, and each of them saves.
    fake.inputAnswers = {lodz + lodz + lodz + lodz + lodz + "x"};
    w.mnuListMenuSaveList_Click();
    EXPECT_EQ(boxTexts(fake), std::vector<std::string>{"Filename is larger than 20 characters. aborting."});
    fake.boxes.clear();
    fake.inputAnswers = {lodz + lodz + lodz + lodz + lodz, lodz};
    w.mnuListMenuSaveList_Click();
    w.mnuListMenuSaveList_Click();
    EXPECT_EQ(cycleList(lodz + lodz + lodz + lodz + lodz + ".nfo"), "Hill\r\n");
    EXPECT_EQ(cycleList(lodz + ".nfo"), "Hill\r\n");
    w.List2->clear();
    auto& d = openLoadDialog(w);
    // The first row of the dialog shows the file under its decoded name.
    EXPECT_EQ(d.File1->item(0)->text(), QString::fromUtf8("Łódź.nfo"));
    pick(d, lodz + ".nfo");
    d.OKButton_Click();
    EXPECT_EQ(items(w.List2), std::vector<std::string>{"Hill"});
    // The two boxes are the confirmations of the two successful saves; the box from the refused
    // save was cleared before them.
    EXPECT_EQ(boxTexts(fake), std::vector<std::string>(2, "File saved successful."));
}

TEST_F(RotationList, ASelectionMovedByKeysEnablesOk) {
    dir.write("korvex.wfd/config/cyclelists/a.nfo", "Port\r\n");
    dir.write("korvex.wfd/config/cyclelists/b.nfo", "Yard\r\n");
    auto& w = window(kMaps, {"x"});
    auto& d = openLoadDialog(w);
    d.File1->setFocus();
    // Two Down keys in the focused list leave the selection on b.nfo. A selection moved by keys
    // enables OK just as a click does.
    QTest::keyClick(d.File1, Qt::Key_Down);
    QTest::keyClick(d.File1, Qt::Key_Down);
    EXPECT_TRUE(d.OKButton->isEnabled());
    EXPECT_EQ(d.File1->fileName(), "b.nfo");
    d.OKButton_Click();
    EXPECT_EQ(items(w.List2), std::vector<std::string>{"Yard"});
}

TEST_F(RotationList, LoadingKeepsDuplicatesAndEmptyLines) {
    // The last line has no CRLF and still loads. The empty line and the repeated Hill are kept as
    // separate entries.
    dir.write("korvex.wfd/config/cyclelists/dup.nfo", "Hill\r\n\r\nHill\r\nPort");
    auto& w = window(kMaps, {"x"});
    auto& d = openLoadDialog(w);
    pick(d, "dup.nfo");
    // A double click loads the file directly, without pressing OK.
    d.File1_DblClick();
    EXPECT_EQ(items(w.List2), (std::vector<std::string>{"Hill", "", "Hill", "Port"}));
    EXPECT_TRUE(fake.boxes.empty());
}

// What the dialog lists it loads: a name found on disk is used as it is.
TEST_F(RotationList, ListedCycleListsWithAnyNameLoad) {
    // These names are written straight to disk, and the dialog loads each one unchanged. The save
    // path refuses names like these when they are typed.
    for (const std::string file : {"a:b.nfo", "what?.nfo", "t\tab.nfo", "\"q\".nfo"}) {
        SCOPED_TRACE(file);
        dir.write("korvex.wfd/config/cyclelists/" + file, "Port\r\n");
        auto& w = window(kMaps, {"x"});
        auto& d = openLoadDialog(w);
        pick(d, file);
        // A real mouse click on OK, going through the button, loads the same as calling
        // OKButton_Click.
        QTest::mouseClick(d.OKButton, Qt::LeftButton);
        EXPECT_EQ(items(w.List2), std::vector<std::string>{"Port"});
        EXPECT_TRUE(fake.boxes.empty());
        nextCase();
    }
}

// A name that holds a path would name a sub-folder: the dialog does not list it.
TEST_F(RotationList, CycleListsWhoseNameHoldsAPathAreNotListed) {
    // The name holding a backslash is not listed, while the one holding a colon is.
    dir.write("korvex.wfd/config/cyclelists/a\\b.nfo", "Port\r\n");
    dir.write("korvex.wfd/config/cyclelists/a:b.nfo", "Port\r\n");
    auto& w = window(kMaps, {"x"});
    EXPECT_EQ(openLoadDialog(w).File1->files(), std::vector<std::string>{"a:b.nfo"});
}

TEST_F(RotationList, FailedLoadsReportTheirCode) {
    dir.write("korvex.wfd/config/cyclelists/empty.nfo", "");
    dir.write("korvex.wfd/config/cyclelists/gone.nfo", "a\r\n");
    struct Case {
        std::string file;
        std::vector<std::string> after;
        std::string code;
    };
    // The empty file fails with one code and leaves List2 empty. The file removed after being
    // picked fails with another code and leaves List2 as it was.
    const Case cases[] = {{"empty.nfo", {}, "( 380 )"}, {"gone.nfo", {"x"}, "( 53 )"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto& w = window(kMaps, {"x"});
        auto& d = openLoadDialog(w);
        pick(d, c.file);
        // The file is removed only after it is picked, so it is still listed but cannot be read.
        if (c.file == "gone.nfo") removeFile(dir.file("korvex.wfd/config/cyclelists/gone.nfo"));
        d.OKButton_Click();
        EXPECT_EQ(items(w.List2), c.after);
        EXPECT_EQ(boxTexts(fake),
                  std::vector<std::string>{"An error occured while reading the cyclelist.\rErrorcode: " + c.code});
        EXPECT_EQ(fake.boxes[0].style, 48);
        EXPECT_EQ(fake.boxes[0].title, "error.");
        // The dialog is hidden after a failed load as well.
        EXPECT_TRUE(d.isHidden());
        fake.boxes.clear();
        nextCase();
    }
}

TEST_F(RotationList, CancelChangesNothing) {
    dir.write("korvex.wfd/config/cyclelists/a.nfo", "a\r\n");
    auto& w = window(kMaps, {"x"});
    auto& d = openLoadDialog(w);
    pick(d, "a.nfo");
    // Cancel hides the dialog and leaves List2 unchanged, even though a file was picked.
    d.CancelButton_Click();
    EXPECT_TRUE(d.isHidden());
    EXPECT_EQ(items(w.List2), std::vector<std::string>{"x"});
}

} // namespace
} // namespace kx::arenawarden
