// The client model without any widget, against the reference service: its
// settings, its sign-in, its runs, and the ways a scheduled run, a sign-in and
// the user's own commands meet.

#include "client_fixture.h"

#include "app/app_settings.h"
#include "support/ini_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>

#include <functional>
#include <optional>

namespace quorvel::testing {
namespace {

// A list of our own with an edit not yet saved.
void EditOwnList(Client& client, const TempHome& home) {
    const QString path = home.Write("mine.txt", " 7 ~1~Mine~mine.dat~1~1~1~1~0~1~0~~~0\r\n");
    ASSERT_TRUE(client.OpenList(path).ok);
    // Setting ListChanged by hand marks the rename as an unsaved edit, the state the sign-in tests
    // below depend on.
    client.Files().At(0).Name = "Mine, edited";
    client.Files().ListChanged = true;
}

TEST_F(ClientTest, SettingsOfAnyLengthComeBackWhole) {
    // The 300-character tail makes every value long, and each case checks that it survives a load,
    // a save and a re-read unchanged.
    const QString longText = QString(300, u'x');
    struct Case {
        const char* key;
        QString value;
        std::function<QString(const AppSettings&)> read;
    };
    const Case cases[] = {
        {"CFG_URL", "http://example.org/" + longText, [](auto& s) { return s.cfgUrl; }},
        {"ApplicationFolder", "/data/" + longText, [](auto& s) { return s.applicationFolder; }},
        {"File2", "/lists/" + longText + ".txt", [](auto& s) { return s.recentFiles.Entry(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each case writes its own settings file and removes it at the end, so one key's value
        // never reaches the next case.
        LocalSettings settings(home.File("long.ini"));
        ASSERT_TRUE(settings.SaveLocalSetting(c.key, c.value));
        // The load is expected to return false for these files, which hold only the one key the
        // case wrote.
        ASSERT_FALSE(client.LoadSettings(settings));
        EXPECT_EQ(c.read(client.Settings()), c.value);
        // The round trip: saving from the client must write back the same full value under the
        // same key.
        ASSERT_TRUE(client.SaveSettings(settings));
        EXPECT_EQ(settings.GetLocalSetting(c.key, {}), c.value);
        QFile::remove(settings.Path());
    }
}

TEST_F(ClientTest, SignInFillsTheAccountAndTakesTheServicesList) {
    // The spy counts ListReplaced emissions, and one sign-in must emit exactly one.
    QSignalSpy replaced(&client, &Client::ListReplaced);
    const SignInResult result = client.SignIn();
    ASSERT_TRUE(result.ok) << result.where.toStdString() << ": " << result.reason.toStdString();
    EXPECT_TRUE(client.SignedIn());
    // Both folders come from the service's record for ann and replace the "data" folder that
    // SignInAs set.
    EXPECT_EQ(client.Account().userFolder, "/ann");
    EXPECT_EQ(client.Account().dataFolder, home.File("ann-data"));
    EXPECT_TRUE(result.listReplaced);
    EXPECT_EQ(replaced.count(), 1);
    ASSERT_EQ(client.Files().Count(), 1);
    EXPECT_EQ(client.Files().At(0).Name, "Site 1");
}

TEST_F(ClientTest, AWindowsDriveFolderFromTheServiceIsRefusedAndTheLocalOneKept) {
    struct Case {
        const char* user;
        QString given;
        bool taken;
    };
    // Three Windows-style paths (a drive with backslashes, a lower-case drive with slashes, a UNC
    // share) are refused; only eve's folder under the temporary home is taken.
    const Case cases[] = {
        {"bob", "C:\\data", false},
        {"cid", "d:/loggers", false},
        {"dan", "\\\\server\\share", false},
        {"eve", home.File("eve-data"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        ASSERT_TRUE(AddUser(c.user, c.given)) << service.LastError().toStdString();
        SignInAs(c.user);
        const SignInResult result = client.GetSecureFTPDetails();
        ASSERT_TRUE(result.ok) << result.reason.toStdString();
        const SignInResult details = client.GetUserDetails();
        ASSERT_TRUE(details.ok) << details.reason.toStdString();
        // A refused folder leaves the data folder that SignInAs set, home's "data".
        EXPECT_EQ(client.Account().dataFolder, c.taken ? c.given : home.File("data"));
        // Each refusal yields exactly one notice, and that notice names the folder the service
        // gave.
        ASSERT_EQ(details.notices.size(), c.taken ? 0u : 1u);
        if (!c.taken) {
            EXPECT_TRUE(details.notices[0].description.contains(c.given));
        }
    }
}

TEST_F(ClientTest, TheServicesListNeverReplacesUnsavedEditsWithoutTheUsersWord) {
    struct Case {
        const char* what;
        // false models Cancel and keeps the edit; true stands for both Save and Discard, which
        // each lead to replacement; nullopt leaves confirm empty, as in an unattended sign-in.
        std::optional<bool> answer; // none: nobody to ask
        bool replaced;
    };
    const Case cases[] = {{"Cancel", false, false},
                          {"Save or Discard", true, true},
                          {"unattended", std::nullopt, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditOwnList(client, home);
        // Forgetting the sign-in lets each case sign in afresh, so the service's list is offered
        // again.
        client.ForgetSignIn();
        int asked = 0;
        Client::ConfirmReplace confirm;
        // The comma operator counts the question, then returns the scripted answer.
        if (c.answer) confirm = [&] { return ++asked, *c.answer; };
        const SignInResult result = client.SignIn(confirm);
        EXPECT_TRUE(result.ok) << result.reason.toStdString();
        EXPECT_EQ(asked, c.answer ? 1 : 0);
        EXPECT_EQ(result.listReplaced, c.replaced);
        // listReplaced and listKept must be opposites in every case.
        EXPECT_EQ(result.listKept, !c.replaced);
        EXPECT_EQ(client.Files().At(0).Name, c.replaced ? "Site 1" : "Mine, edited");
    }
    // Nobody to ask: the edit went to its own file before the list was replaced.
    EXPECT_TRUE(home.Read("mine.txt").contains("Mine, edited"));
}

TEST_F(ClientTest, AListThatCannotBeReadLeavesTheOpenOneAsItWas) {
    EditOwnList(client, home);
    // mkpath makes a directory named folder.txt, which opens as no list.
    QDir(home.Path()).mkpath("folder.txt"); // a folder: no list can be read from it
    const ListLoadResult result = client.OpenList(home.File("folder.txt"));
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(client.Files().Count(), 1);
    EXPECT_EQ(client.Files().At(0).Name, "Mine, edited");
    // The open list still names its own file, not the folder that failed.
    EXPECT_EQ(client.Files().LoadedFile, home.File("mine.txt"));
}

TEST_F(ClientTest, AScheduledRunWaitsForTheUsersCommandAndStartsWhenItEnds) {
    QSignalSpy due(&client, &Client::ScheduledRunDue);
    // With no user command open the run starts at once, and the later counts show it queued no
    // ScheduledRunDue.
    EXPECT_TRUE(client.RequestScheduledRun()); // nobody busy: at once, nothing kept
    {
        // UserCommand is a scoped guard: while it lives, requests return false and are deferred.
        const Client::UserCommand command(client);
        EXPECT_FALSE(client.RequestScheduledRun());
        EXPECT_FALSE(client.RequestScheduledRun()); // asked twice, due once
        // Processing events inside the command still delivers nothing.
        QCoreApplication::processEvents();
        EXPECT_EQ(due.count(), 0);
    }
    // Once the guard is gone, one pass signals a single run for the two requests, and a second
    // pass adds none, so the deferral is kept once and then cleared.
    QCoreApplication::processEvents();
    EXPECT_EQ(due.count(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(due.count(), 1);
}

TEST_F(ClientTest, AScheduledRunAskedForDuringTheSignInsWaitsStartsAfterIt) {
    QSignalSpy due(&client, &Client::ScheduledRunDue);
    std::optional<bool> startedInside;
    // The zero-delay timer fires only if SignIn spins the event loop while it waits on the
    // service; otherwise startedInside stays empty and the assert below reports it.
    QTimer::singleShot(0, &client, [&] { startedInside = client.RequestScheduledRun(); });
    ASSERT_TRUE(client.SignIn().ok);
    ASSERT_TRUE(startedInside.has_value()) << "the sign-in never waited";
    EXPECT_FALSE(*startedInside);
    QCoreApplication::processEvents();
    EXPECT_EQ(due.count(), 1);
}

// "Last:" and the next due time belong to a run of all files that ran, an
// empty list's too: a run of the shown entry, or a run refused because
// another process holds the run lock, leaves them.
TEST_F(ClientTest, OnlyARunOfAllFilesThatRanStampsLast) {
    struct Case {
        const char* what;
        bool all, otherHoldsLock, empty, stamped;
    };
    const Case cases[] = {{"all files", true, false, false, true},
                          {"the shown entry", false, false, false, false},
                          {"all files, lock held elsewhere", true, true, false, false},
                          {"an empty list", true, false, true, true}};
    ASSERT_TRUE(client.SignIn().ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case resets lastRun to "never" and clears nextDue, so a stamp from an earlier case
        // cannot pass the check.
        client.SetSchedule(
            {.automatic = true, .interval = "3 hours", .lastRun = "never", .nextDue = {}});
        if (c.empty) client.ClearList();
        // With an empty list no entry exists, so the selection is -1; a run of all files still
        // stamps.
        client.Select(c.empty ? -1 : 0);
        // A second RunLock on the same home folder; when it holds the lock, the client's run
        // reports lockHeld and stamps nothing.
        RunLock other(home.Path());
        if (c.otherHoldsLock) {
            ASSERT_TRUE(other.TryAcquire());
        }
        const RunSummary summary = c.all ? client.RunAll(quiet) : client.RunCurrent(quiet);
        EXPECT_EQ(summary.lockHeld, c.otherHoldsLock);
        // Stamped means lastRun moved off "never" and nextDue gained a value.
        EXPECT_EQ(client.Scheduled().lastRun != "never", c.stamped)
            << client.Scheduled().lastRun.toStdString();
        EXPECT_EQ(client.Scheduled().nextDue.has_value(), c.stamped);
    }
}

} // namespace
} // namespace quorvel::testing
