// Names typed into the real input box on a desktop, key by key: a server set's and a rotation
// list's file name keep letters that Windows-1252 lacks, as the file manager will show them.
#include "ArenaFixture.h"
#include "frmCfgServ.h"

#include "platform/RealPlatform.h"
#include "shared/widgets/CommandLabel.h"
#include "shared/widgets/FileControls.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>

namespace kx::arenawarden {
namespace {

class TypedNames : public ArenaTest {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "needs a display (scripts/desktop)";
        ArenaTest::SetUp();
        fake.inputBoxes = real.get();
    }
    std::unique_ptr<Platform> real = makeRealPlatform();
};

// Once the input box is up: selects its text and types text over it, one key event a letter
// as a keyboard with these letters sends them, then presses Return.
void typeIntoTheInputBox(const QString& text, bool& typed) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, text, &typed] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!box || !qobject_cast<QLineEdit*>(box->focusWidget())) return;
        timer->stop();
        timer->deleteLater();
        QWidget* edit = box->focusWidget();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::keyClick(edit, Qt::Key_Return);
        typed = true;
    });
    timer->start(20);
}

void clickTab(QTabBar* tabs, int index) {
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
}

TEST_F(TypedNames, AServerSetAndARotationListKeepTheLettersTyped) {
    const std::string lodz = "\xC5\x81\xC3\xB3" "d\xC5\xBA";
    auto& w = cfg();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 5000));

    // "::launch", then "Create ServerSet".
    clickTab(w.tbsConfigureTab, 4);
    bool typed = false;
    typeIntoTheInputBox(QString::fromUtf8("Łódź"), typed);
    QTest::mouseClick(w.Label18, Qt::LeftButton);
    ASSERT_TRUE(typed) << "no input box came up";
    EXPECT_EQ(boxTexts(fake), std::vector<std::string>{"ServerSet '" + lodz +
                                                       "' created sucessfully with your current settings."});
    EXPECT_TRUE(dir.exists("korvex.wfd/config/serversets/" + lodz + ".ini"));
    EXPECT_EQ(w.File1->item(0)->text(), QString::fromUtf8("Łódź.ini"));

    // "::map lists", "List", "Save a rotation list".
    fake.boxes.clear();
    clickTab(w.tbsConfigureTab, 3);
    QTest::mouseClick(w.Command3, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.mnuListMenu, 5000));
    typed = false;
    typeIntoTheInputBox(QString::fromUtf8("Łódź"), typed);
    QTest::mouseClick(w.mnuListMenu, Qt::LeftButton, {},
                      w.mnuListMenu->actionGeometry(w.mnuListMenuSaveList).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return typed; }, 5000)) << "no input box came up";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fake.boxes.empty(); }, 5000));
    EXPECT_EQ(boxTexts(fake), std::vector<std::string>{"File saved successful."});
    EXPECT_EQ(dir.read("korvex.wfd/config/cyclelists/" + lodz + ".nfo"), "the bunker\r\n");
}

} // namespace
} // namespace kx::arenawarden
