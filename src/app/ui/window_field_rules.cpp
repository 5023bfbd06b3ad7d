// The handlers of the record fields. The rules that keep a record's transfer
// choices consistent are the core's (ChooseDownload and the others); here the
// fields are read, the rules applied and the settled values shown.

#include "app/run/transfer_decision.h"
#include "app/ui/file_list_panel.h"
#include "app/ui/frm_web_data_client.h"
#include "app/ui/loading_scope.h"
#include "support/ui/list_ops.h"

#include <QRadioButton>

namespace quorvel {

namespace {

// Takes a snapshot of the four transfer fields as they are shown. A partially checked zip box
// counts as off.
TransferRules FieldRules(const WindowControls& c) {
    return {c.Opt_Download->SelectedIndex(), c.Opt_Upload->SelectedIndex(),
            c.Opt_MethodID->SelectedIndex(), c.Chk_Zip->checkState() == Qt::Checked};
}

} // namespace

void frm_WebDataClient::ConnectRecordHandlers() {
    // Plain edits mark the list changed only when the user made them, not while fields are filled
    // in code.
    auto changed = [this] {
        if (!flags_.IsLoading) SetChanged();
    };
    connect(c_.Txt_Name, &QLineEdit::textChanged, this, [this] { Txt_Name_Change(); });
    connect(c_.Txt_FileName, &QLineEdit::textChanged, this, changed);
    connect(c_.Txt_Folder, &QLineEdit::textChanged, this, changed);
    connect(c_.Chk_Active, &QCheckBox::stateChanged, this, changed);
    // Both location groups share one handler, because it does not depend on which group was
    // clicked.
    for (OptionButtons* group : {c_.Opt_AdminLocationID, c_.Opt_UserLocationID})
        connect(group, &OptionButtons::Clicked, this, [this] { Opt_Location_Click(); });
    connect(c_.Opt_Download, &OptionButtons::Clicked, this,
            [this](int index) { Opt_Download_Click(index); });
    connect(c_.Opt_Upload, &OptionButtons::Clicked, this,
            [this](int index) { Opt_Upload_Click(index); });
    connect(c_.Opt_MethodID, &OptionButtons::Clicked, this,
            [this](int index) { Opt_MethodID_Click(index); });
    connect(c_.Chk_Zip, &QCheckBox::stateChanged, this, [this] { Chk_Zip_Click(); });
    connect(c_.Cmb_TypeID, &QComboBox::currentIndexChanged, this, [this] { Cmb_TypeID_Click(); });
    // The record shown follows what the list highlights.
    connect(list_.get(), &FileListPanel::SelectionChanged, this, [this] { Lst_Files_Click(); });
}

void frm_WebDataClient::ShowTransferRules(const TransferRules& rules) {
    // Reads what is shown before any change, so the settled rules can be compared field by field.
    const TransferRules shown = FieldRules(c_);
    // flags_.IsLoading is held for the scope. The signals that the SetIndex and setCheckState
    // calls below fire then reach handlers that return at once, instead of applying the rules
    // again in a loop.
    LoadingScope loading(flags_.IsLoading);
    // Only fields whose value differs are set, so unchanged fields fire no signals.
    if (rules.download != shown.download) c_.Opt_Download->SetIndex(rules.download);
    if (rules.upload != shown.upload) c_.Opt_Upload->SetIndex(rules.upload);
    if (rules.method != shown.method) c_.Opt_MethodID->SetIndex(rules.method);
    if (rules.zip != shown.zip) c_.Chk_Zip->setCheckState(rules.zip ? Qt::Checked : Qt::Unchecked);
}

void frm_WebDataClient::Txt_Name_Change() {
    if (flags_.IsLoading) return;
    // The list entry is renamed as the user types, before the record is stored.
    list_->RenameSelected(c_.Txt_Name->text());
    SetChanged();
}

void frm_WebDataClient::Opt_Location_Click() {
    if (flags_.IsLoading) return;
    SetChanged();
    EnableControls();
    RefreshFileStatus();
}

void frm_WebDataClient::Opt_Download_Click(int index) {
    if (flags_.IsLoading) return;
    // The core settles all four fields from those shown plus the clicked index; ShowTransferRules
    // then puts any values it changed back into the fields.
    ShowTransferRules(ChooseDownload(FieldRules(c_), index));
    SetChanged();
    EnableControls();
    RefreshFileStatus(); // the service side's folder follows the upload rule
}

void frm_WebDataClient::Opt_Upload_Click(int index) {
    if (flags_.IsLoading) return;
    ShowTransferRules(ChooseUpload(FieldRules(c_), index));
    SetChanged();
    EnableControls();
    RefreshFileStatus();
}

void frm_WebDataClient::Opt_MethodID_Click(int index) {
    if (flags_.IsLoading) return;
    ShowTransferRules(ChooseMethod(FieldRules(c_), index));
    SetChanged();
    EnableControls();
}

void frm_WebDataClient::Chk_Zip_Click() {
    if (flags_.IsLoading) return;
    // The zip box's new state is passed as the chosen value for ChooseZip to settle the other
    // fields around.
    ShowTransferRules(ChooseZip(FieldRules(c_), c_.Chk_Zip->checkState() == Qt::Checked));
    SetChanged();
    EnableControls();
}

void frm_WebDataClient::Cmb_TypeID_Click() {
    if (flags_.IsLoading) return;
    // The data type comes from the combo box, not from FieldRules, and is passed as the choice to
    // settle.
    ShowTransferRules(ChooseDataType(FieldRules(c_), SelectedTypeID()));
    SetChanged();
    EnableControls();
    RefreshFileStatus(); // the last dates are read in the chosen layout
}

void frm_WebDataClient::Lst_Files_Click() {
    // SelectedRow counts from 0 and currentRecord_ from 1. For example, row 2 while record 3 is
    // shown is the same record, so nothing is stored or reloaded.
    if (flags_.IsLoading || SelectedRow() + 1 == currentRecord_) return;
    // The states are derived once, when the next record is shown.
    StoreFields();
    ShowCurrentRecord();
}

} // namespace quorvel
