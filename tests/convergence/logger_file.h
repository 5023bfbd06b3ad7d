#pragma once
// LoggerFile: one data file as a user's logger writes it, in one of the nine
// layouts, grown round after round from a seed, so that a failing seed can be
// replayed byte for byte.
//
//   LoggerFile file(kCsi, seed);
//   service.PlaceFile("ann", file.Name(), file.Round());   // the first round
//   ...
//   const QByteArray more = file.Round();                  // each later round
//   // append `more` to the service's copy, whole or in pieces
//
// What a logger does and the suite must survive: a header with units (Latin-1
// or UTF-8), records with fractional seconds, midnight written as 24:00 or
// 2400 where loggers do, blank lines, a damaged or out-of-calendar date, CR LF,
// LF or CR line ends, and a record half written at the end of a round that the
// next round completes. The first round ends whole: the client fetches a file
// it does not have yet whole, by FTP.
//
// Records() are the lines that are records: each dated line (or, for
// "[no date]", every line). Every record is unique.

#include <QByteArray>
#include <QDate>
#include <QRandomGenerator>
#include <QSet>
#include <QString>

namespace quorvel::testing {

class LoggerFile {
public:
    LoggerFile(int dataType, quint32 seed);

    int DataType() const { return type_; }
    QString Name() const;
    QByteArray LineEnd() const { return lineEnd_; }
    // The bytes the logger appends in the next round.
    QByteArray Round();
    const QSet<QByteArray>& Records() const { return records_; }

private:
    QByteArray Degrees() const;
    QByteArray Header();
    QByteArray RecordText(qint64 seconds, bool midnightAs24);
    QByteArray DateText(const QDate& date, qint64 secondsIntoDay);
    QByteArray DamagedLine() const;
    QByteArray Value();
    QByteArray NextRecord();
    qint64 NextSeconds();
    bool Chance(int percent) { return int(rng_.bounded(100)) < percent; }

    int type_;
    QRandomGenerator rng_;
    QByteArray lineEnd_;
    bool latin1_ = false;
    bool monthFirst_ = false; // numeric dates in the order this system reads them
    qint64 seconds_;          // the last record's time, seconds since 30 Dec 1899
    int index_ = 0;           // records written
    int round_ = 0;
    QByteArray cutRest_; // the part of a half-written record still to come
    QSet<QByteArray> records_;
};

} // namespace quorvel::testing
