/*
 * Builds the "Download" frame and keeps the client's schedule and the controls in step: Show
 * copies the schedule in, Store copies the texts back, and CalculateNextProcessDue turns the
 * chosen interval into new "Next:" and "Due in:" texts. On each Timer1 tick the panel gathers the
 * shown texts into a TickInput for DecideTick, then either starts a run of all files or updates
 * "Due in:" and the caption. The loading_ flag is set while the panel writes its own controls, so
 * the change handlers neither recompute the due time nor store half-shown values. Start arms the
 * first tick with the clock's first wait, and every tick then sets the regular wait.
 */
#include "app/ui/schedule_panel.h"

#include "app/app_services.h"
#include "app/client.h"
#include "app/run/run_engine.h"
#include "app/run/scheduler.h"
#include "app/ui/frm_web_data_client.h"
#include "app/ui/window_controls.h"
#include "app/ui/window_displays.h"
#include "support/date_text.h"
#include "support/ports.h"

#include <QEvent>
#include <QGridLayout>

#include <utility>

namespace quorvel {

SchedulePanel::SchedulePanel(Client& client, frm_WebDataClient& window)
    : client_(client), window_(window) {
    Build();
    timer_.setObjectName(QStringLiteral("Timer1"));
    connect(&timer_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    // The filter sees the window's state changes, so a caption showing the time left gives way to
    // the title when the window is restored.
    window_.installEventFilter(this);
    ConnectHandlers();
    connect(&client_, &Client::ScheduledRunDue, this, [this] {
        // Only once ticking has begun: before that, a tick from the signal would run the
        // first-tick branch and start the sign-in early.
        if (ticking_) Timer1_Timer();
    });
}

void SchedulePanel::Build() {
    Frame1_ = MakeFrame(QStringLiteral("Frame1"), QStringLiteral("Download"), nullptr);
    auto* grid = new QGridLayout(Frame1_);
    Opt_Automatic =
        new OptionButtons(QStringLiteral("Opt_Automatic"),
                          {QStringLiteral("Manual"), QStringLiteral("Automatic every")}, Frame1_);
    Cmb_interval = new QComboBox(Frame1_);
    Cmb_interval->setObjectName(QStringLiteral("Cmb_interval"));
    Cmb_interval->setEditable(true);
    Cmb_interval->setMinimumWidth(120);
    grid->addWidget(Opt_Automatic->Button(0), 0, 0);
    grid->addWidget(Opt_Automatic->Button(1), 1, 0);
    grid->addWidget(Cmb_interval, 1, 1);
    const char* captions[] = {"Due in:", "Now:", "Next:", "Last:"};
    QLabel** values[] = {&Lbl_Due, &Lbl_Now, &Lbl_NextDownloadDue, &Lbl_LastDownload};
    const char* names[] = {"Lbl_Due", "Lbl_Now", "Lbl_NextDownloadDue", "Lbl_LastDownload"};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(MakeLabel(QLatin1String(captions[i]), Frame1_), 2 + i, 0, Qt::AlignRight);
        *values[i] = MakeLabel(QString(), Frame1_, QLatin1String(names[i]));
        (*values[i])->setMinimumWidth(170);
        grid->addWidget(*values[i], 2 + i, 1, 1, 2);
    }
    grid->setColumnStretch(2, 1);
}

void SchedulePanel::ConnectHandlers() {
    connect(Opt_Automatic, &OptionButtons::Clicked, this, [this] { Opt_Automatic_Click(); });
    // A choice from the list and typing alike switch to automatic runs.
    connect(Cmb_interval, &QComboBox::activated, this, [this] { Cmb_interval_Change(); });
    connect(Cmb_interval, &QComboBox::editTextChanged, this, [this] { Cmb_interval_Change(); });
}

void SchedulePanel::FillIntervals(const AppServices& services) {
    // std::exchange keeps the earlier value, so a fill made inside another load leaves loading_
    // set when it returns.
    const bool loading = std::exchange(loading_, true);
    ComboBoxSink intervals(Cmb_interval);
    services.FillIntervals(intervals);
    loading_ = loading;
}

void SchedulePanel::Show() {
    const Schedule& schedule = client_.Scheduled();
    const bool loading = std::exchange(loading_, true);
    Opt_Automatic->SetIndex(schedule.automatic ? 1 : 0);
    // On an editable box, setCurrentText emits editTextChanged; with loading_ set, the handler
    // returns without switching to automatic or recomputing.
    Cmb_interval->setCurrentText(schedule.interval);
    Lbl_LastDownload->setText(schedule.lastRun);
    Lbl_NextDownloadDue->setText(
        schedule.nextDue ? FormatDate(*schedule.nextDue, QString::fromLatin1(kPatternDue))
                         : QString::fromLatin1(kNoDueText));
    loading_ = loading;
}

void SchedulePanel::Store() {
    // Starts from the client's schedule, so only the four fields set below are replaced.
    Schedule schedule = client_.Scheduled();
    schedule.automatic = IsAutomatic();
    schedule.interval = Cmb_interval->currentText();
    schedule.lastRun = Lbl_LastDownload->text();
    // The due time goes back through its text; a "Next:" text that holds no date gives an empty
    // optional.
    schedule.nextDue = ParseDateText(Lbl_NextDownloadDue->text());
    client_.SetSchedule(schedule);
}

void SchedulePanel::ShowNow() {
    Lbl_Now->setText(FormatDate(NowValue(), QString::fromLatin1(kPatternLong)));
}

void SchedulePanel::Start() {
    // Cleared so the coming tick is taken as the first one.
    ticking_ = false;
    timer_.start(static_cast<int>(CurrentClock().Waits().firstTick.count()));
}

void SchedulePanel::Opt_Automatic_Click() {
    if (loading_) return;
    CalculateNextProcessDue();
}

void SchedulePanel::Cmb_interval_Change() {
    if (loading_) return;
    // Any change of the interval selects "Automatic every" before the due time is worked out.
    Opt_Automatic->SetIndex(1);
    CalculateNextProcessDue();
}

bool SchedulePanel::IsAutomatic() const {
    return Opt_Automatic->SelectedIndex() == 1;
}

void SchedulePanel::CalculateNextProcessDue() {
    const DueLabels labels =
        quorvel::CalculateNextProcessDue(IsAutomatic(), Cmb_interval->currentText(), NowValue());
    // kUnchanged and kBadUnit both leave the labels as they are and store nothing; only kBadUnit
    // tells the user.
    switch (labels.kind) {
    case DueLabels::kUnchanged:
        return;
    case DueLabels::kBadUnit:
        window_.ShowError(QStringLiteral("CalculateNextProcessDue"),
                          QString::fromLatin1(kBadUnitText));
        return;
    case DueLabels::kManual:
    case DueLabels::kDue:
        Lbl_NextDownloadDue->setText(labels.next);
        Lbl_Due->setText(labels.dueIn);
        // Stored before the signal, so listeners reading the client's schedule see the new due
        // time.
        Store();
        Q_EMIT ScheduleChanged();
        return;
    }
}

void SchedulePanel::Timer1_Timer() {
    if (!ticking_) {
        // In "/S" mode the first tick, not the first activation, signs in and
        // loads the list. A tick arriving during that wait is no first tick.
        ticking_ = true;
        if (window_.StartedMinimised()) window_.Initialise();
    }
    // Refreshed first, because the decision below reads the "Now:" label's text and not the clock.
    ShowNow();
    TickInput input;
    input.automatic = IsAutomatic();
    input.busy = client_.Engine().IsBusy();
    input.nowText = Lbl_Now->text();
    input.dueText = Lbl_NextDownloadDue->text();
    input.interval = Cmb_interval->currentText();
    input.minimised = window_.windowState().testFlag(Qt::WindowMinimized);
    const TickDecision decision = DecideTick(input);
    if (decision.startRun) {
        StartRun();
    } else {
        if (decision.dueIn) Lbl_Due->setText(*decision.dueIn);
        if (decision.caption) ShowCaption(*decision.caption);
    }
    // The first-tick wait holds for one interval only; from here on every tick waits the clock's
    // regular length.
    timer_.setInterval(static_cast<int>(CurrentClock().Waits().tick.count()));
    Q_EMIT ScheduleChanged();
}

void SchedulePanel::StartRun() {
    // Not inside a command or dialog of the user, nor a sign-in's waits: the
    // run waits for it to end (ScheduledRunDue brings the next tick at once).
    if (!client_.RequestScheduledRun()) {
        window_.AddTrace(QStringLiteral("The run that is due waits for the command in progress"));
        return;
    }
    // A "/S" start whose sign-in failed (the service or the network down)
    // signs in again before each run, not only at the first tick.
    if (window_.StartedMinimised() && !client_.SignedIn()) window_.RetrySignIn();
    // A run held elsewhere is only traced; the schedule labels are left for the next tick.
    const RunSummary summary = window_.Process(RunEngine::kProcessAll);
    if (summary.lockHeld)
        window_.AddTrace(QStringLiteral("A run is under way elsewhere: this tick starts none"));
}

void SchedulePanel::ShowCaption(const QString& caption) {
    window_.setWindowTitle(caption);
    // Marks the caption so the event filter knows to put the title back.
    captionShown_ = true;
}

bool SchedulePanel::eventFilter(QObject* watched, QEvent* event) {
    // Back from the task bar, the window shows its title again.
    if (watched == &window_ && event->type() == QEvent::WindowStateChange && captionShown_ &&
        !window_.windowState().testFlag(Qt::WindowMinimized)) {
        captionShown_ = false;
        window_.setWindowTitle(QString::fromLatin1(frm_WebDataClient::kApplicationTitle));
    }
    // The event is never consumed: the base filter's answer is passed on.
    return QObject::eventFilter(watched, event);
}

std::optional<QDateTime> SchedulePanel::NextDue() const {
    // Under "Manual" there is no due time, whatever "Next:" shows.
    if (!IsAutomatic()) return std::nullopt;
    const auto due = ParseDateText(Lbl_NextDownloadDue->text());
    if (!due) return std::nullopt;
    return ToQDateTime(*due);
}

QString SchedulePanel::DueIn() const {
    return Lbl_Due->text();
}

} // namespace quorvel
