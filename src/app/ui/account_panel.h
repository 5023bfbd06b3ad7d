#pragma once
// The account panel: the "Main" page (the CFG file address, user ID and
// password, "Login", the welcome line and "Run at StartUp"; the schedule's
// "Download" frame stands on it too), the "Folders" page and the "Options"
// page (support mode and the web details with their "Get"). It owns these
// controls; the account itself is the client's.
//
// How the window wires it: it places MainPage(), FoldersPage() and
// OptionsPage(), reads the fields through Fields() and Folders() before the
// client works (a run, a sign-in), shows what the client holds with
// ShowFields(), lets it apply the derived states and connects
// FoldersChoiceChanged to its own states. "Login" and the configuration's
// "Get" are the panel's; the sign-in steps they take are the window's, since
// a sign-in may replace the list the window shows.

#include "app/account_login.h"
#include "app/control_states.h"
#include "app/locations.h"
#include "app/ui/option_buttons.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>

#include <array>

namespace quorvel {

class Client;
class frm_WebDataClient;
struct AppSettings;
struct RunOptions;

class AccountPanel : public QObject {
    Q_OBJECT
public:
    // schedule: the schedule panel's frame, placed on "Main".
    AccountPanel(Client& client, frm_WebDataClient& window, QWidget* schedule);

    QWidget* MainPage() const { return mainPage_; }
    QWidget* FoldersPage() const { return foldersPage_; }
    QWidget* OptionsPage() const { return optionsPage_; }

    // The account as the fields hold it; gotFileList is not the panel's and
    // stays false.
    AccountFields Fields() const;
    // What the client learned (the configuration, the user's details).
    void ShowFields(const AccountFields& fields);
    // The saved values, and the panel's share of the values to save.
    void ShowSettings(const AppSettings& values);
    void StoreSettings(AppSettings& values) const;
    void Store(RunOptions& options) const;
    // "Run at StartUp" as the desktop's autostart entry says.
    void ShowRunAtStartup();

    // The folders of this PC and of the service, without a record's own.
    LocationFolders Folders() const;
    bool FoldersFromAdministrator() const;
    // A CFG file address to sign in with.
    bool Configured() const;
    QString UserName() const { return Lbl_UserName->text(); }
    void ApplyStates(const ControlStates& states);

    // "Login": the sign-in steps again from the first, then a welcome.
    void Cmd_Login_Click();
    void Cmd_GetCFG_Click();

Q_SIGNALS:
    // "Folders from..." changed: the states follow.
    void FoldersChoiceChanged();

private:
    QWidget* BuildMainPage(QWidget* schedule);
    QWidget* BuildFoldersPage();
    QWidget* BuildOptionsPage();
    void ConnectHandlers();
    void Chk_RunAtStartUp_Click();
    void Cmd_LocateFolder_Click(int index);

    Client& client_;
    frm_WebDataClient& window_;
    QWidget* mainPage_ = nullptr;
    QWidget* foldersPage_ = nullptr;
    QWidget* optionsPage_ = nullptr;
    bool loading_ = false; // the panel fills its controls; handlers stay quiet

    // "Main"
    QLineEdit* Txt_CFG_URL = nullptr;
    QLineEdit* Txt_UserID = nullptr;
    QLineEdit* Txt_Password = nullptr;
    QPushButton* Cmd_Login = nullptr;
    QLabel* Lbl_UserName = nullptr;
    QCheckBox* Chk_RunAtStartUp = nullptr;
    // "Folders"
    OptionButtons* Opt_GetLocalFolders = nullptr;
    QCheckBox* Chk_GotPHP = nullptr;
    std::array<QLineEdit*, 2> Txt_LocalFolder{};
    std::array<QPushButton*, 2> Cmd_LocateFolder{};
    QLineEdit* Txt_UserFolder = nullptr;
    QLineEdit* Txt_UserCurrentFolder = nullptr;
    QLabel* Lbl_UserFolder = nullptr;
    // "Options"
    QCheckBox* Chk_DownloadOnly = nullptr;
    QGroupBox* Frame_WebDetails = nullptr;
    QLineEdit* Txt_ftpServer = nullptr;
    QLineEdit* txt_ftpUserID = nullptr;
    QLineEdit* Txt_ftpPassword = nullptr;
    QLineEdit* Txt_httpServer = nullptr;
    QLineEdit* Txt_WebFolder = nullptr;
    QCheckBox* Chk_GotSecure = nullptr;
    QPushButton* Cmd_GetCFG = nullptr;
};

} // namespace quorvel
