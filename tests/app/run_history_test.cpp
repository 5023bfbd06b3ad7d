// The run history file: what goes in comes back, and a damaged, foreign,
// cut or huge file never costs the runs that were there.

#include "app/health/history_report.h"
#include "app/health/run_history.h"
#include "common/full_disk.h"
#include "common/temp_home.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Run n starts n hours after a fixed base hour and lasts 12.345 s. Odd numbers are scheduled and
// even ones command-line, and each file's records and bytes scale with n, so runs differ in
// content as well as time. For example, run 3 starts three hours after the base and has 3 records
// and 120 bytes per file.
RunRecord SampleRun(int number, int files = 2) {
    RunRecord run;
    run.start = QDateTime(QDate(2026, 12, 1), QTime(10, 0)).addSecs(3600LL * number);
    run.end = run.start.addMSecs(12345);
    run.by = number % 2 ? StartedBy::kSchedule : StartedBy::kCommandLine;
    for (int i = 0; i < files; ++i)
        run.files.push_back({.name = QStringLiteral("Site %1").arg(i),
                             .path = QStringLiteral("/data/site%1.dat").arg(i),
                             .dataType = 1,
                             .down = Download::kNewRecords,
                             .records = number,
                             .bytes = 40LL * number,
                             .seconds = 0.25});
    return run;
}

// One history line as the file holds it: the run's JSON form plus its line end. It is used both to
// plant file contents and to measure a line's size.
QByteArray Line(const RunRecord& run) {
    return ToJsonLine(run) + '\n';
}

// The start hours of the runs read, as the runs' numbers.
std::vector<int> Numbers(const std::vector<RunRecord>& runs) {
    std::vector<int> numbers;
    for (const RunRecord& run : runs)
        numbers.push_back(static_cast<int>(SampleRun(0).start.secsTo(run.start) / 3600));
    return numbers;
}

TEST(RunHistoryTest, ARunComesBackAsItWent) {
    testing::TempHome home;
    RunRecord run = SampleRun(1);
    run.kind = RunKind::kFile;
    // A quoted, non-ASCII reason with CR LF must survive the round trip and still keep the run on
    // a single line.
    run.files[1].ok = false;
    run.files[1].reason = "Could not connect \"x\"\r\nto ftp://h/ – ünïcode";
    run.files.push_back({.name = "DIR", .down = Download::kWholeFile, .up = true});
    RunHistory history(home.Path());
    // Append returns an error text on failure, as the full-disk test reads it, so an empty result
    // means the line was written.
    ASSERT_FALSE(history.Append(run));
    ASSERT_FALSE(history.Append(SampleRun(2)));
    const QByteArray bytes = home.Read(RunHistory::kFileName);
    EXPECT_EQ(bytes.count('\n'), 2); // a reason with line ends stays on its run's line
    const HistoryRead read = history.ReadLatest(10);
    ASSERT_EQ(read.runs.size(), 2u);
    // The first run appended comes first, so ReadLatest gives the runs oldest first.
    EXPECT_EQ(read.runs[0], run);
    EXPECT_EQ(read.skippedLines, 0);
    // The history file must end up with no read permission for group or others.
    EXPECT_EQ(QFileInfo(history.Path()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());
    // With a limit of one, only the newest run, run 2, is returned.
    EXPECT_EQ(Numbers(history.ReadLatest(1).runs), std::vector<int>{2});
}

TEST(RunHistoryTest, DamagedHistoryKeepsItsRunsAndTakesTheNextWhole) {
    struct Case {
        const char* what;
        QByteArray before;     // the file as a crash or another program left it
        std::vector<int> runs; // the runs read after appending run 9
        int skipped;
    };
    // The first 50 bytes of a line, with no line end, as a write stopped part way would leave
    // them.
    const QByteArray cut = Line(SampleRun(2)).left(50); // killed mid-write
    // 3 MiB of one byte with no line end, far longer than any run line.
    const QByteArray junk(3 * 1024 * 1024, 'j');
    const Case cases[] = {
        {"no file yet", "", {9}, 0},
        {"cut mid-line", Line(SampleRun(1)) + cut, {1, 9}, 1},
        {"cut after a CR", Line(SampleRun(1)) + cut + '\r', {1, 9}, 1},
        {"foreign lines",
         "# notes\n" + Line(SampleRun(1)) + "{\"v\":2}\n[1,2]\nplain\n",
         {1, 9},
         4},
        {"zero bytes after a power cut", Line(SampleRun(1)) + QByteArray(4096, '\0'), {1, 9}, 1},
        {"a huge line of junk",
         Line(SampleRun(1)) + junk + '\n' + Line(SampleRun(2)),
         {1, 2, 9},
         1},
        {"CR LF line ends", Line(SampleRun(1)).replace("\n", "\r\n"), {1, 9}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempHome home;
        // An empty case means no file exists before the append.
        if (!c.before.isEmpty()) home.Write(RunHistory::kFileName, c.before);
        RunHistory history(home.Path());
        // Appending after damage must still succeed, and run 9 must read back as a whole line
        // after a cut line with no line end.
        ASSERT_FALSE(history.Append(SampleRun(9)));
        const HistoryRead read = history.ReadLatest(100);
        EXPECT_EQ(Numbers(read.runs), c.runs);
        EXPECT_EQ(read.skippedLines, c.skipped);
        // The existing bytes are never rewritten; the append only adds after them, damage
        // included.
        EXPECT_TRUE(home.Read(RunHistory::kFileName).startsWith(c.before));
    }
}

TEST(RunHistoryTest, OldestRunsGoPastTheLimit) {
    testing::TempHome home;
    // Size limits in bytes: the test checks that the file stays near maxBytes and that at least
    // keepRuns runs remain after trimming.
    const HistoryLimits limits{.maxBytes = 6000, .keepRuns = 5, .keepBytes = 4000};
    RunHistory history(home.Path(), limits);
    const qint64 lineSize = Line(SampleRun(10)).size();
    for (int i = 10; i < 40; ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(history.Append(SampleRun(i)));
        // Checked after every append: the file may pass maxBytes by at most about one line.
        ASSERT_LE(QFileInfo(history.Path()).size(), limits.maxBytes + lineSize);
    }
    // Dropped down to the newest five, then grown again by whole runs, in order.
    const HistoryRead read = history.ReadLatest(100);
    EXPECT_EQ(read.skippedLines, 0); // cut at a line start, never inside a run
    const std::vector<int> numbers = Numbers(read.runs);
    ASSERT_GE(numbers.size(), 5u);
    EXPECT_LE(static_cast<qint64>(numbers.size()), limits.maxBytes / lineSize + 1);
    // The runs left must be consecutive and end at 39. If 7 remain, they must be 33 to 39.
    for (std::size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(numbers[i], 40 - int(numbers.size()) + int(i));
}

TEST(RunHistoryTest, AFullDiskLeavesTheHistoryAsItWas) {
    testing::FullDisk disk;
    const QByteArray before = Line(SampleRun(1));
    disk.Write(RunHistory::kFileName, before);
    // Fill the disk so the 50-file run cannot be written in full.
    disk.Fill(16);
    const auto outcome = disk.Run([&] {
        const auto error = RunHistory(disk.Path()).Append(SampleRun(2, 50));
        // An absent error is success; otherwise its text is carried out for the checks below.
        return testing::FullDisk::Outcome{!error, error.value_or(QString())};
    });
    EXPECT_FALSE(outcome.ok);
    // The error text names the operation that failed.
    EXPECT_TRUE(outcome.text.contains("RunHistory.Append")) << outcome.text.toStdString();
    QFile file(disk.Path() + "/" + RunHistory::kFileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The failed append leaves the file byte for byte as it was before.
    EXPECT_EQ(file.readAll(), before);
}

TEST(HistoryTextTest, ALinePerRunAndPerFile) {
    RunRecord run = SampleRun(1, 1);
    run.files.push_back({.name = "Notes", .ok = false, .reason = "No such file\r\nat all"});
    const QStringList lines = HistoryText({run}).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    // Run 1 starts one hour after the base and counts as scheduled because 1 is odd. Its 12.345 s
    // shows as 00:00:12, and its 2 files (Site 0 and Notes) include 1 failure.
    EXPECT_EQ(lines[0], "2026-12-01 11:00:00  schedule  all files  00:00:12  2 file(s), 1 failed");
    // One record is written in the singular, and 0.25 s rounds down to 00:00:00.
    EXPECT_EQ(lines[1], "    Site 0: 1 new record in 00:00:00");
    // The reason's CR LF is shown as a single space, so each file keeps to one line.
    EXPECT_EQ(lines[2], "    Notes: failed: No such file at all in 00:00:00");
}

} // namespace
} // namespace quorvel
