#pragma once
// What the window's Stations view reads: the stations are the active records
// of the list with a local file, their status read now with the rules of the
// settings and the history; and which of them turned silent since the last look.
//
//   const auto status = StatusOfList(client.Files(), client.Folders());
//   for (const QString& line : watch.NewlySilent(status)) notify(line);

#include "app/file_list.h"
#include "app/health/station_reader.h"
#include "app/locations.h"

#include <QStringList>

#include <set>
#include <vector>

namespace quorvel {

// The local file of a record; none for command records and refused paths.
std::optional<StationSource> StationOf(const FileRecord& record, LocationFolders folders);

// The status of each active record of the list that names a local file.
std::vector<StationStatus> StatusOfList(const FileList& list, const LocationFolders& folders);

// The alert age setting as the Options tab edits it: a count and a unit
// ('h' hours or 'd' days); a count of 0 is off.
struct AlertAge {
    int count = 0;
    char unit = 'd';
};
AlertAge ReadAlertAge(const QString& settingsFile);
bool SaveAlertAge(const QString& settingsFile, AlertAge age);

// Remembers which stations are silent, so that each silence is told once:
// a station that speaks again and falls silent later is told again.
class SilenceWatch {
public:
    // "Silent: ..." for each station that is silent now and was not before.
    QStringList NewlySilent(const std::vector<StationStatus>& stations);

private:
    std::set<QString> silent_; // paths
};

} // namespace quorvel
