// Passwords at rest: the desktop's secret store (a real GNOME keyring on a
// private D-Bus session, see with_keyring.sh), the fallback to the owner-only
// settings file without one, and the keeping rules between the two.
#include "app/app_settings.h"
#include "common/temp_home.h"
#include "support/ini_store.h"
#include "support/password_keeper.h"
#include "support/program_home.h"
#include "support/secret_store.h"

#include <QElapsedTimer>
#include <QMap>

#include <gtest/gtest.h>

#include <chrono>

namespace quorvel::testing {
namespace {

using namespace std::chrono_literals;
using Status = SecretStore::Status;

const QString kPassword = "Tr0ub&dor 3=x";

// ---- the keeping rules, over a store the test controls ----

// Answers from a map, or not at all.
class FakeStore : public SecretStore {
public:
    Result Read(const QString& key) override {
        if (!answers) return away;
        if (!entries.contains(key)) return {Status::NotFound, {}, {}};
        return {Status::Ok, entries.value(key), {}};
    }
    Result Write(const QString& key, const QString& secret) override {
        if (!answers) return away;
        entries[key] = secret;
        return {Status::Ok, {}, {}};
    }
    Result Remove(const QString& key) override {
        if (!answers) return away;
        return {entries.remove(key) ? Status::Ok : Status::NotFound, {}, {}};
    }
    bool answers = true; // false: as a session without a secret service
    const Result away{Status::Unavailable, {}, "no bus"};
    QMap<QString, QString> entries;
};

class KeeperTest : public ::testing::Test {
protected:
    KeeperTest() { PasswordKeeper::ResetLogMemory(); }
    QString SettingsText() const { return ReadText(settings.Path()); }
    QString Log() const { return ReadText(ProgramHome::LogFile()); }
    QString StoreKey() const { return settings.Path() + "|Password"; }

    TempHome home;
    LocalSettings settings{ProgramHome::SettingsFile()};
    FakeStore store;
};

TEST_F(KeeperTest, WithAStoreTheSettingsFileHoldsNoPassword) {
    PasswordKeeper keeper(settings, &store);
    ASSERT_TRUE(keeper.Save("Password", kPassword));
    EXPECT_EQ(store.entries.value(StoreKey()), kPassword);
    EXPECT_TRUE(SettingsText().contains("Password=Null"));
    EXPECT_FALSE(SettingsText().contains("Tr0ub"));
    EXPECT_EQ(PasswordKeeper(settings, &store).Load("Password"), kPassword);
    // An emptied password leaves nothing behind in the store either.
    ASSERT_TRUE(keeper.Save("Password", QString()));
    EXPECT_TRUE(store.entries.isEmpty());
    EXPECT_EQ(keeper.LastPlace(), PasswordKeeper::Place::SecretStore);
}

TEST_F(KeeperTest, APasswordLeftInTheFileIsMovedIntoTheStoreOnceItAnswers) {
    settings.SaveLocalSetting("Password", kPassword);
    store.answers = false;
    EXPECT_EQ(PasswordKeeper(settings, &store).Load("Password"), kPassword);
    EXPECT_TRUE(SettingsText().contains(kPassword)); // kept where it is
    store.answers = true;
    store.entries[StoreKey()] = "older";
    // The file's copy was written while the store was away: it is the newer one.
    EXPECT_EQ(PasswordKeeper(settings, &store).Load("Password"), kPassword);
    EXPECT_EQ(store.entries.value(StoreKey()), kPassword);
    EXPECT_FALSE(SettingsText().contains(kPassword));
}

TEST_F(KeeperTest, WithoutAStoreThePasswordStaysInTheFileAndTheLogSaysSoOnce) {
    store.answers = false;
    PasswordKeeper keeper(settings, &store);
    ASSERT_TRUE(keeper.Save("Password", kPassword));
    ASSERT_TRUE(keeper.Save("FtpPassword", "ftp-secret"));
    EXPECT_EQ(keeper.Load("Password"), kPassword);
    EXPECT_EQ(keeper.LastPlace(), PasswordKeeper::Place::SettingsFile);
    EXPECT_EQ(keeper.StoreProblem(), "no bus");
    const QString told =
        PasswordKeeper::PlaceText(PasswordKeeper::Place::SettingsFile, settings.Path(), "no bus");
    EXPECT_EQ(Log().count(told), 1) << Log().toStdString();
    // Where it is kept changes: the log says it again, once.
    store.answers = true;
    keeper.Save("Password", kPassword);
    keeper.Save("FtpPassword", "ftp-secret");
    EXPECT_EQ(Log().count("kept in the desktop's secret store"), 1);
    EXPECT_FALSE(SettingsText().contains("ftp-secret"));
}

// The window's settings keep the service password through the keeper.
TEST_F(KeeperTest, TheWindowsSettingsKeepThePasswordInTheStoreWhenThereIsOne) {
    AppSettings values = AppSettings::Defaults(home.Path(), 2024);
    values.userId = "ann";
    values.password = kPassword;
    ASSERT_TRUE(values.Save(settings)); // no store yet: the owner-only file holds it

    SetProcessSecretStore(&store);
    AppSettings loaded;
    ASSERT_FALSE(loaded.Load(settings, home.Path(), 2024));
    EXPECT_EQ(loaded.password, kPassword);
    // Read once with a store there, the password left the file.
    EXPECT_EQ(store.entries.value(StoreKey()), kPassword);
    EXPECT_FALSE(SettingsText().contains("Tr0ub"));
    loaded.password = "changed";
    ASSERT_TRUE(loaded.Save(settings));
    EXPECT_TRUE(SettingsText().contains("Password=Null"));
    EXPECT_EQ(store.entries.value(StoreKey()), "changed");
    SetProcessSecretStore(nullptr);
}

// ---- the real store ----

// The keyring runs only under with_keyring.sh (CTest); run by hand, these
// tests must not touch the desktop's own keyring.
bool KeyringTest(const char* kind) {
    return qEnvironmentVariable("QUORVEL_TEST_KEYRING") == kind;
}

TEST(KeyringStore, KeepsAndRemovesAPasswordAndTheKeeperLeavesNoneInTheFile) {
    if (!KeyringTest("1")) GTEST_SKIP() << "runs inside with_keyring.sh only";
    const auto store = MakeDesktopSecretStore(10s);
    const QString key = "/home/ann/.config/quorvel/quorvel.ini|Password";
    const SecretStore::Result written = store->Write(key, kPassword);
    ASSERT_EQ(written.status, Status::Ok) << written.error.toStdString();
    EXPECT_EQ(store->Read(key).secret, kPassword);
    // Another program home has its own entry.
    EXPECT_EQ(store->Read("/elsewhere/quorvel.ini|Password").status, Status::NotFound);
    EXPECT_EQ(store->Remove(key).status, Status::Ok);
    EXPECT_EQ(store->Read(key).status, Status::NotFound);

    // A password of an older run moves from the settings file into the keyring,
    // and a later run (a new store object, as after a restart) finds it there.
    TempHome home;
    LocalSettings settings(ProgramHome::SettingsFile());
    settings.SaveLocalSetting("Password", kPassword);
    EXPECT_EQ(PasswordKeeper(settings, store.get()).Load("Password"), kPassword);
    const QString file = ReadText(settings.Path());
    EXPECT_FALSE(file.contains("Tr0ub")) << file.toStdString();
    const auto again = MakeDesktopSecretStore(10s);
    EXPECT_EQ(PasswordKeeper(settings, again.get()).Load("Password"), kPassword);
}

// What the keeper does with an unavailable store is KeeperTest's.
TEST(NoSecretStore, AnswersUnavailableAtOnce) {
    if (!KeyringTest("none")) GTEST_SKIP() << "runs without a session bus only";
    const auto store = MakeDesktopSecretStore(10s);
    QElapsedTimer timer;
    timer.start();
    const SecretStore::Result read = store->Read("x|Password");
    EXPECT_EQ(read.status, Status::Unavailable);
    EXPECT_FALSE(read.error.isEmpty());
    EXPECT_EQ(store->Write("x|Password", kPassword).status, Status::Unavailable);
    EXPECT_LT(timer.elapsed(), 5000); // no waiting for the limit
}

} // namespace
} // namespace quorvel::testing
