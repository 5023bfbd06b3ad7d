#pragma once
// A station's status from its data file: the latest records are read from
// the end of the file (a bounded window, so a huge file or a line without an
// end cannot block), their dates in the record's layout as the last date of
// a download is read, and the last record's values.
//
//   StationSource source{.name = "Site 1", .path = "/data/site1.dat", .dataType = 1};
//   StationStatus status = ReadStation(source, NowValue(), rules);

#include "app/health/station_status.h"

#include <QString>

namespace quorvel {

struct StationSource {
    QString name{};
    QString path{};
    int dataType = 0;
};

StationStatus ReadStation(const StationSource& source, DateValue now, const StatusRules& rules);

// The fields of a record line after its date fields, in the layout's way.
QStringList ValuesOfLine(const QString& line, int dataType);

} // namespace quorvel
