// The installed mod_tidyup on a desktop with a window manager, started as the launcher starts
// it: a user watching it sees its status for the whole run, although it pauses between steps.
#include "shared/testing/EndToEnd.h"

#include "platform/RealPlatform.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

namespace fs = std::filesystem;

namespace {

// An unpainted window is one colour (black, or the background); status text has many.
bool painted(const QImage& shot) {
    std::set<QRgb> colours;
    for (int y = 0; y < shot.height() && colours.size() < 3; ++y)
        for (int x = 0; x < shot.width() && colours.size() < 3; ++x) colours.insert(shot.pixel(x, y));
    return colours.size() >= 3;
}

} // namespace

TEST(TidyUpOnTheDesktop, ItsWindowShowsItsStatusThroughoutTheRun) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs a display (scripts/desktop)";
    kx::test::DemoGame demo{"game dir"};
    ASSERT_EQ(demo.problem(), "");
    const std::string game = demo.game.toStdString();
    const std::string logs = game + "/korvex.wfd/logs";
    fs::create_directories(logs);
    // Eight small logs: about 3.5 s of status texts and pauses.
    for (int i = 0; i < 8; ++i) std::ofstream(logs + "/run" + std::to_string(i) + ".log") << "a line\r\n";

    QProcess cleaner;
    ASSERT_TRUE(demo.start(cleaner, QString::fromStdString(game + "/korvex.wfd/modules/mod_tidyup"),
                           {QString::fromStdString(game)}, QString(), "xcb"));
    auto platform = kx::makeRealPlatform();
    std::optional<kx::TopWindow> window;
    kx::test::waitFor([&] {
        for (const auto& w : platform->topWindows())
            if (w.title == "Cleaning Korvex...") window = w;
        return window.has_value();
    }, 10000);
    ASSERT_TRUE(window) << "the cleaner's window was not listed";

    // Looked at three times over the run, each time in one of its pauses (they are most of it).
    for (int look = 0; look < 3; ++look) {
        QThread::msleep(look == 0 ? 600 : 500);
        ASSERT_EQ(cleaner.state(), QProcess::Running) << "the run ended before look " << look;
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(WId(window->id)).toImage();
        EXPECT_TRUE(painted(shot)) << "look " << look << ": the window shows no status";
    }
    ASSERT_TRUE(cleaner.waitForFinished(20000));
    EXPECT_EQ(cleaner.exitCode(), 0);
    EXPECT_TRUE(fs::exists(logs + "/run0.log")) << "a small log was deleted";
}
