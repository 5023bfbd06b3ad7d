#include "support/ui/progress_bar.h"

#include "common/recorders.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Byte counts past 4 GiB must not overflow the scaling; percentages clamp.
TEST(ProgressBarTest, WidthInEveryMode) {
    EXPECT_EQ(CProgress::BarWidthFor(50, -1, 200), 100);
    EXPECT_EQ(CProgress::BarWidthFor(-5, -1, 200), 0);
    EXPECT_EQ(CProgress::BarWidthFor(6'000'000'000LL, 8'000'000'000LL, 200), 150);
}

// The summary's time comes from the clock port, not from the wall clock.
TEST(ProgressBarTest, FinishWritesTheSummaryWithTheElapsedTime) {
    testing::RecordingPrompter prompter;
    testing::ManualClock clock;
    ScopedPorts scope(Ports{&prompter, &clock, nullptr});
    CProgress bar;
    bar.Initialise(20480, 3, "bytes");
    bar.Show(20480, "site1.dat");
    clock.AdvanceSeconds(7);
    bar.Finish();
    EXPECT_EQ(bar.Caption(), "Finished: 20480 bytes in 00:00:07");
    bar.Initialise(-1, 0, {});
    clock.AdvanceSeconds(65);
    bar.Finish();
    EXPECT_EQ(bar.Caption(), "Finished: 00:01:05");
}

} // namespace
} // namespace quorvel
