#pragma once
// The run history: `history.jsonl` in the program home, one run per line,
// oldest first. Every run (window, schedule, command line) appends its line;
// `quorvel --history` and the station status read the newest ones.
//
// A line is written in one piece and only after a line end, so a process
// killed while writing leaves at most one cut line, which reading skips
// like any line that is not a run. The file stays bounded: when it grows
// past maxBytes it is replaced (whole, never in place) by its newest runs,
// at most keepRuns of them in at most keepBytes. Reading looks at a bounded
// window at the end, so a huge file cannot hold anyone up.
//
//   RunHistory history(ProgramHome::Folder());
//   if (const auto error = history.Append(run)) log(*error);
//   const HistoryRead read = history.ReadLatest(10);

#include "app/health/run_record.h"

#include <QString>

#include <optional>
#include <vector>

namespace quorvel {

struct HistoryLimits {
    qint64 maxBytes = 10 * 1024 * 1024; // past this the oldest runs go
    int keepRuns = 1000;
    qint64 keepBytes = 8 * 1024 * 1024;
    qint64 readBytes = 32 * 1024 * 1024; // the most a read looks at
};

struct HistoryRead {
    std::vector<RunRecord> runs; // oldest first
    int skippedLines = 0;        // lines among them that are not runs
    bool unreadable = false;     // the file exists but cannot be read
};

class RunHistory {
public:
    static constexpr const char* kFileName = "history.jsonl";

    explicit RunHistory(const QString& folder, HistoryLimits limits = {});

    const QString& Path() const { return path_; }

    // The error text (naming the file) when the run could not be added; the
    // history that was there stays as it was.
    std::optional<QString> Append(const RunRecord& run);
    // The newest `count` runs.
    HistoryRead ReadLatest(int count) const;

private:
    std::optional<QString> Compact();

    QString path_;
    HistoryLimits limits_;
};

} // namespace quorvel
