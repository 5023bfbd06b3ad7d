// Connection events turned into status texts, traces and progress.
#include "common/recorders.h"
#include "transfer/ftp_status_events.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// SetUp connects the report to the recording trace and progress views and turns tracing on, so
// each status event leaves both traces and progress steps to check.
class FtpEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        report.SetDisplay(&view, &progress);
        report.SetTracing(true);
    }
    HandleIds ids;
    // The report is built over the fixture's ids, which are declared before it and so already
    // exist.
    FtpReport report{ids};
    testing::RecordingPorts ports;
    testing::RecordingTraceView view;
    testing::RecordingProgressView progress;
};

TEST_F(FtpEventsTest, DownloadBeyondFourGigabytesCountsIn64BitsAndNeverPastOneHundredPercent) {
    // Five GiB plus 7 is 5,368,709,127 bytes, beyond 32 bits.
    const std::int64_t total = (std::int64_t{5} << 30) + 7;
    report.Counters().currentFile = "big.dat";
    report.ProgressStart(TransferState::Download, total, "big.dat=>/tmp/big.dat");
    // Each status 41 event carries the bytes received since the last one: 3 GiB, then the rest, so
    // the second step lands exactly on the total.
    HandleFtpStatus(report, 41, QString(), std::int64_t{3} << 30);
    HandleFtpStatus(report, 41, QString(), total - (std::int64_t{3} << 30));
    EXPECT_EQ(progress.total, total);
    ASSERT_EQ(progress.steps.size(), 2u);
    EXPECT_EQ(progress.steps[1].value, total);
    EXPECT_EQ(progress.steps[1].text, "big.dat");
    EXPECT_TRUE(view.traces.last().contains(":Downloading  5368709127 of 5368709127 "));
    // Exactly one trace reports 100 percent.
    EXPECT_EQ(view.traces.filter("FTPProgress: 5368709127/5368709127 = 100%").size(), 1);

    // Progress beyond the total has no percentage.
    EXPECT_EQ(PercentText(26, 25), QString());
    EXPECT_EQ(PercentText(5, 0), QString());
    EXPECT_EQ(PercentText(25, 100), "25%");
}

} // namespace
} // namespace quorvel
