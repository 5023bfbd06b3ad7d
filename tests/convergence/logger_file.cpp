#include "convergence/logger_file.h"

#include "support/date_text.h"
#include "webdata/line_dates.h"

#include <QDate>

namespace quorvel::testing {

namespace {

constexpr qint64 kDay = 86400;
const QDate kEpoch(1899, 12, 30);

QByteArray N(qint64 n) {
    return QByteArray::number(n);
}

QByteArray Two(qint64 n) {
    return N(n).rightJustified(2, '0');
}

bool WholeMinutes(int type) {
    return type == kYmdhm || type == kCsi || type == kCimis;
}

// Layouts whose loggers write midnight as the end of the day before.
bool WritesHour24(int type) {
    return type == kDateComma || type == kYmdhm || type == kCsi || type == kCimis;
}

bool HasSeconds(int type) {
    return type == kDateTime || type == kDateComma || type == kGemini || type == kTeksmart;
}

} // namespace

LoggerFile::LoggerFile(int dataType, quint32 seed)
    : type_(dataType), rng_(seed * 9u + quint32(dataType)),
      lineEnd_(QByteArrayList{"\r\n", "\n", "\r"}.at((quint32(dataType) + seed) % 3)),
      latin1_((quint32(dataType) + seed / 3) % 2 == 1),
      monthFirst_(SystemDateOrder() == NumericDateOrder::MonthFirst) {
    // Late on a day around the leap day, so the first rounds cross midnight.
    const QDate start = QDate(2024, 2, 27).addDays(rng_.bounded(4));
    seconds_ = kEpoch.daysTo(start) * kDay + 23 * 3600 + 30 * 60;
}

QString LoggerFile::Name() const {
    return QStringLiteral("layout%1.dat").arg(type_);
}

QByteArray LoggerFile::Round() {
    QByteArray bytes;
    if (round_ == 0) bytes += Header();
    bytes += cutRest_;
    cutRest_.clear();
    for (int n = 1 + int(rng_.bounded(6)); n > 0; --n) {
        if (Chance(15)) bytes += lineEnd_;
        bytes += NextRecord() + lineEnd_;
    }
    if (type_ != kNoDate && Chance(round_ == 0 ? 50 : 25)) bytes += DamagedLine() + lineEnd_;
    if (round_ > 0 && Chance(50)) {
        const QByteArray whole = NextRecord() + lineEnd_;
        const qsizetype cut = 1 + rng_.bounded(int(whole.size()) - 1);
        bytes += whole.left(cut);
        cutRest_ = whole.mid(cut);
    }
    ++round_;
    return bytes;
}

QByteArray LoggerFile::Degrees() const {
    return QByteArray(latin1_ ? "\xB0" : "\xC2\xB0") + 'C';
}

QByteArray LoggerFile::Header() {
    const char separator = type_ == kGemini ? '\t' : ',';
    const QByteArrayList lines = {"Station " + N(type_) + separator + "export",
                                  "Time" + QByteArray(1, separator) + "Temperature (" + Degrees() +
                                      ")" + separator + "RH (%)"};
    // Without dates every line is a record.
    if (type_ == kNoDate)
        for (const QByteArray& line : lines)
            records_.insert(line);
    return lines.join(lineEnd_) + lineEnd_;
}

QByteArray LoggerFile::NextRecord() {
    const qint64 seconds = NextSeconds();
    const bool as24 = WritesHour24(type_) && seconds % kDay == 0 && Chance(60);
    const QByteArray record = RecordText(seconds, as24);
    records_.insert(record);
    ++index_;
    return record;
}

// Steps of whole minutes where the layout has no seconds (half minutes for
// Decagon's fractional minutes); a step that would pass midnight often stops
// on it.
qint64 LoggerFile::NextSeconds() {
    const qint64 step = WholeMinutes(type_) ? 60 * (1 + rng_.bounded(3))
                        : type_ == kDecagon ? 30 * (1 + rng_.bounded(4))
                                            : 1 + rng_.bounded(150);
    const qint64 midnight = (seconds_ / kDay + 1) * kDay;
    seconds_ = seconds_ + step >= midnight && Chance(50) ? midnight : seconds_ + step;
    return seconds_;
}

QByteArray LoggerFile::Value() {
    QByteArray value = QByteArray::number(int(rng_.bounded(400)) / 10.0 - 5, 'f', 1);
    if (Chance(30)) value += ' ' + Degrees();
    return value;
}

// rest: seconds into the day; a whole day is midnight written as 24:00.
QByteArray LoggerFile::DateText(const QDate& date, qint64 rest) {
    const bool as24 = rest == kDay;
    QByteArray time = Two(rest / 3600) + ':' + Two(rest / 60 % 60) + ':' + Two(rest % 60);
    if (HasSeconds(type_) && !as24 && Chance(40)) time += '.' + N(1 + rng_.bounded(9));
    const QByteArray day = Two(date.day()), month = Two(date.month()), year = N(date.year());
    switch (type_) {
    case kDateComma:
        return year + '-' + month + '-' + day + ',' +
               (as24 && Chance(50) ? QByteArray("24:00") : time);
    case kGemini:
        return (monthFirst_ ? month + '/' + day : day + '/' + month) + '/' + year + ' ' + time;
    case kTeksmart:
        return N(date.day()) + ' ' + date.toString("MMM").toLatin1() + ' ' + year + ' ' + time;
    default:
        return year + '-' + month + '-' + day + ' ' + time;
    }
}

QByteArray LoggerFile::RecordText(qint64 seconds, bool as24) {
    const QDate date = kEpoch.addDays(seconds / kDay - (as24 ? 1 : 0));
    const qint64 rest = as24 ? kDay : seconds % kDay;
    const qint64 hhmm = rest / 3600 * 100 + rest / 60 % 60;
    const QByteArray value = Value(), year = N(date.year());
    switch (type_) {
    case kNoDate:
        return 'R' + N(index_) + ',' + value;
    case kYmdhm:
        return year + ',' + N(date.month()) + ',' + N(date.day()) + ',' + N(hhmm / 100) + ',' +
               N(hhmm % 100) + ',' + value;
    case kCsi:
        return "101," + year + ',' + N(date.dayOfYear()) + ',' + N(hhmm) + ',' + value;
    case kCimis:
        return year + Two(date.month()) + Two(date.day()) + ',' + N(hhmm).rightJustified(4, '0') +
               ',' + value;
    case kDecagon:
        return "1," + N(QDate(2000, 1, 1).daysTo(date)) + ',' + QByteArray::number(rest / 60.0) +
               ',' + value;
    case kGemini:
        return DateText(date, rest) + '\t' + value;
    case kTeksmart:
        return '"' + DateText(date, rest) + "\",\"" + value + '"';
    default:
        return DateText(date, rest) + ',' + value;
    }
}

// A line whose date both sides read as none, by layout: an impossible day, or
// a day outside the calendar.
QByteArray LoggerFile::DamagedLine() const {
    static const char* const kLines[] = {"",
                                         "2024-02-30 10:00:00,1.0",
                                         "2024-02-30,25:00:00,1.0",
                                         "10000,1,1,0,0,1.0",
                                         "101,2024,99999999,0,1.0",
                                         "99991231,2400,1.0",
                                         "30/02/2024 10:00:00\t1.0",
                                         "1,99999999,0,1.0",
                                         "\"30 Feb 2024 10:00:00\",\"1.0\""};
    return kLines[type_];
}

} // namespace quorvel::testing
