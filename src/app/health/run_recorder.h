#pragma once
// Records a run for the history while it goes: an observer that passes every
// call on to the host's own observer and notes each file's outcome and time.
//
//   RunRecorder recorder(observer, StartedBy::kSchedule, folders, RunKind::kAll);
//   engine.Process(RunEngine::kProcessAll, host, recorder);
//   AppendToHistory(recorder.Finish());

#include "app/health/run_record.h"
#include "app/locations.h"
#include "app/run/run_host.h"

#include <QElapsedTimer>

#include <optional>

namespace quorvel {

class RunRecorder : public RunObserver {
public:
    RunRecorder(RunObserver& inner, StartedBy by, LocationFolders folders, RunKind kind);

    void BusyChanged(bool busy) override { inner_.BusyChanged(busy); }
    void FilesBegin(int activeCount) override { inner_.FilesBegin(activeCount); }
    void FileBegins(int number, const FileRecord& record) override;
    void FileEnds(const FileRecord& record, const FileOutcome& outcome) override;
    void FilesEnd(int processed) override { inner_.FilesEnd(processed); }
    void MessageShown() override { inner_.MessageShown(); }

    // The run as recorded, ended now.
    RunRecord Finish();

private:
    RunObserver& inner_;
    LocationFolders folders_;
    RunRecord run_;
    QElapsedTimer fileTimer_;
};

// The history entry of one file's outcome; seconds: how long it took.
FileEntry EntryOf(const FileRecord& record, const FileOutcome& outcome,
                  const LocationFolders& folders, double seconds);

// Appends the run to the program home's history; a history that cannot be
// written goes to the program log and comes back, while the run's own result
// stands.
std::optional<QString> AppendToHistory(const RunRecord& run);

} // namespace quorvel
