// Login and account configuration from the window: "Login", the two "Get"
// buttons and the account steps of start-up. The steps themselves are the
// core's (AccountLogin); here the fields go in and come back out.

#include "app/account_login.h"
#include "app/app_services.h"
#include "app/client.h"
#include "app/run/run_engine.h"
#include "app/ui/frm_web_data_client.h"

namespace quorvel {

void frm_WebDataClient::ConnectLoginHandlers() {
    connect(c_.Cmd_Login, &QPushButton::clicked, this, [this] { Cmd_Login_Click(); });
    connect(c_.Cmd_GetCFG, &QPushButton::clicked, this, [this] { Cmd_GetCFG_Click(); });
    connect(c_.Cmd_GetFileList, &QPushButton::clicked, this, [this] { Cmd_GetFileList_Click(); });
}

AccountFields frm_WebDataClient::AccountFieldsShown() const {
    AccountFields f;
    f.cfgUrl = c_.Txt_CFG_URL->text();
    f.userId = c_.Txt_UserID->text();
    f.password = c_.Txt_Password->text();
    f.ftpServer = c_.Txt_ftpServer->text();
    f.ftpUserId = c_.txt_ftpUserID->text();
    f.ftpPassword = c_.Txt_ftpPassword->text();
    f.httpServer = c_.Txt_httpServer->text();
    f.webFolder = c_.Txt_WebFolder->text();
    f.gotSecure = c_.Chk_GotSecure->isChecked();
    f.gotPHP = c_.Chk_GotPHP->isChecked();
    f.gotFileList = c_.Chk_GotFileList->isChecked();
    f.userName = c_.Lbl_UserName->text();
    f.userFolderOnSite = c_.Lbl_UserFolder->text();
    f.userFolder = c_.Txt_UserFolder->text();
    f.userCurrentFolder = c_.Txt_UserCurrentFolder->text();
    f.applicationFolder = c_.Txt_LocalFolder[0]->text();
    f.dataFolder = c_.Txt_LocalFolder[1]->text();
    f.foldersFromAdministrator = c_.Opt_GetLocalFolders->SelectedIndex() == 1;
    return f;
}

void frm_WebDataClient::ShowAccountFields(const AccountFields& f) {
    const auto set = [](QLineEdit* edit, const QString& text) {
        if (edit->text() != text) edit->setText(text);
    };
    set(c_.Txt_ftpServer, f.ftpServer);
    set(c_.txt_ftpUserID, f.ftpUserId);
    set(c_.Txt_ftpPassword, f.ftpPassword);
    set(c_.Txt_httpServer, f.httpServer);
    set(c_.Txt_WebFolder, f.webFolder);
    c_.Chk_GotSecure->setChecked(f.gotSecure);
    c_.Chk_GotPHP->setChecked(f.gotPHP);
    c_.Chk_GotFileList->setChecked(f.gotFileList);
    c_.Lbl_UserName->setText(f.userName);
    c_.Lbl_UserFolder->setText(f.userFolderOnSite);
    set(c_.Txt_UserFolder, f.userFolder);
    set(c_.Txt_UserCurrentFolder, f.userCurrentFolder);
    set(c_.Txt_LocalFolder[1], f.dataFolder);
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
    currentRecord_ = 0;
    LoadFilesListBox();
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
    if (c_.Opt_GetLocalFolders->SelectedIndex() != 1) return true;
    listFromService = true;
    return GetFileListFromServer();
}

bool frm_WebDataClient::RetrySignIn() {
    if (c_.Txt_CFG_URL->text().trimmed().isEmpty()) return false;
    bool listFromService = false;
    if (!AccountSteps(listFromService)) return false;
    ShowStatus(QString());
    return true;
}

// A run walks the list and reads the account fields: neither changes under it.
void frm_WebDataClient::Cmd_Login_Click() {
    if (engine_->IsBusy()) return;
    const Client::UserCommand command(client_);
    for (QCheckBox* box : {c_.Chk_GotPHP, c_.Chk_GotSecure, c_.Chk_GotFileList})
        box->setChecked(false);
    flags_.InMessage = true;
    QString reason;
    if (!GetSecureFTPDetails(&reason)) {
        // The reason (a refused password above all) is what the user can act on.
        CurrentPrompter().SystemMsgBox(
            QStringLiteral("Could not get details from: ") + c_.Txt_CFG_URL->text() +
                (reason.isEmpty() ? QString() : QStringLiteral("\r\n") + reason),
            kButtonsOk | kIconExclamation);
        return;
    }
    if (!GetUserDetails()) {
        CurrentPrompter().SystemMsgBox(QStringLiteral("Login failed"),
                                       kButtonsOk | kIconExclamation);
        return;
    }
    if (c_.Opt_GetLocalFolders->SelectedIndex() == 1) GetFileListFromServer();
    CurrentPrompter().SystemMsgBox(
        c_.Lbl_UserName->text() + QStringLiteral(" - welcome to Quorvel"), kButtonsOk);
}

void frm_WebDataClient::Cmd_GetCFG_Click() {
    const Client::UserCommand command(client_);
    c_.Chk_GotSecure->setChecked(false);
    GetSecureFTPDetails();
}

void frm_WebDataClient::Cmd_GetFileList_Click() {
    if (engine_->IsBusy()) return;
    const Client::UserCommand command(client_);
    GetFileListFromServer();
}

} // namespace quorvel
