/*
 * The main window of the script editor: it builds menus of the plug-in, serverset, skin and
 * configuration files under the korvex folder, loads a chosen file or a three-part template into
 * the ScriptEdit, and writes the script back. Every load and save runs between beginBusy and
 * endBusy (loads through beginLoad and endLoad), which hold the menus and make the editor
 * read-only. File reads and writes run on a std::async worker while the window serves its events
 * every 15 ms. A close during that time sets closedWhileLoading_, which stops the read and the
 * slice-wise append, and endBusy then resets the editor and may delete the window. SetEditState
 * switches the menus between idle (1) and editing (0).
 */
#include "frmMain.h"

#include "frmAbout.h"
#include "frmSaveTo.h"
#include "frmScripts.h"
#include "ScriptEdit.h"

#include "core/Files.h"
#include "core/RunError.h"
#include "core/Text.h"
#include "platform/Platform.h"
#include "shared/Boxes.h"
#include "shared/KorvexConfig.h"
#include "shared/Launch.h"
#include "shared/ModuleCommandLine.h"
#include "shared/PlugInScript.h"
#include "shared/ServerSetNames.h"
#include "shared/SkinFolders.h"
#include "shared/Ui.h"
#include "shared/WindowRules.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTextCursor>
#include <QTextDocument>

#include <chrono>
#include <future>
#include <memory>

namespace kx::quillroom {

namespace {
// Green marks template header text (ColourScriptText mode 0); Black is used for loaded text, the
// template body and typed text.
const QColor Green(0, 128, 0);
const QColor Black(0, 0, 0);

// The caption is read as Latin-1; the object name lets the action be found by name.
QAction* item(QMenu* menu, const char* name, const char* caption) {
    QAction* a = menu->addAction(QString::fromLatin1(caption));
    a->setObjectName(name);
    return a;
}

QAction* separator(QMenu* menu, const char* name) {
    QAction* a = menu->addSeparator();
    a->setObjectName(name);
    return a;
}

// The name goes on the menu action as well, since enabling the submenu is done through its
// menuAction (see SetEditState and beginBusy).
QMenu* submenu(QMenu* menu, const char* name, const QString& caption) {
    QMenu* m = menu->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
}
} // namespace

// The order matters: ReadConfigValues must run before the skin submenu title is completed, since
// skinName_ comes from the configuration.
frmMain::frmMain(const std::string& korvexDir, QWidget* parent) : QMainWindow(parent), korvexDir_(korvexDir) {
    setObjectName("frmMain");
    setWindowTitle(toUi(AppTitle));

    auto* area = new QWidget(this);
    setCentralWidget(area);
    ScriptText = named(new ScriptEdit(area), "ScriptText");
    ScriptText->setFont(namedFont("Lucida Console", 10));
    ScriptText->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The editor stays hidden until openScriptFile or NewScriptFromTemplate has loaded a script
    // into it.
    ScriptText->hide();

    mnuFile = named(menuBar()->addMenu("File"), "mnuFile");
    mnuFileLoad = submenu(mnuFile, "mnuFileLoad", "Load Script");
    mnuFileLoadPlugIn = submenu(mnuFileLoad, "mnuFileLoadPlugIn", "Korvex3 PlugIn");
    mnuFileLoadServerSet = submenu(mnuFileLoad, "mnuFileLoadServerSet", "ZIV ServerSet");
    makeScrollable(mnuFileLoadPlugIn);
    makeScrollable(mnuFileLoadServerSet);
    // The caption ends with an open quote; the skin name and the closing quote are added once the
    // configuration has been read.
    mnuFileLoadCurrentSkin = submenu(mnuFileLoad, "mnuFileLoadCurrentSkin", "Current Skin '");
    mnuFileLoadCurrentSkinInformation =
        item(mnuFileLoadCurrentSkin, "mnuFileLoadCurrentSkinInformation", "Skin Information");
    mnuFileLoadCurrentSkinDefinition =
        item(mnuFileLoadCurrentSkin, "mnuFileLoadCurrentSkinDefinition", "Skin Definition");
    mnuFileLoadAutoexec = item(mnuFileLoad, "mnuFileLoadAutoexec", "Autoexecution File");
    mnuFileLoadBrowseThis = item(mnuFileLoad, "mnuFileLoadBrowseThis", "BrowseThis File");
    mnuFileLoadServerList = item(mnuFileLoad, "mnuFileLoadServerList", "ServerList File");
    mnuFileLoadFunctions = item(mnuFileLoad, "mnuFileLoadFunctions", "Functions File");
    mnuCreateNew = item(mnuFile, "mnuCreateNew", "Create New Script");
    mnuFileLine1 = separator(mnuFile, "mnuFileLine1");
    mnuFileSaveCurrent = item(mnuFile, "mnuFileSaveCurrent", "Save Current Script");
    mnuFileCloseCurrent = item(mnuFile, "mnuFileCloseCurrent", "Close Current Script");
    mnuFileLine2 = separator(mnuFile, "mnuFileLine2");
    mnuFileQuit = item(mnuFile, "mnuFileQuit", "Quit");
    mnuHelp = named(menuBar()->addMenu("?"), "mnuHelp");
    mnuHelpAbout = item(mnuHelp, "mnuHelpAbout", "About");
    mnuHelpLine1 = separator(mnuHelp, "mnuHelpLine1");
    mnuHelpScripting = item(mnuHelp, "mnuHelpScripting", "Korvex Help - Scripting");

    connect(mnuFileLoadCurrentSkinInformation, &QAction::triggered, this,
            [this] { mnuFileLoadCurrentSkinInformation_Click(); });
    connect(mnuFileLoadCurrentSkinDefinition, &QAction::triggered, this,
            [this] { mnuFileLoadCurrentSkinDefinition_Click(); });
    connect(mnuFileLoadAutoexec, &QAction::triggered, this, [this] { mnuFileLoadAutoexec_Click(); });
    connect(mnuFileLoadBrowseThis, &QAction::triggered, this, [this] { mnuFileLoadBrowseThis_Click(); });
    connect(mnuFileLoadServerList, &QAction::triggered, this, [this] { mnuFileLoadServerList_Click(); });
    connect(mnuFileLoadFunctions, &QAction::triggered, this, [this] { mnuFileLoadFunctions_Click(); });
    connect(mnuCreateNew, &QAction::triggered, this, [this] { mnuCreateNew_Click(); });
    connect(mnuFileSaveCurrent, &QAction::triggered, this, [this] { mnuFileSaveCurrent_Click(); });
    connect(mnuFileCloseCurrent, &QAction::triggered, this, [this] { mnuFileCloseCurrent_Click(); });
    connect(mnuFileQuit, &QAction::triggered, this, [this] { mnuFileQuit_Click(); });
    connect(mnuHelpAbout, &QAction::triggered, this, [this] { mnuHelpAbout_Click(); });
    connect(mnuHelpScripting, &QAction::triggered, this, [this] { mnuHelpScripting_Click(); });

    resize(twips(9600), twips(7200));
    // Main, after the window is loaded.
    ArrangeEditor();
    ListPlugIns();
    ListServerSets();
    ReadConfigValues();
    // With no readable configuration skinName_ is empty, so the caption ends with two quotes.
    mnuFileLoadCurrentSkin->setTitle(mnuFileLoadCurrentSkin->title() + menuText(skinName_) + "'");
    scripts_ = new frmScripts(*this);
    // 1 is the idle state: loading, creating and quitting are offered; saving and closing are not.
    SetEditState(1);
}

frmScripts* frmMain::scripts() const { return scripts_; }
frmSaveTo* frmMain::saveTo() const { return saveTo_; }
frmAbout* frmMain::about() const { return about_; }

// Without a usable folder on the command line the program ends. The window deletes itself on close
// unless closeEvent defers that during a load.
frmMain* startModule(const std::string& commandLine) {
    const auto dir = checkModuleCommandLine(commandLine);
    if (!dir) platform().endProgram(0);
    auto* w = new frmMain(*dir);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

// --- start-up ----------------------------------------------------------------------------------

void frmMain::fileArray(QMenu* menu, std::vector<QAction*>& items, const char* name, const std::string& folder,
                        const std::string& pattern, bool (*usable)(const std::string&), const char* emptyCaption,
                        void (frmMain::*handler)(int)) {
    // Names the worker or the folder listing rejects are left out, so a listed item opens
    // something the kind's rule accepts.
    std::vector<std::string> files;
    try {
        // Only the names the kind's shared rule takes: what is listed opens.
        for (auto& f : listFiles(resolvePath(korvexDir_, folder), pattern))
            if (usable(f)) files.push_back(std::move(f));
    } catch (const RunError&) {
        // An unreadable folder lists like an empty one.
    }
    // An empty list still gets one disabled item with no data; openArrayItem ignores an item whose
    // data is empty.
    if (files.empty()) {
        QAction* a = item(menu, name, emptyCaption);
        a->setEnabled(false);
        items.push_back(a);
        return;
    }
    for (const auto& f : files) {
        // The index is the item's position in items, so openArrayItem finds this same action with
        // items[index] and opens the name stored in its data.
        const int index = static_cast<int>(items.size());
        QAction* a = menu->addAction(menuText(menuCaption(f)));
        a->setObjectName(name);
        // The item opens the file it was made from, whatever dots its name holds.
        a->setData(QByteArray::fromStdString(f));
        connect(a, &QAction::triggered, this, [this, handler, index] { (this->*handler)(index); });
        items.push_back(a);
    }
}

void frmMain::ListPlugIns() {
    fileArray(mnuFileLoadPlugIn, mnuToolsPlugIn, "mnuToolsPlugIn", "korvex.wfd/plugins", "*.spi", isUsablePlugInName,
              "no PlugIn available", &frmMain::mnuToolsPlugIn_Click);
}

void frmMain::ListServerSets() {
    fileArray(mnuFileLoadServerSet, mnuFileLoadServerSetFile, "mnuFileLoadServerSetFile",
              "korvex.wfd/config/serversets", "*.ini",
              [](const std::string& name) { return isUsableServerSetName(name, false); }, "no serverset available",
              &frmMain::mnuFileLoadServerSetFile_Click);
}

// readConfig is asked for the two keys only; a key missing from the result leaves its member
// unchanged.
void frmMain::ReadConfigValues() {
    try {
        const auto values = readConfig(korvexDir_, keyRule(10), {cfgkey::PlayerName, cfgkey::UsedSkin});
        if (auto it = values.find(cfgkey::PlayerName); it != values.end()) playerName_ = it->second;
        if (auto it = values.find(cfgkey::UsedSkin); it != values.end()) skinName_ = it->second;
    } catch (const RunError&) {
        // No korvex.cfg (or none readable): both values stay empty and the editor still works.
    }
}

// --- layout and state ----------------------------------------------------------------------------

void frmMain::ArrangeEditor() {
    // resizeEvent can reach here, so the editor pointer is checked first.
    if (!ScriptText) return;
    const QSize outer = frameGeometry().size();
    ScriptText->move(twips(-10), ScriptText->y());
    ScriptText->move(ScriptText->x(), twips(-10));
    // A size that would be negative in a very small window is skipped.
    const int w = outer.width() - twips(90);
    if (w >= 0) ScriptText->resize(w, ScriptText->height());
    const int h = outer.height() - twips(760);
    if (h >= 0) ScriptText->resize(ScriptText->width(), h);
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    ArrangeEditor();
}

// Any state other than 0 or 1 is ignored. Idle (1) enables Load, Create New and Quit; editing (0)
// enables Save and Close.
void frmMain::SetEditState(int state) {
    if (state != 0 && state != 1) return;
    const bool idle = state == 1;
    mnuFileLoad->menuAction()->setEnabled(idle);
    mnuCreateNew->setEnabled(idle);
    mnuFileQuit->setEnabled(idle);
    mnuFileSaveCurrent->setEnabled(!idle);
    mnuFileCloseCurrent->setEnabled(!idle);
    // A chooser left open must not replace the script now being edited.
    if (!idle && scripts_) scripts_->hide();
}

// --- loading -------------------------------------------------------------------------------------

std::vector<std::string> readScriptFile(const std::string& path, const Placeholders& codes, OtherCodes other,
                                        const std::atomic<bool>* stop) {
    // Example with a 2.5 MiB file: the first slice ends after the first LF at or beyond byte
    // 1,048,576, the second likewise from there, and the rest is taken whole. Every slice but the
    // last ends on a line feed, so no line is split between two slices. A stop is checked before
    // each slice, and the partial result is dropped by readServing.
    const std::string bytes = readFile(path);
    // Split and filled a slice at a time, each ending after a line feed, so that a window closed
    // during the load of a large file waits for one slice, not for the whole file.
    constexpr size_t kSlice = 1 << 20;
    std::vector<std::string> lines;
    for (size_t start = 0; start < bytes.size();) {
        if (stop && *stop) break;
        const size_t lf = start + kSlice < bytes.size() ? bytes.find('\n', start + kSlice) : std::string::npos;
        const size_t end = lf == std::string::npos ? bytes.size() : lf + 1;
        auto slice = fillPlaceholders(splitLines(bytes.substr(start, end - start)), codes, other);
        // The first slice is moved in whole; later ones are moved onto the end.
        if (lines.empty()) lines = std::move(slice);
        else lines.insert(lines.end(), std::make_move_iterator(slice.begin()), std::make_move_iterator(slice.end()));
        start = end;
    }
    return lines;
}

bool LoadScriptText(ScriptEdit& editor, const std::vector<std::string>& lines, int append,
                    const std::function<bool()>& serve) {
    // Only append 0 clears the editor; the callers pass -1 to add after what is already there.
    if (append == 0) editor.clear();
    QTextCharFormat plain;
    plain.setForeground(Black);
    return editor.appendLines(lines, plain, serve);
}

// The title comes from the kind last chosen; while kind_ is not yet a valid kind it is empty.
Placeholders frmMain::codes() const {
    // Before the first choice in the chooser "%1" inserts nothing.
    const std::string title = isKind(kind_) ? scriptKinds()[static_cast<size_t>(kind_)].title : "";
    return {title, playerName_, timeAndDateText(platform().now())};
}

// Each held action's current enabled state is saved, so endBusy puts back exactly what was there
// before, whatever state the editor was in.
void frmMain::beginBusy() {
    loading_ = true;
    closedWhileLoading_ = false;
    // Nothing may load, save, close or change the script while it comes in or goes out; the
    // menus say so.
    heldMenus_.clear();
    for (QAction* a : {mnuFileLoad->menuAction(), mnuCreateNew, mnuFileSaveCurrent, mnuFileCloseCurrent, mnuFileQuit}) {
        heldMenus_.emplace_back(a, a->isEnabled());
        a->setEnabled(false);
    }
    ScriptText->setReadOnly(true);
}

// Returns true while the window stays open. After a close during the busy time it returns false,
// resets the editor to the idle state and deletes the window later if closeEvent deferred its
// deletion; callers then touch nothing more and show no message.
bool frmMain::endBusy() {
    loading_ = false;
    for (auto& [a, enabled] : heldMenus_) a->setEnabled(enabled);
    ScriptText->setReadOnly(false);
    if (!closedWhileLoading_) return true;
    ScriptText->hide();
    ScriptText->clear();
    scriptPath_.reset();
    newScript_ = false;
    SetEditState(1);
    if (deleteAfterLoad_) deleteLater();
    return false;
}

void frmMain::beginLoad() {
    beginBusy();
    if (scripts_) scripts_->hide();
    // Nothing loaded is recorded for undo; endLoad turns recording back on.
    ScriptText->document()->setUndoRedoEnabled(false);
}

bool frmMain::endLoad() {
    // Undo begins with the user's first change: it cannot take the loaded text away.
    ScriptText->document()->setUndoRedoEnabled(true);
    return endBusy();
}

bool frmMain::writeScript(const std::string& path) {
    beginBusy();
    // The text is taken in slices while the window serves its events; a worker turns it into
    // file lines and writes them, the window still serving. A save the user confirmed is carried
    // through: a close meanwhile ends the module only after it, so the file is never left
    // without the text the user chose to save.
    QString text;
    // This serve always returns true, so a close does not cut the collected text short.
    ScriptText->scriptText(text, [] {
        QCoreApplication::processEvents();
        return true;
    });
    std::optional<RunError> failed;
    // Taking path by reference is sound because the loop below waits until the job is ready before
    // the function returns.
    auto job = std::async(std::launch::async,
                          [&path, text = std::move(text)] { writeLinesAtomic(path, scriptLines(text)); });
    while (job.wait_for(std::chrono::milliseconds(15)) != std::future_status::ready) QCoreApplication::processEvents();
    try {
        // get rethrows a RunError the worker raised while converting or writing.
        job.get();
    } catch (const RunError& e) {
        failed = e;
    }
    // A failure is said even after a close: the user would not learn otherwise that the file
    // was not saved.
    const bool open = endBusy();
    // The error is thrown only after endBusy, so menus and the editor are released on failure too.
    if (failed) throw *failed;
    return open;
}

// serve returns false once the window was closed, and appendLines stops at its next slice and
// returns false.
bool frmMain::load(const std::vector<std::string>& lines, int append) {
    return LoadScriptText(*ScriptText, lines, append, [this] {
        QCoreApplication::processEvents();
        return !closedWhileLoading_;
    });
}

void frmMain::closeEvent(QCloseEvent* event) {
    // The base handler accepts the close; the rest matters only while loading_ is set.
    QMainWindow::closeEvent(event);
    if (!loading_) return;
    // The load below this event stops at its next slice; the window is deleted after that.
    closedWhileLoading_ = true;
    if (testAttribute(Qt::WA_DeleteOnClose)) {
        // The attribute is cleared so the window is not deleted while the call that loads into it
        // is still running; endBusy calls deleteLater instead.
        setAttribute(Qt::WA_DeleteOnClose, false);
        deleteAfterLoad_ = true;
    }
}

void frmMain::scriptReplaced() {
    // The save dialog belongs to the script it was opened for.
    if (saveTo_) saveTo_->close();
}

// The stop flag is shared by pointer so it outlives this frame for the worker. A read that
// finished after a close still yields nullopt, which callers treat as closed, not as an error.
std::optional<std::vector<std::string>> frmMain::readServing(const std::string& path, const Placeholders& fill,
                                                             OtherCodes other) {
    // A worker reads while the window serves its events, so that a file of any size leaves it
    // responsive. A window closed meanwhile stops the read at its next slice.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    auto job = std::async(std::launch::async,
                          [path, fill, other, stop] { return readScriptFile(path, fill, other, stop.get()); });
    while (job.wait_for(std::chrono::milliseconds(15)) != std::future_status::ready) {
        QCoreApplication::processEvents();
        // Setting stop makes readScriptFile break before its next slice.
        if (closedWhileLoading_) stop->store(true);
    }
    // get rethrows a RunError raised by readFile in the worker.
    auto lines = job.get();
    if (closedWhileLoading_) return std::nullopt;
    return lines;
}

void frmMain::openScriptFile(const std::string& relativePath) {
    // A second load while one is running is ignored.
    if (loading_) return;
    beginLoad();
    std::optional<std::string> recorded;
    bool loaded = false;
    try {
        const std::string full = resolvePath(korvexDir_, relativePath);
        // The three codes are filled in every load; a line with another code stays whole.
        const auto lines = readServing(full, codes(), OtherCodes::Keep);
        recorded = FindScriptPath(korvexDir_, full);
        // A file read whole but for which FindScriptPath gives no path is refused before the
        // editor is touched.
        if (lines && !recorded) throw RunError(err::BadFileName);
        if (lines) {
            scriptReplaced();
            loaded = load(*lines, 0);
        }
    } catch (const RunError& e) {
        // After a close no error is shown; endLoad has already reset the window.
        if (endLoad()) showError(e);
        return;
    }
    // loaded is false when the append stopped because of a close; the editor then keeps whatever
    // endBusy left.
    if (!endLoad() || !loaded) return;
    // The caret goes back to the start of the freshly loaded text.
    ScriptText->setTextCursor(QTextCursor(ScriptText->document()));
    scriptPath_ = recorded;
    newScript_ = false;
    setWindowTitle(toUi(AppTitle + EditingSuffix));
    SetEditState(0);
    ScriptText->show();
    focusFirstControl(this); // the first keys typed go into the script
}

// A kind out of range falls back to the last chosen kind_; if that is not valid either,
// InvalidCall is shown.
bool frmMain::NewScriptFromTemplate(int kind) {
    if (loading_) return false;
    const int k = isKind(kind) ? kind : kind_;
    if (!isKind(k)) {
        showError(RunError(err::InvalidCall));
        return false;
    }
    const ScriptKind& sk = scriptKinds()[static_cast<size_t>(k)];
    // All three files are read before the editor is touched.
    beginLoad();
    // The parts are the common header, the kind's header and the body; a nullopt means the window
    // was closed and stops the reads.
    std::optional<std::vector<std::string>> parts[3];
    std::string bodyPath;
    try {
        const std::string folder = resolvePath(korvexDir_, TemplateFolder);
        const Placeholders fill{sk.title, playerName_, timeAndDateText(platform().now())};
        bodyPath = resolvePath(folder, sk.templateFile);
        const std::string paths[3] = {resolvePath(folder, "header/" + CommonHeader),
                                      resolvePath(folder, std::string("header/") + sk.headerFile), bodyPath};
        for (int i = 0; i < 3; ++i)
            if (!(parts[i] = readServing(paths[i], fill, OtherCodes::Drop))) break;
    } catch (const RunError& e) {
        // Nothing is shown of a template that could not be read whole.
        if (endLoad()) showError(e);
        return false;
    }
    // The body exists only if all three reads completed without a close.
    bool loaded = parts[2].has_value();
    if (loaded) {
        kind_ = k;
        scriptReplaced();
        // Both headers are loaded and coloured green together, then the body is appended and
        // coloured black from headerLength_ onward.
        loaded = load(*parts[0], 0) && load(*parts[1], -1);
        if (loaded) ColourScriptText(0);
        loaded = loaded && load(*parts[2], -1);
        if (loaded) ColourScriptText(1);
    }
    if (!endLoad() || !loaded) return false;
    scriptPath_ = FindScriptPath(korvexDir_, bodyPath);
    newScript_ = true;
    setWindowTitle(toUi(AppTitle + EditingSuffix));
    ScriptText->show();
    focusFirstControl(this);
    return true;
}

// Mode 0 colours the whole document green and records its end as headerLength_; mode 1 colours
// black from headerLength_ to the end. Other modes change no colour but still reset the caret and
// the typing format.
void frmMain::ColourScriptText(int mode) {
    QTextDocument* doc = ScriptText->document();
    QTextCursor c(doc);
    QTextCharFormat f;
    if (mode == 0) {
        c.select(QTextCursor::Document);
        f.setForeground(Green);
        c.mergeCharFormat(f);
        // Example: two headers loaded as 300 characters give headerLength_ 300, and the body
        // starts black at position 300.
        headerLength_ = c.selectionEnd();
    } else if (mode == 1) {
        c.movePosition(QTextCursor::End);
        // headerLength_ is clamped so a shorter document still yields a valid cursor position.
        c.setPosition(std::min(headerLength_, c.position()), QTextCursor::MoveAnchor);
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        f.setForeground(Black);
        c.mergeCharFormat(f);
    }
    QTextCursor caret(doc);
    caret.setPosition(0);
    ScriptText->setTextCursor(caret);
    // Typed text starts black even where the caret sits in the green header.
    QTextCharFormat typing = ScriptText->currentCharFormat();
    typing.setForeground(Black);
    ScriptText->setCurrentCharFormat(typing);
}

// The lines to save come from the editor's save text, with shown-only breaks joined again.
std::vector<std::string> frmMain::scriptFileLines() const { return scriptLines(ScriptText->scriptText()); }

// --- menu handlers -------------------------------------------------------------------------------

void frmMain::openArrayItem(const std::vector<QAction*>& items, int index, const std::string& folder) {
    // An index out of range or an item without data opens nothing.
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    const std::string file = items[static_cast<size_t>(index)]->data().toByteArray().toStdString();
    if (file.empty()) return; // the "none available" item
    openScriptFile(folder + "/" + file);
}

void frmMain::mnuToolsPlugIn_Click(int index) { openArrayItem(mnuToolsPlugIn, index, "korvex.wfd/plugins"); }

void frmMain::mnuFileLoadServerSetFile_Click(int index) {
    openArrayItem(mnuFileLoadServerSetFile, index, "korvex.wfd/config/serversets");
}

void frmMain::openSkinFile(const std::string& file) {
    // The skin name comes from korvex.cfg: it must name one folder of the skins folder, by the
    // rule the skin chooser lists and the launcher applies skins with.
    if (!isUsableSkinName(skinName_)) {
        showError(RunError(err::BadFileName));
        return;
    }
    openScriptFile("korvex.wfd/skins/" + skinName_ + "/" + file);
}

void frmMain::mnuFileLoadCurrentSkinInformation_Click() { openSkinFile("skininfo.ini"); }
void frmMain::mnuFileLoadCurrentSkinDefinition_Click() { openSkinFile("skindefinition.ini"); }
void frmMain::mnuFileLoadAutoexec_Click() { openScriptFile("korvex.wfd/config/autoexec.ini"); }
void frmMain::mnuFileLoadBrowseThis_Click() { openScriptFile("korvex.wfd/config/information_sites.ini"); }
void frmMain::mnuFileLoadServerList_Click() { openScriptFile("korvex.wfd/config/servers.ini"); }
void frmMain::mnuFileLoadFunctions_Click() { openScriptFile("korvex.wfd/config/orn_functions.ini"); }

void frmMain::mnuCreateNew_Click() {
    if (loading_) return;
    bringUp(scripts_);
}

// writeScript returning false means the window was closed during the save, so no success message
// follows.
void frmMain::SaveScriptOverwrite(const std::string& relativePath) {
    const int answer = platform().msgBox("This will save your Script and overwrite\r\nthe allready existing one.\r\n\r\n"
                                         "Ok, to save to " + relativePath + "?",
                                         box::YesNo + box::Question, "Confirm Save.");
    if (answer != box::Yes) {
        platform().msgBox("Save aborted.", box::Information, "Information.");
        return;
    }
    try {
        if (!writeScript(resolvePath(korvexDir_, relativePath))) return;
    } catch (const RunError& e) {
        showError(e);
        return;
    }
    platform().msgBox("File has been saved.", box::Information, "Information.");
}

void frmMain::mnuFileSaveCurrent_Click() {
    if (loading_) return;
    // A new script has no file yet: the save dialog chooses where it goes.
    if (newScript_) {
        // A dialog already closed (its deletion pending) is not brought back.
        if (!saveTo_ || !saveTo_->isVisible()) {
            // kind_ is valid here, since newScript_ is set true only after NewScriptFromTemplate
            // has stored a valid kind.
            const ScriptKind& k = scriptKinds()[static_cast<size_t>(kind_)];
            SaveInputs in{k.defaultName, resolvePath(korvexDir_, k.saveFolder), k.nameEditable, k.folderEditable};
            auto* d = new frmSaveTo(*this, in);
            // When Form_Load fails, the dialog is deleted and nothing is shown.
            if (!d->Form_Load()) {
                delete d;
                return;
            }
            saveTo_ = d;
        }
        bringUp(saveTo_);
        return;
    }
    if (!scriptPath_) {
        // Never over some other file.
        showError(RunError(err::BadFileName));
        return;
    }
    SaveScriptOverwrite(*scriptPath_);
}

void frmMain::mnuFileCloseCurrent_Click() {
    if (loading_) return;
    const int answer = platform().msgBox(
        "Don't forget to save your changes...\r\nAre you sure that you want to close this script?",
        box::YesNo + box::Question, "Question.");
    if (answer != box::Yes) return;
    // The save dialog is closed along with the script it was opened for.
    scriptReplaced();
    ScriptText->hide();
    ScriptText->clear();
    scriptPath_.reset();
    newScript_ = false;
    SetEditState(1);
    setWindowTitle(toUi(AppTitle));
}

// Quit goes through closeEvent, which defers deletion during a load.
void frmMain::mnuFileQuit_Click() { close(); }

void frmMain::mnuHelpAbout_Click() {
    // The About window is made once and brought up again on later clicks.
    if (!about_) about_ = new frmAbout(this);
    bringUp(about_);
}

void frmMain::mnuHelpScripting_Click() {
    startURL(localFileUrl(resolvePath(korvexDir_, "korvex.wfd/helpfiles/scriptingqfs/script_index.htm")));
}

} // namespace kx::quillroom
