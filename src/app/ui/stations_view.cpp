/*
 * Shows the stations table through a proxy that sorts by StationsModel::kSortRole. Refresh
 * rebuilds every row from the client's files and folders, then reports each newly silent station
 * to the log file and through Silent. Refresh runs on the repeating timer and when the client
 * replaces its list. After a run, it runs at once only while the view is visible; otherwise
 * staleSinceRun_ defers it to the next showEvent.
 */
#include "app/ui/stations_view.h"

#include "app/client.h"
#include "app/ui/sparkline_delegate.h"
#include "app/ui/station_chart.h"
#include "support/log_file.h"
#include "support/ports.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace quorvel {

StationsView::StationsView(Client& client, QWidget* parent)
    : QWidget(parent), client_(client), table_(new QTableView(this)) {
    setObjectName(QStringLiteral("StationsView"));
    // The proxy sorts on kSortRole, so dates and ages compare as numbers rather than as text.
    sorted_.setSourceModel(&model_);
    sorted_.setSortRole(StationsModel::kSortRole);
    table_->setObjectName(QStringLiteral("Tbl_Stations"));
    table_->setModel(&sorted_);
    table_->setSortingEnabled(true);
    table_->sortByColumn(StationsModel::kName, Qt::AscendingOrder);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setAlternatingRowColors(true);
    table_->verticalHeader()->hide();
    // The delegate is parented to the table, so it is deleted with it. It draws the trend column
    // from kSeriesRole.
    table_->setItemDelegateForColumn(StationsModel::kTrend, new SparklineDelegate(table_));
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // This must follow the general ResizeToContents call: it overrides the mode for the values
    // column only, which then takes the leftover width.
    table_->horizontalHeader()->setSectionResizeMode(StationsModel::kValues, QHeaderView::Stretch);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(table_);
    connect(table_, &QTableView::doubleClicked, this, &StationsView::OpenChart);
    connect(&client_, &Client::RunRecorded, this, &StationsView::RefreshAfterRun);
    connect(&client_, &Client::ListReplaced, this, &StationsView::Refresh);
    connect(&timer_, &QTimer::timeout, this, &StationsView::Refresh);
    // The interval comes from the clock port's waits; a QTimer repeats until stopped.
    timer_.start(CurrentClock().Waits().statusRefresh);
}

void StationsView::Refresh() {
    // Cleared first, so the next showEvent does not read the files again after this refresh.
    staleSinceRun_ = false;
    model_.SetStations(StatusOfList(client_.Files(), client_.Folders()));
    // The watch compares the new statuses with what it saw before. Each returned line is written
    // to the log before it is emitted.
    for (const QString& line : watch_.NewlySilent(model_.Stations())) {
        WriteLogFile(line);
        Q_EMIT Silent(line);
    }
}

// Reading every station's file after each run cost a list of 1,000 stations
// about a twentieth of the run while nobody looked at the tab. Silences are
// still told: the status refresh reads the files whether shown or not.
void StationsView::RefreshAfterRun() {
    if (isVisible())
        Refresh();
    else
        staleSinceRun_ = true;
}

void StationsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A refresh is needed only when a run ended while the view was hidden.
    if (staleSinceRun_) Refresh();
}

void StationsView::OpenChart(const QModelIndex& index) {
    if (!index.isValid()) return;
    // The clicked index is in the proxy's sorted order, so it is mapped back to the model's row
    // before At.
    const StationStatus& status = model_.At(sorted_.mapToSource(index).row());
    MakeStationChart(status, this)->show();
}

} // namespace quorvel
