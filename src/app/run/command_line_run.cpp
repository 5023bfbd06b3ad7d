/*
 * Runs every active file of the list without a window, for --run-all. Exec takes the run lock,
 * loads the settings, logs in, and gets the file list from the server or from a local file. After
 * checking the folders it either prints a plan for each file or hands the list to RunEngine, with
 * a LinePrinter that writes one line per file. Messages from the prompter are caught into
 * lastMessage, which LinePrinter reads by reference to explain failures that gave no reason. After
 * a real run the last and next run times are saved, and the exit code tells whether all was done,
 * some files failed, the lock was held or the run could not start.
 */
#include "app/run/command_line_run.h"

#include "app/account_login.h"
#include "app/app_services.h"
#include "app/app_settings.h"
#include "app/file_list.h"
#include "app/run/list_run_host.h"
#include "app/run/plan_text.h"
#include "app/run/run_engine.h"
#include "app/run/run_lock.h"
#include "app/run/scheduler.h"
#include "app/run/terminal_progress.h"
#include "app/run/transfer_decision.h"
#include "app/run/unattended_prompter.h"
#include "support/date_text.h"
#include "support/files.h"
#include "support/ini_store.h"
#include "support/log_file.h"
#include "support/program_home.h"
#include "support/terminal.h"
#include "support/texts.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace quorvel {

namespace {

QString OneLine(const QString& text) {
    // Every line break, with the blanks around it, becomes one " | ". Example: "a\n  b" becomes "a
    // | b".
    static const QRegularExpression lineEnds(QStringLiteral("\\s*(\r\n|\n|\r)\\s*"));
    return QString(text).replace(lineEnds, QStringLiteral(" | ")).trimmed();
}

QString ShortSize(std::int64_t bytes) {
    if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" b");
    const char* units[] = {"Kb", "Mb", "Gb"};
    double value = static_cast<double>(bytes) / 1024.0;
    int unit = 0;
    // Divides by 1024 until the value is under 1024, stopping at Gb. Example: 1536 bytes gives
    // "1.5 Kb".
    while (value >= 1024.0 && unit < 2) {
        value /= 1024.0;
        ++unit;
    }
    return QString::number(value, 'f', 1) + u' ' + QLatin1String(units[unit]);
}

std::int64_t SizeOf(const QString& file) {
    const QFileInfo info(file);
    // A missing file counts as 0 bytes.
    return info.exists() ? info.size() : 0;
}

// Lines that end in the part of the file from offset on.
std::int64_t LinesFrom(const QString& file, std::int64_t offset) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || !in.seek(offset)) return 0;
    std::int64_t lines = 0;
    char previous = '\0';
    while (!in.atEnd()) {
        const QByteArray block = in.read(256 * 1024);
        for (const char c : block) {
            // A \n ends a line, and so does a \r that is not followed by \n, so \r\n counts once.
            // previous carries over between blocks, so a \r\n split across two reads still counts
            // once. Example: "a\r\nb\rc\r" counts the \n, the \r before c, and the last \r at the
            // end, giving 3.
            if (c == '\n' || (previous == '\r' && c != '\n')) ++lines;
            previous = c;
        }
    }
    return lines + (previous == '\r' ? 1 : 0);
}

QString Counted(std::int64_t count, const char* one, const char* many) {
    // The singular word is used only for a count of exactly 1.
    return FormatThousands(static_cast<double>(count)) + u' ' +
           QLatin1String(count == 1 ? one : many);
}

// What moved for one file, in a few words.
QString Movement(const FileRecord& record, const FileOutcome& out) {
    // An outcome with a date choice comes from a record that sets the dates for the records after
    // it. Choice 1 names the date, and any other choice means new data.
    if (out.fromDateChoice) {
        return *out.fromDateChoice == 1
                   ? QStringLiteral("the records after it take data after ") + out.afterDate
                   : QStringLiteral("the records after it take new data");
    }
    QStringList parts;
    if (IsCommandRecord(record, "DIR")) parts << QStringLiteral("wrote the directory listing");
    if (out.downloaded) {
        const std::int64_t now = SizeOf(out.downloadedFile);
        if (out.newRecords) {
            // A file without dates is replaced, not appended to.
            const std::int64_t from =
                out.sizeBefore >= 0 && now >= out.sizeBefore ? out.sizeBefore : 0;
            const std::int64_t lines = LinesFrom(out.downloadedFile, from);
            parts << (lines == 0 ? QStringLiteral("no new records")
                                 : QStringLiteral("downloaded ") +
                                       Counted(lines, "new record", "new records"));
        } else {
            parts << QStringLiteral("downloaded ") + ShortSize(now);
        }
    }
    if (out.uploaded) {
        // No upload is reported when no file was named, or when the record sends only new data
        // without zipping.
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
    // lastMessage is the caller's string and is watched from the prompter; the printer keeps a
    // reference to it, so the string has to outlive the printer.
    LinePrinter(QTextStream& out, bool quiet, const QString& lastMessage)
        : out_(out), quiet_(quiet), lastMessage_(lastMessage) {}

    void FilesBegin(int activeCount) override { total_ = activeCount; }
    void FileBegins(int number, const FileRecord&) override {
        number_ = number;
        // A copy of the last message taken at each file's start lets FileEnds tell whether this
        // file produced a message of its own.
        messageBefore_ = lastMessage_;
    }
    void FileEnds(const FileRecord& record, const FileOutcome& out) override {
        // quiet leaves out the lines of files that worked, so only failures are printed.
        if (out.ok && quiet_) return;
        QString what;
        if (out.ok) {
            what = Movement(record, out);
        } else {
            // A failure that gave no reason of its own has shown one in a box.
            const QString reason = !out.reason.isEmpty() ? out.reason
                                   : lastMessage_ != messageBefore_
                                       ? lastMessage_
                                       : QStringLiteral("no reason given");
            what = QStringLiteral("failed: ") + OneLine(reason);
        }
        // Example: the third of 12 active files prints "[3/12] Site: " and then the movement or
        // the failure.
        out_ << QStringLiteral("[%1/%2] ").arg(number_).arg(total_) << NameOf(record) << ": "
             << what << Qt::endl;
    }

private:
    QTextStream& out_;
    bool quiet_;
    const QString& lastMessage_;
    QString messageBefore_;
    int total_ = 0;
    int number_ = 0;
};

// The web-data object's status texts and traces are for a window; the run
// reports by its own lines.
class NoTrace : public TraceView {
public:
    void AddTrace(const QString&) override {}
    void ShowStatus(const QString&) override {}
};

LocationFolders FoldersOf(const AccountFields& f) {
    LocationFolders folders;
    folders.application = f.applicationFolder;
    folders.data = f.dataFolder;
    folders.user = f.userFolder;
    folders.userCurrent = f.userCurrentFolder;
    folders.web = f.webFolder;
    return folders;
}

AccountFields FieldsOf(const AppSettings& s) {
    AccountFields f;
    f.cfgUrl = s.cfgUrl;
    f.userId = s.userId;
    f.password = s.password;
    f.applicationFolder = s.applicationFolder;
    f.dataFolder = s.dataFolder;
    // Only a getLocalFolders of 1 makes Exec fetch the file list from the server; any other value
    // uses the local list file.
    f.foldersFromAdministrator = s.getLocalFolders == 1;
    return f;
}

AccountSettings BaseAccount(const AppSettings& s) {
    AccountSettings a;
    // A whichdates of 1 gives choice 1; every other value gives 0.
    a.fromDateChoice = s.whichdates == 1 ? 1 : 0;
    a.afterDate = s.afterDate;
    return a;
}

void DryRun(FileList& list, RunSettings settings, RunServices& services, QTextStream& out) {
    NoTrace trace;
    // Errors are dropped here, since the plan text printed for each file is the whole report of a
    // dry run.
    FileProcessor processor(services, trace, [](const AppError&) {});
    int total = 0;
    for (const FileRecord& record : list.Records())
        total += record.Active != 0 ? 1 : 0;
    int number = 0;
    for (int i = 0; i < list.Count(); ++i) {
        const FileRecord record = AsShownInFields(list.At(i));
        if (record.Active == 0) continue;
        const FilePlan plan = processor.Plan(record, settings);
        out << QStringLiteral("[%1/%2] ").arg(++number).arg(total) << NameOf(record) << ": "
            << DescribePlan(record, plan, settings.account) << Qt::endl;
        // A FROMDATE plan changes the dates used by the records after it, as a real run would. A
        // file name that is a date gives choice 1 after that date, and anything else gives choice
        // 0. settings is a copy, so the caller's run settings stay as they were.
        if (plan.kind == FilePlan::kFromDate) {
            settings.account.fromDateChoice = IsDateText(record.FileName) ? 1 : 0;
            settings.account.afterDate = record.FileName;
        }
    }
    out << QStringLiteral("Dry run: %1 file(s), nothing moved").arg(total) << Qt::endl;
}

} // namespace

int CommandLineRun::CouldNotStart(const QString& why) {
    err_ << "quorvel --run-all: " << OneLine(why) << Qt::endl;
    WriteLogFile(QStringLiteral("Run of all files from the command line could not start: ") +
                 OneLine(why));
    // Each failure to start goes both to err and to the program log, and gives the same exit code.
    return kCouldNotStart;
}

int CommandLineRun::Exec() {
    RunLock lock;
    // A dry run does not take the lock, so it can be made while another run holds it.
    if (!options_.dryRun && !lock.TryAcquire()) {
        const QString holder = lock.Holder();
        err_ << "quorvel --run-all: another run holds the run lock " << lock.Path()
             << (holder.isEmpty() ? QString() : QStringLiteral(" (") + holder + u')') << Qt::endl;
        return kLockHeld;
    }
    QString lastMessage;
    // Only an UnattendedPrompter is watched. Its messages land in lastMessage, which later adds a
    // reason to the folder check and to failed files.
    if (auto* prompter = dynamic_cast<UnattendedPrompter*>(&CurrentPrompter()))
        prompter->SetWatcher([&lastMessage](const QString& message) { lastMessage = message; });

    LocalSettings settings(ProgramHome::SettingsFile());
    AppSettings values;
    if (const auto error = values.Load(settings))
        return CouldNotStart(QStringLiteral("The settings in %1 cannot be read: %2 (%3)")
                                 .arg(settings.Path(), error->description, error->where));
    if (values.cfgUrl.isEmpty())
        return CouldNotStart(QStringLiteral("No configuration file address (CFG_URL) in %1: log "
                                            "in once from the window, or set it there")
                                 .arg(settings.Path()));

    // The window may have moved the password into the desktop's secret store,
    // which a run from cron cannot reach: say so rather than "Login failed".
    if (values.password.isEmpty())
        return CouldNotStart(QStringLiteral("No password for user %1: neither %2 nor a secret "
                                            "store that answers here holds one (run inside the "
                                            "desktop session, or set Password in %2)")
                                 .arg(values.userId, settings.Path()));

    NoTrace trace;
    AppServices services;
    // A person at a terminal sees a long transfer move; a log never does.
    QTextStream progressOut(stderr);
    TerminalProgress progress(progressOut);
    // The progress writes to stderr, so stdout keeps only the lines for each file and the summary.
    services.SetViews(&trace, nullptr, IsTerminal(stderr) ? &progress : nullptr);
    AccountFields fields = FieldsOf(values);
    const AccountSettings base = BaseAccount(values);
    AccountLogin login(services, trace);
    // The details from the configuration address come first; the login and the file list need
    // them.
    if (!login.GetSecureFTPDetails(fields))
        return CouldNotStart(QStringLiteral("Could not get details from: ") + fields.cfgUrl +
                             QStringLiteral(" (") + login.LastError() + u')');
    if (!login.GetUserDetails(fields, base))
        return CouldNotStart(QStringLiteral("Login failed: ") + login.LastError());

    FileList list;
    if (fields.foldersFromAdministrator) {
        if (!login.GetFileListFromServer(fields, base, list))
            return CouldNotStart(QStringLiteral("Could not get the file list from ") +
                                 FileListAddress(fields.httpServer, fields.userFolder) +
                                 QStringLiteral(": ") + login.LastError());
        // Errors from loading the list are printed, but the run goes on with the list that was
        // loaded.
        for (const AppError& error : login.LoadErrors())
            err_ << "quorvel --run-all: " << OneLine(error.description) << Qt::endl;
    } else {
        if (!FileExists(values.loadedFile))
            return CouldNotStart(QStringLiteral("No file list: ") + values.loadedFile +
                                 QStringLiteral(" does not exist"));
        const ListLoadResult loaded = list.LoadDataFile(values.loadedFile);
        for (const AppError& error : loaded.errors)
            err_ << "quorvel --run-all: " << OneLine(error.description) << Qt::endl;
        // The errors are printed even when the list loads; only a list that cannot be read at all
        // stops the run.
        if (!loaded.ok) return CouldNotStart(QStringLiteral("The file list cannot be read"));
    }

    RunSettings run;
    run.folders = FoldersOf(fields);
    run.account = WithAccount(base, fields);
    run.downloadOnly = values.downloadOnly != 0;
    // The folders are checked before the dry run branch, so a dry run fails on folders that cannot
    // be used just as a real run does.
    if (!CheckDataFolders(run.folders))
        return CouldNotStart(
            QStringLiteral("The folders cannot be used: ") + run.folders.application +
            QStringLiteral(", ") + run.folders.data +
            (lastMessage.isEmpty() ? QString() : QStringLiteral(" (") + lastMessage + u')'));

    if (options_.dryRun) {
        DryRun(list, run, services, out_);
        // The FTP connection is closed before returning, on the dry path as on the real one.
        services.CloseFtp();
        return kAllDone;
    }

    WriteLogFile(QStringLiteral("Run of all files from the command line: ") + list.LoadedFile);
    RunEngine engine(services, trace);
    engine.SetRunLock(&lock);
    QString nextDue = values.nextDownloadDue;
    // Only a due or manual label replaces nextDue; other kinds keep the value loaded from the
    // settings.
    engine.CalculateNextProcessDue = [&] {
        const DueLabels labels =
            CalculateNextProcessDue(values.automatic == 1, values.interval, NowValue());
        if (labels.kind == DueLabels::kDue || labels.kind == DueLabels::kManual)
            nextDue = labels.next;
    };
    ListRunHost host(list, run);
    // The printer shares lastMessage by reference, so prompter messages from during the run reach
    // its failure lines.
    LinePrinter printer(out_, options_.quiet, lastMessage);
    const RunSummary summary = engine.Process(RunEngine::kProcessAll, host, printer);
    services.CloseFtp();
    // A held lock and a run that did not start both return without saving the run times.
    if (summary.lockHeld) return kLockHeld;
    if (!summary.ran) return CouldNotStart(QStringLiteral("The folders cannot be used"));

    // The && means NextDownloadDue is saved only if LastDownload was saved.
    const bool saved = settings.SaveLocalSetting(QStringLiteral("LastDownload"), host.LastRun()) &&
                       settings.SaveLocalSetting(QStringLiteral("NextDownloadDue"), nextDue);
    if (!saved) err_ << "quorvel --run-all: " << settings.LastError() << Qt::endl;
    const QString result = QStringLiteral("Processed %1 file(s): %2 succeeded, %3 failed")
                               .arg(summary.processed)
                               .arg(summary.processed - summary.failed)
                               .arg(summary.failed);
    if (!options_.quiet) out_ << result << Qt::endl;
    WriteLogFile(QStringLiteral("Run of all files from the command line ended. ") + result);
    // A failed save of the run times also gives kSomeFailed, even when every file worked.
    return summary.failed > 0 || !saved ? kSomeFailed : kAllDone;
}

} // namespace quorvel
