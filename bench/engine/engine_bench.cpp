// Runs of all files through the engine against the reference service, next to
// curl doing the same requests or downloads in one process, and the same run
// through the window offscreen.
//
// run.sh starts the service with user "bench" and sets the environment:
//   ENGINE_BENCH_HTTP       "127.0.0.1:PORT" of wd.php, or "https://localhost:PORT"
//   ENGINE_BENCH_CA         the CA file that an https service's certificate comes from
//   ENGINE_BENCH_FTP        "127.0.0.1:PORT" of the FTP server
//   ENGINE_BENCH_FTP_PASSWORD
//   ENGINE_BENCH_USER_DIR   the user's folder on disk (r<i>.dat and w<i>.dat)
// "engine_bench --peak-records=N" runs N records once and prints the peak memory.

#include "app/app_services.h"
#include "app/run/list_run_host.h"
#include "app/run/run_engine.h"
#include "app/ui/frm_web_data_client.h"
#include "support/ini_store.h"
#include "support/program_home.h"
#include "support/tls_trust.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <unistd.h>

namespace quorvel {
namespace {

constexpr int kNewDataRecords = 1000;
constexpr int kWholeFiles = 100;
// Already percent-encoded (%20 for the space, %3A for each colon), so BM_CurlNewData appends it to
// the GETDATA query unchanged.
const QString kLastDate = QStringLiteral("2024-11-01%2010%3A20%3A00"); // of every r<i>.dat

// qEnvironmentVariable gives an empty string for an unset variable, so a missing ENGINE_BENCH_*
// value reaches the settings and URLs as empty text rather than failing here.
QString Env(const char* name) {
    return qEnvironmentVariable(name);
}

// Drops every trace line and status text, so the timed runs print nothing; one instance serves as
// both views and as the engine's trace.
class Quiet : public TraceView {
public:
    void AddTrace(const QString&) override {}
    void ShowStatus(const QString&) override {}
};

// " 0 ~1~name~file~type~admin 2~user 1~method~0~download Always~upload Never~~~0"
QString RecordLine(const QString& file, int method) {
    // %1 is filled in twice by the first arg. For example, RecordLine("w3.dat",
    // kMethodCompleteFile) gives " 0 ~1~w3.dat~w3.dat~0~2~1~<method>~0~1~0~~~0", and only
    // kMethodOnlyNewData puts 1 in the type field.
    return QStringLiteral(" 0 ~1~%1~%1~%2~2~1~%3~0~1~0~~~0")
        .arg(file)
        .arg(method == kMethodOnlyNewData ? 1 : 0)
        .arg(method);
}

// A program folder whose data folder holds copies of the service's r<i>.dat,
// so that the service has nothing new for them.
class BenchHome {
public:
    // ProgramHome is pointed at the temporary folder first, so anything resolved through it
    // afterwards, such as the settings file in BM_WindowNewData, lands there. With records = 0 the
    // data folder stays empty and files.txt is written with no lines.
    explicit BenchHome(int records) {
        ProgramHome::SetFolder(dir_.path());
        QDir().mkpath(Data());
        const QString userDir = Env("ENGINE_BENCH_USER_DIR");
        QByteArray list;
        for (int i = 0; i < records; ++i) {
            const QString name = QStringLiteral("r%1.dat").arg(i);
            QFile::copy(userDir + u'/' + name, Data() + u'/' + name);
            // One CRLF-ended line per record, in the order r0.dat, r1.dat, and so on.
            list += RecordLine(name, kMethodOnlyNewData).toUtf8() + "\r\n";
        }
        QFile file(dir_.filePath(QStringLiteral("files.txt")));
        if (file.open(QIODevice::WriteOnly)) file.write(list);
    }
    // Runs before dir_ is destroyed, so ProgramHome stops pointing at the folder before
    // QTemporaryDir removes it.
    ~BenchHome() { ProgramHome::SetFolder({}); }
    QString Path() const { return dir_.path(); }
    QString Data() const { return dir_.filePath(QStringLiteral("data")); }

private:
    // Removed with its contents when the BenchHome is destroyed.
    QTemporaryDir dir_;
};

// The user folder, web folder and credentials match the "/wd/wd.php?user=bench&pwd=bench" address
// of ServiceBase and the "/wd/bench/" FTP path of CurlWholeFiles, so the engine and curl ask for
// the same files.
RunSettings Settings(const BenchHome& home) {
    RunSettings s;
    s.folders.application = home.Path();
    s.folders.data = home.Data();
    s.folders.user = QStringLiteral("/bench");
    s.folders.web = QStringLiteral("/wd");
    s.account.httpServer = Env("ENGINE_BENCH_HTTP");
    s.account.webFolder = QStringLiteral("/wd");
    s.account.userId = QStringLiteral("bench");
    s.account.password = QStringLiteral("bench");
    s.account.ftpServer = Env("ENGINE_BENCH_FTP");
    s.account.ftpUserId = QStringLiteral("bench");
    s.account.ftpPassword = Env("ENGINE_BENCH_FTP_PASSWORD");
    return s;
}

// One run of all files of the list through the engine; false when a file failed.
bool EngineRun(const BenchHome& home, FileList& list) {
    // Services, engine and host are built anew on each call, so every timed iteration starts
    // without an open connection. Success needs both that the run started (summary.ran) and that
    // no file failed.
    Quiet quiet;
    AppServices services;
    services.SetViews(&quiet, &quiet, nullptr);
    RunEngine engine(services, quiet);
    ListRunHost host(list, Settings(home));
    RunObserver observer;
    const RunSummary summary = engine.Process(RunEngine::kProcessAll, host, observer);
    // Ends the FTP connection inside the call, so its teardown is part of each timed iteration.
    services.CloseFtp();
    return summary.ran && summary.failed == 0;
}

// The list is loaded once, outside the timed loop. Every record's local copy already matches the
// service, so an iteration measures the per-file checks with no new data to fetch.
void BM_EngineNewData(benchmark::State& state) {
    BenchHome home(kNewDataRecords);
    FileList list;
    list.LoadDataFile(home.Path() + QStringLiteral("/files.txt"));
    for (auto _ : state)
        if (!EngineRun(home, list)) state.SkipWithError("a file failed");
    state.counters["records"] = kNewDataRecords;
}

// The home must exist before LocalSettings opens ProgramHome::SettingsFile(), and these settings
// must be saved before the window is built, so that Form_Load reads them.
void BM_WindowNewData(benchmark::State& state) {
    BenchHome home(kNewDataRecords);
    LocalSettings settings(ProgramHome::SettingsFile());
    settings.SaveLocalSetting(QStringLiteral("GetFileList"), QStringLiteral("0"));
    settings.SaveLocalSetting(QStringLiteral("GetLocalFolders"), QStringLiteral("0"));
    settings.SaveLocalSetting(QStringLiteral("DataFolder"), home.Data());
    frm_WebDataClient window({});
    window.Form_Load();
    window.show();
    // Handles the events queued by Form_Load and show() before the text fields are filled in.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    const RunSettings s = Settings(home);
    // Looks up each field by its objectName.
    auto edit = [&window](const char* name) { return window.findChild<QLineEdit*>(name); };
    edit("Txt_httpServer")->setText(s.account.httpServer);
    edit("Txt_WebFolder")->setText(s.account.webFolder);
    edit("Txt_UserID")->setText(s.account.userId);
    edit("Txt_Password")->setText(s.account.password);
    edit("Txt_UserFolder")->setText(s.folders.user);
    // The window must have loaded all 1000 records from the temporary home's files.txt; otherwise
    // the figure would time a different list.
    if (window.Files().Count() != kNewDataRecords) state.SkipWithError("list not loaded");
    for (auto _ : state) {
        window.Process(RunEngine::kProcessAll);
        // The window's run is judged only by whether the engine's last error text is empty.
        if (!window.Engine().LastErrorText().isEmpty()) state.SkipWithError("a file failed");
    }
    window.hide();
}

// Returning size * count tells libcurl that every byte was handled; a smaller value would make it
// abort the transfer with a write error.
size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

// The address of wd.php as the client forms it from the HTTP server's text.
QString ServiceBase() {
    const QString server = Env("ENGINE_BENCH_HTTP");
    return (server.contains(QStringLiteral("://")) ? server : QStringLiteral("http://") + server) +
           QStringLiteral("/wd/wd.php?user=bench&pwd=bench&dt=1&filelocation=1");
}

// One easy handle serves all requests, so libcurl can keep the connection alive between them. Each
// record takes two requests, GETLASTDATE and then GETDATA after kLastDate, which makes 2000
// requests per iteration. The bodies are discarded.
void BM_CurlNewData(benchmark::State& state) {
    const QString base = ServiceBase();
    CURL* curl = curl_easy_init();
    const QByteArray ca = Env("ENGINE_BENCH_CA").toUtf8();
    // Only an https service needs the CA file; for plain http the option is left unset.
    if (!ca.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "TALUQuorvel");
    for (auto _ : state) {
        for (int i = 0; i < kNewDataRecords; ++i) {
            const QString file = QStringLiteral("&file=r%1.dat").arg(i);
            for (const QString& command : {QStringLiteral("&cmd=GETLASTDATE"),
                                           QStringLiteral("&cmd=GETDATA&date=") + kLastDate}) {
                curl_easy_setopt(curl, CURLOPT_URL, (base + file + command).toUtf8().constData());
                // Only transport errors count here: without CURLOPT_FAILONERROR an HTTP error
                // status still returns CURLE_OK.
                if (curl_easy_perform(curl) != CURLE_OK) state.SkipWithError("curl failed");
            }
        }
    }
    curl_easy_cleanup(curl);
}

// BenchHome(0) leaves the data folder empty, and the list is built in memory from w0.dat through
// w99.dat with the complete-file method, so each run downloads every file whole.
void BM_EngineWholeFiles(benchmark::State& state) {
    BenchHome home(0);
    FileList list;
    for (int i = 0; i < kWholeFiles; ++i) {
        const auto parsed = RecordLine(QStringLiteral("w%1.dat").arg(i), kMethodCompleteFile);
        list.LoadFilesRecord(parsed);
    }
    for (auto _ : state)
        if (!EngineRun(home, list)) state.SkipWithError("a file failed");
}

// libcurl always passes size 1, so fwrite's item count equals the bytes written; a short write
// returns less and makes curl abort the transfer.
size_t WriteToFile(char* data, size_t size, size_t count, void* file) {
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file));
}

// curl downloading the files; with checked, also the two steps the described
// download takes around the transfer: it finds the file at the server first
// (size and time), and the received copy reaches the disk before it replaces
// the old one.
void CurlWholeFiles(benchmark::State& state, bool checked) {
    QTemporaryDir dir;
    const QString server = Env("ENGINE_BENCH_FTP");
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_USERNAME, "bench");
    // libcurl copies string options, so the temporary UTF-8 buffer may go away after this call.
    curl_easy_setopt(curl, CURLOPT_PASSWORD, Env("ENGINE_BENCH_FTP_PASSWORD").toUtf8().constData());
    for (auto _ : state) {
        for (int i = 0; i < kWholeFiles; ++i) {
            const QString name = QStringLiteral("w%1.dat").arg(i);
            const QByteArray url =
                (QStringLiteral("ftp://") + server + QStringLiteral("/wd/bench/") + name).toUtf8();
            curl_easy_setopt(curl, CURLOPT_URL, url.constData());
            if (checked) {
                curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
                // NOBODY with FILETIME asks the server for the file's size and time without
                // transferring it; both are reset afterwards, or the next perform would fetch no
                // body.
                curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
                curl_easy_setopt(curl, CURLOPT_FILETIME, 1L);
                if (curl_easy_perform(curl) != CURLE_OK) state.SkipWithError("curl find failed");
                curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
                curl_easy_setopt(curl, CURLOPT_FILETIME, 0L);
            }
            const QString target = dir.filePath(name);
            // The checked path writes a .part file and renames it afterwards; the plain path
            // writes straight to the target.
            const QString part = checked ? target + QStringLiteral(".part") : target;
            std::FILE* out = std::fopen(part.toUtf8().constData(), "wb");
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToFile);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, out);
            const CURLcode code = curl_easy_perform(curl);
            if (checked) {
                // fflush must come first: fdatasync only forces what has already reached the
                // descriptor, not bytes still held in stdio's buffer.
                std::fflush(out);
                ::fdatasync(fileno(out));
            }
            std::fclose(out);
            // On POSIX, rename replaces an existing target in one step, so the old copy stays
            // whole until the new one is on disk.
            if (checked) std::rename(part.toUtf8().constData(), target.toUtf8().constData());
            // The error is reported only after the file is closed, so a failed transfer still
            // releases its FILE.
            if (code != CURLE_OK) state.SkipWithError("curl failed");
        }
    }
    curl_easy_cleanup(curl);
}

void BM_CurlWholeFiles(benchmark::State& state) {
    CurlWholeFiles(state, false);
}

void BM_CurlWholeFilesFoundAndSynced(benchmark::State& state) {
    CurlWholeFiles(state, true);
}

// Each figure is one iteration repeated three times on wall-clock time. The benchmarks run in
// registration order: the engine, window and curl new-data runs, then the whole-file runs.
BENCHMARK(BM_EngineNewData)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(BM_WindowNewData)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(BM_CurlNewData)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(BM_EngineWholeFiles)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(BM_CurlWholeFilesFoundAndSynced)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(BM_CurlWholeFiles)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);

// The high-water mark of the process's resident memory, in kB.
long PeakKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// One run outside the benchmark library. Only the peak figure goes to stdout; a short list or a
// failed run writes a message to stderr and exits with 1.
int PeakRun(int records) {
    BenchHome home(records);
    FileList list;
    list.LoadDataFile(home.Path() + QStringLiteral("/files.txt"));
    if (list.Count() != records || !EngineRun(home, list)) {
        std::fprintf(stderr, "engine bench: the run of %d records failed\n", records);
        return 1;
    }
    std::printf("%ld\n", PeakKb());
    return 0;
}

} // namespace
} // namespace quorvel

int main(int argc, char** argv) {
    // Must be set before QApplication is constructed, so the window benchmark needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Must come before any easy handle is created.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // Adds the CA to the engine's TLS trust so that it accepts the https service's certificate, as
    // curl does through CURLOPT_CAINFO.
    if (!quorvel::Env("ENGINE_BENCH_CA").isEmpty())
        quorvel::TlsTrust::SetExtraCaFiles({quorvel::Env("ENGINE_BENCH_CA")});
    const QString peak = QStringLiteral("--peak-records=");
    // Checked before benchmark::Initialize, so the flag never reaches the benchmark library. For
    // example, "--peak-records=500" gives mid(15) = "500", which is 500 records.
    for (const QString& arg : app.arguments())
        if (arg.startsWith(peak)) return quorvel::PeakRun(arg.mid(peak.size()).toInt());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    curl_global_cleanup();
    return 0;
}
