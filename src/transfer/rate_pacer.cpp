#include "transfer/rate_pacer.h"

#include "support/transfer_rate.h"

#include <algorithm>

namespace quorvel {

namespace {
// Uncapped, large reads keep a fast link busy with few calls.
constexpr long kUncappedRead = 512 * 1024;

// The most a transfer may take at once: a tenth of a second of the cap, and
// at least one piece of curl's (it hands a download over in pieces of 16 KB).
qint64 Burst(qint64 cap) {
    return std::max<qint64>(cap / 10, 16 * 1024);
}
} // namespace

void RatePacer::Start() {
    cap_ = TransferRate::BytesPerSecond();
    credit_ = Burst(cap_);
    paused_ = false;
    since_.start();
}

void RatePacer::Refill() {
    const double seconds = static_cast<double>(since_.nsecsElapsed()) / 1e9;
    const double earned = std::min(seconds * static_cast<double>(cap_), 1e15);
    if (earned < 1) return;
    // Only the time that earned whole bytes is used up.
    since_ = QElapsedTimer();
    since_.start();
    credit_ = std::min(Burst(cap_), credit_ + static_cast<qint64>(earned));
}

bool RatePacer::Take(std::size_t bytes) {
    if (cap_ <= 0) return true;
    Refill();
    if (credit_ <= 0) {
        paused_ = true;
        return false;
    }
    credit_ -= static_cast<qint64>(bytes); // a piece may overdraw; the pause pays it back
    return true;
}

std::size_t RatePacer::Allowance(std::size_t wanted) {
    if (cap_ <= 0) return wanted;
    Refill();
    if (credit_ <= 0) {
        paused_ = true;
        return 0;
    }
    return std::min(wanted, static_cast<std::size_t>(credit_));
}

bool RatePacer::MayContinue() {
    if (!paused_) return false;
    Refill();
    if (credit_ <= 0) return false;
    paused_ = false;
    return true;
}

long RatePacer::ReadSize() const {
    if (cap_ <= 0) return kUncappedRead;
    return static_cast<long>(std::min<qint64>(Burst(cap_), kUncappedRead));
}

long RatePacer::WaitMs() {
    Refill();
    if (cap_ <= 0 || credit_ > 0) return 0;
    return static_cast<long>((1 - credit_) * 1000 / cap_ + 1);
}

} // namespace quorvel
