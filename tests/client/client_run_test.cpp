// Runs of the client's list against the reference service: what a failure
// asks and leaves, the "Date" rule's local dates, "FROMDATE", folders that
// cannot be used, and what may happen while a run lets events through.

#include "client_fixture.h"

#include "transfer/ftp_session.h"

#include <QFile>
#include <QRegularExpression>
#include <QTimer>

namespace quorvel::testing {
namespace {

class ClientRunTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        if (HasFatalFailure()) return;
        client.SetTrace(&trace);
        const SignInResult signedIn = client.SignIn();
        ASSERT_TRUE(signedIn.ok) << signedIn.where.toStdString() << signedIn.reason.toStdString();
        client.Files().Clear();
    }
    void TearDown() override {
        client.SetTrace(nullptr); // the client outlives the recorder
        ClientTest::TearDown();
    }
    // A record of a file in ann's data folder here and her folder at the service.
    static FileRecord Rec(const QString& name, const QString& file, int download, int upload,
                          int method = kMethodCompleteFile, int zip = 0) {
        FileRecord r = NewFileRecord(file, kLocationData, {});
        r.Name = name;
        r.AdminLocationID = kLocationUser;
        r.Download = static_cast<std::int16_t>(download);
        r.Upload = static_cast<std::int16_t>(upload);
        r.MethodID = static_cast<std::int16_t>(method);
        r.TypeID = method == kMethodOnlyNewData ? 1 : 0;
        r.Zip = static_cast<std::int16_t>(zip);
        return r;
    }
    static FileRecord Down(const QString& name, const QString& file) {
        return Rec(name, file, kDownloadAlways, kUploadNever);
    }
    void Use(std::initializer_list<FileRecord> records) {
        client.Files().Clear();
        for (const FileRecord& r : records)
            client.Files().Append(r);
    }
    QString Local(const QString& file) const { return home.File("ann-data/" + file); }
    void MarkLastNever() {
        Schedule schedule;
        schedule.lastRun = "never";
        client.SetSchedule(schedule);
    }

    RecordingTraceView trace;
};

TEST_F(ClientRunTest, AFailedFileShowsItsReasonAndNoToContinueStopsTheRun) {
    service.PlaceFile("ann", "a.csv", "a\r\n");
    service.PlaceFile("ann", "c.csv", "c\r\n");
    Use({Down("A", "a.csv"), Down("B", "b.csv"), Down("C", "c.csv")});
    ports.prompter.Script(kAnswerOk);
    ports.prompter.Script(kAnswerNo);
    const RunSummary summary = client.RunAll(quiet);
    ASSERT_EQ(Boxes().size(), 2) << Boxes().join(" | ").toStdString();
    EXPECT_EQ(Boxes()[0], client.Engine().LastErrorText());
    EXPECT_EQ(ports.prompter.shown[0].buttons, kButtonsOk);
    EXPECT_EQ(Boxes()[1], "Continue ?");
    EXPECT_EQ(ports.prompter.shown[1].buttons, kButtonsYesNo | kIconQuestion);
    EXPECT_TRUE(summary.cancelled && summary.failed == 1);
    EXPECT_FALSE(QFile::exists(Local("c.csv")));
    EXPECT_EQ(trace.statuses.last(), "Processed 2 file(s)");
    // The run's record carries the reason the box showed.
    ASSERT_TRUE(client.LastRun().has_value());
    ASSERT_EQ(client.LastRun()->files.size(), 2u);
    EXPECT_FALSE(client.LastRun()->files[1].ok);
    EXPECT_EQ(client.LastRun()->files[1].reason, Boxes()[0]);

    // The next run starts without the old reason.
    service.PlaceFile("ann", "b.csv", "b\r\n");
    EXPECT_EQ(client.RunAll(quiet).processed, 3);
    EXPECT_TRUE(client.Engine().LastErrorText().isEmpty());
    EXPECT_EQ(Boxes().size(), 2);
}

TEST_F(ClientRunTest, ProcessFileFailingShowsTheReasonWithoutAskingToContinue) {
    Use({Down("A", "a.csv"), Down("B", "../outside.csv")});
    client.Select(1);
    EXPECT_EQ(client.RunCurrent(quiet).failed, 1);
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes()[0].contains("../outside.csv")) << Boxes()[0].toStdString();
    EXPECT_FALSE(QFile::exists(Local("a.csv")));
}

// A "FROMDATE" record moves nothing: it sets "Data after" to its date (or
// "New data" when its text is no date) for the files after it, and the
// records asked for still depend on the local file alone.
TEST_F(ClientRunTest, FromDateSetsTheChoiceAndTheRecordsStillFollowTheLocalFile) {
    const QByteArray local = "2024-10-01 00:00:00,0\r\n";
    const QByteArray newer = "2024-11-01 00:00:00,1\r\n2024-11-03 00:00:00,3\r\n";
    struct Case {
        const char* fromDate;
        int choice;
    };
    for (const Case& c : {Case{"2 Nov 2024", 1}, Case{"next season", 0}}) {
        SCOPED_TRACE(c.fromDate);
        for (const char* file : {"before.csv", "after.csv"}) {
            service.PlaceFile("ann", file, local + newer);
            home.Write("ann-data/" + QString(file), local);
        }
        Use({Rec("Before", "before.csv", kDownloadAlways, kUploadNever, kMethodOnlyNewData),
             Rec("fromdate", c.fromDate, kDownloadAlways, kUploadAlways),
             Rec("After", "after.csv", kDownloadAlways, kUploadNever, kMethodOnlyNewData)});
        const RunSummary summary = client.RunAll(quiet);
        EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(" | ").toStdString();
        EXPECT_EQ(summary.processed, 3);
        for (const char* file : {"before.csv", "after.csv"})
            EXPECT_EQ(home.Read("ann-data/" + QString(file)).toStdString(),
                      (local + newer).toStdString());
        EXPECT_EQ(client.Options().fromDateChoice, c.choice);
        EXPECT_EQ(client.Options().afterDate, c.fromDate);
    }
}

TEST_F(ClientRunTest, DateRuleDownloadsForALaterDayAndTakesTheDateOnlyWhenAllWent) {
    struct Case {
        const char *listDate, *localDate;
        bool download;
    };
    const Case cases[] = {{"2 Nov 2024 08:00", "2 Nov 2024 23:59", false},
                          {"3 Nov 2024", "2 Nov 2024 23:59", true},
                          {"3 Nov 2024", "not a date", true},
                          {"not a date", "", false}};
    service.PlaceFile("ann", "d.csv", "dated\r\n");
    for (const Case& c : cases) {
        FileRecord r = Rec("D", "d.csv", kDownloadDate, kUploadNever);
        r.FileDate = c.listDate;
        r.FileDateLocal = c.localDate;
        client.Files().Append(r);
    }
    client.RunAll(quiet);
    for (int i = 0; i < 4; ++i) {
        const QString expected = cases[i].download ? cases[i].listDate : cases[i].localDate;
        EXPECT_EQ(client.Files().At(i).FileDateLocal, expected) << i;
    }
    EXPECT_EQ(trace.traces.filter("because new date: 3 Nov 2024 Local:2 Nov 2024 23:59").size(), 1)
        << trace.traces.join(" | ").toStdString();

    // A download that fails, or arrives but cannot be unpacked, keeps the old date.
    FileRecord missing = Rec("M", "missing.csv", kDownloadDate, kUploadNever);
    missing.FileDate = "3 Nov 2024";
    FileRecord zipped = missing;
    zipped.FileName = "z.csv";
    zipped.Zip = 1;
    service.PlaceFile("ann", "z_csv.zip", "no zip");
    Use({missing, zipped});
    ports.prompter.shown.clear();
    client.RunAll(quiet);
    EXPECT_TRUE(client.Files().At(0).FileDateLocal.isEmpty());
    EXPECT_TRUE(client.Files().At(1).FileDateLocal.isEmpty());
    EXPECT_EQ(Boxes().filter(QRegularExpression("^UnZip:")).size(), 1)
        << Boxes().join(" | ").toStdString();
}

TEST_F(ClientRunTest, AZippedUploadWithNothingToPackFailsAndSendsNoOlderArchive) {
    home.Write("ann-data/u_csv.zip", "an archive from an earlier run");
    Use({Rec("U", "u.csv", kDownloadNever, kUploadAlways, kMethodCompleteFile, 1)});
    client.RunAll(quiet);
    EXPECT_FALSE(QFile::exists(service.UserPath("ann", "u_csv.zip")));
    ASSERT_FALSE(Boxes().isEmpty());
    EXPECT_TRUE(Boxes()[0].startsWith("Zip:Nothing to do\r\nFile:" + Local("u.csv")))
        << Boxes()[0].toStdString();
}

TEST_F(ClientRunTest, UnusableFoldersStopTheRunOrTheFileWithoutATransfer) {
    service.PlaceFile("ann", "a.csv", "a\r\n");
    service.PlaceFile("ann", "b.csv", "b\r\n");
    home.Write("blocker", "a file where a folder should be");
    Use({Down("A", "a.csv"), Down("B", "b.csv")});
    const AccountFields good = client.Account();
    AccountFields account = good;
    account.dataFolder = home.File("blocker/data");
    client.SetAccount(account);
    MarkLastNever();
    EXPECT_FALSE(client.RunAll(quiet).ran);
    EXPECT_EQ(client.Scheduled().lastRun, "never");

    // A user folder that cannot be made fails the file; the folder check told
    // which folder, so only "Continue ?" follows.
    account = good;
    account.userFolder = "../blocker";
    client.SetAccount(account);
    ports.prompter.shown.clear();
    EXPECT_EQ(client.RunAll(quiet).failed, 2);
    EXPECT_FALSE(QFile::exists(Local("a.csv")) || QFile::exists(Local("b.csv")));
    EXPECT_EQ(Boxes().filter("Continue ?").size(), 2) << Boxes().join(" | ").toStdString();
}

// The run lets events through while a file travels: a "Cancel" then stops it
// after that file without a question, a box waits for nobody, and no second
// run starts inside it.
TEST_F(ClientRunTest, WhileARunLetsEventsThrough) {
    service.PlaceFile("ann", "b.csv", "b\r\n");
    Use({Down("A", "a.csv"), Down("B", "b.csv")}); // a.csv is not at the service
    MarkLastNever();
    QTimer::singleShot(0, &client, [this] { client.Engine().Cancel(); });
    const RunSummary cancelled = client.RunAll(quiet);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_FALSE(QFile::exists(Local("b.csv")));
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(" | ").toStdString();
    EXPECT_EQ(trace.traces.filter(QRegularExpression("^Cancelled: A: .")).size(), 1)
        << trace.traces.join(" | ").toStdString();
    EXPECT_NE(client.Scheduled().lastRun, "never");

    service.PlaceFile("ann", "a.csv", "a\r\n");
    int answer = 0;
    RunSummary inner;
    QTimer::singleShot(0, &client, [&] {
        answer = CurrentPrompter().SystemMsgBox("Do you want to debug ?", kButtonsYesNo);
        inner = client.RunAll(quiet);
    });
    EXPECT_TRUE(client.RunAll(quiet).ran);
    EXPECT_EQ(answer, kAnswerNo);
    ASSERT_EQ(Boxes(), QStringList{"Do you want to debug ?"});
    EXPECT_EQ(ports.prompter.shown[0].buttons, kButtonsOk);
    EXPECT_FALSE(inner.ran);
    EXPECT_FALSE(client.Engine().IsBusy());
    // Outside a run the system's box waits again.
    CurrentPrompter().SystemMsgBox("Remove 'a.csv' ?", kButtonsYesNo);
    EXPECT_FALSE(ports.prompter.shown.back().timed);
}

// "Cancel" while a download travels closes the transfer: the old copy stays,
// nothing half-written is left and the run stops after that file.
TEST_F(ClientRunTest, CancelDuringALongDownloadKeepsTheOldCopyAndStopsTheRun) {
    service.PlaceFile("ann", "big.csv", QByteArray(96 << 20, 'x'));
    home.Write("ann-data/big.csv", "old copy\r\n");
    Use({Down("Big", "big.csv"), Down("Next", "next.csv")});
    QTimer watch;
    int pressed = 0;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (client.Services().Ftp().State() == TransferState::Download && pressed == 0) {
            ++pressed;
            client.Engine().Cancel();
        }
    });
    watch.start(0);
    EXPECT_TRUE(client.RunAll(quiet).cancelled);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(home.Read("ann-data/big.csv"), "old copy\r\n");
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(" | ").toStdString();
    EXPECT_EQ(QDir(home.File("ann-data")).entryList(QDir::Files), QStringList{"big.csv"});
}

} // namespace
} // namespace quorvel::testing
