/*
 * Runs the docklet module: a hidden info window that owns a notification-area icon and the pop-up
 * menu the icon opens. start checks the command line, builds Form1 and calls Form_Load, which adds
 * the icon and fills the "launch serverset" submenu from the server set files; without an icon the
 * program ends. Icon notifications reach trayMouse, which shows the info window on a double click
 * or opens the menu on a right-button release, guarded by busy_ against notifications that arrive
 * while the menu runs. Menu items start the launcher, the game or a module; a server set item
 * first writes its file name into the Korvex settings and then starts the dedicated server module.
 * Every way out goes through unload, which removes the icon once and ends the program.
 */
#include "Form1.h"

#include "shared/Boxes.h"
#include "shared/KeyRules.h"
#include "shared/KorvexConfig.h"
#include "shared/Launch.h"
#include "shared/ModuleCommandLine.h"
#include "shared/Ui.h"
#include "shared/WindowRules.h"
#include "platform/Platform.h"
#include "core/Files.h"
#include "core/RunError.h"
#include "core/Text.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

namespace kx::docklet {

void start(const std::string& commandLine) {
    // checkModuleCommandLine yields the game directory or nothing; with nothing the program ends
    // here, before any window, menu or icon exists.
    const auto dir = checkModuleCommandLine(commandLine);
    if (!dir) platform().endProgram(0);
    // Lives as long as the module: unloading it ends the program.
    auto* form = new Form1(*dir);
    // Form_Load must follow construction: the constructor builds the menu that LoadServerSetMenu
    // fills, and only Form_Load puts the icon up.
    form->Form_Load();
}

namespace {

// The object name lets a list of the menu's entries show each item by its designed name; the
// caption is read as Latin-1.
QAction* menuItem(QMenu* menu, const char* name, const char* caption) {
    QAction* a = menu->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// Separators get names as well, so a list of the menu's entries shows them in their places.
QAction* separator(QMenu* menu, const char* name) {
    QAction* a = menu->addSeparator();
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace

// Builds the info window and the whole menu but adds no icon; the window stays hidden until the
// info item or a double click shows it.
Form1::Form1(std::string korvexDir, QWidget* parent) : QWidget(parent), korvexDir_(std::move(korvexDir)) {
    setObjectName("Form1");
    setWindowTitle("Korvex Docklet");
    setFont(namedFont("Verdana", 8));

    Label1 = named(plainLabel("Korvex Docklet"), "Label1");
    QFont title = namedFont("Verdana", 12, true);
    Label1->setFont(title);
    Image1 = named(new QLabel, "Image1");
    // The picture is read from TrayIconPath and scaled to 32 by 32 pixels, the size the label is
    // fixed to.
    Image1->setPixmap(QPixmap(QString::fromStdString(TrayIconPath)).scaled(32, 32));
    Image1->setFixedSize(32, 32);
    Label3 = named(plainLabel("Starts Korvex, the game and its modules"), "Label3");
    Label4 = named(plainLabel("from the notification area."), "Label4");
    Label5 = named(plainLabel("Part of the Korvex suite."), "Label5");
    Command1 = named(new QPushButton("&Ok"), "Command1");
    Command2 = named(new QPushButton("&Quit"), "Command2");

    auto* head = new QHBoxLayout;
    head->addWidget(Image1);
    head->addWidget(Label1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(head);
    outer->addWidget(Label3);
    outer->addWidget(Label4);
    outer->addWidget(Label5);
    outer->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // The info window: "&Ok" is its default, and Escape hides it as "&Ok" does (closing it
    // would end the module).
    setDialogKeys(this, Command1, Command1);

    // The hidden top-level menu "Menu": it only ever shows as the icon's pop-up.
    mnuMenu = named(new QMenu("Menu", this), "mnuMenu");
    // Items are added in the order the menu shows them, so the submenu lands as the eighth entry
    // counting separators.
    mnuStartKorvex = menuItem(mnuMenu, "mnuStartKorvex", "start korvex");
    mnuStartQF = menuItem(mnuMenu, "mnuStartQF", "start quellfort");
    mnuStartLine1 = separator(mnuMenu, "mnuStartLine1");
    mnuStartHost = menuItem(mnuMenu, "mnuStartHost", "host a game");
    mnuStartJoin = menuItem(mnuMenu, "mnuStartJoin", "join a game");
    mnuStartDedicated = menuItem(mnuMenu, "mnuStartDedicated", "dedicated server");
    mnuStartLine2 = separator(mnuMenu, "mnuStartLine2");
    mnuserversetlaunch = named(mnuMenu->addMenu("launch serverset"), "mnuserversetlaunch");
    // The submenu holds one item per server set file, so it is made to scroll rather than outgrow
    // the screen.
    makeScrollable(mnuserversetlaunch);
    mnuStartLine3 = separator(mnuMenu, "mnuStartLine3");
    mnuStartInfo = menuItem(mnuMenu, "mnuStartInfo", "info");
    mnuStartQuit = menuItem(mnuMenu, "mnuStartQuit", "quit");
    mnuStartLine4 = separator(mnuMenu, "mnuStartLine4");
    mnuCancel = menuItem(mnuMenu, "mnuCancel", "cancel");
    mnuServerSetReload = menuItem(mnuserversetlaunch, "mnuServerSetReload", "reload serverset");
    mnuServerSetLine1 = separator(mnuserversetlaunch, "mnuServerSetLine1");
    // Item 0 is made once and never deleted: LoadServerSetMenu only relabels and enables it, and
    // it stays disabled with this caption while no set is found. Its "index" property equals its
    // place in mnuToolsPlugIn, as for every later item.
    mnuToolsPlugIn.push_back(menuItem(mnuserversetlaunch, "mnuToolsPlugIn", "no serverset available"));
    mnuToolsPlugIn[0]->setProperty("index", 0);
    mnuToolsPlugIn[0]->setEnabled(false);
    connect(mnuToolsPlugIn[0], &QAction::triggered, this, [this] { mnuToolsPlugIn_Click(0); });

    connect(mnuStartKorvex, &QAction::triggered, this, [this] { mnuStartKorvex_Click(); });
    connect(mnuStartQF, &QAction::triggered, this, [this] { mnuStartQF_Click(); });
    connect(mnuStartHost, &QAction::triggered, this, [this] { mnuStartHost_Click(); });
    connect(mnuStartJoin, &QAction::triggered, this, [this] { mnuStartJoin_Click(); });
    connect(mnuStartDedicated, &QAction::triggered, this, [this] { mnuStartDedicated_Click(); });
    connect(mnuStartInfo, &QAction::triggered, this, [this] { mnuStartInfo_Click(); });
    connect(mnuStartQuit, &QAction::triggered, this, [this] { mnuStartQuit_Click(); });
    connect(mnuServerSetReload, &QAction::triggered, this, [this] { mnuServerSetReload_Click(); });
    // "cancel" has no action: choosing it only closes the menu.

    // At the pointer after a click on the icon; beside the icon when a key opened it.
    popUpMenu = [](QMenu* menu) { menu->exec(menuPosition(menu, platform().trayIconArea())); };
}

Form1::~Form1() {
    // unload clears iconAdded_ when it removes the icon, so a form destroyed after unloading does
    // not remove it a second time.
    if (iconAdded_) platform().trayRemove();
}

void Form1::Form_Load() {
    // The icon's notifications come back to trayMouse through this callback as message numbers.
    iconAdded_ = platform().trayAdd(TrayIconPath, TrayTip, [this](int message) { trayMouse(message); });
    // Without an icon the module could not be reached, so it writes one line to standard error and
    // ends with code 0 rather than showing a box.
    if (!iconAdded_) {
        std::fprintf(stderr, "%s: there is no notification area to show the docklet's icon in; the docklet ends.\n",
                     platform().programName().c_str());
        platform().endProgram(0);
    }
    LoadServerSetMenu();
}

void Form1::trayMouse(int message) {
    // Stored before the busy check, so a notification that is ignored is still what mouseMessage
    // reports.
    mouseMessage_ = message;
    // A notification that arrives while the menu or a box of an earlier one is open.
    if (busy_) return;
    // Set before the menu opens, because the menu's exec runs a nested event loop in which further
    // notifications are delivered and return at the check above.
    busy_ = true;
    struct ClearBusy {
        bool& flag;
        ~ClearBusy() { flag = false; }
    } clear{busy_};
    // What a choice throws is shown by the programs' guard of every handler, the flag cleared
    // on the way out; the module keeps running.
    if (message == tray::LeftDoubleClick)
        mnuStartInfo_Click();
    else if (message == tray::RightButtonUp)
        popUpMenu(mnuMenu);
}

void Form1::LoadServerSetMenu() {
    // Keeps mnuToolsPlugIn.size() == serverSetCount_ + 1: items 1..serverSetCount_ are deleted
    // from the back while item 0 stays. With four files the list ends as item 0 plus three new
    // actions and a count of 3; with none it is only the disabled item 0 and a count of 0.
    while (serverSetCount_ != 0) {
        // Deleting a QAction also takes it off the submenu; removing from the back keeps each
        // remaining item's "index" equal to its position.
        delete mnuToolsPlugIn[serverSetCount_];
        mnuToolsPlugIn.pop_back();
        --serverSetCount_;
        platform().doEvents();
    }
    // Item 0 is reset first, so a reload that finds no sets shows the placeholder instead of the
    // previous list's first caption.
    mnuToolsPlugIn[0]->setText("no serverset available");
    mnuToolsPlugIn[0]->setEnabled(false);
    // serverSets_ is what the click handler indexes, so it is replaced in the same pass as the
    // items built from it.
    serverSets_ = serverSetItems(listServerSets(korvexDir_));
    if (serverSets_.empty()) {
        platform().doEvents();
        return;
    }
    // The first set reuses item 0; captions pass through menuText, and the file name stays in
    // serverSets_ for the hand-over.
    mnuToolsPlugIn[0]->setText(menuText(serverSets_[0].caption));
    mnuToolsPlugIn[0]->setEnabled(true);
    for (size_t i = 1; i < serverSets_.size(); ++i) {
        const int index = static_cast<int>(i);
        // Parented to the submenu and given index i, so its click handler picks serverSets_[i].
        auto* a = new QAction(menuText(serverSets_[i].caption), mnuserversetlaunch);
        a->setObjectName("mnuToolsPlugIn");
        a->setProperty("index", index);
        mnuserversetlaunch->addAction(a);
        connect(a, &QAction::triggered, this, [this, index] { mnuToolsPlugIn_Click(index); });
        mnuToolsPlugIn.push_back(a);
    }
    serverSetCount_ = static_cast<int>(serverSets_.size()) - 1;
}

// Starts name.exe from the game directory with that directory as the working directory; a start
// that fails becomes one error box led by the failure text, and the module keeps running.
void Form1::startProgram(const std::string& name, const std::string& failure) {
    // "qfkorvex.exe" names the installed QFKorvex: the bare name is matched ignoring case too.
    const std::string asked = resolvePath(korvexDir_, name + ".exe");
    const std::string found = programFile(asked);
    // With no matching file the asked path is started anyway, so the failure box carries the
    // platform's own error, such as "File not found" with 53.
    const std::string& program = found.empty() ? asked : found;
    try {
        platform().startProcess(program, {}, korvexDir_, win::NormalFocus);
    } catch (const RunError& e) {
        showError(failure + CRLF + e.description(), e.number());
    }
}

// The launcher and the game run as programs of the game directory; the three module items go
// through moduleStart with the game directory instead.
void Form1::mnuStartKorvex_Click() { startProgram("qfkorvex", "Docklet was unable to start Korvex"); }
void Form1::mnuStartQF_Click() { startProgram("game", "Docklet was unable to start Quellfort"); }
void Form1::mnuStartHost_Click() { moduleStart(korvexDir_, "matchopener"); }
void Form1::mnuStartJoin_Click() { moduleStart(korvexDir_, "seatfinder"); }
void Form1::mnuStartDedicated_Click() { moduleStart(korvexDir_, "arenawarden"); }

// Shows the info window; its "&Ok" only hides it again.
void Form1::mnuStartInfo_Click() { bringUp(this); }

// "quit" ends the module the same way as "&Quit" and closing the info window.
void Form1::mnuStartQuit_Click() { unload(); }
void Form1::mnuServerSetReload_Click() { LoadServerSetMenu(); }

void Form1::mnuToolsPlugIn_Click(int index) {
    // The index is the item's place in both mnuToolsPlugIn and serverSets_; item 0 while the list
    // is empty falls outside serverSets_ and does nothing.
    if (index < 0 || index >= static_cast<int>(serverSets_.size())) return; // the disabled item 0
    platform().msgBox(numText(static_cast<long long>(mnuToolsPlugIn.size())), box::OkOnly, "");
    // The file the item was made from, whole: "cup.final.ini", never "cup.ini".
    try {
        // The setting holds the full file name, with capitals and extension as found, e.g.
        // "North.INI".
        saveKorvexSetting(setting::LoadServerSet, serverSets_[static_cast<size_t>(index)].fileName);
    } catch (const RunError& e) {
        // Without the hand-over the module would not launch the set: it is not started.
        showError(e.description() + " (settings Korvex.ini)", e.number());
        return;
    }
    // Reached only when the setting was saved, so the module is never started without the set's
    // name handed over.
    moduleStart(korvexDir_, "arenawarden");
}

// Only hides: the icon stays and the module runs on.
void Form1::Command1_Click() { hide(); }
void Form1::Command2_Click() { unload(); }

void Form1::closeEvent(QCloseEvent* event) {
    // The close is accepted and then turned into the module's end, the same as "&Quit".
    event->accept();
    unload();
}

// The one way out for every exit: iconAdded_ is cleared before the icon is removed, so the
// destructor does not remove it again, then the window hides and the program ends with code 0.
void Form1::unload() {
    if (iconAdded_) {
        iconAdded_ = false;
        platform().trayRemove();
    }
    hide();
    platform().endProgram(0);
}

} // namespace kx::docklet
