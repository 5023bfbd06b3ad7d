/*
 * Moves records between the client's file list and the fields of the "Files" page. currentRecord_
 * holds a 1-based record number, with 0 meaning none is shown. ShowRecord fills the fields under
 * loading_, and StoreFields copies them back through FieldsRecord. Select links the two: it stores
 * the current record, then shows the chosen one. Tri-state check boxes carry the grey state, value
 * 2, which ClearRecordFields uses to show that no record is loaded.
 */
#include "app/ui/record_panel.h"

#include "app/app_services.h"
#include "app/app_settings.h"
#include "app/client.h"
#include "app/ui/frm_web_data_client.h"
#include "app/ui/loading_scope.h"
#include "app/ui/window_displays.h"
#include "support/ui/list_ops.h"

#include <QRadioButton>

namespace quorvel {

namespace {

// The value a check box holds: 1 checked, 0 clear, 2 grey.
std::int16_t CheckValue(const QCheckBox* box) {
    // Any state other than checked or partly checked maps to 0.
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

// Only 2 gives grey. Any other value first turns tristate off, so the user cannot click back to
// grey; any nonzero value, such as 5, gives checked.
void SetCheckValue(QCheckBox* box, int value) {
    if (value == 2) {
        box->setCheckState(Qt::PartiallyChecked);
        return;
    }
    box->setTristate(false);
    box->setCheckState(value != 0 ? Qt::Checked : Qt::Unchecked);
}

} // namespace

RecordPanel::RecordPanel(Client& client, frm_WebDataClient& window)
    : client_(client), window_(window) {
    // The page is built first because the filters and connections below use the controls it fills
    // into c_.
    page_ = BuildFilesTab(c_);
    for (auto* picture : c_.Pic_Route)
        picture->SetSource(page_, [this] { return RouteLines(); });
    c_.Frame_UserLocationID->installEventFilter(this);
    c_.Txt_FileName->setAcceptDrops(true);
    c_.Txt_FileName->installEventFilter(this);
    ConnectHandlers();
    // A run stamps the shown record's local date.
    connect(&client_, &Client::RecordChanged, this, [this](int index) {
        if (index == currentRecord_ - 1)
            c_.Txt_FileDateLocal->setText(client_.Files().At(index).FileDateLocal);
    });
}

void RecordPanel::FillDataTypes(const AppServices& services) {
    LoadingScope loading(loading_);
    ComboBoxSink dataTypes(c_.Cmb_TypeID);
    services.FillDataTypes(dataTypes);
}

void RecordPanel::ShowSettings(const AppSettings& values) {
    LoadingScope loading(loading_);
    // The comparison passes 0 or 1, so this box is never set grey from the settings.
    SetCheckValue(c_.chk_ShowDate[0], values.showDate0 != 0);
    c_.Opt_GetFileList->SetIndex(values.getFileList);
}

void RecordPanel::StoreSettings(AppSettings& values) const {
    values.showDate0 = c_.chk_ShowDate[0]->isChecked() ? 1 : 0;
    values.showDate1 = c_.chk_ShowDate[1]->isChecked() ? 1 : 0;
    values.getFileList = static_cast<std::int16_t>(c_.Opt_GetFileList->SelectedIndex());
}

void RecordPanel::Store(RunOptions& options) const {
    // Button 0 is "User", so any other choice means the administrator keeps the list.
    options.listFromAdministrator = !ListFromUser();
    options.showDate = c_.chk_ShowDate[0]->isChecked();
}

bool RecordPanel::ListFromUser() const {
    return c_.Opt_GetFileList->Button(0)->isChecked();
}

const FileRecord& RecordPanel::RecordAt(int number) const {
    // Numbers past the end stand for the empty record a new entry starts from.
    static const FileRecord empty;
    const FileList& files = client_.Files();
    // Number 0, or a number past the end, gives the shared empty record. With 4 records, number 5
    // is empty.
    return number >= 1 && number <= files.Count() ? files.At(number - 1) : empty;
}

int RecordPanel::SelectedTypeID() const {
    return ListItemDataValue(c_.Cmb_TypeID);
}

FileRecord RecordPanel::FieldsRecord() const {
    // Starting from the stored record keeps the fields the panel does not show, such as FileID and
    // SpareNumber.
    FileRecord r = RecordAt(currentRecord_);
    r.Active = CheckValue(c_.Chk_Active);
    r.Name = c_.Txt_Name->text();
    r.FileName = c_.Txt_FileName->text();
    r.TypeID = static_cast<std::int16_t>(SelectedTypeID());
    r.AdminLocationID = static_cast<std::int16_t>(c_.Opt_AdminLocationID->SelectedIndex());
    r.UserLocationID = static_cast<std::int16_t>(c_.Opt_UserLocationID->SelectedIndex());
    r.MethodID = static_cast<std::int16_t>(c_.Opt_MethodID->SelectedIndex());
    r.Download = static_cast<std::int16_t>(c_.Opt_Download->SelectedIndex());
    r.Upload = static_cast<std::int16_t>(c_.Opt_Upload->SelectedIndex());
    r.Zip = CheckValue(c_.Chk_Zip);
    r.Folder = c_.Txt_Folder->text();
    r.FileDate = c_.Txt_FileDate->text();
    r.FileDateLocal = c_.Txt_FileDateLocal->text();
    return r;
}

void RecordPanel::StoreFields() {
    FileList& files = client_.Files();
    // An out-of-range number writes nothing, yet edited_ is still cleared, so those edits are
    // dropped.
    if (currentRecord_ > 0 && currentRecord_ <= files.Count())
        files.At(currentRecord_ - 1) = FieldsRecord();
    edited_ = false;
}

void RecordPanel::ShowRecord(int row) {
    if (row < 0) {
        // Nothing selected: no current record, and fields that show none.
        ClearRecordFields();
    } else {
        LoadingScope loading(loading_);
        // The row is 0-based, so row 0 shows record 1. A row past the end shows the empty record.
        currentRecord_ = row + 1;
        const FileRecord& r = RecordAt(currentRecord_);
        SetCheckValue(c_.Chk_Active, r.Active);
        c_.Txt_Name->setText(r.Name);
        c_.Txt_FileName->setText(r.FileName);
        ListSelectItemData(c_.Cmb_TypeID, r.TypeID);
        c_.Opt_AdminLocationID->SetIndex(r.AdminLocationID);
        c_.Opt_UserLocationID->SetIndex(r.UserLocationID);
        c_.Opt_MethodID->SetIndex(r.MethodID);
        c_.Opt_Download->SetIndex(r.Download);
        c_.Opt_Upload->SetIndex(r.Upload);
        SetCheckValue(c_.Chk_Zip, r.Zip);
        c_.Txt_Folder->setText(r.Folder);
        c_.Txt_FileDate->setText(r.FileDate);
        c_.Txt_FileDateLocal->setText(r.FileDateLocal);
    }
    // The loading scope has ended by this point, so the signal and the refresh below run normally
    // in both branches.
    edited_ = false;
    Q_EMIT StatesChanged();
    RefreshFileStatus();
}

void RecordPanel::ClearRecordFields() {
    LoadingScope loading(loading_);
    currentRecord_ = 0;
    // Grey boxes, together with the cleared fields, show that no record is loaded.
    SetCheckValue(c_.Chk_Active, 2);
    SetCheckValue(c_.Chk_Zip, 2);
    c_.Txt_FileName->clear();
    c_.Txt_Folder->clear();
    c_.Txt_Name->clear();
    // Index -1 leaves the combo box with no item selected.
    c_.Cmb_TypeID->setCurrentIndex(-1);
    // Index -1 clears the selection in each option group.
    for (OptionButtons* group : {c_.Opt_AdminLocationID, c_.Opt_UserLocationID, c_.Opt_MethodID,
                                 c_.Opt_Download, c_.Opt_Upload})
        group->SetIndex(-1);
}

void RecordPanel::Select(int row) {
    // Choosing the row already shown does nothing, so its fields are not stored and reloaded.
    if (row + 1 == currentRecord_) return;
    // The states are derived once, when the next record is shown.
    StoreFields();
    ShowRecord(row);
}

void RecordPanel::SetChanged() {
    edited_ = true;
    Q_EMIT EditMade();
}

QString RecordPanel::OtherFolder() const {
    return c_.Txt_Folder->text();
}

LocationPath RecordPanel::FullFilename(int which) const {
    // The service side shows only the user's own folders when the file is uploaded.
    const bool userFoldersOnly = c_.Opt_Upload->SelectedIndex() != kUploadNever;
    // which picks the side, kOnThisPc or the service; the user and admin location choices select
    // the folders the name is joined to.
    return ProcessFilename(window_.Folders(), c_.Txt_FileName->text(),
                           c_.Opt_UserLocationID->SelectedIndex(),
                           c_.Opt_AdminLocationID->SelectedIndex(), userFoldersOnly, which);
}

void RecordPanel::ApplyStates(const ControlStates& s, const LocationFolders& folders) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             c_.Cmd_LocateFile, c_.Chk_Active, c_.Chk_Zip, c_.Txt_Name, c_.Txt_FileName,
             c_.Frame_AdminLocationID, c_.Frame_UserLocationID, c_.Frame_MethodID,
             c_.Frame_Download, c_.Frame_Upload, c_.Txt_FileDate, c_.Txt_FileDateLocal,
             c_.Txt_Folder, c_.Cmb_TypeID})
        w->setEnabled(s.recordFields);
    // The four user-location folders for this PC are shown, with the tooltip repeating the text in
    // case a long path is cut off.
    for (int i = 0; i < 4; ++i) {
        c_.lbl_UserLocationFolder[i]->setText(GetLocationFolder(folders, i, kOnThisPc));
        c_.lbl_UserLocationFolder[i]->setToolTip(c_.lbl_UserLocationFolder[i]->text());
    }
    // New folder texts can change the layout, so the route lines are re-plotted.
    PlotRouteLines();
}

} // namespace quorvel
