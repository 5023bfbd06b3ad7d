#include "common/peer_process.h"

#include <QDeadlineTimer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace quorvel::testing {

bool PeerProcess::Start(const QString& script, const QStringList& args) {
    // The log goes to a file: a pipe nobody reads while a benchmark or a long
    // test runs would fill up and stop the peer in the middle of a reply.
    process_.setStandardErrorFile(logDir_.filePath("peer.log"));
    process_.setReadChannel(QProcess::StandardOutput);
    process_.start("/usr/bin/python3", QStringList{script} + args);
    // Bounded: the script prints its port as soon as it listens.
    if (!process_.waitForStarted(10000) || !process_.waitForReadyRead(10000)) return false;
    port_ = process_.readLine().trimmed().toInt();
    return port_ > 0 && Accepts(port_, 5000);
}

void PeerProcess::Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(5000);
}

int PeerProcess::CountInLog(const QString& text, int expected) const {
    WaitUntil([&] { return Log().count(text) >= expected; });
    return static_cast<int>(Log().count(text));
}

QStringList PeerProcess::Commands(int expected) const {
    const QString tag = "CMD ";
    CountInLog(tag, expected);
    QStringList commands;
    for (const QString& line : Log().split(QLatin1Char('\n')))
        if (line.startsWith(tag)) commands << line.mid(tag.size());
    return commands;
}

void StopProcess(QProcess& process, int graceMs) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (process.waitForFinished(graceMs)) return;
    process.kill();
    process.waitForFinished(graceMs);
}

bool WaitUntil(const std::function<bool()>& done, int limitMs) {
    QDeadlineTimer deadline(limitMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
    return true;
}

bool Accepts(int port, int waitMs) {
    QTcpSocket probe;
    probe.connectToHost("127.0.0.1", static_cast<quint16>(port));
    return probe.waitForConnected(waitMs);
}

int FreePort() {
    // Once its socket is closed the system may hand a port out again at once:
    // a peer that takes several ports in a row got one twice, and two of its
    // sites answered on one port. No port is given twice in a process.
    static QSet<int> given;
    for (;;) {
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost, 0)) return 0;
        const int port = server.serverPort();
        if (!given.contains(port)) {
            given.insert(port);
            return port;
        }
    }
}

} // namespace quorvel::testing
