#pragma once
// How often and after what pause a failed exchange is tried again. One place
// for the FTP transfers, the HTTP fetches and the web-data connection, so that
// a link that drops now and then is met the same way everywhere.
//
// Only transient failures (a refused, reset or silent connection, a busy
// server) are tried again; a permanent one (a refused login, a missing file,
// a full disk) is reported at once. The caller decides which kind it met.
//
//   const RetryPolicy policy = CurrentRetryPolicy();
//   for (int attempt = 1;; ++attempt) {
//       if (TryOnce()) return true;
//       if (permanent || !policy.MayRetry(attempt)) return false;
//       trace(policy.RetryText(attempt, reason));
//       PauseBeforeRetry(policy.PauseAfter(attempt));
//   }

#include <QString>

#include <chrono>

namespace quorvel {

struct RetryPolicy {
    int triesPerFile = 8;   // tries of one transfer, the first included
    int retriesPerRun = 40; // further tries of all transfers of one run together
    // Once a transfer of the run used all its tries (the server stayed dead
    // through them), each later one gets its first try only.
    bool oneTryAfterGivingUp = false;
    std::chrono::milliseconds firstPause{1000};
    std::chrono::milliseconds longestPause{30000};

    // The bounds of a run a person started and watches: a dead server shows
    // its failure after seconds, not after a minute and a half per file.
    // 3 tries a file (pauses of 1 and 2 first pauses), then single tries.
    static RetryPolicy Watched();

    // The pause after the given failed try (1 = the first): doubling from the
    // first pause up to the longest.
    std::chrono::milliseconds PauseAfter(int attempt) const;
    // True when another try is allowed after `attempt` failed tries of this
    // transfer; takes one retry from the run's budget.
    bool MayRetry(int attempt) const;
    // Why MayRetry said no: "no tries left after 3 (at most 3 a file, 40 more a run)"
    QString EndText(int attempt) const;
    // "Try 2 of 8 failed (reason); trying again in 2000 ms"
    QString RetryText(int attempt, const QString& reason) const;
};

// The policy of the run under way (the bounds its BeginRun was given); the
// first pause comes from the clock port's wait lengths
// (WaitLengths::retryPause), the longest is 30 times it.
RetryPolicy CurrentRetryPolicy();

// The retries still allowed in this run. A run (all files, or the command
// line's run) starts a new budget, with the bounds it runs under: the
// unattended ones unless it says otherwise.
class RunRetryBudget {
public:
    static void BeginRun(const RetryPolicy& bounds = RetryPolicy{});
    // A transfer of this run used all its tries.
    static bool GaveUp();
    // Takes one retry; false when the run has used up its budget.
    static bool Take(int perRun);
    static int Used();
};

// Waits the given time while the event loop keeps running (the window stays
// responsive); returns at once for zero.
void PauseBeforeRetry(std::chrono::milliseconds length);

} // namespace quorvel
