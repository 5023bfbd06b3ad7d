// Nothing outside a user's own folder is read: not through wd.php's file
// names, not through the web server's addresses, not through FTP.
#include "service_fixture.h"

#include <QDir>

namespace quorvel::testing {
namespace {

// Each name travels URL-encoded, and the refusal quotes it decoded, with the NUL shown as \000.
TEST_F(ServiceTest, FileNamesThatLeaveTheUsersFolderAreRefused) {
    service.PlaceFile("bob", "secret.dat", "2006-05-01 10:00:00,bob\r\n");
    // A dot-file in ann's own folder must still be refused.
    service.PlaceFile("ann", ".hidden", "2006-05-01 10:00:00,x\r\n");
    // A link in ann's folder to bob's file is not followed.
    ASSERT_TRUE(
        QFile::link(service.UserPath("bob", "secret.dat"), service.UserPath("ann", "link.dat")));
    struct Row {
        const char* file; // as it travels in the query
        QString answer;
    };
    // secret.dat exists only in bob's folder, so "NO FILE" shows the lookup stays in ann's folder.
    // The link answers like a missing file.
    const Row rows[] = {
        {"..%2Fbob%2Fsecret.dat", "NOK refused file name \"../bob/secret.dat\"\r\n"},
        {"..%5C..%5Cusers.json", "NOK refused file name \"..\\..\\users.json\"\r\n"},
        {"%2Fetc%2Fpasswd", "NOK refused file name \"/etc/passwd\"\r\n"},
        {"..", "NOK refused file name \"..\"\r\n"},
        {".hidden", "NOK refused file name \".hidden\"\r\n"},
        {"secret.dat%00.txt", "NOK refused file name \"secret.dat\\000.txt\"\r\n"},
        {"", "NOK refused file name \"\"\r\n"},
        {"secret.dat", "NOK NO FILE secret.dat\r\n"},
        {"link.dat", "NOK NO FILE link.dat\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        // Every location in this list must give the same answer.
        for (const int location : {0, 2, 3, 4})
            EXPECT_EQ(Ask(AsAnn(QStringLiteral("cmd=GETDATA&dt=1&date=0&filelocation=%1&file=%2")
                                    .arg(location)
                                    .arg(QLatin1String(row.file)))),
                      row.answer);
    }
    // GETLASTDATE refuses names the same way GETDATA does.
    EXPECT_EQ(Ask(AsAnn("cmd=GETLASTDATE&dt=1&filelocation=2&file=..%2Fusers.json")),
              "NOK refused file name \"../users.json\"\r\n");
}

// The first requests must succeed, so the refusals below cannot come from a server that serves
// nothing.
TEST_F(ServiceTest, OnlyTheScriptTheConfigurationFilesAndTheFileListsAreServed) {
    service.PlaceFile("ann", "files.txt", " 1 ~1~Site~site.dat~1~2~2~1~0~1~0~~~0\r\n");
    service.PlaceFile("ann", "site.dat", "2006-05-01 10:00:00,1\r\n");
    const QString base = QStringLiteral("http://") + service.HttpHostPort();
    QString body;
    EXPECT_TRUE(HTTPGetFileContents(service.FilesTxtUrl("ann"), body));
    EXPECT_EQ(body, " 1 ~1~Site~site.dat~1~2~2~1~0~1~0~~~0\r\n");
    // Doubled slashes still reach ann's file list.
    EXPECT_TRUE(HTTPGetFileContents(base + QStringLiteral("//ann//files.txt"), body));
    EXPECT_TRUE(HTTPGetOwnFileContents(service.CfgUrl("bob"), {"bob", "bob"}, body));
    // users.json exists, so its refusals below are not just a missing file.
    EXPECT_TRUE(QFile::exists(service.DataRoot() + QStringLiteral("/users.json")));
    for (const char* path :
         {"/users.json", "/../users.json", "/%2e%2e/users.json", "/cfg/../users.json",
          "/wd/..%2fusers.json", "/users/ann/site.dat", "/ann/site.dat", "/ann/../users.json",
          "/router.php", "/lib/accounts.php", "/wd/", "/wd/wd.php/../../users.json", "/site.json",
          "/logs/http.log", "/cfg/nobody.cfg", "/nobody/files.txt", "/cfg/ann.cfg%00.txt"}) {
        SCOPED_TRACE(path);
        body.clear();
        // The body is checked as well, so an error reply that still carries a password hash or a
        // data record fails the test.
        EXPECT_FALSE(HTTPGetFileContents(base + QLatin1String(path), body));
        EXPECT_FALSE(body.contains("password_hash"));
        EXPECT_FALSE(body.contains("2006-05-01"));
    }
}

TEST_F(ServiceTest, FtpStaysInsideTheUsersFolder) {
    service.PlaceFile("bob", "secret.dat", "bob's\r\n");
    SetFTPDetails(service.FtpServer(), "ann", service.FtpPassword("ann"), true);
    const QString local = home.Write("got.dat", "old\r\n");
    for (const char* remote :
         {"/wd/ann/../bob/secret.dat", "/wd/../bob/secret.dat", "/../../users/bob/secret.dat",
          "../../users.json", "/users.json", "/wd/ann/../../../users.json"}) {
        SCOPED_TRACE(remote);
        // A refused download must leave the local file as it was.
        EXPECT_FALSE(ftpDownLoadFile(QLatin1String(remote), local));
        EXPECT_EQ(ReadLocal("got.dat"), QByteArray("old\r\n"));
    }
    // Uploads that try to climb out land inside the user's folder or nowhere.
    EXPECT_TRUE(ftpUploadFile(local, "/wd/ann/../../../../escape.dat"));
    // The climbing upload lands in ann's folder as escape.dat, and neither the data root nor its
    // parent gets the file.
    EXPECT_EQ(service.ReadFile("ann", "escape.dat"), QByteArray("old\r\n"));
    EXPECT_FALSE(QFile::exists(service.DataRoot() + QStringLiteral("/escape.dat")));
    EXPECT_FALSE(QFile::exists(QDir(service.DataRoot()).filePath("../escape.dat")));
}

} // namespace
} // namespace quorvel::testing
