/*
 * Parses a curl-style rate text into bytes a second, and keeps the process cap in one atomic value
 * that Set writes and BytesPerSecond reads; before any Set the cap reads as 0.
 */
#include "support/transfer_rate.h"

#include <atomic>

namespace quorvel {

namespace {
std::atomic<qint64> cap{0};
constexpr qint64 kHighest = qint64{1} << 40;
} // namespace

std::optional<qint64> ParseRate(const QString& text) {
    QString digits = text.trimmed();
    qint64 unit = 1;
    if (!digits.isEmpty()) {
        switch (digits.back().toUpper().unicode()) {
        case 'K':
            unit = qint64{1} << 10;
            break;
        case 'M':
            unit = qint64{1} << 20;
            break;
        case 'G':
            unit = qint64{1} << 30;
            break;
        default:
            break;
        }
        // Example: "64K" gives unit 1024 and digits "64", so 65536; a lone "K" leaves no digits,
        // so toLongLong fails below.
        if (unit != 1) digits.chop(1);
    }
    bool ok = false;
    const qint64 count = digits.toLongLong(&ok);
    // Only plain digits: no sign, no spaces inside, no fractions.
    if (!ok || count <= 0 || digits.front() == u'+' || count > kHighest / unit) return {};
    return count * unit;
}

qint64 TransferRate::BytesPerSecond() {
    return cap.load();
}

void TransferRate::Set(qint64 bytesPerSecond) {
    cap = bytesPerSecond > 0 ? bytesPerSecond : 0;
}

} // namespace quorvel
