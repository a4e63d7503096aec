// Test entry for every test binary: one application for the forms, the programs' own (with
// its guard of every handler), offscreen unless the test's label gave it a display.
#include "shared/Program.h"
#include "shared/KeyRules.h"
#include "shared/WindowRules.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Without a display even a test asking for real windows starts offscreen, so that it can
    // skip itself instead of aborting in QApplication.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    kx::Application app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    kx::installKeyRules();
    kx::installWindowRules(); // the windows under test open as the programs' windows do
    return RUN_ALL_TESTS();
}
