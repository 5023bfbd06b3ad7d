#pragma once
// The client as the window, the scheduler and the command line see it, without
// any widget: the account and its folders, the run options, the file list and
// its current entry, the schedule, the services, the engine and the run lock.
// Hosts show it and hand their edits back; none keeps a copy of its own.
//
// How a host uses it:
//   Client client;                          takes the program home's run lock file
//   client.LoadSettings(settings)           at start-up
//   client.SignIn(confirm)                  the CFG file, the user's details, the user's list
//   client.RunAll(observer)                 every active entry; RunCurrent for the selected one
//   client.SaveSettings(settings)           at exit
// The schedule asks through RequestScheduledRun: while the user is in a
// command (a UserCommand scope, a sign-in) no run starts, and ScheduledRunDue
// is emitted once that command has ended.
//
// Layering: the core's data (records, list, folders, account, services)
// never includes the engine (run/); the client sits above both.

#include "app/account_login.h"
#include "app/app_error.h"
#include "app/app_services.h"
#include "app/file_list.h"
#include "app/health/run_record.h"
#include "app/recent_files.h"
#include "app/run/run_engine.h"
#include "app/run/run_lock.h"
#include "app/run_settings.h"
#include "support/attended_scope.h"
#include "support/date_value.h"
#include "support/ports.h"

#include <QObject>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace quorvel {

struct AppSettings;
class LocalSettings;

// The options of a run besides the account: the Options tab and the
// "Download which dates" frame.
struct RunOptions {
    bool downloadOnly = false;         // "Download only" (support mode)
    int fromDateChoice = 0;            // 0 "New data", 1 "Data after"
    QString afterDate;                 // the date of "Data after"
    bool listFromAdministrator = true; // "File list from..." = "Administrator"
    bool showDate = true;              // "ShowDate0"
    bool ftpTrace = false;             // "Trace"
    std::array<bool, 5> logs{};        // the web-data object's trace kinds

    bool operator==(const RunOptions&) const = default;
};

// The schedule of runs of all files.
struct Schedule {
    bool automatic = false;           // "Automatic every" rather than "Manual"
    QString interval;                 // the interval text ("1h", "30n")
    QString lastRun;                  // "Last:" of the latest run of all files
    std::optional<DateValue> nextDue; // the next automatic run; none under "Manual"

    bool operator==(const Schedule&) const = default;
};

// What a sign-in came to: the step that failed and what it said.
struct SignInResult {
    bool ok = false;
    QString where;                 // the failed step's procedure; empty when all went well
    QString reason;                // the failed step's own reason, empty when it gave none
    std::vector<AppError> notices; // what was refused or could not be loaded on the way
    bool listReplaced = false;     // the service's list replaced the one in memory
    bool listKept = false;         // the user kept a list with unsaved changes instead
};

class Client : public QObject {
    Q_OBJECT
public:
    // lockFolder: where the run lock lives; the program home when empty.
    explicit Client(const QString& lockFolder = {}, QObject* parent = nullptr);
    ~Client() override;

    // Settings. A value that cannot be read takes its default and comes back
    // as the error; the others are read as usual.
    std::optional<AppError> LoadSettings(const LocalSettings& settings);
    // Every key; false when the file could not be written (its reason in settings).
    bool SaveSettings(LocalSettings& settings) const;
    // Only "Last:" and the next due time: what a run without a window changes.
    bool SaveSchedule(LocalSettings& settings) const;
    // The settings as they would be saved, and a host's values taken whole.
    AppSettings Settings() const;
    void TakeSettings(const AppSettings& values);

    const AccountFields& Account() const { return account_; }
    void SetAccount(const AccountFields& account);
    const RunOptions& Options() const { return options_; }
    void SetOptions(const RunOptions& options);
    const Schedule& Scheduled() const { return schedule_; }
    void SetSchedule(const Schedule& schedule);
    // The next due time from now on the interval's grid (after a run of all
    // files, or a change of the choice or the interval); the error of an
    // interval whose unit is no unit of time.
    std::optional<AppError> CalculateNextProcessDue();

    LocationFolders Folders() const;
    AccountSettings ServiceAccount() const;
    RunSettings CurrentRunSettings() const;
    // ConfigureClass: the services take the account as it stands.
    void Configure();

    // The file list, the recent lists and the entry "Process file" works on.
    FileList& Files() { return files_; }
    const FileList& Files() const { return files_; }
    RecentFiles& Recent() { return recent_; }
    const RecentFiles& Recent() const { return recent_; }
    int CurrentEntry() const { return current_; }
    void Select(int index);
    // Replaces the list with the file's (no entry is current then); a file
    // that cannot be read leaves the list as it was and comes back with ok false.
    ListLoadResult OpenList(const QString& path);
    // Empties the list ("Clear"): the records go with their entries, and the
    // list counts as changed when it held any.
    void ClearList();
    // Writes the list when it changed and has a file; the error when it could not.
    std::optional<AppError> SaveList();

    // Before a list with unsaved changes is replaced by the service's: true
    // to go on (the host saved or discarded it), false to keep it. Without
    // one, the list is saved first: nobody is there to ask.
    using ConfirmReplace = std::function<bool()>;
    // Each step skips what its "Got ..." box says is done; ForgetSignIn clears them.
    SignInResult SignIn(const ConfirmReplace& confirm = {});
    SignInResult GetSecureFTPDetails();
    SignInResult GetUserDetails();
    SignInResult GetFileListFromServer(const ConfirmReplace& confirm = {});
    void ForgetSignIn();
    bool SignedIn() const { return account_.gotPHP; }

    // Runs of the list through the engine (one at a time, under the run lock).
    // Each run that took place goes to the run history with who started it.
    RunSummary RunAll(RunObserver& observer, StartedBy by = StartedBy::kButton);
    RunSummary RunCurrent(RunObserver& observer);
    // What a run of all files would do, decided file by file; nothing moves.
    RunSummary PlanAll(RunObserver& observer, StartedBy by = StartedBy::kCommandLine);

    // True when a scheduled run may start now; otherwise it is kept until
    // the user's command or the sign-in ends, and ScheduledRunDue follows.
    bool RequestScheduledRun();
    bool UserBusy() const { return commands_ > 0; }
    // The newest run as the history holds it; none before the first.
    const std::optional<RunRecord>& LastRun() const { return lastRun_; }

    AppServices& Services() { return services_; }
    RunEngine& Engine() { return engine_; }
    RunLock& Lock() { return lock_; }
    // Where the services and the engine show status texts and trace lines.
    void SetTrace(TraceView* trace);

    // A command in progress (a sign-in, a dialog) for its lifetime: no
    // scheduled run starts inside it.
    class Busy {
    public:
        explicit Busy(Client& client);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        Client& client_;
    };
    // A command a person gave (a dialog, a confirmation, "Login"): busy as
    // above, and its questions go to that person even in an unattended window.
    class UserCommand {
    public:
        explicit UserCommand(Client& client) : busy_(client) {}

    private:
        Busy busy_;
        AttendedScope attended_;
    };

Q_SIGNALS:
    void AccountChanged();
    void OptionsChanged();
    void ScheduleChanged();
    void CurrentChanged(int index);
    void RecordChanged(int index);
    void ListReplaced();
    // A scheduled run that waited for the user may start now.
    void ScheduledRunDue();
    // A run ended and went to the history (LastRun holds it).
    void RunRecorded();

private:
    class TraceRelay;
    RunSummary RunThroughList(int which, RunObserver& observer, RunKind kind, StartedBy by);
    void Record(const RunRecord& run);
    bool ReplaceConfirmed(const ConfirmReplace& confirm, SignInResult& result);
    void EndCommand();

    std::unique_ptr<TraceRelay> trace_;
    AppServices services_;
    RunLock lock_;
    RunEngine engine_;
    AccountFields account_;
    RunOptions options_;
    Schedule schedule_;
    FileList files_;
    RecentFiles recent_;
    int current_ = -1;
    int commands_ = 0;
    bool runWaiting_ = false;
    std::optional<RunRecord> lastRun_;
};

} // namespace quorvel
