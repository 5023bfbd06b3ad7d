// Timer1 in the window against a manual clock: the lengths of its ticks, and
// a run that falls due inside a dialog.

#include "window_fixture.h"

#include "app/ui/schedule_panel.h"

#include <QTimer>

namespace quorvel::testing {
namespace {

class SchedulePanelTest : public WindowTest {
protected:
    SchedulePanelTest() : clockPorts_(Ports{&prompter, &clock, &ports.busy}) {
        // A dead server is tried again at once: no test waits for real pauses.
        clock.SetWaits(WaitLengths{.retryPause = std::chrono::milliseconds(0)});
    }

    // A list of two local files the user keeps, on a schedule of 3 hours
    // whose due time was stored as the given text.
    frm_WebDataClient& StartScheduled(const QString& storedDue, const QStringList& arguments = {}) {
        UserMaintainsList();
        Setting("Automatic", "1");
        Setting("Interval", "3 hours");
        Setting("NextDownloadDue", storedDue);
        WriteList({Line("A", "a.csv"), Line("B", "b.csv")});
        return Start(arguments);
    }
    void Tick() { window->Scheduler().Timer1_Timer(); }
    QString Last() { return W<QLabel>("Lbl_LastDownload")->text(); }

    ManualClock clock{QDateTime(QDate(2024, 11, 1), QTime(10, 20, 0))};
    RecordingPrompter prompter;

private:
    ScopedPorts clockPorts_;
};

TEST_F(SchedulePanelTest, ARunThatFallsDueInsideADialogStartsWhenTheDialogEnds) {
    StartScheduled("1 Nov 2024 10:00");
    const QString before = Last();
    QString lastInside = "the dialog never opened";
    FileDialogs dialogs;
    dialogs.openFiles = [&](auto&&...) {
        Tick(); // a tick while the user picks files: the run is due
        lastInside = Last();
        return QStringList{};
    };
    window->SetFileDialogs(dialogs);
    W<QPushButton>(Indexed("Cmd_DoFile", kFileNew))->click();
    EXPECT_EQ(lastInside, before);
    EXPECT_EQ(Last(), before);
    Pump();
    EXPECT_EQ(Last(), "1 Nov 2024 10:20:00");
}

// The first tick and the later ones take their lengths from the clock port
// (long enough that the timer itself never fires during the test).
TEST_F(SchedulePanelTest, TheFirstTickThenTheLaterOnesTakeTheirLengthsFromTheClock) {
    WaitLengths waits;
    waits.firstTick = std::chrono::milliseconds(45000);
    waits.tick = std::chrono::milliseconds(7000);
    waits.retryPause = std::chrono::milliseconds(0);
    clock.SetWaits(waits);
    StartScheduled("1 Nov 2024 13:00");
    QTimer& timer = window->Scheduler().Timer1();
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 45000);
    Tick();
    EXPECT_EQ(timer.interval(), 7000);
    EXPECT_TRUE(window->Scheduler().Ticking());
}

} // namespace
} // namespace quorvel::testing
