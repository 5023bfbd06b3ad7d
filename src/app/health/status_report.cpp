/*
 * Builds station statuses from the run history and the settings file, for the --status command and
 * for the silent lines after a run of all files. RulesFrom reads the alert age and the run gap.
 * StationsOf takes the stations from the newest run of all files. StatusOf reads each station with
 * ReadStation and attaches its newest outcome in the history. StatusNow, SilentLines and
 * StatusCommand each read up to kRunsLookedAt runs from the program home before going down this
 * path.
 */
#include "app/health/status_report.h"

#include "app/health/status_format.h"
#include "app/run/scheduler.h"
#include "support/ini_store.h"
#include "support/program_home.h"
#include "support/texts.h"
#include "webdata/date_texts.h"

#include <QJsonDocument>

#include <map>

namespace quorvel {

namespace {

// Runs the status looks back over for stations and their outcomes.
constexpr int kRunsLookedAt = 200;
constexpr double kSecondsPerDay = 86400.0;

std::optional<double> DaysOfInterval(const QString& text) {
    const std::optional<IntervalSpan> span = SpanOfInterval(text);
    // A missing or non-positive span counts as no interval. Example: a 43200-second span gives 0.5
    // days.
    if (!span || span->seconds <= 0) return std::nullopt;
    return static_cast<double>(span->seconds) / kSecondsPerDay;
}

double RunGapDays(const LocalSettings& settings, const std::vector<RunRecord>& runs) {
    // A set schedule wins: with Automatic=1 and an Interval that reads as a span, the gap is that
    // interval.
    if (settings.GetLocalSetting(QStringLiteral("Automatic"), QString()) == QLatin1String("1")) {
        if (const auto days =
                DaysOfInterval(settings.GetLocalSetting(QStringLiteral("Interval"), QString())))
            return *days;
    }
    std::vector<QDateTime> starts;
    // The runs are taken as oldest first, so the walk starts at the end. Only runs of all files
    // count, and it stops after the two newest.
    for (auto run = runs.rbegin(); run != runs.rend() && starts.size() < 2; ++run)
        if (run->kind == RunKind::kAll) starts.push_back(run->start);
    // With fewer than two runs of all files, no gap is known and 0 is returned.
    if (starts.size() < 2) return 0;
    // starts[0] is the newer start, so secsTo from starts[1] is positive; a backwards step of the
    // clock is clamped to 0. Example: starts at 06:00 and 00:00 give 21600 seconds, or 0.25 days.
    return std::max<qint64>(0, starts[1].secsTo(starts[0])) / kSecondsPerDay;
}

const RunRecord* NewestRunOfAll(const std::vector<RunRecord>& runs) {
    for (auto run = runs.rbegin(); run != runs.rend(); ++run)
        if (run->kind == RunKind::kAll) return &*run;
    return nullptr;
}

std::optional<FileEntry> NewestOutcome(const std::vector<RunRecord>& runs, const QString& path) {
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        if (run->kind == RunKind::kPlan) continue; // a dry run moved nothing
        for (const FileEntry& file : run->files)
            if (file.path == path) return file;
    }
    return std::nullopt;
}

} // namespace

QString SilentLine(const StationStatus& s) {
    return QStringLiteral("Silent: %1 has sent nothing for %2 (last record %3)")
        .arg(s.name, DurationText(s.ageDays), FormatDateLong(s.lastRecord));
}

std::vector<StationStatus> StatusNow(const std::vector<StationSource>& stations) {
    const std::vector<RunRecord> runs =
        RunHistory(ProgramHome::Folder()).ReadLatest(kRunsLookedAt).runs;
    const StatusRules rules = RulesFrom(LocalSettings(ProgramHome::SettingsFile()), runs, nullptr);
    return StatusOf(stations, runs, NowValue(), rules);
}

std::optional<double> SilentAfterDays(const QString& given, QString* warning) {
    const QString text = given.trimmed();
    // Blank text and "off", in any letter case, turn the alert off without a warning.
    if (text.isEmpty() || text.compare(QLatin1String("off"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    const std::optional<double> days = DaysOfInterval(text);
    // A warning is written only for text that was given but is not a length of time, and only when
    // the caller asked for one.
    if (!days && warning)
        *warning = QStringLiteral("%1=%2 is no length of time (\"2 days\", \"12 hours\"): the "
                                  "silent alert is off")
                       .arg(QLatin1String(kAlertSilentAfterKey), text);
    return days;
}

StatusRules RulesFrom(const LocalSettings& settings, const std::vector<RunRecord>& runs,
                      QString* warning) {
    StatusRules rules;
    rules.silentAfterDays = SilentAfterDays(
        settings.GetLocalSetting(QLatin1String(kAlertSilentAfterKey), QString()), warning);
    rules.runGapDays = RunGapDays(settings, runs);
    return rules;
}

std::vector<StationSource> StationsOf(const std::vector<RunRecord>& runs) {
    std::vector<StationSource> stations;
    const RunRecord* newest = NewestRunOfAll(runs);
    if (!newest) return stations;
    std::map<QString, bool> seen;
    for (const FileEntry& file : newest->files) {
        // seen keeps only the first entry for each path, so a file listed twice makes one station.
        // Entries without a path are skipped.
        if (file.path.isEmpty() || seen[file.path]) continue;
        seen[file.path] = true;
        stations.push_back({.name = file.name, .path = file.path, .dataType = file.dataType});
    }
    return stations;
}

std::vector<StationStatus> StatusOf(const std::vector<StationSource>& stations,
                                    const std::vector<RunRecord>& runs, DateValue now,
                                    const StatusRules& rules) {
    std::vector<StationStatus> result;
    for (const StationSource& station : stations) {
        StationStatus status = ReadStation(station, now, rules);
        // The outcome is searched over all the runs, so a station the newest run skipped still
        // shows its last transfer.
        status.lastRun = NewestOutcome(runs, station.path);
        result.push_back(std::move(status));
    }
    return result;
}

QStringList SilentLines(const RunRecord& run) {
    const LocalSettings settings(ProgramHome::SettingsFile());
    // runs is not const because the run just made may have to be appended below.
    std::vector<RunRecord> runs = RunHistory(ProgramHome::Folder()).ReadLatest(kRunsLookedAt).runs;
    QString warning;
    const StatusRules rules = RulesFrom(settings, runs, &warning);
    // While the alert is off, no station is read at all.
    if (!rules.silentAfterDays) return {};
    // The run is in the history unless it could not be written there.
    if (runs.empty() || runs.back() != run) runs.push_back(run);
    QStringList lines;
    // Only the run's own files are stations, but their outcomes come from the whole history. The
    // rules were taken before the run was appended, so the run gap rests on the history as it was
    // read.
    for (const StationStatus& s : StatusOf(StationsOf({run}), runs, NowValue(), rules))
        if (s.state == StationStatus::kSilent) lines << SilentLine(s);
    return lines;
}

int StatusCommand(QTextStream& out, QTextStream& err, bool json) {
    const RunHistory history(ProgramHome::Folder());
    const HistoryRead read = history.ReadLatest(kRunsLookedAt);
    QString warning;
    const StatusRules rules =
        RulesFrom(LocalSettings(ProgramHome::SettingsFile()), read.runs, &warning);
    if (!warning.isEmpty()) err << "quorvel --status: " << warning << Qt::endl;
    const std::vector<StationSource> stations = StationsOf(read.runs);
    QString problem;
    // An unreadable history is reported before the case of no stations.
    if (read.unreadable)
        problem = QStringLiteral("the run history %1 cannot be read").arg(history.Path());
    else if (stations.empty())
        problem = QStringLiteral("no run of all files in %1 yet: the stations are the files "
                                 "of the latest one")
                      .arg(history.Path());
    const std::vector<StationStatus> status = StatusOf(stations, read.runs, NowValue(), rules);
    // Any problem forces exit code 3; otherwise MonitoringCode decides from the statuses.
    const int code = problem.isEmpty() ? MonitoringCode(status) : 3;
    if (!problem.isEmpty()) err << "quorvel --status: " << problem << Qt::endl;
    if (json)
        out << QJsonDocument(StatusJson(status, code, problem)).toJson(QJsonDocument::Indented);
    else if (problem.isEmpty())
        out << StatusTable(status);
    return code;
}

} // namespace quorvel
