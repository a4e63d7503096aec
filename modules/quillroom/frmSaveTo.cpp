/*
 * A save dialog that asks for a file name and a destination folder, then writes the main window's
 * script there. The constructor only builds the widgets and wires the buttons and the drive list.
 * Form_Load must run next: it sets the drive, folder and name, and which of them can be edited,
 * and returns false when the folder cannot be set, in which case the dialog should not open. Okay
 * checks the name, asks for confirmation, then saves through frmMain::writeScript. Okay is ignored
 * while a load or save runs.
 */
#include "frmSaveTo.h"

#include "frmMain.h"

#include "core/Files.h"
#include "core/RunError.h"
#include "core/Text.h"
#include "platform/Platform.h"
#include "shared/Boxes.h"
#include "shared/Ui.h"
#include "shared/widgets/LimitedTextBox.h"
#include "shared/widgets/DriveChange.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace kx::quillroom {

frmSaveTo::frmSaveTo(frmMain& main, SaveInputs inputs)
    : QWidget(&main, Qt::Window), main_(main), in_(std::move(inputs)) {
    setObjectName("frmSaveTo");
    // Every close, by Cancel or after a save, destroys the dialog, so nothing may use it after
    // close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Choose destination");
    Text1 = named(textBox(), "Text1");
    Text1->setParent(this); // first in the Tab order, as it stands first in the dialog
    Drive1 = named(new DriveListBox(this), "Drive1");
    Dir1 = named(new DirListBox(this), "Dir1");
    Command1 = named(new QPushButton("Okay", this), "Command1");
    Command2 = named(new QPushButton("Cancel", this), "Command2");
    auto* l = new QGridLayout(this);
    l->addWidget(Text1, 0, 0, 1, 2);
    l->addWidget(Drive1, 1, 0, 1, 2);
    l->addWidget(Dir1, 2, 0, 1, 2);
    l->addWidget(Command1, 3, 0);
    l->addWidget(Command2, 3, 1);
    resize(340, 380);
    connect(Drive1, &DriveListBox::driveChanged, this, [this] { Drive1_Change(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // Return is "Okay" except in the folder list, where it opens the highlighted folder.
    setDialogKeys(this, Command1, Command2);
}

bool frmSaveTo::Form_Load() {
    {
        // While the drive is set, driveChanged is held, so Drive1_Change does not move Dir1. The
        // braces release the hold before setPath puts Dir1 on the real folder.
        const QSignalBlocker hold(Drive1);
        Drive1->setDrive(driveOf(main_.korvexDir()));
    }
    try {
        Dir1->setPath(in_.folder);
    } catch (const RunError& e) {
        // A missing save folder: nothing to save into, so the dialog does not open.
        showError(e);
        return false;
    }
    Text1->setText(toUi(in_.defaultName));
    // For example "Choose destination for autoexec.ini".
    setWindowTitle(windowTitle() + " for " + toUi(in_.defaultName));
    Text1->setEnabled(in_.nameEditable);
    Drive1->setEnabled(in_.folderEditable);
    Dir1->setEnabled(in_.folderEditable);
    return true;
}

void frmSaveTo::Drive1_Change() { driveChange(*Drive1, *Dir1, "c:"); }

void frmSaveTo::Command1_Click() {
    // This stops a second write from starting on top of a load or save that is still running.
    if (main_.isLoading()) return;
    // A typed name becomes a file name as the user sees it, and one in this folder only.
    const std::string name = stripBreaks(fromUiName(Text1->text()));
    if (!isValidFileName(name)) {
        showError(RunError(err::BadFileName));
        return;
    }
    const std::string folder = Dir1->path();
    // Only box::Yes saves; any other answer, closing the box included, aborts.
    const int answer = platform().msgBox("Okay to save " + name + " to\r\n" + folder +
                                             "?\r\nAllready existing files are overwritten...",
                                         box::YesNo + box::Information, "Confirm Save.");
    if (answer != box::Yes) {
        platform().msgBox("Save aborted.", box::Information, "Information.");
        return;
    }
    try {
        // A false return means the main window was closed during the save, so the success box and
        // close() are skipped.
        if (!main_.writeScript(resolvePath(folder, name))) return;
    } catch (const RunError& e) {
        showError(e);
        return;
    }
    platform().msgBox("File has been saved.", box::Information, "Information.");
    close();
}

void frmSaveTo::Command2_Click() { close(); }

} // namespace kx::quillroom
