// The handlers of the window's buttons and switches outside the record fields.

#include "app/client.h"
#include "app/run/run_engine.h"
#include "app/ui/account_panel.h"
#include "app/ui/file_list_panel.h"
#include "app/ui/frm_web_data_client.h"
#include "app/ui/record_panel.h"
#include "app/ui/run_panel.h"
#include "support/attended_scope.h"
#include "support/program_home.h"

#include <QRadioButton>

namespace quorvel {

void frm_WebDataClient::ConnectWindowHandlers() {
    auto states = [this](auto&&...) {
        if (!flags_.IsLoading) EnableControls();
    };
    connect(account_.get(), &AccountPanel::FoldersChoiceChanged, this, states);
    connect(run_.get(), &RunPanel::SupportModeChanged, this, [this] { Chk_Trace_Click(); });
    connect(c_.Cmd_ClearFiles, &QPushButton::clicked, this, [this] { Cmd_ClearFiles_Click(); });
    connect(run_.get(), &RunPanel::CloseClicked, this, &QWidget::close);
    connect(record_.get(), &RecordPanel::StatesChanged, this, [this] { EnableControls(); });
    connect(record_.get(), &RecordPanel::EditMade, this, [this] { SetChanged(); });
    connect(record_.get(), &RecordPanel::NameEdited, list_.get(), &FileListPanel::RenameSelected);
    connect(record_.get(), &RecordPanel::RefreshDone, this, [this] { RefreshDone(); });
    // The record shown follows what the list highlights.
    connect(list_.get(), &FileListPanel::SelectionChanged, this, [this] { Lst_Files_Click(); });
    connect(list_.get(), &FileListPanel::EntriesAdded, this,
            [this] { c_.SSTab1->setCurrentIndex(1); });
    connect(run_.get(), &RunPanel::ProcessClicked, this,
            [this](int which) { Cmd_Process_Click(which); });
}

QStringList frm_WebDataClient::StartupArguments() {
    // Started at log-on, the program must find the same settings and list.
    QStringList arguments{QStringLiteral("/S")};
    if (!ProgramHome::IsDefault()) arguments << QStringLiteral("--home") << ProgramHome::Folder();
    return arguments;
}

void frm_WebDataClient::Cmd_Process_Click(int which) {
    // The person who pressed the button waits for this run.
    const AttendedScope attended;
    if (!Process(which).lockHeld) return;
    flags_.InMessage = true;
    CurrentPrompter().MyMsgBox(
        QStringLiteral("A run is under way elsewhere (another Quorvel working on %1). "
                       "Try again when it has finished.")
            .arg(ProgramHome::Folder()),
        kButtonsOk | kIconExclamation);
}

void frm_WebDataClient::Chk_Trace_Click() {
    ShowStatus(QString());
    EnableControls();
}

void frm_WebDataClient::Cmd_ClearFiles_Click() {
    // Emptying the list box must not store the fields into a record.
    list_->Clear();
    // The records go with their entries: a later "New" must not find an old
    // record under the new entry's place.
    client_.ClearList();
    ClearRecordFields();
    EnableControls();
    RefreshFileStatus();
}

} // namespace quorvel
