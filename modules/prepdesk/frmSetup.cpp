/*
 * A six-page setup wizard: one frame per page, all stacked in the same grid cell, with only the
 * frame at page_ shown. "&Next" and "&Back" step page_ through the frames. The constructor builds
 * every page, fills the nickname, hosting and level defaults, and loads the welcome and closing
 * texts from the game's config folder. Leaving page 4 writes the configuration file and the
 * module's settings, and "&Back" stays greyed from then on. "&Next" on page 5, a write failure and
 * closing the window all end the program through unload(). The two "browse" buttons open picker
 * windows held in QPointers; they fill the read-only path boxes and are deleted before the program
 * ends.
 */
#include "frmSetup.h"

#include "frmGetGameSpyDir.h"
#include "frmGetScreenieDir.h"

#include "shared/Boxes.h"
#include "core/Files.h"
#include "shared/KorvexConfig.h"
#include "shared/Launch.h"
#include "shared/LevelList.h"
#include "shared/ModuleCommandLine.h"
#include "platform/Platform.h"
#include "core/RunError.h"
#include "core/Text.h"
#include "shared/Ui.h"
#include "shared/WindowRules.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx::prepdesk {

// The fixed head of Label20's text: buildPages and Command3_Click append "enabled." or
// "disabled.". The wizard starts on "enabled." with autoexec_ "true", and the two are kept in
// step.
const std::string frmSetup::AutoexecText =
    "This feature enables Korvex to parse an Autoexec.ini while launching. PlugIns and Modules such as "
    "'MatchOpener' or 'Dedicated Server'. This feature is currently ";

namespace {

// Shown by "&Next" on page 3 while SnapShotDir is empty; the lines are joined by CR LF as the
// message box receives them.
const std::string WarningText =
    "WARNING: When you do not configure a ScreenShot directory,\r\n"
    "Korvex might lead to errors when using this feature.\r\n"
    "\r\n"
    "I suggest:\r\n"
    "Create a new folder in your QF Dir, and name it 'SnapShots'\r\n"
    "Do so by clicking browse and selecting 'Create Dir'.";

// Word-wrapped plain label; with heading set, its font is copied, made bold and set back, since
// font() hands out a copy.
QLabel* label(const char* name, const char* text, QWidget* parent, bool heading = false) {
    QLabel* l = plainLabel(toUi(text), parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    if (heading) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QPushButton* button(const char* name, const char* text, QWidget* parent) {
    auto* b = new QPushButton(toUi(text), parent);
    b->setObjectName(name);
    return b;
}

QComboBox* combo(const char* name, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    return c;
}

QPlainTextEdit* infoBox(const char* name, QWidget* parent) {
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(name);
    makeReadingText(t);
    return t;
}

// Read-only, so the user cannot type a path; only a picker writes it, through setBytes.
LimitedTextBox* pathBox(const char* name, QWidget* parent) {
    auto* t = new LimitedTextBox(parent);
    t->setObjectName(name);
    t->setReadOnly(true);
    return t;
}

// A sunken horizontal rule; Line1 and Line2 frame the page area between the heading and the
// buttons.
QFrame* line(const char* name, QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

} // namespace

// buildPages runs first: every later step reads or fills the widgets it creates.
frmSetup::frmSetup(const std::string& commandLine, QWidget* parent) : QWidget(parent) {
    setObjectName("frmSetup");
    setWindowTitle("Korvex Setup Wizard");
    buildPages();

    // The module lies in korvex.wfd/modules, two levels below the game directory. A relative
    // directory is made absolute here: it is stored in the settings for every later start.
    autoexec_ = "true";
    // For example, an empty command line with the module running in /game/korvex.wfd/modules gives
    // "/game/korvex.wfd/modules/../..", the game directory, left unnormalised.
    korvexDir_ = commandLine.empty() ? platform().currentDir() + "/../.." : absoluteBaseDir(commandLine);

    // Both texts are loaded before any page is shown; a file that cannot be read leaves its page
    // empty after an error box, and construction goes on.
    setShownText(Text1, shownLines(loadInfo("firsttime.inf")));
    setShownText(Text2, shownLines(loadInfo("finish.inf")));

    page_ = 0;
    // All six frames share one grid cell, so hiding all but page 0 is what makes a single page
    // show.
    for (int i = 0; i < 6; ++i) Picture1[size_t(i)]->setVisible(i == 0);
    // Greyed for the first page, as showPage does for page 0.
    Command6->setEnabled(false);
    focusFirstField();

    PlayerNameText->setText(toUi(shownText(pcNetName())));

    PlayerTeam->addItems({"auto", "blue", "red"});
    MultiPlayerGameType->addItems({"deathmatch", "ctf", "teamplay"});
    // textChanged on the nickname box is already connected in buildPages, so setting the nickname
    // above has written this same text once already.
    GameNameText->setText(PlayerNameText->text() + "'s Game");
    // Fifteen entries, "2" to "16": index 6 below selects "8".
    for (int n = 2; n <= 16; ++n) addComboText(MultiPlayerMaxPlayer, numText(static_cast<long long>(n)));
    selectComboIndex(MultiPlayerMaxPlayer, 6);
    selectComboIndex(PlayerTeam, 0);
    // Team index 0 is "auto", game type index 1 is "ctf".
    selectComboIndex(MultiPlayerGameType, 1);

    // "the airbase" is handed in as the preferred level; levels.selected is the index to select.
    // On failure the box shows the level list's path, and index -1 leaves no map selected.
    try {
        const LevelList levels = readLevelList(korvexDir_, "the airbase");
        for (const auto& name : levels.names) addComboText(MultiPlayerMap, name);
        selectComboIndex(MultiPlayerMap, levels.selected);
    } catch (const RunError& e) {
        showError(e.description() + " (" + levelListPath(korvexDir_) + ")", e.number());
        selectComboIndex(MultiPlayerMap, -1);
    }
}

frmSetup::~frmSetup() = default;

// Both return null once their picker has been deleted, since the members are QPointers.
frmGetScreenieDir* frmSetup::screenieDirPicker() const { return screenie_.data(); }
frmGetGameSpyDir* frmSetup::gameSpyDirPicker() const { return gameSpy_.data(); }

void frmSetup::buildPages() {
    Label1 = label("Label1", "\"Quellfort Korvex\".", this, true);
    Line1 = line("Line1", this);
    Line2 = line("Line2", this);
    Command6 = button("Command6", "&Back", this);
    Command1 = button("Command1", "&Next", this);

    auto* pages = new QWidget(this);
    auto* stack = new QGridLayout(pages);
    stack->setContentsMargins(0, 0, 0, 0);
    // Each frame goes into cell (0,0) of one grid, so the pages overlap and only visibility
    // decides which one is seen.
    for (int i = 0; i < 6; ++i) {
        auto* p = new QFrame(pages);
        p->setObjectName(QString("Picture1_%1").arg(i));
        Picture1[size_t(i)] = p;
        stack->addWidget(p, 0, 0);
    }

    // 0 welcome
    {
        QFrame* p = Picture1[0];
        auto* l = new QVBoxLayout(p);
        Text1 = infoBox("Text1", p);
        l->addWidget(Text1);
    }
    // 1 nickname
    {
        QFrame* p = Picture1[1];
        auto* l = new QVBoxLayout(p);
        Label3 = label("Label3", "Nickname validation", p, true);
        Label4 = label("Label4",
                       "You need a nickname, every time you play online or use the available chats. Korvex "
                       "looked-up your system and it retuned your computers network name like this...",
                       p);
        PlayerNameText = new LimitedTextBox(p);
        PlayerNameText->setObjectName("PlayerNameText");
        // The nickname is held to 10 typed characters; the game name below is held to 16.
        PlayerNameText->setTypingLimit(10);
        Label2 = label("Label2",
                       "This is the default value, you'll see everytime, you need a nickname. You can change it "
                       "now, if you want to. However, click \"Next\" when you finished.",
                       p);
        l->addWidget(Label3);
        l->addWidget(Label4);
        l->addWidget(PlayerNameText);
        l->addWidget(Label2);
        l->addStretch();
    }
    // 2 hosting defaults
    {
        QFrame* p = Picture1[2];
        auto* l = new QGridLayout(p);
        Label7 = label("Label7", "Default Hosting Options", p, true);
        Label6 = label("Label6", "Alter here the options, you'll see every time, you choose to play online...", p);
        Label5 = label("Label5", "Which team do you prefer ?", p);
        PlayerTeam = combo("PlayerTeam", p);
        Label9 = label("Label9", "What type of game do you wish?", p);
        MultiPlayerGameType = combo("MultiPlayerGameType", p);
        Label10 = label("Label10", "What map do you prefer?", p);
        MultiPlayerMap = combo("MultiPlayerMap", p);
        Label11 = label("Label11", "Your games name", p);
        GameNameText = new LimitedTextBox(p);
        GameNameText->setObjectName("GameNameText");
        GameNameText->setTypingLimit(16);
        Label12 = label("Label12", "Maximum number of players", p);
        MultiPlayerMaxPlayer = combo("MultiPlayerMaxPlayer", p);
        l->addWidget(Label7, 0, 0, 1, 2);
        l->addWidget(Label6, 1, 0, 1, 2);
        // Label and control pairs go on one row each, starting at row 2. After the loop row is 7,
        // and the stretch there keeps the rows at the top.
        int row = 2;
        for (auto [lab, ctl] : std::initializer_list<std::pair<QLabel*, QWidget*>>{
                 {Label5, PlayerTeam}, {Label9, MultiPlayerGameType}, {Label10, MultiPlayerMap},
                 {Label11, GameNameText}, {Label12, MultiPlayerMaxPlayer}}) {
            l->addWidget(lab, row, 0);
            l->addWidget(ctl, row++, 1);
        }
        l->setRowStretch(row, 1);
    }
    // 3 GameSpy and screenshots
    {
        QFrame* p = Picture1[3];
        auto* l = new QGridLayout(p);
        Label17 = label("Label17", "GameSpy location and ScreenShot directory", p, true);
        Label18 = label("Label18",
                        "This makes GameSpy available to Korvex, please choose its location and executable...", p);
        Label8 = label("Label8", "Where can GameSpy be found?", p);
        GameSpyDir = pathBox("GameSpyDir", p);
        Command2 = button("Command2", "browse", p);
        Label14 = label("Label14", "Where is the ScreenShot directory?", p);
        SnapShotDir = pathBox("SnapShotDir", p);
        Command7 = button("Command7", "browse", p);
        Label13 = label("Label13", "Miscellanous options", p);
        AutoBackUp = new QCheckBox("BackUp Screenshot automatically on startup", p);
        AutoBackUp->setObjectName("AutoBackUp");
        // AutoBackUp starts unchecked.
        setCheckValue(AutoBackUp, 0);
        l->addWidget(Label17, 0, 0, 1, 2);
        l->addWidget(Label18, 1, 0, 1, 2);
        l->addWidget(Label8, 2, 0, 1, 2);
        l->addWidget(GameSpyDir, 3, 0);
        l->addWidget(Command2, 3, 1);
        l->addWidget(Label14, 4, 0, 1, 2);
        l->addWidget(SnapShotDir, 5, 0);
        l->addWidget(Command7, 5, 1);
        l->addWidget(Label13, 6, 0, 1, 2);
        l->addWidget(AutoBackUp, 7, 0, 1, 2);
        l->setRowStretch(8, 1);
    }
    // 4 closing text
    {
        QFrame* p = Picture1[4];
        auto* l = new QVBoxLayout(p);
        Label19 = label("Label19", "Finish the configuration", p, true);
        Text2 = infoBox("Text2", p);
        l->addWidget(Label19);
        l->addWidget(Text2);
    }
    // 5 additional tasks
    {
        QFrame* p = Picture1[5];
        auto* l = new QVBoxLayout(p);
        Label15 = label("Label15", "Additional Tasks.", p, true);
        Label16 = label("Label16", "You can perform special additional tasks. select a button to do so.", p);
        Label21 = label("Label21",
                        "Since Version 3.1 Korvex can be skinned. You may now choose a skin or start Korvex with the "
                        "default skin. The SkinBrowser can be started from within Korvex anytime later.",
                        p);
        Command4 = button("Command4", "Choose a Korvex Skin.", p);
        Label20 = label("Label20", "", p);
        // Starts as "enabled.", matching the autoexec_ "true" that the constructor sets.
        Label20->setText(toUi(AutoexecText + "enabled."));
        Command3 = button("Command3", "Enable / Disable Autoexec.ini parsing.", p);
        l->addWidget(Label15);
        l->addWidget(Label16);
        l->addWidget(Label21);
        l->addWidget(Command4);
        l->addWidget(Label20);
        l->addWidget(Command3);
        l->addStretch();
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command6);
    buttons->addWidget(Command1);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Label1);
    outer->addWidget(Line1);
    outer->addWidget(pages, 1);
    outer->addWidget(Line2);
    outer->addLayout(buttons);
    // The window size is given in twips and converted by twips().
    resize(twips(7500), twips(6000));

    // Tab goes through the page first, then "&Back" and "&Next", as they stand below it.
    setTabOrder(Command3, Command6);
    setTabOrder(Command6, Command1);

    // Each signal goes through a lambda to a plain member, so the handlers can also be called
    // directly, as the tests do.
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(PlayerNameText, &QLineEdit::textChanged, this, [this] { PlayerNameText_Change(); });
}

// The free text of korvex.wfd/config/<name>, each line followed by a line break. A file that cannot be
// read is reported by name and the page shows no text; the wizard goes on.
std::string frmSetup::loadInfo(const std::string& name) {
    // The file is looked up under korvexDir_, so a wrong game directory shows as a missing file
    // here.
    const std::string path = resolvePath(korvexDir_, "korvex.wfd/config/" + name);
    std::string text;
    try {
        // The lines in one pass, each with its CR LF: a million lines appended and yielded after
        // one by one held the wizard for seconds. The message loop runs once the text is in.
        text = crlfLines(readFile(path));
    } catch (const RunError& e) {
        // The box shows the path after the error's description and keeps its number; the empty
        // return leaves the page blank.
        showError(e.description() + " (" + path + ")", e.number());
        return "";
    }
    platform().doEvents();
    return text;
}

// The new page is shown before the old one is hidden. Page 5 is reached only from Command1_Click,
// which greys "&Back" itself right after.
void frmSetup::showPage(int page, int old) {
    Picture1[size_t(page)]->show();
    Picture1[size_t(old)]->hide();
    // "&Back" goes nowhere from the first page: greyed there, so that the focus and the eye go on.
    if (page < 5) Command6->setEnabled(page > 0);
    focusFirstField();
}

// A page with only a text to read (the welcome and the closing text) stands on "&Next", as the
// wizard opens.
void frmSetup::focusFirstField() { focusFirstControl(Picture1[size_t(page_)], Command1); }

// Any edit to the nickname overwrites the game name, including one the user typed on page 2.
void frmSetup::PlayerNameText_Change() { GameNameText->setText(PlayerNameText->text() + "'s Game"); }

// Collects the pages' values into one ConfigValues and writes them under korvexDir_. A RunError
// from writeConfig is caught in Command1_Click before any setting is saved. The settings are saved
// only after the success box.
void frmSetup::writeConfiguration() {
    ConfigValues v;
    v.playerName = fromUi(PlayerNameText->text());
    // The selected map's text; the index is -1 when the level list could not be read.
    v.defaultMap = comboText(MultiPlayerMap, MultiPlayerMap->currentIndex());
    v.gameType = MultiPlayerGameType->currentIndex();
    v.team = PlayerTeam->currentIndex();
    v.gameName = fromUi(GameNameText->text());
    // The combo's index is stored, not the count: index 6 stands for 8 players.
    v.maxPlayersIndex = MultiPlayerMaxPlayer->currentIndex();
    v.shotDir = SnapShotDir->bytes();
    v.gameSpy = GameSpyDir->bytes();
    v.autoSnap = checkValue(AutoBackUp);
    writeConfig(korvexDir_, v);
    platform().msgBox("Configuration written successfully.", box::OkOnly + box::Information, "info.");

    saveKorvexSetting(setting::KorvexDir, korvexDir_);
    saveKorvexSetting(setting::RegisteredUser, v.playerName);
    saveKorvexSetting(setting::WalkthroughDone, "false");
    saveKorvexSetting(setting::WebshelfFirstStart, "true");
    saveKorvexSetting(setting::GameSpyLocation, v.gameSpy);
    saveKorvexSetting(setting::SnapshotLocation, v.shotDir);
    saveKorvexSetting(setting::LoadServerSet, "NONE");
}

// Page 5 ends the program. Page 3 with no screenshot folder warns and stays. Any other page
// advances, except that leaving page 4 first writes the configuration and then shows page 5 with
// "&Back" greyed. Any RunError here is reported as a write failure and ends the program.
void frmSetup::Command1_Click() {
    if (page_ == 5) {
        unload();
        return;
    }
    try {
        // page_ is still the old page at this point, so the warning blocks leaving page 3 only.
        if (SnapShotDir->text().isEmpty() && page_ == 3) {
            platform().msgBox(WarningText, box::OkOnly + box::Information, "Warning.");
            return;
        }
        const int old = page_;
        ++page_;
        if (old != 4) {
            showPage(page_, old);
            return;
        }
        writeConfiguration();
        showPage(5, 4);
        // showPage leaves "&Back" as it was on page 5, so it is greyed here, after the write.
        Command6->setEnabled(false);
    } catch (const RunError& e) {
        showError("Critical error during filewrite.\r\n" + e.description(), e.number());
        unload();
    }
}

void frmSetup::Command6_Click() {
    // Once the configuration is written there is no way back.
    if (!Command6->isEnabled() || page_ == 0) return;
    const int old = page_;
    --page_;
    showPage(page_, old);
}

void frmSetup::Command2_Click() {
    // A picker that was closed may still wait for its deletion: open a new one then.
    if (!gameSpy_ || gameSpy_->isHidden()) gameSpy_ = new frmGetGameSpyDir(GameSpyDir, this);
    bringUp(gameSpy_);
}

void frmSetup::Command7_Click() {
    // As with GameSpy: a fresh picker aimed at SnapShotDir whenever none is held or the held one
    // was closed.
    if (!screenie_ || screenie_->isHidden()) screenie_ = new frmGetScreenieDir(SnapShotDir, this);
    bringUp(screenie_);
}

// Toggles between "true" and "false". The file is rewritten first; on failure autoexec_ and
// Label20 stay as they were.
void frmSetup::Command3_Click() {
    const std::string flag = autoexec_ == "true" ? "false" : "true";
    // Label and flag change only once the file says so too.
    try {
        rewriteConfigLine(korvexDir_, cfgkey::DoAutoexec, flag, "korvex.cfg.stp");
    } catch (const RunError& e) {
        showError(e);
        return;
    }
    autoexec_ = flag;
    Label20->setText(toUi(AutoexecText + (flag == "true" ? "enabled." : "disabled.")));
}

// Starts the "dresser" module from the game directory, while the wizard stays open.
void frmSetup::Command4_Click() { moduleStart(korvexDir_, "dresser"); }

void frmSetup::unload() {
    // A second call returns at once, so a close that arrives while ending the program does no
    // double work.
    if (unloaded_) return;
    unloaded_ = true;
    // The pickers go first, so that none can write into a closed wizard.
    delete screenie_.data();
    delete gameSpy_.data();
    hide();
    platform().endProgram(0);
}

// Any close of the wizard window ends the program as well.
void frmSetup::closeEvent(QCloseEvent* event) {
    event->accept();
    unload();
}

} // namespace kx::prepdesk
