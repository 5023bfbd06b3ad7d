#pragma once
// The process's bandwidth cap (support/transfer_rate.h) on a curl handle, in
// both directions. Without a cap the handle runs at full speed.

#include <curl/curl.h>

namespace quorvel {

void ApplyRateCap(CURL* curl);

} // namespace quorvel
