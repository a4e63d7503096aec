// The suite's keys, driven as a user presses them (through the window that has the keyboard, on
// a desktop with a window manager): menus walked by keyboard, in a window with a menu bar and in
// one whose menu opens from a label; where a menu that a control opens appears; access keys and
// Return on buttons. The programs' own windows are tried in their own tests.
#include "shared/KeyRules.h"
#include "shared/testing/RealKeys.h"
#include "shared/widgets/CommandLabel.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace kx;
using kx::test::altAlone;
using kx::test::altKey;
using kx::test::realKey;

namespace {

QWidget* popup() { return QApplication::activePopupWidget(); }

// Where a menu stands against the control it belongs to.
QPoint below(const QWidget* w) { return w->mapToGlobal(QPoint(0, w->height())); }

// Whether the menu bar draws a menu lit, as the user sees it highlighted.
bool drawnLit(QMenuBar* bar, QAction* menu) {
    const QImage shot = bar->grab(bar->actionGeometry(menu)).toImage();
    const QColor lit = bar->palette().color(QPalette::Active, QPalette::Highlight);
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y) == lit) return true;
    return false;
}

// The ways into the menus that highlight without opening.
struct Entry {
    const char* name;
    std::function<void()> press;
};
const Entry kEntries[] = {
    {"Alt", [] { altAlone(); }},
    {"F10", [] { realKey(Qt::Key_F10); }},
};

// A window with a menu bar, its captions without access keys as the script editor's are.
class MenuBarWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a desktop";
        file = w.menuBar()->addMenu("File");
        load = file->addMenu("Load Script");
        load->addAction("Autoexecution File");
        save = file->addAction("Save Current Script");
        quit = file->addAction("Quit");
        help = w.menuBar()->addMenu("?");
        about = help->addAction("About");
        w.setCentralWidget(editor);
        w.resize(500, 300);
        ASSERT_TRUE(test::showActive(&w));
        editor->setFocus();
        QApplication::processEvents();
    }

    QMenuBar* bar() { return w.menuBar(); }

    QMainWindow w;
    QPlainTextEdit* editor = new QPlainTextEdit;
    QMenu *file = nullptr, *load = nullptr, *help = nullptr;
    QAction *save = nullptr, *quit = nullptr, *about = nullptr;
};

TEST_F(MenuBarWindow, AltAndF10HighlightTheFirstMenuTheArrowsWalkEscapeLeaves) {
    for (const Entry& entry : kEntries) {
        SCOPED_TRACE(entry.name);
        EXPECT_FALSE(drawnLit(bar(), file->menuAction()));
        entry.press();
        EXPECT_TRUE(bar()->hasFocus());
        EXPECT_EQ(bar()->activeAction(), file->menuAction()) << "the first menu is highlighted";
        EXPECT_TRUE(drawnLit(bar(), file->menuAction())) << "and drawn so";
        EXPECT_EQ(popup(), nullptr) << "nothing opens";

        realKey(Qt::Key_Down);
        ASSERT_EQ(popup(), file);
        EXPECT_EQ(file->pos(), below(bar()) + QPoint(bar()->actionGeometry(file->menuAction()).left(), 0));
        EXPECT_EQ(file->activeAction(), load->menuAction());
        realKey(Qt::Key_Down);
        EXPECT_EQ(file->activeAction(), save);
        realKey(Qt::Key_Right);
        EXPECT_EQ(popup(), help);
        realKey(Qt::Key_Left);
        EXPECT_EQ(popup(), file);

        realKey(Qt::Key_Escape);
        EXPECT_EQ(popup(), nullptr);
        EXPECT_TRUE(bar()->hasFocus()) << "Escape closes the menu and keeps the bar";
        EXPECT_EQ(bar()->activeAction(), file->menuAction());
        realKey(Qt::Key_Escape);
        EXPECT_TRUE(editor->hasFocus()) << "a second Escape leaves the menus";
        EXPECT_EQ(bar()->activeAction(), nullptr);
    }
}

TEST_F(MenuBarWindow, AltOrF10AgainLeavesAndReturnOpens) {
    for (const Entry& entry : kEntries) {
        SCOPED_TRACE(entry.name);
        entry.press();
        ASSERT_TRUE(bar()->hasFocus());
        entry.press();
        EXPECT_TRUE(editor->hasFocus());
        EXPECT_EQ(bar()->activeAction(), nullptr);

        entry.press();
        realKey(Qt::Key_Return);
        EXPECT_EQ(popup(), file);
        realKey(Qt::Key_F10);
        EXPECT_EQ(popup(), nullptr) << "F10 closes an open menu and leaves";
        EXPECT_TRUE(editor->hasFocus());
    }
}

TEST_F(MenuBarWindow, AnItemChosenByKeysRunsAndTheFocusGoesBack) {
    QSignalSpy saved(save, &QAction::triggered), aboutShown(about, &QAction::triggered);
    realKey(Qt::Key_F10);
    realKey(Qt::Key_Down);
    realKey(Qt::Key_Down);
    realKey(Qt::Key_Return);
    EXPECT_EQ(saved.size(), 1);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(editor->hasFocus());

    altAlone();
    realKey(Qt::Key_Right);
    realKey(Qt::Key_Down);
    EXPECT_EQ(popup(), help);
    realKey(Qt::Key_Return);
    EXPECT_EQ(aboutShown.size(), 1);
    EXPECT_TRUE(editor->hasFocus());
}

// A caption without an access key answers to its first letter, from anywhere in the window and
// in the walked menu bar; nothing is typed into the text.
TEST_F(MenuBarWindow, AltAndACaptionsFirstLetterOpensThatMenu) {
    altKey('f');
    EXPECT_EQ(popup(), file);
    EXPECT_EQ(file->activeAction(), load->menuAction());
    realKey(Qt::Key_Escape);
    realKey(Qt::Key_Escape);
    EXPECT_TRUE(editor->hasFocus());

    realKey(Qt::Key_F10);
    realKey('?', Qt::ShiftModifier, "?");
    EXPECT_EQ(popup(), help);
    realKey(Qt::Key_Escape);
    realKey(Qt::Key_Escape);
    EXPECT_EQ(editor->toPlainText(), "");

    // An access key in a caption is the menu bar's own.
    file->setTitle("Fi&le");
    altKey('l');
    EXPECT_EQ(popup(), file);
    realKey(Qt::Key_Escape);
    realKey(Qt::Key_Escape);
    altKey('f');
    EXPECT_EQ(popup(), nullptr) << "F is no longer the file menu's key";
}

// A window whose menu opens from a label, as the level assistant's "Menu" does.
class LabelMenuWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a desktop";
        menu = new QMenu("Menu", &w);
        tools = menu->addMenu("Tools");
        tools->addAction("Launch MapMaker");
        menu->addSeparator();
        open = menu->addAction("Open Levels.nfo");
        auto* layout = new QVBoxLayout(&w);
        layout->addWidget(label);
        layout->addWidget(box);
        QObject::connect(label, &CommandLabel::clicked, [this] { popUpMenu(menu, label); });
        setWindowMenu(label, menu);
        w.resize(300, 200);
        ASSERT_TRUE(test::showActive(&w));
        box->setFocus();
        QApplication::processEvents();
        plain = label->palette().color(label->backgroundRole());
    }

    bool lit() const { return label->autoFillBackground() && label->palette().color(label->backgroundRole()) != plain; }

    QWidget w;
    CommandLabel* label = new CommandLabel("Menu");
    QLineEdit* box = new QLineEdit;
    QMenu* menu = nullptr;
    QMenu* tools = nullptr;
    QAction* open = nullptr;
    QColor plain;
};

TEST_F(LabelMenuWindow, AltAndF10HighlightTheLabelDownOpensBelowItEscapeLeaves) {
    for (const Entry& entry : kEntries) {
        SCOPED_TRACE(entry.name);
        entry.press();
        EXPECT_TRUE(label->hasFocus());
        EXPECT_TRUE(lit()) << "the label is highlighted";
        EXPECT_EQ(popup(), nullptr);

        realKey(Qt::Key_Down);
        ASSERT_EQ(popup(), menu);
        EXPECT_EQ(menu->pos(), below(label));
        EXPECT_EQ(menu->activeAction(), tools->menuAction());
        realKey(Qt::Key_Right);
        EXPECT_EQ(popup(), tools) << "the submenu opens";
        realKey(Qt::Key_Escape);
        EXPECT_EQ(popup(), menu);

        realKey(Qt::Key_Escape);
        EXPECT_EQ(popup(), nullptr);
        EXPECT_TRUE(label->hasFocus()) << "Escape closes the menu and keeps the label";
        EXPECT_TRUE(lit());
        realKey(Qt::Key_Escape);
        EXPECT_TRUE(box->hasFocus());
        EXPECT_FALSE(lit());

        entry.press();
        entry.press();
        EXPECT_TRUE(box->hasFocus()) << "pressed again, it leaves";
        EXPECT_FALSE(lit());
    }
}

TEST_F(LabelMenuWindow, AltLetterOpensAndAChosenItemGivesTheFocusBack) {
    QSignalSpy opened(open, &QAction::triggered);
    altKey('m');
    ASSERT_EQ(popup(), menu);
    realKey(Qt::Key_Down);
    realKey(Qt::Key_Return);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_FALSE(lit());
    EXPECT_EQ(box->text(), "") << "no letter typed";

    altKey('x');
    EXPECT_EQ(popup(), nullptr) << "a letter of no caption opens nothing";
}

TEST_F(LabelMenuWindow, AClickElsewhereLeavesTheMenus) {
    altAlone();
    ASSERT_TRUE(lit());
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    EXPECT_FALSE(lit());
    EXPECT_TRUE(box->hasFocus());
}

// A menu that a button opens: at the pointer after a click, at the button after a key, wherever
// the pointer rests; Shift+F10 is the context-menu key.
TEST(MenuPlacement, AMenuOpenedByAKeyAppearsAtItsControlAndByTheMouseAtThePointer) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a desktop";
    QWidget w;
    auto* button = new QPushButton("&configuration");
    auto* other = new QPushButton("other");
    auto* layout = new QVBoxLayout(&w);
    layout->addWidget(button);
    layout->addWidget(other);
    QMenu menu;
    menu.addAction("configure game defaults");
    QObject::connect(button, &QPushButton::clicked, [&] { popUpMenu(&menu, button); });
    w.resize(300, 200);
    ASSERT_TRUE(test::showActive(&w));

    const struct {
        const char* name;
        QPoint pointer; // in the button; else far from it
        std::function<void()> open;
    } cases[] = {
        {"Space, pointer far away", {}, [&] { button->setFocus(); realKey(Qt::Key_Space, Qt::NoModifier, " "); }},
        {"Space, pointer on the button", {5, 5}, [&] { button->setFocus(); realKey(Qt::Key_Space, Qt::NoModifier, " "); }},
        {"Return", {}, [&] { button->setFocus(); realKey(Qt::Key_Return); }},
        {"access key", {5, 5}, [&] { other->setFocus(); altKey('c'); QTest::qWait(300); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QCursor::setPos(c.pointer.isNull() ? w.screen()->geometry().topLeft() + QPoint(3, 3)
                                            : button->mapToGlobal(c.pointer));
        c.open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }));
        EXPECT_EQ(menu.pos(), below(button));
        menu.close();
    }

    const QPoint click(40, 6);
    QCursor::setPos(button->mapToGlobal(click));
    QApplication::processEvents();
    QTest::mouseClick(button, Qt::LeftButton, {}, click);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }));
    EXPECT_EQ(menu.pos(), QCursor::pos());
    menu.close();
}

TEST(MenuPlacement, ShiftF10IsTheContextMenuKey) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a desktop";
    QWidget w;
    auto* box = new QLineEdit(&w);
    (new QVBoxLayout(&w))->addWidget(box);
    int keyboardMenus = 0;
    class Watch : public QObject {
    public:
        int* count;
        explicit Watch(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::ContextMenu &&
                static_cast<QContextMenuEvent*>(e)->reason() == QContextMenuEvent::Keyboard) {
                ++*count;
                return true;
            }
            return false;
        }
    } watch(&keyboardMenus);
    box->installEventFilter(&watch);
    ASSERT_TRUE(test::showActive(&w));
    box->setFocus();
    realKey(Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(keyboardMenus, 1);
}

// A menu for something that is no widget (the tray icon): beside its area after a key, below it
// or above it where the screen ends; at the pointer after a click or where the area is unknown.
TEST(MenuPlacement, BesideAnAreaAfterAKeyAtThePointerAfterAClick) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a desktop";
    QWidget w;
    w.resize(200, 100);
    ASSERT_TRUE(test::showActive(&w));
    QMenu menu;
    for (const char* item : {"start korvex", "start quellfort", "quit"}) menu.addAction(item);
    const QRect screen = w.screen()->geometry();
    const QRect top(screen.left() + 100, screen.top() + 10, 24, 24);
    const QRect bottom(screen.left() + 100, screen.bottom() - 24, 24, 24);

    realKey(Qt::Key_Control);
    EXPECT_EQ(menuPosition(&menu, top), QPoint(top.left(), top.bottom() + 1));
    EXPECT_EQ(menuPosition(&menu, bottom), QPoint(bottom.left(), bottom.top() - menu.sizeHint().height()));
    EXPECT_EQ(menuPosition(&menu, QRect()), QCursor::pos());

    QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(menuPosition(&menu, top), QCursor::pos());
}

// An access key gives its button the focus; Return presses the focused button in any window.
TEST(ButtonKeys, AnAccessKeyFocusesItsButtonAndReturnPressesTheFocusedOne) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a desktop";
    QWidget w;
    auto* one = new QPushButton("&one");
    auto* two = new QPushButton("&two");
    auto* layout = new QHBoxLayout(&w);
    layout->addWidget(one);
    layout->addWidget(two);
    QSignalSpy ones(one, &QPushButton::clicked), twos(two, &QPushButton::clicked);
    ASSERT_TRUE(test::showActive(&w));
    one->setFocus();
    altKey('t');
    EXPECT_TRUE(two->hasFocus());
    EXPECT_TRUE(QTest::qWaitFor([&] { return twos.size() == 1; }));
    realKey(Qt::Key_Return);
    EXPECT_EQ(twos.size(), 2);
    one->setFocus();
    realKey(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(ones.size(), 1);
}

// Return in a text box presses no button of its window, but an input box is answered by it.
TEST(ButtonKeys, ReturnInATextBoxPressesNoButtonButAnswersAnInputBox) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a desktop";
    QDialog d;
    auto* name = new QLineEdit(&d);
    auto* ok = new QPushButton("&Okay", &d);
    ok->setDefault(true);
    auto* layout = new QVBoxLayout(&d);
    layout->addWidget(name);
    layout->addWidget(ok);
    QSignalSpy oks(ok, &QPushButton::clicked);
    ASSERT_TRUE(test::showActive(&d));
    name->setFocus();
    realKey(Qt::Key_Return);
    realKey(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(oks.size(), 0);
    EXPECT_TRUE(d.isVisible());

    QInputDialog box;
    box.setTextValue("new folder");
    ASSERT_TRUE(test::showActive(&box));
    realKey(Qt::Key_Return);
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

} // namespace
