/*
 * Tests the file helpers. FileExists matches files, folders and wildcard patterns, while
 * FolderExists matches folders only. CheckLocalFolders makes each missing level of a path in turn,
 * logging every folder it makes to ProgramHome's log file, and on the first level it cannot make
 * it shows one untimed box. TempHome gives each test its own folder, and RecordingPorts captures
 * the boxes.
 */
#include "support/files.h"

#include "common/recorders.h"
#include "common/temp_home.h"
#include "support/program_home.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::testing::RecordingPorts;
using quorvel::testing::TempHome;

namespace {

// The log has one entry per CR LF-ended line, and empty pieces are skipped.
QStringList LogLines() {
    return quorvel::testing::ReadText(ProgramHome::LogFile()).split("\r\n", Qt::SkipEmptyParts);
}

} // namespace

TEST(FileExists, FilesFoldersAndWildcardsButFolderExistsOnlyForFolders) {
    TempHome home;
    home.Write("logs/site1.dat", "x");
    home.Write("logs/site2.csv", "y");
    EXPECT_TRUE(FileExists(home.File("logs/site1.dat")));
    EXPECT_TRUE(FileExists(home.File("logs")));
    // "*" and "?" match within the last path part; a pattern whose folder does not exist is false.
    EXPECT_TRUE(FileExists(home.File("logs/*.dat")));
    EXPECT_TRUE(FileExists(home.File("logs/site?.csv")));
    EXPECT_FALSE(FileExists(home.File("logs/*.txt")));
    EXPECT_FALSE(FileExists(home.File("nowhere/*.dat")));
    EXPECT_FALSE(FileExists(""));
    // A "\" is a separator too.
    EXPECT_TRUE(FileExists(home.Path() + "\\logs\\site1.dat"));
    // Only folders count as folders.
    home.Write("a/file.txt", "x");
    EXPECT_TRUE(FolderExists(home.File("a")));
    EXPECT_TRUE(FolderExists(home.File("a") + "/"));
    // Spaces around the path are trimmed, and a trailing "/" is accepted.
    EXPECT_TRUE(FolderExists("  " + home.File("a") + "  "));
    EXPECT_FALSE(FolderExists(home.File("a/file.txt")));
    EXPECT_TRUE(FolderExists("/"));
    EXPECT_FALSE(FolderExists(""));
}

TEST(CheckLocalFolders, CreatesEachMissingLevelAndLogsIt) {
    TempHome home;
    RecordingPorts ports;
    // Only A exists, so exactly two levels, A/B and then A/B/C, are made and logged in that order
    // with native separators.
    QDir().mkpath(home.File("A"));
    EXPECT_TRUE(CheckLocalFolders(home.File("A/B/C")));
    EXPECT_TRUE(FolderExists(home.File("A/B/C")));
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(":Creaded folder: " + QDir::toNativeSeparators(home.File("A/B"))))
        << lines[0].toStdString();
    EXPECT_TRUE(
        lines[1].endsWith("Creaded folder: " + QDir::toNativeSeparators(home.File("A/B/C"))));
    EXPECT_TRUE(ports.prompter.shown.empty());

    // Everything present, a trailing separator and backslashes: nothing more to do.
    EXPECT_TRUE(CheckLocalFolders(home.File("A/B/C/")));
    EXPECT_TRUE(CheckLocalFolders(home.Path() + "\\A\\B"));
    // The later calls find every level present and log nothing, and an empty path counts as done.
    EXPECT_EQ(LogLines().size(), 2);
    EXPECT_TRUE(CheckLocalFolder(""));
}

TEST(CheckLocalFolders, StopsAtTheFirstLevelThatCannotBeMade) {
    TempHome home;
    RecordingPorts ports;
    home.Write("blocker", "a file where a folder should go");
    // "blocker" is a file, so making blocker/sub fails; the deeper level is never tried and
    // nothing is made under it.
    EXPECT_FALSE(CheckLocalFolders(home.File("blocker/sub/deeper")));
    EXPECT_FALSE(FileExists(home.File("blocker/sub")));
    // The single box names CheckLocalFolder and the level that blocked it.
    ASSERT_EQ(ports.prompter.shown.size(), 1u);
    EXPECT_TRUE(ports.prompter.shown[0].message.contains(
        "CheckLocalFolder: " + QDir::toNativeSeparators(home.File("blocker"))));
    EXPECT_FALSE(ports.prompter.shown[0].timed);
}
