// The FTP session against a real FTP server on a loopback port.
#include "ftp_peer.h"
#include "support/program_home.h"

#include <QDir>
#include <QFile>
#include <QTimer>

namespace quorvel {
namespace {

using testing::RandomBytes;
using testing::ReadBytes;

// Every test here starts from a running peer with no faults, and the session already has its
// server address, user and password.
class FtpSessionTest : public testing::FtpTest {
protected:
    void SetUp() override {
        FtpTest::SetUp();
        // This comes after the base SetUp because that SetUp asserts the root folder was created,
        // and the peer is then started over that folder.
        StartPeer();
    }
};

TEST_F(FtpSessionTest, UploadAndDownloadKeepEveryByteOverOneConnection) {
    // 3 << 20 is 3,145,728 bytes. RandomBytes always uses seed 7, so every run sends the same
    // content.
    const QByteArray data = RandomBytes(3 << 20);
    const QString local = home.Write("data/site1.dat", data);
    ASSERT_TRUE(session.Upload(local, "site1.dat")) << session.LastError().toStdString();
    EXPECT_EQ(ReadBytes(OnServer("site1.dat")), data);

    // The target already exists with other content and narrower permissions, so the download has
    // to overwrite it in place.
    const QString back = home.Write("data/back.dat", "older copy");
    const auto ownerOnly =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    QFile::setPermissions(back, ownerOnly);
    ASSERT_TRUE(session.Download("site1.dat", back)) << session.LastError().toStdString();
    EXPECT_EQ(ReadBytes(back), data);
    EXPECT_EQ(QFile::permissions(back), ownerOnly);
    EXPECT_EQ(progress.total, data.size());
    ASSERT_FALSE(progress.steps.empty());
    EXPECT_EQ(progress.steps.back().value, data.size());
    // The finished count is 2, one for the upload and one for the download.
    EXPECT_EQ(progress.finished, 2);
    // Logins waits, within a bound, for the first login to appear in the log and then counts them.
    // A count of 1 means the download reused the upload's connection.
    EXPECT_EQ(peer.Logins(1), 1);

    const QStringList log = QString::fromUtf8(ReadBytes(ProgramHome::FtpLogFile())).split("\r\n");
    ASSERT_GE(log.size(), 2);
    EXPECT_TRUE(log[0].endsWith(QStringLiteral(":") + local + QStringLiteral("=>site1.dat")));
    EXPECT_TRUE(log[1].endsWith(QStringLiteral(":site1.dat=>") + back));
}

// A missing local file makes Upload fail before any login, and the error names both paths.
TEST_F(FtpSessionTest, UploadOfMissingLocalFileOpensNoConnection) {
    const QString local = home.File("gone.dat");
    EXPECT_FALSE(session.Upload(local, "gone.dat"));
    EXPECT_EQ(session.LastError(),
              QStringLiteral("Uploading: ") + local + "=>gone.dat - but file does not exist");
    EXPECT_FALSE(session.IsOpen());
}

// onData fires only once, at the first progress value above 0, and appends 1 MiB. The server must
// still get exactly the 4 MiB that were there at the start, and the progress range must be set
// only once.
TEST_F(FtpSessionTest, FileGrowingDuringUploadIsSentAsItWasAtTheStart) {
    const QByteArray data = RandomBytes(4 << 20);
    const QString local = home.Write("grow.dat", data);
    progress.onData = [&] { // the logger appends meanwhile
        testing::WriteBytes(local, QByteArray(1 << 20, 'n'), QIODevice::Append);
    };
    EXPECT_TRUE(session.Upload(local, "grow.dat")) << session.LastError().toStdString();
    EXPECT_EQ(ReadBytes(OnServer("grow.dat")), data);
    EXPECT_EQ(progress.initialised, 1);
}

// (5 << 30) + 3 is 5,368,709,123 bytes, which is above 2^32 (4,294,967,296), so a 32-bit size
// would wrap. resize lengthens the file without writing its contents.
TEST_F(FtpSessionTest, RemoteFileBeyondFourGigabytesHasItsTrueSize) {
    const std::int64_t size = (std::int64_t{5} << 30) + 3;
    QFile sparse(OnServer("huge.dat"));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    ASSERT_TRUE(sparse.resize(size));
    sparse.close();
    std::int64_t remoteSize = 0;
    EXPECT_TRUE(session.RemoteFileSize("huge.dat", remoteSize));
    EXPECT_EQ(remoteSize, size);
    EXPECT_FALSE(session.RemoteFileSize("absent.dat", remoteSize));
    // A failed lookup also resets the output to 0.
    EXPECT_EQ(remoteSize, 0);
}

// The 32 MiB file keeps the download running when the zero-delay timer fires. The timer can only
// fire if the session handles events during the transfer.
TEST_F(FtpSessionTest, WindowEventsRunDuringTransferAndMayCloseIt) {
    ASSERT_TRUE(testing::WriteBytes(OnServer("mid.dat"), RandomBytes(32 << 20)));
    const QString local = home.Write("mid.dat", "old copy");
    bool ranDuringTransfer = false;
    bool nestedRefused = false;
    progress.onData = [&] {
        QTimer::singleShot(0, [&] {
            ranDuringTransfer = session.State() == TransferState::Download;
            nestedRefused = !session.RemoteFileExists("mid.dat");
            session.Close(); // the window closing
        });
    };
    EXPECT_FALSE(session.Download("mid.dat", local));
    EXPECT_TRUE(ranDuringTransfer);
    EXPECT_TRUE(nestedRefused);
    EXPECT_FALSE(session.IsOpen());
    // The interrupted download leaves the existing local file unchanged.
    EXPECT_EQ(ReadBytes(local), QByteArray("old copy"));
    // After Close, a new Download opens a fresh connection and clears the earlier error.
    EXPECT_TRUE(session.Download("mid.dat", local));
    EXPECT_TRUE(session.LastError().isEmpty());
}

TEST_F(FtpSessionTest, UnwritableTransferLogIsReportedAndTransferStillCounts) {
    // A folder is created at the log file's path, so the log cannot be opened as a file. The
    // upload still returns true.
    QDir().mkpath(ProgramHome::FtpLogFile()); // a folder where the log should be
    const QString local = home.Write("site5.dat", "five");
    EXPECT_TRUE(session.Upload(local, "site5.dat"));
    ASSERT_EQ(ports.prompter.shown.size(), 1u);
    EXPECT_TRUE(ports.prompter.shown[0].message.endsWith(QStringLiteral("\r\n") +
                                                         ProgramHome::FtpLogFile()));
    EXPECT_TRUE(ports.prompter.shown[0].timed);
}

} // namespace
} // namespace quorvel
