// GETLASTDATE reads a file's last record from one read of its end; the ends
// that one read cannot settle (a last record longer than it, a long run of
// line ends after it, a file shorter than it) must give the same date as the
// record itself says.
#include "service_fixture.h"

namespace quorvel::testing {
namespace {

TEST_F(ServiceTest, TheLastDateComesFromTheLastWholeRecordWhateverItsLength) {
    const QByteArray first = "2006-05-01 10:00:00,1", last = "2006-05-01 10:20:00,";
    const QByteArray longValue(9000, '7'); // longer than the end read at once
    struct Row {
        const char* what;
        QByteArray file;
        const char* reply;
    };
    const Row rows[] = {
        {"short records", first + "\r\n" + last + "3\r\n", "OK 2006-05-01 10:20:00\r\n"},
        {"a last record longer than the end read", first + "\r\n" + last + longValue + "\r\n",
         "OK 2006-05-01 10:20:00\r\n"},
        {"a long run of line ends after it", first + "\r\n" + last + "3" + QByteArray(9000, '\n'),
         "OK 2006-05-01 10:20:00\r\n"},
        {"a long last line still being written", first + "\r\n" + last + longValue,
         "OK 2006-05-01 10:00:00\r\n"},
        {"one record, no line before it", last + "3\r", "OK 2006-05-01 10:20:00\r\n"},
        {"no whole line yet", last + "3", "OK 0\r\n"},
        {"an empty file", "", "OK 0\r\n"},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString name = QStringLiteral("tail%1.dat").arg(++n);
        service.PlaceFile("ann", name, row.file);
        EXPECT_EQ(Ask(AsAnn("cmd=GETLASTDATE&dt=1&filelocation=2&file=" + name)), row.reply);
    }
}

} // namespace
} // namespace quorvel::testing
