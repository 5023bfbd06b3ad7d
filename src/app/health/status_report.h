#pragma once
// The status of every station, as `quorvel --status` and the silent-station
// lines after `--run-all` give it. No network: the stations are the files of
// the newest run of all files in the history (the run knew their full local
// paths), each with its newest outcome there; the rules come from the
// settings file:
//   AlertSilentAfter   the alert age ("2 days", "12 hours"; "off" or none: off)
//   Automatic/Interval the schedule, whose interval a late station may add;
//                      without a schedule, the time between the two newest runs

#include "app/health/run_history.h"
#include "app/health/station_reader.h"

#include <QStringList>
#include <QTextStream>

#include <vector>

namespace quorvel {

class LocalSettings;

inline constexpr const char* kAlertSilentAfterKey = "AlertSilentAfter";

// The alert age in days; nullopt when off. A value that is no length of time
// is off too, and *warning says so.
std::optional<double> SilentAfterDays(const QString& text, QString* warning);

StatusRules RulesFrom(const LocalSettings& settings, const std::vector<RunRecord>& runs,
                      QString* warning);

// The files of the newest run of all files with a local path; none when the
// history holds no run of all files.
std::vector<StationSource> StationsOf(const std::vector<RunRecord>& runs);

// The status of each station, with the station's newest outcome in runs.
std::vector<StationStatus> StatusOf(const std::vector<StationSource>& stations,
                                    const std::vector<RunRecord>& runs, DateValue now,
                                    const StatusRules& rules);

// The status of the stations now, with the rules of the program home's
// settings and the outcomes of its history.
std::vector<StationStatus> StatusNow(const std::vector<StationSource>& stations);

// "Silent: Site 1 has sent nothing for 3 days 04:05 (last record ...)".
QString SilentLine(const StationStatus& status);

// "Silent: Site 1 has sent nothing for 3 days 04:05 (last record 1 Nov 2024
// 00:02:00)" for each silent station among the run's files, with the rules of
// the program home's settings and history. None while the alert is off.
QStringList SilentLines(const RunRecord& run);

// `quorvel --status [--json]` on the program home; returns the exit code.
int StatusCommand(QTextStream& out, QTextStream& err, bool json);

} // namespace quorvel
