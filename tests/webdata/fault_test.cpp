// Faults found by probes and real servers, one per test, each against the
// scripted loopback server with the data file checked byte for byte.
#include "webdata/append_note.h"
#include "webdata/date_texts.h"
#include "webdata/line_dates.h"
#include "webdata_fixture.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace quorvel::testing {
namespace {

const QByteArray kFolders = HttpReply("a|b|c|d|e\r\nOK\r\n");

class Faults : public WebDataTest {
protected:
    // Runs the child helper once against the server; pumps events meanwhile.
    QProcess::ExitStatus RunChild(const QString& file, int type, const QStringList& extra = {}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(WEBDATA_APPEND_CHILD),
                    QStringList{server.HostPort(), file, QString::number(type)} + extra);
        EXPECT_TRUE(child.waitForStarted());
        EXPECT_TRUE(PumpUntil([&] { return child.state() == QProcess::NotRunning; }, 20000));
        childCode = child.exitCode();
        return child.exitStatus();
    }
    // Files in the test's folder other than the program log.
    QStringList DataFolderEntries() const {
        QStringList names = QDir(home.Path()).entryList(QDir::Files | QDir::Hidden);
        names.removeIf([](const QString& n) { return n.endsWith(QLatin1String(".log")); });
        return names;
    }
    FakeService service;
    int childCode = -1;
};

TEST_F(Faults, AnAppendStoppedInsideARecordLeavesNoTornRecordAndTheNextRunCompletesTheFile) {
    service.records = MinuteRecords(300);
    service.Serve(server);
    const QByteArray start = Joined(service.records.first(10));
    // The cap falls inside a record.
    const qsizetype cap = start.size() + Joined(service.records.mid(10, 150)).size() + 13;
    for (const bool killed : {false, true}) {
        // A write past the cap fails, or kills the child in the middle of a record.
        SCOPED_TRACE(killed ? "killed" : "write failure");
        const QString file = home.Write("site.dat", start);
        QStringList extra{QString::number(cap)};
        if (killed) extra << "die";
        EXPECT_EQ(RunChild(file, kDateTime, extra),
                  killed ? QProcess::CrashExit : QProcess::NormalExit);
        const QByteArray after = home.Read("site.dat");
        if (killed) {
            EXPECT_FALSE(after.endsWith("\r\n"));
            // The display of the last date does not read the torn record either.
            const QByteArray whole = after.left(after.lastIndexOf("\r\n"));
            const QByteArray lastWhole = whole.mid(whole.lastIndexOf("\r\n") + 2);
            EXPECT_EQ(web.LastDateInFile(file, 1, 0, kDateTime, 1),
                      FormatDateLong(DateTimeValue(QString::fromLatin1(lastWhole.left(19)))));
        } else {
            EXPECT_LE(after.size(), cap);
            EXPECT_TRUE(after.endsWith("\r\n"));
            EXPECT_TRUE(service.File().startsWith(after));
        }
        ASSERT_TRUE(web.GetNewData(file, 1, kDateTime)) << web.LastError().toStdString();
        EXPECT_EQ(home.Read("site.dat"), service.File());
        EXPECT_EQ(DataFolderEntries(), QStringList{"site.dat"});
    }
}

TEST_F(Faults, AnAppendNoteNeverCutsAFileThatReplacedTheOneItWasWrittenFor) {
    const QByteArray old = Joined(MinuteRecords(2)), other = Joined(MinuteRecords(3, 60));
    const std::pair<QByteArray, QByteArray> nowAndKept[] = {
        {old + "2006-05-01 10:0", old},            // the noted file, with a torn record
        {QByteArray(other).replace('\n', ""), {}}, // replaced: CR line ends
        {other + "2006-05-01 11:0", {}}};          // replaced: a line still being written
    for (const auto& [now, kept] : nowAndKept) {
        SCOPED_TRACE(now.right(20).toStdString());
        const QString file = home.Write("noted.dat", old);
        ASSERT_TRUE(append_note::Begin(file, old.size()));
        home.Write("noted.dat", now);
        QueueNewData("OK 0", {Send(HttpReply("OK\r\n"))});
        ASSERT_TRUE(web.GetNewData(file, 1, kDateTime)) << web.LastError().toStdString();
        EXPECT_EQ(home.Read("noted.dat"), kept.isNull() ? now : kept);
        EXPECT_EQ(DataFolderEntries(), QStringList{"noted.dat"});
    }
}

TEST_F(Faults, AnObjectDestroyedDuringAReplyLeavesAFileWithoutDatesAsItWas) {
    const QString file = home.Write("nodate.dat", "old,1\r\n");
    QueueNewData("OK", {Send("HTTP/1.1 200 OK\r\n\r\nnew,1\r\nnew,2\r\nnew,3\r\n"), Pause(100000)});
    RunChild(file, kNoDate, {"destroy"});
    EXPECT_EQ(childCode, 3);
    EXPECT_EQ(home.Read("nodate.dat"), "old,1\r\n");
    EXPECT_EQ(DataFolderEntries(), QStringList{"nodate.dat"});
}

// Closed or stalled replies at every place are in fault_tables_test; the next
// run after any early end starts from the last whole record.
TEST_F(Faults, ACancelledReplyKeepsTheRecordsBeforeItAndTheNextRunAddsTheRest) {
    const QList<QByteArray> records = MinuteRecords(4);
    const QByteArray two = Joined(records.first(2));
    const int gap = int(kGap.count());
    const QString file = home.File("early.dat");
    QueueNewData("OK 2006-05-01 10:03:00",
                 {Send("HTTP/1.1 200 OK\r\n\r\n" + two + records[2].left(12)), Pause(gap * 3)});
    QTimer::singleShot(gap / 4, &web, [&] { web.SetUserCancel(1); });
    EXPECT_FALSE(web.GetNewData(file, 1, kDateTime));
    EXPECT_EQ(home.Read("early.dat"), two);

    QueueNewData("OK 2006-05-01 10:03:00", {Send(HttpReply(Joined(records.mid(2)) + "OK\r\n"))});
    ASSERT_TRUE(web.GetNewData(file, 1, kDateTime));
    EXPECT_TRUE(server.requests.last().contains("&date=2006-05-01%2010%3A01%3A00 "));
    EXPECT_EQ(home.Read("early.dat"), Joined(records));
}

TEST_F(Faults, TheLastDateComesFromTheLastLineThatHasOne) {
    const QList<QByteArray> records = MinuteRecords(3);
    const struct {
        const char* what;
        QByteArray before;
        QByteArray asked; // the date parameter sent
        QList<QByteArray> fetched;
    } cases[] = {
        {"header and blank lines", "Date,Value\r\n\r\n  \r\n", "0", records},
        {"damaged and blank lines after the records",
         Joined(records.first(2)) + "2006-05-0x 1,damaged\r\nno date here\r\n\r\n",
         "2006-05-01%2010%3A01%3A00", records.mid(2)},
        {"a header before the records", "Date,Value\r\n" + Joined(records.first(1)),
         "2006-05-01%2010%3A00%3A00", records.mid(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = home.Write("h.dat", c.before);
        QueueNewData("OK 2006-05-01 10:02:00", {Send(HttpReply(Joined(c.fetched) + "OK\r\n"))});
        ASSERT_TRUE(web.GetNewData(file, 1, kDateTime)) << web.LastError().toStdString();
        EXPECT_TRUE(server.requests.last().contains("&date=" + c.asked + " HTTP/1.1"));
        EXPECT_EQ(home.Read("h.dat"), c.before + Joined(c.fetched));
    }
    EXPECT_TRUE(ports.prompter.shown.empty());
}

TEST_F(Faults, AFileWithoutDatesIsReplacedByTheReplyAndNeverGrowsTwice) {
    service.records = MinuteRecords(200);
    service.Serve(server);
    const QString file = home.File("nodate.dat");
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(web.GetNewData(file, 1, kNoDate));
        EXPECT_EQ(home.Read("nodate.dat"), service.File()) << run;
    }
    // A reply cut off leaves the file as it was.
    server.responder = nullptr;
    QueueNewData("OK", {Send("HTTP/1.1 200 OK\r\n\r\nnew,1\r\nnew,2\r\n"), CloseConnection()});
    EXPECT_FALSE(web.GetNewData(file, 1, kNoDate));
    EXPECT_EQ(home.Read("nodate.dat"), service.File());
    EXPECT_EQ(DataFolderEntries(), QStringList{"nodate.dat"});
}

TEST_F(Faults, AConnectionTheServerEndedIsOpenedAnewForTheNextCommandAtOnce) {
    const struct {
        const char* what;
        Reply ending;
        bool pump; // whether the client runs an event loop before its next command
    } cases[] = {
        {"closed after the reply", {Send(kFolders), CloseConnection()}, true},
        // Announced, but not yet done when the next command starts.
        {"announced", {Send(HttpReply("a|b|c|d|e\r\nOK\r\n", "Connection: close\r\n"))}, true},
        {"closed while the client was busy", {Send(kFolders)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.Queue(c.ending);
        server.Queue(kFolders);
        ASSERT_TRUE(web.Initialise());
        const int opened = server.connections;
        if (c.pump)
            ASSERT_TRUE(PumpUntil([&] { return socket.State() != kSocketConnected; }));
        else
            server.CloseAll();
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(web.Initialise());
        EXPECT_LT(timer.elapsed(), kGap.count());
        EXPECT_EQ(web.LastError(), "OK");
        EXPECT_EQ(server.connections, opened + 1);
    }
}

// A reused connection closed before any reply byte carries the request once
// more (the reply cut at byte 0 in fault_tables_test); a fresh one does not.
TEST_F(Faults, AFreshConnectionClosedBeforeAnyReplyByteIsNotTriedAgain) {
    server.Queue(Reply{CloseConnection()});
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(web.Initialise());
    EXPECT_LT(timer.elapsed(), kGap.count());
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_FALSE(web.LastError().isEmpty());
    EXPECT_NE(web.LastError(), QStringLiteral("OK"));
}

TEST_F(Faults, BytesThatArriveWhileABoxIsOpenInsideReplyProcessingAreProcessed) {
    const QList<QByteArray> records = MinuteRecords(300);
    const QByteArray reply = HttpReply(Joined(records) + "OK\r\n");
    const qsizetype firstPiece = reply.indexOf(records[10]);
    QueueNewData("OK 0", {Send(reply.left(firstPiece)), Pause(20), Send(reply.mid(firstPiece))});
    web.EnableLog(3, 1);
    bool boxShown = false;
    QObject::connect(&web, &CTALUWebData::ShowLog, [&](const QString& line) {
        if (boxShown || !line.startsWith("D>Open")) return;
        boxShown = true; // a box runs its own event loop until it is answered
        QEventLoop box;
        QTimer::singleShot(150, &box, &QEventLoop::quit);
        box.exec();
    });
    const QString file = home.File("box.dat");
    EXPECT_TRUE(web.GetNewData(file, 1, kDateTime));
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(home.Read("box.dat"), Joined(records));
}

// The clock as the client sees it after its thread was held up (a loaded or
// suspended machine, a slow handler elsewhere in the window): far ahead of the
// moment the server answered.
TEST_F(Faults, AReplyThatCameWhileTheClientWasHeldUpPastTheGapIsTaken) {
    ManualClock held(QDateTime::currentDateTime());
    held.SetWaits(ports.clock.Waits());
    ScopedPorts heldPorts({&ports.prompter, &held, &ports.busy});
    const Step holdUp = Act([&] { held.AdvanceSeconds(4 * kGap.count() / 1000); });
    const QList<QByteArray> records = MinuteRecords(300);
    const QByteArray lastDate = HttpReply("OK 2006-05-01 14:59:00\r\n");
    const QByteArray data = HttpReply(Joined(records) + "OK\r\n");
    const qsizetype half = data.indexOf(records[150]) + 7;
    const struct {
        const char* when;
        Reply lastDate, data;
    } cases[] = {
        {"before the last date", {holdUp, Send(lastDate)}, {Send(data)}},
        {"in the middle of a record",
         {Send(lastDate)},
         {Send(data.left(half)), Pause(5), holdUp, Send(data.mid(half))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        const QString file = home.File("held.dat");
        QFile::remove(file);
        server.replies.clear();
        server.Queue(c.lastDate);
        server.Queue(c.data);
        EXPECT_TRUE(web.GetNewData(file, 1, kDateTime)) << web.LastError().toStdString();
        EXPECT_EQ(home.Read("held.dat"), Joined(records));
    }
}

// Bytes after a reply's end belong to no command and the connection serves the
// next one; a reply that ended before its framing says leaves the connection
// in an unknown state, so the next command gets a new one.
TEST_F(Faults, AfterAReplyTheConnectionIsReusedOnlyWhenItsFramingEnded) {
    const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n";
    const QByteArray body = "a|b|c|d|e\r\nOK\r\n";
    const struct {
        const char* what;
        QByteArray first;
        bool reused;
    } cases[] = {
        {"a trailing space counted in the length", HttpReply(body + " "), true},
        {"half a line after the length", kFolders + "HTTP/1.1 2", true},
        {"a chunk of 2^40 bytes", chunked + "\r\n10000000000\r\n" + body, false},
        {"a length beyond the body", "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + body,
         false},
        {"two lengths", HttpReply(body, "Content-Length: 5000\r\n"), false},
        {"chunked and a length",
         chunked + "Content-Length: 15\r\n\r\nf\r\n" + body + "\r\n0\r\n\r\n", false},
    };
    web.EnableLog(3, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.Queue(c.first);
        server.Queue(HttpReply("f|g|h|i|j\r\nOK\r\n"));
        const int opened = std::max(server.connections, 1);
        ASSERT_TRUE(web.Initialise());
        ASSERT_TRUE(web.Initialise()) << web.LastError().toStdString();
        EXPECT_EQ(web.UserName(), "j");
        EXPECT_EQ(server.connections, opened + (c.reused ? 0 : 1));
    }
    EXPECT_TRUE(statuses.filter("HTTP header reply").isEmpty());
    EXPECT_FALSE(logs.filter("D>Dropped ").isEmpty());
}

TEST_F(Faults, FractionalSecondsAreReadAndLeftOutOfTheComparison) {
    const struct {
        int type;
        const char* last;
    } cases[] = {{kDateTime, "2006-05-01 10:20:30.5,1"},
                 {kGemini, "\"2006-05-01 10:20:30.999\",1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        const QString file = home.Write("f.dat", QByteArray(c.last) + "\r\n");
        QueueNewData("OK 2006-05-01 10:20:31.5", {Send(HttpReply("OK\r\n"))});
        ASSERT_TRUE(web.GetNewData(file, 1, c.type));
        EXPECT_TRUE(server.requests.last().contains("&date=2006-05-01%2010%3A20%3A30 "));
        EXPECT_EQ(web.ServerLastDate(), MakeDate(2006, 5, 1, 10, 20, 31));
    }
}

} // namespace
} // namespace quorvel::testing
