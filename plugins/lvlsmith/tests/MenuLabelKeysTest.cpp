// The assistant's menu, which opens from its "Menu" label, reached from the keyboard as a menu
// bar is, on a desktop with a window manager, with keys as the user presses them; a menu opened
// by a key stands at the label, one opened by the mouse at the pointer.
#include "frmAbout.h"
#include "frmMain.h"

#include "platform/FakePlatform.h"
#include "shared/testing/GameDir.h"
#include "shared/testing/RealKeys.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kx::lvlsmith {
namespace {

using kx::test::realKey;

class AssistantMenuKeys : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a desktop";
        fake.settings["LevelForge|configuration|firsttime"] = "YES";
        form = std::make_unique<frmMain>(game.path());
        ASSERT_TRUE(form->Form_Load());
        ASSERT_TRUE(kx::test::showActive(form.get()));
        form->Command1->setFocus();
        QCursor::setPos(form->mapToGlobal(QPoint(form->width() / 2, form->height() - 3)));
    }
    QPoint belowLabel() const { return form->Label2->mapToGlobal(QPoint(0, form->Label2->height())); }

    test::GameDir game;
    FakePlatform fake;
    std::unique_ptr<frmMain> form;
};

TEST_F(AssistantMenuKeys, AltAndF10HighlightMenuDownOpensItEscapeLeaves) {
    for (auto entry : {+[] { kx::test::altAlone(); }, +[] { realKey(Qt::Key_F10); }}) {
        entry();
        EXPECT_TRUE(form->Label2->hasFocus());
        EXPECT_FALSE(form->mnu->isVisible()) << "highlighted, not opened";
        realKey(Qt::Key_Down);
        ASSERT_TRUE(form->mnu->isVisible());
        EXPECT_EQ(form->mnu->pos(), belowLabel());
        EXPECT_EQ(form->mnu->activeAction(), form->mnuTools->menuAction());
        realKey(Qt::Key_Escape);
        EXPECT_FALSE(form->mnu->isVisible());
        EXPECT_TRUE(form->Label2->hasFocus());
        realKey(Qt::Key_Escape);
        EXPECT_TRUE(form->Command1->hasFocus()) << "the focus goes back where it was";
    }
    EXPECT_EQ(form->Label2->text(), "Menu");
}

TEST_F(AssistantMenuKeys, AnItemChosenByKeysRunsAndTheFocusGoesBack) {
    realKey(Qt::Key_F10);
    realKey(Qt::Key_Up); // opens at the last item, "quit"
    EXPECT_EQ(form->mnu->activeAction(), form->mnuElseQuit);
    realKey(Qt::Key_Up);
    EXPECT_EQ(form->mnu->activeAction(), form->mnuElseAbout);
    realKey(Qt::Key_Return);
    EXPECT_FALSE(form->mnu->isVisible());
    ASSERT_NE(form->about(), nullptr);
    EXPECT_TRUE(form->about()->isVisible());
    EXPECT_FALSE(form->Label2->hasFocus()) << "the menus are left";
}

// Wherever the pointer rests, a key opens the menu at the label; a click at the pointer.
TEST_F(AssistantMenuKeys, TheMenuOpensAtTheLabelByKeyAndAtThePointerByClick) {
    const struct {
        const char* name;
        bool pointerOnLabel;
        int key;
        Qt::KeyboardModifiers mods;
    } cases[] = {
        {"Return", false, Qt::Key_Return, Qt::NoModifier},
        {"Return, pointer on the label", true, Qt::Key_Return, Qt::NoModifier},
        {"Space", true, Qt::Key_Space, Qt::NoModifier},
        {"the menu key", true, Qt::Key_Menu, Qt::NoModifier},
        {"Shift+F10", true, Qt::Key_F10, Qt::ShiftModifier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pointerOnLabel) QCursor::setPos(form->Label2->mapToGlobal(QPoint(4, 4)));
        form->Label2->setFocus();
        realKey(c.key, c.mods, c.key == Qt::Key_Space ? QStringLiteral(" ") : QString());
        ASSERT_TRUE(form->mnu->isVisible());
        EXPECT_EQ(form->mnu->pos(), belowLabel());
        form->mnu->close();
    }
    const QPoint at(6, 5);
    QCursor::setPos(form->Label2->mapToGlobal(at));
    QApplication::processEvents();
    QTest::mouseClick(form->Label2, Qt::LeftButton, {}, at);
    ASSERT_TRUE(form->mnu->isVisible());
    EXPECT_EQ(form->mnu->pos(), QCursor::pos());
    form->mnu->close();
}

} // namespace
} // namespace kx::lvlsmith
