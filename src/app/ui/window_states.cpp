// The window states: every enabled and visible state is derived from the
// window's data (DeriveControlStates), never stored. The status rows of the
// record's two files are refreshed in a step of their own, because they look
// at files and may ask the service.

#include "app/app_services.h"
#include "app/control_states.h"
#include "app/run/run_engine.h"
#include "app/ui/account_panel.h"
#include "app/ui/file_list_panel.h"
#include "app/ui/frm_web_data_client.h"
#include "app/ui/record_panel.h"
#include "app/ui/run_panel.h"
#include "support/files.h"
#include "support/texts.h"
#include "support/ui/status_label.h"

#include <QApplication>
#include <QFileInfo>
#include <QRadioButton>
#include <QRegularExpression>

#include <utility>

namespace quorvel {

void frm_WebDataClient::EnableControls() {
    ControlInputs in;
    in.listFromUser = FileListFromUser();
    in.foldersFromUser = !account_->FoldersFromAdministrator();
    in.busy = engine_->IsBusy();
    in.support = run_->SupportMode();
    in.recordEdited = record_->Edited();
    in.selected = SelectedRow();
    in.count = files_.Count();
    const ControlStates s = DeriveControlStates(in);

    list_->ApplyStates(s, in.listFromUser);
    c_.Cmd_GetFileList->setEnabled(s.getFileList);
    c_.Cmd_ClearFiles->setEnabled(s.clearFiles);
    account_->ApplyStates(s);
    run_->ApplyStates(s);
    for (QWidget* w : std::initializer_list<QWidget*>{c_.Cmd_GetFileList, c_.Cmd_Admin,
                                                      c_.Cmd_ClearFiles, c_.Chk_GotFileList})
        w->setVisible(s.supportControls);

    record_->ApplyStates(s, Folders());
    // A run hands the fields to the services itself, before every file.
    if (!in.busy) ConfigureClass();
}

bool frm_WebDataClient::ShowTakenEntry() {
    return list_->ShowTakenEntry();
}

void frm_WebDataClient::RefreshFileStatus() {
    record_->RefreshFileStatus();
}

bool frm_WebDataClient::RefreshingFileStatus() const {
    return record_->Refreshing();
}

void frm_WebDataClient::RefreshDone() {
    if (const auto which = std::exchange(processAfterRefresh_, std::nullopt))
        Cmd_Process_Click(*which);
}

void frm_WebDataClient::SetChanged() {
    files_.ListChanged = true;
    list_->EnableSave();
}

void frm_WebDataClient::AddTrace(const QString& text) {
    run_->AddTrace(text);
}

void frm_WebDataClient::ShowStatus(const QString& text) {
    run_->ShowStatus(text);
    if (isMinimized()) setWindowTitle(run_->StatusText());
}

} // namespace quorvel
