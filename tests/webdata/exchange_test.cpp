// Whole commands against the scripted loopback server: request bytes, reply
// framing, reuse and loss of the connection, and what reaches the data file.
#include "support/transfer_rate.h"
#include "webdata_fixture.h"

#include <QTimer>

namespace quorvel::testing {
namespace {

// Records are a date, a comma and a value, as the service sends them.
const QByteArray kRecord1 = "2006-05-01 10:30:00,1.5";
const QByteArray kRecord2 = "2006-05-01 10:40:00,2.5";
const QByteArray kTwoRecords = kRecord1 + "\r\n" + kRecord2 + "\r\n";
// A user-folders reply with the five items Initialise needs, ended by the OK line.
const QByteArray kFolders = HttpReply("a|b|c|d|e\r\nOK\r\n");

TEST_F(WebDataTest, RequestsAreByteExactWithAddressHostAndEscapedValues) {
    // The & and the space must reach the query escaped, as %26 and %20. The dot in the file name
    // becomes %2E.
    web.SetPassword("P&q w");
    const QString file = home.Write("site1.dat", "2006-05-01 10:20:30,1.5\r\n");
    // The first argument answers GETLASTDATE and the listed steps answer GETDATA.
    QueueNewData("OK 2006-05-02 00:00:00", {Send(HttpReply("OK\r\n"))});

    // The 2 appears in the query as filelocation=2 and the 1 as dt=1.
    EXPECT_TRUE(web.GetNewData(file, 2, 1));

    const QByteArray host = server.HostPort().toLatin1();
    const QByteArray tail = " HTTP/1.1\r\nHost: " + host + "\r\nUser-Agent: TALUQuorvel\r\n\r\n";
    const QByteArray query = "user=U&pwd=P%26q%20w&file=site1%2Edat&dt=1&filelocation=2";
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_EQ(server.requests[0],
              "GET http://" + host + "/wd/wd.php?cmd=GETLASTDATE&" + query + tail);
    // GETDATA asks from the last date in the local file, 10:20:30, not from the service's date
    // given in the GETLASTDATE reply.
    EXPECT_EQ(server.requests[1], "GET http://" + host + "/wd/wd.php?cmd=GETDATA&" + query +
                                      "&date=2006-05-01%2010%3A20%3A30" + tail);

    // A file missing here asks for everything and is created.
    const QString missing = home.File("new.dat");
    // A service without the file makes the request ask from date=0, and the missing local file is
    // created from the reply.
    QueueNewData("OK NO FILE yet", {Send(HttpReply(kTwoRecords + "OK\r\n"))});
    EXPECT_TRUE(web.GetNewData(missing, 2, 1));
    EXPECT_TRUE(server.requests.last().contains("&filelocation=2&date=0 HTTP/1.1"));
    EXPECT_EQ(web.ServerLastDate(), 0);
}

// One GETDATA reply and the file it must leave behind.
struct DataCase {
    const char* what;
    bool ok;
    QByteArray before; // the file's bytes before; empty: no file
    QByteArray after;  // empty: still no file
    const char* error; // the start of LastError()
    Reply reply;       // to GETDATA
};

TEST_F(WebDataTest, AReplyLeavesExactlyItsWholeRecordsInTheFile) {
    const QByteArray head = "HTTP/1.1 200 OK\r\n\r\n";
    // Half the reply gap. Three such pauses add up to 1.5 gaps, which is more than the time-out,
    // yet no single wait reaches it.
    const int half = int(kGap.count()) / 2;
    const QByteArray unended = "2006-05-01 10:20:30,1";
    // In the notices case the "php notice" and "PhP Warning" lines and the empty line are dropped,
    // "ok lower case" is kept as data, and "OKAY" ends the reply and becomes LastError. Records
    // ended by a bare LF are still written with CRLF.
    const std::vector<DataCase> cases = {
        {"bare LF", true, "", kTwoRecords, "OK",
         Reply{Send("HTTP/1.1 200 OK\nA: b\n\n" + kRecord1 + "\n" + kRecord2 + "\nOK\n")}},
        {"notices and empty lines", true, "", kTwoRecords + "ok lower case\r\n", "OKAY",
         Reply{Send(HttpReply(kRecord1 + "\r\nphp notice: x\r\n" + kRecord2 +
                              "\nPhP Warning\r\n\r\nok lower case\r\nOKAY\r\n"))}},
        {"no data lines", true, "", "", "No new data", Reply{Send(HttpReply("OK\r\n"))}},
        {"endless line", false, "", "", "Received more than 1 MiB without a line end",
         Reply{Send(head + QByteArray(1100 * 1024, 'x'))}},
        // Together the pauses outlast the time-out; each alone is well within it.
        {"slow arrivals", true, "", kTwoRecords, "OK",
         Reply{Send(head), Pause(half), Send(kRecord1 + "\r\n"), Pause(half),
               Send(kRecord2 + "\r\n"), Pause(half), Send("OK\r\n")}},
        {"local file without a last line end", true, unended, unended + "\r\n" + kRecord1 + "\r\n",
         "OK", Reply{Send(HttpReply(kRecord1 + "\r\nOK\r\n"))}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const DataCase& c = cases[i];
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("%1.dat").arg(i);
        // An empty before means that only a path is made and no file exists yet.
        const QString file = c.before.isEmpty() ? home.File(name) : home.Write(name, c.before);
        // Each case starts with only its own replies queued.
        server.replies.clear();
        QueueNewData("OK 2006-05-03 00:00:00", c.reply);
        EXPECT_EQ(web.GetNewData(file, 1, 1), c.ok);
        // A case with no data lines must not create the file.
        EXPECT_EQ(QFile::exists(file), !c.after.isEmpty());
        EXPECT_EQ(home.Read(name), c.after);
        // Only the start is compared, so the error text may go on with more detail.
        EXPECT_TRUE(web.LastError().startsWith(QLatin1String(c.error)));
    }
    // Replaced: the connections whose replies only a close ends (bare LF, slow
    // arrivals) and the one given up on the endless line.
    EXPECT_EQ(server.connections, 4);
}

TEST_F(WebDataTest, ContinueIsWaitedThroughAndAnHttpErrorFailsTheCommand) {
    web.EnableLog(3, 1);
    // The 100 Continue head must be skipped and the reply after it read.
    server.Queue("HTTP/1.1 100 Continue\r\n\r\n" + HttpReply("OK 2006-05-02 10:00:00\r\n"));
    server.Queue("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nOK\r\n");

    // Only the file name reaches the query; the folder part "d/" is dropped. The reply date is
    // shown as "2 May 2006 10:00:00".
    EXPECT_EQ(web.LastDateInFile("d/site1.dat", 2, 1, 1, 1), "2 May 2006 10:00:00");
    EXPECT_TRUE(server.requests[0].contains("file=site1%2Edat&dt=1&filelocation=2 "));

    // A 404 fails the command even though its body starts with OK, and the result is "-".
    EXPECT_EQ(web.LastDateInFile("site1.dat", 2, 1, 1, 1), "-");
    EXPECT_TRUE(LogBytes().contains(
        "CTALUWebData:A-error> ReplyCode=404 - error HTTPState:0 |HTTP/1.1 404 Not Found"));
    EXPECT_EQ(finished.size(), 1);
}

TEST_F(WebDataTest, NokOrAnUnwritableFileFailsTheCommandAndTouchesNoFile) {
    const QString file = home.File("nok.dat");
    // A NOK reply to GETLASTDATE ends the command before GETDATA, so only one request is made.
    // LastError names the failing command in parentheses.
    server.Queue(HttpReply("NOK bad user\r\n"));
    EXPECT_FALSE(web.GetNewData(file, 1, 1));
    EXPECT_EQ(web.LastError(), "NOK bad user (GETLASTDATE)");
    EXPECT_EQ(server.requests.size(), 1);

    QueueNewData("OK 0", {Send(HttpReply("NOK file unknown\r\n"))});
    EXPECT_FALSE(web.GetNewData(file, 1, 1));
    EXPECT_EQ(web.LastError(), "NOK file unknown (GETDATA)");
    EXPECT_EQ(finished.last(), web.LastError());
    EXPECT_TRUE(LogBytes().contains("GETDATA>NOK file unknown"));
    EXPECT_FALSE(QFile::exists(file));

    // A file that cannot be written is reported.
    ports.prompter.Script(kAnswerNo);
    QueueNewData("OK 0", {Send(HttpReply(kTwoRecords + "OK\r\n"))});
    // A folder that does not exist, so the data cannot be written.
    const QString unwritable = home.File("no/such/folder/x.dat");
    EXPECT_FALSE(web.GetNewData(unwritable, 1, 1));
    ASSERT_EQ(ports.prompter.shown.size(), 1u);
    EXPECT_TRUE(ports.prompter.shown[0].message.contains("TALUWebData:ProcessReply"));
    // The No answer does not end the program.
    EXPECT_EQ(programEnds, 0);
    EXPECT_FALSE(QFile::exists(unwritable));
}

TEST_F(WebDataTest, UserFoldersNeedFiveItems) {
    // The first, second, fourth and fifth items fill the folders and the name. A sixth item is
    // ignored.
    server.Queue(HttpReply("uf|ucf|more|udf|Ann Smith|ignored\r\nOK\r\n"));
    server.Queue(HttpReply("a|b|c\r\nOK\r\n"));
    ASSERT_TRUE(web.Initialise());
    // A three-item reply still returns true but leaves the values from the first reply in place.
    EXPECT_TRUE(web.Initialise());
    EXPECT_EQ((QStringList{web.UserFolder(), web.UserCurrentFolder(), web.UserDataFolder(),
                           web.UserName()}),
              (QStringList{"uf", "ucf", "udf", "Ann Smith"}));
}

TEST_F(WebDataTest, TraceServerModeSavesNothingButFinishes) {
    web.SetTraceServer(1);
    QueueNewData("OK 0", {Send(HttpReply(kTwoRecords + "OK\r\n"))});
    const QString file = home.File("trace.dat");

    EXPECT_TRUE(web.GetNewData(file, 1, 1));
    EXPECT_FALSE(QFile::exists(file));
    // In trace mode the request carries trace=on, and no data file is written.
    EXPECT_TRUE(server.requests[1].contains("&trace=on&date=0 "));
    EXPECT_EQ(finished.last(), "OK");
}

TEST_F(WebDataTest, TheOpenConnectionServesNewHostsAndTheSameUserButNotANewUser) {
    for (int i = 0; i < 4; ++i)
        server.Queue(kFolders);
    ASSERT_TRUE(web.Initialise());
    ASSERT_TRUE(web.Initialise());

    web.SetRemoteHost("other.example");
    web.SetUserID("U");
    web.SetPassword(QString());
    ASSERT_TRUE(web.Initialise());
    // The reused connection takes the new host in both the address and the Host header. With an
    // empty password the query has no pwd item.
    EXPECT_TRUE(
        server.requests[2].startsWith("GET http://other.example/wd/wd.php?cmd=GETUSERFOLDERS"
                                      "&user=U&dt=0&filelocation=0 HTTP/1.1\r\n"
                                      "Host: other.example\r\n"));
    EXPECT_EQ(server.connections, 1);

    web.SetRemoteHost(server.HostPort());
    web.SetUserID("V");
    // Changing the user closes the connection at once, before any command is sent, so the next
    // command opens a second one.
    EXPECT_EQ(socket.State(), kSocketClosed);
    ASSERT_TRUE(web.Initialise());
    EXPECT_EQ(server.connections, 2);
}

TEST_F(WebDataTest, ACutOffReplyNeverWritesIntoItsFileAgain) {
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: 999\r\n\r\n";
    // Content-Length promises 999 bytes. The pause outlasts the gap, so the command ends while the
    // third record is still to come.
    QueueNewData("OK 0", {Send(head + kTwoRecords), Pause(int(kGap.count()) + 200),
                          Send("2006-05-01 10:50:00,3.5\r\nOK\r\n")});
    const QString first = home.File("first.dat");
    EXPECT_FALSE(web.GetNewData(first, 1, 1));
    // Closed when the wait ended: complete on disk already.
    EXPECT_EQ(home.Read("first.dat"), kTwoRecords);

    const QByteArray other = "2006-06-01 00:00:00,9\r\n";
    QueueNewData("OK 0", {Send(HttpReply(other + "OK\r\n"))});
    const QString second = home.File("second.dat");
    EXPECT_TRUE(web.GetNewData(second, 1, 1));
    // Waits until every scripted piece has been sent, the late one included, then lets pending
    // events run so that any stray write would reach a file.
    ASSERT_TRUE(PumpUntil([&] { return server.sends == 5; }));
    QCoreApplication::processEvents();

    EXPECT_EQ(home.Read("first.dat"), kTwoRecords);
    EXPECT_EQ(home.Read("second.dat"), other);
    EXPECT_EQ(server.connections, 2);
}

TEST_F(WebDataTest, ASilentServerTimesOutARefusedConnectionFailsAndCancelEndsTheWait) {
    server.Queue(kFolders);
    ASSERT_TRUE(web.Initialise());
    ASSERT_EQ(web.LastError(), "OK");
    // Each failure has its own text, never the earlier command's.
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(web.Initialise()); // no answer at all
    EXPECT_GE(timer.elapsed(), kGap.count() - 20);
    EXPECT_TRUE(web.LastError().contains("GETUSERFOLDERS")) << web.LastError().toStdString();
    EXPECT_EQ(server.requests.size(), 2);
    EXPECT_EQ(finished.size(), 1);

    // The temporary server is destroyed at the end of the statement, leaving its port without a
    // listener.
    web.SetRemoteHost(ScriptServer().HostPort()); // nobody listens there any more
    EXPECT_FALSE(web.Initialise());
    EXPECT_TRUE(web.LastError().startsWith("*Not* connected to "));

    web.SetRemoteHost(server.HostPort());
    // A 20-second gap means that only the cancel can end this wait within the 10 seconds allowed.
    ports.clock.SetWaits(WaitLengths{.replyGap = std::chrono::seconds(20),
                                     .retryPause = std::chrono::milliseconds(0)});
    QObject::connect(&web, &CTALUWebData::ShowStatus, [&](const QString& text) {
        // Cancels 10 ms after the connection is reported, while the reply is awaited.
        if (text.startsWith("Connected to ")) QTimer::singleShot(10, [&] { web.SetUserCancel(1); });
    });
    timer.restart();
    EXPECT_FALSE(web.Initialise());
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_EQ(server.requests.size(), 3);
}

// A reply of about 96 KB: at 64 KB/s it takes well over a second (less the
// first tenth of a second's burst); without a cap it comes at once. The capped
// case goes first, so that its connection is opened under the cap.
TEST_F(WebDataTest, RepliesAreReadNoFasterThanTheCap) {
    const QByteArray records = Joined(MinuteRecords(3600));
    // Each case gives a cap in bytes per second, then the shortest and longest time allowed in
    // milliseconds. 64 << 10 is 65536 bytes per second.
    const std::tuple<qint64, qint64, qint64> cases[] = {{64 << 10, 1200, 4000}, {0, 0, 700}};
    for (const auto& [cap, lowestMs, highestMs] : cases) {
        SCOPED_TRACE(cap);
        TransferRate::Set(cap);
        const QString name = QStringLiteral("cap%1.dat").arg(cap);
        QueueNewData("OK 0", {Send(HttpReply(records + "OK\r\n"))});
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(web.GetNewData(home.File(name), 1, 1)) << web.LastError().toStdString();
        EXPECT_GE(timer.elapsed(), lowestMs);
        EXPECT_LE(timer.elapsed(), highestMs);
        EXPECT_EQ(home.Read(name), records);
    }
    // Reset so that later tests read without a cap.
    TransferRate::Set(0);
}

} // namespace
} // namespace quorvel::testing
