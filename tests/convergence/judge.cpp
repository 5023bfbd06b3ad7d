#include "convergence/judge.h"

#include <QHash>

namespace quorvel::testing {

namespace {

// The non-empty complete lines of a file's bytes.
QByteArrayList CompleteLines(const QByteArray& bytes) {
    QByteArrayList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        if (i > start) lines << bytes.sliced(start, i - start);
        start = i + 1;
    }
    return lines;
}

QByteArrayList Only(const QByteArrayList& lines, const QSet<QByteArray>& records, bool wanted) {
    QByteArrayList out;
    for (const QByteArray& line : lines)
        if (records.contains(line) == wanted) out << line;
    return out;
}

QString LineEndKinds(const QByteArray& bytes) {
    const qsizetype crLf = bytes.count("\r\n");
    const qsizetype lf = bytes.count('\n') - crLf;
    const qsizetype cr = bytes.count('\r') - crLf;
    if (int(crLf > 0) + int(lf > 0) + int(cr > 0) <= 1) return {};
    return QStringLiteral("mixed line ends: %1 CR LF, %2 LF, %3 CR").arg(crLf).arg(lf).arg(cr);
}

QString Show(const QByteArray& line) {
    return QString::fromLatin1(line.left(60));
}

QString OrderFault(const QByteArrayList& got, const QByteArrayList& atStart,
                   const QByteArrayList& atEnd) {
    for (qsizetype i = 0; i < got.size(); ++i)
        if (i >= atEnd.size() || got[i] != atEnd[i])
            return QStringLiteral("record %1 is \"%2\", the service's is \"%3\"")
                .arg(i + 1)
                .arg(Show(got[i]), i < atEnd.size() ? Show(atEnd[i]) : "(none)");
    if (got.size() < atStart.size())
        return QStringLiteral("%1 of %2 records; missing from \"%3\" on")
            .arg(got.size())
            .arg(atStart.size())
            .arg(Show(atStart[got.size()]));
    return {};
}

QString OtherLinesFault(const QByteArrayList& local, const QByteArrayList& service) {
    QHash<QByteArray, int> left;
    for (const QByteArray& line : service)
        ++left[line];
    for (const QByteArray& line : local)
        if (--left[line] < 0)
            return QStringLiteral("\"%1\" is no whole line of the service's file, or is there "
                                  "more often")
                .arg(Show(line));
    return {};
}

} // namespace

Verdict JudgeCopy(const QByteArray& local, const QByteArray& atStart, const QByteArray& atEnd,
                  const QSet<QByteArray>& records) {
    Verdict verdict;
    const QByteArrayList localLines = CompleteLines(local);
    const QByteArrayList got = Only(localLines, records, true);
    verdict.compared = int(got.size());
    if (!local.isEmpty() && !local.endsWith('\n') && !local.endsWith('\r'))
        verdict.fault = "the copy ends in a cut line";
    if (verdict.fault.isEmpty())
        verdict.fault = OrderFault(got, Only(CompleteLines(atStart), records, true),
                                   Only(CompleteLines(atEnd), records, true));
    if (verdict.fault.isEmpty())
        verdict.fault = OtherLinesFault(Only(localLines, records, false),
                                        Only(CompleteLines(atEnd), records, false));
    if (verdict.fault.isEmpty()) verdict.fault = LineEndKinds(local);
    return verdict;
}

} // namespace quorvel::testing
