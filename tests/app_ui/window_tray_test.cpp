// The tray icon of an unattended program: when it shows, what its tooltip
// says, its menu, and a close that leaves the program working in the tray.

#include "window_fixture.h"

#include "app/client.h"
#include "app/ui/stations_view.h"
#include "app/ui/window_tray.h"
#include "support/ini_store.h"
#include "support/program_home.h"

#include <QApplication>
#include <QMessageBox>
#include <QTabWidget>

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

// The Stations tab lists the active records and the tray tells a silence (once
// is SilenceWatch's); a run while the tab is hidden is read when it is shown.
TEST_F(WindowTrayTest, TheStationsTabListsActiveRecordsAndTheTrayTellsASilence) {
    UserMaintainsList();
    Setting("AlertSilentAfter", "1d");
    WriteList({" 1 ~1~Site~site.csv~1~0~0~0~0~1~0~~~0", " 2 ~0~Idle~idle.csv~1~0~0~0~0~1~0~~~0"});
    const QByteArray records = "2024-10-30 10:00:00,1.5\r\n2024-10-30 10:10:00,2.5\r\n";
    home.Write("site.csv", records);
    Start();
    Pump();
    auto* view = window->findChild<StationsView*>("StationsView");
    ASSERT_NE(view, nullptr);
    const StationsModel& model = view->Model();
    auto age = [&] {
        return model.data(model.index(0, StationsModel::kAge), Qt::DisplayRole).toString();
    };
    ASSERT_EQ(model.rowCount(), 1); // "Idle" takes no part in runs
    EXPECT_TRUE(age().contains("(silent)")) << age().toStdString();
    EXPECT_EQ(Tray().Notices().filter("Silent: Site").size(), 1);

    home.Write("site.csv", records + "2024-11-01 10:20:00,3\r\n");
    Q_EMIT window->Model().RunRecorded();
    EXPECT_TRUE(age().contains("(silent)"));
    W<QTabWidget>("SSTab1")->setCurrentWidget(view);
    EXPECT_FALSE(age().contains("(silent)")) << age().toStdString();
}

} // namespace
} // namespace quorvel::testing
