// The client and the service agree on which records are new: times with
// fractional seconds, a last line the logger is still writing (the
// convergence suite walks every layout with both, and with dates outside the
// calendar). And appended records keep the local file's line ends, whatever
// the service's file looks like.
#include "service_fixture.h"

namespace quorvel::testing {
namespace {

// Each row places a service file whose last record may be unfinished, fetches once, appends what
// the logger writes next, then fetches again. The unfinished part must wait rather than arrive cut
// short.
TEST_F(ServiceTest, EveryRecordArrivesOnceAndWholeWhateverItsDateLooksLike) {
    struct Row {
        const char* what;
        int type;
        QByteArray service, local; // the files before the first fetch
        QByteArray expected;       // the local file after it
        QByteArray completion;     // what the logger writes next
        QByteArray completed;      // the local file after the next fetch
    };
    // In the CSI row "101,2024,63,1" has no line end, so the first fetch leaves the local file as
    // it was. Appending "015,21.5,1.25\r\n" completes the record as "101,2024,63,1015,21.5,1.25".
    const Row rows[] = {
        {"DateTime, fractional seconds", 1,
         "2024-03-01 17:47:17.9,1\r\n2024-03-01 17:47:18.1,2\r\n2024-03-01 17:47:19.5,3\r\n",
         "2024-03-01 17:47:17.9,1\r\n",
         "2024-03-01 17:47:17.9,1\r\n2024-03-01 17:47:18.1,2\r\n2024-03-01 17:47:19.5,3\r\n",
         "2024-03-01 17:47:20.0,4\r\n",
         "2024-03-01 17:47:17.9,1\r\n2024-03-01 17:47:18.1,2\r\n2024-03-01 17:47:19.5,3\r\n"
         "2024-03-01 17:47:20.0,4\r\n"},
        {"CSI, a record half written", 4, "101,2024,62,2345,20.5,1.00\r\n101,2024,63,1",
         "101,2024,62,2345,20.5,1.00\r\n", "101,2024,62,2345,20.5,1.00\r\n", "015,21.5,1.25\r\n",
         "101,2024,62,2345,20.5,1.00\r\n101,2024,63,1015,21.5,1.25\r\n"},
        {"DateTime, half written up to its CR", 1, "2024-03-01 10:00:00,1\n2024-03-01 10:01:00,2\r",
         "2024-03-01 10:00:00,1\n", "2024-03-01 10:00:00,1\n2024-03-01 10:01:00,2\n",
         "\n2024-03-01 10:02:00,3\r\n",
         "2024-03-01 10:00:00,1\n2024-03-01 10:01:00,2\n2024-03-01 10:02:00,3\n"},
        {"[no date], replaced whole, a record half written",
         0,
         "Header\r\nx,1\r\nx,2\r\nx,",
         {},
         "Header\r\nx,1\r\nx,2\r\n",
         "3\r\n",
         "Header\r\nx,1\r\nx,2\r\nx,3\r\n"},
        {"DateTime, only the first byte written yet", 1, "2", "", "<missing>",
         "024-03-01 10:00:00,1\r\n", "2024-03-01 10:00:00,1\r\n"},
    };
    // In the row that is half written up to its CR, the lone CR already ends the record, so 10:01
    // arrives at once with the local file's LF. The "\n" written next completes that CR LF pair
    // and adds no empty line.
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // ++n gives agree1.dat to agree5.dat, so no row sees another row's files.
        const QString name = QStringLiteral("agree%1.dat").arg(++n);
        // The returned path is where the logger's next bytes are appended.
        const QString path = service.PlaceFile("ann", name, row.service);
        // An empty local text writes no local file, so that row's fetch starts without a local
        // copy.
        if (!row.local.isEmpty()) home.Write(name, row.local);
        ASSERT_TRUE(web.GetNewData(Local(name), 2, row.type)) << web.LastError().toStdString();
        EXPECT_EQ(ReadLocal(name).toStdString(), row.expected.toStdString());
        ASSERT_TRUE(WriteBytes(path, row.completion, QIODevice::Append));
        // The second fetch must leave the file unchanged, which shows that the completed record is
        // not appended twice.
        for (int fetch = 0; fetch < 2; ++fetch) { // the second finds nothing new
            ASSERT_TRUE(web.GetNewData(Local(name), 2, row.type)) << web.LastError().toStdString();
            EXPECT_EQ(ReadLocal(name).toStdString(), row.completed.toStdString())
                << "fetch " << fetch;
        }
    }
}

TEST_F(ServiceTest, RecordsArriveInTheLocalFilesLineEndsWhateverTheServicesFileLooksLike) {
    const QByteArray a = "2006-05-01 10:00:00,1", b = "2006-05-01 10:10:00,2",
                     c = "2006-05-01 10:20:00,3";
    // Every row expecting abc ends up with CR LF, the line end of its local copy a + "\r\n".
    const QByteArray abc = a + "\r\n" + b + "\r\n" + c + "\r\n";
    // Lines starting with OK, NOK and php look like the reply's own words; the expected abc shows
    // that they are dropped and do not end the reply early.
    const QByteArray protocolWords = a + "\r\nOK,2006-05-01 10:15:00\r\n" + b +
                                     "\r\nNOK\r\nphp,2006-05-01 11:00:00\r\n" + c + "\r\n";
    // A dated line of over a million characters between b and c; it is dropped and the records
    // around it still arrive.
    const QByteArray longLine = "2006-05-01 10:05:00," + QByteArray(1100000, 'x');
    const QByteArray undated = "Site 1 export\r\na,1\r\nb,2\r\n",
                     undatedLf = QByteArray(undated).replace("\r\n", "\n");
    struct Row {
        const char* what;
        int type;
        QByteArray service, local, expected;
        // When this is null, the last-date check is skipped for that row.
        const char* lastAtService = nullptr; // the service's last date as the client shows it
    };
    // An unterminated last line is neither fetched nor counted, so that row's last service date is
    // 10:10:00, not 10:20:00.
    const Row rows[] = {
        {"CR line ends", 1, a + "\r" + b + "\r" + c + "\r", a + "\r\n", abc, "1 May 2006 10:20:00"},
        {"no final line end: the last line waits for it", 1, a + "\n" + b + "\n" + c, a + "\r\n",
         a + "\r\n" + b + "\r\n", "1 May 2006 10:10:00"},
        {"mixed line ends and empty lines", 1, a + "\r\n\r\n" + b + "\n\n\r" + c + "\r\n\r\n",
         a + "\r\n", abc, "1 May 2006 10:20:00"},
        {"lines the client would take as the reply's end", 1, protocolWords, a + "\r\n", abc,
         "1 May 2006 10:20:00"},
        {"a line too long for the client", 1,
         a + "\r\n" + b + "\r\n" + longLine + "\r\n" + c + "\r\n", a + "\r\n", abc,
         "1 May 2006 10:20:00"},
        {"LF file, CR LF service", 1, abc, a + "\n", a + "\n" + b + "\n" + c + "\n"},
        {"CR file", 1, abc, a + "\r", a + "\r" + b + "\r" + c + "\r"},
        {"CR LF file, LF service", 1, a + "\n" + b + "\n" + c + "\n", a + "\r\n", abc},
        {"LF file whose last record lacks its end", 1, abc, "Header\n" + a,
         "Header\n" + a + "\n" + b + "\n" + c + "\n"},
        {"new file, LF service", 1, a + "\n" + b + "\n", {}, a + "\r\n" + b + "\r\n"},
        {"[no date] LF file replaced", 0, "x,1\r\nx,2\r\n", "x,0\n", "x,1\nx,2\n"},
        // A file without a single date comes whole, whatever its layout and line ends.
        {"no dates, LF, no local copy", 1, undatedLf, {}, undated},
        {"[no date], LF, no local copy", 0, undatedLf, {}, undated},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString name = QStringLiteral("ends%1.dat").arg(++n);
        service.PlaceFile("ann", name, row.service);
        // Rows whose local text is empty start with no local file, and the fetched records then
        // arrive with CR LF.
        if (!row.local.isEmpty()) home.Write(name, row.local);
        ASSERT_TRUE(web.GetNewData(Local(name), 2, row.type)) << web.LastError().toStdString();
        EXPECT_EQ(ReadLocal(name).toStdString(), row.expected.toStdString());
        if (row.lastAtService) {
            EXPECT_EQ(web.LastDateInFile(name, 2, 1, 1, 1), QLatin1String(row.lastAtService));
        }
    }
}

} // namespace
} // namespace quorvel::testing
