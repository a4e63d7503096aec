// What the user types into the configuration window on a desktop, key by key: names typed into
// the real input box keep letters that Windows-1252 lacks, and the minutes typed straight into
// the cycle-time box are checked as the input box's answer is.
#include "ArenaFixture.h"
#include "TextControls.h"
#include "frmCfgServ.h"

#include "platform/RealPlatform.h"
#include "shared/Ui.h"
#include "shared/widgets/CommandLabel.h"
#include "shared/widgets/FileControls.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>

namespace kx::arenawarden {
namespace {

class Typing : public ArenaTest {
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

TEST_F(Typing, AServerSetAndARotationListKeepTheLettersTyped) {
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

bool tabTo(QWidget* target) {
    for (int i = 0; i < 40 && QApplication::focusWidget() != target; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget() == target;
}

// Typed straight into the minutes box and ended with Return or Tab, or by going to the launch:
// outside 10..90 the input box's range box, and the box gets its last cycle time back; a value
// it takes moves the scroll bar as the input box's answer does. The launch uses what it shows.
TEST_F(Typing, ACycleTimeTypedIntoTheBoxIsCheckedAsTheInputBoxAnswer) {
    enum End { Return, Tab, Launch };
    struct Case {
        const char* typed;
        End end;
        bool refused;
        const char* text; // the box afterwards
        int scroll;
        double minutes; // the launch's
    };
    const Case cases[] = {
        {"45.4", Return, false, " 45", 45, 45}, {"40abc", Tab, false, "40abc", 40, 40},
        {"90", Tab, false, " 90", 90, 90},      {"10", Launch, false, " 10", 10, 10},
        {"9", Return, true, "40", 40, 40},      {"91", Tab, true, "40", 40, 40},
        {"abc", Launch, true, "40", 40, 40},    {"", Tab, false, "40", 40, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto& w = cfg();
        setCheckValue(w.Check1, 1);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 5000));
        clickTab(w.tbsConfigureTab, 2); // "::cycle time"
        ASSERT_TRUE(tabTo(w.Text3));
        QTest::keyClick(w.Text3, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.Text3, Qt::Key_Backspace);
        QTest::keyClicks(w.Text3, c.typed);
        if (c.end == Return) QTest::keyClick(w.Text3, Qt::Key_Return);
        if (c.end == Tab) QTest::keyClick(w.Text3, Qt::Key_Tab);
        clickTab(w.tbsConfigureTab, 4); // "::launch"
        EXPECT_EQ(w.Text3->text().toStdString(), c.text);
        EXPECT_EQ(w.HScroll1->value(), c.scroll);
        if (c.refused) {
            ASSERT_EQ(boxTexts(fake), std::vector<std::string>{"only values between 10 and 90"});
            EXPECT_EQ(fake.boxes[0].style, 48);
            EXPECT_EQ(fake.boxes[0].title, "exclamation");
        } else {
            EXPECT_TRUE(fake.boxes.empty());
        }
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        EXPECT_EQ(state().cycleMinutes, c.minutes);
        fake.boxes.clear();
        nextCase();
    }
}

} // namespace
} // namespace kx::arenawarden
