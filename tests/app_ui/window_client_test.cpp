// The window over its client: edits the user has not stored yet count for a
// run, and the list box and the records stay one list.

#include "window_fixture.h"

#include "app/run/run_engine.h"
#include "support/ui/progress_bar.h"

#include <QTimer>

namespace quorvel::testing {
namespace {

using WindowClientTest = WindowTest;

TEST_F(WindowClientTest, AnEditToTheEntryARunStopsOnIsSavedWithTheRun) {
    UserMaintainsList();
    WriteList({Line("A", "a.csv", 0)}); // nothing to move: the run ends on A
    Start();
    W<QLineEdit>("Txt_Name")->setText("A, renamed");
    W<QPushButton>(Indexed("Cmd_Process", RunEngine::kProcessAll))->click();
    EXPECT_TRUE(home.Read("files.txt").contains("A, renamed"));
    EXPECT_FALSE(window->Files().ListChanged);
    EXPECT_EQ(window->Files().At(0).Name, "A, renamed");
}

TEST_F(WindowClientTest, TheFilesTotalCountsTheShownRecordsActiveBoxAsItStands) {
    UserMaintainsList();
    WriteList({Line("A", "a.csv", 0), Line("B", "b.csv", 0)});
    Start();
    Select(1);
    W<QCheckBox>("Chk_Active")
        ->setCheckState(Qt::Unchecked); // B leaves the run before it is stored
    int barAfterA = -1;
    QTimer::singleShot(0, [&] { barAfterA = W<CProgress>("Pic_ProgressFile")->BarWidth(); });
    W<QPushButton>(Indexed("Cmd_Process", RunEngine::kProcessAll))->click();
    // One file of one: the bar is full after A.
    EXPECT_EQ(barAfterA, CProgress::BarWidthFor(1, 1, W<CProgress>("Pic_ProgressFile")->width()));
    EXPECT_EQ(W<QLabel>("Lbl_status")->text(), "Processed 1 file(s)");
}

TEST_F(WindowClientTest, ClearThenNewShowsTheNewEntrysOwnRecord) {
    StartWith({"A", "B"});
    Select(1);
    W<QPushButton>("Cmd_ClearFiles")->click();
    EXPECT_EQ(W<HintList>("Lst_Files")->count(), 0);
    EXPECT_EQ(window->Files().Count(), 0);
    EXPECT_EQ(W<QCheckBox>("Chk_Active")->checkState(),
              Qt::PartiallyChecked); // fields that show none
    EXPECT_TRUE(W<QLineEdit>("Txt_Name")->text().isEmpty());
    AnswerDialogs({home.Write("data/new.csv", "x")});
    W<QPushButton>(Indexed("Cmd_DoFile", kFileNew))->click();
    ASSERT_EQ(window->Files().Count(), 1);
    EXPECT_EQ(ListNames().size(), 1);
    EXPECT_EQ(W<QLineEdit>("Txt_FileName")->text(), "new.csv");
    EXPECT_EQ(window->Files().At(0).FileName, "new.csv");
}

} // namespace
} // namespace quorvel::testing
