/*
 * Sets curl's receive and send speed limits to the process cap; a cap of 0 leaves curl unlimited.
 */
#include "transfer/curl_rate.h"

#include "support/transfer_rate.h"

namespace quorvel {

void ApplyRateCap(CURL* curl) {
    const auto cap = static_cast<curl_off_t>(TransferRate::BytesPerSecond());
    curl_easy_setopt(curl, CURLOPT_MAX_RECV_SPEED_LARGE, cap);
    curl_easy_setopt(curl, CURLOPT_MAX_SEND_SPEED_LARGE, cap);
}

} // namespace quorvel
