#pragma once
// The judge of the convergence suite: does a local copy hold exactly the
// records the service held, in order, none twice, none cut?
//
//   const Verdict v = JudgeCopy(local, atStart, atEnd, file.Records());
//   EXPECT_TRUE(v.fault.isEmpty()) << v.fault.toStdString();
//
// atStart and atEnd are the service's file when the run began and when it
// ended (the same file unless the logger wrote during the run). A line is
// complete once a CR or LF follows it; only complete lines count. The local
// copy must hold the complete records of atStart, and may hold more of those
// of atEnd, in the service's order. Its other lines (headers, lines without a
// date) must be whole lines of the service's file, each no more often than
// there. And it uses one kind of line end throughout.

#include <QByteArray>
#include <QSet>
#include <QString>

namespace quorvel::testing {

struct Verdict {
    QString fault;    // empty when the copy is right
    int compared = 0; // records found in order in the local copy
};

Verdict JudgeCopy(const QByteArray& local, const QByteArray& atStart, const QByteArray& atEnd,
                  const QSet<QByteArray>& records);

} // namespace quorvel::testing
