// "Login" in the window against the reference service: its three messages,
// the "Got ..." boxes, and a second press that fetches everything again.

#include "window_fixture.h"

#include "app/ui/schedule_panel.h"

#include <QDir>
#include <QFile>

namespace quorvel::testing {
namespace {

const QByteArray kList = " 1 ~1~Site 1~site1.dat~1~2~1~1~0~1~0~~~0\r\n";

class WindowLoginTest : public ServiceWindowTest {
protected:
    void SetUp() override {
        ServiceWindowTest::SetUp();
        service.PlaceFile("ann", "files.txt", kList);
        StoreAccount();
    }
    void Login() {
        ports.prompter.shown.clear();
        W<QPushButton>("Cmd_Login")->click();
    }
};

TEST_F(WindowLoginTest, StartUpSignsInAndEveryLoginFetchesTheListAgain) {
    Start();
    // The start-up steps: no box, every "Got ..." ticked, the service's list shown.
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(" | ").toStdString();
    EXPECT_TRUE(W<QCheckBox>("Chk_GotSecure")->isChecked() &&
                W<QCheckBox>("Chk_GotPHP")->isChecked() &&
                W<QCheckBox>("Chk_GotFileList")->isChecked());
    EXPECT_EQ(ListNames(), QStringList{"Site 1"});
    EXPECT_EQ(W<QLineEdit>("Txt_UserFolder")->text(), "/ann");

    service.PlaceFile("ann", "files.txt",
                      kList + " 2 ~1~Weather~weather.csv~2~2~1~1~0~1~0~~~0\r\n");
    Login();
    EXPECT_EQ(ListNames(), (QStringList{"Site 1", "Weather"}));
}

TEST_F(WindowLoginTest, AScheduledStartWhoseSignInFailedSignsInBeforeItsNextRun) {
    const QString cfg = QDir(service.DataRoot()).filePath("cfg/ann.cfg");
    ASSERT_TRUE(QFile::rename(cfg, cfg + ".away")); // the service is not ready yet
    Setting("Automatic", "1");
    Setting("Interval", "1h");
    Setting("NextDownloadDue", "1 Jan 2000 00:00");
    Start({"/S"});
    window->Scheduler().Timer1_Timer(); // the first tick signs in, and fails
    EXPECT_FALSE(W<QCheckBox>("Chk_GotPHP")->isChecked());

    ASSERT_TRUE(QFile::rename(cfg + ".away", cfg));
    W<QLabel>("Lbl_NextDownloadDue")->setText("1 Jan 2000 00:00");
    window->Scheduler().Timer1_Timer();
    EXPECT_TRUE(W<QCheckBox>("Chk_GotPHP")->isChecked());
    EXPECT_EQ(ListNames(), QStringList{"Site 1"});
}

} // namespace
} // namespace quorvel::testing
