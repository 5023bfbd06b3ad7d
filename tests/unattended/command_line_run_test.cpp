// `quorvel --run-all` as cron runs it: a process of its own with no display,
// against the reference service. Exit codes, the lines it prints, a dry run,
// two runs at once, and no password in anything a run prints or logs. (An
// append killed at any moment is the web-data fault tables' case.)

#include "app/run/run_lock.h"
#include "common/command_line_process.h"
#include "common/reference_service.h"
#include "common/temp_home.h"
#include "support/ini_store.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>

#include <sys/types.h>

namespace quorvel::testing {
namespace {

// List records: admin location 2 (the user's folder at the service), user
// location 1 (the data folder here). Site 1 and Old take "Only new data"; all
// download "Always" but Notes, which never downloads and uploads "Once".
const QByteArray kSite = " 1 ~1~Site 1~site1.dat~1~2~1~1~0~1~0~~~0";
const QByteArray kOld = " 5 ~1~Old~old.dat~1~2~1~1~0~1~0~~~0";
const QByteArray kWeather = " 2 ~1~Weather~weather.csv~0~2~1~0~0~1~0~~~0";
const QByteArray kMissing = " 3 ~1~Missing~missing.dat~0~2~1~0~0~1~0~~~0";
const QByteArray kNotes = " 4 ~1~Notes~notes.csv~0~2~1~0~0~0~2~~~0";

// Records a minute apart valued from `from` on: dated from 1 Nov 2024 by their
// value, or the last one `ago` seconds before now.
QByteArray Records(int from, int count, int ago = -1) {
    const QDateTime first = ago < 0
                                ? QDateTime(QDate(2024, 11, 1), QTime(0, 0)).addSecs(60LL * from)
                                : QDateTime::currentDateTime().addSecs(-ago - 60LL * (count - 1));
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += first.addSecs(60LL * i).toString("yyyy-MM-dd HH:mm:ss").toUtf8() + ',' +
                 QByteArray::number(from + i) + "\r\n";
    return bytes;
}

class CommandLineRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.AddUser({.name = "ann", .password = "p&ss word"}))
            << service.LastError().toStdString();
        service.PlaceFile("ann", "site1.dat", Records(0, 3));
        service.PlaceFile("ann", "weather.csv", "Weather\r\n12.5,3\r\n");
        ASSERT_TRUE(service.Start()) << service.LastError().toStdString();
        QDir().mkpath(Data());
        WriteAccount();
    }
    void WriteAccount() {
        Settings({{"CFG_URL", service.CfgUrl("ann")},
                  {"UserID", "ann"},
                  {"Password", "p&ss word"},
                  {"DataFolder", Data()},
                  {"Automatic", "1"},
                  {"Interval", "3 hours"}});
    }
    void TearDown() override {
        // No output of any run shows the service's or the FTP password, plain or escaped.
        const QString outputs[] = {cli.Printed(), ReadText(home.File("quorvel.log")),
                                   ReadText(home.File("ftp.log"))};
        for (const QString& output : outputs)
            for (const QString& secret :
                 {QString("p&ss"), QString("p%26ss"), service.FtpPassword("ann")})
                EXPECT_FALSE(output.contains(secret)) << output.toStdString();
        if (HasFailure()) std::cerr << "Service log:\n" << service.Log().toStdString();
    }
    void Settings(std::initializer_list<std::pair<const char*, QString>> values) {
        LocalSettings settings(home.File("quorvel.ini"));
        for (const auto& [key, value] : values)
            settings.SaveLocalSetting(QString::fromLatin1(key), value);
    }
    QString Setting(const char* key) const {
        return LocalSettings(home.File("quorvel.ini"))
            .GetLocalSetting(QString::fromLatin1(key), "<none>");
    }
    void ServeList(std::initializer_list<QByteArray> records) {
        QByteArray list;
        for (const QByteArray& r : records)
            list += r + "\r\n";
        service.PlaceFile("ann", "files.txt", list);
    }
    QString Data(const QString& name = {}) const {
        return name.isEmpty() ? home.File("data") : home.File("data/" + name);
    }
    QByteArray Local(const QString& name) const { return ReadBytes(Data(name)); }
    static void ExpectLines(const QStringList& lines, const QStringList& patterns) {
        ASSERT_EQ(lines.size(), patterns.size()) << lines.join("\n").toStdString();
        for (int i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(QRegularExpression("^" + patterns[i] + "$").match(lines[i]).hasMatch())
                << lines[i].toStdString() << "\n  does not match " << patterns[i].toStdString();
    }

    TempHome home;
    ReferenceService service;
    CommandLineProcess cli{home.Path()};
};

TEST_F(CommandLineRunTest, ADryRunMovesNothingThenEachRunsLinesAndExitCodeFollowItsOutcome) {
    home.Write("data/notes.csv", "Field notes\r\n");
    ServeList({kSite, kWeather, kNotes});
    auto run = cli.Run({"--run-all", "--dry-run"}); // tells each decision
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    ExpectLines(run.OutLines(),
                {R"(\[1/3\] Site 1: download.*)", R"(\[2/3\] Weather: .*)",
                 R"(\[3/3\] Notes: no download \(Never\); upload the complete file.*)",
                 R"(Dry run: 3 file\(s\), nothing moved)"});
    EXPECT_EQ(QDir(Data()).entryList(QDir::Files), QStringList{"notes.csv"});
    EXPECT_EQ(service.ReadFile("ann", "notes.csv"), "<missing>");
    EXPECT_EQ(Setting("LastDownload"), "<none>");

    run = cli.Run({"--run-all"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // A data file that is not here yet comes whole.
    ExpectLines(run.OutLines(),
                {R"(\[1/3\] Site 1: downloaded 69 b)", R"(\[2/3\] Weather: downloaded 17 b)",
                 R"(\[3/3\] Notes: uploaded 13 b)",
                 R"(Processed 3 file\(s\): 3 succeeded, 0 failed)"});
    EXPECT_EQ(Local("site1.dat"), service.ReadFile("ann", "site1.dat"));
    EXPECT_EQ(Local("weather.csv"), service.ReadFile("ann", "weather.csv"));
    EXPECT_EQ(service.ReadFile("ann", "notes.csv"), "Field notes\r\n");
    // The outputs the fixture reads for passwords are there.
    EXPECT_TRUE(ReadText(home.File("ftp.log")).contains("site1.dat"));
    EXPECT_TRUE(ReadText(home.File("quorvel.log")).contains("ann"));
    // What a window would save after a run of all files.
    EXPECT_NE(Setting("LastDownload"), "never");
    EXPECT_TRUE(QRegularExpression(R"(^\d{1,2} \w{3} \d{4} \d\d:(00|15|30|45)$)")
                    .match(Setting("NextDownloadDue"))
                    .hasMatch())
        << Setting("NextDownloadDue").toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();

    // New records and a file the service lacks: the run names the failure and
    // exits 1; --quiet prints the failure alone, and nothing when all went.
    ASSERT_TRUE(WriteBytes(service.UserPath("ann", "site1.dat"), Records(3, 2), QIODevice::Append));
    ServeList({kSite, kMissing});
    const QString missingFailed = R"(\[2/2\] Missing: failed: .*missing\.dat.*)";
    run = cli.Run({"--run-all"});
    EXPECT_EQ(run.code, 1) << run.err.toStdString();
    ExpectLines(run.OutLines(), {R"(\[1/2\] Site 1: downloaded 2 new records)", missingFailed,
                                 R"(Processed 2 file\(s\): 1 succeeded, 1 failed)"});
    EXPECT_EQ(Local("site1.dat"), service.ReadFile("ann", "site1.dat"));
    run = cli.Run({"--run-all", "--quiet"});
    EXPECT_EQ(run.code, 1);
    ExpectLines(run.OutLines(), {missingFailed});
    ServeList({kSite});
    run = cli.Run({"--run-all", "--quiet"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    ExpectLines(run.OutLines(), {});
}

TEST_F(CommandLineRunTest, ARunThatCannotStartExitsWithTwoAndSaysWhy) {
    struct Case {
        QStringList arguments;
        const char* setting; // changed before the run ("" for none)
        QString value;
        QString err; // what standard error says
    };
    // A missing file, not a closed port: a refused connection is retried for a minute and more.
    const QString missing = QString(service.CfgUrl("ann")).replace("cfg/ann.cfg", "none.cfg");
    const Case cases[] = {
        {{"--run-all"}, "CFG_URL", "", "No configuration file address"},
        {{"--run-all"}, "CFG_URL", missing, "Could not get details from: " + missing},
        // The configuration file is the first to refuse a wrong password, and says so.
        {{"--run-all"}, "Password", "wrong", "to user ann: the user ID or password is wrong"},
        {{"--run-all"}, "Password", "", "No password for user ann"}, // and no secret store
        {{"--run-all", "--fast"}, "", "", "Exit codes of --run-all"},
    };
    ServeList({kSite});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err.toStdString());
        WriteAccount();
        if (*c.setting) Settings({{c.setting, c.value}});
        const auto run = cli.Run(c.arguments);
        EXPECT_EQ(run.code, 2);
        EXPECT_TRUE(run.err.contains(c.err)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_EQ(Local("site1.dat"), "<missing>");
    }
}

TEST_F(CommandLineRunTest, ASecondRunAtOnceExitsThreeAndAKilledRunsLockIsTakenOver) {
    ServeList({kSite});
    // The first run hangs on a configuration file that never comes.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    Settings({{"CFG_URL", QStringLiteral("http://127.0.0.1:%1/ann.cfg").arg(silent.serverPort())}});
    CommandLineProcess first(home.Path());
    QProcess& hanging = first.Start({"--run-all"});
    ASSERT_TRUE(silent.waitForNewConnection(30000)) << "the first run never asked for its CFG file";

    Settings({{"CFG_URL", service.CfgUrl("ann")}});
    auto second = cli.Run({"--run-all"});
    EXPECT_EQ(second.code, 3);
    EXPECT_TRUE(second.err.contains("another run holds the run lock")) << second.err.toStdString();
    EXPECT_TRUE(second.err.contains(QStringLiteral("process %1").arg(hanging.processId())));
    EXPECT_EQ(Local("site1.dat"), "<missing>");
    // A dry run moves nothing and needs no lock.
    EXPECT_EQ(cli.Run({"--run-all", "--dry-run"}).code, 0);

    // Killed, it leaves its lock file behind; the next run takes it over.
    ::kill(static_cast<pid_t>(hanging.processId()), SIGKILL);
    first.Finish();
    EXPECT_TRUE(QFileInfo::exists(home.File(RunLock::kFileName)));
    const auto third = cli.Run({"--run-all"});
    EXPECT_EQ(third.code, 0) << third.err.toStdString();
    EXPECT_EQ(Local("site1.dat"), service.ReadFile("ann", "site1.dat"));
}

TEST_F(CommandLineRunTest, AFailedDateDownloadIsTriedAgainByTheNextRunAfterTheListIsSaved) {
    // Download rule "Date": the service's list dates its copy 3 Nov 2024, but the
    // copy cannot be fetched yet.
    const QByteArray dated = " 5 ~1~Dated~dated.csv~0~2~1~0~0~3~0~~3 Nov 2024~0";
    home.Write("data/dated.csv", "older\r\n");
    ServeList({dated});
    auto run = cli.Run({"--run-all"});
    EXPECT_EQ(run.code, 1) << run.out.toStdString();
    EXPECT_EQ(Local("dated.csv"), "older\r\n");

    service.PlaceFile("ann", "dated.csv", "newer\r\n");
    run = cli.Run({"--run-all"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.OutLines().value(0), "[1/1] Dated: downloaded 7 b");
    EXPECT_EQ(Local("dated.csv"), "newer\r\n");
}

TEST_F(CommandLineRunTest, HistoryAndStatusTellWhatArrivedAndWhichStationIsSilent) {
    auto states = [this] {
        const auto status = cli.Run({"--status", "--json"});
        QStringList out{QString::number(status.code)};
        for (const QJsonValue s :
             QJsonDocument::fromJson(status.out.toUtf8())["stations"].toArray())
            out << s["name"].toString() + "=" + s["state"].toString();
        return out.join(' ');
    };
    EXPECT_EQ(states(), "3") << "no run yet: no stations";

    const QByteArray recent = Records(0, 5, 90);
    service.PlaceFile("ann", "site1.dat", recent);
    service.PlaceFile("ann", "old.dat", Records(0, 3));
    ServeList({kSite, kMissing});
    EXPECT_EQ(cli.Run({"--run-all"}).code, 1);
    const auto json = cli.Run({"--history", "--json"});
    EXPECT_EQ(json.code, 0) << json.err.toStdString();
    const QJsonArray runs = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(runs.size(), 1) << json.out.toStdString();
    EXPECT_EQ(runs[0]["by"].toString(), "command line");
    const QJsonArray files = runs[0]["files"].toArray();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0]["bytes"].toInteger(), QFileInfo(Data("site1.dat")).size());
    EXPECT_TRUE(files[1]["reason"].toString().contains("missing.dat"));
    // A missing file whose run failed is worse than unreadable: the run failed.
    EXPECT_EQ(states(), "1 Site 1=fine Missing=missing");

    service.PlaceFile("ann", "site1.dat", recent + Records(7, 1, 30));
    ServeList({kSite, kOld});
    auto run = cli.Run({"--run-all"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.OutLines().size(), 3) << "no silent lines while the alert is off";

    Settings({{"AlertSilentAfter", "2 days"}});
    run = cli.Run({"--run-all", "--quiet"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    ExpectLines(run.OutLines(), {R"(Silent: Old has sent nothing for \d+ days \d\d:\d\d )"
                                 R"(\(last record 1 Nov 2024 00:02:00\))"});
    EXPECT_EQ(states(), "2 Site 1=fine Old=silent");
    const auto table = cli.Run({"--status"});
    EXPECT_EQ(table.code, 2);
    ExpectLines(table.OutLines(),
                {"STATE +STATION +LAST RECORD +AGE +INTERVAL +GAPS +LAST RUN +VALUES",
                 "fine +Site 1 .* 00:01:00 +none +no new records +7",
                 "silent +Old +1 Nov 2024 00:02:00 .* 00:01:00 +none +no new "
                 "records +2"});
}

} // namespace
} // namespace quorvel::testing
