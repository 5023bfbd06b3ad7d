// The web-data socket read no faster than the bandwidth cap.
#include "script_server.h"
#include "support/transfer_rate.h"
#include "webdata/tcp_socket_control.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using testing::ScriptServer;

// A 96 KB reply: at 64 KB/s it takes well over a second (less the first
// tenth of a second's burst); without a cap it comes at once. Every byte
// arrives either way, in order.
TEST(ReadGateTest, ReplyIsReadNoFasterThanTheCap) {
    struct Case {
        qint64 cap;
        qint64 lowestMs;
        qint64 highestMs;
    };
    const Case cases[] = {{0, 0, 700}, {64 << 10, 1200, 4000}};
    QByteArray body(96 << 10, Qt::Uninitialized);
    for (qsizetype i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>(i * 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cap);
        TransferRate::Set(c.cap);
        ScriptServer server;
        server.Queue(body);
        TcpSocketControl socket(0);
        QByteArray got;
        QObject::connect(&socket, &SocketControl::DataArrived, [&] { got += socket.GetData(); });
        QObject::connect(&socket, &SocketControl::Connected,
                         [&] { socket.SendData("GET / HTTP/1.1\r\n\r\n"); });
        socket.SetRemoteHost("127.0.0.1");
        socket.SetRemotePort(server.HostPort().section(u':', 1).toInt());
        QElapsedTimer timer;
        timer.start();
        socket.Connect();
        while (got.size() < body.size() && timer.elapsed() < 6000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const qint64 elapsed = timer.elapsed();
        EXPECT_EQ(got, body);
        EXPECT_GE(elapsed, c.lowestMs);
        EXPECT_LE(elapsed, c.highestMs);
    }
    TransferRate::Set(0);
}

} // namespace
} // namespace quorvel
