#pragma once
// Reads a socket no faster than the process's bandwidth cap
// (support/transfer_rate.h). Bytes beyond what the cap allows stay in the
// socket, whose small read buffer then lets the system's receive window slow
// the sender down; a timer announces them again once the cap allows more.
// Without a cap every waiting byte is taken at once.
//
// How a socket control uses it:
//   ReadGate gate_{socket_, [this] { AnnounceArrival(); }};
//   QByteArray GetData() override { return gate_.Take(); }
//   at Connect: gate_.Restart();

#include <QAbstractSocket>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace quorvel {

class ReadGate : public QObject {
public:
    ReadGate(QAbstractSocket& socket, std::function<void()> announce, qint64 bufferLimit);

    // A new connection: the cap counts afresh and the read buffer follows it.
    void Restart();
    // What may be taken now; everything once the peer has closed.
    QByteArray Take();

private:
    void Refill(qint64 cap);

    QAbstractSocket& socket_;
    std::function<void()> announce_;
    qint64 bufferLimit_;
    QElapsedTimer since_;
    qint64 credit_ = 0;
    QTimer later_;
};

} // namespace quorvel
