// Timer1 in the window against a manual clock: a run that falls due inside a
// dialog.

#include "window_fixture.h"

#include "app/ui/schedule_panel.h"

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

} // namespace
} // namespace quorvel::testing
