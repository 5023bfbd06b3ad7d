// The tray icon of an unattended program: when it shows, what its tooltip
// says, its menu, and a close that leaves the program working in the tray.

#include "window_fixture.h"

#include "app/run/run_engine.h"
#include "app/ui/schedule_panel.h"
#include "app/ui/window_tray.h"
#include "support/ini_store.h"
#include "support/program_home.h"

#include <QApplication>
#include <QMessageBox>

namespace quorvel::testing {
namespace {

class WindowTrayTest : public WindowTest {
protected:
    WindowTrayTest() : clockPorts_(Ports{&ports.prompter, &clock, &ports.busy}) {
        WindowTray::SetAvailable(true);
    }
    ~WindowTrayTest() override { WindowTray::SetAvailable(std::nullopt); }

    // A list the user keeps, on a schedule of 3 hours when automatic.
    frm_WebDataClient& StartWith(bool automatic, const QStringList& arguments = {}) {
        UserMaintainsList();
        Setting("Automatic", automatic ? "1" : "0");
        Setting("Interval", "3 hours");
        Setting("NextDownloadDue", "1 Nov 2024 13:00");
        WriteList({Line("Keep", "keep.csv", 0, 0)});
        Start(arguments);
        window->Tray().quitProgram = [this] { ++quits; };
        return *window;
    }
    WindowTray& Tray() { return window->Tray(); }
    QString Stored(const QString& key) {
        return IniStore(ProgramHome::SettingsFile()).Read("General", key, "<missing>");
    }

    ManualClock clock{QDateTime(QDate(2024, 11, 1), QTime(10, 20, 0))};
    int quits = 0;

private:
    ScopedPorts clockPorts_;
};

// Closing the window of automatic runs hides it; the program works on and
// says so once. Quit in the tray's menu ends it the usual way.
TEST_F(WindowTrayTest, CloseKeepsRunningInTheTraySaysSoOnceAndQuitEndsIt) {
    StartWith(true);
    for (int close = 0; close < 2; ++close) {
        EXPECT_FALSE(window->close());
        EXPECT_FALSE(window->isVisible());
        Tray().ShowAction()->trigger();
        EXPECT_TRUE(window->isVisible());
    }
    EXPECT_EQ(Tray().Notices().size(), 1);
    EXPECT_TRUE(Tray().Notices()[0].contains("keeps running in the tray"));
    EXPECT_EQ(Stored("Automatic"), "1"); // nothing written: the program did not end
    EXPECT_EQ(Stored("LastDownload"), "<missing>");

    // Quit with unsaved changes: Cancel keeps everything as it was.
    W<QLineEdit>("Txt_Name")->setText("Edited");
    AnswerUnsaved({QMessageBox::Cancel});
    Tray().QuitAction()->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(quits, 0);
    AnswerUnsaved({QMessageBox::Save});
    Tray().QuitAction()->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(Stored("LastDownload"), "never"); // the settings were written
    EXPECT_TRUE(home.Read("files.txt").contains("~Edited~"));
    EXPECT_FALSE(Tray().Shown());
    EXPECT_TRUE(QApplication::quitOnLastWindowClosed());
}

} // namespace
} // namespace quorvel::testing
