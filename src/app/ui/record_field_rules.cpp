// The handlers of the record fields. The rules that keep a record's transfer
// choices consistent are the core's (ChooseDownload and the others); here the
// fields are read, the rules applied and the settled values shown.

#include "app/run/transfer_decision.h"
#include "app/ui/loading_scope.h"
#include "app/ui/record_panel.h"
#include "support/ui/list_ops.h"

#include <QRadioButton>

namespace quorvel {

namespace {

// Reads the four transfer choices in the order TransferRules takes them. Zip counts as true only
// when fully checked, so a grey box reads as false.
TransferRules FieldRules(const RecordControls& c) {
    return {c.Opt_Download->SelectedIndex(), c.Opt_Upload->SelectedIndex(),
            c.Opt_MethodID->SelectedIndex(), c.Chk_Zip->checkState() == Qt::Checked};
}

} // namespace

// Every handler below keeps quiet while loading_ is set, so filling the fields from a record marks
// no edit and emits no signal.
void RecordPanel::ConnectHandlers() {
    auto changed = [this] {
        if (!loading_) SetChanged();
    };
    connect(c_.Txt_Name, &QLineEdit::textChanged, this, [this] { Txt_Name_Change(); });
    connect(c_.Txt_FileName, &QLineEdit::textChanged, this, changed);
    connect(c_.Txt_Folder, &QLineEdit::textChanged, this, changed);
    connect(c_.Chk_Active, &QCheckBox::stateChanged, this, changed);
    // Both location groups share one handler, because either choice changes the paths shown in the
    // status rows.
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
    // "File list from..." only changes the derived states. It is not a record field, so it does
    // not call SetChanged.
    connect(c_.Opt_GetFileList, &OptionButtons::Clicked, this, [this] {
        if (!loading_) Q_EMIT StatesChanged();
    });
    // The show-date boxes only refresh the status rows and mark no edit.
    for (auto* box : c_.chk_ShowDate)
        connect(box, &QCheckBox::stateChanged, this, [this] {
            if (!loading_) RefreshFileStatus();
        });
    connect(c_.Cmd_EditFile, &QPushButton::clicked, this, [this] { Cmd_EditFile_Click(); });
    connect(c_.Cmd_LocateFile, &QPushButton::clicked, this, [this] { Cmd_LocateFile_Click(); });
}

// Compares the settled rules with what the fields show and sets only the fields that differ. For
// example, if ChooseDownload changed only zip, just the check box is touched.
void RecordPanel::ShowTransferRules(const TransferRules& rules) {
    const TransferRules shown = FieldRules(c_);
    // Holding loading_ for this scope makes the field setters below re-enter the handlers silently
    // instead of starting another round of rules.
    LoadingScope loading(loading_);
    if (rules.download != shown.download) c_.Opt_Download->SetIndex(rules.download);
    if (rules.upload != shown.upload) c_.Opt_Upload->SetIndex(rules.upload);
    if (rules.method != shown.method) c_.Opt_MethodID->SetIndex(rules.method);
    if (rules.zip != shown.zip) c_.Chk_Zip->setCheckState(rules.zip ? Qt::Checked : Qt::Unchecked);
}

void RecordPanel::Txt_Name_Change() {
    if (loading_) return;
    // The name goes out before SetChanged, so the list entry already shows the new text when
    // EditMade is handled.
    Q_EMIT NameEdited(c_.Txt_Name->text());
    SetChanged();
}

void RecordPanel::Opt_Location_Click() {
    if (loading_) return;
    SetChanged();
    Q_EMIT StatesChanged();
    RefreshFileStatus();
}

void RecordPanel::Opt_Download_Click(int index) {
    if (loading_) return;
    // FieldRules is read after the click, so it already holds the clicked index; ChooseDownload
    // settles the other choices around it.
    ShowTransferRules(ChooseDownload(FieldRules(c_), index));
    SetChanged();
    Q_EMIT StatesChanged();
    RefreshFileStatus(); // the service side's folder follows the upload rule
}

void RecordPanel::Opt_Upload_Click(int index) {
    if (loading_) return;
    ShowTransferRules(ChooseUpload(FieldRules(c_), index));
    SetChanged();
    Q_EMIT StatesChanged();
    RefreshFileStatus();
}

void RecordPanel::Opt_MethodID_Click(int index) {
    if (loading_) return;
    ShowTransferRules(ChooseMethod(FieldRules(c_), index));
    SetChanged();
    Q_EMIT StatesChanged();
}

void RecordPanel::Chk_Zip_Click() {
    if (loading_) return;
    ShowTransferRules(ChooseZip(FieldRules(c_), c_.Chk_Zip->checkState() == Qt::Checked));
    SetChanged();
    Q_EMIT StatesChanged();
}

void RecordPanel::Cmb_TypeID_Click() {
    if (loading_) return;
    ShowTransferRules(ChooseDataType(FieldRules(c_), SelectedTypeID()));
    SetChanged();
    Q_EMIT StatesChanged();
    RefreshFileStatus(); // the last dates are read in the chosen layout
}

} // namespace quorvel
