// The file list against real files: loading, saving, local dates.

#include "app/file_list.h"
#include "app/file_list_format.h"
#include "common/full_disk.h"
#include "common/recorders.h"
#include "common/temp_home.h"
#include "sample_list.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using testing::FullDisk;
using testing::TempHome;

// A one-record list in the saved format that tests write and then compare byte for byte, so an
// unchanged file proves that nothing was rewritten. The identifier is padded with spaces and the
// line ends in CRLF, which is the form the writer produces.
const QByteArray kOldList = " 1 ~1~keep~keep.csv~0~0~0~0~0~1~0~~~0\r\n";

// Each test gets its own temporary home, recording ports and an empty list. Members are destroyed
// in reverse order, so the list goes before the folder it may have written into.
class FileListTest : public ::testing::Test {
protected:
    // The application folder is the temporary home and the data folder is its "data" subfolder;
    // the other four folders are empty. SaveFileList checks these folders before it writes.
    LocationFolders Folders() const { return {home.Path(), home.File("data"), {}, {}, {}, {}}; }

    TempHome home;
    testing::RecordingPorts ports;
    FileList list;
};
using FileListLoad = FileListTest;
using FileListSave = FileListTest;
using FileListText = FileListTest;

// The file holds a title line, a line of separators only, a header naming the fields, an
// identifier with letters in it ("12abc"), a line of only five fields and an empty line. All of
// them are dropped without an error, and the two good records keep their file order. The last line
// ends in LF alone and is still read.
TEST_F(FileListLoad, SkipsCommentAndBadLinesAndKeepsOrder) {
    const QString path =
        home.Write("files.txt", "Files of farm 1\r\n"
                                " 1 ~1~First~a.csv~0~0~0~0~0~1~0~~~0\r\n"
                                "~~~~~\r\n"
                                "ID~Active~Name~File~Type~Admin\r\n"
                                "12abc~1~a~b~0~0\r\n1~1~five~fields~0\r\n\r\n"
                                " 2 ~0~Second~b.csv~1~1~1~1~0~3~0~~2 Jan 2024~9\n");
    // A record already in the list shows that loading replaces the contents: the count is 2, not
    // 3.
    list.Append(testing::SampleRecord(9));
    const ListLoadResult result = list.LoadDataFile(path);
    EXPECT_TRUE(result.ok && result.errors.empty());
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.At(0).Name, "First");
    // The thirteenth field of a line is FileDate.
    EXPECT_EQ(list.At(1).FileDate, "2 Jan 2024");
    // LoadedFile keeps the path that was read, and a later SaveFileList writes back to it.
    EXPECT_EQ(list.LoadedFile, path);
}

TEST_F(FileListLoad, MissingFileIsEmptyAFolderFailsAndAnOverflowIsReported) {
    list.Append(testing::SampleRecord(1));
    // A missing file gives an empty list with no error, and LoadedFile still takes the path, so a
    // later save would create that file.
    EXPECT_TRUE(list.LoadDataFile(home.File("none.txt")).ok);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.LoadedFile, home.File("none.txt"));

    // A folder under the file's name cannot be read as a file, so the load fails with exactly one
    // error naming the path.
    ASSERT_TRUE(QDir().mkpath(home.File("dir.txt")));
    const ListLoadResult result = list.LoadDataFile(home.File("dir.txt"));
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].where, "LoadDataFile:" + home.File("dir.txt"));

    // An overflowing identifier is reported with its line and the loading goes on.
    const QString bad = "40000~1~Big~big.csv~0~0~0~0~0~1~0~~~0";
    // Six fields are enough for a record; the five-field line in the test above was dropped. The
    // identifier 40000 lies outside the signed 16-bit range, so it is reported with the text of
    // its line.
    const ListLoadResult overflow = list.LoadDataFile(home.Write(
        "files.txt", (" 1 ~1~a~a.csv~0~0\r\n" + bad + "\r\n 3 ~1~c~c.csv~0~0").toUtf8()));
    EXPECT_TRUE(overflow.ok);
    ASSERT_EQ(overflow.errors.size(), 1u);
    EXPECT_EQ(overflow.errors[0], (AppError{"Overflow", "LoadFilesRecord: " + bad}));
    ASSERT_EQ(list.Count(), 3);
    // The overflowing line still takes its place as a default record, so the records after it keep
    // their positions.
    EXPECT_EQ(list.At(1), FileRecord{});
    EXPECT_EQ(list.At(2).FileID, 3);

    // Several make one report that names the first.
    const QString path = home.Write(
        "files.txt", (" 1 ~1~a~a.csv~0~0\r\n" + bad + "\r\n 3 ~1~c~c.csv~0~99999\r\n").toUtf8());
    const ListLoadResult several = list.LoadDataFile(path);
    // Both overflowing lines still count as records.
    EXPECT_EQ(list.Count(), 3);
    ASSERT_EQ(several.errors.size(), 1u);
    EXPECT_EQ(several.errors[0],
              (AppError{"Overflow in 2 records: a number above 32767 or below -32768 (the first: "
                        "LoadFilesRecord: " +
                            bad + ")",
                        "LoadDataFile:" + path}));
}

// This is a round trip of 301 records, including a negative identifier, a local date on record 7
// and a new record inserted first. The new record is written with identifier 0 and with its file
// name in both the Name and File fields.
TEST_F(FileListSave, SaveAndReloadGiveEveryFieldAndThisPcsDate) {
    list = testing::SampleList(300);
    list.At(5).FileID = -3;
    list.At(7).FileDateLocal = "1 Mar 2024";
    list.Insert(0, NewFileRecord("rain.csv", kLocationApplication, {}));
    // WriteTo returns an error only on failure, so an empty optional means the file was written.
    ASSERT_FALSE(list.WriteTo(home.File("files.txt")).has_value());
    EXPECT_TRUE(
        home.Read("files.txt").startsWith(" 0 ~1~rain.csv~rain.csv~0~0~0~0~0~1~0~~~0\r\n 1 ~"));
    FileList again;
    ASSERT_TRUE(again.LoadDataFile(home.File("files.txt")).ok);
    // All fields are compared, so the reader and the writer must agree on every column.
    EXPECT_EQ(again.Records(), list.Records());
}

TEST_F(FileListSave, WritesOnlyChangedListsAndWaitsForUsableFolders) {
    ASSERT_TRUE(list.LoadDataFile(home.Write("files.txt", kOldList)).ok);
    // Editing a record in place does not set ListChanged, so the save below writes nothing and
    // reports no error.
    list.At(0).Name = "edited";
    const LocationFolders folders = Folders();
    EXPECT_FALSE(list.SaveFileList(folders).has_value());
    EXPECT_EQ(home.Read("files.txt"), kOldList);

    list.ListChanged = true;
    // A plain file named "blocker" means the data folder below it cannot be made.
    home.Write("blocker", "a file where a folder should be");
    LocationFolders blocked = folders;
    blocked.data = home.File("blocker/data");
    // An unusable folder is not an error. The save is put off: the flag stays set and the old file
    // is left as it was.
    EXPECT_FALSE(list.SaveFileList(blocked).has_value());
    EXPECT_TRUE(list.ListChanged);
    EXPECT_EQ(home.Read("files.txt"), kOldList);

    EXPECT_FALSE(list.SaveFileList(folders).has_value());
    EXPECT_FALSE(list.ListChanged);
    EXPECT_TRUE(home.Read("files.txt").contains("~edited~"));

    // Saved under a new name, an unchanged list is written too.
    EXPECT_FALSE(list.SaveFileListAs(home.File("copy.txt"), folders).has_value());
    EXPECT_EQ(home.Read("copy.txt"), home.Read("files.txt"));
    // A folder that does not exist makes the write fail. The error's where field names LoadedFile
    // as it stands after the call, and ListChanged is left set so a later save tries again.
    const auto error = list.SaveFileListAs(home.File("no/such/files.txt"), folders);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->where, "SaveFileList:" + list.LoadedFile);
    EXPECT_TRUE(list.ListChanged);
}

// The changes of one list never make the next one be written: a list just
// read keeps its comment lines until something in it changes.
TEST_F(FileListSave, AListJustReadIsNotWrittenForTheChangesOfTheOneBefore) {
    // The title line would be lost if the file were rewritten, so bytes that still match show that
    // no write happened.
    const QByteArray commented = "Files of farm 1\r\n" + kOldList;
    ASSERT_TRUE(list.LoadDataFile(home.Write("first.txt", kOldList)).ok);
    list.At(0).Name = "edited";
    list.ListChanged = true;
    // Loading clears ListChanged, even though the previous list still had unsaved edits.
    ASSERT_TRUE(list.LoadDataFile(home.Write("second.txt", commented)).ok);
    EXPECT_FALSE(list.ListChanged);
    const LocationFolders folders = Folders();
    EXPECT_FALSE(list.SaveFileList(folders).has_value());
    EXPECT_EQ(home.Read("second.txt"), commented);
}

// The folders give application /opt/quorvel, data /data and user Farm1.
TEST(FileListEdit, NewFilesChosenTogetherStandInReverseBeforeTheSelectedEntry) {
    const LocationFolders folders{"/opt/quorvel", "/data", "Farm1", {}, {}, {}};
    FileList list;
    list.Append(testing::SampleRecord(1));
    int selected = 0;
    for (const char* path : {"/data/A.csv", "/opt/quorvel/B.csv", "/elsewhere/C.csv"}) {
        // Each path is inserted at the index passed in, and the index returned stays 0. Each new
        // file therefore goes in front of the one before it, and the three end up reversed ahead
        // of the existing record.
        selected = AddNewFileRecord(list, folders, path, selected);
    }
    ASSERT_EQ(list.Count(), 4);
    EXPECT_TRUE(list.ListChanged);
    // A path outside every known folder becomes an Other record that keeps its folder,
    // "/elsewhere". Paths under the data or application folder keep only the name.
    EXPECT_EQ(list.At(0), NewFileRecord("C.csv", kLocationOther, "/elsewhere"));
    EXPECT_EQ(list.At(1), NewFileRecord("B.csv", kLocationApplication, {}));
    EXPECT_EQ(list.At(2), NewFileRecord("A.csv", kLocationData, {}));
    EXPECT_EQ(list.At(3), testing::SampleRecord(1));
}

TEST_F(FileListTest, TheLastLocalDateForAnIdentifierWins) {
    // The lines for identifier 4 are read in order, so the later date, "5 Jan 2024", overwrites
    // the earlier one. Identifier 9 is not in the list and is ignored, and the comment line is
    // skipped.
    home.Write("files.txt", " 4 ~1~a~a.csv~0~0~0~0~0~3~0~~1 Jan 2024~0\r\n"
                            "comment\r\n"
                            " 9 ~1~z~z.csv~0~0~0~0~0~3~0~~9 Jan 2024~0\r\n"
                            " 4 ~1~a~a.csv~0~0~0~0~0~3~0~~5 Jan 2024~0\r\n");
    list = testing::SampleList(2);
    list.At(0).FileID = 4;
    list.At(1).FileID = 5;
    // LoadLocalDates reads files.txt in the folder it is given and copies each line's date field
    // into FileDateLocal.
    EXPECT_FALSE(list.LoadLocalDates(home.Path()).has_value());
    EXPECT_EQ(list.At(0).FileDateLocal, "5 Jan 2024");
    // Identifier 5 has no line, so its local date stays empty.
    EXPECT_TRUE(list.At(1).FileDateLocal.isEmpty());
}

TEST(FileListFullDisk, SaveFailsSaysWhyAndKeepsTheOldList) {
    struct Case {
        int oldRecords, newRecords;
        qint64 room;
    };
    // In the first case there is no room at all. In the second, 8192 bytes leave room for part of
    // the 483 new records but not all of them.
    for (const Case& c : {Case{2, 3, 0}, Case{40, 483, 8192}}) { // no room, room for a part
        SCOPED_TRACE(c.room);
        FullDisk disk;
        const QString path = disk.File("files.txt");
        ASSERT_FALSE(testing::WriteSampleList(path, c.oldRecords).has_value());
        const QByteArray before = disk.Read("files.txt");
        disk.Fill(c.room);

        FileList list = testing::SampleList(c.newRecords);
        // LoadedFile and ListChanged are set by hand so that SaveFileList aims at the prepared
        // file and really tries to write it.
        list.LoadedFile = path;
        list.ListChanged = true;
        const LocationFolders folders{disk.Path(), disk.Path(), {}, {}, {}, {}};
        const auto outcome = disk.Run([&] {
            const auto error = list.SaveFileList(folders);
            // The outcome joins the description and the where field with "|" so that one string
            // comparison checks both.
            return FullDisk::Outcome{!error, error ? error->description + "|" + error->where : ""};
        });
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.text,
                  "Could not write " + path + ": " + disk.Reason() + "|SaveFileList:" + path);
        // After the failed save the old bytes remain, no other file is left in the folder, and the
        // old record count reloads.
        EXPECT_EQ(disk.Read("files.txt"), before);
        EXPECT_EQ(disk.Files(), QStringList{"files.txt"});
        FileList again;
        ASSERT_TRUE(again.LoadDataFile(path).ok);
        EXPECT_EQ(again.Count(), c.oldRecords);
    }
}

TEST_F(FileListText, EachLineKeepsItsOwnEncodingBothWays) {
    // The first line is valid UTF-8. The second holds single bytes above 0x7F, which are Latin-1
    // and not valid UTF-8, so the encoding is judged line by line.
    const QByteArray utf8Line = " 1 ~1~Caf\xc3\xa9~caf\xc3\xa9.csv~0~0~0~0~0~1~0~~~0\r\n";
    const QByteArray latin1Line = " 2 ~1~M\xfcller~m\xfcller.csv~0~0~0~0~0~1~0~~~0\r\n";
    const QString path = home.Write("files.txt", utf8Line + latin1Line + utf8Line);
    ASSERT_TRUE(list.LoadDataFile(path).ok);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.At(0).FileName, QString::fromUtf8("caf\u00e9.csv"));
    EXPECT_EQ(list.At(1).FileName, QString::fromUtf8("m\u00fcller.csv"));
    EXPECT_EQ(list.At(2).Name, QString::fromUtf8("Caf\u00e9"));

    // Written back as read; a line whose new text Latin-1 cannot hold becomes UTF-8.
    ASSERT_FALSE(list.WriteTo(path).has_value());
    // Lines are written back in the encoding each was read in, so the file comes back byte for
    // byte.
    EXPECT_EQ(home.Read("files.txt"), utf8Line + latin1Line + utf8Line);
    list.At(1).Name = QString::fromUtf8("M\u00fcller \u20ac");
    // The euro sign has no Latin-1 code, so this line is now written as UTF-8, with ü as C3 BC.
    // After Move(1, 1) the edited record is written last, as the expected bytes show.
    list.Move(1, 1);
    ASSERT_FALSE(list.WriteTo(path).has_value());
    EXPECT_EQ(home.Read("files.txt"),
              utf8Line + utf8Line +
                  " 2 ~1~M\xc3\xbcller \xe2\x82\xac~m\xc3\xbcller.csv~0~0~0~0~0~1~0~~~0\r\n");
}

TEST_F(FileListText, LongLinesAreReadInLinearTimeAndOverlongOnesRefused) {
    const QByteArray digits(1'000'000, '7');
    // A million digits followed by "x" are not numeric. Spaces around the text, a decimal part and
    // an exponent are accepted.
    EXPECT_FALSE(IsNumericText(QString::fromLatin1(digits + "x")));
    EXPECT_TRUE(IsNumericText(QString::fromLatin1(" " + digits + ".5e3 ")));
    // 3 << 20 is 3,145,728 bytes, longer than the 1 MiB (1,048,576) limit. The first line, about
    // 1,000,011 bytes, stays under the limit; it is read and then dropped for its non-numeric
    // identifier, and it is not reported.
    const QByteArray overlong(3 << 20, '~');
    const QString path =
        home.Write("files.txt", digits + "x~1~a~b~0~0\r\n" + overlong + "\r\n" + kOldList);
    const ListLoadResult result = list.LoadDataFile(path);
    EXPECT_TRUE(result.ok);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.At(0).Name, "keep");
    ASSERT_EQ(result.errors.size(), 1u);
    // Only the overlong line is reported, with its line number, and the valid record after it is
    // still loaded.
    EXPECT_EQ(result.errors[0].description, "1 line was not read: longer than 1 MiB (line 2)");
    EXPECT_EQ(result.errors[0].where, "LoadDataFile:" + path);
}

TEST_F(FileListLoad, RecordsBeyondTheLimitAreReportedOnceWithTheirNumber) {
    const QString path = home.File("files.txt");
    ASSERT_FALSE(testing::SampleList(FileList::kMaxRecords).WriteTo(path).has_value());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // This appends 40000 − 32767 = 7233 valid records past the limit.
    for (int i = 0; i < 40000 - FileList::kMaxRecords; ++i)
        file.write(" 7 ~1~late~late.csv~0~0~0~0~0~1~0~~~0\r\n");
    // With this line, 7234 lines lie past the limit. It also overflows, but it is counted among
    // the records not loaded and is not reported separately.
    file.write("40000~1~Big~big.csv~0~0~0~0~0~1~0~~~0\r\n");
    file.close();

    const ListLoadResult result = list.LoadDataFile(path);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(list.Count(), FileList::kMaxRecords);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].description,
              "7234 records were not loaded: a file list holds at most 32767 records");
    EXPECT_EQ(result.errors[0].where, "LoadDataFile:" + path);
}

} // namespace
} // namespace quorvel
