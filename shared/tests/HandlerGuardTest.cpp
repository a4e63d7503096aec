// The one guard of every handler: whatever a click or a timer throws reaches the suite's error
// box and the program goes on; an end asked for still ends it.
#include "shared/Boxes.h"
#include "shared/Program.h"
#include "platform/FakePlatform.h"
#include "core/RunError.h"
#include "shared/testing/EndToEnd.h"
#include "shared/testing/GameDir.h"

#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

using namespace kx;

namespace {

const std::string Task = "An error occured while performing the specified task.\r\n";

struct Thrown {
    const char* what;
    std::function<void()> raise;
    std::string line; // the box's second line, from its start
};

const Thrown kThrown[] = {
    {"a run error", [] { throw RunError(err::DeviceIO); }, "Device I/O error, 57"},
    {"out of memory", [] { throw std::bad_alloc(); }, "Out of memory, 7"},
    {"the standard library", [] { (void)std::string("abc").substr(9); }, "Internal error (basic_string::substr"},
    {"anything else", [] { throw 42; }, "Internal error, 51"},
};

void expectErrorBox(const FakePlatform& fake, size_t count, const Thrown& t) {
    ASSERT_EQ(fake.boxes.size(), count) << t.what;
    const FakeBox& box = fake.boxes.back();
    EXPECT_EQ(box.text.rfind(Task + t.line, 0), 0u) << t.what << ": " << box.text;
    EXPECT_EQ(box.style, 48) << t.what;
    EXPECT_EQ(box.title, "error.") << t.what;
}

TEST(HandlerGuard, WhatAClickOrATimerThrowsIsShownAndTheWindowGoesOn) {
    FakePlatform fake;
    std::vector<std::string> log;
    setErrorLog([&log](const std::string& line) { log.push_back(line); });
    QWidget window;
    auto* button = new QPushButton("go", &window);
    window.show();
    const Thrown* current = nullptr;
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] {
        ++clicks;
        current->raise();
    });

    size_t boxes = 0;
    for (const Thrown& t : kThrown) {
        current = &t;
        QTest::mouseClick(button, Qt::LeftButton);
        expectErrorBox(fake, ++boxes, t);

        QTimer::singleShot(0, &window, t.raise);
        EXPECT_TRUE(test::waitFor([&] { return fake.boxes.size() > boxes; }, 5000)) << t.what;
        expectErrorBox(fake, ++boxes, t);
    }
    EXPECT_EQ(clicks, 4);
    EXPECT_TRUE(window.isVisible());
    // The launcher's error path logs its boxes first: the guard's boxes go the same way.
    ASSERT_EQ(log.size(), 3 * boxes);
    EXPECT_EQ(log[0], "ERROR HANDLER Called! Type: ShowError()");
    EXPECT_EQ(log[1], ">> $Description == Device I/O error");
    setErrorLog({});

    // An end asked for inside a handler still ends: it reaches the caller.
    QObject::disconnect(button, nullptr, nullptr, nullptr);
    QObject::connect(button, &QPushButton::clicked, [&fake] { fake.endProgram(3); });
    EXPECT_THROW(QTest::mouseClick(button, Qt::LeftButton), ProgramEnded);
    EXPECT_EQ(fake.endCode, 3);
    EXPECT_EQ(fake.boxes.size(), boxes);
}

// A built program: its application is the same guard, with the real platform's boxes; at
// start, before the event loop, a failure is shown as well and ends the program with 1.
TEST(HandlerGuard, ABuiltProgramShowsWhatItsHandlersThrowAndRunsOn) {
    test::GameDir g;
    const std::string dialogs = g.file("dialogs.jsonl");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KORVEX_DIALOGS", QString::fromStdString(dialogs));
    env.insert("KORVEX_DIALOG_ANSWERS", QString::fromStdString(g.file("answers.txt")));
    const struct {
        const char* mode;
        int exitCode;
        std::vector<std::string> lines;
        bool ranOn;
    } runs[] = {
        {"throw-in-handlers", 0, {"Internal error (vector index 7), 51", "Out of memory, 7", "Device I/O error, 57"}, true},
        {"throw-at-start", 1, {"Internal error (no window), 51"}, false},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.mode);
        g.write("dialogs.jsonl", "");
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(KX_PROGRAM_PROBE, {run.mode});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), run.exitCode);
        EXPECT_EQ(p.readAllStandardOutput().contains("still running"), run.ranOn);
        const auto boxes = test::jsonLines(dialogs);
        ASSERT_EQ(boxes.size(), run.lines.size());
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(boxes[i]["text"].toString().toStdString(), Task + run.lines[i]);
            EXPECT_EQ(boxes[i]["title"].toString(), "error.");
            EXPECT_EQ(boxes[i]["program"].toString(), "mod_probe");
        }
    }
}

} // namespace
