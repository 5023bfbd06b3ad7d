// The one retry policy: pauses that grow but stay bounded, and a budget that
// ends the retries of a run that meets a dead link file after file.
#include "support/retry_policy.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using std::chrono::milliseconds;

TEST(RetryPolicyTest, PausesDoubleUpToTheLongest) {
    RetryPolicy policy;
    policy.firstPause = milliseconds(1000);
    policy.longestPause = milliseconds(30000);
    const std::pair<int, long> cases[] = {{1, 1000},  {2, 2000},  {5, 16000},
                                          {6, 30000}, {7, 30000}, {1000, 30000}};
    for (const auto& [attempt, pause] : cases) {
        SCOPED_TRACE(attempt);
        EXPECT_EQ(policy.PauseAfter(attempt).count(), pause);
    }
}

TEST(RetryPolicyTest, TriesStopAtTheFileBoundAndAtTheRunBudget) {
    RetryPolicy policy;
    policy.triesPerFile = 3;
    policy.retriesPerRun = 4;
    RunRetryBudget::BeginRun();
    // First file: two retries, then its bound.
    EXPECT_TRUE(policy.MayRetry(1));
    EXPECT_TRUE(policy.MayRetry(2));
    EXPECT_FALSE(policy.MayRetry(3));
    // Second file: the run has two retries left.
    EXPECT_TRUE(policy.MayRetry(1));
    EXPECT_TRUE(policy.MayRetry(2));
    // Third file: none.
    EXPECT_FALSE(policy.MayRetry(1));
    RunRetryBudget::BeginRun();
    EXPECT_TRUE(policy.MayRetry(1));
    RunRetryBudget::BeginRun();
}

} // namespace
} // namespace quorvel
