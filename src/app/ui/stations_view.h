#pragma once
// The Stations tab: the table of StationsModel, sortable, read again after
// every run of the client (at once while the tab is shown, else when it is
// next shown) and on the clock port's status refresh; a double-click opens
// the station's chart. Stations that turn silent are told once per silence
// through Silent (the window shows it in the tray).

#include "app/health/station_watch.h"
#include "app/ui/stations_model.h"

#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <QWidget>

namespace quorvel {

class Client;

class StationsView : public QWidget {
    Q_OBJECT
public:
    StationsView(Client& client, QWidget* parent = nullptr);

    // Reads every station's file now.
    void Refresh();
    StationsModel& Model() { return model_; }
    QTableView& Table() { return *table_; }

Q_SIGNALS:
    // "Silent: Site 1 has sent nothing for ..." once per silence.
    void Silent(const QString& line);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void RefreshAfterRun();
    void OpenChart(const QModelIndex& index);

    Client& client_;
    StationsModel model_;
    QSortFilterProxyModel sorted_;
    QTableView* table_ = nullptr;
    QTimer timer_;
    SilenceWatch watch_;
    bool staleSinceRun_ = false;
};

} // namespace quorvel
