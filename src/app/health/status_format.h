#pragma once
// The station status as text: an aligned table for people and scripts that
// cut columns, and JSON for monitoring systems.

#include "app/health/station_status.h"

#include <QJsonObject>
#include <QString>

#include <vector>

namespace quorvel {

// "none", or "2, longest 12:00 after 3 Dec 2026 10:00:00".
QString GapsText(const StationStatus& status);

// A header line and one line per station:
// STATE STATION LAST RECORD AGE INTERVAL GAPS LAST RUN VALUES (or why a
// station could not be read).
QString StatusTable(const std::vector<StationStatus>& stations);

// {"code":1,"problem":"","stations":[{"name":..,"state":"late",
//  "lastRecord":"2026-12-07T06:30:00","ageSeconds":..,...}]}
QJsonObject StatusJson(const std::vector<StationStatus>& stations, int code,
                       const QString& problem);

} // namespace quorvel
