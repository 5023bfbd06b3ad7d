/*
 * Judges a station from the dates of its latest records and rolls many stations into one
 * monitoring exit code. AssessDates rejects dates that go backwards and takes the median nonzero
 * interval as the typical one. It counts gaps against that interval and marks late or silent from
 * the last record's age. MonitoringCode maps the worst Severity to a code.
 */
#include "app/health/station_status.h"

#include <algorithm>
#include <array>

namespace quorvel {

namespace {

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1) return *middle;
    // For an even count, nth_element leaves the upper middle at middle with smaller values before
    // it, so their maximum is the lower middle: 1, 2, 4, 9 gives (4 + 2) / 2 = 3.
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

// Intervals between neighbours; false when one is negative.
bool Intervals(const std::vector<DateValue>& dates, std::vector<double>& out) {
    for (std::size_t i = 1; i < dates.size(); ++i) {
        const double step = dates[i] - dates[i - 1];
        if (step < 0) return false;
        out.push_back(step);
    }
    return true;
}

void FindGaps(const std::vector<DateValue>& dates, double limit, StationStatus& status) {
    for (std::size_t i = 1; i < dates.size(); ++i) {
        const double step = dates[i] - dates[i - 1];
        // An interval equal to the limit is not a gap.
        if (step <= limit) continue;
        ++status.gaps;
        if (step > status.longestGapDays) {
            status.longestGapDays = step;
            status.gapFrom = dates[i - 1];
            status.gapTo = dates[i];
        }
    }
}

// 3 silent, 2 late or its last run failed, 1 unreadable, 0 fine.
int Severity(const StationStatus& s) {
    const int run = s.lastRun && !s.lastRun->ok ? 2 : 0;
    switch (s.state) {
    case StationStatus::kSilent:
        return 3;
    case StationStatus::kLate:
        return 2;
    case StationStatus::kFine:
    case StationStatus::kUndated:
        return run;
    default:
        // Other states, such as missing or out of order, are at least 1, and a failed last run
        // raises them to 2.
        return std::max(1, run);
    }
}

} // namespace

QString StateText(StationStatus::State state) {
    static constexpr std::array kTexts = {"fine",    "late",     "silent",
                                          "undated", "no dates", "dates out of order",
                                          "empty",   "missing",  "unreadable"};
    return QLatin1String(kTexts[static_cast<std::size_t>(state)]);
}

void AssessDates(const std::vector<DateValue>& all, DateValue now, const StatusRules& rules,
                 StationStatus& status) {
    if (all.empty()) {
        status.state = StationStatus::kNoDates;
        return;
    }
    // At least two dates are kept so an interval exists even when latestRecords is below 2; with
    // 500 dates and latestRecords 100, only the newest 100 count.
    const std::size_t keep = std::min<std::size_t>(all.size(), std::max(2, rules.latestRecords));
    const std::vector<DateValue> dates(all.end() - static_cast<std::ptrdiff_t>(keep), all.end());
    status.lastRecord = dates.back();
    status.ageDays = std::max(0.0, now - status.lastRecord);
    std::vector<double> steps;
    if (!Intervals(dates, steps)) {
        status.state = StationStatus::kOutOfOrder;
        return;
    }
    // Records of the same time (a repeated line) say nothing of the interval.
    std::erase(steps, 0.0);
    if (!steps.empty()) {
        status.intervalDays = Median(steps);
        FindGaps(dates, rules.gapIntervals * status.intervalDays, status);
    }
    status.state = StationStatus::kFine;
    // Silent is checked first and wins over late. With an interval of 0.5 days, lateIntervals 3
    // and runGapDays 1, a record older than 2.5 days is late.
    if (rules.silentAfterDays && status.ageDays > *rules.silentAfterDays)
        status.state = StationStatus::kSilent;
    else if (status.intervalDays > 0 &&
             status.ageDays > rules.lateIntervals * status.intervalDays + rules.runGapDays)
        status.state = StationStatus::kLate;
}

int MonitoringCode(const std::vector<StationStatus>& stations) {
    if (stations.empty()) return 3;
    int worst = 0;
    for (const StationStatus& s : stations)
        worst = std::max(worst, Severity(s));
    // Severities 0, 1, 2 and 3 map to codes 0, 3, 1 and 2, so a silent station gives 2 and an
    // unreadable one 3.
    static constexpr std::array kCodes = {0, 3, 1, 2};
    return kCodes[static_cast<std::size_t>(worst)];
}

} // namespace quorvel
