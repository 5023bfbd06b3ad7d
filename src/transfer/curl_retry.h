#pragma once
// curl_easy_perform for the plain HTTP fetches, tried again after a transient
// failure (a refused, reset or silent connection; 408, 429, 502, 503, 504)
// by the program's retry policy (support/retry_policy.h). Each retry is
// traced with its reason and pause.

#include "transfer/ftp_report.h"

#include <curl/curl.h>

#include <functional>

namespace quorvel {

// restart: called before each new try (to drop what the failed one received).
CURLcode PerformWithRetries(CURL* curl, FtpReport& report, const std::function<void()>& restart);

} // namespace quorvel
