#include "app/ui/run_panel.h"

#include "app/app_services.h"
#include "app/run/run_engine.h"
#include "app/ui/frm_web_data_client.h"
#include "app/ui/window_controls.h"
#include "app/ui/window_displays.h"
#include "support/ui/progress_bar.h"
#include "support/ui/status_label.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// The lines of a text joined into one, for a label one line high.
QString OneLine(const QString& text) {
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) return text;
    QStringList lines =
        text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    for (QString& line : lines)
        line = line.trimmed();
    return lines.join(QStringLiteral(" \u2014 "));
}

} // namespace

RunPanel::RunPanel(Client& client, frm_WebDataClient& window)
    : client_(client), window_(window), throttle_(&window) {
    BuildRunRow();
    BuildStatusLine();
    BuildTraceArea();
    ftpDisplay_ = std::make_unique<FtpDisplay>(Lst_Trace, Lbl_status);
    ConnectHandlers();
}

RunPanel::~RunPanel() = default;

void RunPanel::BuildRunRow() {
    runRow_ = new QWidget;
    auto* row = new QHBoxLayout(runRow_);
    row->setContentsMargins(0, 0, 0, 0);
    Cmd_Process[0] = MakeButton(Indexed("Cmd_Process", 0), QStringLiteral("Process all"), runRow_);
    Cmd_Process[1] = MakeButton(Indexed("Cmd_Process", 1), QStringLiteral("Process file"), runRow_);
    Cmd_Cancel = MakeButton(QStringLiteral("Cmd_Cancel"), QStringLiteral("Cancel"), runRow_);
    Cmd_Close = MakeButton(QStringLiteral("Cmd_Close"), QStringLiteral("Close"), runRow_);
    for (auto* button : {Cmd_Process[0], Cmd_Process[1], Cmd_Cancel, Cmd_Close})
        row->addWidget(button);
    row->addSpacing(12);
    Pic_ProgressFile = new CProgress(runRow_);
    Pic_ProgressFTP = new CProgress(runRow_);
    Pic_ProgressFile->setObjectName(QStringLiteral("Pic_ProgressFile"));
    Pic_ProgressFTP->setObjectName(QStringLiteral("Pic_ProgressFTP"));
    for (auto* picture : {Pic_ProgressFile, Pic_ProgressFTP}) {
        picture->setFixedHeight(20);
        picture->setMinimumWidth(160);
        row->addWidget(picture, 1);
    }
}

void RunPanel::BuildStatusLine() {
    Lbl_status = MakePathLabel(QStringLiteral("Lbl_status"), nullptr);
    Lbl_status->setAutoFillBackground(true);
    Lbl_status->setFrameShape(QFrame::Panel);
    Lbl_status->setFrameShadow(QFrame::Sunken);
    Lbl_status->setMinimumHeight(22);
}

void RunPanel::BuildTraceArea() {
    traceArea_ = new QWidget;
    auto* layout = new QVBoxLayout(traceArea_);
    layout->setContentsMargins(0, 0, 0, 0);
    // The switches stand in one row above the pane, so the pane keeps the
    // window's whole width and a short window still shows some trace.
    auto* switches = new QHBoxLayout;
    Chk_Trace = MakeCheck(QStringLiteral("Chk_Trace"), QStringLiteral("Trace"), traceArea_);
    chk_TraceServer =
        MakeCheck(QStringLiteral("chk_TraceServer"), QStringLiteral("TraceServer"), traceArea_);
    switches->addWidget(Chk_Trace);
    switches->addWidget(chk_TraceServer);
    switches->addSpacing(12);
    const char* logs[] = {"Status", "Send", "Receive", "Decisions", "Receive detail"};
    for (int i = 0; i < 5; ++i) {
        chk_Log[i] = MakeCheck(Indexed("chk_Log", i), QLatin1String(logs[i]), traceArea_);
        switches->addWidget(chk_Log[i]);
    }
    switches->addStretch(1);
    Cmd_Clear = MakeButton(QStringLiteral("Cmd_Clear"), QStringLiteral("Clear"), traceArea_);
    switches->addWidget(Cmd_Clear);
    layout->addLayout(switches);
    Lst_Trace = new QListWidget(traceArea_);
    Lst_Trace->setObjectName(QStringLiteral("Lst_Trace"));
    // The trace pane takes whatever room the window has left, but never less than this.
    Lst_Trace->setMinimumSize(67, 48);
    layout->addWidget(Lst_Trace, 1);
}

void RunPanel::ConnectHandlers() {
    for (int which : {RunEngine::kProcessAll, RunEngine::kProcessFile})
        connect(Cmd_Process[which], &QPushButton::clicked, this,
                [this, which] { Q_EMIT ProcessClicked(which); });
    connect(Cmd_Cancel, &QPushButton::clicked, this, [this] { client_.Engine().Cancel(); });
    connect(Cmd_Close, &QPushButton::clicked, this, &RunPanel::CloseClicked);
    connect(Cmd_Clear, &QPushButton::clicked, Lst_Trace, &QListWidget::clear);
    connect(Chk_Trace, &QCheckBox::stateChanged, this, &RunPanel::SupportModeChanged);
}

void RunPanel::AttachViews(AppServices& services, TraceView* status) {
    services.SetViews(status, ftpDisplay_.get(), Pic_ProgressFTP);
}

void RunPanel::ApplyStates(const ControlStates& s) {
    Cmd_Process[RunEngine::kProcessAll]->setEnabled(s.processAll);
    Cmd_Process[RunEngine::kProcessFile]->setEnabled(s.processFile);
    Cmd_Cancel->setEnabled(s.cancel);
    Cmd_Close->setEnabled(s.close);
}

void RunPanel::Store(RunOptions& options) const {
    options.ftpTrace = Chk_Trace->isChecked();
    for (std::size_t i = 0; i < options.logs.size(); ++i)
        options.logs[i] = chk_Log[i]->isChecked();
}

bool RunPanel::ProcessAllEnabled() const {
    return Cmd_Process[RunEngine::kProcessAll]->isEnabled();
}

void RunPanel::ClickProcessAll() {
    if (ProcessAllEnabled()) Cmd_Process[RunEngine::kProcessAll]->click();
}

void RunPanel::AddTrace(const QString& text) {
    if (!chk_Log[0]->isChecked()) return;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        Lst_Trace->addItem(line);
    }
    Lst_Trace->setCurrentRow(Lst_Trace->count() - 1);
}

void RunPanel::ShowStatus(const QString& text) {
    AddTrace(QStringLiteral("Status>") + text);
    // The label is one line high: a text of several lines is shown as one.
    const QString line = OneLine(text);
    if (client_.Engine().IsBusy() && !line.isEmpty() && !Lbl_status->text().isEmpty()) {
        // During a run the exchanges report several texts a file: the label
        // keeps its colour and is drawn at the window's pace.
        Lbl_status->setText(line);
    } else {
        SetStatusLabel(Lbl_status, line);
    }
    Lbl_status->setToolTip(line);
}

void RunPanel::BusyChanged(bool busy) {
    throttle_.SetOn(busy);
    window_.EnableControls();
    // An entry shown now brings its status rows; else the shown one's are
    // looked at again, as the run may have changed its files.
    if (!busy && !window_.ShowTakenEntry()) window_.RefreshFileStatus();
}

void RunPanel::FilesBegin(int activeCount) {
    Pic_ProgressFile->Initialise(activeCount, 0, QStringLiteral("Files"));
}

void RunPanel::FileBegins(int number, const FileRecord& record) {
    Pic_ProgressFile->Show(number, record.Name);
}

void RunPanel::FilesEnd(int) {
    Pic_ProgressFile->Finish();
}

void RunPanel::MessageShown() {
    // A box about a file is read beside that file's entry.
    window_.ShowTakenEntry();
    window_.NoteMessageShown();
}

} // namespace quorvel
