// Saving: over an opened file after the question, and new scripts through "Choose destination".
#include "EditorFixture.h"
#include "frmSaveTo.h"

#include "core/Files.h"
#include "core/Text.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTextBlock>
#include <QTimer>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include "ScriptEdit.h"

#include <filesystem>

namespace kx::quillroom {
namespace {

using Saving = EditorTest;

// The report shown after a successful save. Tests compare the last box against it, so a save that
// also showed an error first would still fail the boxTexts() checks that list every box.
const std::string Saved = "File has been saved.";

// Builds the confirmation asked before saving over an opened file. rel is the path under the game
// directory with a leading "/", for example "/korvex.wfd/config/servers.ini". The text, spelling
// included, must match the program's byte for byte because boxTexts() compares whole strings.
std::string overwriteQuestion(const std::string& rel) {
    return "This will save your Script and overwrite\r\nthe allready existing one.\r\n\r\nOk, to save to " + rel + "?";
}

// A large script is saved while the window keeps answering (it held it for a second and more):
// events are served all through the save, a key typed meanwhile changes nothing, and the file
// holds exactly the text shown; typing works again afterwards.
TEST_F(Saving, ALargeScriptIsSavedWhileTheWindowAnswers) {
    // The loop stops at the first line that reaches 24u << 20 = 25,165,824 bytes, so the script is
    // just over 24 MiB. Each line carries "\xA0\xE9", which is not valid UTF-8, so the exact-bytes
    // check below also covers the Windows-1252 round trip.
    std::string file;
    for (int i = 0; file.size() < (24u << 20); ++i)
        file += "server " + std::to_string(i) + " \xA0\xE9 on the list with a few words more\r\n";
    g.write("korvex.wfd/config/servers.ini", file);
    frmMain& w = editor();
    w.show();
    // The ASSERT after this relies on the load having finished before the save starts, so every
    // tick counted below belongs to the save alone.
    w.mnuFileLoadServerList->trigger();
    ASSERT_FALSE(w.isLoading());
    // The disk copy now differs from the editor's text. The final comparison can therefore pass
    // only if the save wrote the shown text, not a copy of the old file.
    g.write("korvex.wfd/config/servers.ini", "changed on disk\r\n");
    // The focus makes the key clicks below land in ScriptText.
    w.ScriptText->setFocus();

    // last stays -1 until the first tick seen during the save. longest is the widest gap in
    // milliseconds between two served ticks.
    QElapsedTimer t;
    qint64 last = -1, longest = 0;
    int served = 0;
    bool typedDuringSave = false;
    QTimer tick;
    // A zero-interval timer fires each time the event loop is served. Ticks outside the save are
    // ignored by the isLoading() check.
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (!w.isLoading()) return;
        const qint64 now = t.elapsed();
        // The first tick only sets last, so a gap is measured only between two ticks that both
        // fell inside the save.
        if (last >= 0) longest = std::max(longest, now - last);
        last = now;
        // On the third served tick an X is typed into the editor. If it reached the text, the file
        // would no longer equal the script.
        if (++served == 3) {
            QTest::keyClick(w.ScriptText, Qt::Key_X);
            typedDuringSave = true;
        }
    });
    fake.boxAnswers = {box::Yes};
    tick.start();
    t.start();
    // The assertions below assume the trigger returns only after the save has ended, with the
    // ticks having run inside it.
    w.mnuFileSaveCurrent->trigger();
    tick.stop();
    // At least five ticks, none more than 500 ms apart, is what "the window keeps answering" means
    // here.
    EXPECT_GE(served, 5);
    EXPECT_LT(longest, 500);
    EXPECT_TRUE(typedDuringSave);
    // Comparing with == inside EXPECT_TRUE keeps a failure from printing two 24 MiB strings.
    EXPECT_TRUE(g.read("korvex.wfd/config/servers.ini") == file);
    EXPECT_EQ(boxTexts().back(), Saved);
    EXPECT_FALSE(w.ScriptText->isReadOnly());
    EXPECT_TRUE(w.mnuFileSaveCurrent->isEnabled());
    // Lower-case "y" at the start of the first block shows that the cursor never moved and the X
    // typed during the save was dropped.
    QTest::keyClick(w.ScriptText, Qt::Key_Y);
    EXPECT_EQ(w.ScriptText->document()->firstBlock().text().left(8), "yserver ");
}

// A save once confirmed is carried through when the window is closed while the text is still
// being taken (the close then ends the module): the file holds the script as saved and no box
// follows the closed window; a save that fails still says so, or the loss would go unnoticed.
TEST_F(Saving, AWindowClosedDuringASaveStillSavesTheScript) {
    std::string file;
    // About 4 MiB, enough that the save is still running on the second served tick when the window
    // is closed.
    for (int i = 0; file.size() < (4u << 20); ++i) file += "server " + std::to_string(i) + " on the list\r\n";
    const std::string question = overwriteQuestion("/korvex.wfd/config/servers.ini");
    // The same run is made twice: once with a writable file, and once with a read-only file that
    // the writer refuses.
    for (const bool fails : {false, true}) {
        fake.boxes.clear();
        g.write("korvex.wfd/config/servers.ini", file);
        // QPointer turns null when the window is deleted. WA_DeleteOnClose makes close() schedule
        // that deletion, which deletePending() carries out later.
        QPointer<frmMain> w = new frmMain(g.path());
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        w->mnuFileLoadServerList->trigger();
        ASSERT_FALSE(w->isLoading());
        const std::string onDisk = "changed on disk\r\n";
        g.write("korvex.wfd/config/servers.ini", onDisk);
        // A read-only file is refused by the writer.
        if (fails)
            std::filesystem::permissions(g.file("korvex.wfd/config/servers.ini"), std::filesystem::perms::owner_read);

        int served = 0;
        QTimer tick;
        tick.setInterval(0);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            // The w check guards against ticks that arrive after the window has been deleted. The
            // close comes on the second tick, while the text is still being taken.
            if (w && w->isLoading() && ++served == 2) w->close();
        });
        fake.boxAnswers = {box::Yes};
        tick.start();
        w->mnuFileSaveCurrent->trigger();
        tick.stop();
        // Two or more ticks prove that the close really happened during the save.
        EXPECT_GE(served, 2);
        // When the writer refuses, the file keeps the bytes written after loading. Otherwise it
        // holds the whole script as loaded.
        EXPECT_TRUE(g.read("korvex.wfd/config/servers.ini") == (fails ? onDisk : file)) << fails;
        // Only the question appears on success. A refused write adds the error box with its
        // number. No "saved" box follows a closed window.
        const std::vector<std::string> shown =
            fails ? std::vector<std::string>{question, errorBox("Permission denied", 70)} : std::vector{question};
        EXPECT_EQ(boxTexts(), shown);
        deletePending();
        EXPECT_TRUE(w.isNull());
        // Owner permissions are restored so that the next pass and the fixture's clean-up can
        // write and remove the file.
        std::filesystem::permissions(g.file("korvex.wfd/config/servers.ini"), std::filesystem::perms::owner_all);
    }
}

TEST_F(Saving, OpenedFileGoesBackByteForByte) {
    // No-break space, e acute (also as a UTF-8 pair), the unassigned 0x81, a line with a code
    // in column 15 that no load fills, an empty line, control characters.
    std::string bytes = "name=a\xA0" "b\xE9\r\n12345678901234%x keep\r\n\xC3\xA9 \x81\x80\x9F\r\n\r\n;<EOF>\t\x0C\r\n";
    // Passing the length 10 keeps the embedded NUL. Built from the literal alone, the string would
    // end at "nul".
    bytes += std::string("nul\0byte\r\n", 10);
    g.write("korvex.wfd/config/information_sites.ini", bytes);
    frmMain& w = editor();
    w.mnuFileLoadBrowseThis->trigger();
    // Byte 0xA0 appears as U+00A0: each byte is shown as one character. "name=a", the no-break
    // space and "b" make the 8 characters compared.
    EXPECT_EQ(w.ScriptText->document()->toRawText().left(8), QString::fromUtf8("name=a\u00A0b"));
    fake.boxAnswers = {box::Yes};
    w.mnuFileSaveCurrent->trigger();
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{overwriteQuestion("/korvex.wfd/config/information_sites.ini"), Saved}));
    // The question box and the report box are told apart by both style and title.
    EXPECT_EQ(fake.boxes[0].style, 36);
    EXPECT_EQ(fake.boxes[0].title, "Confirm Save.");
    EXPECT_EQ(fake.boxes[1].style, 64);
    EXPECT_EQ(fake.boxes[1].title, "Information.");
    // Every byte survives the load and save: the UTF-8 pair, 0x81, the control characters and the
    // NUL.
    EXPECT_EQ(g.read("korvex.wfd/config/information_sites.ini"), bytes);
}

// A script whose bytes happen to be valid UTF-8 is still the game's Windows-1252 text: shown
// and saved as such, so "\xC3\xA9" stays two bytes.
TEST_F(Saving, ScriptThatLooksLikeUtf8GoesBackByteForByte) {
    const std::string bytes = "execmodule=Jos\xC3\xA9\r\n";
    g.write("korvex.wfd/config/autoexec.ini", bytes);
    frmMain& w = editor();
    w.mnuFileLoadAutoexec->trigger();
    // "execmodule=Jos" is 14 characters. The two bytes after it appear as U+00C3 and U+00A9,
    // making 16 characters, rather than as one decoded "é".
    EXPECT_EQ(w.ScriptText->document()->toRawText().left(16), QString::fromUtf8("execmodule=Jos\u00C3\u00A9"));
    fake.boxAnswers = {box::Yes};
    w.mnuFileSaveCurrent->trigger();
    EXPECT_EQ(boxTexts().back(), Saved);
    EXPECT_EQ(g.read("korvex.wfd/config/autoexec.ini"), bytes);
}

TEST_F(Saving, OverwriteWithYesWritesTheEditedTextAndNoWritesNothing) {
    g.write("korvex.wfd/config/AutoExec.ini", "execmodule=webshelf\r\n");
    frmMain& w = editor();
    w.mnuFileLoadAutoexec->trigger();
    type("execmodule=tidyup");
    // With no answer scripted, the question is answered No, so the save is aborted and reported as
    // such.
    w.mnuFileSaveCurrent->trigger(); // unscripted: No
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{overwriteQuestion("/korvex.wfd/config/AutoExec.ini"), "Save aborted."}));
    // After No, the file still holds the loaded line and not the typed one.
    EXPECT_EQ(g.read("korvex.wfd/config/AutoExec.ini"), "execmodule=webshelf\r\n");

    fake.boxes.clear();
    fake.boxAnswers = {box::Yes};
    w.mnuFileSaveCurrent->trigger();
    EXPECT_EQ(boxTexts().back(), Saved);
    // The typed text ends up as a second CRLF-terminated line after the loaded one.
    EXPECT_EQ(g.read("korvex.wfd/config/AutoExec.ini"), "execmodule=webshelf\r\nexecmodule=tidyup\r\n");
    // Saving changes neither the state nor the title.
    EXPECT_TRUE(w.mnuFileSaveCurrent->isEnabled());
    EXPECT_EQ(fromUi(w.windowTitle()), "Korvex3.1 Script Administration Utillity - scripting.");
}

TEST_F(Saving, FailedOverwriteIsReportedAndNotCalledSaved) {
    g.write("korvex.wfd/config/servers.ini", "My Server\r\n#10.0.0.1:24711\r\n");
    frmMain& w = editor();
    w.mnuFileLoadServerList->trigger();
    // The file went away and a folder took its place.
    std::filesystem::remove(g.file("korvex.wfd/config/servers.ini"));
    std::filesystem::create_directories(g.file("korvex.wfd/config/servers.ini/x"));
    fake.boxAnswers = {box::Yes};
    w.mnuFileSaveCurrent->trigger();
    // Exactly two boxes: the question and the error. No "saved" report follows a failed write.
    ASSERT_EQ(fake.boxes.size(), 2u);
    EXPECT_EQ(fake.boxes[1].title, "error.");
    EXPECT_EQ(fake.boxes[1].style, 48);
    // The failed save leaves the folder in place rather than replacing it.
    EXPECT_TRUE(std::filesystem::is_directory(g.file("korvex.wfd/config/servers.ini")));
    EXPECT_EQ(w.ScriptText->isHidden(), false);
}

TEST_F(Saving, AServerSetWhoseNameHoldsStlIsSavedOverNotAsANewScript) {
    g.write("korvex.wfd/config/serversets/cup.stl.ini", "sv_name=Cup\r\n");
    frmMain& w = editor();
    // The file name contains ".stl", but it was opened from the server-set menu, so it counts as
    // an opened file.
    w.mnuFileLoadServerSetFile[0]->trigger();
    fake.boxAnswers = {box::Yes};
    w.mnuFileSaveCurrent->trigger();
    // No "Choose destination" dialog was opened. The save went through the overwrite question
    // shown below instead.
    EXPECT_EQ(w.saveTo(), nullptr);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{overwriteQuestion("/korvex.wfd/config/serversets/cup.stl.ini"), Saved}));
}

TEST_F(Saving, DialogIsSetUpFromTheKind) {
    struct Row {
        int kind;
        std::string name, folder;
        bool nameEditable, listsEditable;
    };
    // Each row gives a kind with its default name and folder, whether the name box can be edited,
    // and whether the drive and folder lists can be changed. Only kinds 1 and 7 take a typed name;
    // only the skin kinds 5 and 6 allow another folder.
    const std::vector<Row> rows{
        {0, "autoexec.ini", "korvex.wfd/config", false, false},
        {1, "my new ServerSet.ini", "korvex.wfd/config/serversets", true, false},
        {2, "information_sites.ini", "korvex.wfd/config", false, false},
        {3, "orn_functions.ini", "korvex.wfd/config", false, false},
        {4, "servers.ini", "korvex.wfd/config", false, false},
        {5, "Skindefinition.ini", "korvex.wfd/skins", false, true},
        {6, "Skininfo.ini", "korvex.wfd/skins", false, true},
        {7, "start My PlugIn.spi", "korvex.wfd/plugins", true, false},
    };
    frmMain& w = editor();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        frmSaveTo* d = newScriptSaveDialog(r.kind);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(fromUi(d->windowTitle()), "Choose destination for " + r.name);
        EXPECT_EQ(fromUi(d->Text1->text()), r.name);
        EXPECT_EQ(d->Text1->isEnabled(), r.nameEditable);
        EXPECT_EQ(d->Drive1->isEnabled(), r.listsEditable);
        EXPECT_EQ(d->Dir1->isEnabled(), r.listsEditable);
        EXPECT_EQ(d->Dir1->path(), g.file(r.folder));
        // The drive list always starts at the root "/" here.
        EXPECT_EQ(d->Drive1->drive(), "/");
        EXPECT_EQ(d->Command1->text(), "Okay");
        EXPECT_EQ(d->Command2->text(), "Cancel");
        // Cancel, then the deferred deletion, must leave the window with no dialog, so the next
        // kind starts fresh.
        d->Command2_Click();
        deletePending();
        EXPECT_EQ(w.saveTo(), nullptr);
    }
    // Setting up and cancelling the dialog never shows a box.
    EXPECT_TRUE(fake.boxes.empty());
}

TEST_F(Saving, DialogAsksSavesAndStaysNewForTheNextSave) {
    frmMain& w = editor();
    frmSaveTo* d = newScriptSaveDialog(7);
    ASSERT_NE(d, nullptr);
    // The name is set as text with "é". It reaches the question and the file name below as the
    // UTF-8 bytes "\xC3\xA9".
    d->Text1->setText("start Jos\u00e9.spi");

    // With no scripted answer the question gets No, so nothing is written and the dialog stays
    // open.
    d->Command1_Click(); // unscripted: No
    const std::string question = "Okay to save start Jos\xC3\xA9.spi to\r\n" + g.file("korvex.wfd/plugins") +
                                 "?\r\nAllready existing files are overwritten...";
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{question, "Save aborted."}));
    EXPECT_EQ(fake.boxes[0].style, 68);
    EXPECT_EQ(fake.boxes[0].title, "Confirm Save.");
    EXPECT_TRUE(d->isVisible());
    // Nothing was written into the plugins folder.
    EXPECT_TRUE(listFiles(g.file("korvex.wfd/plugins"), "*.*").empty());

    // Asking again brings the same dialog forward, the typed name kept.
    w.mnuFileSaveCurrent->trigger();
    // Asking to save again returns the same dialog object, not a new one.
    EXPECT_EQ(w.saveTo(), d);
    EXPECT_EQ(d->Text1->text(), QString::fromUtf8("start Jos\u00e9.spi"));

    fake.boxes.clear();
    fake.boxAnswers = {box::Yes};
    d->Command1_Click();
    EXPECT_EQ(boxTexts().back(), Saved);
    // The file takes the typed name in UTF-8 and holds exactly the editor's bytes.
    EXPECT_EQ(g.read("korvex.wfd/plugins/start Jos\xC3\xA9.spi"), editorBytes());
    deletePending();
    // A successful save deletes the dialog.
    EXPECT_EQ(w.saveTo(), nullptr);

    w.mnuFileSaveCurrent->trigger();
    ASSERT_NE(w.saveTo(), nullptr);
    // The script still counts as new, so the next save opens a fresh dialog with the kind's
    // default name.
    EXPECT_EQ(fromUi(w.saveTo()->Text1->text()), "start My PlugIn.spi");
}

TEST_F(Saving, TypedNamesThatAreNoPlainFileNameAreRefused) {
    editor();
    frmSaveTo* d = newScriptSaveDialog(1);
    ASSERT_NE(d, nullptr);
    // Covered here: parent steps, both slash kinds, an empty name, and "..". Each must be refused
    // before any question is asked.
    for (const char* name : {"../cup.ini", "sub/cup.ini", "a\\b.ini", "", ".."}) {
        SCOPED_TRACE(name);
        fake.boxes.clear();
        fake.boxAnswers = {box::Yes};
        d->Text1->setText(name);
        d->Command1_Click();
        // A single error box, with the error's number appended, shows that no overwrite question
        // came first.
        EXPECT_EQ(boxTexts(), std::vector<std::string>{errorBox("Bad file name or number", 52)});
        EXPECT_TRUE(d->isVisible());
    }
    // The config folder is checked as well, because "../cup.ini" would have landed there.
    EXPECT_TRUE(listFiles(g.file("korvex.wfd/config"), "*.*").empty());
    EXPECT_TRUE(listFiles(g.file("korvex.wfd/config/serversets"), "*.*").empty());
}

// The dialog from the keyboard: Return in the folder list opens the highlighted folder and saves
// nothing; Return elsewhere is "Okay"; Escape is "Cancel".
TEST_F(Saving, DialogWorksFromTheKeyboard) {
    std::filesystem::create_directories(g.file("korvex.wfd/skins/dark"));
    std::filesystem::create_directories(g.file("korvex.wfd/skins/light"));
    frmMain& w = editor();
    w.show();
    frmSaveTo* d = newScriptSaveDialog(6);
    ASSERT_NE(d, nullptr);
    d->Dir1->setFocus();
    // The test expects one Down to reach "dark" and two to reach "light", so the highlight starts
    // before the first subfolder.
    QTest::keyClick(d->Dir1, Qt::Key_Down);
    QTest::keyClick(d->Dir1, Qt::Key_Down);
    QTest::keyClick(d->Dir1, Qt::Key_Return);
    EXPECT_EQ(d->Dir1->path(), g.file("korvex.wfd/skins/light"));
    EXPECT_TRUE(fake.boxes.empty());
    EXPECT_TRUE(d->isVisible());
    QTest::keyClick(d->Dir1, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    // Escape cancelled the dialog, so nothing was saved into the folder that had been opened.
    EXPECT_FALSE(g.exists("korvex.wfd/skins/light/Skininfo.ini"));
    deletePending();

    fake.boxAnswers = {box::Yes};
    w.mnuFileSaveCurrent->trigger();
    ASSERT_NE(w.saveTo(), nullptr);
    d = w.saveTo();
    d->Dir1->setFocus();
    QTest::keyClick(d->Dir1, Qt::Key_Down);
    QTest::keyClick(d->Dir1, Qt::Key_Return);
    d->Drive1->setFocus();
    // Return outside the folder list acts as "Okay". With the Yes answer scripted above, it saves
    // into "dark".
    QTest::keyClick(d->Drive1, Qt::Key_Return);
    EXPECT_EQ(boxTexts().back(), Saved);
    EXPECT_EQ(g.read("korvex.wfd/skins/dark/Skininfo.ini"), editorBytes());
    EXPECT_FALSE(d->isVisible());
}

// Every name the file system takes can be written, by the dialog and over an opened file: 240 to
// 255 bytes, here with two-byte letters.
TEST_F(Saving, LongestLegalNamesAreWritten) {
    for (size_t bytes : {240u, 255u}) {
        SCOPED_TRACE(bytes);
        std::string name;
        while (name.size() + 4 + 2 <= bytes) name += "\xC3\xA9";
        name.append(bytes - 4 - name.size(), 'x');
        name += ".ini";
        ASSERT_EQ(name.size(), bytes);
        const std::string rel = "korvex.wfd/config/serversets/" + name;
        // The serversets folder is emptied, so the reopened window lists exactly one server-set
        // file: the one written below.
        for (const auto& e : std::filesystem::directory_iterator(g.file("korvex.wfd/config/serversets")))
            std::filesystem::remove(e.path());
        fake.boxes.clear();
        frmMain& w = editor();
        frmSaveTo* d = newScriptSaveDialog(1);
        ASSERT_NE(d, nullptr);
        d->Text1->setText(QString::fromStdString(name));
        fake.boxAnswers = {box::Yes};
        d->Command1_Click();
        EXPECT_EQ(boxTexts().back(), Saved);
        EXPECT_EQ(g.read(rel), editorBytes());

        // Opened from the menu, changed and saved over.
        fake.boxAnswers = {box::Yes};
        // The Yes answer is scripted in case closing the script asks a question.
        w.mnuFileCloseCurrent_Click();
        frmMain& again = editor();
        // The new window's menu shows the long name as its only server-set entry.
        ASSERT_EQ(again.mnuFileLoadServerSetFile.size(), 1u);
        again.mnuFileLoadServerSetFile[0]->trigger();
        type("sv_name=Long");
        fake.boxAnswers = {box::Yes};
        again.mnuFileSaveCurrent->trigger();
        EXPECT_EQ(boxTexts().back(), Saved);
        EXPECT_EQ(g.read(rel), editorBytes());
        // The saved file contains the newly typed line, so the save went over the long-named file.
        EXPECT_NE(g.read(rel).find("sv_name=Long\r\n"), std::string::npos);
    }
}

TEST_F(Saving, DialogReportsAFailedWriteAndStaysOpen) {
    // A folder stands where cup.ini would be written, so the write fails after Yes.
    std::filesystem::create_directories(g.file("korvex.wfd/config/serversets/cup.ini/x"));
    frmMain& w = editor();
    frmSaveTo* d = newScriptSaveDialog(1);
    ASSERT_NE(d, nullptr);
    d->Text1->setText("cup.ini");
    fake.boxAnswers = {box::Yes};
    d->Command1_Click();
    ASSERT_EQ(fake.boxes.size(), 2u);
    EXPECT_EQ(fake.boxes[1].title, "error.");
    EXPECT_TRUE(d->isVisible());
    // The dialog stays open and remains the window's destination dialog, so the user can try
    // another name.
    EXPECT_EQ(w.saveTo(), d);
}

TEST_F(Saving, DialogClosesWithItsScript) {
    frmMain& w = editor();
    newScriptSaveDialog(0);
    ASSERT_NE(w.saveTo(), nullptr);
    // Replaced by another new script.
    ASSERT_TRUE(w.NewScriptFromTemplate(4));
    deletePending();
    EXPECT_EQ(w.saveTo(), nullptr);

    w.mnuFileSaveCurrent->trigger();
    ASSERT_NE(w.saveTo(), nullptr);
    // The dialog that saving opens now carries the new script's default name, servers.ini.
    EXPECT_EQ(fromUi(w.saveTo()->Text1->text()), "servers.ini");
    fake.boxAnswers = {box::Yes};
    // Closing the current script, with Yes scripted for any question, also takes its dialog away.
    w.mnuFileCloseCurrent->trigger();
    deletePending();
    EXPECT_EQ(w.saveTo(), nullptr);
}

TEST_F(Saving, MissingSaveFolderIsReportedAndNoDialogOpens) {
    // With the kind's target folder gone, a dialog could not show it.
    std::filesystem::remove_all(g.file("korvex.wfd/config/serversets"));
    frmMain& w = editor();
    newScriptSaveDialog(1);
    EXPECT_EQ(w.saveTo(), nullptr);
    ASSERT_EQ(fake.boxes.size(), 1u);
    // The only box is the error; no dialog was created.
    EXPECT_EQ(fake.boxes[0].title, "error.");
}

TEST_F(Saving, SkinKindsMayBeSavedIntoAnotherFolder) {
    std::filesystem::create_directories(g.file("korvex.wfd/skins/dark"));
    g.write("korvex.wfd/skins/dark/skininfo.ini", "old\r\n");
    editor();
    frmSaveTo* d = newScriptSaveDialog(6);
    ASSERT_NE(d, nullptr);
    // A skin kind's folder list may be moved away from the default skins folder.
    d->Dir1->setPath(g.file("korvex.wfd/skins/dark"));
    fake.boxAnswers = {box::Yes};
    d->Command1_Click();
    // "Skininfo.ini" replaces the skin's skininfo.ini, as on a file system that ignores case.
    EXPECT_EQ(g.read("korvex.wfd/skins/dark/skininfo.ini"), editorBytes());
    // Only the one lower-case file remains, so no second file differing just in case was created.
    EXPECT_EQ(listFiles(g.file("korvex.wfd/skins/dark"), "*.*"), std::vector<std::string>{"skininfo.ini"});
}

} // namespace
} // namespace kx::quillroom
