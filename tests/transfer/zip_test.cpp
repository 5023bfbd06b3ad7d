// Zip packaging: names, codes, and archives written and read on disk.
#include "common/full_disk.h"
#include "common/recorders.h"
#include "common/temp_home.h"
#include "transfer/zip_archive.h"
#include "transfer/zip_codes.h"
#include "transfer/zip_entry_path.h"
#include "transfer/zip_steps.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QtEndian>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using testing::ReadBytes;

// dir is a temporary folder that holds archives and their sources; progress records what
// ZipForUpload and UnzipAfterDownload report.
class ZipTest : public ::testing::Test {
protected:
    // An archive holding the given entries, made without our packer.
    QString MakeArchive(const QString& name, const QList<QPair<QByteArray, QByteArray>>& entries) {
        const QString path = dir.File(name);
        // ZIP_TRUNCATE replaces any archive already at the path.
        zip_t* archive =
            zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
        for (const auto& [entry, body] : entries) {
            // With freep 0, libzip does not own the body's bytes and reads them only at zip_close,
            // so entries must outlive that call.
            zip_source_t* source = zip_source_buffer(archive, body.constData(), body.size(), 0);
            zip_file_add(archive, entry.constData(), source, 0);
        }
        // Entries are compressed and written at close, so any write failure shows up here.
        EXPECT_EQ(zip_close(archive), 0);
        return path;
    }
    testing::TempHome dir;
    testing::RecordingProgressView progress;
};

// Minutes are i % 60 without padding: for i = 65 the line has minute "5" and ends ",65".
QByteArray LoggerText(int lines) {
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += "2024-11-01 10:" + QByteArray::number(i % 60) + ":00,12.5," +
                QByteArray::number(i) + "\r\n";
    return text;
}

TEST(ZipNames, FollowTheDescribedExamples) {
    // Only the final extension's dot becomes an underscore, "*" becomes AllFiles, and ".zip" is
    // appended.
    EXPECT_EQ(ZipFileName("data.csv"), "data_csv.zip");
    EXPECT_EQ(ZipFileName("*.dat"), "AllFiles_dat.zip");
    EXPECT_EQ(ZipFileName("*.*"), "AllFiles_AllFiles.zip");
    // Only the file name's dots: a dotted folder is where the zip must go.
    EXPECT_EQ(ZipFileName("C:\\Logger.Data\\site1.dat"), "C:\\Logger.Data\\site1_dat.zip");
    EXPECT_EQ(ZipFileName("/home/first.last/site1.dat"), "/home/first.last/site1_dat.zip");
    EXPECT_EQ(ZipFileName("/data.d/*.*"), "/data.d/AllFiles_AllFiles.zip");
    // 99 and 140 pass while 100, 139, 141 and 510 fail, so 140 is the one success code above the
    // 100 to 139 error band.
    for (int code : {0, 10, 99, 140})
        EXPECT_FALSE(IsZipError(code)) << code;
    for (int code : {100, 139, 141, 510})
        EXPECT_TRUE(IsZipError(code)) << code;
}

TEST_F(ZipTest, FileTravelsThroughAnArchiveUnchanged) {
    const QByteArray data = LoggerText(20000);
    const QString local = dir.Write("site1.dat", data);
    const ZipStepResult zipped = ZipForUpload(local, &progress);
    EXPECT_EQ(zipped.code, kZipOk);
    EXPECT_EQ(zipped.zipFile, dir.File("site1_dat.zip"));

    // Overwriting the local file shows that unzipping replaces an existing copy rather than
    // keeping it.
    dir.Write("site1.dat", "stale local copy");
    EXPECT_EQ(UnzipAfterDownload(zipped.zipFile, &progress), kZipOk);
    EXPECT_EQ(ReadBytes(local), data);
}

TEST_F(ZipTest, PatternPacksEveryMatchingFileButTheArchive) {
    dir.Write("a.dat", "alpha");
    dir.Write("b.dat", "beta");
    dir.Write("c.txt", "gamma");
    const QString pattern = dir.File("*.*");
    // An archive with the output name already exists; the listing below shows it was not packed
    // into itself.
    dir.Write("AllFiles_AllFiles.zip", "older archive");
    EXPECT_EQ(ZipForUpload(pattern, nullptr).code, kZipOk);
    EXPECT_EQ(ZipFiles({dir.File("*.dat")}, dir.File("dat.zip")), kZipOk);

    EXPECT_EQ(UnzipFile(dir.File("AllFiles_AllFiles.zip"), dir.File("all")), kZipOk);
    EXPECT_EQ(QDir(dir.File("all")).entryList(QDir::Files),
              (QStringList{"a.dat", "b.dat", "c.txt"}));
    EXPECT_EQ(UnzipFile(dir.File("dat.zip"), dir.File("dat")), kZipOk);
    EXPECT_EQ(QDir(dir.File("dat")).entryList(QDir::Files), (QStringList{"a.dat", "b.dat"}));
    // A pattern that matches no file gives kZipNothingToDo.
    EXPECT_EQ(ZipFiles({dir.File("*.none")}, dir.File("n.zip")), kZipNothingToDo);
}

TEST_F(ZipTest, MissingOrDamagedArchivesGiveErrorCodesAndLeaveTheOlderCopy) {
    EXPECT_EQ(UnzipFile(dir.File("none.zip"), dir.Path()), kZipNotFound);
    const QString old = dir.Write("out/site.dat", "older copy");
    const QString archive = dir.File("site_dat.zip");
    ASSERT_EQ(ZipFiles({dir.Write("site.dat", LoggerText(5000))}, archive), kZipOk);
    QByteArray bytes = ReadBytes(archive);
    // Flipping bits (XOR 0x55) in the middle byte damages the archive without changing its size.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x55);
    dir.Write("site_dat.zip", bytes);

    const int code = UnzipFile(archive, dir.File("out"));
    EXPECT_TRUE(IsZipError(code)) << code;
    EXPECT_EQ(ReadBytes(old), QByteArray("older copy"));
    // Hidden is included so a leftover dot-named partial file would also be seen.
    EXPECT_EQ(QDir(dir.File("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"site.dat"});
}

TEST_F(ZipTest, EntryLeavingTheFolderRefusesTheArchive) {
    const QString archive = MakeArchive("evil.zip", {{"good.dat", "good"}, {"../evil", "evil"}});
    const QString target = dir.File("inside");
    // The whole archive is refused: good.dat, listed before the bad entry, is not written either.
    EXPECT_EQ(UnzipFile(archive, target), kZipUnsafeEntry);
    EXPECT_FALSE(QFile::exists(dir.File("evil")));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral("/good.dat")));

    // Absolute paths, backslash "..", and drive letters give an empty path; backslashes and "."
    // parts are normalised.
    EXPECT_TRUE(SafeEntryPath(target, "/etc/passwd").isEmpty());
    EXPECT_TRUE(SafeEntryPath(target, "a\\..\\..\\x").isEmpty());
    EXPECT_TRUE(SafeEntryPath(target, "C:\\x").isEmpty());
    EXPECT_EQ(SafeEntryPath(target, "sub\\./x.dat"), target + QStringLiteral("/sub/x.dat"));
}

TEST_F(ZipTest, StreamedArchivesAndDotEntriesAreExtracted) {
    const QByteArray data = LoggerText(3000);
    dir.Write("src/site.dat", data);
    // Written to a pipe: sizes and checksums follow each entry's data.
    QProcess zip;
    zip.setWorkingDirectory(dir.File("src"));
    // Piping through cat stops zip from seeking back, so it writes sizes and checksums after each
    // entry's data.
    zip.start("sh", {"-c", "zip -q - site.dat | cat > ../piped.zip"});
    ASSERT_TRUE(zip.waitForFinished(30000) && zip.exitCode() == 0);
    EXPECT_EQ(UnzipFile(dir.File("piped.zip"), dir.File("p")), kZipOk);
    EXPECT_EQ(ReadBytes(dir.File("p/site.dat")), data);

    // "./" names the target folder itself; entries in folders land below it.
    const QString dotted =
        MakeArchive("dotted.zip", {{"./", ""}, {"./site.dat", "d"}, {"sub/", ""}, {"sub/x", "x"}});
    EXPECT_EQ(UnzipFile(dotted, dir.File("d")), kZipOk);
    EXPECT_EQ(ReadBytes(dir.File("d/site.dat")), QByteArray("d"));
    EXPECT_EQ(ReadBytes(dir.File("d/sub/x")), QByteArray("x"));
}

// Sets the uncompressed size of the archive's last entry in both headers.
void ClaimSize(QByteArray& archive, quint32 size) {
    // The last signatures of each kind belong to the last entry. Offset 22 of a local header and
    // offset 24 of a central directory header hold the uncompressed size, stored little-endian.
    const qsizetype local = archive.lastIndexOf("PK\x03\x04");
    const qsizetype central = archive.lastIndexOf("PK\x01\x02");
    // ASSERT in a void helper only returns from ClaimSize; the caller's test goes on.
    ASSERT_TRUE(local >= 0 && central > local);
    qToLittleEndian<quint32>(size, archive.data() + local + 22);
    qToLittleEndian<quint32>(size, archive.data() + central + 24);
}

TEST_F(ZipTest, EntryLongerThanItsHeaderSaysIsRefusedAtThatSize) {
    const QString old = dir.Write("out/bomb.dat", "older copy");
    // 10 MiB of zeros compresses small, so the archive claims 1000 bytes while holding far more.
    QByteArray bytes =
        ReadBytes(MakeArchive("bomb.zip", {{"bomb.dat", QByteArray(10 << 20, '\0')}}));
    ClaimSize(bytes, 1000);
    const QString archive = dir.Write("bomb.zip", bytes);
    EXPECT_EQ(UnzipFile(archive, dir.File("out")), kZipCorruptEntry);
    EXPECT_EQ(ReadBytes(old), QByteArray("older copy"));
    EXPECT_EQ(QDir(dir.File("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"bomb.dat"});
}

TEST_F(ZipTest, ArchiveLargerThanTheFreeSpaceIsRefusedBeforeAnythingIsWritten) {
    QByteArray bytes =
        ReadBytes(MakeArchive("huge.zip", {{"a.dat", "a"}, {"huge.dat", LoggerText(10)}}));
    // A size of 0xFFFFFFF0, close to 4 GiB, is far more than the 8 MiB (8 << 20) disk below can
    // hold.
    ClaimSize(bytes, 0xFFFFFFF0u); // close to 4 GiB; the first entry is honest
    const QString archive = dir.Write("huge.zip", bytes);

    testing::FullDisk disk(8 << 20);
    const QString old = disk.Write("a.dat", "older a");
    const auto outcome = disk.Run([&] {
        const int code = UnzipFile(archive, disk.Path());
        return testing::FullDisk::Outcome{code == kZipNoRoom, QString::number(code)};
    });
    // The checks apply only when the claimed size really exceeds the free space; otherwise
    // refusing would not be expected.
    if (disk.Mounted() || QStorageInfo(disk.Path()).bytesAvailable() < 0xFFFFFFF0ll) {
        EXPECT_TRUE(outcome.ok) << outcome.text.toStdString();
        EXPECT_EQ(disk.Read("a.dat"), QByteArray("older a"));
        EXPECT_EQ(disk.Files(), QStringList{"a.dat"});
    }
}

TEST_F(ZipTest, PackingOntoAFullDiskKeepsTheOlderArchive) {
    testing::FullDisk disk;
    const QString data = disk.Write("site.dat", LoggerText(2000));
    const QString older = disk.Write("site_dat.zip", "older archive");
    disk.Fill(4096);
    const auto outcome = disk.Run([&] {
        // The output path is the existing archive, so a failed write must not destroy it.
        const int code = ZipFiles({data}, older);
        return testing::FullDisk::Outcome{IsZipError(code), QString::number(code)};
    });
    EXPECT_TRUE(outcome.ok) << outcome.text.toStdString();
    EXPECT_EQ(disk.Read("site_dat.zip"), QByteArray("older archive"));
    // Only the two original files remain, with no partial archive left behind.
    EXPECT_EQ(disk.Files(), (QStringList{"site.dat", "site_dat.zip"}));
}

TEST_F(ZipTest, FullDiskMidwayKeepsTheFileItMetWhole) {
    // The free space covers the sizes the entries declare but not the disk
    // blocks they take, so the disk fills part-way through the archive.
    QList<QPair<QByteArray, QByteArray>> entries;
    // Each entry has 4097 bytes, one past a 4096-byte block, so it takes 8192 bytes on disk. Sixty
    // entries declare 245820 bytes but use 491520, and the 300 KiB (307200) figure below lies
    // between the two.
    for (int i = 0; i < 60; ++i)
        entries.append(
            {"f" + QByteArray::number(100 + i) + ".dat", QByteArray(4097, 'a' + i % 26)});
    const QString archive = MakeArchive("many.zip", entries);
    testing::FullDisk disk;
    // Older copies exist only for f150 to f159.
    for (int i = 50; i < 60; ++i)
        disk.Write(QStringLiteral("f%1.dat").arg(100 + i), "old");
    disk.Fill(disk.Mounted() ? 300 * 1024 : 100);
    const auto outcome = disk.Run([&] {
        const int code = UnzipFile(archive, disk.Path());
        return testing::FullDisk::Outcome{code == kZipWriteProblem, QString::number(code)};
    });
    EXPECT_TRUE(outcome.ok) << outcome.text.toStdString();
    const QStringList files = disk.Files();
    // Every file present has an entry's name, so no temporary or stray file survives.
    EXPECT_EQ(files.filter(QRegularExpression("^f1[0-5][0-9]\\.dat$")), files);
    for (int i = 0; i < 60; ++i) {
        const QString name = QStringLiteral("f%1.dat").arg(100 + i);
        if (!files.contains(name)) continue;
        const QByteArray now = disk.Read(name);
        // Each file is either the whole entry or, for f150 and later, its untouched older copy.
        EXPECT_TRUE(now == entries[i].second || (i >= 50 && now == "old")) << i;
    }
    // f159 is the archive's last entry, and the disk is full before it is reached, so its older
    // copy stays.
    EXPECT_EQ(disk.Read("f159.dat"), QByteArray("old"));
}

} // namespace
} // namespace quorvel
