#include "support/retry_policy.h"

#include "support/ports.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace quorvel {

namespace {
std::atomic<int> retriesUsed{0};
std::atomic<bool> gaveUp{false};
RetryPolicy runBounds; // set at the start of a run, on the program's one thread
} // namespace

RetryPolicy RetryPolicy::Watched() {
    RetryPolicy policy;
    policy.triesPerFile = 3;
    policy.oneTryAfterGivingUp = true;
    return policy;
}

std::chrono::milliseconds RetryPolicy::PauseAfter(int attempt) const {
    auto pause = firstPause;
    for (int i = 1; i < attempt && pause < longestPause; ++i)
        pause *= 2;
    return std::min(pause, longestPause);
}

bool RetryPolicy::MayRetry(int attempt) const {
    if (oneTryAfterGivingUp && RunRetryBudget::GaveUp()) return false;
    if (attempt < triesPerFile && RunRetryBudget::Take(retriesPerRun)) return true;
    gaveUp = true;
    return false;
}

QString RetryPolicy::EndText(int attempt) const {
    if (attempt < triesPerFile && RunRetryBudget::Used() < retriesPerRun)
        return QStringLiteral("one try only: an earlier transfer of this run used all its tries");
    return QStringLiteral("no tries left after %1 (at most %2 a file, %3 more a run)")
        .arg(attempt)
        .arg(triesPerFile)
        .arg(retriesPerRun);
}

QString RetryPolicy::RetryText(int attempt, const QString& reason) const {
    return QStringLiteral("Try %1 of %2 failed (%3); trying again in %4 ms")
        .arg(attempt)
        .arg(triesPerFile)
        .arg(reason)
        .arg(PauseAfter(attempt).count());
}

RetryPolicy CurrentRetryPolicy() {
    RetryPolicy policy = runBounds;
    policy.firstPause = CurrentClock().Waits().retryPause;
    policy.longestPause = policy.firstPause * 30;
    return policy;
}

void RunRetryBudget::BeginRun(const RetryPolicy& bounds) {
    retriesUsed = 0;
    gaveUp = false;
    runBounds = bounds;
}

bool RunRetryBudget::GaveUp() {
    return gaveUp.load();
}

bool RunRetryBudget::Take(int perRun) {
    if (retriesUsed.load() >= perRun) return false;
    ++retriesUsed;
    return true;
}

int RunRetryBudget::Used() {
    return retriesUsed.load();
}

void PauseBeforeRetry(std::chrono::milliseconds length) {
    const QDeadlineTimer deadline(length);
    while (!deadline.hasExpired()) {
        if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
        const qint64 left = deadline.remainingTime();
        QThread::msleep(static_cast<unsigned long>(std::clamp<qint64>(left, 0, 20)));
    }
}

} // namespace quorvel
