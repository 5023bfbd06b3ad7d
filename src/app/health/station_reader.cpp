#include "app/health/station_reader.h"

#include "webdata/append_note.h"
#include "webdata/last_line.h"
#include "webdata/line_dates.h"
#include "webdata/webdata_error.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace quorvel {

namespace {

// Header and damaged lines may stand among the records; a few more lines
// than records are walked so that they do not cut the records short.
constexpr int kSpareLines = 20;
// The most read back from the end: a file in another layout, or one long
// line without an end, costs the same at any size.
constexpr qint64 kMostBytes = 1024 * 1024;

std::optional<DateValue> DateOf(const QByteArray& line, int dataType) {
    try {
        const LineDate read = DateOfLine(QString::fromUtf8(line), dataType, DateErrors::kQuiet);
        // A text that is no date reads as 0, which is no date either.
        if (read.hasDate && read.value != 0) return read.value;
    } catch (const WebDataError&) {
    }
    return std::nullopt;
}

StationStatus Unread(StationStatus status, StationStatus::State state, const QString& detail) {
    status.state = state;
    status.detail = detail;
    return status;
}

// The latest lines, oldest first, walked back from the end of the file up to
// its last whole record.
struct LatestLines {
    std::vector<QByteArray> lines;
    bool failed = false;
    bool wholeFile = false; // the walk reached the start of the file
};

LatestLines ReadLatest(const QString& path, int wanted) {
    LatestLines latest;
    BackwardLines walk;
    if (!walk.Open(path, append_note::WholeLength(path))) {
        latest.failed = true;
        return latest;
    }
    walk.Limit(kMostBytes);
    QByteArray line;
    while (static_cast<int>(latest.lines.size()) < wanted && walk.Previous(line))
        latest.lines.push_back(line);
    latest.failed = walk.Failed();
    latest.wholeFile = !walk.StoppedShort() && static_cast<int>(latest.lines.size()) < wanted;
    std::reverse(latest.lines.begin(), latest.lines.end());
    return latest;
}

} // namespace

QStringList ValuesOfLine(const QString& line, int dataType) {
    // The first field after the date, by layout ("[no date]" to "Teksmart").
    static constexpr std::array kFirstValue = {0, 1, 2, 5, 4, 2, 1, 3, 1};
    const QStringList fields = LineFields(line);
    const int first = dataType >= 0 && dataType < static_cast<int>(kFirstValue.size())
                          ? kFirstValue[static_cast<std::size_t>(dataType)]
                          : 0;
    QStringList values;
    for (qsizetype i = first; i < fields.size(); ++i)
        values << fields[i].trimmed();
    return values;
}

StationStatus ReadStation(const StationSource& source, DateValue now, const StatusRules& rules) {
    StationStatus status;
    status.name = source.name;
    status.path = source.path;
    status.dataType = source.dataType;
    if (!QFileInfo::exists(source.path))
        return Unread(status, StationStatus::kMissing, QStringLiteral("no such file"));
    const LatestLines tail = ReadLatest(source.path, rules.latestRecords + kSpareLines);
    if (tail.failed)
        return Unread(status, StationStatus::kUnreadable,
                      QStringLiteral("the file cannot be read"));
    if (tail.lines.empty() && tail.wholeFile)
        return Unread(status, StationStatus::kEmpty, QStringLiteral("the file holds no record"));
    if (tail.lines.empty())
        return Unread(status, StationStatus::kNoDates,
                      QStringLiteral("no line ends in the last part of the file"));
    if (!ReadsDates(source.dataType)) {
        status.state = StationStatus::kUndated;
        status.values = ValuesOfLine(QString::fromUtf8(tail.lines.back()), source.dataType);
        return status;
    }
    std::vector<DateValue> dates;
    std::size_t lastDated = 0;
    for (std::size_t i = 0; i < tail.lines.size(); ++i) {
        if (const std::optional<DateValue> date = DateOf(tail.lines[i], source.dataType)) {
            dates.push_back(*date);
            status.recent.push_back(
                {*date, ValuesOfLine(QString::fromUtf8(tail.lines[i]), source.dataType)});
            lastDated = i;
        }
    }
    const auto surplus = static_cast<std::ptrdiff_t>(status.recent.size()) - rules.latestRecords;
    if (surplus > 0) status.recent.erase(status.recent.begin(), status.recent.begin() + surplus);
    AssessDates(dates, now, rules, status);
    if (status.state == StationStatus::kNoDates) {
        status.detail = QStringLiteral("no line of the last %1 reads as %2")
                            .arg(tail.lines.size())
                            .arg(DataTypeNames().value(source.dataType));
        return status;
    }
    status.values = ValuesOfLine(QString::fromUtf8(tail.lines[lastDated]), source.dataType);
    return status;
}

} // namespace quorvel
