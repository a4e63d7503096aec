#include "shared/Program.h"

#include "platform/Platform.h"
#include "platform/RealPlatform.h"
#include "core/RunError.h"
#include "core/User.h"
#include "shared/Boxes.h"
#include "shared/KeyRules.h"
#include "shared/Ui.h"
#include "shared/WindowRules.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

namespace kx {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        // Past this point the exception would end the program in Qt's event loop, without a word.
        reportException(std::current_exception());
    }
    return false;
}

RunError runErrorOf(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const RunError& error) {
        return error;
    } catch (const std::bad_alloc&) {
        return RunError(err::OutOfMemory);
    } catch (const std::exception& other) {
        const std::string what = other.what();
        return RunError(err::InternalError,
                        errorDescription(err::InternalError) + (what.empty() ? "" : " (" + what + ")"));
    } catch (...) {
        return RunError(err::InternalError);
    }
}

void reportException(const std::exception_ptr& e) {
    const RunError error = runErrorOf(e);
    std::fprintf(stderr, "%s: %s (%d)\n", QCoreApplication::applicationName().toLocal8Bit().constData(),
                 error.description().c_str(), error.number());
    try {
        showError(error);
    } catch (...) {
        // No platform yet, or the box itself failed (out of memory): the line above stands.
    }
}

std::string joinCommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

namespace {

// Without a runtime folder: one of the user's own in the temporary folder, as private as the
// runtime folder is, so that no other user of the machine can hold or plant a lock there.
std::string privateLockFolder() {
    return QDir::tempPath().toStdString() + "/korvex-" + std::to_string(effectiveUserId());
}

} // namespace

std::string lockFolder() {
    // The runtime folder only while it is the user's own: one that is gone (a session that
    // ended), another user's (after "su") or a file would keep every start from taking its
    // lock, and the program would end as if another copy ran.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && isPrivateFolder(runtime)) return runtime;
    const std::string folder = privateLockFolder();
    return makePrivateFolder(folder) ? folder : std::string();
}

bool acquireSingleInstance(const std::string& name) {
    const std::string dir = lockFolder();
    const std::string path = dir + "/korvex-" + name + ".lock";
    // A lock file that is not the user's own (or a link) is never obeyed nor followed: it goes.
    // Where that cannot be done, the program starts without the lock rather than not at all.
    if (dir.empty() || !clearForeignEntry(path)) {
        std::fprintf(stderr, "%s: %s is not the user's own and cannot be replaced; starting without the "
                             "single-instance lock.\n",
                     name.c_str(), dir.empty() ? privateLockFolder().c_str() : path.c_str());
        return true;
    }
    // Held until the process ends; a lock left by a dead process is taken over.
    static std::vector<std::unique_ptr<QLockFile>> held;
    auto lock = std::make_unique<QLockFile>(QString::fromLocal8Bit(path.c_str()));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        // Only a lock that another running copy holds keeps the program from starting; one
        // that cannot be made at all (a full disk) is no sign of another copy.
        if (lock->error() == QLockFile::LockFailedError) return false;
        std::fprintf(stderr, "%s: the single-instance lock %s cannot be made; starting without it.\n",
                     name.c_str(), path.c_str());
        return true;
    }
    held.push_back(std::move(lock));
    return true;
}

void prepareProcess() {
    // A write past a file-size limit then fails on the writer's normal error path (Disk full)
    // instead of killing the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
}

int runProgram(int argc, char** argv, const ProgramInfo& info,
               const std::function<void(const std::string& commandLine)>& start) {
    prepareProcess();
    const std::string commandLine = joinCommandLine(argc, argv);
    if (info.singleInstance && !acquireSingleInstance(info.name)) return 0;

    // Qt gets the program name alone: the command line is the program's own (a game directory
    // or a host name), and Qt would obey options such as -platform or -qwindowtitle in it.
    static char fallbackName[] = "korvex";
    char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    int qtArgc = 1;
    Application app(qtArgc, qtArgv);
    QApplication::setApplicationName(QString::fromStdString(info.name));
    QApplication::setQuitOnLastWindowClosed(info.quitOnLastWindowClosed);
    QApplication::setWindowIcon(suiteIcon());
    installKeyRules();
    installWindowRules();

    auto real = makeRealPlatform();
    setPlatform(real.get());
    platform().setProgramName(info.name);

    try {
        start(commandLine);
    } catch (const ProgramEnded& e) {
        return e.exitCode;
    } catch (...) {
        // A failure nobody handled at start: say so rather than die silently.
        reportException(std::current_exception());
        return 1;
    }
    return app.exec();
}

} // namespace kx
