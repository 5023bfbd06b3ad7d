// A user's configuration file, fetched and deciphered as the client's log-in
// does, gives the FTP account; files then travel by FTP under the remote names
// the client forms, and arrive where wd.php finds them.
#include "service_fixture.h"

#include "support/cipher.h"

namespace quorvel::testing {
namespace {

// The login code's key text, under which `quorvel --encipher` enciphers.
const QString kLoginKey = "tlu";

TEST_F(ServiceTest, ConfigurationFileGivesTheFtpAccountThatLogsIn) {
    QString cfg;
    ASSERT_TRUE(HTTPGetOwnFileContents(service.CfgUrl("ann"), {"ann", kAnnPassword}, cfg));
    const QStringList lines = cfg.split("\r\n");
    ASSERT_GE(lines.size(), 5) << cfg.toStdString();
    EXPECT_EQ(lines.mid(0, 5), (QStringList{service.FtpServer(), "ann", lines[2],
                                            service.HttpHostPort(), service.WebFolder()}));
    const QString ftpPassword = DecryptHex(lines[2], kLoginKey);
    EXPECT_EQ(ftpPassword, service.FtpPassword("ann"));
    EXPECT_NE(ftpPassword, kAnnPassword); // the log-in password never travels in a public file

    SetFTPDetails(lines[0], lines[1], ftpPassword, true);
    const QString local = home.Write("up.dat", "2006-05-01 10:00:00,1\r\n");
    // Remote names as the client forms them for each service location.
    struct Row {
        QString remote, onDisk;
    };
    const Row rows[] = {
        {"/wd//ann/up.dat", "up.dat"},                 // user folder
        {"/wd//ann/current/up.dat", "current/up.dat"}, // season
        {"/wd/app.dat", "app.dat"},                    // application, data
        {"/wd/Logs/other.dat", "Logs/other.dat"},      // other
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.remote.toStdString());
        if (row.onDisk.startsWith("Logs/")) service.PlaceFile("ann", "Logs/.keep", {});
        ASSERT_TRUE(ftpUploadFile(local, row.remote)) << ftpLastError().toStdString();
        EXPECT_EQ(service.ReadFile("ann", row.onDisk), QByteArray("2006-05-01 10:00:00,1\r\n"));
    }
    // What arrived by FTP is what wd.php serves.
    service.PlaceFile("ann", "up.dat", "2006-05-01 10:00:00,1\r\n2006-05-01 10:10:00,2\r\n");
    ASSERT_TRUE(web.GetNewData(local, 2, 1)) << web.LastError().toStdString();
    EXPECT_EQ(ReadLocal("up.dat"),
              QByteArray("2006-05-01 10:00:00,1\r\n2006-05-01 10:10:00,2\r\n"));
    ASSERT_TRUE(ftpDownLoadFile("/wd//ann/up.dat", Local("down.dat")))
        << ftpLastError().toStdString();
    EXPECT_EQ(ReadLocal("down.dat"), service.ReadFile("ann", "up.dat"));
    ftpClose();

    // The log-in password, or another user's FTP password, does not open the account.
    for (const QString& wrong : {kAnnPassword, service.FtpPassword("bob")}) {
        SetFTPDetails(lines[0], lines[1], wrong, false);
        EXPECT_FALSE(OpenFTP());
        ftpClose();
    }
}

} // namespace
} // namespace quorvel::testing
