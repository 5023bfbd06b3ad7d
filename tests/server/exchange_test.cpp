// The client's web-data object against the reference service: log-in, and new
// records of data files in all nine layouts.
#include "service_fixture.h"

namespace quorvel::testing {
namespace {

// Names match with case, "ANN" fails, and unknown users and wrong passwords get the same message,
// so a reply does not show which names exist.
TEST_F(ServiceTest, UserFoldersOnlyForTheRightPassword) {
    struct Row {
        QString user, password;
        bool ok;
    };
    const Row rows[] = {
        {"ann", kAnnPassword, true},     {"ann", "p&ss word", false},
        {"nobody", kAnnPassword, false}, {"ANN", kAnnPassword, false},
        {QString(), QString(), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.user.toStdString() + " / " + row.password.toStdString());
        web.SetUserID(row.user);
        web.SetPassword(row.password);
        EXPECT_EQ(web.Initialise(), row.ok) << web.LastError().toStdString();
        if (!row.ok) {
            EXPECT_EQ(web.LastError(), "NOK unknown user or wrong password (GETUSERFOLDERS)");
        }
    }
    // The right credentials still succeed after the failures. The folders and the name come from
    // the GETUSERFOLDERS line "/ann|current|/ann/current|/home/ann/loggers|Ann Example" seen in
    // the last exchange test.
    web.SetUserID("ann");
    web.SetPassword(kAnnPassword);
    ASSERT_TRUE(web.Initialise());
    EXPECT_EQ(web.UserName(), "Ann Example");
    EXPECT_EQ(web.UserFolder(), "/ann");
    EXPECT_EQ(web.UserCurrentFolder(), "current");
    EXPECT_EQ(web.UserDataFolder(), "/home/ann/loggers");
}

// type is the dt number sent to wd.php, and each layout's last record sets lastDate.
struct Layout {
    int type;
    const char* name;
    QByteArrayList records; // four, dates rising
    const char* lastDate;   // the service's last date as the client shows it
};

QList<Layout> Layouts() {
    // The Date,Time records follow the system's numeric date order, so both texts mean 1 May 2006.
    const QByteArray dm =
        SystemDateOrder() == NumericDateOrder::DayFirst ? "01/05/2006" : "05/01/2006";
    // A time of 24:00 on 1 May is midnight starting 2 May, hence "2 May 2006 00:00:00". In CSI,
    // day 121 of 2006 is 1 May (31+28+31+30 = 120 days before it).
    return {
        {1,
         "DateTime",
         {"2006-05-01 10:00:00,1", "2006-05-01 10:10:00,2", "2006-05-01 10:20:30,3",
          "2006-05-01 10:30:00,4"},
         "1 May 2006 10:30:00"},
        {2,
         "Date,Time",
         {dm + ",10:00:00,1", dm + ",10:10:00,2", dm + ",10:20:00,3", dm + ",24:00,4"},
         "2 May 2006 00:00:00"},
        {3,
         "Y,M,D,H,M",
         {"2006,5,1,10,0,1", "2006,5,1,10,10,2", "2006,5,1,10,20,3", "2006,5,1,24,0,4"},
         "2 May 2006 00:00:00"},
        {4,
         "CSI",
         {"101,2006,121,1000,1", "101,2006,121,1010,2", "101,2006,121,1020,3",
          "101,2006,121,2400,4"},
         "2 May 2006 00:00:00"},
        {5,
         "CIMIS",
         {"20060501,1000,1", "20060501,1010,2", "20060501,1020,3", "20060501,1030,4"},
         "1 May 2006 10:30:00"},
        {6,
         "GEMINI",
         {"1 May 2006 10:00:00\t1", "1 May 2006 10:10:00\t2", "1 May 2006 10:20:00\t3",
          "1 May 2006 10:30:00\t4"},
         "1 May 2006 10:30:00"},
        {7,
         "Decagon",
         {"x,2312,600,1", "x,2312,610,2", "x,2312,620.5,3", "x,2312,630,4"},
         "1 May 2006 10:30:00"},
        {8,
         "Teksmart",
         {"\"2006-05-01 10:00\",\"1\"", "\"2006-05-01 10:10\",\"2\"", "\"2006-05-01 10:20\",\"3\"",
          "\"2006-05-01 10:30\",\"4\""},
         "1 May 2006 10:30:00"},
    };
}

TEST_F(ServiceTest, NewRecordsInEveryLayoutWithLfAndCrLfFiles) {
    for (const Layout& layout : Layouts()) {
        for (const QByteArray& end : {QByteArray("\n"), QByteArray("\r\n")}) {
            // The name ends in -1 for LF and -2 for CR LF, so the two runs of each layout use
            // separate files.
            const QString name = QStringLiteral("layout%1-%2.dat").arg(layout.type).arg(end.size());
            SCOPED_TRACE(std::string(layout.name) + (end.size() == 1 ? " LF" : " CR LF"));
            const QByteArray all = layout.records.join("\r\n") + "\r\n";
            service.PlaceFile("ann", name, layout.records.join(end) + end);
            // The local copy holds the first two records with CR LF, and after the fetch all four
            // must read with CR LF whatever the service's line ends.
            home.Write(name, layout.records.mid(0, 2).join("\r\n") + "\r\n");

            ASSERT_TRUE(web.GetNewData(Local(name), 2, layout.type))
                << web.LastError().toStdString();
            EXPECT_EQ(ReadLocal(name), all);
            EXPECT_EQ(web.LastDateInFile(name, 2, 1, layout.type, 1),
                      QLatin1String(layout.lastDate));
            // After the last record the service has nothing newer.
            ASSERT_TRUE(web.GetNewData(Local(name), 2, layout.type))
                << web.LastError().toStdString();
            // A fetch that finds nothing newer reports "No new data" and leaves the file alone.
            EXPECT_EQ(web.LastError(), "No new data");
            EXPECT_EQ(ReadLocal(name), all);
        }
    }
    // No layout may have made the client ask the user anything.
    EXPECT_TRUE(ports.prompter.shown.empty());
}

// top.dat in the user folder is found through locations 0, 2 and 3, and season.dat in current
// through 1, 3 and 4. bob's file answers "OK NO FILE" for ann.
TEST_F(ServiceTest, FilesAreFoundInTheUserAndSeasonFoldersAndOtherRequestsGetAReason) {
    service.PlaceFile("ann", "top.dat", "2006-05-01 10:00:00,1\r\n");
    service.PlaceFile("ann", "current/season.dat", "2006-05-01 11:00:00,1\r\n");
    service.PlaceFile("bob", "bobs.dat", "2006-05-01 12:00:00,1\r\n");
    const struct {
        const char* query;
        const char* answer;
    } rows[] = {
        {"cmd=GETLASTDATE&file=top.dat&dt=1&filelocation=2", "OK 2006-05-01 10:00:00\r\n"},
        {"cmd=GETLASTDATE&file=top.dat&dt=1&filelocation=0", "OK 2006-05-01 10:00:00\r\n"},
        {"cmd=GETLASTDATE&file=top.dat&dt=1&filelocation=3", "OK 2006-05-01 10:00:00\r\n"},
        {"cmd=GETLASTDATE&file=season.dat&dt=1&filelocation=3", "OK 2006-05-01 11:00:00\r\n"},
        {"cmd=GETLASTDATE&file=season.dat&dt=1&filelocation=1", "OK 2006-05-01 11:00:00\r\n"},
        {"cmd=GETLASTDATE&file=season.dat&dt=1&filelocation=4", "OK 2006-05-01 11:00:00\r\n"},
        {"cmd=GETLASTDATE&file=bobs.dat&dt=1&filelocation=2", "OK NO FILE\r\n"},
        {"cmd=GETLASTDATE&file=top.dat&dt=1&filelocation=5", "NOK unknown file location \"5\"\r\n"},
        {"cmd=GETDATA&file=top.dat&dt=9&filelocation=2&date=0", "NOK unknown data type \"9\"\r\n"},
        {"cmd=GETDATA&file=top.dat&dt=1&filelocation=2&date=soon",
         "NOK unreadable date \"soon\"\r\n"},
        {"cmd=GETDATA&file=top.dat&dt=1&filelocation=2&date=2006-05-01%2009%3A59%3A59",
         "2006-05-01 10:00:00,1\r\nOK\r\n"},
        {"cmd=GETDATA&file=top.dat&dt=1&filelocation=2&date=2006-05-01%2010%3A00%3A00", "OK\r\n"},
        {"cmd=SENDDATA&file=top.dat&dt=1&filelocation=2", "NOK unknown command SENDDATA\r\n"},
        {"file=top.dat", "NOK no command\r\n"},
        {"cmd=GETUSERFOLDERS&trace=on",
         "php wd.php: GETUSERFOLDERS for ann\r\n/ann|current|/ann/current|/home/ann/loggers|Ann "
         "Example\r\nOK\r\n"},
    };
    // GETDATA returns only records strictly newer than date: 09:59:59 returns the 10:00:00 record,
    // and 10:00:00 returns bare OK. trace=on adds the leading php line.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.query);
        EXPECT_EQ(Ask(AsAnn(QLatin1String(row.query))), QLatin1String(row.answer));
    }
}

} // namespace
} // namespace quorvel::testing
