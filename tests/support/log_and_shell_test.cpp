/*
 * Tests route program logging and shell opening through test ports: a manual clock and a recording
 * prompter stand in for time and message boxes, and a temporary home holds the log file. The log
 * tests check that each WriteLogFile call appends one clock-stamped line ending in CRLF, and that
 * a log which cannot be written ends in a message rather than a stop. The shell test swaps the
 * desktop opener for lambdas, checks which failure gives which message, and finally clears the
 * opener so later tests see no leftover lambda.
 */
#include "support/log_file.h"
#include "support/program_home.h"
#include "support/shell_open.h"

#include "common/recorders.h"
#include "common/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::testing::ManualClock;
using quorvel::testing::RecordingPorts;
using quorvel::testing::TempHome;

TEST(ProgramLog, OneStampedLinePerCallAndTheFileIsNotHeldOpen) {
    TempHome home;
    ManualClock clock(QDateTime(QDate(2024, 11, 1), QTime(9, 5, 7)));
    ScopedPorts ports(Ports{nullptr, &clock, nullptr});
    WriteLogFile("first");
    // The expected contents begin at "second", so a line written after the file was deleted must
    // create the file afresh.
    ASSERT_TRUE(QFile::remove(ProgramHome::LogFile())); // deletable between lines
    WriteLogFile("second");
    WriteLogFile("third");
    // The manual clock never advances, so every line carries the same stamp, and each line ends in
    // CRLF.
    EXPECT_EQ(home.Read(QFileInfo(ProgramHome::LogFile()).fileName()),
              QByteArray("2024-11-01 09:05:07:second\r\n2024-11-01 09:05:07:third\r\n"));
}

TEST(ProgramLog, AnUnwritableLogIsReportedAndTheCallerGoesOn) {
    TempHome home;
    RecordingPorts ports;
    // A directory at the log's path makes opening it as a file fail; the call must still return,
    // leaving exactly one message that ends with the log path.
    QDir().mkpath(ProgramHome::LogFile()); // a folder where the log file should be
    WriteLogFile("lost");
    ASSERT_EQ(ports.prompter.shown.size(), 1u);
    EXPECT_TRUE(ports.prompter.shown[0].message.endsWith("\r\n" + ProgramHome::LogFile()));
}

TEST(ShellOpen, HandsExistingFilesToTheDesktopAndNamesEachFailure) {
    TempHome home;
    RecordingPorts ports;
    QStringList opened;
    // The comma expression records the path and then returns true, standing in for a desktop that
    // accepts every file.
    SetDesktopOpener([&](const QString& f) { return opened << f, true; });
    const QString file = home.Write("report.txt", "x");
    EXPECT_TRUE(ShellOpenFile(file));
    EXPECT_EQ(opened, QStringList{file});
    EXPECT_TRUE(ports.prompter.shown.empty());

    // Failures show the described message and the file.
    SetDesktopOpener([](const QString&) { return false; });
    // A missing file in an existing folder, a missing folder, and an existing file the opener
    // refuses each give their own message, checked below in that order.
    EXPECT_FALSE(ShellOpenFile(home.File("missing.txt")));
    EXPECT_FALSE(ShellOpenFile(home.File("nofolder/missing.txt")));
    EXPECT_FALSE(ShellOpenFile(home.Write("data.xyz", "x")));
    ASSERT_EQ(ports.prompter.shown.size(), 3u);
    EXPECT_EQ(ports.prompter.shown[0].message,
              "File not found\r\nFile: " + QDir::toNativeSeparators(home.File("missing.txt")));
    EXPECT_TRUE(ports.prompter.shown[1].message.startsWith("Path not found\r\nFile: "));
    EXPECT_TRUE(ports.prompter.shown[2].message.startsWith(
        "This file type does not have a valid file association.\r\nFile: "));
    SetDesktopOpener({});
}
