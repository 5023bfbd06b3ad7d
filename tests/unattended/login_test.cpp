// The login steps against the reference service: the configuration file, the
// user's details and the user's file list, with the line ends a service on
// Windows or on Linux may use.

#include "app/account_login.h"
#include "app/app_services.h"
#include "app/file_list.h"
#include "app/file_record.h"
#include "app/locations.h"
#include "common/recorders.h"
#include "common/reference_service.h"
#include "common/temp_home.h"
#include "transfer/ftp.h"

#include <gtest/gtest.h>

#include <iostream>

namespace quorvel::testing {
namespace {

// Two lines of a service file list; the test below expects the first to give the name "Site 1" and
// the second the file name "weather.csv", whatever line end joins them.
const QByteArray kListLines[] = {" 1 ~1~Site 1~site1.dat~1~2~1~1~0~1~0~~~0",
                                 " 2 ~1~Weather~weather.csv~2~2~1~1~0~1~0~~~0"};

// Each test starts with a reference service holding one user, ann, and with account fields filled
// in as a user would fill them before the login steps run.
class LoginTest : public ::testing::Test {
protected:
    // The user is added before the service starts. Either failure ends the test at once and shows
    // the service's own error text.
    void SetUp() override {
        ASSERT_TRUE(service.AddUser({.name = "ann",
                                     .password = "p&ss word",
                                     .displayName = "Ann Example",
                                     .dataFolder = "/srv/ann-data"}))
            << service.LastError().toStdString();
        ASSERT_TRUE(service.Start()) << service.LastError().toStdString();
        services.SetViews(&trace, nullptr, nullptr);
        // The fields point at ann's configuration file and carry the password the service was
        // given, so every login step succeeds unless a test changes them.
        fields.cfgUrl = service.CfgUrl("ann");
        fields.userId = "ann";
        fields.password = "p&ss word";
        fields.applicationFolder = home.Path();
        // A path inside the temporary home. A later test expects it to stay unchanged when the
        // folders do not come from the administrator.
        fields.dataFolder = home.File("data");
    }
    void TearDown() override {
        ftpClose();
        // On any failure the service's log is printed, so a failing run shows what the service
        // received.
        if (HasFailure()) std::cerr << "Service log:\n" << service.Log().toStdString();
    }
    // The CFG file lies in the data root's cfg folder, two levels above the user's.
    static constexpr const char* kCfg = "../../cfg/ann.cfg";

    TempHome home;
    ReferenceService service;
    RecordingTraceView trace;
    AppServices services;
    // Declared after services and trace, which it is built with. Members are built in declaration
    // order, so moving this line above them would hand it objects not yet built.
    AccountLogin login{services, trace};
    AccountFields fields;
};

TEST_F(LoginTest, TheFiveLinesOfAnyLineEndFillTheFtpAndWebFields) {
    // The five lines the service wrote, and a sixth the login does not read.
    QByteArrayList written = service.ReadFile("ann", kCfg).trimmed().split('\n');
    // Trimming each line removes the CR that a CRLF file leaves after splitting on LF, so each
    // case below joins the lines with exactly its own line end.
    for (QByteArray& line : written)
        line = line.trimmed();
    // With six lines the extra one must be ignored. With four lines the same call must fail.
    written << "extra line";
    struct Case {
        const char* lineEnd;
        int lines;
        bool ok;
    };
    // Each case writes the first lines lines, joined and ended by lineEnd. For example, {"\r", 5,
    // true} gives five lines, each ended by a lone CR, and {"\n", 4, false} leaves out the fifth
    // line and must fail.
    const Case cases[] = {
        {"\r\n", 5, true}, {"\n", 5, true}, {"\r", 5, true}, {"\r\n", 6, true}, {"\n", 4, false}};
    // Each case restarts from this copy, so gotSecure and the FTP fields set by one case do not
    // reach the next.
    const AccountFields start = fields;
    for (const Case& c : cases) {
        // Names the case in failure output, for example "0d0a 5" for CRLF with five lines.
        SCOPED_TRACE(QByteArray(c.lineEnd).toHex().toStdString() + " " + std::to_string(c.lines));
        fields = start;
        service.PlaceFile("ann", kCfg, written.mid(0, c.lines).join(c.lineEnd) + c.lineEnd);
        EXPECT_EQ(login.GetSecureFTPDetails(fields), c.ok) << login.LastError().toStdString();
        EXPECT_EQ(fields.gotSecure, c.ok);
        if (!c.ok) {
            EXPECT_TRUE(login.LastError().contains("4 of its 5 lines"))
                << login.LastError().toStdString();
            // A short file fills no field, not even those its first four lines hold.
            EXPECT_TRUE(fields.ftpServer.isEmpty());
            continue;
        }
        EXPECT_EQ(fields.ftpServer, service.FtpServer());
        EXPECT_EQ(fields.ftpUserId, "ann");
        EXPECT_EQ(fields.ftpPassword, service.FtpPassword("ann")); // deciphered
        EXPECT_EQ(fields.httpServer, service.HttpHostPort());
        EXPECT_EQ(fields.webFolder, service.WebFolder());
    }
    // "Got Secure" ticked: nothing is fetched, not even a file it could not read.
    fields = start;
    fields.gotSecure = true;
    EXPECT_TRUE(login.GetSecureFTPDetails(fields));
    EXPECT_TRUE(fields.ftpServer.isEmpty());
}

// A wrong or missing password is refused, and LastError names the file's address. The site option
// open_cfg_files lets empty credentials through.
TEST_F(LoginTest, TheCfgFileGoesToItsOwnersCredentialsAndARefusalSaysSo) {
    struct Case {
        const char *user, *password, *owner;
        bool openSite;     // the site option that serves configuration files to anyone
        const char* error; // part of LastError(); empty: the login step succeeds
    };
    // %1 is replaced by the file's address for each case.
    const char* refused = "The service refused %1 to user ann: the user ID or password is wrong";
    const Case cases[] = {
        {"ann", "p&ss word", "ann", false, ""},
        {"ann", "p&ss wor", "ann", false, refused},
        {"", "", "ann", false, "The service asks for a user ID and password for %1"},
        {"", "", "ann", true, ""},
    };
    const AccountFields start = fields;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password + " for " + c.owner);
        // Set on every case, so each case runs with its own value whatever the case before left.
        ASSERT_TRUE(service.SetSiteOption("open_cfg_files", c.openSite));
        fields = start;
        fields.userId = c.user;
        fields.password = c.password;
        fields.cfgUrl = service.CfgUrl(c.owner);
        const QString error = QString::fromUtf8(c.error).replace("%1", fields.cfgUrl);
        EXPECT_EQ(login.GetSecureFTPDetails(fields), error.isEmpty());
        EXPECT_EQ(fields.gotSecure, error.isEmpty());
        const QString said = login.LastError();
        // On success LastError must be empty. On failure only its first error.size() characters
        // must match, so further detail may follow the expected text.
        EXPECT_EQ(error.isEmpty() ? said : said.left(error.size()), error) << said.toStdString();
        // The FTP password is filled only when the step succeeds.
        EXPECT_EQ(fields.ftpPassword, error.isEmpty() ? service.FtpPassword(c.owner) : QString());
    }
}

TEST_F(LoginTest, UserDetailsFillTheFoldersOnlyWhenTheAdministratorGivesThemAndAFailureClears) {
    // The user details are asked for after the FTP and web fields have been filled from the
    // configuration file.
    ASSERT_TRUE(login.GetSecureFTPDetails(fields)) << login.LastError().toStdString();
    // Copied before GetUserDetails sets gotPHP, so this copy still asks the service at its own
    // call below.
    AccountFields byUser = fields;
    byUser.foldersFromAdministrator = false;
    byUser.userFolder = "mine";

    // With folders from the administrator, the service's values for ann, including the data folder
    // "/srv/ann-data" given in SetUp, replace the fields.
    ASSERT_TRUE(login.GetUserDetails(fields, {})) << login.LastError().toStdString();
    EXPECT_TRUE(fields.gotPHP);
    EXPECT_EQ(fields.userName, "Ann Example");
    EXPECT_EQ(fields.userFolderOnSite, "/ann");
    EXPECT_EQ(fields.userFolder, "/ann");
    EXPECT_EQ(fields.userCurrentFolder, "current");
    EXPECT_EQ(fields.dataFolder, "/srv/ann-data");
    // A ticked box reports failure and asks nothing.
    const AccountFields before = fields;
    EXPECT_FALSE(login.GetUserDetails(fields, {}));
    EXPECT_EQ(fields, before);

    ASSERT_TRUE(login.GetUserDetails(byUser, {}));
    EXPECT_EQ(byUser.userName, "Ann Example");
    EXPECT_EQ(byUser.userFolder, "mine");
    // The data folder from SetUp is kept because foldersFromAdministrator is false.
    EXPECT_EQ(byUser.dataFolder, home.File("data"));

    // A failed login leaves no details of an earlier one.
    fields.gotPHP = false;
    fields.password = "wrong";
    EXPECT_FALSE(login.GetUserDetails(fields, {}));
    EXPECT_FALSE(login.LastError().isEmpty());
    // Joining the three fields and comparing the result with "" checks in one line that all three
    // are empty.
    EXPECT_EQ(fields.userName + fields.userFolder + fields.userCurrentFolder, "");
    EXPECT_FALSE(fields.gotPHP);
}

TEST_F(LoginTest, TheServicesListOfAnyLineEndReplacesTheOneInMemoryAndAFailureKeepsIt) {
    ASSERT_TRUE(login.GetSecureFTPDetails(fields));
    ASSERT_TRUE(login.GetUserDetails(fields, {}));
    // One list is kept for all line ends, so each fetch must replace the entries rather than add
    // to them. The count stays at 2.
    FileList list;
    for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(QByteArray(lineEnd).toHex().toStdString());
        service.PlaceFile("ann", "files.txt", kListLines[0] + lineEnd + kListLines[1] + lineEnd);
        // Cleared on every pass; otherwise the call fetches nothing, as the ticked case below
        // shows.
        fields.gotFileList = false;
        ASSERT_TRUE(login.GetFileListFromServer(fields, {}, list))
            << login.LastError().toStdString();
        EXPECT_TRUE(login.LoadErrors().empty());
        ASSERT_EQ(list.Count(), 2);
        EXPECT_EQ(list.At(0).Name, "Site 1");
        EXPECT_EQ(list.At(1).FileName, "weather.csv");
        EXPECT_TRUE(list.ListChanged);
        // The fetched list is kept as files.txt in the application folder set in SetUp.
        EXPECT_EQ(list.LoadedFile, home.Path() + "/files.txt");
        EXPECT_TRUE(fields.gotFileList);
    }
    // "Got file list" ticked: nothing is fetched.
    service.PlaceFile("ann", "files.txt", kListLines[0] + "\r\n");
    EXPECT_TRUE(login.GetFileListFromServer(fields, {}, list));
    EXPECT_EQ(list.Count(), 2);
    // A failed fetch keeps the list.
    fields.gotFileList = false;
    // A folder the service does not have, so the fetch fails.
    fields.userFolder = "/nobody";
    EXPECT_FALSE(login.GetFileListFromServer(fields, {}, list));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_FALSE(fields.gotFileList);
}

// Backslashes become slashes and separators are merged. For example, "example.org" and
// "ann\\2024\\" give "example.org/ann/2024/files.txt", and an empty folder gives
// "example.org/files.txt".
TEST(FileListAddressTest, OneSlashBetweenServerAndFolder) {
    const char* const cases[][3] = {
        // server, user folder, address
        {"127.0.0.1:8080", "/ann", "127.0.0.1:8080/ann/files.txt"},
        {"127.0.0.1:8080/", "/ann", "127.0.0.1:8080/ann/files.txt"},
        {"http://example.org/", "ann", "http://example.org/ann/files.txt"},
        {"example.org", "ann\\2024\\", "example.org/ann/2024/files.txt"},
        {"example.org/", "", "example.org/files.txt"},
    };
    for (const auto& [server, folder, address] : cases)
        EXPECT_EQ(FileListAddress(server, folder), address) << server << " + " << folder;
}

TEST(LocationFolderTest, TheServicesLeadingSlashDoesNotDoubleTheSeparator) {
    // With or without a trailing slash on the data folder, joining it with "/ann" gives
    // "/home/ann/DATA/ann", not "//ann".
    for (const QString data : {"/home/ann/DATA/", "/home/ann/DATA"}) {
        LocationFolders folders;
        folders.data = data;
        folders.user = "/ann";
        folders.userCurrent = "current";
        EXPECT_EQ(GetLocationFolder(folders, kLocationUser, kOnThisPc), "/home/ann/DATA/ann");
        EXPECT_EQ(GetLocationFolder(folders, kLocationUserCurrent, kOnThisPc),
                  "/home/ann/DATA/ann/current");
    }
}

} // namespace
} // namespace quorvel::testing
