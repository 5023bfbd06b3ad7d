// FTP download and upload of a 256 MB file over loopback, 200 small downloads
// on one connection, and zip and unzip of a 100 MB logger-like text file; each
// against its command-line anchor (curl, zip, unzip) on the same data. The
// data lives in a temporary folder that is removed at the end.
#include "ftp_peer.h"
#include "transfer/ftp_session.h"
#include "transfer/zip_archive.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

using quorvel::testing::FtpPeer;

struct Bench {
    QTemporaryDir dir;
    FtpPeer peer;
    quorvel::FtpSession session;
    QString Path(const QString& name) const { return dir.filePath(name); }
    QString Url(const QString& name) const {
        return QStringLiteral("ftp://") + peer.Server() + QLatin1Char('/') + name;
    }
};
// Set by main before any benchmark is registered, so the benchmark functions can always reach the
// shared data through it.
Bench* bench = nullptr;

// Builds at least one megabyte of lines; the last line may run past that, and WriteFile cuts the
// block to size. line is taken by reference so the clock keeps counting across blocks of one file.
QByteArray LoggerLines(QRandomGenerator& generator, qint64& line) {
    QByteArray block;
    // 1 << 20 is 1048576 bytes.
    while (block.size() < (1 << 20)) {
        block += "2024-11-01 " + QByteArray::number(line / 3600 % 24) + ':' +
                 QByteArray::number(line / 60 % 60) + ':' + QByteArray::number(line % 60) + ',' +
                 QByteArray::number(12.0 + generator.bounded(1000) / 100.0) + ',' +
                 QByteArray::number(generator.bounded(100)) + ",OK\r\n";
        ++line;
    }
    return block;
}

// Text: logger lines throughout. Binary: one random megabyte over and over
// (the transfer does not care what the bytes are).
bool WriteFile(const QString& path, qint64 size, bool text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // The fixed seed gives the same bytes on every run, so both sides of each comparison read
    // identical data.
    QRandomGenerator generator(42);
    QByteArray random(1 << 20, Qt::Uninitialized);
    // size / 4 is 262144 32-bit words, which fill the whole megabyte, so the uninitialised buffer
    // is fully overwritten.
    generator.fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
    qint64 line = 0;
    for (qint64 written = 0; written < size;) {
        // Text mode makes a fresh block each round that continues the clock; binary mode writes
        // the same megabyte again.
        const QByteArray block = text ? LoggerLines(generator, line) : random;
        // The last block is cut short. The first small file, of 1537 bytes, takes only the first
        // 1537 bytes of a one-megabyte block and so ends mid-line.
        const qint64 part = std::min<qint64>(block.size(), size - written);
        // A short write counts as a failure of the whole file.
        if (file.write(block.constData(), part) != part) return false;
        written += part;
    }
    return true;
}

// Every timed run starts with the disk caught up: otherwise the data written by
// earlier runs slows whichever side happens to come later.
void Settle(benchmark::State& state) {
    // The flush runs with timing paused, so its cost falls outside the measured time.
    state.PauseTiming();
    ::sync();
    state.ResumeTiming();
}

// Times one external program per iteration. A program that cannot start, does not finish or exits
// non-zero marks the benchmark skipped under its name. The default working folder is the temporary
// folder, so relative names such as input.zip resolve there.
void Run(benchmark::State& state, const QString& program, const QStringList& args,
         const QString& workDir = QString()) {
    for (auto _ : state) {
        Settle(state);
        QProcess process;
        process.setWorkingDirectory(workDir.isEmpty() ? bench->dir.path() : workDir);
        process.start(program, args);
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            state.SkipWithError(qPrintable(program + QStringLiteral(" failed")));
    }
}

void FtpDownloadOurs(benchmark::State& state) {
    for (auto _ : state) {
        Settle(state);
        if (!bench->session.Download(QStringLiteral("big.dat"), bench->Path("down_ours.dat")))
            state.SkipWithError(qPrintable(bench->session.LastError()));
    }
}
// -s hides progress while -S still prints errors; -o writes the file into the temporary folder.
void FtpDownloadCurl(benchmark::State& state) {
    Run(state, QStringLiteral("curl"),
        {"-s", "-S", "-u", "logger:secret", bench->Url("big.dat"), "-o",
         bench->Path("down_curl.dat")});
}
void FtpUploadOurs(benchmark::State& state) {
    for (auto _ : state) {
        Settle(state);
        if (!bench->session.Upload(bench->Path("local.dat"), QStringLiteral("up_ours.dat")))
            state.SkipWithError(qPrintable(bench->session.LastError()));
    }
}
// -T sends the local file to the given address on the peer.
void FtpUploadCurl(benchmark::State& state) {
    Run(state, QStringLiteral("curl"),
        {"-s", "-S", "-u", "logger:secret", "-T", bench->Path("local.dat"),
         bench->Url("up_curl.dat")});
}

// This count must match the [1-200] range in SmallFilesCurl's address, or the two sides fetch
// different sets of files.
constexpr int kSmallFiles = 200;

// The name is relative to the served root: i = 7 gives "small/f7.dat", which main writes under
// root/small.
QString SmallName(int i) {
    return QStringLiteral("small/f%1.dat").arg(i);
}

// One log-in, then every file in turn, as a run of many small records does.
void SmallFilesOurs(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Closed with timing paused, so each timed pass starts with no open session, as curl's
        // fresh process does.
        bench->session.Close();
        ::sync();
        state.ResumeTiming();
        for (int i = 1; i <= kSmallFiles; ++i) {
            if (!bench->session.Download(
                    SmallName(i), bench->Path(QStringLiteral("ours_") + QString::number(i)))) {
                state.SkipWithError(qPrintable(bench->session.LastError()));
                // The first failure ends this pass; the remaining files are not attempted.
                break;
            }
        }
    }
}
// curl fetches all of them in one process over one connection.
void SmallFilesCurl(benchmark::State& state) {
    // curl expands [1-200] to f1 to f200, and #1 in the output name takes the current number,
    // giving curl_1 to curl_200.
    Run(state, QStringLiteral("curl"),
        {"-s", "-S", "-u", "logger:secret", bench->Url("small/f[1-200].dat"), "-o",
         bench->Path("curl_#1")});
}

void ZipOurs(benchmark::State& state) {
    for (auto _ : state) {
        Settle(state);
        // Removing the previous archive makes every run create a new one rather than update the
        // last run's.
        QFile::remove(bench->Path("ours.zip"));
        if (quorvel::ZipFiles({bench->Path("logger.dat")}, bench->Path("ours.zip")) != 0)
            state.SkipWithError("zip failed");
    }
}
void ZipCli(benchmark::State& state) {
    for (auto _ : state) {
        Settle(state);
        QFile::remove(bench->Path("cli.zip"));
        QProcess process;
        process.setWorkingDirectory(bench->dir.path());
        // -j stores logger.dat without its folder path.
        process.start(QStringLiteral("zip"), {"-q", "-j", "cli.zip", "logger.dat"});
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            state.SkipWithError("zip command failed");
    }
}
void UnzipOurs(benchmark::State& state) {
    for (auto _ : state) {
        Settle(state);
        if (quorvel::UnzipFile(bench->Path("input.zip"), bench->Path("out_ours")) != 0)
            state.SkipWithError("unzip failed");
    }
}
void UnzipCli(benchmark::State& state) {
    // -o overwrites without asking, which later repetitions need because earlier runs left the
    // files in out_cli.
    Run(state, QStringLiteral("unzip"), {"-o", "-q", "input.zip", "-d", bench->Path("out_cli")});
}

// Each repetition is a single pass measured in wall-clock time. Real time matters because much of
// the work happens in curl, zip or the FTP peer rather than in this process's CPU time.
void Register(const char* name, void (*function)(benchmark::State&), int repetitions) {
    benchmark::RegisterBenchmark(name, function)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(repetitions);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Bench data;
    bench = &data;
    // mkpath creates any missing parents, so the next call alone would also make root.
    QDir().mkpath(data.Path("root"));
    QDir().mkpath(data.Path("root/small"));
    for (int i = 1; i <= kSmallFiles; ++i) {
        // The small files are sized 1500 + 37 * i bytes, from 1537 up to 8900.
        if (!WriteFile(data.Path("root/" + SmallName(i)), 1500 + 37 * i, true)) return 1;
    }
    // 256ll << 20 is 268435456 bytes and 100ll << 20 is 104857600. The peer starts only after its
    // files exist, and the first failure stops the rest.
    if (!WriteFile(data.Path("root/big.dat"), 256ll << 20, false) ||
        !WriteFile(data.Path("local.dat"), 256ll << 20, false) ||
        !WriteFile(data.Path("logger.dat"), 100ll << 20, true) ||
        !data.peer.Start(data.Path("root"))) {
        std::fprintf(stderr, "transfer_bench: could not prepare the data or the FTP server\n");
        return 1;
    }
    // Both unzip benchmarks read the same archive, made by the zip command.
    if (QProcess::execute(QStringLiteral("zip"),
                          {"-q", "-j", data.Path("input.zip"), data.Path("logger.dat")}) != 0) {
        std::fprintf(stderr, "transfer_bench: the zip command failed\n");
        return 1;
    }
    // The last argument is the trace switch that AppServices passes from ftpTrace; it is off here.
    data.session.SetDetails(data.peer.Server(), QStringLiteral("logger"), QStringLiteral("secret"),
                            false);
    // The benchmarks run in registration order, with fewer repetitions for the slower small-file
    // and zip passes.
    Register("ftp_download/ours", FtpDownloadOurs, 15);
    Register("ftp_download/curl", FtpDownloadCurl, 15);
    Register("ftp_upload/ours", FtpUploadOurs, 15);
    Register("ftp_upload/curl", FtpUploadCurl, 15);
    Register("ftp_small_files/ours", SmallFilesOurs, 7);
    Register("ftp_small_files/curl", SmallFilesCurl, 7);
    Register("zip/ours", ZipOurs, 5);
    Register("zip/cli", ZipCli, 5);
    Register("unzip/ours", UnzipOurs, 11);
    Register("unzip/cli", UnzipCli, 11);
    // Initialize removes the benchmark flags from argv, such as a filter that picks some of the
    // registered benchmarks.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The session is closed before data goes out of scope; the QTemporaryDir then removes the
    // folder with everything written into it.
    data.session.Close();
    return 0;
}
