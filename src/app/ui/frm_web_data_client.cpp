/*
 * Builds and tears down the main window, supplies the system file dialogs, and recognises the "/S"
 * start. The constructor picks the client, creates the panels in dependency order, and collects
 * their widgets into PanelWidgets so that BuildWindowControls can assemble the window into c_. It
 * then hooks the trace, tray, stations tab and handlers. The small accessors forward to the record
 * and account panels. The destructor detaches the window from a client that may outlive it.
 */
#include "app/ui/frm_web_data_client.h"

#include "app/app_services.h"
#include "app/client.h"
#include "app/run/run_engine.h"
#include "app/run/run_lock.h"
#include "app/ui/account_panel.h"
#include "app/ui/desktop_identity.h"
#include "app/ui/file_list_panel.h"
#include "app/ui/record_panel.h"
#include "app/ui/route_view.h"
#include "app/ui/run_panel.h"
#include "app/ui/schedule_panel.h"
#include "app/ui/stations_view.h"
#include "app/ui/window_displays.h"
#include "app/ui/window_tray.h"
#include "support/program_home.h"
#include "support/ui/list_ops.h"
#include "support/ui/progress_bar.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>

namespace quorvel {

// Each argument is compared whole and without letter case: "/s" matches in any position, while
// "/Sx" or "-S" does not.
bool HasScheduleSwitch(const QStringList& arguments) {
    for (const QString& argument : arguments)
        if (argument.compare(QLatin1String("/S"), Qt::CaseInsensitive) == 0) return true;
    return false;
}

FileDialogs FileDialogs::System() {
    FileDialogs dialogs;
    dialogs.openFiles = [](QWidget* owner, const QString& title, const QString& folder,
                           const QString& filter) {
        return QFileDialog::getOpenFileNames(owner, title, folder, filter);
    };
    dialogs.openFile = [](QWidget* owner, const QString& title, const QString& start,
                          const QString& filter) {
        return QFileDialog::getOpenFileName(owner, title, start, filter);
    };
    dialogs.saveFile = [](QWidget* owner, const QString& title, const QString& start,
                          const QString& filter) {
        // The default suffix turns a typed "list" into "list.txt". Cancelling, or accepting with
        // nothing selected, gives an empty string through value(0).
        QFileDialog dialog(owner, title, start, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    // Returns the button exec gives: Save, Discard or Cancel. Save is the default, so Enter saves.
    // An empty listName selects the new-list wording.
    dialogs.saveChanges = [](QWidget* owner, const QString& listName) {
        QMessageBox box(
            QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
            listName.isEmpty()
                ? QStringLiteral("The new file list has not been saved.")
                : QStringLiteral("The file list %1 has changes that are not saved.").arg(listName),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner);
        box.setInformativeText(QStringLiteral("Save them before you go on?"));
        box.setDefaultButton(QMessageBox::Save);
        return box.exec();
    };
    dialogs.about = [](QWidget* owner, const QString& title, const QString& text) {
        QMessageBox::about(owner, title, text);
    };
    return dialogs;
}

// Owns a new Client; the other public constructor only shows a client its caller keeps.
frm_WebDataClient::frm_WebDataClient(QStringList arguments, QWidget* parent)
    : frm_WebDataClient(std::make_unique<Client>(), nullptr, std::move(arguments), parent) {}

frm_WebDataClient::frm_WebDataClient(Client& client, QStringList arguments, QWidget* parent)
    : frm_WebDataClient(nullptr, &client, std::move(arguments), parent) {}

// client_ binds to shown when one is given, else to the owned one. ownClient_ is declared before
// client_, so it is already initialised when *ownClient_ is read. files_, recent_, services_ and
// engine_ all point into that client.
frm_WebDataClient::frm_WebDataClient(std::unique_ptr<Client> own, Client* shown,
                                     QStringList arguments, QWidget* parent)
    : QMainWindow(parent), ownClient_(std::move(own)), client_(shown ? *shown : *ownClient_),
      files_(client_.Files()), recent_(client_.Recent()),
      scheduledStart_(HasScheduleSwitch(arguments)), settings_(ProgramHome::SettingsFile()),
      dialogs_(FileDialogs::System()), services_(&client_.Services()), engine_(&client_.Engine()) {
    setObjectName(QStringLiteral("frm_WebDataClient"));
    // Every box and dialog of the program carries its title and icon.
    ApplyDesktopIdentity(QString::fromLatin1(kApplicationTitle));
    setWindowTitle(QStringLiteral("Quorvel"));
    // The scheduler comes first because the account panel takes its frame. All panels exist before
    // BuildWindowControls places their widgets, and the tray comes after scheduler_ and run_,
    // which it takes.
    scheduler_ = std::make_unique<SchedulePanel>(client_, *this);
    account_ = std::make_unique<AccountPanel>(client_, *this, scheduler_->Frame());
    PanelWidgets panels;
    panels.mainPage = account_->MainPage();
    panels.foldersPage = account_->FoldersPage();
    panels.optionsPage = account_->OptionsPage();
    list_ = std::make_unique<FileListPanel>(client_, *this);
    panels.fileList = list_->Column();
    panels.saveButton = list_->SaveButton();
    panels.fileMenu = list_->FileMenu();
    record_ = std::make_unique<RecordPanel>(client_, *this);
    panels.filesPage = record_->Page();
    run_ = std::make_unique<RunPanel>(client_, *this);
    panels.runRow = run_->RunRow();
    panels.status = run_->StatusLine();
    panels.trace = run_->TraceArea();
    BuildWindowControls(this, c_, panels);
    // From here the client's trace lines reach this window; the destructor undoes this.
    client_.SetTrace(this);
    tray_ = std::make_unique<WindowTray>(*this, *scheduler_, *run_);
    auto* stations = new StationsView(client_, c_.SSTab1);
    c_.SSTab1->addTab(stations, QStringLiteral("Stations"));
    connect(stations, &StationsView::Silent, tray_.get(), &WindowTray::Notify);
    QTimer::singleShot(0, stations, &StationsView::Refresh); // once the list is loaded
    ConnectHandlers();
    ConnectSessionEnd();
    setMinimumSize(760, 540); // below this the editor has no room left to work in
    resize(FirstSize());
}

// After this body, members are destroyed in reverse order: the panels, from tray_ back to
// account_, go before ownClient_, so an owned client outlives every panel.
frm_WebDataClient::~frm_WebDataClient() {
    // The client may outlive the window: it must not show anything here any more.
    client_.SetTrace(nullptr);
    services_->SetViews(nullptr, nullptr, nullptr);
}

CTALUWebData& frm_WebDataClient::WebData() {
    return services_->WebData();
}

void frm_WebDataClient::ConnectHandlers() {
    ConnectWindowHandlers();
    ConnectMenus();
    ConnectLoginHandlers();
}

void frm_WebDataClient::SetLoadedFile(const QString& path) {
    files_.LoadedFile = path;
    // The label and files_.LoadedFile change together; the tool tip repeats the full path.
    c_.Lbl_LoadedFile->setText(path);
    c_.Lbl_LoadedFile->setToolTip(path);
}

bool frm_WebDataClient::FileListFromUser() const {
    return record_->ListFromUser();
}

LocationFolders frm_WebDataClient::Folders() const {
    // The account panel's folders, with "Other" taken from the record panel's field.
    LocationFolders folders = account_->Folders();
    folders.other = record_->OtherFolder();
    return folders;
}

LocationPath frm_WebDataClient::FullFilename(int which) const {
    return record_->FullFilename(which);
}

bool frm_WebDataClient::ShowError(const QString& where, const QString& description) {
    // A run clears its own busy state when it ends; clearing it here would let
    // a second run start inside the first.
    flags_.IsLoading = false;
    // Marks that a box was shown, so the next activation does not initialise.
    flags_.InMessage = true;
    CurrentPrompter().MyMsgBox(ErrorBoxText({description, where}), kButtonsOk | kIconExclamation);
    // Always false, so a failing step can end with return ShowError(...).
    return false;
}

} // namespace quorvel
