#pragma once
// The Stations view's table: one row per station with its name, last record,
// age (coloured fine / late / silent), last run's result, gaps, the latest
// values and a sparkline of the first value column. Sorting goes by kSortRole
// (times and ages as numbers, not as their texts).

#include "app/health/station_status.h"

#include <QAbstractTableModel>

#include <utility>
#include <vector>

namespace quorvel {

// The first value column of the latest records as numbers, with their times;
// records whose value is no number are left out.
std::vector<std::pair<DateValue, double>> SeriesOf(const StationStatus& status);

class StationsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kName, kLastRecord, kAge, kLastRun, kGaps, kValues, kTrend, kColumns };
    static constexpr int kSortRole = Qt::UserRole;
    static constexpr int kSeriesRole = Qt::UserRole + 1; // QList<QPointF> for the sparkline

    using QAbstractTableModel::QAbstractTableModel;

    void SetStations(std::vector<StationStatus> stations);
    const std::vector<StationStatus>& Stations() const { return stations_; }
    const StationStatus& At(int row) const { return stations_.at(static_cast<std::size_t>(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVariant Text(const StationStatus& s, int column) const;
    QVariant SortKey(const StationStatus& s, int column) const;

    std::vector<StationStatus> stations_;
};

} // namespace quorvel
