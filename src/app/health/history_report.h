#pragma once
// `quorvel --history [N] [--json]`: the newest N runs of the program home's
// history, oldest first. Text: a line per run and an indented line per file;
// JSON: an array of the runs as stored.

#include "app/health/run_record.h"

#include <QTextStream>

#include <vector>

namespace quorvel {

inline constexpr int kDefaultHistoryRuns = 10;

// "2026-12-07 06:40:00  command line  all files  00:00:12  3 files, 1 failed"
// then "    Site 1: 12 new records in 00:00:01" per file.
QString HistoryText(const std::vector<RunRecord>& runs);

// Returns the exit code: 0, or 3 when the history cannot be read.
int HistoryCommand(QTextStream& out, QTextStream& err, int count, bool json);

} // namespace quorvel
