// The one retry policy: pauses that grow but stay bounded, and a budget that
// ends the retries of a run that meets a dead link file after file.
#include "support/retry_policy.h"

#include <gtest/gtest.h>

#include <vector>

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

// Files of one run in turn, each failing a number of times before it would
// succeed: the tries each one gets and the pauses the run spends in all.
TEST(RetryPolicyTest, ARunsBoundsAgainstDeadAndFlakyServers) {
    constexpr int kDead = 1000;
    const struct {
        const char* name;
        RetryPolicy bounds;
        std::vector<int> failures; // per file
        std::vector<int> tries;
        long pausedMs;
    } cases[] = {
        {"UnattendedDeadServerUntilTheRunBudgetEndsTheSixthFile",
         RetryPolicy{},
         {kDead, kDead, kDead, kDead, kDead, kDead},
         {8, 8, 8, 8, 8, 6},
         5 * 91000 + 31000},
        {"WatchedDeadServerShowsEachLaterFailureAtOnce",
         RetryPolicy::Watched(),
         {kDead, kDead, kDead, kDead},
         {3, 1, 1, 1},
         3000},
        {"WatchedFlakyLinkRetriesUntilAFileGivesUp",
         RetryPolicy::Watched(),
         {1, 2, kDead, 1},
         {2, 3, 3, 1},
         1000 + 3000 + 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunRetryBudget::BeginRun(c.bounds);
        RetryPolicy policy = CurrentRetryPolicy(); // the run's bounds
        policy.firstPause = milliseconds(1000);
        policy.longestPause = milliseconds(30000);
        std::vector<int> tries;
        long paused = 0;
        for (const int failures : c.failures) {
            int attempt = 1;
            while (attempt <= failures && policy.MayRetry(attempt))
                paused += policy.PauseAfter(attempt++).count();
            tries.push_back(attempt);
        }
        EXPECT_EQ(tries, c.tries);
        EXPECT_EQ(paused, c.pausedMs);
    }
    RunRetryBudget::BeginRun();
}

} // namespace
} // namespace quorvel
