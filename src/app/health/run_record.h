#pragma once
// The record of one run for the run history: when it ran, who started it and
// what became of each file. One run is one JSON line:
//
//   {"v":1,"start":"2026-12-07T06:40:00+01:00","end":"...","by":"schedule",
//    "which":"all","files":[{"name":"Site 1","path":"/data/site1.dat","type":1,
//    "down":"new records","up":false,"records":12,"bytes":540,"seconds":0.4,
//    "ok":true,"reason":""}]}
//
// A line that is not such an object (damaged, cut, or written by someone
// else) reads as no run.

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace quorvel {

enum class StartedBy { kButton, kSchedule, kCommandLine };
enum class Download { kNone, kNewRecords, kWholeFile, kPlanned };
// A run of all files, of the file shown, or one that only planned (a dry run).
enum class RunKind { kAll, kFile, kPlan };

struct FileEntry {
    QString name{};
    QString path{};   // the local file; empty for command records
    int dataType = 0; // the record's date layout
    Download down = Download::kNone;
    bool up = false;
    qint64 records = 0; // records appended (new-records downloads)
    qint64 bytes = 0;   // bytes that moved
    double seconds = 0;
    bool ok = true;
    QString reason{}; // why it failed

    bool operator==(const FileEntry&) const = default;
};

struct RunRecord {
    QDateTime start, end;
    StartedBy by = StartedBy::kButton;
    RunKind kind = RunKind::kAll;
    std::vector<FileEntry> files;

    bool operator==(const RunRecord&) const = default;
};

QJsonObject ToJson(const FileEntry& file);
QJsonObject ToJson(const RunRecord& run);
// One line without its line end.
QByteArray ToJsonLine(const RunRecord& run);
std::optional<RunRecord> RunFromJsonLine(const QByteArray& line);

// "button", "schedule", "command line".
QString StartedByText(StartedBy by);
// "12 new records", "whole file down (1,234 b)", "up", "nothing to do",
// "planned", "failed: reason".
QString OutcomeText(const FileEntry& file);

} // namespace quorvel
