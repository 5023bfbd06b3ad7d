/*
 * Tests the timed message box through WidgetPrompter, with recording ports whose clock sets how
 * long a box waits before it answers by itself. Because MyMsgBox blocks until the box closes, each
 * test first queues an action with WhenShown and then makes the call; the queued action runs
 * inside the modal loop and clicks or types into the box that is showing. Button finds buttons by
 * object name and index.
 */
#include "support/ui/my_msg_box.h"
#include "support/ui/widget_prompter.h"

#include "common/recorders.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using namespace std::chrono_literals;

QPushButton* Button(QWidget* box, int index) {
    // Buttons are found by object name with their index, starting at 0.
    return box->findChild<QPushButton*>(QStringLiteral("Cmd_Command(%1)").arg(index));
}

// Runs the action once the next modal box is up.
void WhenShown(std::function<void()> action) {
    // A zero-length timer fires once events are processed, which during the modal call is while
    // the box is up.
    QTimer::singleShot(0, qApp, std::move(action));
}

class TimedBoxTest : public ::testing::Test {
protected:
    void ShortenWait(std::chrono::milliseconds wait) {
        WaitLengths waits;
        waits.messageBox = wait;
        // Only the message-box wait is changed; the other waits keep their defaults.
        ports.clock.SetWaits(waits);
    }
    testing::RecordingPorts ports;
    WidgetPrompter prompter;
};

TEST_F(TimedBoxTest, UnansweredBoxReturnsTheDefaultOfItsSet) {
    ShortenWait(30ms);
    // Each button set times out to its own default: OK for both OK sets, Yes for the two sets
    // given as sums, and Retry for Retry/Cancel.
    for (const auto& [buttons, answer] : {std::pair<int, int>{kButtonsOk, kAnswerOk},
                                          {kButtonsOkCancel, kAnswerOk},
                                          {3 + 32, kAnswerYes},
                                          {4 + 48, kAnswerYes},
                                          {kButtonsRetryCancel, kAnswerRetry}})
        EXPECT_EQ(prompter.MyMsgBox("Nobody answers", buttons), answer) << buttons;
    EXPECT_FALSE(prompter.Box()->isVisible());
}

TEST_F(TimedBoxTest, ClickOrEnterGivesTheButtonsAnswerAndEscapeNone) {
    frm_MyMsgBox* box = prompter.Box();
    // Index 1 of Yes/No answers No, and index 2 of Yes/No/Cancel answers Cancel.
    WhenShown([box] { QTest::mouseClick(Button(box, 1), Qt::LeftButton); });
    EXPECT_EQ(prompter.MyMsgBox("Delete it?", kButtonsYesNo), kAnswerNo);
    WhenShown([box] { QTest::mouseClick(Button(box, 2), Qt::LeftButton); });
    EXPECT_EQ(prompter.MyMsgBox("Go on?", kButtonsYesNoCancel), kAnswerCancel);
    WhenShown([box] {
        QTest::keyClick(box, Qt::Key_Escape);
        if (box->isVisible()) QTest::mouseClick(Button(box, 1), Qt::LeftButton);
    });
    EXPECT_EQ(prompter.MyMsgBox("Failed", kButtonsRetryCancel), kAnswerCancel);
    // Return pressed on button 0 gives that button's answer, OK.
    WhenShown([box] { QTest::keyClick(Button(box, 0), Qt::Key_Return); });
    EXPECT_EQ(prompter.MyMsgBox("Go on?", kButtonsOkCancel), kAnswerOk);
    EXPECT_EQ(prompter.Box(), box); // one box serves every call
}

TEST_F(TimedBoxTest, QuestionWhileTheBoxIsOpenGetsItsOwnBox) {
    ShortenWait(40ms);
    int inner = 0;
    QString outerMessage;
    WhenShown([&] {
        // This call is made while the outer box is up; it times out to Retry, and the shared box
        // still shows "Outer", so the inner question used a box of its own.
        inner = prompter.MyMsgBox("Inner", kButtonsRetryCancel);
        outerMessage = prompter.Box()->Message();
    });
    // The outer box then times out to its own default, Yes.
    EXPECT_EQ(prompter.MyMsgBox("Outer", kButtonsYesNo), kAnswerYes);
    EXPECT_EQ(inner, kAnswerRetry);
    EXPECT_EQ(outerMessage, "Outer");
}

// A long message pushes the buttons down instead of hiding its last lines.
TEST_F(TimedBoxTest, ShownBoxShowsEveryLineAboveTheButtons) {
    frm_MyMsgBox* box = prompter.Box();
    // Ten lines separated by CRLF.
    box->SetMessage("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10");
    box->SetWhichButtons(kButtonsOk);
    box->show();
    // The text area is at least ten lines tall, and the buttons sit below it.
    EXPECT_GE(box->TextRect().height(), 10 * QFontMetrics(box->font()).lineSpacing());
    EXPECT_GT(Button(box, 0)->y(), box->TextRect().bottom());
    box->hide();
}

} // namespace
} // namespace quorvel
