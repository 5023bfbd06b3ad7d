#pragma once
// The bandwidth cap of the process: every FTP transfer, HTTP fetch and the
// web-data exchange read or send no faster than this many bytes a second.
// 0, the default, means no cap. Set once at start-up from "--limit-rate RATE"
// or the setting "LimitRate" (KB/s, the Options tab).
//
//   std::optional<qint64> rate = ParseRate("64K");   // 65536
//   TransferRate::Set(*rate);
//   curl_easy_setopt(curl, CURLOPT_MAX_RECV_SPEED_LARGE, TransferRate::BytesPerSecond());

#include <QString>
#include <QtGlobal>

#include <optional>

namespace quorvel {

// curl's spelling: a whole number of bytes a second, optionally followed by
// K, M or G (powers of 1024, any letter case): "64K", "1M", "20000". Empty for
// garbage, a zero or a negative rate, or one beyond a terabyte a second.
std::optional<qint64> ParseRate(const QString& text);

class TransferRate {
public:
    static qint64 BytesPerSecond();
    static void Set(qint64 bytesPerSecond);
};

} // namespace quorvel
