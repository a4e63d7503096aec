/*
 * Keeps a dedicated game server running on one map of a hidden rotation list at a time and shows
 * the active and next map, the start time, the current time and the end of the cycle.
 * Command1_Click moves the list's selection on, wrapping after the last entry, stores the active
 * map in the shared module state, sets the cycle end and calls CycleServer, which kills any window
 * with the server's title and starts a new server. Form_Load must run to start the 100 ms timer;
 * each tick redraws the clock and, once the cycle end is reached, runs Command1_Click again. A
 * Busy guard over the busy_ flag makes ticks pass while a command runs, and unload stops the timer
 * before the window goes.
 */
#include "frmServerModule.h"

#include "GameServer.h"
#include "Helpers.h"
#include "ModuleState.h"
#include "TextControls.h"

#include "platform/Platform.h"
#include "core/RunError.h"
#include "core/Text.h"
#include "shared/Ui.h"
#include "shared/WindowRules.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kx::arenawarden {

namespace {

// Sets the flag for its scope and restores the value it found, so a nested command, such as
// CycleServer inside Command1_Click, leaves busy_ set until the outermost command ends.
class Busy {
public:
    explicit Busy(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~Busy() { flag_ = was_; }

private:
    bool& flag_;
    bool was_;
};

// Catches RunError only and shows it as a task-error box; any other exception passes on to the
// caller.
template <class F>
void guarded(F&& f) {
    // An event handler must not let a run error escape into the event loop.
    try {
        f();
    } catch (const RunError& e) {
        ShowTaskError(e.description(), e.number());
    }
}

// A read-only, bounded box named for lookup; the map and time fields are written only by this
// window.
LimitedTextBox* timeBox(const char* name) {
    auto* t = new LimitedTextBox;
    t->setObjectName(name);
    t->setReadOnly(true);
    return t;
}

} // namespace

frmServerModule::frmServerModule() {
    setWindowTitle(QStringLiteral("ZIV. Dedicated Server Module v2"));
    setObjectName("frmServerModule");
    setFont(namedFont("Verdana", 8));

    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    List1->hide();

    Text2 = timeBox("Text2");
    Text3 = timeBox("Text3");
    Text4 = timeBox("Text4");
    Text5 = timeBox("Text5");
    Text6 = timeBox("Text6");

    auto* maps = new QGridLayout;
    int row = 0;
    // Each caption is paired with its box, and row numbers follow the list's order, so the layout
    // order is the order of this list.
    for (auto [caption, box] : {std::pair<const char*, QLineEdit*>{"active map :", Text2}, {"next map : ", Text3}, {"Started :", Text4},
                                {"Now : ", Text5}, {"Next Cycle : ", Text6}}) {
        maps->addWidget(plainLabel(QString::fromLatin1(caption)), row, 0);
        maps->addWidget(box, row, 1);
        ++row;
    }

    Frame3 = new QGroupBox(QStringLiteral("Frame3"));
    Frame3->setObjectName("Frame3");
    lblMaxPlayers = plainLabel(QStringLiteral("#player count"));
    lblMaxPlayers->setObjectName("lblMaxPlayers");
    lblGameType = plainLabel(QStringLiteral("#gametype"));
    lblGameType->setObjectName("lblGameType");
    lblCycleCount = plainLabel(QStringLiteral("#cycling map"));
    lblCycleCount->setObjectName("lblCycleCount");
    auto* info = new QVBoxLayout(Frame3);
    info->addWidget(lblMaxPlayers);
    info->addWidget(lblGameType);
    info->addWidget(lblCycleCount);

    Frame1 = new QGroupBox(QStringLiteral("status"));
    Frame1->setObjectName("Frame1");
    Text1 = new TextBox;
    Text1->setObjectName("Text1");
    (new QVBoxLayout(Frame1))->addWidget(Text1);

    Command1 = new QPushButton(QStringLiteral("start cycling"));
    Command1->setObjectName("Command1");
    Command2 = new QPushButton(QStringLiteral("kill server"));
    Command2->setObjectName("Command2");
    Command3 = new QPushButton(QStringLiteral("exit"));
    Command3->setObjectName("Command3");
    Check1 = new QCheckBox(QStringLiteral("Kill server on exit."));
    Check1->setObjectName("Check1");
    // Exiting kills the server by default; Command3_Click reads this box when it runs.
    setCheckValue(Check1, 1);
    // A stray key must not restart or kill the server under its players: the window opens on
    // "Kill server on exit.", the one thing set here.
    for (QPushButton* b : {Command1, Command2, Command3}) keepFocusOff(b);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    buttons->addStretch();
    buttons->addWidget(Check1);

    auto* top = new QHBoxLayout;
    top->addLayout(maps, 3);
    top->addWidget(Frame3, 2);

    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(Frame1, 1);
    all->addLayout(buttons);
    resize(640, 420);

    // Created stopped: only Form_Load starts it, so a window built without a load never advances
    // the cycle.
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(100);

    // Each handler runs inside guarded, so a RunError from a click or a tick becomes a box instead
    // of leaving the event loop.
    connect(Command1, &QPushButton::clicked, this, [this] { guarded([this] { Command1_Click(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { guarded([this] { Command2_Click(); }); });
    connect(Command3, &QPushButton::clicked, this, [this] { guarded([this] { Command3_Click(); }); });
    connect(Timer1, &QTimer::timeout, this, [this] { guarded([this] { Timer1_Timer(); }); });
}

// A window destroyed without unload is still reported as unloaded.
frmServerModule::~frmServerModule() { windowUnloaded(this); }

void frmServerModule::log(const std::string& line) { AppendLine(Text1, line); }

void frmServerModule::Form_Load() {
    log("ZIV started...");
    Timer1->start();
}

// Wrap-around: at the last entry the selection is first cleared to -1, so the step below lands on
// 0. With three maps, index 2 becomes -1 and then 0; with no selection yet (-1) the first click
// selects 0.
void frmServerModule::Command1_Click() {
    Busy busy(busy_);
    if (Command1->text() == QStringLiteral("start cycling")) Command1->setText(QStringLiteral("force cycling"));
    log("Checking MapList...");
    if (listIndex(List1) == List1->count() - 1) selectListIndex(List1, -1);
    selectListIndex(List1, listIndex(List1) + 1);

    log("Refresh Maps...");
    const int active = listIndex(List1);
    // Text2 gets the whole name as bytes and shows a bounded part; repaint draws it at once,
    // before the kill and start below hold up the event loop.
    Text2->setBytes(listText(List1, active));
    Text2->repaint();
    Text3->setBytes(listText(List1, active + 1));

    log("Calculate Times...");
    // The whole bytes are taken from the box, not its shown text, so a long map name reaches the
    // server's command line intact.
    state().activeMap = Text2->bytes();
    Text4->setText(QString::fromStdString(dateTimeText(platform().now())));
    // The end is set before the server starts, so the timer sees a future end during the launch
    // and does not fire again.
    cycleEnd_ = CycleEndTime(toInt16(state().cycleMinutes));
    Text6->setText(QString::fromStdString(dateTimeText(cycleEnd_)));

    log("Initialize Cycle...");
    CycleServer();
}

// Errors from the kill are dropped, since no running server is normal. A failed start is reported
// here and does not leave the method, so Command1_Click and the timer go on; the blank log line is
// written only after a start that succeeds.
void frmServerModule::CycleServer() {
    Busy busy(busy_);
    log("Sending Kill!...");
    try {
        KillWindowsByTitle(DedicatedServerTitle);
    } catch (const RunError&) {
        // Closing reports nothing: with no server window the new one simply starts.
    }
    try {
        // The server starts from the game's directory.
        platform().setCurrentDir(state().korvexDir);
        log("Prepare Run!...");
        StartServer(state().serverPlayers, state().serverName, state().activeMap, state().serverGameType);
        log(CRLF);
    } catch (const RunError& e) {
        ShowTaskError(e.description(), e.number());
    }
}

// A RunError from this kill is not caught here; guarded reports it.
void frmServerModule::Command2_Click() {
    Busy busy(busy_);
    log(std::string("Forced Kill!...") + CRLF);
    KillWindowsByTitle(DedicatedServerTitle);
    Command1->setText(QStringLiteral("start cycling"));
}

void frmServerModule::Command3_Click() {
    Busy busy(busy_);
    // Only a checked box (value 1) kills the server; unchecked, it keeps running after the
    // module's window is gone.
    if (checkValue(Check1) == 1) KillWindowsByTitle(DedicatedServerTitle);
    // This window and its timer go first, so that a hand-over that the new configuration
    // window finds at its load is launched into a running-server window of its own.
    unload();
    showCfgServ();
}

// Skips the tick while a command of this window runs or after unload; its own Busy keeps a box
// opened by Command1_Click from letting a nested tick run the cycle again.
void frmServerModule::Timer1_Timer() {
    if (busy_ || unloaded_) return;
    Busy busy(busy_);
    const QDateTime now = platform().now();
    // The text changes once a second, the timer ticks ten times: only a new text is drawn.
    const QString nowText = QString::fromStdString(dateTimeText(now));
    // Only a changed text is set and repainted, so nine of every ten ticks redraw nothing.
    if (Text5->text() != nowText) {
        Text5->setText(nowText);
        Text5->repaint();
    }
    // The first tick at or after the end fires, once: the next cycle's end lies ahead again.
    if (cycleEnd_.isValid() && now >= cycleEnd_) {
        log("Timelimit reached...");
        Command1_Click();
    }
    // Refills the next-map box when it is empty, using the entry after the current selection.
    if (Text3->text().isEmpty()) Text3->setBytes(listText(List1, listIndex(List1) + 1));
}

// Runs once: later calls return at once. The timer stops before the window is hidden and reported,
// and deletion waits for the event loop, so a handler still on the stack can finish.
void frmServerModule::unload() {
    if (unloaded_) return;
    unloaded_ = true;
    Timer1->stop();
    hide();
    windowUnloaded(this);
    deleteLater();
}

// Accepting the close and unloading leave the server running; the program ends only if no other
// window is left.
void frmServerModule::closeEvent(QCloseEvent* e) {
    // The close box runs no step of the module: the game server keeps running.
    e->accept();
    unload();
    endWhenNoWindowLeft();
}

} // namespace kx::arenawarden
