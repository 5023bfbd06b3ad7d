#pragma once
// The main window: the program's settings and account fields, the editor of
// the selected file record, the file list, the trace pane and the run buttons.
// Loading it starts the client and closing it ends it.
//
// It is a composition of panels, each owning its controls and talking to the
// client: the account with its folders and options (AccountPanel), the file
// list with its menu (FileListPanel), the schedule (SchedulePanel), the runs
// and the trace (RunPanel), the record editor (RecordPanel), and the tray icon
// (WindowTray) that shows the runs and the schedule. Nothing outside a panel
// reaches its controls; tests find them by their object names.

#include "app/account_login.h"
#include "app/app_error.h"
#include "app/file_list.h"
#include "app/locations.h"
#include "app/recent_files.h"
#include "app/run_settings.h"
#include "app/ui/route_view.h"
#include "app/ui/window_controls.h"
#include "support/ini_store.h"
#include "support/ports.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QMimeData;

namespace quorvel {

class AccountPanel;
class AppServices;
class Client;
class CTALUWebData;
class FileListPanel;
class RunEngine;
class RunLock;
class RecordPanel;
class RunPanel;
class WindowTray;
class SchedulePanel;
struct AppSettings;
struct RunSummary;
struct SignInResult;
struct FileRecord;
struct TransferRules;

// The window's flags. ListChanged lives with the file list, the edits of the
// shown record with the record panel; IsBusy, CancelRequested and
// LastErrorText with the run engine.
struct WindowFlags {
    bool IsLoading = false; // the program fills controls; field handlers stay quiet
    bool InMessage = false; // a box was shown; the next activation must not initialise
};

// The file-list buttons Cmd_DoFile(0) to Cmd_DoFile(4).
enum FileCommand : int {
    kFileNew = 0,
    kFileMoveUp = 1,
    kFileMoveDown = 2,
    kFileDelete = 3,
    kFileSave = 4,
};

// The file dialogs, replaceable so that tests and scripted use can answer them.
// An empty answer means the user cancelled.
struct FileDialogs {
    std::function<QStringList(QWidget*, const QString& title, const QString& folder,
                              const QString& filter)>
        openFiles;
    std::function<QString(QWidget*, const QString& title, const QString& start,
                          const QString& filter)>
        openFile;
    std::function<QString(QWidget*, const QString& title, const QString& start,
                          const QString& filter)>
        saveFile;
    // The list has changes that are not saved: QMessageBox::Save, Discard or
    // Cancel. listName is the list's file name, empty for a new list.
    std::function<int(QWidget*, const QString& listName)> saveChanges;
    // A box that only informs (About).
    std::function<void(QWidget*, const QString& title, const QString& text)> about;
    static FileDialogs System();
};

class frm_WebDataClient : public QMainWindow, public TraceView {
    Q_OBJECT
public:
    // arguments: the command line without the program name ("/S" in any letter
    // case starts minimised and leaves initialisation to the scheduler).
    explicit frm_WebDataClient(QStringList arguments, QWidget* parent = nullptr);
    // A window that shows a client its owner built (main() builds one for
    // either start-up path).
    frm_WebDataClient(Client& client, QStringList arguments, QWidget* parent = nullptr);
    ~frm_WebDataClient() override;

    static constexpr const char* kApplicationTitle = "TALU Quorvel";

    // Lifecycle.
    void Form_Load();
    void Form_Activate();
    bool Initialise();
    // The account steps again after a failed sign-in (a "/S" start whose
    // service was down); the list in memory is only replaced as a login would.
    bool RetrySignIn();
    bool ConfigureClass();

    // The sign-in steps (the client's), the fields going in and coming back.
    // reason, when given, receives why it failed. "Login" is the account
    // panel's.
    bool GetSecureFTPDetails(QString* reason = nullptr);
    bool GetUserDetails();
    bool GetFileListFromServer();
    void Cmd_GetFileList_Click();
    AccountFields AccountFieldsShown() const;
    void ShowAccountFields(const AccountFields& fields);

    // Runs: 0 all files, 1 the file shown (RunEngine::Which). Nothing runs
    // while another process on this program home runs (summary.lockHeld).
    RunSummary Process(int which);
    // The "Process all" and "Process file" buttons: a run, or the news that
    // one is under way elsewhere.
    void Cmd_Process_Click(int which);

    // Window states, trace and status. EnableControls derives the states
    // alone; RefreshFileStatus looks at the record's files (the local file,
    // its last date and, when asked for, the copy at the service).
    void EnableControls();
    void RefreshFileStatus();
    // The list shows the entry a run took last (it follows a run at a pace);
    // true when another entry was shown.
    bool ShowTakenEntry();
    // True while RefreshFileStatus waits for the service.
    bool RefreshingFileStatus() const;
    void AddTrace(const QString& text) override;
    void ShowStatus(const QString& text) override;
    bool ShowError(const QString& where, const QString& description);
    bool ShowError(const AppError& error) { return ShowError(error.where, error.description); }
    void SetChanged();
    // A box was shown: the next activation must not initialise.
    void NoteMessageShown() { flags_.InMessage = true; }

    // The file list and the record fields.
    bool OpenFileList(const QString& path);
    bool LoadDataFile(const QString& path);
    bool SaveFileList();
    // After File > New: no record is shown, and the list has no file yet.
    void ShowNewList();
    // Before the list in memory is replaced or the window closes: true when
    // nothing is unsaved, or it was saved, or the user let it go. Asks Save /
    // Discard / Cancel; an unattended window saves without asking.
    bool ConfirmUnsavedList();
    // Writes the list to its file, asking for a name when it has none (and
    // mayAsk); false when it was not written (cancelled or failed, after the
    // report).
    bool SaveListNow(bool mayAsk = true);
    bool StoreCurrentRecord();
    void ShowCurrentRecord();
    void ClearRecordFields();
    // The record as the fields hold it now.
    FileRecord FieldsRecord() const;
    void AddNewFileRecord(const QString& path);
    void SaveFileName(const QString& path);
    // The list buttons (the file list panel's).
    void DoFile(int index);

    // The recent list and the Help menu.
    void ConfigureRecentFiles();
    void AddToRecentFiles(const QString& fileName);
    void mnu_About_Click();
    // The version and where the program keeps its files.
    static QString AboutText();

    // The folder fields as the location rules take them.
    LocationFolders Folders() const;
    // The full path of side 0 (this PC) or 1 (the service) of the current record.
    LocationPath FullFilename(int which) const;

    // The client the window shows, and its web-data object.
    Client& Model() { return client_; }
    CTALUWebData& WebData();
    RunEngine& Engine() { return *engine_; }
    // Timer1 and the schedule labels; NextDue() is the next automatic run.
    SchedulePanel& Scheduler() { return *scheduler_; }
    WindowTray& Tray() { return *tray_; }

    const WindowFlags& Flags() const { return flags_; }
    const FileList& Files() const { return files_; }
    const RecentFiles& Recent() const { return recent_; }
    int CurrentRecordNumber() const;
    // The record fields differ from their record.
    bool RecordEdited() const;
    // The list entry the list highlights, -1 for none: the record operations
    // act on it, and without one there is no current record.
    int SelectedRow() const;
    bool StartedMinimised() const { return scheduledStart_; }
    void SetFileDialogs(FileDialogs dialogs) { dialogs_ = std::move(dialogs); }
    const FileDialogs& Dialogs() const { return dialogs_; }
    // "File list from..." = "User": the user keeps the list.
    bool FileListFromUser() const;
    // The command line of the start at log-on: "/S", and "--home DIR" when the
    // program's home is not the one it would find by itself.
    static QStringList StartupArguments();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    frm_WebDataClient(std::unique_ptr<Client> own, Client* shown, QStringList arguments,
                      QWidget* parent);
    // The fields go into the client before it reads them, and come back after:
    // the shown record's edits, the account, options and schedule.
    void PushToClient();
    // The account, options and schedule alone; the record fields stay as edited.
    void PushSettingsToClient();
    void ShowClientOptions();
    bool ShowSignInResult(const SignInResult& result);

    // Set-up of the handlers, one group per file.
    void ConnectHandlers();
    void ConnectWindowHandlers();
    void ConnectMenus();
    void ConnectLoginHandlers();

    // Lifecycle details.
    // The size the window opens with, and the first share of its splitters.
    QSize FirstSize() const;
    void FirstSplit();
    bool AccountSteps(bool& listFromService);
    void ApplySettings(const AppSettings& values);
    AppSettings CurrentSettings();
    void Form_QueryUnload(bool& cancel);
    // Nobody may be there to answer: started with "/S" or the session ends.
    bool Unattended() const { return scheduledStart_ || sessionEnding_; }
    // Where an unattended window puts a list that has no file (or whose file
    // cannot be written), so that it is never dropped.
    bool RescueList();
    void ConnectSessionEnd();
    void Form_Unload();
    void NoteActivation(QEvent* event);

    void Lst_Files_Click();
    // The record panel looked at the service: a run asked for meanwhile starts.
    void RefreshDone();
    void Cmd_ClearFiles_Click();
    void Chk_Trace_Click();

    void SetLoadedFile(const QString& path);

    std::unique_ptr<Client> ownClient_; // when no owner handed one in
    Client& client_;
    WindowControls c_;
    WindowFlags flags_;
    FileList& files_;
    RecentFiles& recent_;
    bool scheduledStart_ = false;
    bool sessionEnding_ = false;
    // A run asked for while the record panel waits for the service starts
    // when the wait is over.
    std::optional<int> processAfterRefresh_;
    bool activated_ = false;
    bool split_ = false; // the splitters got their first share
    bool reactivate_ = false;
    LocalSettings settings_;
    FileDialogs dialogs_;
    AppServices* services_;
    RunEngine* engine_;
    std::unique_ptr<AccountPanel> account_;
    std::unique_ptr<FileListPanel> list_;
    std::unique_ptr<RecordPanel> record_;
    std::unique_ptr<RunPanel> run_;
    std::unique_ptr<SchedulePanel> scheduler_;
    std::unique_ptr<WindowTray> tray_;
};

// True when the arguments hold "/S" in any letter case.
bool HasScheduleSwitch(const QStringList& arguments);

} // namespace quorvel
