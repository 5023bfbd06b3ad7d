// GETDATA over a large file: the client receives exactly the records after its
// last date, in the file's order.
#include "service_fixture.h"

namespace quorvel::testing {
namespace {

// Records one minute apart from 20 February 2008, so a leap day is among them.
QByteArray Record(int minute) {
    const QDateTime t = QDateTime(QDate(2008, 2, 20), QTime(0, 0)).addSecs(minute * 60LL);
    return t.toString("yyyy-MM-dd HH:mm:ss").toLatin1() + ',' + QByteArray::number(minute);
}

TEST_F(ServiceTest, LargeFileGivesTheRecordsAfterTheLocalLastDateInFileOrder) {
    // 30,000 records (about 800 KB, several blocks of the service's reader),
    // some separated by tabs, with one late-arriving older record and one
    // unreadable date among them.
    QByteArrayList records;
    for (int m = 0; m < 30000; ++m)
        records << (m >= 27000 && m < 27100 ? Record(m).replace(',', '\t') : Record(m));
    records.insert(25000, Record(5));                 // older than the local copy: not new
    records.insert(26000, "2008-02-30 10:00:00,bad"); // no date: not new
    QByteArray file = records.join("\r\n") + "\r\n";
    service.PlaceFile("ann", "big.dat", file);
    QByteArrayList local = records.mid(0, 20000);
    home.Write("big.dat", local.join("\r\n") + "\r\n");

    ASSERT_TRUE(web.GetNewData(Local("big.dat"), 2, 1)) << web.LastError().toStdString();
    QByteArrayList expected = records;
    expected.removeAt(26000);
    expected.removeAt(25000);
    EXPECT_EQ(ReadLocal("big.dat"), expected.join("\r\n") + "\r\n");
}

} // namespace
} // namespace quorvel::testing
