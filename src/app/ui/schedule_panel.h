#pragma once
// The schedule panel: the "Download" frame (Frame1: "Manual"/"Automatic every",
// the interval box and the "Due in/Now/Next/Last" labels) and Timer1. It owns
// these controls; the arithmetic is the core's (app/run/scheduler.h) and the
// schedule itself is the client's (Store hands it over, Show takes it back).
//
// Timer1 takes its lengths from the clock port (CurrentClock().Waits(): the
// first tick after start-up, then every tick), so tests shorten them or call
// Timer1_Timer() themselves with a manual clock.
//
// For others who show the schedule (the tray icon): NextDue() is the due time
// the window works to, DueIn() the "Due in:" text, and ScheduleChanged() is
// emitted whenever either may have changed (every tick, every new due time).

#include "app/ui/option_buttons.h"

#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QObject>
#include <QTimer>

#include <optional>

namespace quorvel {

class AppServices;
class Client;
class frm_WebDataClient;

class SchedulePanel : public QObject {
    Q_OBJECT
public:
    // Builds the frame; the window places it (Frame()) on its "Main" page.
    SchedulePanel(Client& client, frm_WebDataClient& window);

    QGroupBox* Frame() const { return Frame1_; }
    // The interval choices the service offers.
    void FillIntervals(const AppServices& services);

    // The client's schedule into the controls, and the controls into the client.
    void Show();
    void Store();
    // "Now:" shows the clock's time.
    void ShowNow();

    // Arms Timer1 for the first tick after start-up (the window's load).
    void Start();
    void Timer1_Timer();
    void CalculateNextProcessDue();

    // The due time of the next automatic run of all files; nullopt under
    // "Manual" or while "Next:" holds no date.
    std::optional<QDateTime> NextDue() const;
    // The "Due in:" text (" -" under "Manual").
    QString DueIn() const;
    bool IsAutomatic() const;

    QTimer& Timer1() { return timer_; }
    // True once the first tick has run to its end.
    bool Ticking() const { return ticking_; }

Q_SIGNALS:
    void ScheduleChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void ConnectHandlers();
    void Opt_Automatic_Click();
    void Cmb_interval_Change();
    void ShowCaption(const QString& caption);
    void StartRun();

    Client& client_;
    frm_WebDataClient& window_;
    QGroupBox* Frame1_ = nullptr;
    OptionButtons* Opt_Automatic = nullptr;
    QComboBox* Cmb_interval = nullptr;
    QLabel* Lbl_Due = nullptr;
    QLabel* Lbl_Now = nullptr;
    QLabel* Lbl_NextDownloadDue = nullptr;
    QLabel* Lbl_LastDownload = nullptr;
    QTimer timer_;
    bool loading_ = false; // the panel fills its controls; handlers stay quiet
    bool ticking_ = false;
    bool captionShown_ = false; // the caption shows the time left, not the title
};

} // namespace quorvel
