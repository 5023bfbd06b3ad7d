#include "app/health/run_history.h"

#include "support/replacing_file.h"
#include "webdata/last_line.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quorvel {

namespace {

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString Failed(const QString& what, const QString& path, const QString& why) {
    return QStringLiteral("RunHistory.%1: could not write %2: %3").arg(what, path, why);
}

// The newest lines of the file, newest first, up to `runs` of them that are
// runs, reading no further back than `bytes` from the end. Each line is
// parsed in full: a line that looks like a run but is not counts as foreign.
struct NewestLines {
    std::vector<RunRecord> runs;  // newest first
    std::vector<QByteArray> kept; // the runs' lines, newest first
    int foreign = 0;
    bool failed = false;
};

NewestLines ReadNewest(const QString& path, int runs, qint64 bytes) {
    NewestLines newest;
    BackwardLines walk;
    if (!walk.Open(path)) {
        newest.failed = QFileInfo::exists(path);
        return newest;
    }
    walk.Limit(bytes);
    QByteArray line;
    while (static_cast<int>(newest.runs.size()) < runs && walk.Previous(line)) {
        if (std::optional<RunRecord> run = RunFromJsonLine(line)) {
            newest.runs.push_back(std::move(*run));
            newest.kept.push_back(line);
        } else {
            ++newest.foreign;
        }
    }
    newest.failed = walk.Failed();
    return newest;
}

// Whether the file's last byte ends a line (an empty file does).
bool EndsWithLineEnd(QFile& file) {
    if (file.size() == 0) return true;
    if (!file.seek(file.size() - 1)) return false;
    char last = 0;
    return file.getChar(&last) && (last == '\n' || last == '\r');
}

} // namespace

RunHistory::RunHistory(const QString& folder, HistoryLimits limits)
    : path_(QDir(folder).filePath(QLatin1String(kFileName))), limits_(limits) {}

std::optional<QString> RunHistory::Append(const RunRecord& run) {
    QFile file(path_);
    // Unbuffered: the line goes to the file in one write.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered, kOwnerOnly))
        return Failed(QStringLiteral("Append"), path_, file.errorString());
    const qint64 before = file.size();
    // A line cut by a killed writer gets its end, so this run starts a line.
    QByteArray line = EndsWithLineEnd(file) ? QByteArray() : QByteArray("\n");
    line += ToJsonLine(run) + '\n';
    if (file.write(line) != line.size() || !file.flush()) {
        const QString why = file.errorString();
        // A part written to a full disk would be a cut line: take it back.
        file.resize(before);
        return Failed(QStringLiteral("Append"), path_, why);
    }
    const qint64 size = file.size();
    file.close();
    return size > limits_.maxBytes ? Compact() : std::nullopt;
}

std::optional<QString> RunHistory::Compact() {
    const NewestLines newest = ReadNewest(path_, limits_.keepRuns, limits_.keepBytes);
    if (newest.failed)
        return Failed(QStringLiteral("Compact"), path_, QStringLiteral("it cannot be read"));
    QByteArray kept;
    for (auto line = newest.kept.crbegin(); line != newest.kept.crend(); ++line)
        kept += *line + '\n';
    if (const auto error = ReplaceFileContents(path_, kept, kOwnerOnly))
        return QStringLiteral("RunHistory.Compact: ") + *error;
    return std::nullopt;
}

HistoryRead RunHistory::ReadLatest(int count) const {
    HistoryRead read;
    if (count <= 0) return read;
    NewestLines newest = ReadNewest(path_, count, limits_.readBytes);
    read.unreadable = newest.failed;
    read.skippedLines = newest.foreign;
    read.runs.assign(std::make_move_iterator(newest.runs.rbegin()),
                     std::make_move_iterator(newest.runs.rend()));
    return read;
}

} // namespace quorvel
