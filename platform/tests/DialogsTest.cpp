// Boxes and input boxes of the real platform: scripted (KORVEX_DIALOGS) across processes, and
// shown (offscreen) with their buttons, plain text and Esc.
#include "platform/RealPlatform.h"
#include "Support.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace kx {
namespace {

using test::EnvGuard;

// Splits text at each '\n' and drops the newlines, keeping any '\r'. A trailing newline adds no
// empty last piece, and empty text gives none: "a\n\nb\n" gives {"a", "", "b"}.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        out.push_back(text.substr(pos, nl - pos));
        pos = nl + 1;
    }
    return out;
}

// Members are built in declaration order. tmp must come before the two file names that use it, and
// the three guards are set before makeRealPlatform runs, so the platform is made with the log, the
// answers and the helper name already in the environment.
class ScriptedDialogs : public ::testing::Test {
protected:
    test::TempDir tmp;
    std::string log = tmp.file("dialogs.jsonl"), answers = tmp.file("answers.txt");
    EnvGuard dialogs{"KORVEX_DIALOGS", log};
    EnvGuard answerFile{"KORVEX_DIALOG_ANSWERS", answers};
    // Helper processes started by these tests take "mod_helper" as their program name, which the
    // cross-process test finds in their records.
    EnvGuard helperName{"KX_HELPER_NAME", std::string("mod_helper")};
    std::unique_ptr<Platform> p = makeRealPlatform();

    // Each record's "program" is this name, and a box given an empty title records it as its title
    // too.
    void SetUp() override { p->setProgramName("QFKorvex"); }
    std::vector<std::string> records() { return lines(test::readBytes(log)); }
};

TEST_F(ScriptedDialogs, AppendsTheExactRecordAndAnswersFromTheScript) {
    // Lines may end in CRLF or LF, and answers match ignoring case ("CANCEL" is recorded as
    // "cancel"). Text after "text:" is kept whole, including the quotes and the trailing space.
    test::writeBytes(answers, "yes\r\ntext:my \"server\" \r\nCANCEL\n");
    EXPECT_EQ(p->msgBox("Delete it?\r\nReally \"sure\"\\\tnow", 36, ""), box::Yes);
    EXPECT_EQ(p->inputBox("Please enter the name of the Server.", "Server's name?", "old", Typed::Text), "my \"server\" ");
    EXPECT_EQ(p->msgBox("caf\xe9 \x80\x01", 49, "error."), box::Cancel);
    EXPECT_EQ(records(), (std::vector<std::string>{
                             R"({"program":"QFKorvex","kind":"msgbox","text":"Delete it?\r\nReally \"sure\"\\\tnow","style":36,"title":"QFKorvex","answer":"yes"})",
                             R"({"program":"QFKorvex","kind":"inputbox","text":"Please enter the name of the Server.","style":0,"title":"Server's name?","answer":"my \"server\" "})",
                             "{\"program\":\"QFKorvex\",\"kind\":\"msgbox\",\"text\":\"caf\xc3\xa9 \xe2\x82\xac\\u0001\",\"style\":49,"
                             "\"title\":\"error.\",\"answer\":\"cancel\"}",
                         }));
    EXPECT_EQ(test::readBytes(answers), ""); // every answer taken
}

TEST_F(ScriptedDialogs, NoAnswerLeftGivesOkNoOrEmpty) {
    // No answers file at all.
    EXPECT_EQ(p->msgBox("a", 64, "info."), box::Ok);
    // With no script, a box with a Cancel button (style 1) still answers Ok, style 36 answers No,
    // and an input box gives "" rather than its default.
    EXPECT_EQ(p->msgBox("b", 1, ""), box::Ok);
    EXPECT_EQ(p->msgBox("c", 36, ""), box::No);
    EXPECT_EQ(p->inputBox("d", "", "the default", Typed::Text), "");
    const auto r = records();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_NE(r[2].find("\"answer\":\"no\""), std::string::npos);
    EXPECT_NE(r[3].find("\"answer\":\"\"}"), std::string::npos);
}

// Each case pairs an answer with a box that lacks it. The answer goes to a button the box has:
// "ok" on 36 gives Yes, "cancel" on 4 gives No, an unknown word gives No, and spaces around an
// answer are trimmed.
TEST_F(ScriptedDialogs, AnswersThatDoNotFitTakeTheNearestButton) {
    struct Case {
        std::string answer;
        int style, expected;
    } cases[] = {
        {"yes", 0, box::Ok},     {"no", 48, box::Ok},     {"cancel", 16, box::Ok}, {"yes", 1, box::Ok},
        {"no", 49, box::Cancel}, {"ok", 36, box::Yes},    {"cancel", 4, box::No},  {"text:x", 4, box::No},
        {"text:x", 1, box::Ok},  {"maybe", 36, box::No},  {"  No  ", 36, box::No},  {"Ok", 1, box::Ok},
    };
    std::string script;
    // One script line per case, taken in the same order by the msgBox calls below.
    for (const auto& c : cases) script += c.answer + "\n";
    test::writeBytes(answers, script);
    for (const auto& c : cases) EXPECT_EQ(p->msgBox("q", c.style, ""), c.expected) << c.answer << " " << c.style;
    // Input boxes: ok/yes accept the default, cancel/no give "", blank lines are skipped.
    test::writeBytes(answers, "ok\n\n  \nno\nyes\ntext:\n");
    EXPECT_EQ(p->inputBox("p", "", "def", Typed::Text), "def");
    EXPECT_EQ(p->inputBox("p", "", "def", Typed::Text), "");
    EXPECT_EQ(p->inputBox("p", "", "def", Typed::Text), "def");
    EXPECT_EQ(p->inputBox("p", "", "def", Typed::Text), "");
    // Every box appends one record whether it is answered or not: 12 cases plus 4 input boxes.
    EXPECT_EQ(records().size(), std::size(cases) + 4);
}

TEST_F(ScriptedDialogs, AnswersAreConsumedInOrderAcrossProcesses) {
    test::writeBytes(answers, "no\ntext:caf\xc3\xa9\nyes\n");
    // The helper prints msgBox's number. "7" goes with the "no" answer shown in records r[0] and
    // r[3].
    EXPECT_EQ(test::runHelper({"box", "Quit?", "36", "Sure?"}).out, "7");
    EXPECT_EQ(test::runHelper({"input", "Name?", "", "x"}).out, "caf\xe9"); // UTF-8 answer, 1252 result
    // The answers file is shared: this process takes "yes", the third line, after the two helpers
    // took the first two.
    EXPECT_EQ(p->msgBox("Again?", 4, ""), box::Yes);
    EXPECT_EQ(test::runHelper({"box", "Last?", "36", ""}).out, "7"); // none left
    const auto r = records();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0], R"({"program":"mod_helper","kind":"msgbox","text":"Quit?","style":36,"title":"Sure?","answer":"no"})");
    EXPECT_EQ(r[1], "{\"program\":\"mod_helper\",\"kind\":\"inputbox\",\"text\":\"Name?\",\"style\":0,\"title\":\"mod_helper\","
                    "\"answer\":\"caf\xc3\xa9\"}");
    EXPECT_NE(r[2].find("\"program\":\"QFKorvex\""), std::string::npos);
    // The empty title falls back to the helper's program name.
    EXPECT_NE(r[3].find("\"title\":\"mod_helper\",\"answer\":\"no\""), std::string::npos);
}

// The answer comes as the box asks for it: a name keeps every character as UTF-8, other text is
// Windows-1252 (a character it lacks becomes "?"); a value that is not UTF-8 stays as it is.
TEST_F(ScriptedDialogs, ANameKeepsItsCharactersAndOtherTextIsWindows1252) {
    const struct {
        std::string answer;
        Typed typed;
        std::string given;
    } cases[] = {
        {"text:\xC5\x81\xC3\xB3" "d\xC5\xBA", Typed::Name, "\xC5\x81\xC3\xB3" "d\xC5\xBA"},
        {"text:\xC5\x81\xC3\xB3" "d\xC5\xBA", Typed::Text, "?\xF3" "d?"},
        {"text:caf\xE9", Typed::Name, "caf\xE9"},
        {"text:caf\xE9", Typed::Text, "caf\xE9"},
        {"ok", Typed::Name, "new folder"},
    };
    std::string script;
    for (const auto& c : cases) script += c.answer + "\n";
    test::writeBytes(answers, script);
    // Each case takes the next script line. For Typed::Name, "ok" keeps the default unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(p->inputBox("Name:", "Create folder.", "new folder", c.typed), c.given) << c.answer;
    // The record shows what was given, as the user typed it.
    EXPECT_NE(records()[0].find("\"answer\":\"\xC5\x81\xC3\xB3" "d\xC5\xBA\"}"), std::string::npos) << records()[0];
}

// Four helpers ask ten input boxes each against one 40-line script, all at once. The multiset
// check proves each answer was given exactly once. The ordered records prove that taking an answer
// and appending its record happen as one step.
TEST_F(ScriptedDialogs, ConcurrentProgramsTakeEveryAnswerOnce) {
    std::string script;
    for (int i = 0; i < 40; ++i) script += "text:a" + std::to_string(i) + "\n";
    test::writeBytes(answers, script);
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < 4; ++i) runs.push_back(test::startHelper({"inputs", "10"}));
    std::multiset<std::string> given;
    for (auto& r : runs) {
        // Each helper gets at most 20 s. A failed wait stops the test before the outputs are
        // compared.
        ASSERT_TRUE(r->waitForFinished(20000));
        for (const auto& l : lines(r->readAllStandardOutput().toStdString())) given.insert(l);
    }
    std::multiset<std::string> expected;
    for (int i = 0; i < 40; ++i) expected.insert("a" + std::to_string(i));
    EXPECT_EQ(given, expected);
    // The records are in the order the answers were taken.
    const auto r = records();
    ASSERT_EQ(r.size(), 40u);
    for (int i = 0; i < 40; ++i)
        EXPECT_NE(r[size_t(i)].find("\"answer\":\"a" + std::to_string(i) + "\"}"), std::string::npos) << r[size_t(i)];
}

// --- shown boxes (offscreen) -------------------------------------------------------------------

class ShownDialogs : public ::testing::Test {
protected:
    // With KORVEX_DIALOGS unset, the platform shows real Qt dialogs that block until answered.
    EnvGuard dialogs{"KORVEX_DIALOGS", std::nullopt};
    std::unique_ptr<Platform> p = makeRealPlatform();
    void SetUp() override { p->setProgramName("mod_arenawarden"); }
};

// Acts on the modal box once it is up.
void whenShown(std::function<void(QWidget*)> act) {
    // msgBox blocks inside the box's own event loop, so the action is set up beforehand on a 10 ms
    // timer that polls for the modal widget. The timer has no parent. It stops and deletes itself
    // before acting, so act runs only once, even if act starts a nested loop.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start(10);
}

TEST_F(ShownDialogs, BoxShowsPlainTextLinesTitleAndButtons) {
    QString seenText, seenTitle;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // Capturing by reference is fine here because the lambda runs inside the msgBox call below,
    // while these locals still exist.
    whenShown([&](QWidget* w) {
        auto* b = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(b);
        seenText = b->text();
        seenTitle = b->windowTitle();
        format = b->textFormat();
        icon = b->icon();
        buttons = b->standardButtons();
        b->button(QMessageBox::Yes)->click();
    });
    // CRLF, a lone CR and LF each become one "\n". The markup stays literal because the box uses
    // plain text, and the non-UTF-8 byte is read as Windows-1252.
    EXPECT_EQ(p->msgBox("<b>one</b>\r\ntwo\rthree\nfour caf\xe9", 36, ""), box::Yes);
    EXPECT_EQ(seenText, QString::fromUtf8("<b>one</b>\ntwo\nthree\nfour caf\xc3\xa9"));
    EXPECT_EQ(seenTitle, "mod_arenawarden");
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
}

// A value of any size in a box's text or title: the box shows a bounded part of it at once.
TEST_F(ShownDialogs, BoxWithAHugeValueShowsItCut) {
    // One case each for a ten-million-character text, a ten-million-character title, and 100,000
    // CRLF lines.
    const struct {
        std::string text, title;
    } cases[] = {
        {"The line " + std::string(10'000'000, 'x') + " was read.", "t"},
        {"short", std::string(10'000'000, 'y')},
        {[] {
             std::string many;
             for (int i = 0; i < 100'000; ++i) many += "line\r\n";
             return many;
         }(),
         "t"},
    };
    for (const auto& c : cases) {
        QString seenText, seenTitle;
        whenShown([&](QWidget* w) {
            auto* b = qobject_cast<QMessageBox*>(w);
            ASSERT_TRUE(b);
            seenText = b->text();
            seenTitle = b->windowTitle();
            b->button(QMessageBox::Ok)->click();
        });
        EXPECT_EQ(p->msgBox(c.text, 0, c.title), box::Ok);
        EXPECT_LT(seenText.size(), 10'000);
        EXPECT_LT(seenTitle.size(), 1'000);
        // The start of the text is shown unchanged apart from CRLF becoming LF. The first 20
        // characters are checked.
        EXPECT_TRUE(seenText.startsWith(QString::fromStdString(c.text.substr(0, 20)).replace("\r\n", "\n")));
    }
}

TEST_F(ShownDialogs, EscapeAnswersNoCancelOrOk) {
    // Escape chooses the box's way out: No for 36, Cancel for 49, Ok for 16, which has only that
    // button.
    for (const auto& [style, expected] : std::vector<std::pair<int, int>>{{36, box::No}, {49, box::Cancel}, {16, box::Ok}}) {
        whenShown([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        EXPECT_EQ(p->msgBox("x", style, "t"), expected) << style;
    }
    // Closing the window of a style-4 box answers No, as Escape does.
    whenShown([](QWidget* w) { w->close(); });
    EXPECT_EQ(p->msgBox("x", 4, "t"), box::No);
}

TEST_F(ShownDialogs, InputBoxGivesTextOrEmptyOnCancel) {
    QString label;
    whenShown([&](QWidget* w) {
        auto* d = qobject_cast<QInputDialog*>(w);
        ASSERT_TRUE(d);
        label = d->labelText();
        // Every label in the dialog is plain text, so the "<i>x</i>" in the prompt appears as
        // written.
        for (QLabel* l : d->findChildren<QLabel*>()) EXPECT_EQ(l->textFormat(), Qt::PlainText);
        EXPECT_EQ(d->textValue(), "new folder");
        EXPECT_EQ(d->windowTitle(), "Create folder.");
        d->setTextValue(QString::fromUtf8("caf\xc3\xa9"));
        d->accept();
    });
    // The dialog gives UTF-8 text, and Typed::Text returns it as Windows-1252 bytes.
    EXPECT_EQ(p->inputBox("Name:\r\n<i>x</i>", "Create folder.", "new folder", Typed::Text), "caf\xe9");
    EXPECT_EQ(label, "Name:\n<i>x</i>");

    // Escape cancels the input box, which gives "" and not the default.
    whenShown([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(p->inputBox("Name:", "", "new folder", Typed::Text), "");
}

// Typed into the shown box key by key, as a keyboard with these letters types them.
TEST_F(ShownDialogs, InputBoxGivesATypedNameWholeAndOtherTextAsWindows1252) {
    // Ł and ź have no Windows-1252 form and become "?"; ó becomes a single byte.
    const QString typed = QString::fromUtf8("Łódź");
    for (const auto& [kind, given] : std::vector<std::pair<Typed, std::string>>{
             {Typed::Name, "\xC5\x81\xC3\xB3" "d\xC5\xBA"}, {Typed::Text, "?\xF3" "d?"}}) {
        whenShown([&](QWidget* w) {
            QWidget* edit = w->focusWidget();
            ASSERT_TRUE(qobject_cast<QLineEdit*>(edit));
            // Ctrl+A selects the default so the typed characters replace it. Each character is
            // sent as text with Key_unknown, so no key code is needed for it.
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            for (const QChar c : typed) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        EXPECT_EQ(p->inputBox("Name:", "Create folder.", "new folder", kind), given);
    }
}

TEST_F(ShownDialogs, InputBoxKeepsALongDefaultTextWhole) {
    const std::string longText(40000, 'x'); // past Qt's default limit of 32,767
    whenShown([](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); });
    // The result is all 40,000 characters of the default, not cut to the editor's limit.
    EXPECT_EQ(p->inputBox("Name:", "t", longText, Typed::Text), longText);
}

} // namespace
} // namespace kx
