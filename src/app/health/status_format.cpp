/*
 * Lays out station statuses in two forms. StatusTable builds a header and one row of eight texts
 * per station through RowOf, then pads every column but the last to its widest cell. StatusJson
 * wraps one StationJson object per station with an exit code and a problem text. A station whose
 * lastRecord is 0 counts as having no dates, and its date fields show "-" in the table or null in
 * JSON. Durations go out as text in the table and as whole seconds in JSON.
 */
#include "app/health/status_format.h"

#include "support/texts.h"
#include "webdata/date_texts.h"

#include <QJsonArray>

#include <algorithm>
#include <array>
#include <cmath>

namespace quorvel {

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr int kColumns = 8;
using Row = std::array<QString, kColumns>;

bool HasDates(const StationStatus& s) {
    // A zero last record is the only test for "no dates"; age and gaps are shown only when it is
    // set.
    return s.lastRecord != 0;
}

QString Duration(double days) {
    return days > 0 ? DurationText(days) : QStringLiteral("-");
}

Row RowOf(const StationStatus& s) {
    const QString lastRun = s.lastRun ? OutcomeText(*s.lastRun) : QStringLiteral("-");
    // A detail, when there is one, takes the place of the values in the last column.
    const QString tail = !s.detail.isEmpty() ? s.detail : s.values.join(u' ');
    return {StateText(s.state),
            s.name,
            HasDates(s) ? FormatDateLong(s.lastRecord) : QStringLiteral("-"),
            HasDates(s) ? DurationText(s.ageDays) : QStringLiteral("-"),
            Duration(s.intervalDays),
            HasDates(s) ? GapsText(s) : QStringLiteral("-"),
            lastRun.simplified(),
            tail.simplified()};
}

QJsonValue TimeValue(DateValue value) {
    // A zero date is no date and goes out as JSON null rather than as a time.
    if (value == 0) return QJsonValue::Null;
    return ToQDateTime(value).toString(Qt::ISODate);
}

qint64 Seconds(double days) {
    // Rounded to the nearest whole second: 0.5 days gives 43200.
    return std::llround(days * kSecondsPerDay);
}

QJsonObject StationJson(const StationStatus& s) {
    QJsonObject o{{"name", s.name},
                  {"path", s.path},
                  {"state", StateText(s.state)},
                  {"lastRecord", TimeValue(s.lastRecord)},
                  {"ageSeconds", HasDates(s) ? QJsonValue(Seconds(s.ageDays)) : QJsonValue()},
                  {"intervalSeconds", Seconds(s.intervalDays)},
                  {"gaps", QJsonObject{{"count", s.gaps},
                                       {"longestSeconds", Seconds(s.longestGapDays)},
                                       {"from", TimeValue(s.gapFrom)},
                                       {"to", TimeValue(s.gapTo)}}},
                  {"values", QJsonArray::fromStringList(s.values)},
                  {"detail", s.detail}};
    QJsonObject run;
    // lastRun is the outcome's own JSON with a readable outcome text added, or null when no run
    // touched the station.
    if (s.lastRun) {
        run = ToJson(*s.lastRun);
        run.insert("outcome", OutcomeText(*s.lastRun));
    }
    o.insert("lastRun", s.lastRun ? QJsonValue(run) : QJsonValue());
    return o;
}

} // namespace

QString GapsText(const StationStatus& s) {
    // No gaps gives "none". Otherwise the count, the longest gap and the date it began, as in "2,
    // longest 12:00 after ...".
    if (s.gaps == 0) return QStringLiteral("none");
    return QStringLiteral("%1, longest %2 after %3")
        .arg(s.gaps)
        .arg(DurationText(s.longestGapDays), FormatDateLong(s.gapFrom));
}

QString StatusTable(const std::vector<StationStatus>& stations) {
    std::vector<Row> rows{
        {"STATE", "STATION", "LAST RECORD", "AGE", "INTERVAL", "GAPS", "LAST RUN", "VALUES"}};
    for (const StationStatus& s : stations)
        rows.push_back(RowOf(s));
    std::array<qsizetype, kColumns> widths{};
    for (const Row& row : rows)
        for (int c = 0; c < kColumns; ++c)
            widths[c] = std::max(widths[c], row[c].size());
    QString text;
    for (const Row& row : rows) {
        QString line;
        for (int c = 0; c < kColumns; ++c)
            line += c + 1 < kColumns ? row[c].leftJustified(widths[c] + 2) : row[c];
        // trimmed() drops the trailing padding a row gets when its last cells are empty.
        text += line.trimmed() + u'\n';
    }
    return text;
}

QJsonObject StatusJson(const std::vector<StationStatus>& stations, int code,
                       const QString& problem) {
    QJsonArray list;
    for (const StationStatus& s : stations)
        list.append(StationJson(s));
    return {{"code", code}, {"problem", problem}, {"stations", list}};
}

} // namespace quorvel
