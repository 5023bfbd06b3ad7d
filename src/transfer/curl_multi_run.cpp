/*
 * Drives one easy handle through this object's multi handle in a loop: perform, read the finished
 * messages, check for a stall, then poll for a bounded time. Afterwards the handle is taken out
 * again while the multi handle stays. NextWaitMs picks the poll time from curl's sockets and
 * timer. An optional RatePacer resumes a paused handle and sets the wait while it is paused.
 */
#include "transfer/curl_multi_run.h"

#include <algorithm>

namespace quorvel {

namespace {
// The longest single wait, so that the stall limit and a requested stop are
// looked at often enough.
constexpr long kLongestWaitMs = 100;
} // namespace

CurlMultiRun::CurlMultiRun() : multi_(curl_multi_init()) {}

CurlMultiRun::~CurlMultiRun() {
    if (multi_ != nullptr) curl_multi_cleanup(multi_);
}

long CurlMultiRun::NextWaitMs() const {
    fd_set read, write, error;
    FD_ZERO(&read);
    FD_ZERO(&write);
    FD_ZERO(&error);
    int highest = -1;
    curl_multi_fdset(multi_, &read, &write, &error, &highest);
    // Nothing to wait on: curl is ready for its next step now.
    if (highest < 0) return 1;
    long timeout = -1;
    curl_multi_timeout(multi_, &timeout);
    // Example: with no timer (-1) the wait is 100 ms, 250 becomes 100, and 0 returns at once.
    return timeout < 0 ? kLongestWaitMs : std::clamp(timeout, 0L, kLongestWaitMs);
}

CurlRunResult CurlMultiRun::Run(CURL* easy, std::chrono::milliseconds stallLimit,
                                const std::function<bool()>& sawActivity, RatePacer* pacer) {
    using Steady = std::chrono::steady_clock;
    CurlRunResult result;
    // A missing multi handle or a refused add is reported as CURLE_FAILED_INIT without running
    // anything.
    if (multi_ == nullptr || curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        result.code = CURLE_FAILED_INIT;
        return result;
    }
    Steady::time_point lastSign = Steady::now();
    for (;;) {
        if (pacer != nullptr && pacer->MayContinue()) curl_easy_pause(easy, CURLPAUSE_CONT);
        int running = 0;
        if (curl_multi_perform(multi_, &running) != CURLM_OK) {
            result.code = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            // Messages for other handles are read and dropped.
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
                result.code = message->data.result;
        }
        if (running == 0) break;
        const Steady::time_point now = Steady::now();
        const bool paused = pacer != nullptr && pacer->Paused();
        // Example: with a 30000 ms limit, 30 s with neither activity nor a pause ends the run as
        // stalled.
        if (sawActivity() || paused) {
            lastSign = now;
        } else if (now - lastSign >= stallLimit) {
            result.code = CURLE_OPERATION_TIMEDOUT;
            result.stalled = true;
            break;
        }
        const long wait = paused ? std::clamp(pacer->WaitMs(), 1L, kLongestWaitMs) : NextWaitMs();
        curl_multi_poll(multi_, nullptr, 0, static_cast<int>(wait), nullptr);
    }
    // Reached on every path after a successful add, so the easy handle can be added again on the
    // next run.
    curl_multi_remove_handle(multi_, easy);
    return result;
}

} // namespace quorvel
