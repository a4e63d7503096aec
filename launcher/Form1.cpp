/*
 * Builds the launcher's main window: skin picture places above and below four buttons, each of
 * which pops up one submenu of a menu that is never shown as a bar. Menu items reach their handler
 * methods through item and arrayItem, which wrap a member-function pointer in a lambda. The two
 * menu arrays keep their disabled item 0 from construction and grow or shrink only at the end. An
 * event filter turns the buttons' focus and mouse-move events into their GotFocus, LostFocus and
 * MouseMove handlers, so hovering focuses a button and the focused one is drawn bold. Handlers
 * start modules, files, folders or processes and catch RunError; closing the window runs
 * TerminateMe, which ends the program.
 */
#include "Form1.h"

#include "Form6.h"
#include "Form7.h"
#include "Launcher.h"
#include "PlugIns.h"
#include "ScreenShots.h"
#include "WebSites.h"

#include "core/Files.h"
#include "shared/KeyRules.h"
#include "shared/Launch.h"
#include "platform/Platform.h"
#include "core/Text.h"
#include "shared/Ui.h"
#include "shared/WindowRules.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx::launcher {

namespace {

// A path from the configuration as this platform spells it; an empty one stays empty.
std::string resolvedOrEmpty(const std::string& path) { return path.empty() ? path : resolvePath(path); }

} // namespace

// Each child widget gets its object name, so it can be looked up by name.
Form1::Form1(QWidget* parent) : QWidget(parent) {
    setObjectName("Form1");
    setMinimumWidth(twips(3600));

    // The picture labels exist before the loop below, which gives each one its design picture and
    // fixed size.
    Image3 = plainLabel(QString(), this);
    Image3->setObjectName("Image3");
    Image1 = plainLabel(QString(), this);
    Image1->setObjectName("Image1");
    Line1 = new QFrame(this);
    Line1->setObjectName("Line1");
    Line1->setFrameShape(QFrame::HLine);
    SkinBody = plainLabel(QString(), this);
    SkinBody->setObjectName("SkinBody");
    Image2 = plainLabel(QString(), this);
    Image2->setObjectName("Image2");
    // The design pictures: what the window shows where no skin (or a failed one) set a picture.
    // Their sizes are the places' sizes: a skin's picture is drawn into its place, scaled to
    // it, so that no picture sets the window's size (a 5000 x 3000 body would push the
    // buttons off the screen).
    for (auto [place, name] : {std::pair{Image3, "head"}, {Image1, "logo"}, {SkinBody, "body"}, {Image2, "icon"}}) {
        // The resource name comes from the pair, so "head" loads ":/launcher/head.png".
        const QPixmap design(QStringLiteral(":/launcher/%1.png").arg(QLatin1String(name)));
        place->setPixmap(design);
        place->setFixedSize(design.size());
        // With scaled contents, any picture set later fills the fixed place instead of resizing
        // the label.
        place->setScaledContents(true);
    }

    // Mouse tracking delivers MouseMove without a pressed button. The filter is installed on this
    // window, so eventFilter sees the button's events first.
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(name);
        b->setMouseTracking(true);
        b->installEventFilter(this);
        return b;
    };
    // The "&" marks each caption's keyboard shortcut letter.
    Command7 = button("Command7", "&configuration");
    Command8 = button("Command8", "&game starting");
    Command1 = button("Command1", "&tools and plug-ins");
    Command9 = button("Command9", "&information");
    connect(Command7, &QPushButton::clicked, this, &Form1::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &Form1::Command8_Click);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command9, &QPushButton::clicked, this, &Form1::Command9_Click);
    // The tab order follows the buttons' order in the layout.
    setTabOrder(Command7, Command8);
    setTabOrder(Command8, Command1);
    setTabOrder(Command1, Command9);

    // Top to bottom: head, logo, line, body, the four buttons, icon.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Image3);
    layout->addWidget(Image1);
    layout->addWidget(Line1);
    layout->addWidget(SkinBody);
    for (QPushButton* b : {Command7, Command8, Command1, Command9}) layout->addWidget(b);
    layout->addWidget(Image2);

    // The hidden top-level menu: no menu bar, the buttons pop its submenus up.
    mnuMenu = new QMenu("&Menu", this);
    mnuMenu->setObjectName("mnuMenu");
    // Names both the submenu and its menu action, so either one can be found by object name.
    auto submenu = [&](QMenu* parentMenu, const char* name, const char* caption) {
        QMenu* m = parentMenu->addMenu(QString::fromLatin1(caption));
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        return m;
    };

    mnuConfig = submenu(mnuMenu, "mnuConfig", "&configuration");
    mnuDefaultCFG = item(mnuConfig, "mnuDefaultCFG", "configure game defaults", &Form1::mnuDefaultCFG_Click);
    mnuLevelsCFG = item(mnuConfig, "mnuLevelsCFG", "edit levels.nfo", &Form1::mnuLevelsCFG_Click);
    mnuLineCFG = separator(mnuConfig, "mnuLineCFG");
    mneOpenQfFolderCFG =
        item(mnuConfig, "mneOpenQfFolderCFG", "open quellfort folder", &Form1::mneOpenQfFolderCFG_Click);
    mnuLine2CFG = separator(mnuConfig, "mnuLine2CFG");
    mnuSelectSkinCFG = item(mnuConfig, "mnuSelectSkinCFG", "browse korvex skins", &Form1::mnuSelectSkinCFG_Click);
    mnuKorvexCFG = item(mnuConfig, "mnuKorvexCFG", "reconfigure korvex", &Form1::mnuKorvexCFG_Click);
    mnuStartDudoziRezudCFG = item(mnuConfig, "mnuStartDudoziRezudCFG", "administrate scripts",
                                  &Form1::mnuStartDudoziRezudCFG_Click);

    mnuStartGame = submenu(mnuMenu, "mnuStartGame", "&game starting");
    mnuSimpleGAME = item(mnuStartGame, "mnuSimpleGAME", "start quellfort", &Form1::mnuSimpleGAME_Click);
    mnuLine1GAME = separator(mnuStartGame, "mnuLine1GAME");
    mnuSeatfinder = item(mnuStartGame, "mnuSeatfinder", "join game", &Form1::mnuSeatfinder_Click);
    mnuMatchopener = item(mnuStartGame, "mnuMatchopener", "host game", &Form1::mnuMatchopener_Click);
    mnuLine2GAME = separator(mnuStartGame, "mnuLine2GAME");
    mnuDedicatedGAME = item(mnuStartGame, "mnuDedicatedGAME", "dedicated server", &Form1::mnuDedicatedGAME_Click);

    mnuInformation = submenu(mnuMenu, "mnuInformation", "&information");
    mnuConsoleINFO =
        item(mnuInformation, "mnuConsoleINFO", "ingame console commands", &Form1::mnuConsoleINFO_Click);
    mnuLineINFO = separator(mnuInformation, "mnuLineINFO");
    mnubrowsethisINFO = submenu(mnuInformation, "mnubrowsethisINFO", "browse this");
    // Both array submenus can grow long, which is why they scroll.
    makeScrollable(mnubrowsethisINFO);
    // A null "before" appends. The placeholder takes index 0 and stays disabled until a site
    // replaces it.
    mnuBrowsethisWebSite.push_back(arrayItem(mnubrowsethisINFO, nullptr, "mnuBrowsethisWebSite", 0,
                                             "no sites available", &Form1::mnuBrowsethisWebSite_Click));
    mnuBrowsethisWebSite[0]->setEnabled(false);
    mnuInfoWebshelf = item(mnuInformation, "mnuInfoWebshelf", "link library", &Form1::mnuInfoWebshelf_Click);
    mnuInfromationLine2 = separator(mnuInformation, "mnuInfromationLine2");
    mnuAboutINFO = item(mnuInformation, "mnuAboutINFO", "about korvex", &Form1::mnuAboutINFO_Click);
    mnuGettingStarted = item(mnuInformation, "mnuGettingStarted", "korvex help", &Form1::mnuGettingStarted_Click);
    mnuInfromationLine3 = separator(mnuInformation, "mnuInfromationLine3");
    mnueReadMeINFO = item(mnuInformation, "mnueReadMeINFO", "korvex readme", &Form1::mnueReadMeINFO_Click);
    mnueHistoryINFO = item(mnuInformation, "mnueHistoryINFO", "korvex history", &Form1::mnueHistoryINFO_Click);

    mnuTools = submenu(mnuMenu, "mnuTools", "&tools and plug-ins");
    mnuToolsPlugInsFolder = submenu(mnuTools, "mnuToolsPlugInsFolder", "user plug-ins");
    makeScrollable(mnuToolsPlugInsFolder);
    mnuToolsPlugInLine3 = separator(mnuToolsPlugInsFolder, "mnuToolsPlugInLine3");
    mnuToolsPlugInsReload = item(mnuToolsPlugInsFolder, "mnuToolsPlugInsReload", "reload plug-ins",
                                 &Form1::mnuToolsPlugInsReload_Click);
    // Plug-in items are inserted before mnuToolsPlugInLine3, so every added item stays above that
    // separator and the reload item.
    mnuToolsPlugIn.push_back(arrayItem(mnuToolsPlugInsFolder, mnuToolsPlugInLine3, "mnuToolsPlugIn", 0,
                                       "no PlugIn available", &Form1::mnuToolsPlugIn_Click));
    mnuToolsPlugIn[0]->setEnabled(false);
    mnuToolsPlugInLine1 = separator(mnuTools, "mnuToolsPlugInLine1");
    mnuToolsPlugInSNShots = item(mnuTools, "mnuToolsPlugInSNShots", "back up my screenshots",
                                 &Form1::mnuToolsPlugInSNShots_Click);
    mnuToolsPlugInSNShotsOpen = item(mnuTools, "mnuToolsPlugInSNShotsOpen", "open screenshots folder",
                                     &Form1::mnuToolsPlugInSNShotsOpen_Click);
    mnuToolsPlugInLine2 = separator(mnuTools, "mnuToolsPlugInLine2");
    mnuToolsPlugInsGameSpy =
        item(mnuTools, "mnuToolsPlugInsGameSpy", "start my GameSpy", &Form1::mnuToolsPlugInsGameSpy_Click);
    mnuToolsPlugInsTalkGate =
        item(mnuTools, "mnuToolsPlugInsTalkGate", "start chat access", &Form1::mnuToolsPlugInsTalkGate_Click);
    mnuToolsPlugInsAddonsmith = item(mnuTools, "mnuToolsPlugInsAddonsmith", "start plugin wizard",
                                     &Form1::mnuToolsPlugInsAddonsmith_Click);

    // Form_Load
    setWindowTitle(toUi(AppTitle));
}

// The caption is read as Latin-1. The member-function pointer is captured, so one helper serves
// every parameterless handler.
QAction* Form1::item(QMenu* menu, const char* name, const char* caption, void (Form1::*handler)()) {
    QAction* a = menu->addAction(QString::fromLatin1(caption));
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return a;
}

// The separator is named like the items, so it can be found by name too.
QAction* Form1::separator(QMenu* menu, const char* name) {
    QAction* a = menu->addSeparator();
    a->setObjectName(name);
    return a;
}

// The action is parented to the menu, which owns it. Its index is stored as a property and
// captured by the lambda, so the handler receives the position the item was created with.
QAction* Form1::arrayItem(QMenu* menu, QAction* before, const char* name, int index, const std::string& caption,
                          void (Form1::*handler)(int)) {
    auto* a = new QAction(menu);
    setArrayCaption(a, caption);
    a->setObjectName(name);
    a->setProperty("index", index);
    menu->insertAction(before, a);
    connect(a, &QAction::triggered, this, [this, handler, index] { (this->*handler)(index); });
    return a;
}

// The new index is the current size, so indexes match vector positions: with items 0 to 2, the new
// item gets index 3.
QAction* Form1::addPlugInItem(const std::string& caption) {
    const int index = static_cast<int>(mnuToolsPlugIn.size());
    mnuToolsPlugIn.push_back(arrayItem(mnuToolsPlugInsFolder, mnuToolsPlugInLine3, "mnuToolsPlugIn", index, caption,
                                       &Form1::mnuToolsPlugIn_Click));
    return mnuToolsPlugIn.back();
}

void Form1::removePlugInItem(int index) {
    // Only the last item can be removed, and never item 0. With four items, index 3 is removed;
    // index 2 or 0 is ignored.
    if (index <= 0 || index != static_cast<int>(mnuToolsPlugIn.size()) - 1) return;
    // Deleting the QAction also takes it out of the menu; pop_back then keeps the vector in step.
    delete mnuToolsPlugIn.back();
    mnuToolsPlugIn.pop_back();
}

// The text shown goes through menuText, while the raw bytes are kept in the "caption" property so
// arrayCaption can return them unchanged.
void Form1::setArrayCaption(QAction* item, const std::string& caption) {
    item->setText(menuText(caption));
    item->setProperty("caption", QByteArray::fromStdString(caption));
}

std::string Form1::arrayCaption(const QAction* item) { return item->property("caption").toByteArray().toStdString(); }

// Item 0 is never removed. It returns to the disabled placeholder text instead.
void Form1::resetPlugInItem0() {
    setArrayCaption(mnuToolsPlugIn[0], "no PlugIn available");
    mnuToolsPlugIn[0]->setEnabled(false);
}

QAction* Form1::addWebSiteItem(const std::string& caption) {
    // Same numbering as the plug-in array, but a null "before" appends at the menu's end.
    const int index = static_cast<int>(mnuBrowsethisWebSite.size());
    mnuBrowsethisWebSite.push_back(arrayItem(mnubrowsethisINFO, nullptr, "mnuBrowsethisWebSite", index, caption,
                                             &Form1::mnuBrowsethisWebSite_Click));
    return mnuBrowsethisWebSite.back();
}

// --- buttons ---------------------------------------------------------------------------------

void Form1::popUp(QMenu* menu, QPushButton* button) { popUpMenu(menu, button); }

// The font is copied, changed and set back, because a widget's font cannot be changed in place.
void Form1::setBold(QPushButton* button, bool bold) {
    QFont f = button->font();
    f.setBold(bold);
    button->setFont(f);
}

// Each click opens the submenu that matches its button's caption.
void Form1::Command7_Click() { popUp(mnuConfig, Command7); }
void Form1::Command8_Click() { popUp(mnuStartGame, Command8); }
void Form1::Command1_Click() { popUp(mnuTools, Command1); }
void Form1::Command9_Click() { popUp(mnuInformation, Command9); }
void Form1::Command7_GotFocus() { setBold(Command7, true); }
void Form1::Command8_GotFocus() { setBold(Command8, true); }
void Form1::Command1_GotFocus() { setBold(Command1, true); }
void Form1::Command9_GotFocus() { setBold(Command9, true); }
void Form1::Command7_LostFocus() { setBold(Command7, false); }
void Form1::Command8_LostFocus() { setBold(Command8, false); }
void Form1::Command1_LostFocus() { setBold(Command1, false); }
void Form1::Command9_LostFocus() { setBold(Command9, false); }
// Hovering moves the focus, and the focus change then bolds the button through the filter.
void Form1::Command7_MouseMove() { Command7->setFocus(); }
void Form1::Command8_MouseMove() { Command8->setFocus(); }
void Form1::Command1_MouseMove() { Command1->setFocus(); }
void Form1::Command9_MouseMove() { Command9->setFocus(); }

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    struct Handlers {
        QPushButton* button;
        void (Form1::*gotFocus)();
        void (Form1::*lostFocus)();
        void (Form1::*mouseMove)();
    };
    // Maps each watched button to its three handlers, so a single loop dispatches for all four.
    const Handlers all[] = {
        {Command7, &Form1::Command7_GotFocus, &Form1::Command7_LostFocus, &Form1::Command7_MouseMove},
        {Command8, &Form1::Command8_GotFocus, &Form1::Command8_LostFocus, &Form1::Command8_MouseMove},
        {Command1, &Form1::Command1_GotFocus, &Form1::Command1_LostFocus, &Form1::Command1_MouseMove},
        {Command9, &Form1::Command9_GotFocus, &Form1::Command9_LostFocus, &Form1::Command9_MouseMove},
    };
    // A popped-up menu takes the keyboard for a while without taking the focus from the
    // button that opened it: its focus changes are not the button's GotFocus/LostFocus.
    const auto fromPopup = [event] {
        // The cast is made only for FocusIn and FocusOut events, because the check below tests the
        // type before calling this.
        return static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason;
    };
    for (const auto& h : all) {
        if (watched != h.button) continue;
        // Leaving the loop skips the handlers but still passes the event on below.
        if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && fromPopup()) break;
        switch (event->type()) {
        case QEvent::FocusIn: (this->*h.gotFocus)(); break;
        case QEvent::FocusOut: (this->*h.lostFocus)(); break;
        case QEvent::MouseMove: (this->*h.mouseMove)(); break;
        default: break;
        }
    }
    // The base result is returned, so every event also reaches the button itself.
    return QWidget::eventFilter(watched, event);
}

// --- configuration menu --------------------------------------------------------------------

void Form1::mnuDefaultCFG_Click() { moduleStart("tunebench"); }

void Form1::mnuLevelsCFG_Click() {
    try {
        // Opens levels.nfo from the current directory, not from korvexDir. A RunError goes to
        // foundError.
        platform().openInEditor(resolvePath(platform().currentDir(), "levels.nfo"));
    } catch (const RunError& e) {
        foundError(e);
    }
}

void Form1::mneOpenQfFolderCFG_Click() {
    try {
        platform().openFolder(state().korvexDir);
    } catch (const RunError& e) {
        foundError(e);
    }
}

void Form1::mnuSelectSkinCFG_Click() { moduleStart("dresser"); }

void Form1::mnuKorvexCFG_Click() {
    // Only a Yes answer starts the setup module. Form_Unload then ends the program, so setup and
    // launcher do not run side by side.
    const int answer = showBox("Do you really want to exit Korvex and start the setup module?",
                               box::YesNo + box::Question, "question.");
    if (answer != box::Yes) return;
    moduleStart("prepdesk");
    Form_Unload();
}

void Form1::mnuStartDudoziRezudCFG_Click() { moduleStart("quillroom"); }

// --- game menu -----------------------------------------------------------------------------

void Form1::mnuSimpleGAME_Click() {
    try {
        // Game.exe is started from korvexDir with no arguments.
        platform().startProcess(resolvePath(state().korvexDir, "Game.exe"), {}, "", win::NormalFocus);
    } catch (const RunError& e) {
        foundError(e);
    }
}

void Form1::mnuSeatfinder_Click() { moduleStart("seatfinder"); }
void Form1::mnuMatchopener_Click() { moduleStart("matchopener"); }
void Form1::mnuDedicatedGAME_Click() { moduleStart("arenawarden"); }

// --- information menu ----------------------------------------------------------------------

void Form1::mnuConsoleINFO_Click() { moduleStart("commands"); }

void Form1::mnuBrowsethisWebSite_Click(int index) {
    // An index outside the array does nothing, which guards against a stale index.
    if (index < 0 || index >= static_cast<int>(mnuBrowsethisWebSite.size())) return;
    try {
        // The stored caption bytes, not the displayed text, are what identify the site. Errors
        // here go to showError rather than foundError.
        retreiveWebSiteURL(arrayCaption(mnuBrowsethisWebSite[static_cast<size_t>(index)]));
    } catch (const RunError& e) {
        showError(e);
    }
}

void Form1::mnuInfoWebshelf_Click() { moduleStart("webshelf"); }

void Form1::mnuAboutINFO_Click() {
    // The window is fetched through form6() and then brought to the front.
    Form6& about = form6();
    bringUp(&about);
}

void Form1::mnuGettingStarted_Click() {
    // The main window's own StartURL writes no log lines.
    kx::startURL(localFileUrl(resolvePath(state().korvexDir, "korvex.wfd/helpfiles/help.htm")));
}

void Form1::showViewer(const std::string& path, const std::string& title) {
    // viewerFile is set before the viewer is fetched, because the viewer reads it when it loads.
    state().viewerFile = path;
    const bool wasLoaded = loadedForm7() != nullptr;
    Form7& viewer = form7();
    // A viewer that already existed runs Form_Load again so that it shows the new file.
    if (wasLoaded) viewer.Form_Load();
    viewer.setWindowTitle(toUi(title));
    bringUp(&viewer);
}

void Form1::mnueReadMeINFO_Click() {
    // The path is joined with "/" by plain concatenation onto korvexDir.
    showViewer(state().korvexDir + "/korvex.wfd/config/korvex_readme.txt", "Quellfort Korvex - ReadMe");
}

void Form1::mnueHistoryINFO_Click() {
    showViewer(state().korvexDir + "/korvex.wfd/config/korvex_history.txt", "Quellfort Korvex - History");
}

// --- tools menu ----------------------------------------------------------------------------

void Form1::mnuToolsPlugIn_Click(int index) { runPlugInItem(index); }

void Form1::mnuToolsPlugInsReload_Click() { reloadPlugIns(); }

void Form1::mnuToolsPlugInSNShots_Click() {
    // The backup yields after each file: a second click meanwhile must not start another.
    if (backUpRunning()) return;
    // The result text is shown whatever it reports.
    const std::string result = backUpScreenShots(true);
    showBox(result, box::OkOnly + box::Information, "info.");
}

void Form1::mnuToolsPlugInSNShotsOpen_Click() {
    try {
        // An empty snapshot folder stays empty instead of being resolved into a path.
        platform().openFolder(resolvedOrEmpty(state().snapShotDir));
    } catch (const RunError& e) {
        foundError(e);
    }
}

void Form1::mnuToolsPlugInsGameSpy_Click() {
    writeLog("Trying to execute Gamespy...");
    // The configured value is logged as it stands, before it is resolved.
    writeLog("Executing " + state().gameSpyFile);
    try {
        platform().startProcess(resolvedOrEmpty(state().gameSpyFile), {}, "", win::NormalFocus);
    } catch (const RunError& e) {
        foundError(e);
    }
}

void Form1::mnuToolsPlugInsTalkGate_Click() { moduleStart("talkgate"); }
void Form1::mnuToolsPlugInsAddonsmith_Click() { moduleStart("addonsmith"); }

// --- shut-down -----------------------------------------------------------------------------

void Form1::closeEvent(QCloseEvent* event) {
    // The close is accepted before the shut-down, which ends the program.
    event->accept();
    Form_Unload();
}

void Form1::Form_Unload() { TerminateMe(); }

// Order matters: the tidy-up module is started before endProgram(0) ends the program with exit
// code 0.
void Form1::TerminateMe() {
    writeLog("TerminateMe() Received...");
    writeLog(">> Cleaning Up...");
    moduleStart("tidyup");
    writeLog(">>Terminating.");
    writeLog("Bye.");
    platform().endProgram(0);
}

} // namespace kx::launcher
