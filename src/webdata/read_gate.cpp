/*
 * Paces reads from a socket to the process-wide bytes-per-second cap, using a credit that grows
 * with elapsed time and never exceeds one burst. Restart resets the credit and shrinks the read
 * buffer to a burst. Take spends the credit, and when bytes stay behind it arms a single-shot
 * timer that calls announce once enough credit will have built up.
 */
#include "webdata/read_gate.h"

#include "support/transfer_rate.h"

#include <algorithm>

namespace quorvel {

namespace {
// The burst a capped connection may take at once: a tenth of a second.
qint64 Burst(qint64 cap) {
    return std::max<qint64>(cap / 10, 1024);
}
} // namespace

ReadGate::ReadGate(QAbstractSocket& socket, std::function<void()> announce, qint64 bufferLimit)
    : socket_(socket), announce_(std::move(announce)), bufferLimit_(bufferLimit) {
    later_.setSingleShot(true);
    connect(&later_, &QTimer::timeout, this, [this] {
        if (socket_.bytesAvailable() > 0) announce_();
    });
}

void ReadGate::Restart() {
    const qint64 cap = TransferRate::BytesPerSecond();
    socket_.setReadBufferSize(cap > 0 ? std::min(bufferLimit_, Burst(cap)) : bufferLimit_);
    credit_ = cap > 0 ? Burst(cap) : 0;
    since_.start();
    later_.stop();
}

void ReadGate::Refill(qint64 cap) {
    if (!since_.isValid()) since_.start();
    const qint64 elapsed = since_.restart();
    // At a cap of 50000 bytes per second, 200 ms adds 10000 bytes, which is clipped to the
    // 5000-byte burst.
    credit_ = std::min(Burst(cap), credit_ + elapsed * cap / 1000);
}

QByteArray ReadGate::Take() {
    const qint64 waiting = socket_.bytesAvailable();
    const qint64 cap = TransferRate::BytesPerSecond();
    // Bytes that came with a close have arrived already: no cap holds them.
    if (cap <= 0 || socket_.state() != QAbstractSocket::ConnectedState)
        return socket_.read(waiting);
    Refill(cap);
    const qint64 allowed = std::min(waiting, std::max<qint64>(credit_, 0));
    credit_ -= allowed;
    if (allowed < waiting && !later_.isActive()) {
        const qint64 needed = std::min(waiting - allowed, Burst(cap)) - credit_;
        // The wait is the time the missing credit takes to build up at the cap rate, and at least
        // 1 ms.
        later_.start(static_cast<int>(std::max<qint64>(1, needed * 1000 / cap)));
    }
    return socket_.read(allowed);
}

} // namespace quorvel
