// The script editor on a desktop with a window manager: menus as the user sees them.
#include "EditorFixture.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>

namespace kx::quillroom {
namespace {

using EditorDesktop = EditorTest;

// Ten thousand plug-ins: the submenu scrolls within the screen instead of covering it with
// columns of items, and its last item can still be reached and opened.
TEST_F(EditorDesktop, APlugInSubmenuOfTenThousandItemsScrollsWithinTheScreen) {
    for (int i = 0; i < 10'000; ++i) g.write("korvex.wfd/plugins/tool" + std::to_string(i) + ".spi", "authorn=x\r\n");
    frmMain& w = editor();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_EQ(w.mnuToolsPlugIn.size(), 10'000u);
    QMenu* menu = w.mnuFileLoadPlugIn;
    menu->popup(w.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QRect screen = menu->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(menu->geometry())) << "menu " << menu->geometry().width() << "x"
                                                   << menu->geometry().height();
    EXPECT_LT(menu->width(), screen.width() / 2) << "one column, not a screen of them";
    // End goes to the last item, which opens its file.
    QTest::keyClick(menu, Qt::Key_End);
    EXPECT_EQ(menu->activeAction(), w.mnuToolsPlugIn.back());
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(w.scriptPath(), "/korvex.wfd/plugins/tool9999.spi");
}

} // namespace
} // namespace kx::quillroom
