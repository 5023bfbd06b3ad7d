// The FTP session against a server that misbehaves on purpose (ftp_peer.py's
// faults). One fault per case, named by a sentence; each case states the
// commands the server received, the result, the last error and the local file
// afterwards.
#include "common/full_disk.h"
#include "ftp_peer.h"
#include "support/transfer_rate.h"
#include "transfer/partial_download.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <chrono>

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using testing::FullDisk;
using testing::ReadBytes;

enum class Op { Download, Upload, Size };

constexpr qsizetype kRemoteSize = 300'000;
const QByteArray kOldCopy = "old copy";
const QByteArray kWhole = testing::RandomBytes(kRemoteSize);

// The commands of a fresh connection and of each step of a download.
const char* const kLogin = "USER logger | PASS **** | PWD";
// A download with nothing kept learns the size and time within the transfer;
// one that kept bytes looks the file up first.
const char* const kFresh = "MDTM site.dat | EPSV | TYPE I | SIZE site.dat | RETR site.dat";
const char* const kFreshAgain = "MDTM site.dat | EPSV | SIZE site.dat | RETR site.dat";
const char* const kFailedFresh = "MDTM site.dat | EPSV | TYPE I | SIZE site.dat";
const char* const kFind = "MDTM site.dat | TYPE I | SIZE site.dat | REST 0";
const char* const kFailedFind = "MDTM site.dat | TYPE I | SIZE site.dat";
const char* const kGet = "EPSV | SIZE site.dat | RETR site.dat";
const char* const kTemp = ".site.dat.quorvel-upload";
const char* const kFailedAccess = "^Failed ftp access to 127\\.0\\.0\\.1:\\d+\r\n.+";
const std::string kStoreTemp = std::string("EPSV | TYPE I | STOR ") + kTemp;
const std::string kRename = std::string("RNFR ") + kTemp + " | RNTO site.dat";

std::string Resumed(int from) {
    return "EPSV | SIZE site.dat | REST " + std::to_string(from) + " | RETR site.dat";
}

struct FaultCase {
    const char* name;
    const char* faults;
    Op op;
    std::string commands; // " | " between commands
    bool ok;
    std::string error = "";   // exact, or a regular expression when it starts with "^"
    bool partialKept = false; // downloads: what arrived waits beside it for the next try
    // Downloads: the local file afterwards; empty: the remote file after a
    // success, the old copy after a failure.
    QByteArray localAfter = {};
};
// Test names show a case's name.
const auto kByName = [](const auto& info) { return std::string(info.param.name); };

std::string Join(const std::vector<std::string>& parts) {
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : " | ") + part;
    return joined;
}
std::string Times(int count, const std::string& part) {
    return Join(std::vector<std::string>(count, part));
}

class FtpFaultFixture : public testing::FtpTest {
protected:
    void SetUp() override {
        // Time-outs end after a short silence instead of ten seconds.
        ports.clock.SetWaits(WaitLengths{.replyGap = 300ms, .retryPause = 0ms});
        FtpTest::SetUp();
        ASSERT_TRUE(testing::WriteBytes(OnServer("site.dat"), kWhole));
        local = home.Write("in/site.dat", kOldCopy);
    }
    bool Run(Op op) {
        std::int64_t size = 0;
        switch (op) {
        case Op::Download:
            return session.Download("site.dat", local);
        case Op::Upload:
            return session.Upload(home.Write("up.dat", uploaded), "site.dat");
        case Op::Size:
            return session.RemoteFileSize("site.dat", size) && size == kRemoteSize;
        }
        return false;
    }
    static void ExpectError(const QString& actual, const std::string& expected) {
        const std::string text = actual.toStdString();
        if (!expected.empty() && expected.front() == '^') {
            EXPECT_TRUE(
                QRegularExpression(QString::fromStdString(expected)).match(actual).hasMatch())
                << text << "\n  does not match " << expected;
        } else {
            EXPECT_EQ(text, expected);
        }
    }

    const QByteArray uploaded = QByteArray(kWhole).append(kWhole.left(1000));
    QString local;
};

class FtpFaultTest : public FtpFaultFixture, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FtpFaultTest, Case) {
    const FaultCase& c = GetParam();
    StartPeer(c.faults);
    const bool ok = Run(c.op);
    EXPECT_EQ(ok, c.ok);
    const auto expected =
        static_cast<int>(std::count(c.commands.begin(), c.commands.end(), '|')) + 1;
    EXPECT_EQ(peer.Commands(expected).join(" | ").toStdString(), c.commands);
    ExpectError(session.LastError(), c.error);
    if (c.op == Op::Download) {
        EXPECT_EQ(ReadBytes(local), !c.localAfter.isEmpty() ? c.localAfter
                                    : c.ok                  ? kWhole
                                                            : kOldCopy);
    }
    if (c.op == Op::Upload) {
        // The target is whole or untouched; no temporary name is left over.
        EXPECT_EQ(ReadBytes(OnServer("site.dat")), c.ok ? uploaded : kWhole);
        EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"site.dat"});
    }
    // Beside the local file at most the partial file of a broken link.
    QStringList left = QDir(home.File("in")).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left.size(), c.partialKept ? 2 : 1) << left.join(u' ').toStdString();
    EXPECT_TRUE(left.contains("site.dat"));
}

const FaultCase kFaultCases[] = {
    {"DataConnectionDroppedAfter1000BytesIsTriedAgain", R"j([{"at": "RETR", "cut_after": 1000}])j",
     Op::Download, Join({kLogin, kFresh, kLogin, kFind, kGet}), true},
    {"DataConnectionDroppedAfter100000BytesResumesFromTheKeptBytes",
     R"j([{"at": "RETR", "cut_after": 100000}])j", Op::Download,
     Join({kLogin, kFresh, kLogin, kFind, Resumed(100000 - 16384)}), true},
    {"EveryTransferCutFailsAfterEightTriesAndKeepsWhatArrived",
     R"j([{"at": "RETR", "cut_after": 1000, "count": 0}])j", Op::Download,
     Join({kLogin, kFresh, Times(7, Join({kLogin, kFind, kGet}))}), false,
     "^FtpGetFile Error\r\n.*299000 bytes remaining", true},
    {"ServerCallingAShortTransferCompleteIsTriedAgain",
     R"j([{"at": "RETR", "cut_after": 1000, "then": "226"}])j", Op::Download,
     Join({kLogin, kFresh, kLogin, kFind, kGet}), true},
    {"ServerKilledMidTransferKeepsTheOldCopyAndWhatArrived",
     R"j([{"at": "RETR", "cut_after": 65536, "then": "kill"}])j", Op::Download,
     Join({kLogin, kFresh}), false, kFailedAccess, true},
    {"DataStallingAfter64KilobytesResumesOnANewConnection",
     R"j([{"at": "RETR", "stall_after": 65536}])j", Op::Download,
     Join({kLogin, kFresh, kLogin, kFind, Resumed(65536 - 16384)}), true},
    {"ServerIgnoringRestIsCaughtAndTheDownloadStartsAgain",
     R"j([{"at": "RETR", "cut_after": 100000},
                       {"at": "RETR", "nth": 2, "ignore_rest": true}])j",
     Op::Download, Join({kLogin, kFresh, kLogin, kFind, Resumed(83616), kLogin, kFresh}), true},
    {"RestRefusedStartsAgainFromTheFirstByte",
     R"j([{"at": "RETR", "cut_after": 100000},
                       {"at": "REST", "nth": 2, "reply": "502 Not implemented."}])j",
     Op::Download,
     Join({kLogin, kFresh, kLogin, kFind, "EPSV | SIZE site.dat | REST 83616", kLogin, kFresh}),
     true},
    {"Reply425ToRetrIsTriedAgain",
     R"j([{"at": "RETR", "reply": "425 Can't open data connection."}])j", Op::Download,
     Join({kLogin, kFresh, kFreshAgain}), true},
    {"Reply550ToSizeMeansTheFileIsMissingAtOnce",
     R"j([{"at": "SIZE", "count": 0, "reply": "550 No such file."}])j", Op::Download,
     Join({kLogin, kFailedFresh}), false, "Downloading, but site.dat does not exist"},
    {"Reply530ToThePasswordIsNotTriedAgainAndKeepsTheOldCopy",
     R"j([{"at": "PASS", "count": 0, "reply": "530 Login incorrect."}])j", Op::Download,
     "USER logger | PASS ****", false, kFailedAccess},
    {"Reply421ToEveryUserIsTriedEightTimes",
     R"j([{"at": "USER", "count": 0, "reply": "421 Service not available."}])j", Op::Size,
     Times(8, "USER logger"), false, kFailedAccess},
    {"Reply421ToTheFirstSizeIsForgottenWhenTheRetrySucceeds",
     R"j([{"at": "SIZE", "reply": "421 Closing."}])j", Op::Download,
     Join({kLogin, kFailedFresh, kLogin, kFresh}), true},
    {"SizeQueryTimingOutOnceIsForgottenWhenTheRetrySucceeds",
     R"j([{"at": "SIZE", "stall": true}])j", Op::Size, Join({kLogin, kFailedFind, kLogin, kFind}),
     true},
    {"UploadGoesToAHiddenNameRenamedOverTheTargetWhenWhole", "[]", Op::Upload,
     Join({kLogin, kStoreTemp, kRename}), true},
    {"UploadRefusedOnceWith451IsTriedAgainOnTheSameConnection",
     R"j([{"at": "STOR", "reply": "451 Local error."}])j", Op::Upload,
     Join({kLogin, kStoreTemp, "EPSV | STOR " + std::string(kTemp), kRename}), true},
    {"Reply552ToStorIsNotTriedAgain",
     R"j([{"at": "STOR", "count": 0, "reply": "552 Quota exceeded."}])j", Op::Upload,
     Join({kLogin, kStoreTemp}), false, "^FtpPutFile failed: .*=>site.dat\r\n.*552"},
    {"RenameRefusedSendsTheFileUnderItsOwnName",
     R"j([{"at": "RNTO", "reply": "553 Not allowed."}])j", Op::Upload,
     Join({kLogin, kStoreTemp, kRename, "EPSV | STOR site.dat", "DELE " + std::string(kTemp)}),
     true},
    {"BadExtendedPassiveReplyFallsBackToPassive",
     R"j([{"at": "EPSV", "reply": "229 Entering extended passive mode (|||0|)"}])j", Op::Download,
     Join({kLogin, "MDTM site.dat | EPSV | PASV | TYPE I | SIZE site.dat | RETR site.dat"}), true},
    {"PassiveReplyNamingAnotherHostIsNotFollowed",
     R"j([{"at": "EPSV", "reply": "500 No EPSV."}, {"at": "PASV", "pasv_host": "127,0,0,2"}])j",
     Op::Download,
     Join({kLogin, "MDTM site.dat | EPSV | PASV | TYPE I | SIZE site.dat | RETR site.dat"}), true},
    {"UnreadablePassiveReplyFailsAtOnceWithTheReason",
     R"j([{"at": "EPSV", "reply": "500 No EPSV."}, {"at": "PASV", "reply": "227 Entering passive mode (here)"}])j",
     Op::Download, Join({kLogin, "MDTM site.dat | EPSV | PASV"}), false,
     "^FtpGetFile Error\r\n.*227"},
    {"FileShrinkingDuringTheDownloadIsFetchedAgainAsItIsNow",
     R"j([{"at": "RETR", "resize_after": 100000, "size": 150000}])j", Op::Download,
     Join({kLogin, kFresh, kLogin, kFind, kGet}), true, "", false, kWhole.left(150000)}};

INSTANTIATE_TEST_SUITE_P(Faults, FtpFaultTest, ::testing::ValuesIn(kFaultCases), kByName);

using FtpIdleTest = FtpFaultFixture;

TEST_F(FtpIdleTest, ControlConnectionClosedWhileIdleIsReplacedByANewLogin) {
    StartPeer(R"j([{"idle_close": 0.2}])j");
    ASSERT_TRUE(session.Download("site.dat", local)) << session.LastError().toStdString();
    ASSERT_EQ(peer.CountInLog("Control connection timed out", 1), 1);
    home.Write("in/site.dat", kOldCopy);
    EXPECT_TRUE(session.Download("site.dat", local)) << session.LastError().toStdString();
    EXPECT_EQ(ReadBytes(local), kWhole);
    EXPECT_EQ(peer.Logins(2), 2);
}

// A file that grows while it is sent ends as the version announced or, when
// the extra bytes reached us first, as it is now: never as a mix, and
// nothing is left beside it.
TEST_F(FtpIdleTest, FileGrowingDuringTheDownloadEndsAsOneVersion) {
    StartPeer(R"j([{"at": "RETR", "resize_after": 100000, "size": 400000}])j");
    ASSERT_TRUE(session.Download("site.dat", local)) << session.LastError().toStdString();
    const QByteArray got = ReadBytes(local);
    EXPECT_TRUE(got == kWhole || got == kWhole + QByteArray(100000, '\0')) << got.size();
    EXPECT_EQ(QDir(home.File("in")).entryList(QDir::Files | QDir::Hidden), QStringList{"site.dat"});
}

// What an earlier, broken download left beside the target meets the next one.
struct KeptPartial {
    const char* name;
    const char* file; // in the target's folder; empty: the partial of the served version
    QByteArray bytes;
    int ageDays;
    bool remains;       // still there after the download
    const char* resume; // the REST the server must see, or nullptr
};

class FtpKeptPartialTest : public FtpFaultFixture,
                           public ::testing::WithParamInterface<KeptPartial> {};

TEST_P(FtpKeptPartialTest, DownloadEndsWholeAndNeverSpliced) {
    const KeptPartial& c = GetParam();
    const qint64 modified = QFileInfo(OnServer("site.dat")).lastModified().toSecsSinceEpoch();
    const QString file =
        *c.file ? QString::fromLatin1(c.file)
                : QStringLiteral(".site.dat.%1-%2.part").arg(kRemoteSize).arg(modified);
    const QString path = home.Write(QStringLiteral("in/") + file, c.bytes);
    QFile aged(path);
    ASSERT_TRUE(aged.open(QIODevice::ReadWrite));
    ASSERT_TRUE(aged.setFileTime(QDateTime::currentDateTime().addDays(-c.ageDays),
                                 QFileDevice::FileModificationTime));
    StartPeer();
    ASSERT_TRUE(session.Download("site.dat", local)) << session.LastError().toStdString();
    EXPECT_EQ(ReadBytes(local), kWhole);
    EXPECT_EQ(QFile::exists(path), c.remains);
    const QStringList commands = peer.Commands();
    if (c.resume != nullptr) {
        EXPECT_TRUE(commands.contains(QLatin1String(c.resume)));
    } else { // nothing resumed: every REST is the find's "REST 0"
        EXPECT_EQ(commands.filter("REST 0").size(), commands.filter("REST").size());
    }
}

const KeptPartial kKeptPartials[] = {
    {"PartialOfTheSameVersionIsContinued", "", kWhole.left(200000), 0, false, "REST 183616"},
    {"PartialWithOtherBytesUnderTheSameSizeAndTimeIsNotSpliced", "", QByteArray(200000, 'x'), 0,
     false, "REST 183616"},
    {"PartialLargerThanTheRemoteFileIsDropped", "", kWhole + "extra", 0, false, nullptr},
    {"PartialOfAnEarlierVersionIsDropped", ".site.dat.5-5.part", "abcde", 0, false, nullptr},
    {"ExpiredPartialOfAnotherFileIsDropped", ".other.dat.10-10.part", "0123456789", 5, false,
     nullptr},
    {"RecentPartialOfAnotherFileStays", ".other.dat.10-10.part", "0123456789", 1, true, nullptr}};

INSTANTIATE_TEST_SUITE_P(Cases, FtpKeptPartialTest, ::testing::ValuesIn(kKeptPartials), kByName);

// After a run of all files: the partial files of the records it downloads
// stay, those of records taken off the list go; other folders and other
// hidden files are not touched.
TEST(PartialDownloadTest, RemoveOrphansKeepsOnlyTheListsTargets) {
    testing::TempHome home;
    const struct {
        const char* file;
        bool remains;
    } cases[] = {{"a/.site1.dat.10-10.part", true},
                 {"a/.old.dat.10-10.part", false},
                 {"b/.old.dat.10-10.part", true},
                 {"a/.old.dat.settings", true}};
    for (const auto& c : cases)
        home.Write(QLatin1String(c.file), "x");
    PartialDownload::RemoveOrphans({home.File("a/site1.dat")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(QFile::exists(home.File(QLatin1String(c.file))), c.remains);
    }
}

TEST_F(FtpIdleTest, BrokenUploadOfALargeFileContinuesByAppending) {
    const QByteArray big = kWhole.repeated(8); // 2.4 MB
    StartPeer(R"j([{"at": "STOR", "cut_after": 1048576}])j");
    ASSERT_TRUE(session.Upload(home.Write("big.dat", big), "big.dat"))
        << session.LastError().toStdString();
    EXPECT_EQ(ReadBytes(OnServer("big.dat")), big);
    const QStringList commands = peer.Commands();
    EXPECT_TRUE(commands.contains("APPE .big.dat.quorvel-upload"))
        << commands.join(" | ").toStdString();
    EXPECT_FALSE(QFile::exists(OnServer(".big.dat.quorvel-upload")));
}

// The cap holds a download to its rate (less curl's first burst), and no read
// draws more than a few pieces off the link at once (a read of half a megabyte
// took seconds' worth).
TEST_F(FtpIdleTest, DownloadKeepsToTheBandwidthCap) {
    StartPeer();
    TransferRate::Set(256 << 10);
    ASSERT_TRUE(session.RemoteFileExists("site.dat"));
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(session.Download("site.dat", local)) << session.LastError().toStdString();
    const qint64 elapsed = timer.elapsed();
    TransferRate::Set(0);
    EXPECT_EQ(ReadBytes(local), kWhole);
    EXPECT_GE(elapsed, 700);
    EXPECT_LE(elapsed, 3000);
    std::int64_t before = 0;
    for (const auto& step : progress.steps) {
        EXPECT_LE(step.value - before, 64 << 10);
        before = step.value;
    }
}

// A full disk is not the link's fault: no second try. The disk fills after
// part of the file is written.
TEST_F(FtpIdleTest, DownloadOntoAFullDiskFailsKeepsTheOldCopyAndNamesTheFile) {
    StartPeer();
    ASSERT_TRUE(testing::WriteBytes(OnServer("full.dat"), QByteArray(2 << 20, 'd')));
    FullDisk disk;
    const QString target = disk.Write("full.dat", kOldCopy);
    disk.Fill(64 * 1024);
    const auto outcome = disk.Run([&] {
        const bool ok = session.Download("full.dat", target);
        return FullDisk::Outcome{ok, session.LastError()};
    });
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text, "FtpGetFile Error\r\nCould not write " + target + ": " + disk.Reason());
    EXPECT_EQ(disk.Read("full.dat"), kOldCopy);
    EXPECT_EQ(disk.Files(), QStringList{"full.dat"});
    EXPECT_EQ(peer.Log().count("CMD RETR"), 1);
}

} // namespace
} // namespace quorvel
