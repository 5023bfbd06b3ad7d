/*
 * Tests the autostart entry for Linux desktops. Entries are "autostart/<program>.desktop" files
 * under XDG_CONFIG_HOME, which the fixture points at a temporary home and restores afterwards.
 * GetRunAtStartup reports 1 or 0, SetRunAtStartup writes, switches on or removes the entry,
 * failures are shown through the recording prompter, and AutostartEntryText builds the entry text,
 * quoting the Exec line.
 */
#include "support/run_at_startup.h"

#include "support/program_home.h"

#include "common/recorders.h"
#include "common/temp_home.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Points the desktop's configuration folder at a temporary folder.
class AutostartTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so home already exists when its path is exported;
    // the old value is kept for the destructor.
    AutostartTest() : saved_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", home.Path().toUtf8());
    }
    ~AutostartTest() override { qputenv("XDG_CONFIG_HOME", saved_); }
    QString Entry() const {
        return QStringLiteral("autostart/%1.desktop").arg(ProgramHome::ProgramName());
    }

    testing::RecordingPorts ports;
    testing::TempHome home;

private:
    QByteArray saved_;
};

TEST_F(AutostartTest, SwitchingOnAndOffWritesAndRemovesTheEntryButKeepsAnother) {
    // With no entry present, the answer is off.
    EXPECT_EQ(GetRunAtStartup(false, "/S"), 0);
    SetRunAtStartup(1, false, "/S");
    EXPECT_EQ(GetRunAtStartup(false, "/S"), 1);
    const QByteArray entry = home.Read(Entry());
    // The new entry begins with the desktop-entry header, and its Exec line is the running
    // executable followed by the switch.
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\nType=Application\n"));
    EXPECT_TRUE(
        entry.contains("\nExec=" + QCoreApplication::applicationFilePath().toUtf8() + " /S\n"));
    SetRunAtStartup(0, false, "/S");
    EXPECT_EQ(GetRunAtStartup(false, "/S"), 0);
    SetRunAtStartup(0, false, "/S"); // none there: quietly nothing
    EXPECT_TRUE(ports.prompter.shown.empty());
    // An existing entry is left unchanged.
    home.Write(Entry(), "[Desktop Entry]\nExec=/elsewhere/other /S\n");
    // Switching on where an entry already exists, even one naming another program, keeps its text
    // byte for byte.
    SetRunAtStartup(1, false, "/S");
    EXPECT_EQ(home.Read(Entry()), "[Desktop Entry]\nExec=/elsewhere/other /S\n");
}

TEST_F(AutostartTest, AnEntryTheDesktopSwitchedOffIsOffAndTickingSwitchesItOnAgain) {
    struct Case {
        const char* extra;
        int shown;
    };
    // Hidden=true or X-GNOME-Autostart-enabled=false in the [Desktop Entry] group means off,
    // blanks around "=" are allowed, and the same key in another group is ignored.
    const Case cases[] = {
        {"", 1},
        {"Hidden=true\n", 0},
        {"X-GNOME-Autostart-enabled=false\n", 0},
        {"Hidden = true\n", 0},
        {"Hidden=false\nX-GNOME-Autostart-enabled=true\n", 1},
        {"[Desktop Action x]\nHidden=true\n", 1}, // another group's key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        home.Write(Entry(), QByteArray("[Desktop Entry]\nExec=/elsewhere/other /S\n") + c.extra);
        EXPECT_EQ(GetRunAtStartup(false, "/S"), c.shown);
        // Switching on clears the off flags, so the next read gives 1 while the Exec line is kept.
        SetRunAtStartup(1, false, "/S");
        EXPECT_EQ(GetRunAtStartup(false, "/S"), 1);
        EXPECT_TRUE(home.Read(Entry()).contains("Exec=/elsewhere/other /S\n"));
    }
    EXPECT_TRUE(ports.prompter.shown.empty());
}

TEST_F(AutostartTest, FailuresAreReportedWithTheirPlace) {
    // A file inside a folder with the entry's name makes the entry path a directory, so deleting
    // it as a file fails.
    home.Write(Entry() + QStringLiteral("/inside"), "x"); // a folder cannot be deleted as a file
    EXPECT_FALSE(DeleteShortcutFile(home.File(Entry())));
    // With XDG_CONFIG_HOME pointing at an ordinary file, no autostart folder can be made under it.
    qputenv("XDG_CONFIG_HOME", home.Write("blocker", "x").toUtf8());
    EXPECT_FALSE(CreateShortcut(false, "/S"));
    ASSERT_EQ(ports.prompter.shown.size(), 2u);
    // Each message ends with the function it came from, plus the path or the switch.
    EXPECT_TRUE(ports.prompter.shown[0].message.endsWith("RunAtStartup:DeleteShortcutFile:" +
                                                         home.File(Entry())));
    EXPECT_TRUE(
        ports.prompter.shown[1].message.endsWith("\r\nRunAtStartup:CreateShortcut switch= /S"));
    // The failure to create the entry is shown in a box that does not time out.
    EXPECT_FALSE(ports.prompter.shown[1].timed);
}

TEST(AutostartEntryTest, ProgramPathsAreQuotedAndEscaped) {
    const auto exec = [](const char* path) {
        const QString text = AutostartEntryText("q", QString::fromUtf8(path), "/S");
        // Takes the value of the Exec line out of the entry text.
        return text.section("\nExec=", 1).section(QLatin1Char('\n'), 0, 0);
    };
    EXPECT_EQ(exec("/opt/q/quorvel"), "/opt/q/quorvel /S");
    // A path with a blank, a quote and a dollar is put in double quotes, and the quote and the
    // dollar each get two backslashes in the written text.
    EXPECT_EQ(exec("/opt/My Apps/q\"uo$rvel"), "\"/opt/My Apps/q\\\\\"uo\\\\$rvel\" /S");
    // A percent sign is doubled.
    EXPECT_EQ(exec("/opt/100%/quorvel"), "/opt/100%%/quorvel /S");
    // Each argument on its own: a home with a blank stays one argument.
    const QString text = AutostartEntryText("q", "/opt/q/quorvel", {"/S", "--home", "/my data/q"});
    // The home argument containing a blank is quoted on its own.
    EXPECT_TRUE(text.contains("\nExec=/opt/q/quorvel /S --home \"/my data/q\"\n"))
        << text.toStdString();
}

} // namespace
} // namespace quorvel
