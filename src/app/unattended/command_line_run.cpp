/*
 * Runs all files of a list without a window and turns the outcome into a process exit code. Exec
 * takes the run lock (not for a dry run), collects prompter messages into lastMessage and sends
 * transfer progress to a terminal on stderr. It then calls LoadSettings, SignIn, CheckFolders and
 * DryRun or RunAll in order; each returns -1 to go on or an exit code to stop. Observers handed to
 * the client print one line per file as the engine reports it: LinePrinter for a real run,
 * PlanPrinter for a dry run. The FTP connection, progress and trace are released on every path
 * after the lock check.
 */
#include "app/unattended/command_line_run.h"

#include "app/client.h"
#include "app/health/status_report.h"
#include "app/run/run_engine.h"
#include "app/run/run_lock.h"
#include "app/run/scheduler.h"
#include "app/run/terminal_progress.h"
#include "app/run/transfer_decision.h"
#include "app/unattended/plan_text.h"
#include "app/unattended/unattended_prompter.h"
#include "support/date_text.h"
#include "support/files.h"
#include "support/ini_store.h"
#include "support/log_file.h"
#include "support/program_home.h"
#include "support/terminal.h"
#include "support/texts.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace quorvel {

namespace {

QString OneLine(const QString& text) {
    // Each line break, with the whitespace around it, becomes " | ", so "Timeout\r\n  retry" gives
    // "Timeout | retry" and a message stays on one terminal or log line.
    static const QRegularExpression lineEnds(QStringLiteral("\\s*(\r\n|\n|\r)\\s*"));
    return QString(text).replace(lineEnds, QStringLiteral(" | ")).trimmed();
}

QString ShortSize(std::int64_t bytes) {
    if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" b");
    const char* units[] = {"Kb", "Mb", "Gb"};
    double value = static_cast<double>(bytes) / 1024.0;
    int unit = 0;
    // The unit index stops at 2, so anything larger stays in Gb. Example: 1,572,864 bytes / 1024 =
    // 1536.0, which is at least 1024, so it is divided again to 1.5 and printed "1.5 Mb"; 1023
    // bytes gives "1023 b".
    while (value >= 1024.0 && unit < 2) {
        value /= 1024.0;
        ++unit;
    }
    return QString::number(value, 'f', 1) + u' ' + QLatin1String(units[unit]);
}

std::int64_t SizeOf(const QString& file) {
    const QFileInfo info(file);
    // A missing file counts as 0 bytes instead of failing.
    return info.exists() ? info.size() : 0;
}

QString Counted(std::int64_t count, const char* one, const char* many) {
    // Only a count of exactly 1 takes the singular word; 0 and everything else take the plural.
    return FormatThousands(static_cast<double>(count)) + u' ' +
           QLatin1String(count == 1 ? one : many);
}

// What moved for one file, in a few words.
QString Movement(const FileRecord& record, const FileOutcome& out) {
    // A FROMDATE record moves no data; its line reports the date choice it sets, where 1 means
    // data after afterDate and any other value means new data.
    if (out.fromDateChoice) {
        return *out.fromDateChoice == 1
                   ? QStringLiteral("the records after it take data after ") + out.afterDate
                   : QStringLiteral("the records after it take new data");
    }
    QStringList parts;
    if (IsCommandRecord(record, "DIR")) parts << QStringLiteral("wrote the directory listing");
    if (out.downloaded) {
        // A negative recordsAppended means the download was not counted in records, so the size
        // written is shown instead.
        if (out.recordsAppended >= 0) {
            parts << (out.recordsAppended == 0
                          ? QStringLiteral("no new records")
                          : QStringLiteral("downloaded ") +
                                Counted(out.recordsAppended, "new record", "new records"));
        } else {
            parts << QStringLiteral("downloaded ") + ShortSize(out.bytesWritten);
        }
    }
    if (out.uploaded) {
        // An empty uploadedFile and an only-new-data record without zip both print the same note.
        parts << (out.uploadedFile.isEmpty() ||
                          (record.MethodID == kMethodOnlyNewData && record.Zip == 0)
                      ? QStringLiteral("uploaded nothing (new records are not sent)")
                      : QStringLiteral("uploaded ") + ShortSize(SizeOf(out.uploadedFile)));
    }
    return parts.isEmpty() ? QStringLiteral("nothing to do") : parts.join(QStringLiteral(", "));
}

QString NameOf(const FileRecord& record) {
    return record.Name.isEmpty() ? record.FileName : record.Name;
}

// Prints one line per file as the engine walks the list.
class LinePrinter : public RunObserver {
public:
    LinePrinter(QTextStream& out, bool quiet) : out_(out), quiet_(quiet) {}

    void FilesBegin(int activeCount) override { total_ = activeCount; }
    void FileBegins(int number, const FileRecord&) override { number_ = number; }
    void FileEnds(const FileRecord& record, const FileOutcome& out) override {
        // In quiet mode a successful file prints nothing, so only failures reach standard output.
        if (out.ok && quiet_) return;
        QString what;
        if (out.ok) {
            what = Movement(record, out);
        } else {
            const QString reason =
                out.reason.isEmpty() ? QStringLiteral("no reason given") : out.reason;
            what = QStringLiteral("failed: ") + OneLine(reason);
        }
        // number_ and total_ come from FileBegins and FilesBegin, so they must arrive before
        // FileEnds; total_ counts active files only, as in "[2/7]".
        out_ << QStringLiteral("[%1/%2] ").arg(number_).arg(total_) << NameOf(record) << ": "
             << what << Qt::endl;
    }

private:
    QTextStream& out_;
    bool quiet_;
    int total_ = 0;
    int number_ = 0;
};

// The web-data object's status texts and traces are for a window; the run
// reports by its own lines.
class NoTrace : public TraceView {
public:
    // Both are left empty, so the client's window-style status texts are dropped during a
    // command-line run.
    void AddTrace(const QString&) override {}
    void ShowStatus(const QString&) override {}
};

// Prints the decision for each record of a dry run.
class PlanPrinter : public RunObserver {
public:
    PlanPrinter(QTextStream& out, const Client& client) : out_(out), client_(client) {}

    void FilesBegin(int activeCount) override {
        total_ = activeCount;
        // The choice in force at the start; a "FROMDATE" record changes it
        // for the records after it.
        account_ = client_.ServiceAccount();
    }
    void FileBegins(int number, const FileRecord&) override { number_ = number; }
    void FileEnds(const FileRecord& record, const FileOutcome& out) override {
        // A record without a plan prints no line.
        if (!out.plan) return;
        out_ << QStringLiteral("[%1/%2] ").arg(number_).arg(total_) << NameOf(record) << ": "
             << DescribePlan(record, *out.plan, account_) << Qt::endl;
        // The FROMDATE record's own line is described with the choice in force before it; the new
        // choice applies from the next record on.
        if (out.fromDateChoice) {
            account_.fromDateChoice = *out.fromDateChoice;
            account_.afterDate = out.afterDate;
        }
    }

private:
    QTextStream& out_;
    const Client& client_;
    AccountSettings account_;
    int total_ = 0;
    int number_ = 0;
};

} // namespace

int CommandLineRun::CouldNotStart(const QString& why) {
    err_ << "quorvel --run-all: " << OneLine(why) << Qt::endl;
    WriteLogFile(QStringLiteral("Run of all files from the command line could not start: ") +
                 OneLine(why));
    // Every start-up failure shares this exit code; the reason goes both to standard error and to
    // the log.
    return kCouldNotStart;
}

int CommandLineRun::Exec() {
    Client& client = client_;
    NoTrace trace;
    client.SetTrace(&trace);
    RunLock& lock = client.Lock();
    // A dry run moves and writes nothing, so it goes ahead without the lock even while another run
    // holds it.
    if (!options_.dryRun && !lock.TryAcquire()) {
        const QString holder = lock.Holder();
        err_ << "quorvel --run-all: another run holds the run lock " << lock.Path()
             << (holder.isEmpty() ? QString() : QStringLiteral(" (") + holder + u')') << Qt::endl;
        // The trace is detached before returning because `trace` lives in this stack frame.
        client.SetTrace(nullptr);
        return kLockHeld;
    }
    QString lastMessage;
    // Only an UnattendedPrompter reports messages. The lambda holds lastMessage by reference, so
    // it carries the latest message when CheckFolders reads it.
    if (auto* prompter = dynamic_cast<UnattendedPrompter*>(&CurrentPrompter()))
        prompter->SetWatcher([&lastMessage](const QString& message) { lastMessage = message; });
    // A person at a terminal sees a long transfer move; a log never does.
    QTextStream progressOut(stderr);
    TerminalProgress progress(progressOut);
    // progress lives on the stack and is detached below, before it goes out of scope.
    if (IsTerminal(stderr)) client.Services().SetTransferProgress(&progress);
    LocalSettings settings(ProgramHome::SettingsFile());
    // Each step runs only while code is still -1; the first non-negative code skips the rest but
    // still reaches the clean-up below.
    int code = LoadSettings(client, settings);
    if (code < 0) code = SignIn(client);
    if (code < 0) code = CheckFolders(client, lastMessage);
    if (code < 0) code = options_.dryRun ? DryRun(client) : RunAll(client, settings);
    client.Services().CloseFtp();
    client.Services().SetTransferProgress(nullptr);
    client.SetTrace(nullptr);
    return code;
}

int CommandLineRun::LoadSettings(Client& client, const LocalSettings& settings) {
    if (const auto error = client.LoadSettings(settings))
        return CouldNotStart(QStringLiteral("The settings in %1 cannot be read: %2 (%3)")
                                 .arg(settings.Path(), error->description, error->where));
    const AccountFields& account = client.Account();
    if (account.cfgUrl.isEmpty())
        return CouldNotStart(QStringLiteral("No configuration file address (CFG_URL) in %1: log "
                                            "in once from the window, or set it there")
                                 .arg(settings.Path()));
    // The window may have moved the password into the desktop's secret store,
    // which a run from cron cannot reach: say so rather than "Login failed".
    if (account.password.isEmpty())
        return CouldNotStart(QStringLiteral("No password for user %1: neither %2 nor a secret "
                                            "store that answers here holds one (run inside the "
                                            "desktop session, or set Password in %2)")
                                 .arg(account.userId, settings.Path()));
    return -1;
}

int CommandLineRun::SignIn(Client& client) {
    // The user's own list is the one the window saved last.
    const bool ownList = !client.Account().foldersFromAdministrator;
    const SignInResult result = client.SignIn();
    for (const AppError& notice : result.notices)
        err_ << "quorvel --run-all: " << OneLine(notice.description) << Qt::endl;
    const AccountFields& account = client.Account();
    // result.where tells which step failed, so a failed configuration fetch, a refused login and
    // any other failure each get their own message.
    if (result.where == QLatin1String("GetSecureFTPDetails"))
        return CouldNotStart(QStringLiteral("Could not get details from: ") + account.cfgUrl +
                             QStringLiteral(" (") + result.reason + u')');
    if (result.where == QLatin1String("GetUserDetails"))
        return CouldNotStart(QStringLiteral("Login failed: ") + result.reason);
    if (!result.ok)
        return CouldNotStart(QStringLiteral("Could not get the file list from ") +
                             FileListAddress(account.httpServer, account.userFolder) +
                             QStringLiteral(": ") + result.reason);
    // A list kept by the administrator needs no local file; the user's own list must exist and is
    // opened from LoadedFile.
    if (!ownList) return -1;
    const QString file = client.Files().LoadedFile;
    if (!FileExists(file))
        return CouldNotStart(QStringLiteral("No file list: ") + file +
                             QStringLiteral(" does not exist"));
    const ListLoadResult loaded = client.OpenList(file);
    // Read errors are printed even when the list loads, so partial problems still reach standard
    // error.
    for (const AppError& error : loaded.errors)
        err_ << "quorvel --run-all: " << OneLine(error.description) << Qt::endl;
    if (!loaded.ok) return CouldNotStart(QStringLiteral("The file list cannot be read"));
    return -1;
}

int CommandLineRun::CheckFolders(Client& client, const QString& lastMessage) {
    const LocationFolders folders = client.Folders();
    if (CheckDataFolders(folders)) return -1;
    // The last prompter message, if any, is appended in brackets after the two folders.
    return CouldNotStart(
        QStringLiteral("The folders cannot be used: ") + folders.application +
        QStringLiteral(", ") + folders.data +
        (lastMessage.isEmpty() ? QString() : QStringLiteral(" (") + lastMessage + u')'));
}

int CommandLineRun::DryRun(Client& client) {
    PlanPrinter printer(out_, client);
    const RunSummary summary = client.PlanAll(printer);
    // The dry run exits with kAllDone whatever its plans say.
    out_ << QStringLiteral("Dry run: %1 file(s), nothing moved").arg(summary.processed) << Qt::endl;
    return kAllDone;
}

int CommandLineRun::RunAll(Client& client, LocalSettings& settings) {
    WriteLogFile(QStringLiteral("Run of all files from the command line: ") +
                 client.Files().LoadedFile);
    LinePrinter printer(out_, options_.quiet);
    const RunSummary summary = client.RunAll(printer, StartedBy::kCommandLine);
    // The engine reports its own lock conflict through summary.lockHeld and gets the same exit
    // code as in Exec.
    if (summary.lockHeld) return kLockHeld;
    if (!summary.ran) return CouldNotStart(QStringLiteral("The folders cannot be used"));
    // The schedule is saved after every run that started, failures or not; a failed save alone is
    // enough to make the exit code kSomeFailed.
    const bool saved = client.SaveSchedule(settings);
    if (!saved) err_ << "quorvel --run-all: " << settings.LastError() << Qt::endl;
    // For example, processed 7 and failed 2 gives "Processed 7 file(s): 5 succeeded, 2 failed" and
    // exit code 1.
    const QString result = QStringLiteral("Processed %1 file(s): %2 succeeded, %3 failed")
                               .arg(summary.processed)
                               .arg(summary.processed - summary.failed)
                               .arg(summary.failed);
    if (!options_.quiet) out_ << result << Qt::endl;
    // Stations that sent nothing for the alert age, whatever the run's result.
    for (const QString& line : client.LastRun() ? SilentLines(*client.LastRun()) : QStringList()) {
        // These lines print even in quiet mode.
        out_ << line << Qt::endl;
        WriteLogFile(line);
    }
    WriteLogFile(QStringLiteral("Run of all files from the command line ended. ") + result);
    return summary.failed > 0 || !saved ? kSomeFailed : kAllDone;
}

} // namespace quorvel
