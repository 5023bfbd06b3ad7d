// A station's health from the end of its data file: the typical interval, the
// gaps, late and silent, and a clear state for every input that has no
// trustworthy dates.

#include "app/health/station_reader.h"
#include "app/health/station_watch.h"
#include "common/temp_home.h"
#include "webdata/append_note.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// One minute as a fraction of a day, since these dates add and subtract in days.
constexpr double kMinute = 1.0 / 1440;
const DateValue kStart = MakeDate(2026, 12, 1, 0, 0, 0);

// Dates kStart + each offset in minutes.
std::vector<DateValue> Minutes(std::initializer_list<double> offsets) {
    std::vector<DateValue> dates;
    for (const double m : offsets)
        dates.push_back(kStart + m * kMinute);
    return dates;
}

// count dates step minutes apart, starting at from. For example, Every(10, 20, 310) gives 310,
// 320, up to 500.
std::vector<DateValue> Every(double step, int count, double from = 0) {
    std::vector<DateValue> dates;
    for (int i = 0; i < count; ++i)
        dates.push_back(kStart + (from + i * step) * kMinute);
    return dates;
}

// a is taken by value, so the caller's vector is left as it was.
std::vector<DateValue> Joined(std::vector<DateValue> a, const std::vector<DateValue>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(StationStatusTest, IntervalGapsAndAgeGiveTheState) {
    struct Case {
        const char* what;
        std::vector<DateValue> dates;
        double nowMinutes; // after kStart
        StatusRules rules;
        StationStatus::State state;
        double interval; // minutes
        int gaps;
        double longest = 0;  // minutes
        double gapFrom = -1; // minutes after kStart
    };
    const StatusRules plain;
    // Rule values are in days; 60 * kMinute is one hour of time allowed between runs.
    const StatusRules hourlyRuns{.runGapDays = 60 * kMinute};
    // A station is silent once its last record is more than an hour old.
    const StatusRules alertHour{.silentAfterDays = 60 * kMinute};
    // Only the last 10 dates are assessed, so the record at -5000 below adds no gap.
    const StatusRules latest10{.latestRecords = 10};
    // In the one-hole case, records end at 190 and resume at 310, a 120-minute gap from 190. A
    // step of 30 (three intervals) is no gap, but 40 is. Late needs an age beyond three intervals:
    // at 531 the last record, at 490, is 41 minutes old, above 30. Intervals are the median of
    // non-zero steps, so 10,10,20,20 gives 15, and repeated times are ignored.
    const Case cases[] = {
        {"regular records, fresh", Every(10, 50), 495, plain, StationStatus::kFine, 10, 0},
        {"one hole of two hours", Joined(Every(10, 20), Every(10, 20, 310)), 505, plain,
         StationStatus::kFine, 10, 1, 120, 190},
        {"two holes, the longer counted as longest",
         Joined(Joined(Every(10, 10), Every(10, 10, 130)), Every(10, 10, 400)), 495, plain,
         StationStatus::kFine, 10, 2, 180, 220},
        {"three intervals is no gap yet", Minutes({0, 10, 20, 50, 60, 70}), 75, plain,
         StationStatus::kFine, 10, 0},
        {"age past three intervals is late", Every(10, 50), 531, plain, StationStatus::kLate, 10,
         0},
        {"the time between runs is allowed for", Every(10, 50), 531, hourlyRuns,
         StationStatus::kFine, 10, 0},
        {"past the alert age is silent", Every(10, 50), 490 + 61, alertHour, StationStatus::kSilent,
         10, 0},
        {"a single record has no interval and is never late", Minutes({0}), 10000, plain,
         StationStatus::kFine, 0, 0},
        {"a single record can be silent", Minutes({0}), 61, alertHour, StationStatus::kSilent, 0,
         0},
        {"repeated times say nothing of the interval", Minutes({0, 10, 10, 20, 20, 30}), 35, plain,
         StationStatus::kFine, 10, 0},
        {"median of an even count", Minutes({0, 10, 20, 40, 60}), 61, plain, StationStatus::kFine,
         15, 0},
        {"dates going back", Minutes({0, 10, 5, 20}), 25, plain, StationStatus::kOutOfOrder, 0, 0},
        {"only the latest records count", Joined(Minutes({-5000}), Every(10, 10)), 95, latest10,
         StationStatus::kFine, 10, 0},
        {"no dates", {}, 0, plain, StationStatus::kNoDates, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StationStatus s;
        // now is kStart plus the case's minutes; AssessDates fills s in place.
        AssessDates(c.dates, kStart + c.nowMinutes * kMinute, c.rules, s);
        EXPECT_EQ(StateText(s.state), StateText(c.state));
        EXPECT_NEAR(s.intervalDays / kMinute, c.interval, 1e-6);
        EXPECT_EQ(s.gaps, c.gaps);
        EXPECT_NEAR(s.longestGapDays / kMinute, c.longest, 1e-6);
        // A negative gapFrom, the default, leaves the gap's start unchecked.
        if (c.gapFrom >= 0) {
            EXPECT_NEAR((s.gapFrom - kStart) / kMinute, c.gapFrom, 1e-6);
        }
        if (!c.dates.empty()) {
            // Age is now minus the last date. In the one-hole case, 505 - 500 gives 5 minutes.
            EXPECT_NEAR(s.ageDays / kMinute, c.nowMinutes - (c.dates.back() - kStart) / kMinute,
                        1e-6);
        }
    }
}

TEST(StationStatusTest, TheWorstStationDecidesTheExitCode) {
    auto station = [](StationStatus::State state, bool runFailed = false) {
        StationStatus s;
        s.state = state;
        if (runFailed) s.lastRun = FileEntry{.ok = false, .reason = "Login failed"};
        return s;
    };
    using S = StationStatus;
    struct Case {
        const char* what;
        std::vector<StationStatus> stations;
        int code;
    };
    // With no station, the code is 3, as when a missing file is the worst. Fine and undated give
    // 0. A failed run or lateness gives 1, lateness outranking out-of-order. Silence gives 2 and
    // outranks late and empty.
    const Case cases[] = {
        {"no station at all", {}, 3},
        {"all fine", {station(S::kFine), station(S::kUndated)}, 0},
        {"a failed last run", {station(S::kFine), station(S::kFine, true)}, 1},
        {"an undated file whose run failed", {station(S::kUndated, true)}, 1},
        {"unreadable alone", {station(S::kFine), station(S::kMissing)}, 3},
        {"late over unreadable", {station(S::kOutOfOrder), station(S::kLate)}, 1},
        {"silent over everything", {station(S::kLate), station(S::kSilent), station(S::kEmpty)}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MonitoringCode(c.stations), c.code);
    }
}

// Each silence is told once; a station that spoke in between is told again.
TEST(SilenceWatchTest, EachSilenceIsToldOnceUntilTheStationSpeaksAgain) {
    using S = StationStatus;
    const S::State states[] = {S::kSilent, S::kSilent, S::kFine, S::kSilent, S::kLate, S::kSilent};
    // Lines told per tick: a second silent tick says nothing, and fine or late between silences
    // makes the next one told again.
    const int told[] = {1, 0, 0, 1, 0, 1};
    // One watch lasts across the ticks, since it must remember who was already reported.
    SilenceWatch watch;
    for (std::size_t i = 0; i < std::size(states); ++i) {
        SCOPED_TRACE(i);
        StationStatus site;
        site.name = "Site";
        site.path = "/data/site.csv";
        site.state = states[i];
        const QStringList lines = watch.NewlySilent({site});
        EXPECT_EQ(lines.size(), told[i]);
        if (told[i] == 1) {
            EXPECT_TRUE(lines.value(0).startsWith("Silent: Site")) << lines.value(0).toStdString();
        }
    }
}

// The end of real files: every line end, a layout of each kind (each layout
// is the parsers' own to test), and the inputs that have no dates to trust.
TEST(StationReaderTest, ReadsTheEndOfTheFileWhateverItsLineEnds) {
    struct Case {
        const char* what;
        QByteArray bytes;
        int type;
        StationStatus::State state;
        const char* last = ""; // "yyyy-MM-dd HH:mm"
        const char* values = "";
    };
    // 2 MiB of one byte with no line end, longer than the end of the file the reader takes.
    const QByteArray big(2 * 1024 * 1024, 'x');
    // Type numbers pick the layout each case names: 1 DateTime, 2 Date,Time, 3 Y,M,D,H,M and 0 no
    // date. An unended last line still counts, but a huge unended one yields no dates.
    const Case cases[] = {
        {"DateTime with a header",
         "Time,T,RH\r\n2026-12-01 10:00:00,1.5,80\r\n"
         "2026-12-01 10:10:00,1.7,81\r\n",
         1, StationStatus::kFine, "2026-12-01 10:10", "1.7 81"},
        {"Date,Time with LF", "1/12/2026,10:00,3\n1/12/2026,10:10,4\n", 2, StationStatus::kFine,
         "2026-12-01 10:10", "4"},
        {"Y,M,D,H,M with CR", "2026,12,1,10,0,5\r2026,12,1,10,10,6\r", 3, StationStatus::kFine,
         "2026-12-01 10:10", "6"},
        {"[no date] has no dates by design", "a,b\r\nc,d\r\n", 0, StationStatus::kUndated, "",
         "c d"},
        {"a last line still being written", "2026-12-01 10:00:00,1\r\n2026-12-01 10:10:00,2", 1,
         StationStatus::kFine, "2026-12-01 10:10", "2"},
        {"an empty file", "", 1, StationStatus::kEmpty},
        {"a layout the lines are not in", "2026-12-01 10:00:00,1\r\n", 4, StationStatus::kNoDates},
        {"dates going back", "2026-12-01 10:10:00,1\r\n2026-12-01 10:00:00,2\r\n", 1,
         StationStatus::kOutOfOrder, "2026-12-01 10:00"},
        {"a huge last line without an end", "2026-12-01 10:00:00,1\r\n" + big, 1,
         StationStatus::kNoDates},
        {"a huge line before the records",
         big + "\r\n2026-12-01 10:00:00,1\r\n2026-12-01 10:10:00,2\r\n", 1, StationStatus::kFine,
         "2026-12-01 10:10", "2"},
    };
    testing::TempHome home;
    const DateValue now = MakeDate(2026, 12, 1, 10, 15, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same file is rewritten for each case.
        const QString path = home.Write("station.dat", c.bytes);
        const StationStatus s =
            ReadStation({.name = "S", .path = path, .dataType = c.type}, now, StatusRules{});
        EXPECT_EQ(StateText(s.state), StateText(c.state)) << s.detail.toStdString();
        const QString last =
            s.lastRecord == 0 ? QString() : ToQDateTime(s.lastRecord).toString("yyyy-MM-dd HH:mm");
        EXPECT_EQ(last.toStdString(), c.last);
        // Values, the fields after the date columns, are checked only where a case gives them.
        if (*c.values) {
            EXPECT_EQ(s.values.join(' ').toStdString(), c.values);
        }
    }
}

TEST(StationReaderTest, MissingFilesAndTornAppendsAreNoRecords) {
    testing::TempHome home;
    const DateValue now = MakeDate(2026, 12, 1, 10, 15, 0);
    const StationStatus missing =
        ReadStation({.path = home.File("none.dat"), .dataType = 1}, now, {});
    EXPECT_EQ(StateText(missing.state), "missing");

    // A killed append left half a record and its note: the status reads the
    // file as the next download would, up to the last whole record.
    const QByteArray whole = "2026-12-01 10:00:00,1\r\n2026-12-01 10:10:00,2\r\n";
    const QString path =
        home.Write("torn.dat", whole + "2026-12-01 10:20:00,3\r\n2026-12-01 10:30:00,4");
    // With the append note present, the unended 10:30 line is not taken, unlike the unnoted
    // unended line above. The whole 10:20 line past the noted size still counts.
    ASSERT_TRUE(append_note::Begin(path, whole.size()));
    const StationStatus torn = ReadStation({.path = path, .dataType = 1}, now, {});
    EXPECT_EQ(ToQDateTime(torn.lastRecord).toString("HH:mm"), "10:20");
    EXPECT_EQ(torn.values.join(' '), "3");
}

} // namespace
} // namespace quorvel
