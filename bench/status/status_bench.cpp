// The status of many large data files, and the run history's append and read.
//
// run.sh makes the files and sets STATUS_BENCH_LIST: a file of "PATH<TAB>TYPE"
// lines, one per data file (sparse files of 1 GB whose ends hold the records).

#include "app/health/run_history.h"
#include "app/health/status_report.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace quorvel {
namespace {

// FillHistory writes 1000 runs, and BM_HistoryRead1000 expects exactly that many back.
constexpr int kHistoryRuns = 1000;
constexpr int kFilesPerRun = 8;

// On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes.
double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Each usable line holds exactly two tab-separated fields; any other line is skipped. The path
// doubles as the name, and a type that is not a number becomes 0. An unset or unreadable list
// gives no stations.
std::vector<StationSource> Stations() {
    std::vector<StationSource> stations;
    QFile list(qEnvironmentVariable("STATUS_BENCH_LIST"));
    if (!list.open(QIODevice::ReadOnly)) return stations;
    while (!list.atEnd()) {
        const QList<QByteArray> fields = list.readLine().trimmed().split('\t');
        if (fields.size() != 2) continue;
        const QString path = QString::fromUtf8(fields[0]);
        stations.push_back({.name = path, .path = path, .dataType = fields[1].toInt()});
    }
    return stations;
}

void BM_StatusOf100Files(benchmark::State& state) {
    const std::vector<StationSource> stations = Stations();
    if (stations.empty()) {
        state.SkipWithError("STATUS_BENCH_LIST names no file");
        return;
    }
    // Taken once, so every iteration judges the files against the same time.
    const DateValue now = NowValue();
    int unread = 0;
    for (auto _ : state) {
        const std::vector<StationStatus> status = StatusOf(stations, {}, now, StatusRules{});
        // Reset each pass, so the check after the loop reflects only the last pass. Fine, Late and
        // Undated count as read; any other state counts as unread.
        unread = 0;
        for (const StationStatus& s : status)
            unread += s.state == StationStatus::kFine || s.state == StationStatus::kLate ||
                              s.state == StationStatus::kUndated
                          ? 0
                          : 1;
        benchmark::DoNotOptimize(status.data());
    }
    if (unread > 0) state.SkipWithError("a station's records were not read");
    state.counters["files"] = static_cast<double>(stations.size());
    state.counters["peak_rss_mb"] = PeakRssMb();
}
// Repeats the full status pass until at least two seconds have been measured.
BENCHMARK(BM_StatusOf100Files)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Starts are 600 seconds apart from a fixed moment, so run 3 begins 1800 seconds after run 0, and
// each run lasts 42 seconds.
RunRecord BenchRun(int number) {
    RunRecord run;
    run.start = QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(600LL * number);
    run.end = run.start.addSecs(42);
    run.by = StartedBy::kSchedule;
    for (int i = 0; i < kFilesPerRun; ++i)
        run.files.push_back({.name = QStringLiteral("Station %1").arg(i),
                             .path = QStringLiteral("/home/user/Quorvel/data/station%1.dat").arg(i),
                             .dataType = 1,
                             .down = Download::kNewRecords,
                             .records = 6,
                             .bytes = 312,
                             .seconds = 0.35});
    return run;
}

// A history of 1,000 runs of eight files each.
void FillHistory(const QString& folder) {
    QByteArray bytes;
    for (int i = 0; i < kHistoryRuns; ++i)
        bytes += ToJsonLine(BenchRun(i)) + '\n';
    QFile file(folder + u'/' + QLatin1String(RunHistory::kFileName));
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

void BM_HistoryAppend(benchmark::State& state) {
    QTemporaryDir dir;
    FillHistory(dir.path());
    RunHistory history(dir.path());
    // Numbering continues after the filled runs, so each appended run starts later than the ones
    // already in the file.
    int number = kHistoryRuns;
    for (auto _ : state) {
        // A true result from Append stops the loop with an error.
        if (history.Append(BenchRun(number++))) {
            state.SkipWithError("the append failed");
            break;
        }
    }
}
BENCHMARK(BM_HistoryAppend)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_HistoryRead1000(benchmark::State& state) {
    QTemporaryDir dir;
    FillHistory(dir.path());
    const RunHistory history(dir.path());
    for (auto _ : state) {
        // Nothing is appended between passes, so each read must return all 1000 filled runs.
        const HistoryRead read = history.ReadLatest(kHistoryRuns);
        if (read.runs.size() != kHistoryRuns) {
            state.SkipWithError("not every run was read");
            break;
        }
        benchmark::DoNotOptimize(read.runs.data());
    }
}
BENCHMARK(BM_HistoryRead1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace quorvel

int main(int argc, char** argv) {
    // Gives the Qt classes used by the status and history code their application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
