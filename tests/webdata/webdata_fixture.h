/*
 * WebDataTest builds a CTALUWebData wired to a TcpSocketControl and to a ScriptServer on loopback,
 * with recording ports whose clock uses a 500 ms reply gap and no retry pause. Each Finished,
 * ShowStatus and ShowLog message is appended to its own list, and each call to the program ender
 * is counted. A test queues server replies, starts the object and pumps events with PumpUntil
 * until the expected effect shows.
 */
#pragma once
// A web-data object talking to a scripted loopback server, with every port
// recorded and the reply time-out shortened.

#include "common/recorders.h"
#include "common/temp_home.h"
#include "script_server.h"
#include "support/program_home.h"
#include "webdata/talu_web_data.h"
#include "webdata/tcp_socket_control.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>

namespace quorvel::testing {

class WebDataTest : public ::testing::Test {
protected:
    // Time-out tests give up after this gap instead of a full-length wait.
    static constexpr std::chrono::milliseconds kGap{500};

    WebDataTest() {
        // A zero retry pause lets retries follow at once.
        ports.clock.SetWaits(
            WaitLengths{.replyGap = kGap, .retryPause = std::chrono::milliseconds(0)});
        web.MyWinsock(&socket);
        web.SetRemoteHost(server.HostPort());
        web.SetAgent("TALUQuorvel");
        web.SetUserID("U");
        web.SetPassword("P");
        web.SetPictureBox(&progress);
        web.SetProgramEnder([this] { ++programEnds; });
        QObject::connect(&web, &CTALUWebData::Finished,
                         [this](const QString& m) { finished << m; });
        QObject::connect(&web, &CTALUWebData::ShowStatus,
                         [this](const QString& m) { statuses << m; });
        QObject::connect(&web, &CTALUWebData::ShowLog, [this](const QString& m) { logs << m; });
    }

    // The log is read by file name from the temporary home.
    QByteArray LogBytes() const { return home.Read(QFileInfo(ProgramHome::LogFile()).fileName()); }
    // Pumps events until pred holds or ms pass; returns pred().
    template <typename Pred> static bool PumpUntil(Pred pred, int ms = 2000) {
        QElapsedTimer timer;
        timer.start();
        while (!pred() && timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // PumpUntil checks pred once more so the result reflects the state after the last pump,
        // even when time ran out.
        return pred();
    }
    // Queues the GETLASTDATE answer, then the GETDATA reply.
    void QueueNewData(const QByteArray& lastDateLine, const Reply& dataReply) {
        // The server hands out queued replies in request order, so this order must match the order
        // the object sends its requests.
        server.Queue(HttpReply(lastDateLine + "\r\n"));
        server.Queue(dataReply);
    }

    TempHome home;
    RecordingPorts ports;
    ScriptServer server;
    // The socket is declared before web, so it is destroyed after web, which keeps its address
    // through MyWinsock.
    TcpSocketControl socket;
    CTALUWebData web;
    RecordingProgressView progress;
    int programEnds = 0;
    QStringList finished, statuses, logs;
};

} // namespace quorvel::testing
