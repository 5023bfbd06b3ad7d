// Timer1 in the window against a manual clock: a run that falls due inside a
// dialog.

#include "window_fixture.h"

#include "app/ui/schedule_panel.h"

namespace quorvel::testing {
namespace {

using SchedulePanelTest = WindowTest;

// A list of two local files on a schedule of 3 hours, due before now.
TEST_F(SchedulePanelTest, ARunThatFallsDueInsideADialogStartsWhenTheDialogEnds) {
    ManualClock clock{QDateTime(QDate(2024, 11, 1), QTime(10, 20, 0))};
    clock.SetWaits(WaitLengths{.retryPause = std::chrono::milliseconds(0)}); // no real pauses
    RecordingPrompter prompter;
    const ScopedPorts clockPorts(Ports{&prompter, &clock, &ports.busy});
    UserMaintainsList();
    Setting("Automatic", "1");
    Setting("Interval", "3 hours");
    Setting("NextDownloadDue", "1 Nov 2024 10:00");
    WriteList({Line("A", "a.csv"), Line("B", "b.csv")});
    Start();
    const auto last = [this] { return W<QLabel>("Lbl_LastDownload")->text(); };
    const QString before = last();
    QString lastInside = "the dialog never opened";
    FileDialogs dialogs;
    dialogs.openFiles = [&](auto&&...) {
        window->Scheduler().Timer1_Timer(); // a tick while the user picks files: the run is due
        lastInside = last();
        return QStringList{};
    };
    window->SetFileDialogs(dialogs);
    W<QPushButton>(Indexed("Cmd_DoFile", kFileNew))->click();
    EXPECT_EQ(lastInside, before);
    EXPECT_EQ(last(), before);
    Pump();
    EXPECT_EQ(last(), "1 Nov 2024 10:20:00");
}

} // namespace
} // namespace quorvel::testing
