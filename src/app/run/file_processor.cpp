/*
 * Carries one file record of a run from its paths to its transfers. Locate checks the user
 * folders, picks out the "FROMDATE" and "DIR" command records and builds the local and service
 * paths. Decide gathers the facts (whether the local file exists, the list and local dates, and,
 * when the rules need it, whether the service has the file) and asks DecideTransfers for a plan.
 * Process runs Locate, handles each plan kind, then runs Decide, a download and an upload, and
 * stops when the download fails. Plan and PlanOutcome stop after the decision, and failures go
 * into the FileOutcome through Fail.
 */
#include "app/run/file_processor.h"

#include "app/run/directory_listing.h"
#include "app/run/transfer_decision.h"
#include "support/date_text.h"
#include "support/files.h"
#include "transfer/zip_codes.h"
#include "transfer/zip_steps.h"

#include <QFileInfo>

namespace quorvel {

namespace {

// Copies the run's folders and swaps in the record's own folder as "other", so each record's paths
// resolve against its folder while the rest stay shared.
LocationFolders FoldersFor(const RunSettings& settings, const FileRecord& record) {
    LocationFolders folders = settings.folders;
    folders.other = record.Folder;
    return folders;
}

} // namespace

bool IsCommandRecord(const FileRecord& record, const char* word) {
    return record.Name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

FileProcessor::FileProcessor(RunServices& services, TraceView& trace,
                             std::function<void(const AppError&)> report)
    : services_(services), trace_(trace), report_(std::move(report)) {}

// Returns false so that Download and Upload can record a failure and return in one statement.
bool FileProcessor::Fail(FileOutcome& out, const QString& reason) {
    out.ok = false;
    out.reason = reason;
    return false;
}

FilePlan FileProcessor::Locate(const FileRecord& record, const RunSettings& settings) const {
    FilePlan p;
    const LocationFolders folders = FoldersFor(settings, record);
    // The folder check comes first, so a record whose folders could not be made stops here before
    // even a command word is recognised.
    if (!CheckUserFolders(folders)) {
        p.kind = FilePlan::kNoUserFolders;
        return p;
    }
    if (IsCommandRecord(record, "FROMDATE")) {
        p.kind = FilePlan::kFromDate;
        return p;
    }
    // Both paths are built for every record that gets this far, "DIR" included; when both are
    // refused, the local path's refusal is the one kept.
    const LocationPath local = ProcessFilename(folders, record.FileName, record.UserLocationID,
                                               record.AdminLocationID, false, kOnThisPc);
    const LocationPath remote = ProcessFilename(folders, record.FileName, record.UserLocationID,
                                                record.AdminLocationID, false, kAtService);
    if (!local.ok() || !remote.ok()) {
        p.kind = FilePlan::kRefused;
        p.refusal = local.ok() ? remote.refusal : local.refusal;
        return p;
    }
    // A "DIR" record keeps its paths, because its listing is written at the local path and then
    // goes through the same decision as any file; every other record stays kTransfer.
    if (IsCommandRecord(record, "DIR")) p.kind = FilePlan::kDirectory;
    p.local = local.path;
    p.remote = remote.path;
    return p;
}

void FileProcessor::Decide(FilePlan& p, const FileRecord& record, const RunSettings& settings) {
    const TransferRules rules = RulesOf(record);
    p.facts.downloadOnly = settings.downloadOnly;
    p.facts.localExists = FileExists(p.local);
    p.facts.listDay = DayFromText(record.FileDate);
    p.facts.localDay = DayFromText(record.FileDateLocal);
    // The service is asked only when the rules need it, otherwise remoteExists keeps its default;
    // for a zip record the name asked about is the zip name of the remote path.
    if (NeedsRemoteCheck(rules, settings.downloadOnly)) {
        p.facts.remoteExists =
            services_.WholeFiles().RemoteFileExists(rules.zip ? ZipFileName(p.remote) : p.remote);
    }
    p.plan = DecideTransfers(rules, p.facts);
}

FilePlan FileProcessor::Plan(const FileRecord& record, const RunSettings& settings) {
    FilePlan p = Locate(record, settings);
    // Only kTransfer and kDirectory plans get facts and a transfer plan; the other kinds come back
    // as Locate left them.
    if (p.kind == FilePlan::kTransfer || p.kind == FilePlan::kDirectory)
        Decide(p, record, settings);
    return p;
}

FileOutcome FileProcessor::PlanOutcome(const FileRecord& record, const RunSettings& settings) {
    FileOutcome out;
    out.record = record;
    out.plan = Plan(record, settings);
    if (out.plan->kind == FilePlan::kFromDate) {
        // The choice is 1 when the record's file name is a date text and 0 otherwise; the name
        // itself goes along as afterDate for the records that follow.
        out.fromDateChoice = IsDateText(record.FileName) ? 1 : 0;
        out.afterDate = record.FileName;
    }
    return out;
}

FileOutcome FileProcessor::Process(const FileRecord& record, const RunSettings& settings) {
    FileOutcome out;
    out.record = record;
    FilePlan p = Locate(record, settings);
    switch (p.kind) {
    case FilePlan::kNoUserFolders:
        // The folder check has shown which folder it could not make.
        Fail(out, QStringLiteral("The user folders could not be made"));
        // The folder check has already shown its own message, so the run must not show a second
        // one.
        out.showReason = false;
        return out;
    case FilePlan::kFromDate:
        out.fromDateChoice = IsDateText(record.FileName) ? 1 : 0;
        out.afterDate = record.FileName;
        return out;
    case FilePlan::kRefused:
        Fail(out, p.refusal);
        return out;
    // A listing that cannot be written goes to report_ and does not fail the record; the decision
    // and the transfers still run.
    case FilePlan::kDirectory:
        // Written before the decision, so that an upload of it finds it.
        if (auto error = GenerateAllFiles(p.local, FoldersFor(settings, record), NowValue()))
            report_(*error);
        break;
    case FilePlan::kTransfer:
        break;
    }
    Decide(p, record, settings);
    if (p.plan.newerListDate) {
        trace_.AddTrace(QStringLiteral("Downloading: ") + p.remote +
                        QStringLiteral(" because new date: ") + record.FileDate +
                        QStringLiteral(" Local:") + record.FileDateLocal);
    }
    // A failed download returns at once, so no upload follows it; a failed upload is simply left
    // in out.
    if (p.plan.download && !Download(record, p.local, p.remote, p.plan.downloadMethod, out))
        return out;
    if (p.plan.upload) Upload(record, p.local, p.remote, p.plan.uploadMethod, out);
    return out;
}

bool FileProcessor::Download(const FileRecord& record, const QString& local, const QString& remote,
                             int method, FileOutcome& out) {
    // For a zip record both ends use the zip name; the unzip step further down turns the
    // downloaded zip back into the file.
    const QString localFile = record.Zip ? ZipFileName(local) : local;
    const QString remoteFile = record.Zip ? ZipFileName(remote) : remote;
    out.downloadedFile = localFile;
    // A size of -1 marks that no local file existed, which later makes bytesWritten the whole new
    // size.
    out.sizeBefore = FileExists(localFile) ? QFileInfo(localFile).size() : -1;
    // recordsAppended is set only on the new-data path and stays -1 after a whole-file download.
    out.newRecords = method == kMethodOnlyNewData;
    if (method == kMethodOnlyNewData) {
        NewRecordsChannel& channel = services_.NewRecords();
        if (!channel.GetNewData(localFile, record.UserLocationID, record.TypeID))
            return Fail(out, channel.LastError());
        out.recordsAppended = channel.RecordsWritten();
    } else {
        WholeFileChannel& channel = services_.WholeFiles();
        if (!channel.Download(remoteFile, localFile)) return Fail(out, channel.LastError());
    }
    if (record.Zip) {
        const int code = UnzipAfterDownload(localFile, services_.TransferProgress());
        if (IsZipError(code)) return Fail(out, ZipErrorText(code, QStringLiteral("UnZip")));
    }
    // Only a download that arrived whole and unpacked takes the list's date, so
    // a failed one is tried again by the next run.
    if (record.Download == kDownloadDate) out.record.FileDateLocal = record.FileDate;
    out.downloaded = true;
    // For example, a new-data download that grows a 1000-byte file to 1500 bytes gives
    // bytesWritten 500; if the file shrinks to 800 bytes it gives 800; a whole-file download
    // always gives its full size.
    const std::int64_t sizeNow = QFileInfo(localFile).size();
    // A file without dates is replaced by its records, not appended to.
    out.bytesWritten = out.newRecords && out.sizeBefore >= 0 && sizeNow >= out.sizeBefore
                           ? sizeNow - out.sizeBefore
                           : sizeNow;
    return true;
}

bool FileProcessor::Upload(const FileRecord& record, const QString& local, const QString& remote,
                           int method, FileOutcome& out) {
    QString localFile = local;
    QString remoteFile = remote;
    if (record.Zip) {
        // The local file is zipped first, and the zip is what gets sent and what uploadedFile
        // names; only the whole-file channel uses the remote zip name.
        const ZipStepResult zipped = ZipForUpload(local, services_.TransferProgress());
        if (!zipped.ok) return Fail(out, ZipUploadErrorText(zipped, local));
        localFile = zipped.zipFile;
        remoteFile = ZipFileName(remote);
    }
    if (method == kMethodOnlyNewData) {
        NewRecordsChannel& channel = services_.NewRecords();
        if (!channel.SendNewData(localFile, record.UserLocationID, record.TypeID))
            return Fail(out, channel.LastError());
    } else {
        WholeFileChannel& channel = services_.WholeFiles();
        if (!channel.Upload(localFile, remoteFile)) return Fail(out, channel.LastError());
    }
    // uploaded is set only after the channel reports success.
    out.uploaded = true;
    out.uploadedFile = localFile;
    return true;
}

} // namespace quorvel
