// The one replacing write: a full disk, a size limit or a closed folder never
// leaves a shortened file behind, and the reason names the file.
#include "support/replacing_file.h"

#include "common/full_disk.h"
#include "common/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::testing::FullDisk;
using quorvel::testing::TempHome;

namespace {

// The contents every failure case must find unchanged afterwards.
const QByteArray kOld = "[General]\r\nUserID=ann\r\n";

// Adapts ReplaceFileContents, which gives no value on success and an error text on failure, to
// FullDisk's outcome of an ok flag plus a text.
FullDisk::Outcome Replace(const QString& path, const QByteArray& bytes) {
    const auto error = ReplaceFileContents(path, bytes);
    return {!error, error.value_or(QString())};
}

// Writes in pieces as a download does.
FullDisk::Outcome ReplaceInPieces(const QString& path, const QByteArray& bytes, int piece) {
    // Stops at the first failed Write, and calls Commit only when every piece was written;
    // ErrorText gives the reason whichever step failed.
    ReplacingFile file(path);
    bool ok = file.Open();
    for (qsizetype at = 0; ok && at < bytes.size(); at += piece)
        ok = file.Write(
            QByteArrayView(bytes).sliced(at, std::min<qsizetype>(piece, bytes.size() - at)));
    ok = ok && file.Commit();
    return {ok, file.ErrorText()};
}

TEST(ReplacingFile, FullDiskFailsKeepsTheOldFileAndSaysWhy) {
    const struct {
        const char* name;
        qint64 room;
        qsizetype size;
        int piece; // 0: in one piece
    } cases[] = {{"small file, no room", 0, 299, 0},
                 {"ten kilobytes, no room", 0, 10 * 1024, 0},
                 {"large file, partial room", 8 * 1024, 200 * 1024, 0},
                 {"in pieces, partial room", 8 * 1024, 200 * 1024, 3000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FullDisk disk;
        ASSERT_TRUE(disk.Valid());
        const QString path = disk.Write("settings.ini", kOld);
        // Leaves c.room bytes free, so the zero-room cases fail on the first write and the 8 KiB
        // cases fail part of the way through.
        disk.Fill(c.room);
        const QByteArray bytes(c.size, 'n');
        const auto outcome = disk.Run([&] {
            return c.piece == 0 ? Replace(path, bytes) : ReplaceInPieces(path, bytes, c.piece);
        });
        EXPECT_FALSE(outcome.ok);
        // The reason names the target path, followed by the disk's own error text.
        EXPECT_EQ(outcome.text, "Could not write " + path + ": " + disk.Reason());
        EXPECT_EQ(disk.Read("settings.ini"), kOld);
        // Apart from the target, no temporary file is left in the folder.
        EXPECT_EQ(disk.Files(), QStringList{"settings.ini"});
    }
}

TEST(ReplacingFile, ReplacesKeepsPermissionsAndSetsThoseOfANewFile) {
    TempHome home;
    const QString path = home.Write("list.txt", kOld);
    const auto ownerOnly =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    QFile::setPermissions(path, ownerOnly);
    // Replacing the file must keep the owner-only permissions set just before.
    EXPECT_EQ(ReplaceFileContents(path, "new content"), std::nullopt);
    EXPECT_EQ(home.Read("list.txt"), QByteArray("new content"));
    EXPECT_EQ(QFile::permissions(path), ownerOnly);

    const QString fresh = home.File("fresh.ini");
    // A file that does not exist yet is created, even with empty contents, and gets the
    // permissions passed in.
    EXPECT_EQ(ReplaceFileContents(fresh, "", QFile::ReadOwner | QFile::WriteOwner), std::nullopt);
    EXPECT_TRUE(QFileInfo(fresh).isFile());
    EXPECT_EQ(QFile::permissions(fresh) & (QFile::ReadGroup | QFile::ReadOther),
              QFile::Permissions());
}

TEST(ReplacingFile, UnfinishedWriteLeavesTheOldFileAndNoTemporaryFile) {
    TempHome home;
    const QString path = home.Write("list.txt", kOld);
    {
        ReplacingFile file(path);
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write("half of it"));
    }
    ReplacingFile cancelled(path);
    ASSERT_TRUE(cancelled.Open());
    ASSERT_TRUE(cancelled.Write("half of it"));
    cancelled.Cancel();
    // After Cancel, Commit fails and the target keeps its old contents.
    EXPECT_FALSE(cancelled.Commit());
    EXPECT_EQ(home.Read("list.txt"), kOld);
    // Hidden entries are listed too, so a dot-named temporary file left behind would be caught.
    EXPECT_EQ(QDir(home.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.txt"});
}

TEST(ReplacingFile, MissingFolderIsNamedInTheError) {
    TempHome home;
    const QString path = home.File("no/such/folder/s.ini");
    const QString error = ReplaceFileContents(path, "x").value_or(QString());
    EXPECT_TRUE(error.startsWith("Could not write " + path + ": ")) << error.toStdString();
    // Longer than the prefix with the path, so some reason text follows the colon.
    EXPECT_GT(error.size(), QStringLiteral("Could not write : ").size() + path.size()); // a reason
}

} // namespace
