/*
 * Converts run records to and from the one-line JSON form of the history and gives them display
 * texts. Enums are written as names from fixed tables and read back by searching those tables.
 * Times are ISO text with milliseconds. RunFromJsonLine returns a whole run or none, never a
 * partial one.
 */
#include "app/health/run_record.h"

#include "support/texts.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <array>

namespace quorvel {

namespace {

constexpr int kVersion = 1;

// Each table must follow its enum's order: NameOf indexes by the enum's value and ValueOf turns a
// position back into the enum, so kStartedBy[1] is schedule for StartedBy::kSchedule.
constexpr std::array kStartedBy = {"button", "schedule", "command line"};
constexpr std::array kDownload = {"none", "new records", "whole file", "planned"};
constexpr std::array kKinds = {"all", "file", "plan"};

template <typename Enum, std::size_t N>
QString NameOf(const std::array<const char*, N>& names, Enum value) {
    return QLatin1String(names[static_cast<std::size_t>(value)]);
}

template <typename Enum, std::size_t N>
std::optional<Enum> ValueOf(const std::array<const char*, N>& names, const QString& text) {
    for (std::size_t i = 0; i < N; ++i)
        if (text == QLatin1String(names[i])) return static_cast<Enum>(i);
    return std::nullopt;
}

QString TimeText(const QDateTime& when) {
    return when.toString(Qt::ISODateWithMs);
}

} // namespace

QJsonObject ToJson(const FileEntry& f) {
    return {{"name", f.name},     {"path", f.path},
            {"type", f.dataType}, {"down", NameOf(kDownload, f.down)},
            {"up", f.up},         {"records", f.records},
            {"bytes", f.bytes},   {"seconds", f.seconds},
            {"ok", f.ok},         {"reason", f.reason}};
}

namespace {

std::optional<FileEntry> FileFromJson(const QJsonObject& o) {
    const auto down = ValueOf<Download>(kDownload, o.value("down").toString());
    // Only name, a known down name and a boolean ok are required; the other fields fall back to
    // the defaults of the QJsonValue conversions, such as 0 for a missing records.
    if (!o.value("name").isString() || !down || !o.value("ok").isBool()) return std::nullopt;
    FileEntry f;
    f.name = o.value("name").toString();
    f.path = o.value("path").toString();
    f.dataType = o.value("type").toInt();
    f.down = *down;
    f.up = o.value("up").toBool();
    f.records = o.value("records").toInteger();
    f.bytes = o.value("bytes").toInteger();
    f.seconds = o.value("seconds").toDouble();
    f.ok = o.value("ok").toBool();
    f.reason = o.value("reason").toString();
    return f;
}

} // namespace

QJsonObject ToJson(const RunRecord& run) {
    QJsonArray files;
    for (const FileEntry& f : run.files)
        files.append(ToJson(f));
    return {{"v", kVersion},
            {"start", TimeText(run.start)},
            {"end", TimeText(run.end)},
            {"by", StartedByText(run.by)},
            {"which", NameOf(kKinds, run.kind)},
            {"files", files}};
}

QByteArray ToJsonLine(const RunRecord& run) {
    return QJsonDocument(ToJson(run)).toJson(QJsonDocument::Compact);
}

std::optional<RunRecord> RunFromJsonLine(const QByteArray& line) {
    const QJsonDocument doc = QJsonDocument::fromJson(line);
    const QJsonObject o = doc.object();
    // A line that is not a JSON object yields an empty object, whose missing v reads as 0 and
    // fails the version check.
    if (o.value("v").toInt() != kVersion || !o.value("files").isArray()) return std::nullopt;
    RunRecord run;
    run.start = QDateTime::fromString(o.value("start").toString(), Qt::ISODateWithMs);
    run.end = QDateTime::fromString(o.value("end").toString(), Qt::ISODateWithMs);
    const auto by = ValueOf<StartedBy>(kStartedBy, o.value("by").toString());
    if (!run.start.isValid() || !run.end.isValid() || !by) return std::nullopt;
    run.by = *by;
    // An unknown or missing which reads as kAll, while an unknown by rejects the whole line.
    run.kind = ValueOf<RunKind>(kKinds, o.value("which").toString()).value_or(RunKind::kAll);
    for (const QJsonValue& value : o.value("files").toArray()) {
        const std::optional<FileEntry> file = FileFromJson(value.toObject());
        // One bad file entry discards the whole run.
        if (!file) return std::nullopt;
        run.files.push_back(*file);
    }
    return run;
}

QString StartedByText(StartedBy by) {
    return NameOf(kStartedBy, by);
}

QString OutcomeText(const FileEntry& f) {
    // A failure outranks every other field, and planned outranks the download and upload flags.
    if (!f.ok) return QStringLiteral("failed: ") + f.reason;
    if (f.down == Download::kPlanned) return QStringLiteral("planned");
    QStringList parts;
    if (f.down == Download::kNewRecords)
        parts << (f.records == 0 ? QStringLiteral("no new records")
                                 : FormatThousands(static_cast<double>(f.records)) +
                                       (f.records == 1 ? QStringLiteral(" new record")
                                                       : QStringLiteral(" new records")));
    if (f.down == Download::kWholeFile)
        parts << QStringLiteral("whole file down (") + FormatByteSize(f.bytes) + u')';
    if (f.up) parts << QStringLiteral("up");
    // An ok file with down kNone and up false has no parts and reads nothing to do; a whole-file
    // download that also went up joins both parts with a comma.
    return parts.isEmpty() ? QStringLiteral("nothing to do") : parts.join(QStringLiteral(", "));
}

} // namespace quorvel
