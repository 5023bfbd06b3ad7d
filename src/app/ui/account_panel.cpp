/*
 * Builds the account panel's three pages from grid rows of labelled edits, checks and buttons, and
 * keeps a pointer to every control. Values move between those controls and the client's
 * AccountFields, the saved AppSettings, and the run's LocationFolders and RunOptions. The
 * constructor builds all pages before ConnectHandlers, because the handlers reach the controls
 * through those pointers. Login and Get leave the sign-in steps to the window. Login, Get and the
 * folder buttons hold a Client::UserCommand for their whole length. While ShowSettings fills the
 * controls it raises loading_, then puts back its earlier value.
 */
#include "app/ui/account_panel.h"

#include "app/app_settings.h"
#include "app/client.h"
#include "app/ui/alert_age_row.h"
#include "app/ui/frm_web_data_client.h"
#include "app/ui/limit_rate_row.h"
#include "app/ui/window_controls.h"
#include "support/ports.h"
#include "support/run_at_startup.h"
#include "support/ui/folder_chooser.h"
#include "support/ui/status_label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <utility>

namespace quorvel {

namespace {

// Adds "caption [edit]" as one row of a grid.
QLineEdit* AddEditRow(QGridLayout* grid, int row, const QString& caption, const QString& name,
                      QWidget* parent) {
    // Column 0 holds the caption and column 1 the edit, which leaves column 2 for a button, as
    // Login and the folder choosers use it.
    grid->addWidget(MakeLabel(caption, parent), row, 0);
    auto* edit = MakeEdit(name, parent);
    grid->addWidget(edit, row, 1);
    return edit;
}

void SetText(QLineEdit* edit, const QString& text) {
    // Writes only when the text differs, so showing what the client holds leaves a field that
    // already matches untouched.
    if (edit->text() != text) edit->setText(text);
}

} // namespace

AccountPanel::AccountPanel(Client& client, frm_WebDataClient& window, QWidget* schedule)
    : client_(client), window_(window) {
    // The pages come first: ConnectHandlers, run last, connects to controls that these builders
    // create.
    mainPage_ = BuildMainPage(schedule);
    foldersPage_ = BuildFoldersPage();
    optionsPage_ = BuildOptionsPage();
    ConnectHandlers();
}

QWidget* AccountPanel::BuildMainPage(QWidget* schedule) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("MainPage"));
    auto* layout = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    Txt_CFG_URL = AddEditRow(grid, 0, QStringLiteral("CFG file web address:"),
                             QStringLiteral("Txt_CFG_URL"), page);
    Txt_UserID =
        AddEditRow(grid, 1, QStringLiteral("User ID:"), QStringLiteral("Txt_UserID"), page);
    Txt_Password =
        AddEditRow(grid, 2, QStringLiteral("Password:"), QStringLiteral("Txt_Password"), page);
    Txt_Password->setEchoMode(QLineEdit::Password);
    Cmd_Login = MakeButton(QStringLiteral("Cmd_Login"), QStringLiteral("Login"), page);
    grid->addWidget(Cmd_Login, 2, 2);
    grid->addWidget(MakeLabel(QStringLiteral("Welcome..."), page), 3, 0);
    // ShowFields fills the welcome line with the user's name, and UserName() reads it back for
    // Login's welcome box.
    Lbl_UserName = MakeLabel(QString(), page, QStringLiteral("Lbl_UserName"));
    grid->addWidget(Lbl_UserName, 3, 1, 1, 2);
    Chk_RunAtStartUp =
        MakeCheck(QStringLiteral("Chk_RunAtStartUp"), QStringLiteral("Run at StartUp"), page);
    grid->addWidget(Chk_RunAtStartUp, 4, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    auto* row = new QHBoxLayout;
    // Adding the schedule panel's frame to this page's layout reparents it, so the page owns it
    // from then on.
    row->addWidget(schedule);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);

    // A label draws no background of its own; autofill lets the palette's Window colour set below
    // show behind the welcome line.
    Lbl_UserName->setAutoFillBackground(true);
    QPalette palette = Lbl_UserName->palette();
    palette.setColor(QPalette::Window, kStatusHighlight);
    Lbl_UserName->setPalette(palette);
    return page;
}

QWidget* AccountPanel::BuildFoldersPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("FoldersPage"));
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    auto* frame = MakeFrame(QStringLiteral("Frame9"), QStringLiteral("Folders from..."), page);
    auto* frameLayout = new QHBoxLayout(frame);
    // Index 0 is User and 1 is Administrator; FoldersFromAdministrator and the saved
    // getLocalFolders value both go by these indices.
    Opt_GetLocalFolders =
        new OptionButtons(QStringLiteral("Opt_GetLocalFolders"),
                          {QStringLiteral("User"), QStringLiteral("Administrator")}, frame);
    frameLayout->addWidget(Opt_GetLocalFolders->Button(0));
    frameLayout->addWidget(Opt_GetLocalFolders->Button(1));
    top->addWidget(frame);
    Chk_GotPHP = MakeCheck(QStringLiteral("Chk_GotPHP"), QStringLiteral("Got user folders"), page);
    top->addWidget(Chk_GotPHP);
    top->addStretch(1);
    layout->addLayout(top);

    auto* grid = new QGridLayout;
    const char* captions[] = {"Application folder:", "Data folder:"};
    const char* words[] = {"application", "data"};
    // Index 0 is the application folder and 1 the data folder, the order that Folders(),
    // StoreSettings and ApplyStates rely on.
    for (int i = 0; i < 2; ++i) {
        Txt_LocalFolder[i] =
            AddEditRow(grid, i, QLatin1String(captions[i]), Indexed("Txt_LocalFolder", i), page);
        // The word the folder chooser puts into its prompt.
        Txt_LocalFolder[i]->setProperty("tag", QLatin1String(words[i]));
        Cmd_LocateFolder[i] =
            MakeButton(Indexed("Cmd_LocateFolder", i), QStringLiteral("..."), page);
        Cmd_LocateFolder[i]->setFixedWidth(32);
        grid->addWidget(Cmd_LocateFolder[i], i, 2);
    }
    Txt_UserFolder =
        AddEditRow(grid, 2, QStringLiteral("User folder:"), QStringLiteral("Txt_UserFolder"), page);
    Txt_UserCurrentFolder = AddEditRow(grid, 3, QStringLiteral("User current folder:"),
                                       QStringLiteral("Txt_UserCurrentFolder"), page);
    grid->addWidget(MakeLabel(QStringLiteral("User folder on web site:"), page), 4, 0);
    // The site's user folder is shown, not edited: only ShowFields sets this label.
    Lbl_UserFolder = MakePathLabel(QStringLiteral("Lbl_UserFolder"), page);
    grid->addWidget(Lbl_UserFolder, 4, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    return page;
}

QWidget* AccountPanel::BuildOptionsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("OptionsPage"));
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    Chk_DownloadOnly =
        MakeCheck(QStringLiteral("Chk_DownloadOnly"), QStringLiteral("Download only"), page);
    top->addWidget(Chk_DownloadOnly);
    top->addWidget(MakeLabel(QStringLiteral("Support mode: download all files for this user"), page,
                             Indexed("lbl_Help", 1)),
                   1);
    layout->addLayout(top);

    // The web details sit in one frame so that ApplyStates can hide them, together with Get and
    // Got user folders, outside support mode.
    Frame_WebDetails =
        MakeFrame(QStringLiteral("Frame_WebDetails"), QStringLiteral("Web details"), page);
    auto* grid = new QGridLayout(Frame_WebDetails);
    auto* f = Frame_WebDetails;
    Txt_ftpServer =
        AddEditRow(grid, 0, QStringLiteral("ftp URL:"), QStringLiteral("Txt_ftpServer"), f);
    txt_ftpUserID =
        AddEditRow(grid, 1, QStringLiteral("ftp UserID:"), QStringLiteral("txt_ftpUserID"), f);
    Txt_ftpPassword =
        AddEditRow(grid, 2, QStringLiteral("ftp pwd:"), QStringLiteral("Txt_ftpPassword"), f);
    Txt_ftpPassword->setEchoMode(QLineEdit::Password);
    Txt_httpServer =
        AddEditRow(grid, 3, QStringLiteral("http Server:"), QStringLiteral("Txt_httpServer"), f);
    Txt_WebFolder =
        AddEditRow(grid, 4, QStringLiteral("Folder:"), QStringLiteral("Txt_WebFolder"), f);
    Chk_GotSecure = MakeCheck(QStringLiteral("Chk_GotSecure"), QStringLiteral("Got Secure"), f);
    Cmd_GetCFG = MakeButton(QStringLiteral("Cmd_GetCFG"), QStringLiteral("Get"), f);
    grid->addWidget(Chk_GotSecure, 5, 1);
    grid->addWidget(Cmd_GetCFG, 5, 2);
    grid->setColumnStretch(1, 1);
    layout->addWidget(Frame_WebDetails);
    // Both rows come from helper functions, and the panel keeps no pointer to their controls.
    layout->addLayout(MakeLimitRateRow(page));
    layout->addLayout(MakeAlertAgeRow(page));
    layout->addStretch(1);
    return page;
}

void AccountPanel::ConnectHandlers() {
    // Each handler is a lambda with this panel as its context, so the connections end when the
    // panel is destroyed.
    connect(Cmd_Login, &QPushButton::clicked, this, [this] { Cmd_Login_Click(); });
    connect(Cmd_GetCFG, &QPushButton::clicked, this, [this] { Cmd_GetCFG_Click(); });
    // stateChanged fires for setChecked calls as well as for clicks, so ShowRunAtStartup's refresh
    // also reaches SetRunAtStartup.
    connect(Chk_RunAtStartUp, &QCheckBox::stateChanged, this, [this] { Chk_RunAtStartUp_Click(); });
    // Each folder button's index is captured by value, so button 1 always browses for the data
    // folder.
    for (int i = 0; i < 2; ++i)
        connect(Cmd_LocateFolder[i], &QPushButton::clicked, this,
                [this, i] { Cmd_LocateFolder_Click(i); });
    connect(Opt_GetLocalFolders, &OptionButtons::Clicked, this,
            [this] { Q_EMIT FoldersChoiceChanged(); });
}

// Reads every field straight from the controls, including the labels ShowFields filled, so it
// returns what is on screen rather than what the client holds.
AccountFields AccountPanel::Fields() const {
    AccountFields f;
    f.cfgUrl = Txt_CFG_URL->text();
    f.userId = Txt_UserID->text();
    f.password = Txt_Password->text();
    f.ftpServer = Txt_ftpServer->text();
    f.ftpUserId = txt_ftpUserID->text();
    f.ftpPassword = Txt_ftpPassword->text();
    f.httpServer = Txt_httpServer->text();
    f.webFolder = Txt_WebFolder->text();
    f.gotSecure = Chk_GotSecure->isChecked();
    f.gotPHP = Chk_GotPHP->isChecked();
    f.userName = Lbl_UserName->text();
    f.userFolderOnSite = Lbl_UserFolder->text();
    f.userFolder = Txt_UserFolder->text();
    f.userCurrentFolder = Txt_UserCurrentFolder->text();
    f.applicationFolder = Txt_LocalFolder[0]->text();
    f.dataFolder = Txt_LocalFolder[1]->text();
    f.foldersFromAdministrator = FoldersFromAdministrator();
    return f;
}

// Shows the client's view of the account. The CFG address, user ID, password, application folder
// and folders choice are not written here, so whatever the user typed in them stays.
void AccountPanel::ShowFields(const AccountFields& f) {
    SetText(Txt_ftpServer, f.ftpServer);
    SetText(txt_ftpUserID, f.ftpUserId);
    SetText(Txt_ftpPassword, f.ftpPassword);
    SetText(Txt_httpServer, f.httpServer);
    SetText(Txt_WebFolder, f.webFolder);
    Chk_GotSecure->setChecked(f.gotSecure);
    Chk_GotPHP->setChecked(f.gotPHP);
    Lbl_UserName->setText(f.userName);
    Lbl_UserFolder->setText(f.userFolderOnSite);
    SetText(Txt_UserFolder, f.userFolder);
    SetText(Txt_UserCurrentFolder, f.userCurrentFolder);
    SetText(Txt_LocalFolder[1], f.dataFolder);
}

void AccountPanel::ShowSettings(const AppSettings& values) {
    // std::exchange keeps the earlier loading_ value and it is restored at the end, so a call made
    // while loading_ was already set leaves it set.
    const bool loading = std::exchange(loading_, true);
    Txt_CFG_URL->setText(values.cfgUrl);
    Txt_UserID->setText(values.userId);
    Txt_Password->setText(values.password);
    Txt_LocalFolder[0]->setText(values.applicationFolder);
    Txt_LocalFolder[1]->setText(values.dataFolder);
    Opt_GetLocalFolders->SetIndex(values.getLocalFolders);
    // The setting is stored as a number, and any nonzero value ticks the box.
    Chk_DownloadOnly->setChecked(values.downloadOnly != 0);
    loading_ = loading;
}

// Writes the same fields ShowSettings reads, in their stored forms: the folders choice as a 16-bit
// index and Download only as 1 or 0.
void AccountPanel::StoreSettings(AppSettings& values) const {
    values.cfgUrl = Txt_CFG_URL->text();
    values.userId = Txt_UserID->text();
    values.password = Txt_Password->text();
    values.applicationFolder = Txt_LocalFolder[0]->text();
    values.dataFolder = Txt_LocalFolder[1]->text();
    values.getLocalFolders = static_cast<std::int16_t>(Opt_GetLocalFolders->SelectedIndex());
    values.downloadOnly = Chk_DownloadOnly->isChecked() ? 1 : 0;
}

void AccountPanel::Store(RunOptions& options) const {
    options.downloadOnly = Chk_DownloadOnly->isChecked();
}

void AccountPanel::ShowRunAtStartup() {
    // A ticked box writes the entry again: it then names this start's home.
    const bool on = GetRunAtStartup(false, frm_WebDataClient::StartupArguments()) != 0;
    Chk_RunAtStartUp->setChecked(on);
}

LocationFolders AccountPanel::Folders() const {
    // Fills this PC's folders and the site's web folder from the fields; the record's own folder
    // is not set here.
    LocationFolders folders;
    folders.application = Txt_LocalFolder[0]->text();
    folders.data = Txt_LocalFolder[1]->text();
    folders.user = Txt_UserFolder->text();
    folders.userCurrent = Txt_UserCurrentFolder->text();
    folders.web = Txt_WebFolder->text();
    return folders;
}

bool AccountPanel::FoldersFromAdministrator() const {
    // Index 1 is the Administrator button; any other index counts as User.
    return Opt_GetLocalFolders->SelectedIndex() == 1;
}

bool AccountPanel::Configured() const {
    // Surrounding spaces are trimmed first, so an address made only of spaces counts as not
    // configured.
    return !Txt_CFG_URL->text().trimmed().isEmpty();
}

void AccountPanel::ApplyStates(const ControlStates& s) {
    // Only the data folder's field and button and the two user folder fields follow userFolders;
    // the application folder row stays enabled.
    for (QWidget* w : std::initializer_list<QWidget*>{Cmd_LocateFolder[1], Txt_LocalFolder[1],
                                                      Txt_UserFolder, Txt_UserCurrentFolder})
        w->setEnabled(s.userFolders);
    // These are hidden, not disabled, outside support mode.
    for (QWidget* w : std::initializer_list<QWidget*>{Cmd_GetCFG, Frame_WebDetails, Chk_GotPHP})
        w->setVisible(s.supportControls);
}

// A run walks the list and reads the account fields: neither changes under it.
void AccountPanel::Cmd_Login_Click() {
    // A click during a run is dropped without any message.
    if (client_.Engine().IsBusy()) return;
    // The guard is held for the whole command and released on every return below.
    const Client::UserCommand command(client_);
    // Every step again from the first, whatever the "Got ..." boxes said.
    client_.SetAccount(window_.AccountFieldsShown());
    // The client's account first takes the fields on screen and then drops what the earlier
    // sign-in learned, and showing it back puts that cleared state on the panel before any step
    // runs.
    client_.ForgetSignIn();
    window_.ShowAccountFields(client_.Account());
    window_.NoteMessageShown();
    QString reason;
    // The steps run in order and any failure ends the login with its own message, so
    // GetUserDetails runs only after the details fetch has succeeded.
    if (!window_.GetSecureFTPDetails(&reason)) {
        // The reason (a refused password above all) is what the user can act on.
        CurrentPrompter().SystemMsgBox(
            QStringLiteral("Could not get details from: ") + Txt_CFG_URL->text() +
                (reason.isEmpty() ? QString() : QStringLiteral("\r\n") + reason),
            kButtonsOk | kIconExclamation);
        return;
    }
    if (!window_.GetUserDetails()) {
        CurrentPrompter().SystemMsgBox(QStringLiteral("Login failed"),
                                       kButtonsOk | kIconExclamation);
        return;
    }
    // Only the Administrator choice fetches the list kept at the site; with User, the list on
    // screen is left as it is.
    if (FoldersFromAdministrator()) window_.GetFileListFromServer();
    // The welcome reads the name from the welcome line as it stands after these steps.
    CurrentPrompter().SystemMsgBox(UserName() + QStringLiteral(" - welcome to Quorvel"),
                                   kButtonsOk);
}

void AccountPanel::Cmd_GetCFG_Click() {
    const Client::UserCommand command(client_);
    // The box is cleared before the fetch, so afterwards it is ticked only if the fetch's own
    // steps set it again.
    Chk_GotSecure->setChecked(false);
    window_.GetSecureFTPDetails();
}

void AccountPanel::Chk_RunAtStartUp_Click() {
    // The box's state goes to SetRunAtStartup as 1 when ticked and 0 when not, whether a click or
    // setChecked changed it.
    SetRunAtStartup(Chk_RunAtStartUp->isChecked() ? 1 : 0, false,
                    frm_WebDataClient::StartupArguments());
}

void AccountPanel::Cmd_LocateFolder_Click(int index) {
    const Client::UserCommand command(client_);
    // The chooser starts from the field's current text, and when BrowseForFolder returns false the
    // field is left unchanged.
    QString folder = Txt_LocalFolder[index]->text();
    // The tag set in BuildFoldersPage supplies the word for the chooser's prompt: application or
    // data.
    if (BrowseForFolder(&window_, folder, Txt_LocalFolder[index]->property("tag").toString()))
        Txt_LocalFolder[index]->setText(folder);
}

} // namespace quorvel
