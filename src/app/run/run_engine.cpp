/*
 * Drives runs of the file list through a RunHost and reports them to a RunObserver. Process and
 * Plan refuse to start while busy_ is set, set planOnly_, and share Run, which takes the run lock
 * (none when planning), checks the data folders and then works through all entries or only the
 * current one. ProcessFile hands each record to the FileProcessor: PlanOutcome when planning,
 * Process under an exception guard otherwise. It then feeds the outcome back to the host. Cancel
 * and RequestStop only set cancelRequested_, which the loop checks between files.
 */
#include "app/run/run_engine.h"

#include "app/run/run_lock.h"
#include "app/run/run_prompter.h"
#include "app/run/transfer_decision.h"
#include "support/attended_scope.h"
#include "support/date_value.h"
#include "support/retry_policy.h"
#include "transfer/partial_download.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <exception>

namespace quorvel {

namespace {

// Lets the window (or whoever runs an event loop) handle "Cancel" and paint.
void PumpEvents() {
    // processEvents needs an application object, so without one, as in a bare test, pumping does
    // nothing.
    if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
}

} // namespace

RunEngine::RunEngine(RunServices& services, TraceView& status)
    : services_(services), status_(status),
      processor_(services, status, [this](const AppError& error) { ShowError(error); }) {}

void RunEngine::Cancel() {
    cancelRequested_ = true;
    services_.Cancel();
}

void RunEngine::ShowError(const AppError& error) {
    CurrentPrompter().MyMsgBox(ErrorBoxText(error), kButtonsOk | kIconExclamation);
}

RunSummary RunEngine::Process(int which, RunHost& host, RunObserver& observer) {
    if (busy_) return {};
    planOnly_ = false;
    return Run(which, host, observer);
}

RunSummary RunEngine::Plan(RunHost& host, RunObserver& observer) {
    if (busy_) return {};
    planOnly_ = true;
    // The guard resets planOnly_ whichever return Run takes.
    const auto done = qScopeGuard([this] { planOnly_ = false; });
    return Run(kProcessAll, host, observer);
}

RunSummary RunEngine::Run(int which, RunHost& host, RunObserver& observer) {
    RunSummary summary;
    // Planning passes no lock. When the lock is not held, the run returns before busy_ is set or
    // the observer hears anything.
    const RunLockHold lock(planOnly_ ? nullptr : runLock_);
    if (!lock.Held()) {
        summary.lockHeld = true;
        return summary;
    }
    BusyGuard pointer(CurrentBusyPointer());
    RunPromptScope prompts([&observer] { observer.MessageShown(); });
    busy_ = true;
    cancelRequested_ = false;
    lastErrorText_.clear();
    // Each run, of all files or of one, has its own retry budget: a link that
    // was bad in the last one may be good now. A person who started the run
    // and waits for it learns of a dead server within seconds.
    RunRetryBudget::BeginRun(PersonAttends() ? RetryPolicy::Watched() : RetryPolicy{});
    // From here on, every return, the folder-check failure included, clears busy_ and tells the
    // observer.
    const auto idle = qScopeGuard([&] {
        busy_ = false;
        observer.BusyChanged(false);
    });
    observer.BusyChanged(true);
    if (!CheckDataFolders(host.Settings().folders)) return summary;
    summary.ran = true;
    if (which == kProcessAll) {
        ProcessAllFiles(host, observer, summary);
        // Planning stops before "Last:" is stamped and before the next due time is worked out.
        if (planOnly_) return summary;
        host.StampLastRun(FormatDate(NowValue(), QString::fromLatin1(kPatternLong)));
        if (CalculateNextProcessDue) CalculateNextProcessDue();
    } else if (which == kProcessFile) {
        const int index = host.CurrentEntry();
        // With no current entry (-1) the run counts as ran but processes nothing.
        if (index >= 0) {
            const FileRecord record = AsShownInFields(host.BeginFile(index));
            ++summary.processed;
            ProcessFile(host, observer, index, record, summary);
        }
    }
    summary.cancelled = cancelRequested_;
    return summary;
}

void RunEngine::ProcessAllFiles(RunHost& host, RunObserver& observer, RunSummary& summary) {
    downloadTargets_.clear();
    observer.FilesBegin(host.ActiveCount());
    for (int i = 0; i < host.EntryCount(); ++i) {
        const FileRecord record = AsShownInFields(host.BeginFile(i));
        if (record.Active != 0) {
            ++summary.processed;
            observer.FileBegins(summary.processed, record);
            // A failed file asks "Continue ?" only when no cancel is pending; answering No sets
            // the cancel flag, so the loop breaks right after pumping events.
            if (!ProcessFile(host, observer, i, record, summary) && !cancelRequested_ &&
                CurrentPrompter().MyMsgBox(QStringLiteral("Continue ?"),
                                           kButtonsYesNo | kIconQuestion) == kAnswerNo)
                cancelRequested_ = true;
        }
        // Events are pumped after every entry, inactive ones too, so a Cancel click is seen
        // between files.
        PumpEvents();
        if (cancelRequested_) break;
    }
    if (!planOnly_) {
        // What a broken download kept for a record no longer on the list would
        // otherwise wait out its days; a stopped run has not seen every record.
        if (!cancelRequested_) PartialDownload::RemoveOrphans(downloadTargets_);
        if (const auto error = host.SaveFileList()) ShowError(*error);
    }
    observer.FilesEnd(summary.processed);
    if (!planOnly_)
        status_.ShowStatus(QStringLiteral("Processed %1 file(s)").arg(summary.processed));
}

bool RunEngine::ProcessFile(RunHost& host, RunObserver& observer, int index,
                            const FileRecord& record, RunSummary& summary) {
    const RunSettings settings = host.Settings();
    services_.Configure(settings.account);
    const FileOutcome out =
        planOnly_ ? processor_.PlanOutcome(record, settings) : ProcessGuarded(record, settings);
    // Only whole-file downloads are collected, since they form the list handed to RemoveOrphans at
    // the end of a run of all files.
    if (!out.downloadedFile.isEmpty() && !out.newRecords) downloadTargets_ << out.downloadedFile;
    // The choice is stored before EndFile, and the settings are read again for each file, so the
    // records after a "FROMDATE" record run with the new choice.
    if (out.fromDateChoice) host.SetFromDate(*out.fromDateChoice, out.afterDate);
    host.EndFile(index, out.record);
    observer.FileEnds(record, out);
    if (out.ok) return true;
    ++summary.failed;
    // Each failure overwrites the text, so only the latest reason is kept.
    lastErrorText_ = out.reason;
    if (cancelRequested_) {
        // The user stopped the run; the file's failure is no news to ask about.
        status_.AddTrace(QStringLiteral("Cancelled: ") + record.Name + QStringLiteral(": ") +
                         out.reason);
    } else if (out.showReason) {
        // A reason the failing step has already shown (showReason false) gets no second box.
        CurrentPrompter().MyMsgBox(out.reason, kButtonsOk);
    }
    return false;
}

FileOutcome RunEngine::ProcessGuarded(const FileRecord& record, const RunSettings& settings) {
    try {
        return processor_.Process(record, settings);
    } catch (const std::exception& error) {
        FileOutcome out;
        out.record = record;
        out.ok = false;
        out.showReason = false;
        // The exception becomes a failed outcome with the unchanged record, shown once through
        // ShowError; showReason is false so that ProcessFile does not show it again.
        out.reason = QString::fromLocal8Bit(error.what());
        ShowError({out.reason, QStringLiteral("ProcessFile")});
        return out;
    }
}

} // namespace quorvel
