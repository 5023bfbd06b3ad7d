/*
 * Tests IniStore, which reads and writes one key in one section of an INI file, and LocalSettings,
 * which keeps its keys under General and stores an empty value as Null. Keys and sections match
 * without regard to case. A written key replaces its line in place or is added at the end of its
 * section, and every other line keeps its bytes and its line end. A write that fails leaves the
 * old file unchanged and no other file beside it.
 */
#include "support/ini_store.h"

#include "common/full_disk.h"
#include "common/temp_home.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::testing::FullDisk;
using quorvel::testing::TempHome;

class IniStoreTest : public ::testing::Test {
protected:
    // Each test gets its own folder.
    TempHome home;
};

TEST_F(IniStoreTest, MissingFileOrKeyGivesTheDefault) {
    IniStore ini(home.File("none.ini"));
    EXPECT_EQ(ini.Read("General", "Key", "dflt"), QString("dflt"));
    // Reading a missing file does not create it, but the Write below does.
    EXPECT_FALSE(QFile::exists(home.File("none.ini")));
    ASSERT_TRUE(ini.Write("General", "Other", "1"));
    EXPECT_EQ(ini.Read("General", "Key", "dflt"), QString("dflt"));
    EXPECT_EQ(ini.Read("Elsewhere", "Other", "d"), QString("d"));
}

TEST_F(IniStoreTest, KeysAndSectionsIgnoreCase) {
    const QString path = home.Write("s.ini", "[general]\r\n  userid = abc  \r\n");
    IniStore ini(path);
    // Spaces around the key and the value are dropped on reading.
    EXPECT_EQ(ini.Read("General", "UserID", ""), QString("abc"));
    // The replaced line takes the spelling given to Write, USERID, while the line [general] keeps
    // its own.
    ASSERT_TRUE(ini.Write("GENERAL", "USERID", "xyz"));
    EXPECT_EQ(ini.Read("General", "userid", ""), QString("xyz"));
    // Replaced in place, with the file's own line ends.
    EXPECT_EQ(home.Read("s.ini"), QByteArray("[general]\r\nUSERID=xyz\r\n"));
}

TEST_F(IniStoreTest, LongValuesLineBreaksPermissionsAndMissingFolder) {
    IniStore ini(home.File("s.ini"));
    ASSERT_TRUE(ini.Write("General", "Long", QString(300, 'x')));
    EXPECT_EQ(ini.Read("General", "Long", "").size(), 300); // whole, unlike the Windows profile
    // A value cannot break the file.
    ASSERT_TRUE(ini.Write("General", "Password", "a\r\n[Evil]\r\nx=1"));
    // The CR LF inside the value must not start a section, so [Evil] is not found and a key
    // written afterwards still lands in General.
    ASSERT_TRUE(ini.Write("General", "Next", "2"));
    EXPECT_EQ(ini.Read("Evil", "x", "none"), QString("none"));
    EXPECT_EQ(ini.Read("General", "Next", ""), QString("2"));
    // A new file is readable by its owner only.
    const QFileDevice::Permissions p = QFileInfo(home.File("s.ini")).permissions();
    EXPECT_TRUE(p & QFileDevice::ReadOwner);
    EXPECT_FALSE(p & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                      QFileDevice::WriteOther));
    // Write fails rather than making the missing folder.
    EXPECT_FALSE(IniStore(home.File("missing-folder/s.ini")).Write("General", "A", "1"));
}

TEST_F(IniStoreTest, NullMeansEmptyInAnyCase) {
    LocalSettings settings(home.File("q.ini"));
    // The empty value is written as Null, and GetLocalSetting turns that back into an empty
    // string.
    ASSERT_TRUE(settings.SaveLocalSetting("Password", ""));
    EXPECT_EQ(IniStore(home.File("q.ini")).Read("General", "Password", ""), QString("Null"));
    EXPECT_EQ(settings.GetLocalSetting("Password", "dflt"), QString());
    home.Write("q.ini", "[General]\nA=NULL\nB=nUlL\nC=Nullify\n");
    // Null matches in any case, but only as the whole value, so "Nullify" is kept.
    EXPECT_EQ(settings.GetLocalSetting("A", "d"), QString());
    EXPECT_EQ(settings.GetLocalSetting("B", "d"), QString());
    EXPECT_EQ(settings.GetLocalSetting("C", "d"), QString("Nullify"));
    EXPECT_EQ(settings.GetLocalSetting("Missing", "3 hrs"), QString("3 hrs"));
}

TEST_F(IniStoreTest, LinesItDoesNotOwnAreWrittenBackByteForByte) {
    // The file mixes a Latin-1 comment, raw bytes, a line ended by a bare LF, a line in Other
    // ended by a bare CR, and a UserID that belongs to Other only.
    const QByteArray before = "; Kommentar f\xfcr caf\xe9\r\n[General]\r\nComment=caf\xe9\r\n"
                              "Bytes=\xff\xfe\x01\n[Other]\rk=\xe9\r\nUserID=old\r\n";
    const QString path = home.Write("s.ini", before);
    LocalSettings settings(path);
    ASSERT_TRUE(settings.SaveLocalSetting("UserID", QString::fromUtf8("J\u00fcrgen")));
    ASSERT_TRUE(settings.SaveLocalSetting("New", "1"));
    // UserID and New are added after Bytes, the last line of General, as UTF-8 with CR LF, while
    // Other's UserID=old stays.
    EXPECT_EQ(home.Read("s.ini"),
              QByteArray("; Kommentar f\xfcr caf\xe9\r\n[General]\r\nComment=caf\xe9\r\n"
                         "Bytes=\xff\xfe\x01\nUserID=J\xc3\xbcrgen\r\nNew=1\r\n[Other]\rk=\xe9\r\n"
                         "UserID=old\r\n"));
    // A line that is not UTF-8 reads as Latin-1; one that is, as UTF-8.
    EXPECT_EQ(settings.GetLocalSetting("Comment", ""), QString::fromUtf8("caf\u00e9"));
    // A value written as UTF-8 reads back whole.
    EXPECT_EQ(settings.GetLocalSetting("UserID", ""), QString::fromUtf8("J\u00fcrgen"));
}

TEST_F(IniStoreTest, CarriageReturnsEndLines) {
    struct Case {
        const char* name;
        QByteArray file;
    };
    // Lines can end in a bare CR, or the last line can have no end, so reads must split at CR, LF
    // or CR LF. A save must keep the old bytes as they are, with the new key after them.
    const Case cases[] = {
        {"CR only", "[General]\rUserID=ann\rPassword=secret\r"},
        {"CR inside a CR LF line", "[General]\r\nUserID=ann\rPassword=secret\r\n"},
        {"no end after the last line", "[General]\nUserID=ann\r\nPassword=secret"},
    };
    for (const Case& c : cases) {
        LocalSettings settings(home.Write("s.ini", c.file));
        EXPECT_EQ(settings.GetLocalSetting("UserID", "dflt"), QString("ann")) << c.name;
        EXPECT_EQ(settings.GetLocalSetting("Password", "dflt"), QString("secret")) << c.name;
        ASSERT_TRUE(settings.SaveLocalSetting("Interval", "1 day")) << c.name;
        EXPECT_EQ(settings.GetLocalSetting("Password", "dflt"), QString("secret")) << c.name;
        EXPECT_EQ(settings.GetLocalSetting("Interval", "dflt"), QString("1 day")) << c.name;
        EXPECT_TRUE(home.Read("s.ini").startsWith(c.file)) << c.name;
    }
}

TEST(IniStore, FullDiskFailsAndKeepsTheSettingsFile) {
    // Fill uses up the small disk that FullDisk provides, so the save inside Run must fail.
    FullDisk disk;
    const QByteArray before = "[General]\r\nUserID=ann\r\n";
    const QString path = disk.Write("quorvel.ini", before);
    disk.Fill();
    LocalSettings settings(path);
    const auto outcome = disk.Run([&] {
        const bool ok = settings.SaveLocalSetting("Interval", "6 hrs");
        return FullDisk::Outcome{ok, settings.LastError()};
    });
    EXPECT_FALSE(outcome.ok);
    // LastError names the path and the reason the disk gives.
    EXPECT_EQ(outcome.text, "Could not write " + path + ": " + disk.Reason());
    EXPECT_EQ(disk.Read("quorvel.ini"), before);
    // No partial or temporary file is left beside the settings file.
    EXPECT_EQ(disk.Files(), QStringList{"quorvel.ini"});
}

TEST_F(IniStoreTest, ManyKeysInOneWriteKeepEveryOtherLine) {
    const QByteArray before = "; mine\r\n[General]\r\nB=old\r\nOdd \xe9 line\r\n[Other]\r\nB=x\r\n";
    LocalSettings settings(home.Write("s.ini", before));
    // A is given twice and the later 2 wins, and B's empty value becomes Null in place. The new
    // keys A and C are added in the order first seen at the end of General, before Other, whose
    // own B stays x and whose Latin-1 line is kept.
    ASSERT_TRUE(settings.SaveLocalSettings({{"A", "1"}, {"B", ""}, {"C", "3"}, {"A", "2"}}));
    EXPECT_EQ(home.Read("s.ini"), QByteArray("; mine\r\n[General]\r\nB=Null\r\nOdd \xe9 line\r\n"
                                             "A=2\r\nC=3\r\n[Other]\r\nB=x\r\n"));
}
