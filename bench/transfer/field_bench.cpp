// Transfers over a bad link: a 100 MB download cut at random offsets, runs of
// a 10-file list with 30 % of the data connections dropped, the bandwidth cap
// over 10-second windows, and FTPS against vsftpd requiring TLS session reuse.
// Each figure is a counter of a one-iteration benchmark; run.sh prints them.
#include "ftp_peer.h"
#include "support/ports.h"
#include "support/retry_policy.h"
#include "support/tls_trust.h"
#include "support/transfer_rate.h"
#include "transfer/ftp_session.h"
#include "vsftpd_peer.h"
#include "webdata/tcp_socket_control.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

using namespace std::chrono_literals;
using quorvel::FtpSession;
using quorvel::testing::FtpPeer;

QTemporaryDir* work = nullptr;

QString Path(const QString& name) {
    return work->filePath(name);
}

bool WriteRandom(const QString& path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QRandomGenerator generator(42);
    QByteArray block(1 << 20, Qt::Uninitialized);
    generator.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
    for (qint64 written = 0; written < size;) {
        const qint64 part = std::min<qint64>(block.size(), size - written);
        if (file.write(block.constData(), part) != part) return false;
        written += part;
    }
    return true;
}

void Connect(FtpSession& session, FtpPeer& peer) {
    session.SetDetails(peer.Server(), QStringLiteral("logger"), QStringLiteral("secret"), false);
}

// Bytes moved in all for a 100 MB download cut at 5 random offsets, as a
// multiple of its size.
void ResumeAfterCuts(benchmark::State& state) {
    const qint64 size = 100ll << 20;
    FtpPeer peer;
    if (!WriteRandom(Path("root/big.dat"), size) ||
        !peer.Start(Path("root"), 0,
                    R"j([{"at": "RETR", "cut_after": "random", "count": 5, "seed": 3}])j")) {
        state.SkipWithError("could not start");
        return;
    }
    FtpSession session;
    Connect(session, peer);
    for (auto _ : state) {
        quorvel::RunRetryBudget::BeginRun();
        if (!session.Download(QStringLiteral("big.dat"), Path("big_down.dat")))
            state.SkipWithError(qPrintable(session.LastError()));
    }
    state.counters["moved_ratio"] = static_cast<double>(session.BytesMoved()) / size;
}

// 200 runs of a 10-file list with 30 % of the transfers cut at a random byte:
// the share of runs that moved every file, and the traffic beyond the files.
void DroppedConnections(benchmark::State& state) {
    constexpr int kRuns = 200;
    constexpr int kFiles = 10;
    constexpr qint64 kSize = 256 << 10;
    FtpPeer peer;
    for (int i = 0; i < kFiles; ++i)
        if (!WriteRandom(Path(QStringLiteral("root/f%1.dat").arg(i)), kSize)) return;
    if (!peer.Start(Path("root"), 0,
                    R"j([{"at": "RETR", "cut_after": "random", "chance": 0.3, "count": 0,
                          "seed": 5}])j")) {
        state.SkipWithError("could not start");
        return;
    }
    FtpSession session;
    Connect(session, peer);
    int complete = 0;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            quorvel::RunRetryBudget::BeginRun();
            session.Close();
            int moved = 0;
            for (int i = 0; i < kFiles; ++i)
                moved += session.Download(QStringLiteral("f%1.dat").arg(i),
                                          Path(QStringLiteral("d%1.dat").arg(i)))
                             ? 1
                             : 0;
            complete += moved == kFiles ? 1 : 0;
        }
    }
    state.counters["complete_share"] = static_cast<double>(complete) / kRuns;
    state.counters["traffic_ratio"] =
        static_cast<double>(session.BytesMoved()) / (double(kRuns) * kFiles * kSize);
}

// Bytes counted over time: (milliseconds since the start, bytes so far).
using Samples = std::vector<std::pair<qint64, std::int64_t>>;

// The bytes at a time, on the straight line between the samples around it:
// the progress display is told of a slow download only every few seconds, so
// holding the last sample would make the windows' rates jump with the samples.
double BytesAt(const Samples& samples, qint64 ms) {
    double before_ms = 0, before_bytes = 0;
    for (const auto& [when, value] : samples) {
        if (when >= ms) {
            if (double(when) == before_ms) return double(value);
            return before_bytes + (double(value) - before_bytes) * double(ms - before_ms) /
                                      double(when - before_ms);
        }
        before_ms = double(when);
        before_bytes = double(value);
    }
    return before_bytes;
}

// The lowest and highest rate of every 10-second window (starting each half
// second, past the first second) as a multiple of the cap.
void CountWindows(benchmark::State& state, const Samples& samples, qint64 cap) {
    double lowest = 1e9, highest = 0;
    const qint64 end = samples.empty() ? 0 : samples.back().first;
    for (qint64 start = 1000; start + 10000 <= end; start += 500) {
        const double rate =
            double(BytesAt(samples, start + 10000) - BytesAt(samples, start)) / (10.0 * cap);
        lowest = std::min(lowest, rate);
        highest = std::max(highest, rate);
    }
    state.counters["lowest_ratio"] = lowest;
    state.counters["highest_ratio"] = highest;
    // The whole transfer's rate, which sparse samples cannot distort.
    state.counters["average_ratio"] =
        end > 0 ? double(samples.back().second) * 1000.0 / (double(end) * double(cap)) : 0;
}

// A download under the cap, watched through its progress.
class Watch : public quorvel::ProgressView {
public:
    void Initialise(std::int64_t, int, const QString&) override {
        if (!clock.isValid()) clock.start();
    }
    void Show(std::int64_t value, const QString&) override {
        samples.push_back({clock.elapsed(), value});
    }
    // The end of the download is a sample too: without it the last seconds
    // of a slow transfer fall outside every window.
    void Finish() override { finished = clock.isValid() ? clock.elapsed() : 0; }
    QElapsedTimer clock;
    Samples samples;
    qint64 finished = 0;
};

void CapHolds(benchmark::State& state) {
    const qint64 cap = state.range(0) << 10;
    const qint64 size = cap * 13;
    FtpPeer peer;
    const QString name = QStringLiteral("cap%1.dat").arg(state.range(0));
    if (!WriteRandom(Path("root/" + name), size) || !peer.Start(Path("root"))) {
        state.SkipWithError("could not start");
        return;
    }
    FtpSession session;
    Watch watch;
    session.SetDisplay(nullptr, &watch);
    Connect(session, peer);
    quorvel::TransferRate::Set(cap);
    for (auto _ : state) {
        if (!session.Download(name, Path("cap_down.dat")))
            state.SkipWithError(qPrintable(session.LastError()));
    }
    quorvel::TransferRate::Set(0);
    if (watch.finished > 0) watch.samples.push_back({watch.finished, size});
    CountWindows(state, watch.samples, cap);
}

// The web-data socket under the cap: a loopback peer sends as fast as the
// client lets it for 13 seconds; the client takes what GetData gives.
void WebDataCapHolds(benchmark::State& state) {
    const qint64 cap = state.range(0) << 10;
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost)) {
        state.SkipWithError("could not listen");
        return;
    }
    const QByteArray block(64 << 10, 'w');
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* peer = server.nextPendingConnection();
        const auto feed = [peer, block] {
            while (peer->bytesToWrite() < (256 << 10))
                peer->write(block);
        };
        QObject::connect(peer, &QTcpSocket::bytesWritten, peer, feed);
        feed();
    });
    quorvel::TransferRate::Set(cap);
    quorvel::TcpSocketControl socket(0);
    Samples samples;
    std::int64_t received = 0;
    QElapsedTimer clock;
    QObject::connect(&socket, &quorvel::SocketControl::DataArrived, [&] {
        received += socket.GetData().size();
        samples.push_back({clock.elapsed(), received});
    });
    socket.SetRemoteHost(QStringLiteral("127.0.0.1"));
    socket.SetRemotePort(server.serverPort());
    for (auto _ : state) {
        clock.start();
        socket.Connect();
        while (clock.elapsed() < 13000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        socket.Close();
    }
    quorvel::TransferRate::Set(0);
    CountWindows(state, samples, cap);
}

// 200 transfers (uploads and downloads, some of 0 bytes) against vsftpd with
// require_ssl_reuse=YES; every failed first try counts.
void FtpsAgainstVsftpd(benchmark::State& state) {
    QTemporaryDir root;
    quorvel::testing::VsftpdPeer peer;
    if (!peer.Start(root.path())) {
        state.SkipWithError(qPrintable(peer.Problem()));
        return;
    }
    quorvel::TlsTrust::AddExtraCaFile(peer.CaFile());
    FtpSession session;
    session.SetDetails(peer.Server(), QStringLiteral("anonymous"), QStringLiteral("x"), false);
    int failed = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            if (i % 16 == 0) session.Close();
            const QString local = Path(QStringLiteral("s%1.dat").arg(i % 4));
            QFile file(local);
            if (!file.open(QIODevice::WriteOnly)) continue;
            file.write(QByteArray((i % 4) * 3000, 'x'));
            file.close();
            const QString name = QStringLiteral("up/s%1.dat").arg(i);
            failed += session.Upload(local, name) ? 0 : 1;
            failed += session.Download(name, local) ? 0 : 1;
        }
    }
    // Every refused data connection shows in vsftpd's log, even when a retry saved the file.
    state.counters["failed"] = failed;
    state.counters["refused_reuse"] =
        peer.Log().count(QStringLiteral("No SSL session reuse on data channel"));
    quorvel::TlsTrust::SetExtraCaFiles({});
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    work = &dir;
    QDir().mkpath(dir.filePath("root"));
    // The pauses between tries of a real link are seconds; the faults here are
    // the peer's, so the pauses are short.
    quorvel::SystemClock clock;
    quorvel::WaitLengths waits;
    waits.retryPause = 1ms;
    clock.SetWaits(waits);
    const quorvel::ScopedPorts ports(quorvel::Ports{nullptr, &clock, nullptr});
    using Function = void (*)(benchmark::State&);
    const std::pair<const char*, Function> figures[] = {{"resume_after_cuts", ResumeAfterCuts},
                                                        {"dropped_connections", DroppedConnections},
                                                        {"ftps_vsftpd", FtpsAgainstVsftpd}};
    for (const auto& [name, function] : figures)
        benchmark::RegisterBenchmark(name, function)->Iterations(1)->Unit(benchmark::kSecond);
    const std::pair<const char*, Function> capped[] = {{"cap", CapHolds},
                                                       {"webdata_cap", WebDataCapHolds}};
    for (const auto& [name, function] : capped)
        benchmark::RegisterBenchmark(name, function)
            ->Arg(64)
            ->Arg(1024)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
