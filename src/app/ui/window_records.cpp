// Moving values between the file records and the record fields, and the
// file-list buttons.

#include "app/client.h"
#include "app/ui/file_list_panel.h"
#include "app/ui/frm_web_data_client.h"
#include "app/ui/record_panel.h"
#include "support/paths.h"

namespace quorvel {

int frm_WebDataClient::SelectedRow() const {
    return list_->SelectedRow();
}

bool frm_WebDataClient::LoadDataFile(const QString& path) {
    const ListLoadResult result = client_.OpenList(path);
    for (const AppError& error : result.errors)
        ShowError(error);
    // A list that could not be read leaves the one shown as it is.
    if (!result.ok) return false;
    // The fields no longer belong to any record of the list that replaced it.
    record_->ForgetRecord();
    SetLoadedFile(path);
    ConfigureRecentFiles();
    return true;
}

bool frm_WebDataClient::OpenFileList(const QString& path) {
    if (!LoadDataFile(path)) return false;
    list_->LoadFilesListBox();
    return true;
}

void frm_WebDataClient::ShowNewList() {
    record_->ForgetRecord();
    SetLoadedFile(QString());
    EnableControls();
    RefreshFileStatus();
}

bool frm_WebDataClient::SaveFileList() {
    PushToClient();
    if (const auto error = client_.SaveList()) return ShowError(*error);
    return true;
}

FileRecord frm_WebDataClient::FieldsRecord() const {
    return record_->FieldsRecord();
}

bool frm_WebDataClient::StoreCurrentRecord() {
    record_->StoreFields();
    EnableControls();
    return true;
}

void frm_WebDataClient::ShowCurrentRecord() {
    record_->ShowRecord(SelectedRow());
}

void frm_WebDataClient::ClearRecordFields() {
    record_->ClearRecordFields();
}

void frm_WebDataClient::SaveFileName(const QString& path) {
    record_->SaveFileName(path);
}

void frm_WebDataClient::Lst_Files_Click() {
    if (flags_.IsLoading) return;
    record_->Select(SelectedRow());
}

int frm_WebDataClient::CurrentRecordNumber() const {
    return record_->CurrentRecordNumber();
}

bool frm_WebDataClient::RecordEdited() const {
    return record_->Edited();
}

void frm_WebDataClient::AddNewFileRecord(const QString& path) {
    // The fields go back into their record before the numbers move.
    StoreCurrentRecord();
    const int index = quorvel::AddNewFileRecord(files_, Folders(), path, SelectedRow());
    if (index < 0) {
        ShowError(QStringLiteral("AddNewFileRecord"),
                  QStringLiteral("The file list is full (%1 files)").arg(FileList::kMaxRecords));
        return;
    }
    list_->AddEntry(files_.At(index).Name);
    ShowCurrentRecord();
}

void frm_WebDataClient::DoFile(int index) {
    list_->DoFile(index);
}

} // namespace quorvel
