#pragma once
// The run panel: "Process all", "Process file", "Cancel" and "Close", the
// "Files" and transfer progress bars, the status line and the trace pane with
// its switches. It owns these controls and watches the client's runs (it is
// the run observer): the "Files" progress moves as the run takes each entry,
// and the window's states follow the run. The walk itself (each entry shown
// as the run takes it) follows the client's current entry.
//
// How the window wires it: it places RunRow(), StatusLine() and TraceArea(),
// hands the panel to the client's runs, lets it apply the derived states
// (ApplyStates) and connects ProcessClicked, CloseClicked and
// SupportModeChanged to its own procedures.

#include "app/client.h"
#include "app/control_states.h"
#include "app/ui/paint_throttle.h"
#include "support/ports.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QObject>
#include <QPushButton>

#include <array>
#include <memory>

namespace quorvel {

class AppServices;
class CProgress;
class FtpDisplay;
class frm_WebDataClient;

class RunPanel : public QObject, public RunObserver, public TraceView {
    Q_OBJECT
public:
    RunPanel(Client& client, frm_WebDataClient& window);
    ~RunPanel() override;

    QWidget* RunRow() const { return runRow_; }
    QWidget* StatusLine() const { return Lbl_status; }
    QWidget* TraceArea() const { return traceArea_; }

    // The services report to status (the window), to the trace pane and to
    // the transfer progress bar.
    void AttachViews(AppServices& services, TraceView* status);
    void ApplyStates(const ControlStates& states);
    // "Trace" ticked: the support controls show.
    bool SupportMode() const { return Chk_Trace->isChecked(); }
    // The trace switches into the run options.
    void Store(RunOptions& options) const;
    QString StatusText() const { return Lbl_status->text(); }
    bool ProcessAllEnabled() const;
    // "Process all" as if clicked, when it may be.
    void ClickProcessAll();

    // TraceView: the trace pane (when "Status" is ticked) and the status line.
    void AddTrace(const QString& text) override;
    void ShowStatus(const QString& text) override;

    // RunObserver.
    void BusyChanged(bool busy) override;
    void FilesBegin(int activeCount) override;
    void FileBegins(int number, const FileRecord& record) override;
    void FilesEnd(int processed) override;
    void MessageShown() override;

Q_SIGNALS:
    void ProcessClicked(int which);
    void CloseClicked();
    void SupportModeChanged();

private:
    void BuildRunRow();
    void BuildStatusLine();
    void BuildTraceArea();
    void ConnectHandlers();

    Client& client_;
    frm_WebDataClient& window_;
    PaintThrottle throttle_;
    QWidget* runRow_ = nullptr;
    QWidget* traceArea_ = nullptr;
    std::array<QPushButton*, 2> Cmd_Process{};
    QPushButton* Cmd_Cancel = nullptr;
    QPushButton* Cmd_Close = nullptr;
    CProgress* Pic_ProgressFile = nullptr;
    CProgress* Pic_ProgressFTP = nullptr;
    QLabel* Lbl_status = nullptr;
    QCheckBox* Chk_Trace = nullptr;
    QCheckBox* chk_TraceServer = nullptr;
    std::array<QCheckBox*, 5> chk_Log{};
    QPushButton* Cmd_Clear = nullptr;
    QListWidget* Lst_Trace = nullptr;
    std::unique_ptr<FtpDisplay> ftpDisplay_;
};

} // namespace quorvel
