/*
 * Keeps the client's state (account, run options, schedule, file list, current entry and recent
 * lists) and moves it between the saved settings, the sign-in steps and runs of the list through
 * the engine. Each setter compares with the stored value and emits its signal only on a real
 * change, so hosts redraw only then. The sign-in steps work on a copy of the account fields and
 * write it back through SetAccount, even after a failure. A run builds a ListRunHost from the list
 * and the current settings, records its outcome in the history, and then copies back what the run
 * changed. Busy scopes keep a count; a scheduled run asked for during one is signalled through the
 * event loop once the last scope has ended.
 */
#include "app/client.h"

#include "app/app_settings.h"
#include "app/health/run_recorder.h"
#include "app/run/list_run_host.h"
#include "app/run/scheduler.h"
#include "support/date_text.h"
#include "support/ini_store.h"
#include "support/program_home.h"

namespace quorvel {

// The engine and the services keep one trace view for their lifetime; the
// host that shows them may come later or change.
class Client::TraceRelay : public TraceView {
public:
    // Lines and texts that arrive while no view is set are dropped, not kept for a later view.
    void AddTrace(const QString& line) override {
        if (view) view->AddTrace(line);
    }
    void ShowStatus(const QString& text) override {
        if (view) view->ShowStatus(text);
    }
    TraceView* view = nullptr;
};

// Members are built in the header's order (trace_, services_, lock_, engine_), so the relay and
// the services exist before the engine takes references to them; reordering the fields would hand
// the engine unbuilt objects.
Client::Client(const QString& lockFolder, QObject* parent)
    : QObject(parent), trace_(std::make_unique<TraceRelay>()),
      lock_(lockFolder.isEmpty() ? ProgramHome::Folder() : lockFolder),
      engine_(services_, *trace_) {
    engine_.SetRunLock(&lock_);
    // The services' status goes through the relay; the FTP trace and transfer progress stay null
    // until a host sets its own views.
    services_.SetViews(trace_.get(), nullptr, nullptr);
}

Client::~Client() = default;

void Client::SetTrace(TraceView* trace) {
    trace_->view = trace;
}

// Settings ------------------------------------------------------------------

std::optional<AppError> Client::LoadSettings(const LocalSettings& settings) {
    // The values are taken whole even when Load reports an error, since an unreadable value
    // already carries its default.
    AppSettings values;
    const auto error = values.Load(settings);
    TakeSettings(values);
    recent_.SetEntry(1, values.loadedFile);
    files_.LoadedFile = values.loadedFile;
    return error;
}

bool Client::SaveSettings(LocalSettings& settings) const {
    return Settings().Save(settings);
}

bool Client::SaveSchedule(LocalSettings& settings) const {
    // Built from Settings() so the two keys match what SaveSettings would write for them.
    const AppSettings values = Settings();
    return settings.SaveLocalSettings(
        {{QStringLiteral("LastDownload"), values.lastDownload},
         {QStringLiteral("NextDownloadDue"), values.nextDownloadDue}});
}

AppSettings Client::Settings() const {
    AppSettings v;
    v.cfgUrl = account_.cfgUrl;
    v.userId = account_.userId;
    v.password = account_.password;
    v.applicationFolder = account_.applicationFolder;
    v.dataFolder = account_.dataFolder;
    // The settings keep switches as the integers 1 and 0. A missing due time is saved as
    // kNoDueText rather than as an empty value.
    v.showDate0 = options_.showDate ? 1 : 0;
    v.getLocalFolders = account_.foldersFromAdministrator ? 1 : 0;
    v.getFileList = options_.listFromAdministrator ? 1 : 0;
    v.automatic = schedule_.automatic ? 1 : 0;
    v.interval = schedule_.interval;
    v.lastDownload = schedule_.lastRun;
    v.nextDownloadDue = schedule_.nextDue
                            ? FormatDate(*schedule_.nextDue, QString::fromLatin1(kPatternDue))
                            : QString::fromLatin1(kNoDueText);
    v.downloadOnly = options_.downloadOnly ? 1 : 0;
    v.whichdates = static_cast<std::int16_t>(options_.fromDateChoice);
    v.afterDate = options_.afterDate;
    v.recentFiles = recent_;
    v.loadedFile = files_.LoadedFile;
    return v;
}

void Client::TakeSettings(const AppSettings& v) {
    // Starts from the current account and options, so fields the settings do not carry (the user
    // folders, the "Got" flags, ftpTrace, logs) keep their values.
    AccountFields account = account_;
    account.cfgUrl = v.cfgUrl;
    account.userId = v.userId;
    account.password = v.password;
    account.applicationFolder = v.applicationFolder;
    account.dataFolder = v.dataFolder;
    // Only the value 1 turns this on; a 2 read from the file counts as off. showDate0 and
    // downloadOnly, by contrast, are on for any non-zero value.
    account.foldersFromAdministrator = v.getLocalFolders == 1;
    SetAccount(account);
    RunOptions options = options_;
    options.showDate = v.showDate0 != 0;
    options.listFromAdministrator = v.getFileList == 1;
    options.downloadOnly = v.downloadOnly != 0;
    // Any value other than 1 (0, 2, -1) falls back to "New data".
    options.fromDateChoice = v.whichdates == 1 ? 1 : 0;
    options.afterDate = v.afterDate;
    SetOptions(options);
    // The schedule is built fresh, and each group goes through its setter, so each changed group
    // emits its signal once. recent_ is assigned directly and emits nothing.
    Schedule schedule;
    schedule.automatic = v.automatic == 1;
    schedule.interval = v.interval;
    schedule.lastRun = v.lastDownload;
    schedule.nextDue = ParseDateText(v.nextDownloadDue);
    SetSchedule(schedule);
    recent_ = v.recentFiles;
}

// Account, options, schedule ------------------------------------------------

void Client::SetAccount(const AccountFields& account) {
    // Equal values return early, so hosts that call this on every edit cause no signal storms.
    if (account == account_) return;
    account_ = account;
    Q_EMIT AccountChanged();
}

void Client::SetOptions(const RunOptions& options) {
    if (options == options_) return;
    options_ = options;
    Q_EMIT OptionsChanged();
}

void Client::SetSchedule(const Schedule& schedule) {
    if (schedule == schedule_) return;
    schedule_ = schedule;
    Q_EMIT ScheduleChanged();
}

std::optional<AppError> Client::CalculateNextProcessDue() {
    const DueLabels labels =
        quorvel::CalculateNextProcessDue(schedule_.automatic, schedule_.interval, NowValue());
    // On a bad unit the schedule is left as it was and only the error comes back.
    if (labels.kind == DueLabels::kBadUnit)
        return AppError{QString::fromLatin1(kBadUnitText),
                        QStringLiteral("CalculateNextProcessDue")};
    if (labels.kind == DueLabels::kUnchanged) return std::nullopt;
    // Any other kind than kDue (for example under "Manual") leaves no next due time.
    Schedule schedule = schedule_;
    schedule.nextDue.reset();
    if (labels.kind == DueLabels::kDue) schedule.nextDue = labels.nextValue;
    SetSchedule(schedule);
    return std::nullopt;
}

LocationFolders Client::Folders() const {
    LocationFolders folders;
    folders.application = account_.applicationFolder;
    folders.data = account_.dataFolder;
    folders.user = account_.userFolder;
    folders.userCurrent = account_.userCurrentFolder;
    folders.web = account_.webFolder;
    return folders;
}

AccountSettings Client::ServiceAccount() const {
    // The run options fill the base, and WithAccount adds the account's fields on top.
    AccountSettings base;
    base.ftpTrace = options_.ftpTrace;
    base.logs = options_.logs;
    base.fromDateChoice = options_.fromDateChoice;
    base.afterDate = options_.afterDate;
    return WithAccount(base, account_);
}

RunSettings Client::CurrentRunSettings() const {
    RunSettings run;
    run.folders = Folders();
    run.account = ServiceAccount();
    run.downloadOnly = options_.downloadOnly;
    return run;
}

void Client::Configure() {
    services_.Configure(ServiceAccount());
}

// The list ------------------------------------------------------------------

void Client::Select(int index) {
    // An index outside -1..Count()-1 means no entry: with 3 entries, Select(5) selects none and
    // emits only if an entry was current.
    if (index < -1 || index >= files_.Count()) index = -1;
    if (index == current_) return;
    current_ = index;
    Q_EMIT CurrentChanged(index);
}

ListLoadResult Client::OpenList(const QString& path) {
    // The file is read into a separate list, so a failed read leaves files_ and the current entry
    // untouched.
    FileList loaded;
    ListLoadResult result = loaded.LoadDataFile(path);
    if (!result.ok) return result;
    files_ = std::move(loaded);
    current_ = -1;
    recent_.Add(path);
    Q_EMIT ListReplaced();
    return result;
}

void Client::ClearList() {
    // An empty list is not marked changed, so clearing it asks for no save later.
    if (!files_.IsEmpty()) {
        files_.Clear();
        files_.ListChanged = true;
    }
    Select(-1);
}

std::optional<AppError> Client::SaveList() {
    // A new list has no file yet: it waits for the name its host asks for.
    if (files_.LoadedFile.isEmpty()) return std::nullopt;
    return files_.SaveFileList(Folders());
}

// Sign-in -------------------------------------------------------------------

void Client::ForgetSignIn() {
    AccountFields account = account_;
    // Clearing the three flags makes the next SignIn redo every step.
    account.gotSecure = account.gotPHP = account.gotFileList = false;
    SetAccount(account);
}

SignInResult Client::GetSecureFTPDetails() {
    SignInResult result;
    AccountFields account = account_;
    // The login works on the copy, which is written back even on failure, so whatever the login
    // filled in before failing is kept.
    AccountLogin login(services_, *trace_);
    result.ok = login.GetSecureFTPDetails(account);
    SetAccount(account);
    if (!result.ok) {
        result.where = QStringLiteral("GetSecureFTPDetails");
        result.reason = login.LastError();
    }
    return result;
}

SignInResult Client::GetUserDetails() {
    SignInResult result;
    AccountFields account = account_;
    AccountLogin login(services_, *trace_);
    result.ok = login.GetUserDetails(account, ServiceAccount());
    result.notices = login.Notices();
    SetAccount(account);
    if (!result.ok) {
        result.where = QStringLiteral("GetUserDetails");
        result.reason = login.LastError();
    }
    return result;
}

bool Client::ReplaceConfirmed(const ConfirmReplace& confirm, SignInResult& result) {
    // The ListChanged flag is read again after the save below: only when the save has cleared it
    // does the replacement go ahead.
    if (!files_.ListChanged) return true;
    if (confirm) {
        if (confirm()) return true;
        result.listKept = true;
        return false;
    }
    // Nobody to ask: the edits go to the list's own file before it is
    // replaced; a list that could not be written (no file yet, no folders)
    // stays.
    if (auto error = SaveList()) result.notices.push_back(*error);
    if (!files_.ListChanged) return true;
    result.listKept = true;
    return false;
}

SignInResult Client::GetFileListFromServer(const ConfirmReplace& confirm) {
    SignInResult result;
    result.ok = true;
    // A step already done, or a list the user kept, returns ok true; callers tell the two apart by
    // listKept.
    if (account_.gotFileList || !ReplaceConfirmed(confirm, result)) return result;
    AccountFields account = account_;
    AccountLogin login(services_, *trace_);
    FileList fetched;
    result.ok = login.GetFileListFromServer(account, ServiceAccount(), fetched);
    SetAccount(account);
    if (!result.ok) {
        result.where = QStringLiteral("GetFileListFromServer");
        result.reason = login.LastError();
        return result;
    }
    result.notices = login.LoadErrors();
    // current_ is reset because indexes into the old list mean nothing in the fetched one.
    files_ = std::move(fetched);
    current_ = -1;
    recent_.Add(files_.LoadedFile);
    result.listReplaced = true;
    Q_EMIT ListReplaced();
    return result;
}

SignInResult Client::SignIn(const ConfirmReplace& confirm) {
    // Held for the whole sign-in, so a scheduled run asked for meanwhile waits until SignIn
    // returns.
    const Busy busy(*this);
    SignInResult result = GetSecureFTPDetails();
    if (!result.ok) return result;
    result = GetUserDetails();
    // Stops at the first failed step. The list step runs only when the folders come from the
    // administrator.
    if (!result.ok || !account_.foldersFromAdministrator) return result;
    // The user-details notices are kept ahead of the list step's, because the assignment on the
    // next line would otherwise drop them.
    std::vector<AppError> notices = std::move(result.notices);
    result = GetFileListFromServer(confirm);
    notices.insert(notices.end(), result.notices.begin(), result.notices.end());
    result.notices = std::move(notices);
    return result;
}

// Runs ----------------------------------------------------------------------

RunSummary Client::RunThroughList(int which, RunObserver& observer, RunKind kind, StartedBy by) {
    const bool planOnly = kind == RunKind::kPlan;
    ListRunHost host(files_, CurrentRunSettings());
    host.SetCurrentEntry(current_);
    // The engine's moves select entries here, and its record changes reach hosts as RecordChanged.
    host.Watch([this](int index) { Select(index); },
               [this](int index) { Q_EMIT RecordChanged(index); });
    // Set again on every run, so the engine reaches the client's version, whose error is discarded
    // here.
    engine_.CalculateNextProcessDue = [this] { CalculateNextProcessDue(); };
    RunRecorder recorder(observer, by, host.Settings().folders, kind);
    const RunSummary summary =
        planOnly ? engine_.Plan(host, recorder) : engine_.Process(which, host, recorder);
    // Only a run that took place goes to the history; a refused start leaves LastRun as it was.
    if (summary.ran) Record(recorder.Finish());
    if (planOnly || !summary.ran) return summary;
    // A "FROMDATE" record changed the choice for the files after it, as the
    // window's frame shows it afterwards.
    RunOptions options = options_;
    options.fromDateChoice = host.Settings().account.fromDateChoice;
    options.afterDate = host.Settings().account.afterDate;
    SetOptions(options);
    // Only a run of all files updates "Last:"; PlanAll has already returned above.
    if (which == RunEngine::kProcessAll) {
        Schedule schedule = schedule_;
        schedule.lastRun = host.LastRun();
        SetSchedule(schedule);
    }
    return summary;
}

void Client::Record(const RunRecord& run) {
    lastRun_ = run;
    AppendToHistory(run);
    Q_EMIT RunRecorded();
}

RunSummary Client::RunAll(RunObserver& observer, StartedBy by) {
    return RunThroughList(RunEngine::kProcessAll, observer, RunKind::kAll, by);
}

RunSummary Client::RunCurrent(RunObserver& observer) {
    return RunThroughList(RunEngine::kProcessFile, observer, RunKind::kFile, StartedBy::kButton);
}

RunSummary Client::PlanAll(RunObserver& observer, StartedBy by) {
    return RunThroughList(RunEngine::kProcessAll, observer, RunKind::kPlan, by);
}

// The user's commands -------------------------------------------------------

bool Client::RequestScheduledRun() {
    // Returns true at once when no command is open; otherwise the request is remembered for
    // EndCommand.
    if (!UserBusy()) return true;
    runWaiting_ = true;
    return false;
}

Client::Busy::Busy(Client& client) : client_(client) {
    // A counter rather than a flag, because Busy scopes nest (a UserCommand around a SignIn).
    ++client_.commands_;
}

Client::Busy::~Busy() {
    --client_.commands_;
    // Called from every scope, but it does nothing until the outermost one has ended.
    client_.EndCommand();
}

void Client::EndCommand() {
    if (UserBusy() || !runWaiting_) return;
    // Cleared before posting, so a second EndCommand cannot queue the signal twice.
    runWaiting_ = false;
    // Not inside the command's own handler: from the event loop, once it has unwound.
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT ScheduledRunDue(); }, Qt::QueuedConnection);
}

} // namespace quorvel
