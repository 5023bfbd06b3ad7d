/*
 * Turns the active records of a file list into stations with a local path and reads their status
 * now. It also stores the silent-alert age in the settings as a count and a unit, and tells which
 * stations fell silent since the last look. StationOf feeds StatusOfList, which hands the stations
 * to StatusNow. SilenceWatch keeps the silent paths between calls, so NewlySilent has to be given
 * each fresh status list in turn.
 */
#include "app/health/station_watch.h"

#include "app/health/status_report.h"
#include "app/run/file_processor.h"
#include "support/ini_store.h"

namespace quorvel {

// folders comes in by value, so putting the record's own folder into other affects this one lookup
// and never the caller's folders.
std::optional<StationSource> StationOf(const FileRecord& record, LocationFolders folders) {
    if (IsCommandRecord(record, "DIR") || IsCommandRecord(record, "FROMDATE")) return std::nullopt;
    folders.other = record.Folder;
    const LocationPath local = ProcessFilename(folders, record.FileName, record.UserLocationID,
                                               record.AdminLocationID, false, kOnThisPc);
    if (!local.ok() || local.path.isEmpty()) return std::nullopt;
    // A record without a name is shown by its file name.
    return StationSource{.name = record.Name.isEmpty() ? record.FileName : record.Name,
                         .path = local.path,
                         .dataType = record.TypeID};
}

std::vector<StationStatus> StatusOfList(const FileList& list, const LocationFolders& folders) {
    std::vector<StationSource> stations;
    for (const FileRecord& record : list.Records())
        if (record.Active != 0)
            if (std::optional<StationSource> station = StationOf(record, folders))
                stations.push_back(std::move(*station));
    return StatusNow(stations);
}

AlertAge ReadAlertAge(const QString& settingsFile) {
    const QString text = LocalSettings(settingsFile)
                             .GetLocalSetting(QLatin1String(kAlertSilentAfterKey), QString())
                             .trimmed();
    const std::optional<double> days = SilentAfterDays(text, nullptr);
    // An alert age that is off or not a length of time reads as the default {0, 'd'}, which means
    // off.
    if (!days) return {};
    const double hours = *days * 24;
    // Whole days stay days; anything else shows as hours.
    if (*days >= 1 && *days == static_cast<int>(*days)) return {static_cast<int>(*days), 'd'};
    // Example: 1.5 days is 36.0 hours and gives {36, 'h'}. 0.01 days is 0.24 hours, which rounds
    // to 0 and is raised to 1, so a set alert never reads back as off.
    return {std::max(1, static_cast<int>(hours + 0.5)), 'h'};
}

bool SaveAlertAge(const QString& settingsFile, AlertAge age) {
    // A count of 0 or less is saved as "off". Any other count is saved with its unit letter, so
    // {12, 'h'} becomes "12h".
    const QString text =
        age.count <= 0 ? QStringLiteral("off") : QString::number(age.count) + QLatin1Char(age.unit);
    return LocalSettings(settingsFile).SaveLocalSetting(QLatin1String(kAlertSilentAfterKey), text);
}

QStringList SilenceWatch::NewlySilent(const std::vector<StationStatus>& stations) {
    QStringList lines;
    std::set<QString> now;
    for (const StationStatus& s : stations) {
        if (s.state != StationStatus::kSilent) continue;
        now.insert(s.path);
        if (!silent_.contains(s.path)) lines << SilentLine(s);
    }
    // The set is replaced, not added to. A station that speaks again leaves the set, so its next
    // silence is told anew.
    silent_ = std::move(now);
    return lines;
}

} // namespace quorvel
