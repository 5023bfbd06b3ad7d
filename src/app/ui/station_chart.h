#pragma once
// A station's first value column over its latest records, on a time axis,
// with the gaps (intervals far above the typical one) shaded.

#include "app/health/station_status.h"

#include <QDialog>

namespace quorvel {

// A dialog named "StationChart" that deletes itself when closed.
QDialog* MakeStationChart(const StationStatus& status, QWidget* parent);

} // namespace quorvel
