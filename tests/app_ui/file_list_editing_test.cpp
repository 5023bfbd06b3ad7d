// The file list panel: new and dropped entries, moves and deletion keep the
// list box and the records in step; the File menu asks before a list with
// changes is replaced and an unattended close never drops a list.

#include "window_fixture.h"

#include "support/program_home.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <functional>

namespace quorvel::testing {
namespace {

using FileListEditingTest = WindowTest;

// The order of new records is the list's own (FileListEdit); here the list box
// and the records stay in step through every command.
TEST_F(FileListEditingTest, NewDropsMovesAndDeletesKeepTheListBoxAndTheRecordsInStep) {
    StartWith({"Old", "Other"});
    Select(0);
    AnswerDialogs({}); // cancelled: nothing added
    W<QPushButton>(Indexed("Cmd_DoFile", kFileNew))->click();
    EXPECT_FALSE(window->Files().ListChanged);
    AnswerDialogs({home.File("A.csv"), home.File("B.csv")});
    W<QPushButton>(Indexed("Cmd_DoFile", kFileNew))->click();
    EXPECT_EQ(ListNames(), QStringList({"B.csv", "A.csv", "Old", "Other"}));
    EXPECT_EQ(W<QTabWidget>("SSTab1")->currentIndex(), 1);
    EXPECT_EQ(W<QLineEdit>("Txt_Name")->text(), "B.csv");

    // A move at either end is ListOps' to refuse.
    Select(3);
    W<QPushButton>(Indexed("Cmd_DoFile", kFileMoveUp))->click();
    EXPECT_EQ(ListNames(), QStringList({"B.csv", "A.csv", "Other", "Old"}));
    EXPECT_EQ(W<QLineEdit>("Txt_Name")->text(), "Other");
    EXPECT_TRUE(ports.prompter.shown.empty());
    // The Delete key on the list asks as "Delete" does.
    ports.prompter.Script(kAnswerYes);
    W<HintList>("Lst_Files")->setFocus();
    QTest::keyClick(W<HintList>("Lst_Files"), Qt::Key_Delete);
    EXPECT_EQ(ListNames(), QStringList({"B.csv", "A.csv", "Old"}));
    // Files dropped from the file manager become entries as "New" makes them;
    // other data is not taken.
    QMimeData dragged;
    dragged.setUrls({QUrl::fromLocalFile(home.File("C.csv")), QUrl("https://example.org/x.csv")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(W<HintList>("Lst_Files")->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(W<HintList>("Lst_Files")->viewport(), &drop);
    EXPECT_EQ(ListNames(), QStringList({"B.csv", "A.csv", "C.csv", "Old"}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(window->Files().At(i).Name, ListNames()[i]);

    // Written at exit without any further edit.
    Close();
    const QStringList lines = QString::fromUtf8(home.Read("files.txt")).split("\r\n");
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], " 0 ~1~B.csv~B.csv~0~3~3~0~0~1~0~~~0");
}

class MenusTest : public WindowTest {
protected:
    void SetUp() override {
        UserMaintainsList();
        WriteList({Line("Home list", "h.csv")});
        WriteList({Line("Second", "s.csv")}, "second.txt");
    }
};

// New, Open and a recent entry never drop changes without a word: the
// desktop's Save / Discard / Cancel comes first. Each answer is taken by one
// question for all three; each command is wired to it once.
TEST_F(MenusTest, ReplacingAChangedListAsksSaveDiscardOrCancel) {
    const auto newList = [this] { W<QAction>(Indexed("mnu_File", 0))->trigger(); };
    const auto open = [this] {
        AnswerDialogs({home.File("second.txt")});
        W<QAction>(Indexed("mnu_File", 1))->trigger();
    };
    const auto recent = [this] { W<QAction>(Indexed("mnu_RecentFile", 2))->trigger(); };
    struct Case {
        std::function<void()> command;
        int answer;
        QStringList after; // the list shown afterwards
        bool written;      // the edit reached files.txt
    };
    const Case cases[] = {
        {newList, QMessageBox::Save, {}, true},
        {newList, QMessageBox::Discard, {}, false},
        {newList, QMessageBox::Cancel, {"Edited"}, false},
        {open, QMessageBox::Discard, {"Second"}, false},
        {open, QMessageBox::Cancel, {"Edited"}, false},
        {recent, QMessageBox::Save, {"Second"}, true},
    };
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        SCOPED_TRACE(row);
        const Case& c = cases[row];
        // Each case from the same start (the exit writes the recent list).
        QFile::remove(ProgramHome::SettingsFile());
        SetUp();
        Setting("File2", home.File("second.txt"));
        Start();
        W<QLineEdit>("Txt_Name")->setText("Edited");
        unsavedAsked.clear();
        AnswerUnsaved({c.answer, QMessageBox::Discard}); // the second for the close
        c.command();
        EXPECT_EQ(unsavedAsked, QStringList({"files.txt"}));
        EXPECT_EQ(ListNames(), c.after);
        EXPECT_EQ(home.Read("files.txt").contains("~Edited~"), c.written);
        Close();
    }
}

// Started with "/S" nobody may be there to answer: the close saves without a
// question, and a list without a name goes to a file of its own in the home.
TEST_F(MenusTest, AnUnattendedCloseSavesWithoutAskingAndNeverDropsANewList) {
    Start({"/S"});
    W<QAction>(Indexed("mnu_File", 0))->trigger();
    AnswerDialogs({home.File("new.csv")});
    W<QPushButton>(Indexed("Cmd_DoFile", kFileNew))->click();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(unsavedAsked.isEmpty());
    const QStringList rescued = QDir(home.Path()).entryList({"files-unsaved-*.txt"});
    ASSERT_EQ(rescued.size(), 1);
    EXPECT_TRUE(home.Read(rescued[0]).contains("~new.csv~new.csv~"));
    EXPECT_TRUE(
        home.Read(QFileInfo(ProgramHome::LogFile()).fileName()).contains(rescued[0].toUtf8()));
}

} // namespace
} // namespace quorvel::testing
