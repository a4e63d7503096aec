#pragma once
// What every main.cpp does: keep the raw argument vector as the command line (QApplication
// gets the program name alone, so Qt obeys none of its options there), keep a second copy
// from starting, install the real platform (scripted
// dialogs when KORVEX_DIALOGS is set) and name the boxes that carry no title.

#include "core/RunError.h"

#include <QApplication>

#include <exception>
#include <functional>
#include <string>

namespace kx {

// The application of every program and of every test: each event reaches its handler through
// notify (clicks, keys, menus, timers, the tray icon, queued calls), so notify is the one guard
// of every handler. An exception that leaves a handler is reported by reportException and the
// program goes on; only ProgramEnded passes on, so that an end asked for in a test reaches it.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The run error an exception stands for (call it with anything but ProgramEnded): a run error
// as it is, std::bad_alloc as 7 "Out of memory", any other as 51 "Internal error" with what it
// says of itself.
RunError runErrorOf(const std::exception_ptr& e);

// One line on standard error and the suite's error box (ShowError, which the launcher logs
// first); a box that cannot be shown leaves the line alone.
void reportException(const std::exception_ptr& e);

struct ProgramInfo {
    std::string name;                   // box title and lock name: "QFKorvex", "mod_docklet"
    bool singleInstance = false;        // a second start ends at once, silently
    bool quitOnLastWindowClosed = true; // false where hidden windows keep the program alive
};

// argv[1..] joined with single blanks.
std::string joinCommandLine(int argc, char** argv);

// The folder of the single-instance locks: $XDG_RUNTIME_DIR while it is a private folder of the
// user's own (isPrivateFolder), else <temporary folder>/korvex-<uid>,
// a folder of the user's own with mode 0700 (made, or narrowed, here); "" when that name is taken
// by what cannot be removed (another user's folder with files in it).
std::string lockFolder();

// Takes the per-user lock of a program (stale locks are taken over); false when another
// instance holds it. The lock is held until the process ends. A lock file that is not the
// user's own, or a link, is removed and never obeyed; where no private lock can be taken or
// made the program starts without one (a note on standard error), never kept from starting.
bool acquireSingleInstance(const std::string& name);

// What every program does first, before anything can write: SIGXFSZ is ignored, so a write
// past a file-size limit fails as any other write does (61) instead of killing the program.
void prepareProcess();

// prepareProcess(), then start(commandLine) once the application exists, then the event
// loop; returns the exit code. A ProgramEnded thrown by start ends the program with its code;
// any other exception is reported (reportException) and ends it with 1.
int runProgram(int argc, char** argv, const ProgramInfo& info,
               const std::function<void(const std::string& commandLine)>& start);

} // namespace kx
