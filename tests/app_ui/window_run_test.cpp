// Runs started from the window's buttons: the walk through the list, the
// window's states while it goes, "Cancel", a refused close, and failures.

#include "window_fixture.h"

#include "app/run/run_engine.h"
#include "support/retry_policy.h"

#include <QTimer>

#include <functional>

namespace quorvel::testing {
namespace {

class WindowRunTest : public WindowTest {
protected:
    // Runs f at the first moment the run lets events through (after the first entry).
    static void DuringTheRun(std::function<void()> f) { QTimer::singleShot(0, f); }
};

TEST_F(WindowRunTest, DuringARunOnlyCancelIsOfferedAndCloseOnlyStopsTheRun) {
    StartWith({"A", "B", "C"});
    // Which controls a run offers is ControlStates'; here they follow the run.
    bool cancelOffered = false;
    bool closed = true;
    DuringTheRun([&] {
        cancelOffered =
            W<QPushButton>("Cmd_Cancel")->isEnabled() && !W<QPushButton>("Cmd_Close")->isEnabled();
        closed = window->close();
    });
    // Every record downloads from a server that is not there.
    W<QLineEdit>("Txt_ftpServer")->setText(DeadServer());
    W<QPushButton>(Indexed("Cmd_Process", RunEngine::kProcessAll))->click();
    EXPECT_TRUE(cancelOffered);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(window->isVisible());
    // Stopped after the first file, without asking about a failure the user caused.
    EXPECT_EQ(W<HintList>("Lst_Files")->currentRow(), 0);
    EXPECT_TRUE(ports.prompter.shown.empty());
    EXPECT_TRUE(window->Engine().CancelRequested());
    EXPECT_TRUE(W<QPushButton>("Cmd_Close")->isEnabled() && W<HintList>("Lst_Files")->isEnabled());

    // "Cancel" does the same, and the next run starts afresh.
    DuringTheRun([&] { W<QPushButton>("Cmd_Cancel")->click(); });
    W<QPushButton>(Indexed("Cmd_Process", RunEngine::kProcessAll))->click();
    EXPECT_EQ(W<HintList>("Lst_Files")->currentRow(), 0);
    EXPECT_EQ(W<QLabel>("Lbl_status")->text(), "Processed 1 file(s)");
}

// A person who pressed the button sees a dead server's failures within
// seconds; the scheduler's run (started without the button) keeps trying.
TEST_F(WindowRunTest, AClickedRunGivesUpOnADeadServerSoonerThanAScheduledOne) {
    StartWith({"A", "B", "C"});
    W<QLineEdit>("Txt_ftpServer")->setText(DeadServer());
    const struct {
        const char* name;
        std::function<void()> run;
        int retries; // pauses taken in the whole run
    } cases[] = {
        {"Clicked",
         [&] { W<QPushButton>(Indexed("Cmd_Process", RunEngine::kProcessAll))->click(); }, 2},
        {"Scheduled", [&] { window->Process(RunEngine::kProcessAll); }, 3 * 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
        EXPECT_EQ(W<QLabel>("Lbl_status")->text(), "Processed 3 file(s)");
        EXPECT_EQ(RunRetryBudget::Used(), c.retries);
    }
}

} // namespace
} // namespace quorvel::testing
