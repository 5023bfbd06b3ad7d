// The window's persisted values in a real settings file.

#include "app/app_settings.h"
#include "common/recorders.h"
#include "common/temp_home.h"
#include "support/ini_store.h"
#include "support/program_home.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <functional>

namespace quorvel {
namespace {

using testing::TempHome;

// Loads with the program folder "/opt/q" and the year 2024, so results can be compared with
// AppSettings::Defaults("/opt/q", 2024); when error is given it receives Load's report, with
// nullopt meaning nothing was reported.
AppSettings LoadFrom(const QString& path, std::optional<AppError>* error = nullptr) {
    AppSettings settings;
    const auto result = settings.Load(LocalSettings(path), "/opt/q", 2024);
    if (error) *error = result;
    return settings;
}

// The clock is fixed in 2031, so the expected defaults are built for the temporary home and that
// year. A first start reports nothing, puts files.txt in the home as the first recent entry, and
// still writes no settings file.
TEST(AppSettingsLoad, FirstStartWithoutAFileGivesEveryDefault) {
    TempHome home;
    testing::ManualClock clock(QDateTime(QDate(2031, 3, 4), QTime(8, 0)));
    ScopedPorts ports(Ports{nullptr, &clock, nullptr});
    AppSettings s;
    EXPECT_FALSE(s.Load(LocalSettings(ProgramHome::SettingsFile())).has_value());
    EXPECT_EQ(s, AppSettings::Defaults(home.Path(), 2031));
    EXPECT_EQ(s.recentFiles.Entry(1), home.File("files.txt"));
    EXPECT_FALSE(QFile::exists(ProgramHome::SettingsFile()));
}

TEST(AppSettingsLoad, NullInAnyLetterCaseReadsEmptyNotTheDefault) {
    TempHome home;
    const AppSettings s = LoadFrom(home.Write(
        "q.ini", "[General]\r\nInterval=nULL\r\nLastDownload=Null\r\nApplicationFolder=NULL\r\n"));
    // "nULL", "Null" and "NULL" all load as empty strings.
    EXPECT_TRUE(s.interval.isEmpty() && s.lastDownload.isEmpty());
    // With ApplicationFolder read as empty, the loaded list is the bare name with no folder in
    // front of it.
    EXPECT_EQ(s.loadedFile, "files.txt");
}

TEST(AppSettingsLoad, AnUnreadableOptionIndexFallsBackAloneAndIsReported) {
    struct Case {
        const char* key;
        const char* value;
        const char* error;
    };
    // "many" and "user" are not numbers and give "Type mismatch"; 99999 is above the 32767 that an
    // int16 can hold and gives "Overflow".
    const Case cases[] = {{"GetLocalFolders", "many", "Type mismatch"},
                          {"GetFileList", "user", "Type mismatch"},
                          {"Whichdates", "99999", "Overflow"}};
    for (const Case& c : cases) {
        TempHome home;
        std::optional<AppError> error;
        QByteArray file = "[General]\r\nUserID=farm\r\nGetLocalFolders=0\r\nGetFileList=0\r\n"
                          "Whichdates=1\r\nAutomatic=1\r\nInterval=1 day\r\n"
                          "AfterDate=2 Feb 2022\r\n";
        const QByteArray key = QByteArray(c.key) + "=";
        // at is the index just past "Key=". replace(at, 1, …) swaps out the stored one-digit
        // value, so "Whichdates=1" becomes "Whichdates=99999". This works only because each stored
        // value in the template is one character.
        const qsizetype at = file.indexOf(key) + key.size();
        file.replace(at, 1, c.value);
        const AppSettings s = LoadFrom(home.Write("q.ini", file), &error);
        ASSERT_TRUE(error.has_value()) << c.key;
        EXPECT_TRUE(error->description.startsWith(c.error)) << error->description.toStdString();
        EXPECT_TRUE(error->description.contains(QString(c.key) + "=" + c.value))
            << error->description.toStdString();
        EXPECT_EQ(error->where, "Load");
        // Every other value is the stored one; the bad one its own default.
        const AppSettings defaults = AppSettings::Defaults("/opt/q", 2024);
        // Gives the default only for the key that this case spoiled, and the stored value for the
        // others.
        const auto pick = [&](const char* key, std::int16_t stored, std::int16_t fallback) {
            return QString(key) == c.key ? fallback : stored;
        };
        EXPECT_EQ(s.getLocalFolders, pick("GetLocalFolders", 0, defaults.getLocalFolders));
        EXPECT_EQ(s.getFileList, pick("GetFileList", 0, defaults.getFileList));
        EXPECT_EQ(s.whichdates, pick("Whichdates", 1, defaults.whichdates));
        EXPECT_TRUE(s.userId == "farm" && s.automatic == 1 && s.interval == "1 day" &&
                    s.afterDate == "2 Feb 2022")
            << c.key;
    }
}

TEST(AppSettingsSave, EditedValuesAndRecentListsSurviveARestart) {
    TempHome home;
    const QString path = home.File("q.ini");
    // Nothing exists at path yet, so this starts from the defaults.
    AppSettings s = LoadFrom(path);
    s.password.clear();
    s.userId = "farm1";
    s.interval = "15 minutes";
    s.automatic = s.whichdates = 1;
    s.getFileList = s.showDate0 = 0;
    s.dataFolder = "/srv/data";
    for (const char* list : {"/lists/a.txt", "/lists/b.txt", "/lists/c.txt"})
        s.recentFiles.Add(list);
    LocalSettings store(path);
    ASSERT_TRUE(s.Save(store));
    const AppSettings again = LoadFrom(path);
    EXPECT_EQ(again.recentFiles, s.recentFiles);
    EXPECT_EQ(again.loadedFile, "/lists/c.txt"); // the newest list opens
    // loadedFile is set on load from the recent list, so it is copied over before the whole
    // settings are compared.
    s.loadedFile = again.loadedFile;
    EXPECT_EQ(again, s);
}

TEST(AppSettingsSave, EmptyAsNullTheRecentListAndTheFileOwnerOnly) {
    TempHome home;
    AppSettings s = AppSettings::Defaults("/opt/q", 2024);
    // A whole-number left edge and a fractional top check how each is written: "1440" and "123.5".
    s.left = 1440;
    s.top = 123.5f;
    LocalSettings store(home.File("q.ini"));
    ASSERT_TRUE(s.Save(store));
    const QString text = QString::fromUtf8(home.Read("q.ini"));
    const QStringList lines = text.split(QRegularExpression("\r?\n"));
    for (const char* line : {"Left=1440", "Top=123.5", "CFG_URL=Null", "NextDownloadDue=Null",
                             "File1=/opt/q/files.txt"})
        EXPECT_TRUE(lines.contains(line)) << line;
    EXPECT_FALSE(text.contains("File2")); // free recent entries are not written
    // The saved file must be readable by neither group nor others, and writable by no others.
    const auto others = QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_FALSE(QFile::permissions(home.File("q.ini")) & others);
}

// Counts the renames onto one file of a folder while work runs. The folder's
// creations are watched too: the kernel folds an event into the one queued
// before it when both are alike, and the temporary file of each replacement
// stands between two renames.
int RenamesOnto(const QString& folder, const QString& name, const std::function<void()>& work) {
    // Non-blocking, so read fails once the queue is drained, which ends the loop below. Returning
    // -1 when no watch can be set makes the caller's expectation of 1 fail.
    const int watch = inotify_init1(IN_NONBLOCK);
    if (watch < 0 || inotify_add_watch(watch, QFile::encodeName(folder).constData(),
                                       IN_MOVED_TO | IN_CREATE) < 0)
        return -1;
    work();
    int count = 0;
    // Aligned so that each record can be read in place as an inotify_event.
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t got; (got = read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if ((event->mask & IN_MOVED_TO) && event->len > 0 &&
                name == QFile::decodeName(event->name))
                ++count;
            // Each record is the fixed header followed by len bytes of padded name.
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    return count;
}

TEST(AppSettingsSave, ASaveReplacesTheSettingsFileOnceAndKeepsLinesItDoesNotOwn) {
    TempHome home;
    // Lines under another section, including a byte that is never valid UTF-8, must come back byte
    // for byte after the save.
    const QByteArray foreign = "; kept as it is\r\n[Window]\r\nGeometry=\xff\x01\r\n";
    const QString path = home.Write("q.ini", foreign + "[General]\r\nUserID=old\r\n");
    AppSettings s = LoadFrom(path);
    s.userId = "farm";
    LocalSettings store(path);
    bool saved = false;
    // Exactly one rename onto q.ini means the save writes a temporary file and moves it over the
    // old one a single time, rather than writing in place.
    EXPECT_EQ(RenamesOnto(home.Path(), "q.ini", [&] { saved = s.Save(store); }), 1);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(home.Read("q.ini").startsWith(foreign + "[General]\r\nUserID=farm\r\n"));
    EXPECT_EQ(LoadFrom(path), s);
}

} // namespace
} // namespace quorvel
