/*
 * Wraps the host's run observer to note each processed file for the run history, then appends the
 * finished run to the program home's history file. The constructor stamps the start, FileBegins
 * starts the per-file timer and FileEnds reads it and converts the outcome with EntryOf. Each
 * observer call is passed on to the inner observer. Finish stamps the end and returns the run.
 */
#include "app/health/run_recorder.h"

#include "app/health/run_history.h"
#include "app/health/station_watch.h"
#include "support/log_file.h"
#include "support/ports.h"
#include "support/program_home.h"

#include <QFileInfo>

namespace quorvel {

namespace {

qint64 SizeOf(const QString& file) {
    const QFileInfo info(file);
    return info.exists() ? info.size() : 0;
}

} // namespace

FileEntry EntryOf(const FileRecord& record, const FileOutcome& outcome,
                  const LocationFolders& folders, double seconds) {
    FileEntry entry;
    entry.name = record.Name.isEmpty() ? record.FileName : record.Name;
    const std::optional<StationSource> station = StationOf(record, folders);
    entry.path = station ? station->path : QString();
    entry.dataType = record.TypeID;
    entry.seconds = seconds;
    entry.ok = outcome.ok;
    entry.reason = outcome.reason;
    // A planned outcome returns before downloads and uploads are looked at, so it records no bytes
    // or records.
    if (outcome.plan) {
        entry.down = Download::kPlanned;
        return entry;
    }
    if (outcome.downloaded) {
        // A record count comes only with new records; the bytes with every download.
        entry.down = outcome.newRecords ? Download::kNewRecords : Download::kWholeFile;
        // A negative appended count is stored as 0.
        entry.records = std::max<qint64>(0, outcome.recordsAppended);
        entry.bytes += outcome.bytesWritten;
    }
    // An upload counts only when it names a file, and that file's current size on disk is added to
    // the downloaded bytes.
    if (outcome.uploaded && !outcome.uploadedFile.isEmpty()) {
        entry.up = true;
        entry.bytes += SizeOf(outcome.uploadedFile);
    }
    return entry;
}

RunRecorder::RunRecorder(RunObserver& inner, StartedBy by, LocationFolders folders, RunKind kind)
    : inner_(inner), folders_(std::move(folders)) {
    run_.by = by;
    run_.kind = kind;
    run_.start = CurrentClock().Now();
}

void RunRecorder::FileBegins(int number, const FileRecord& record) {
    fileTimer_.start();
    inner_.FileBegins(number, record);
}

void RunRecorder::FileEnds(const FileRecord& record, const FileOutcome& outcome) {
    // Without a FileBegins before it, the timer is invalid and the file counts 0 seconds.
    const double seconds = fileTimer_.isValid() ? fileTimer_.elapsed() / 1000.0 : 0;
    run_.files.push_back(EntryOf(record, outcome, folders_, seconds));
    inner_.FileEnds(record, outcome);
}

RunRecord RunRecorder::Finish() {
    run_.end = CurrentClock().Now();
    return run_;
}

std::optional<QString> AppendToHistory(const RunRecord& run) {
    const std::optional<QString> error = RunHistory(ProgramHome::Folder()).Append(run);
    if (error) WriteLogFile(*error);
    return error;
}

} // namespace quorvel
