#pragma once
// The health of one station, from the latest records of its data file: when
// the last record was taken and how old it is, the typical interval between
// records (the median of the latest intervals), the gaps among the latest
// records (an interval above gapIntervals typical ones) and whether the
// station is late (its age passes lateIntervals typical ones plus the time
// between runs, since records arrive only with a run) or silent (its age
// passes the alert age the user set).
//
// Pure: the records come in as date values, the time as a date value, so the
// rules are checked without files or clocks (StationReader reads a file).

#include "app/health/run_record.h"
#include "support/date_value.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quorvel {

struct StatusRules {
    double lateIntervals = 3;
    double gapIntervals = 3;
    double runGapDays = 0;                   // the time between runs: the schedule's interval
    std::optional<double> silentAfterDays{}; // the alert age; none: off
    int latestRecords = 100;                 // records the interval and gaps look at
};

// One of the latest records: its time and its fields after the date.
struct RecentRecord {
    DateValue when = 0;
    QStringList values;
};

struct StationStatus {
    enum State {
        kFine,
        kLate,
        kSilent,
        kUndated,    // the layout "[no date]": the file has no dates by design
        kNoDates,    // no line of the file's end has a date in its layout
        kOutOfOrder, // the dates go backwards
        kEmpty,
        kMissing,
        kUnreadable,
    };
    State state = kFine;
    QString name, path;
    int dataType = 0;
    DateValue lastRecord = 0; // 0 when unknown
    double ageDays = 0;
    double intervalDays = 0; // 0 when unknown (fewer than two records)
    int gaps = 0;
    double longestGapDays = 0;
    DateValue gapFrom = 0, gapTo = 0; // the records around the longest gap
    QStringList values;               // the last record's fields after its date
    std::vector<RecentRecord> recent; // the latest dated records, oldest first
    std::optional<FileEntry> lastRun; // this file in the newest run that took it
    QString detail;                   // what made a bad state (the system's reason)
};

// "fine", "late", "silent", "undated", "no dates", "dates out of order",
// "empty", "missing", "unreadable".
QString StateText(StationStatus::State state);

// Fills the date fields and the state of status from the dates of the latest
// records, oldest first. No dates at all gives kNoDates.
void AssessDates(const std::vector<DateValue>& dates, DateValue now, const StatusRules& rules,
                 StationStatus& status);

// What monitoring reads: 0 fine, 1 late or the last run failed, 2 silent,
// 3 unreadable; the worst station decides (2 over 1 over 3 over 0), and no
// station at all is 3.
int MonitoringCode(const std::vector<StationStatus>& stations);

} // namespace quorvel
