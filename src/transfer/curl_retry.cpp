#include "transfer/curl_retry.h"

#include "support/retry_policy.h"
#include "transfer/curl_handle.h"
#include "transfer/failure_kind.h"

namespace quorvel {

namespace {

bool BusyStatus(long status) {
    return status == 408 || status == 429 || status == 502 || status == 503 || status == 504;
}

} // namespace

CURLcode PerformWithRetries(CURL* curl, FtpReport& report, const std::function<void()>& restart) {
    const RetryPolicy policy = CurrentRetryPolicy();
    for (int attempt = 1;; ++attempt) {
        const CURLcode code = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        if (code == CURLE_OK && !BusyStatus(status)) return code;
        // The body goes to memory: a write fails only when the reply is refused
        // as too long, and it will be as long again.
        const bool refused = code == CURLE_WRITE_ERROR;
        if (ClassifyCurlFailure(code, status, refused) == FailureKind::Permanent ||
            !policy.MayRetry(attempt))
            return code;
        const QString reason = code != CURLE_OK ? CurlErrorText(code, nullptr)
                                                : QStringLiteral("HTTP status %1").arg(status);
        report.Trace(QStringLiteral("HTTPGetFileContents: ") + policy.RetryText(attempt, reason));
        PauseBeforeRetry(policy.PauseAfter(attempt));
        restart();
    }
}

} // namespace quorvel
