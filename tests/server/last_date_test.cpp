// GETLASTDATE reads a file's end once; the ends that one read cannot settle
// must still give the date of the last whole record.
#include "service_fixture.h"

namespace quorvel::testing {
namespace {

TEST_F(ServiceTest, TheLastDateComesFromTheLastWholeRecordWhateverItsLength) {
    const QByteArray first = "2006-05-01 10:00:00,1\r\n", last = "2006-05-01 10:20:00,";
    const QByteArray longer(9000, '7'), lastDate = "OK 2006-05-01 10:20:00\r\n";
    const QList<std::pair<QByteArray, QByteArray>> rows = {
        // file, reply
        {first + last + longer + "\r\n", lastDate},
        {first + last + "3" + QByteArray(9000, '\n'), lastDate},
        {first + last + longer, "OK 2006-05-01 10:00:00\r\n"}, // still being written
        {last + "3\r", lastDate},
        {"", "OK 0\r\n"},
        {"Site 1 export\na,1\n", "OK 0\r\n"}}; // no record has a date
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        service.PlaceFile("ann", QStringLiteral("tail%1.dat").arg(i), rows[i].first);
        EXPECT_EQ(
            Ask(AsAnn(
                QStringLiteral("cmd=GETLASTDATE&dt=1&filelocation=2&file=tail%1.dat").arg(i))),
            QString::fromLatin1(rows[i].second));
    }
}

} // namespace
} // namespace quorvel::testing
