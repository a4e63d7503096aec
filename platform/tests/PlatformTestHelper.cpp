// A second process for the platform tests: it does one thing through the real platform and
// reports on stdout, so the tests can see what another program of a run sees.
//
//   (KX_HELPER_ARGV_OUT set)        writes its current directory and argv[1..] to that file,
//                                   each followed by a NUL, whatever the arguments are, and
//                                   what its descriptors 0, 1, 2 lead to, to that file + ".fds"
//   get APP SECTION KEY             prints the setting, in hex (any byte can come back)
//   save APP SECTION KEY HEXVALUE   saves it
//   saveMany APP SECTION PREFIX N   saves PREFIX0..PREFIX<N-1> = v0..v<N-1>, one call each
//   box TEXT STYLE TITLE            prints the button number
//   input PROMPT TITLE DEFAULT      prints the answer
//   inputs N                        N input boxes "p0".., one answer a line
//   window TITLE...                 one window per title, until all are closed
//   end CODE now|loop               prints "bye" (no line end) and ends through the platform,
//                                   before or inside the event loop, with a window shown
//   pause MS [WINDOW]               shows a window "pausing helper" as the log cleaner does
//                                   (show, repaint, one yield), then pauses MS ms through the
//                                   platform, or waits for the close of WINDOW (an X id) if
//                                   given; a 10 ms timer runs. Then serves its event loop for
//                                   a second and prints "pause T ticks N" (the pause's end in
//                                   ms since start, the timer's ticks within it) and one line
//                                   "key T" or "click T" per input that reached the window
#include "platform/Platform.h"
#include "platform/RealPlatform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "Hex.h"

namespace {

using kx::test::hex;
using kx::test::unhex;

int writeArgv(const char* out, int argc, char** argv) {
    char dir[4096];
    std::string bytes = ::getcwd(dir, sizeof dir) ? dir : "?";
    bytes += '\0';
    for (int i = 1; i < argc; ++i) {
        bytes += argv[i];
        bytes += '\0';
    }
    std::string fds;
    for (int fd = 0; fd < 3; ++fd) {
        char target[4096] = {0};
        const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
        fds += (n > 0 ? std::string(target, size_t(n)) : std::string("closed")) + "\n";
    }
    {
        std::ofstream f(std::string(out) + ".fds", std::ios::binary);
        f << fds;
    }
    // Complete or not there: the test polls for the file (written last).
    const std::string temp = std::string(out) + ".part";
    {
        std::ofstream f(temp, std::ios::binary);
        f << bytes;
    }
    return std::rename(temp.c_str(), out) == 0 ? 0 : 1;
}

// The pausing window: notes when input reaches it.
class InputNotes : public QWidget {
public:
    explicit InputNotes(const QElapsedTimer& clock) : clock_(clock) {}
    std::vector<std::string> notes;

protected:
    void keyPressEvent(QKeyEvent*) override { note("key"); }
    void mousePressEvent(QMouseEvent*) override { note("click"); }

private:
    void note(const char* what) { notes.push_back(std::string(what) + " " + std::to_string(clock_.elapsed())); }
    const QElapsedTimer& clock_;
};

int pauseWithWindow(kx::Platform& platform, int argc, char** argv) {
    QApplication app(argc, argv);
    QElapsedTimer clock;
    clock.start();
    InputNotes w(clock);
    w.setWindowTitle("pausing helper");
    auto* text = new QLabel("Pausing... please wait", &w);
    QFont big = text->font();
    big.setPointSize(20);
    text->setFont(big);
    (new QVBoxLayout(&w))->addWidget(text);
    w.resize(420, 120);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);

    w.show();
    w.repaint();
    platform.doEvents();
    const int before = ticks;
    if (argc > 3) platform.closeWindow(std::strtoull(argv[3], nullptr, 10));
    else platform.sleepMs(std::atoi(argv[2]));
    const qint64 end = clock.elapsed();
    const int within = ticks - before;

    QTimer::singleShot(1000, &app, &QApplication::quit);
    app.exec();
    std::printf("pause %lld ticks %d\n", static_cast<long long>(end), within);
    for (const auto& n : w.notes) std::printf("%s\n", n.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (const char* out = std::getenv("KX_HELPER_ARGV_OUT")) return writeArgv(out, argc, argv);
    if (argc < 2) return 2;
    const std::string mode = argv[1];
    auto arg = [&](int i) { return i < argc ? std::string(argv[i]) : std::string(); };

    if (mode == "window") {
        QApplication app(argc, argv);
        std::vector<std::unique_ptr<QWidget>> windows;
        for (int i = 2; i < argc; ++i) {
            auto w = std::make_unique<QWidget>();
            w->setWindowTitle(QString::fromUtf8(argv[i]));
            w->resize(200, 80);
            w->show();
            windows.push_back(std::move(w));
        }
        return app.exec();
    }

    auto platform = kx::makeRealPlatform();
    kx::setPlatform(platform.get());
    const char* name = std::getenv("KX_HELPER_NAME");
    platform->setProgramName(name ? name : "helper");

    if (mode == "get") {
        std::fputs(hex(platform->getSetting(arg(2), arg(3), arg(4))).c_str(), stdout);
        return 0;
    }
    if (mode == "save") {
        platform->saveSetting(arg(2), arg(3), arg(4), unhex(arg(5)));
        return 0;
    }
    if (mode == "saveMany") {
        const int n = std::atoi(arg(5).c_str());
        for (int i = 0; i < n; ++i) platform->saveSetting(arg(2), arg(3), arg(4) + std::to_string(i), "v" + std::to_string(i));
        return 0;
    }
    if (mode == "box") {
        std::printf("%d", platform->msgBox(arg(2), std::atoi(arg(3).c_str()), arg(4)));
        return 0;
    }
    if (mode == "input") {
        std::fputs(platform->inputBox(arg(2), arg(3), arg(4), kx::Typed::Text).c_str(), stdout);
        return 0;
    }
    if (mode == "inputs") {
        const int n = std::atoi(arg(2).c_str());
        for (int i = 0; i < n; ++i) std::printf("%s\n", platform->inputBox("p" + std::to_string(i), "", "", kx::Typed::Text).c_str());
        return 0;
    }
    if (mode == "pause") return pauseWithWindow(*platform, argc, argv);
    if (mode == "end") {
        QApplication app(argc, argv);
        QWidget w;
        w.show();
        const int code = std::atoi(arg(2).c_str());
        std::printf("bye");
        if (arg(3) == "now") platform->endProgram(code);
        QTimer::singleShot(50, [&] { platform->endProgram(code); });
        app.exec();
        return 99; // not reached when the platform ends the program
    }
    return 2;
}
