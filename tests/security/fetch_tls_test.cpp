// Configuration and file-list fetches over https (libcurl) against nginx.
#include "security_fixture.h"

#include "transfer/ftp.h"

namespace quorvel::testing {
namespace {

// One fetch that must be refused. trustTestCa decides whether the test CA is added before the
// fetch, and path is appended to the chosen site's address.
struct FetchRefusal {
    const char* name;
    TlsSite site;
    bool trustTestCa;
    const char* path;
    const char* reason; // part of curl's message
};

TEST_F(TlsServiceTest, FetchesGoOverVerifiedHttpsOrAreRefusedWithTheAddressAndTheReason) {
    service.PlaceFile("ann", "files.txt", "site1.dat~1\r\n");
    QString list;
    // The scheme in capitals is the same scheme.
    ASSERT_TRUE(
        HTTPGetFileContents("HTTPS://" + web.HostPort(TlsSite::Good) + "/ann/files.txt", list))
        << ftpLastError().toStdString();
    EXPECT_EQ(list, "site1.dat~1\r\n");
    const FetchRefusal cases[] = {
        {"expired", TlsSite::Expired, true, "/cfg/ann.cfg", "certificate has expired"},
        {"wrong name", TlsSite::WrongName, true, "/cfg/ann.cfg",
         "no alternative certificate subject name matches target host name 'localhost'"},
        {"private CA not added", TlsSite::Good, false, "/cfg/ann.cfg",
         "unable to get local issuer"},
        {"plain server", TlsSite::Plain, true, "/cfg/ann.cfg", "wrong version number"},
        // Once secure, never redirected to plain text.
        {"redirect to http", TlsSite::Good, true, "/to-plain/cfg/ann.cfg",
         "Protocol \"http\" not supported"},
    };
    for (const FetchRefusal& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for every case, so the "private CA not added" case runs with no extra CA at all.
        TlsTrust::SetExtraCaFiles(c.trustTestCa ? QStringList{web.CaFile()} : QStringList{});
        const QString url = web.Address(c.site) + QString::fromLatin1(c.path);
        // Preset to non-empty so the isEmpty check shows a refused fetch clears any earlier
        // contents.
        QString contents = "old";
        EXPECT_FALSE(HTTPGetFileContents(url, contents));
        const QString error = ftpLastError();
        // The error names the full address asked for, path included, and then curl's reason.
        EXPECT_TRUE(error.startsWith("Could not connect to " + url)) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
        EXPECT_TRUE(contents.isEmpty());
    }
    // The redirect was answered; the plain site was never asked.
    EXPECT_EQ(AccessCount("/to-plain/", 1), 1);
    EXPECT_FALSE(
        AccessLog().contains(QString::number(web.Port(TlsSite::Plain)) + " GET /cfg/ann.cfg"))
        << AccessLog().toStdString();
}

} // namespace
} // namespace quorvel::testing
