// A program built like every program of the suite. Without a mode it prints the command line it
// was given and what Qt made of its own arguments and whether its window carries the suite's
// icon, then ends; the start-up test runs it with Qt's options. The command line
// "throw-in-handlers" throws from a click and from timers of a window of its own, as a handler
// of the suite could, and ends from a last timer; "throw-at-start" throws before the event loop.
#include "shared/Program.h"

#include "core/RunError.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <new>
#include <stdexcept>

namespace {

void throwInHandlers() {
    auto* button = new QPushButton("throw");
    QObject::connect(button, &QPushButton::clicked, [] { throw std::out_of_range("vector index 7"); });
    button->show();
    // A click as the window system delivers it: press and release through the event loop.
    QTimer::singleShot(0, button, [button] {
        const QPointF at = button->rect().center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                button, new QMouseEvent(type, at, button->mapToGlobal(at), Qt::LeftButton,
                                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                        Qt::NoModifier));
    });
    QTimer::singleShot(50, [] { throw std::bad_alloc(); });
    QTimer::singleShot(100, [] { throw kx::RunError(kx::err::DeviceIO); });
    QTimer::singleShot(150, [] {
        // Still running after all three: the end is the program's own.
        std::printf("still running\n");
        std::fflush(stdout);
        kx::platform().endProgram(0);
    });
}

} // namespace

int main(int argc, char** argv) {
    return kx::runProgram(argc, argv, {"mod_probe", false, true}, [](const std::string& commandLine) {
        if (commandLine == "throw-at-start") throw std::logic_error("no window");
        if (commandLine == "throw-in-handlers") {
            throwInHandlers();
            return;
        }
        QWidget w;
        w.setWindowTitle("probe");
        w.show();
        std::printf("cmd=%s\nqtargs=%d\ntitle=%s\nrtl=%d\nicon=%d\n", commandLine.c_str(),
                    int(QApplication::arguments().size()), qPrintable(w.windowHandle()->title()),
                    int(QApplication::isRightToLeft()),
                    int(w.windowHandle()->icon().availableSizes().contains(QSize(32, 32))));
        std::fflush(stdout);
        throw kx::ProgramEnded{0};
    });
}
