// The production deployment of server/deploy (nginx, php-fpm with APCu,
// vsftpd with virtual users) run from its own files: a station logs in with
// its protected configuration file and runs its list, as cron would run it.
#include "common/command_line_process.h"
#include "common/reference_service.h"
#include "common/temp_home.h"
#include "deployed_service.h"
#include "support/ini_store.h"
#include "support/tls_trust.h"
#include "transfer/ftp.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <iostream>

namespace quorvel::testing {
namespace {

// Two CRLF-ended records. A first run with no local site1.dat must bring down both of them, so the
// downloaded file is compared whole against this constant.
const QByteArray kRecords = "2024-11-01 00:00:00,1\r\n2024-11-01 00:01:00,2\r\n";

// SetUp places both users and ann's files in the reference service's data root before
// deployed.Start serves that root. Only then does it write the station's local settings, which
// need the deployment's address and CA file.
class DeploymentTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString why;
        // Skips rather than fails where the machine cannot host the deployment; the skip message
        // carries the reason CanRun gives.
        if (!DeployedService::CanRun(why)) GTEST_SKIP() << why.toStdString();
        // Ann's password holds '&' and a space, which a query string or form body must escape. So
        // the logins below only succeed if escaping is right all the way through.
        ASSERT_TRUE(service.AddUser({.name = "ann", .password = "p&ss word"}))
            << service.LastError().toStdString();
        ASSERT_TRUE(service.AddUser({.name = "bob", .password = "bob"}));
        service.PlaceFile("ann", "site1.dat", kRecords);
        service.PlaceFile("ann", "weather.csv", "Weather\r\n12.5,3\r\n");
        // Only new data of site1.dat, the whole weather.csv down, notes.csv up once.
        service.PlaceFile("ann", "files.txt",
                          " 1 ~1~Site 1~site1.dat~1~2~1~1~0~1~0~~~0\r\n"
                          " 2 ~1~Weather~weather.csv~0~2~1~0~0~1~0~~~0\r\n"
                          " 3 ~1~Notes~notes.csv~0~2~1~0~0~0~2~~~0\r\n");
        ASSERT_TRUE(deployed.Start(service.DataRoot())) << deployed.LastError().toStdString();
        QDir().mkpath(home.File("data"));
        home.Write("data/notes.csv", "note 1\r\n");
        // These settings are all the command-line run gets. The configuration address points at
        // ann's protected .cfg over https, and CAFile lets the deployment's private certificate
        // verify.
        LocalSettings settings(home.File("quorvel.ini"));
        const QList<QPair<QString, QString>> values{
            {"CFG_URL", deployed.HttpsAddress() + "/cfg/ann.cfg"},
            {"UserID", "ann"},
            {"Password", "p&ss word"},
            {"DataFolder", home.File("data")},
            {"CAFile", deployed.CaFile()}};
        for (const auto& [key, value] : values)
            settings.SaveLocalSetting(key, value);
    }
    void TearDown() override {
        // The extra CA list is set through a static call. Emptying it keeps one test's trust from
        // reaching later tests.
        TlsTrust::SetExtraCaFiles({});
        // The deployment's logs are printed only when a check failed, so passing runs stay quiet.
        if (HasFailure()) std::cerr << "Deployment logs:\n" << deployed.Log().toStdString();
    }
    // Reads a file from the folder given as DataFolder, where the run leaves its downloads.
    QByteArray Local(const QString& name) const { return ReadBytes(home.File("data/" + name)); }

    TempHome home;
    ReferenceService service;
    DeployedService deployed;
};

TEST_F(DeploymentTest, AStationLogsInAndRunsItsListAgainstTheDeployment) {
    CommandLineProcess cli(home.Path());
    const auto first = cli.Run({"--run-all"});
    EXPECT_EQ(first.code, 0) << first.out.toStdString() << first.err.toStdString();
    EXPECT_EQ(Local("site1.dat"), kRecords);
    EXPECT_EQ(Local("weather.csv"), "Weather\r\n12.5,3\r\n");
    // notes.csv existed only in the local data folder. Finding it in ann's service area shows the
    // upload ran.
    EXPECT_EQ(service.ReadFile("ann", "notes.csv"), "note 1\r\n"); // up through vsftpd
}

TEST_F(DeploymentTest, TheConfigurationFileAndFtpAreTheOwnersAlone) {
    TlsTrust::SetExtraCaFiles({deployed.CaFile()});
    struct Row {
        const char *file, *user, *password;
        bool served;
    };
    // The refused rows are ann's password short by one character, another account's valid login,
    // and no login. The last row repeats the first after those failures, so they must not spoil
    // what was remembered.
    const Row rows[] = {
        {"ann", "ann", "p&ss word", true}, {"ann", "ann", "p&ss wor", false},
        {"ann", "bob", "bob", false},      {"ann", "", "", false},
        {"ann", "ann", "p&ss word", true}, // remembered
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.file) + " as " + row.user + "/" + row.password);
        QString cfg;
        const QString url = deployed.HttpsAddress() + "/cfg/" + row.file + ".cfg";
        EXPECT_EQ(HTTPGetOwnFileContents(url, {row.user, row.password}, cfg), row.served);
        // A served configuration starts with the FTP server and then the user, each on its own
        // CRLF line. A refused fetch leaves cfg without that start.
        EXPECT_EQ(cfg.startsWith(deployed.FtpServer() + "\r\nann\r\n"), row.served);
        if (!row.served) {
            EXPECT_TRUE(ftpLastError().contains("HTTP status 401"));
        }
    }
    // Each FTP account is shut in its own folder; the client's prefixes lead there.
    SetFTPDetails(deployed.FtpServer(), "bob", service.FtpPassword("bob"), false);
    const QString got = home.File("got.dat");
    // Bob is logged in here, so none of these reach ann's file or the service's users.json: not
    // through the web prefix, not by climbing with "..".
    EXPECT_FALSE(ftpDownLoadFile("/wd/ann/site1.dat", got));
    EXPECT_FALSE(ftpDownLoadFile("/../ann/site1.dat", got));
    EXPECT_FALSE(ftpDownLoadFile("/../../users.json", got));
    ftpClose();
    SetFTPDetails(deployed.FtpServer(), "ann", service.FtpPassword("ann"), false);
    // The doubled slash after the /wd prefix still leads into ann's own folder.
    EXPECT_TRUE(ftpDownLoadFile("/wd//ann/site1.dat", got)) << ftpLastError().toStdString();
    ftpClose();
}

// Under php-fpm accounts and remembered sign-ins live in APCu: a changed
// password or a removed account ends what was remembered at once.
TEST_F(DeploymentTest, WhatApcuRemembersEndsWithThePasswordOrTheAccount) {
    TlsTrust::SetExtraCaFiles({deployed.CaFile()});
    const QString folders = "/bob|current|/bob/current||bob\r\nOK\r\n";
    const QString denied = "NOK unknown user or wrong password\r\n";
    // Returns the reply body, or "<failed>" when the request itself fails. This keeps a transport
    // failure from ever matching either expected reply.
    const auto asBob = [this](const QString& password) {
        QString body;
        return HTTPGetFileContents(deployed.HttpsAddress() +
                                       "/wd/wd.php?cmd=GETUSERFOLDERS&user=bob&pwd=" + password,
                                   body)
                   ? body
                   : "<failed>";
    };
    const QString users = service.DataRoot() + "/users.json";
    ASSERT_EQ(asBob("bob"), folders);
    ASSERT_EQ(asBob("bob"), folders); // remembered
    ASSERT_TRUE(service.SetPassword("bob", "new")) << service.LastError().toStdString();
    // SetPassword rewrote users.json. Ownership goes back to www-data, and the test stops if chown
    // fails.
    ASSERT_EQ(QProcess::execute("chown", {"www-data:www-data", users}), 0);
    // The old password is refused at once, although the request just before had been remembered.
    EXPECT_EQ(asBob("bob"), denied);
    EXPECT_EQ(asBob("new"), folders);
    ASSERT_TRUE(service.RemoveUser("bob"));
    EXPECT_EQ(asBob("new"), denied);
}

} // namespace
} // namespace quorvel::testing
