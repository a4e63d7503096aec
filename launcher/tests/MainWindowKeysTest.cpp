// The main window from the keyboard, on a desktop with a window manager, with keys as the user
// presses them: a button's access key makes that button the bold one and opens its menu at it.
#include "LauncherFixture.h"

#include "Form1.h"
#include "Launcher.h"

#include "shared/testing/RealKeys.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace kx;
using namespace kx::launcher;
using kx::launcher::test::LauncherTest;

namespace {

class MainWindowKeys : public LauncherTest {
protected:
    Form1& shown() {
        installModules();
        writeConfig(bobsValues());
        runLoader();
        Form1& f = *loadedForm1();
        EXPECT_TRUE(kx::test::showActive(&f));
        return f;
    }
};

TEST_F(MainWindowKeys, AnAccessKeyMakesItsButtonTheBoldOneAndOpensItsMenuAtIt) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a desktop";
    Form1& f = shown();
    const struct {
        char key;
        QPushButton* button;
        QMenu* menu;
        QPushButton* before; // the button that has the focus first
    } cases[] = {
        {'c', f.Command7, f.mnuConfig, f.Command8},
        {'g', f.Command8, f.mnuStartGame, f.Command9},
        {'t', f.Command1, f.mnuTools, f.Command7},
        {'i', f.Command9, f.mnuInformation, f.Command1},
    };
    // The pointer rests on the window's top left corner, away from every button.
    QCursor::setPos(f.mapToGlobal(QPoint(2, 2)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->text().toStdString());
        c.before->setFocus();
        ASSERT_TRUE(c.before->font().bold());
        kx::test::altKey(c.key);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.menu->isVisible(); }));
        for (QPushButton* b : {f.Command7, f.Command8, f.Command1, f.Command9})
            EXPECT_EQ(b->font().bold(), b == c.button) << b->objectName().toStdString();
        EXPECT_EQ(c.menu->pos(), c.button->mapToGlobal(QPoint(0, c.button->height())));
        kx::test::realKey(Qt::Key_Escape);
        EXPECT_FALSE(c.menu->isVisible());
        EXPECT_TRUE(c.button->hasFocus());
        EXPECT_TRUE(c.button->font().bold());
    }
}

} // namespace
