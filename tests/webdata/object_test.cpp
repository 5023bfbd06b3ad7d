// The object's settings, defaults, lists, traces and notices.
#include "webdata/display_link.h"
#include "webdata_fixture.h"

namespace quorvel::testing {
namespace {

// After these switches Connect, SendProgress and SendComplete each add one window line, and only
// the sent line also reaches the log file.
TEST_F(WebDataTest, LogSwitchesDecideWhatReachesTheWindowAndTheLogFile) {
    web.EnableLog(3, 1);
    web.EnableLog(1, 1);
    web.Connect(0);
    web.SendProgress(2, 10, 5);
    web.SendComplete(0);
    EXPECT_EQ(logs, (QStringList{"D>Connect", "D>SendProgress: BytesSent:10 BytesRemaining: 5",
                                 "S>Send complete"}));
    // Decisions go to the window only, sent lines to the log file too.
    EXPECT_FALSE(LogBytes().contains("Connect"));
    EXPECT_TRUE(LogBytes().contains(":CTALUWebData:S>Send complete"));
    // Switching this log off again stops Connect from adding a window line, so the count stays at
    // three.
    web.EnableLog(3, 0);
    web.Connect(0);
    EXPECT_EQ(logs.size(), 3);
}

// A 51-character key cannot cover 52 characters of text, so the result is empty and a prompt names
// EncryptSimple; answering No keeps the program running.
TEST_F(WebDataTest, EncryptSimpleReportsTextBeyondTheKey) {
    ports.prompter.Script(kAnswerNo);
    web.SetEncryptKey(QString(51, QLatin1Char('1')));
    EXPECT_EQ(web.EncryptSimple(QString(52, QLatin1Char('a'))), QString());
    ASSERT_EQ(ports.prompter.shown.size(), 1u);
    EXPECT_TRUE(ports.prompter.shown[0].message.contains("TALUWebData:EncryptSimple"));
    EXPECT_EQ(programEnds, 0);
}

// SendNewData opens no connection; it succeeds and shows one timed notice naming the local path,
// the bare file name and the date format.
TEST_F(WebDataTest, SendNewDataOnlyShowsATimedNotice) {
    EXPECT_TRUE(web.SendNewData("/data/site1.dat", 2, 1));
    ASSERT_EQ(ports.prompter.shown.size(), 1u);
    EXPECT_TRUE(ports.prompter.shown[0].timed);
    EXPECT_TRUE(
        ports.prompter.shown[0].message.endsWith(": /data/site1.dat=>site1.dat DateFormat:1"));
    EXPECT_EQ(server.connections, 0);
}

// DisplayLink turns the object's received-text preparation on and off with the shown state, and
// destroying the link turns it off.
TEST_F(WebDataTest, TheWindowsLinkPreparesReceivedTextOnlyWhileTracesAreShown) {
    RecordingTraceView view;
    auto link = std::make_unique<DisplayLink>(web, view);
    for (const bool shown : {false, true}) {
        link->SetTracesShown(shown);
        EXPECT_EQ(web.ShowsReceivedText(), shown);
        server.Queue(HttpReply("a|b|c|d|e\r\nOK\r\n"));
        ASSERT_TRUE(web.Initialise());
        EXPECT_EQ(view.traces.isEmpty(), !shown);
        // Shown with LF line ends only.
        EXPECT_EQ(view.traces.filter("a|b|c|d|e\nOK\n").isEmpty(), !shown);
    }
    link.reset();
    EXPECT_FALSE(web.ShowsReceivedText());
}

// An object without a socket fails Initialise and reports from its Connect routine without ending
// the program.
TEST_F(WebDataTest, WithoutASocketCommandsFailAndAreReported) {
    CTALUWebData lonely;
    lonely.SetProgramEnder([this] { ++programEnds; });
    ports.prompter.Script(kAnswerNo);
    EXPECT_FALSE(lonely.Initialise());
    ASSERT_FALSE(ports.prompter.shown.empty());
    EXPECT_TRUE(ports.prompter.shown[0].message.contains("TALUWebData:Connect"));
    EXPECT_EQ(programEnds, 0);
}

} // namespace
} // namespace quorvel::testing
