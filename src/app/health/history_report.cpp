/*
 * Renders the newest runs of the run history for the history command, as text or as an indented
 * JSON array. HistoryCommand reads them through RunHistory::ReadLatest. An unreadable file ends it
 * with exit code 3, and lines that are no run only add a warning on err. The runs then go to
 * HistoryText or to ToJson.
 */
#include "app/health/history_report.h"

#include "app/health/run_history.h"
#include "support/program_home.h"
#include "support/texts.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace quorvel {

namespace {

constexpr double kSecondsPerDay = 86400.0;

// DurationText takes a fraction of a day, so 12 seconds go in as 12 / 86400, about 0.000139.
QString Took(double seconds) {
    return DurationText(seconds / kSecondsPerDay);
}

QString KindText(RunKind kind) {
    switch (kind) {
    case RunKind::kFile:
        return QStringLiteral("one file");
    case RunKind::kPlan:
        return QStringLiteral("dry run");
    case RunKind::kAll:
        break;
    }
    return QStringLiteral("all files");
}

QString RunLine(const RunRecord& run) {
    int failed = 0;
    for (const FileEntry& file : run.files)
        failed += file.ok ? 0 : 1;
    // A run whose end lies before its start shows zero seconds rather than a negative time.
    const double seconds = std::max<qint64>(0, run.start.msecsTo(run.end)) / 1000.0;
    return QStringLiteral("%1  %2  %3  %4  %5 file(s), %6 failed")
        .arg(run.start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), StartedByText(run.by),
             KindText(run.kind), Took(seconds))
        .arg(run.files.size())
        .arg(failed);
}

} // namespace

QString HistoryText(const std::vector<RunRecord>& runs) {
    QString text;
    for (const RunRecord& run : runs) {
        text += RunLine(run) + u'\n';
        for (const FileEntry& file : run.files)
            text += QStringLiteral("    %1: %2 in %3\n")
                        .arg(file.name, OutcomeText(file).simplified(), Took(file.seconds));
    }
    return text;
}

int HistoryCommand(QTextStream& out, QTextStream& err, int count, bool json) {
    const RunHistory history(ProgramHome::Folder());
    const HistoryRead read = history.ReadLatest(count);
    if (read.unreadable) {
        err << "quorvel --history: " << history.Path() << " cannot be read" << Qt::endl;
        return 3;
    }
    // Skipped lines do not stop the output: the runs that did read are still printed and the exit
    // code stays 0.
    if (read.skippedLines > 0)
        err << "quorvel --history: " << read.skippedLines << " line(s) of " << history.Path()
            << " are no run and were left out" << Qt::endl;
    if (json) {
        QJsonArray runs;
        for (const RunRecord& run : read.runs)
            runs.append(ToJson(run));
        out << QJsonDocument(runs).toJson(QJsonDocument::Indented);
    } else {
        out << HistoryText(read.runs);
    }
    return 0;
}

} // namespace quorvel
