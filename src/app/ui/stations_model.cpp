/*
 * Presents a list of StationStatus values as a flat Qt table with one row per station and the
 * columns fixed by the Column enum. SetStations swaps the whole vector inside a model reset. data
 * dispatches by role: display text comes from Text, numeric sort keys from SortKey under
 * kSortRole, the age cell's background from AgeColour, and the trend cell's points from SeriesOf
 * under kSeriesRole.
 */
#include "app/ui/stations_model.h"

#include "app/health/status_format.h"
#include "support/texts.h"
#include "webdata/date_texts.h"

#include <QBrush>
#include <QColor>
#include <QPointF>

namespace quorvel {

namespace {

// A station with lastRecord 0 has no date, so only its state is shown. Otherwise the text is the
// duration of ageDays, with the state added in parentheses unless it is kFine.
QString AgeText(const StationStatus& s) {
    if (s.lastRecord == 0) return StateText(s.state);
    const QString age = DurationText(s.ageDays);
    return s.state == StationStatus::kFine ? age
                                           : age + QStringLiteral(" (") + StateText(s.state) + u')';
}

// Fine green, late amber, silent red; the states without dates grey.
QColor AgeColour(StationStatus::State state) {
    // kUndated takes the same colour as kFine; any state not listed falls to the grey default.
    switch (state) {
    case StationStatus::kFine:
    case StationStatus::kUndated:
        return QColor(0xd8, 0xf0, 0xd8);
    case StationStatus::kLate:
        return QColor(0xff, 0xe4, 0xa8);
    case StationStatus::kSilent:
        return QColor(0xf6, 0xc0, 0xc0);
    default:
        return QColor(0xe0, 0xe0, 0xe0);
    }
}

} // namespace

std::vector<std::pair<DateValue, double>> SeriesOf(const StationStatus& status) {
    std::vector<std::pair<DateValue, double>> series;
    for (const RecentRecord& record : status.recent) {
        bool ok = false;
        const double value = record.values.value(0).toDouble(&ok);
        if (ok) series.emplace_back(record.when, value);
    }
    return series;
}

void StationsModel::SetStations(std::vector<StationStatus> stations) {
    // The reset makes attached views and the sort proxy drop every index before the vector is
    // replaced. The argument is taken by value and moved in.
    beginResetModel();
    stations_ = std::move(stations);
    endResetModel();
}

int StationsModel::rowCount(const QModelIndex& parent) const {
    // Only the invisible root has rows; any valid parent has none, which keeps the table flat.
    return parent.isValid() ? 0 : static_cast<int>(stations_.size());
}

int StationsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant StationsModel::Text(const StationStatus& s, int column) const {
    switch (column) {
    case kName:
        return s.name;
    case kLastRecord:
        return s.lastRecord == 0 ? QStringLiteral("-") : FormatDateLong(s.lastRecord);
    case kAge:
        return AgeText(s);
    case kLastRun:
        // simplified collapses line breaks and runs of spaces, so a multi-line outcome fits on one
        // row.
        return s.lastRun ? OutcomeText(*s.lastRun).simplified() : QStringLiteral("-");
    case kGaps:
        return s.lastRecord == 0 ? QStringLiteral("-") : GapsText(s);
    case kValues:
        // A non-empty detail replaces the space-joined values.
        return (s.detail.isEmpty() ? s.values.join(u' ') : s.detail).simplified();
    default:
        return {};
    }
}

QVariant StationsModel::SortKey(const StationStatus& s, int column) const {
    switch (column) {
    case kLastRecord:
        // Returned as a number so dates sort in time order rather than by their text.
        return s.lastRecord;
    case kAge:
        // Stations without an age sort after the oldest.
        return s.lastRecord == 0 ? 1e12 : s.ageDays;
    case kGaps:
        return s.gaps;
    default:
        // Other columns sort by their display text; kTrend and unknown columns give an empty
        // variant.
        return Text(s, column);
    }
}

QVariant StationsModel::data(const QModelIndex& index, int role) const {
    // Rows past the end are rejected here because At uses at(), which would throw.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const StationStatus& s = At(index.row());
    const int column = index.column();
    if (role == Qt::DisplayRole) return Text(s, column);
    if (role == Qt::ToolTipRole && column == kValues) return s.path;
    if (role == kSortRole) return SortKey(s, column);
    if (role == Qt::BackgroundRole && column == kAge) return QBrush(AgeColour(s.state));
    // Each point's x is the record's time and its y is the parsed value, in the order of
    // status.recent.
    if (role == kSeriesRole && column == kTrend) {
        QList<QPointF> points;
        for (const auto& [when, value] : SeriesOf(s))
            points.append(QPointF(when, value));
        return QVariant::fromValue(points);
    }
    return {};
}

QVariant StationsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const kTitles[] = {"Station", "Last record",   "Age",  "Last run",
                                          "Gaps",    "Latest values", "Trend"};
    // Rejects vertical headers, other roles and sections outside 0..kColumns-1, so kTitles, with
    // its seven entries, is never read out of range.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kColumns)
        return {};
    return QString::fromLatin1(kTitles[section]);
}

} // namespace quorvel
