// The sign-in steps from the window: the list's "Get" button and the account
// steps of start-up and of "Login". The steps themselves are the
// core's (AccountLogin); here the fields go in and come back out.

#include "app/account_login.h"
#include "app/app_services.h"
#include "app/client.h"
#include "app/run/run_engine.h"
#include "app/ui/account_panel.h"
#include "app/ui/file_list_panel.h"
#include "app/ui/frm_web_data_client.h"
#include "app/ui/record_panel.h"

namespace quorvel {

void frm_WebDataClient::ConnectLoginHandlers() {
    connect(c_.Cmd_GetFileList, &QPushButton::clicked, this, [this] { Cmd_GetFileList_Click(); });
}

AccountFields frm_WebDataClient::AccountFieldsShown() const {
    AccountFields f = account_->Fields();
    f.gotFileList = c_.Chk_GotFileList->isChecked();
    return f;
}

void frm_WebDataClient::ShowAccountFields(const AccountFields& f) {
    account_->ShowFields(f);
    c_.Chk_GotFileList->setChecked(f.gotFileList);
}

bool frm_WebDataClient::GetSecureFTPDetails(QString* reason) {
    PushToClient();
    const SignInResult result = client_.GetSecureFTPDetails();
    ShowAccountFields(client_.Account());
    if (reason) *reason = result.reason;
    return ShowSignInResult(result);
}

bool frm_WebDataClient::GetUserDetails() {
    PushToClient();
    const SignInResult result = client_.GetUserDetails();
    ShowAccountFields(client_.Account());
    EnableControls();
    for (const AppError& notice : result.notices)
        ShowError(notice);
    return result.ok;
}

bool frm_WebDataClient::GetFileListFromServer() {
    PushToClient();
    if (client_.Account().gotFileList) return true;
    // A list with unsaved edits is not replaced without Save, Discard or Cancel.
    const SignInResult result =
        client_.GetFileListFromServer([this] { return ConfirmUnsavedList(); });
    ShowAccountFields(client_.Account());
    for (const AppError& error : result.notices)
        ShowError(error);
    if (!result.listReplaced) return result.ok;
    record_->ForgetRecord();
    list_->LoadFilesListBox();
    SetLoadedFile(files_.LoadedFile);
    ConfigureRecentFiles();
    EnableControls();
    RefreshFileStatus();
    return true;
}

bool frm_WebDataClient::AccountSteps(bool& listFromService) {
    // No scheduled run starts inside the sign-in's waits.
    const Client::Busy busy(client_);
    listFromService = false;
    if (!GetSecureFTPDetails()) return false;
    if (!GetUserDetails()) return false;
    if (!account_->FoldersFromAdministrator()) return true;
    listFromService = true;
    return GetFileListFromServer();
}

bool frm_WebDataClient::RetrySignIn() {
    if (!account_->Configured()) return false;
    bool listFromService = false;
    if (!AccountSteps(listFromService)) return false;
    ShowStatus(QString());
    return true;
}

void frm_WebDataClient::Cmd_GetFileList_Click() {
    if (engine_->IsBusy()) return;
    const Client::UserCommand command(client_);
    GetFileListFromServer();
}

} // namespace quorvel
