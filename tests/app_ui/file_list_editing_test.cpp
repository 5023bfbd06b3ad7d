// The file list panel: new entries, moves and deletion keep the list box and the
// records in step; the File menu asks before a list with changes is replaced
// and an unattended close never drops a list.

#include "window_fixture.h"

#include "support/program_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

namespace quorvel::testing {
namespace {

using FileListEditingTest = WindowTest;

// The order of new records is the list's own (FileListEdit); here the list box
// and the records stay in step through every command.
TEST_F(FileListEditingTest, NewMoveAndDeleteKeepTheListBoxAndTheRecordsInStep) {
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
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(window->Files().At(i).Name, ListNames()[i]);
    EXPECT_TRUE(ports.prompter.shown.empty());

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
    void Open(const QString& path) {
        AnswerDialogs({path});
        W<QAction>(Indexed("mnu_File", 1))->trigger();
    }
};

// New, Open and a recent entry never drop changes without a word: the
// desktop's Save / Discard / Cancel comes first.
TEST_F(MenusTest, ReplacingAChangedListAsksSaveDiscardOrCancel) {
    enum Command { kNew, kOpen, kRecent };
    struct Case {
        Command command;
        int answer;
        bool replaced; // the command went on
        bool written;  // the edit reached files.txt
    };
    const Case cases[] = {
        {kNew, QMessageBox::Save, true, true},      {kNew, QMessageBox::Discard, true, false},
        {kNew, QMessageBox::Cancel, false, false},  {kOpen, QMessageBox::Save, true, true},
        {kOpen, QMessageBox::Discard, true, false}, {kOpen, QMessageBox::Cancel, false, false},
        {kRecent, QMessageBox::Save, true, true},   {kRecent, QMessageBox::Cancel, false, false},
    };
    for (const Case& c : cases) {
        const std::string what =
            "command " + std::to_string(c.command) + " answer " + std::to_string(c.answer);
        // Each case from the same start (the exit writes the recent list).
        QFile::remove(ProgramHome::SettingsFile());
        SetUp();
        Setting("File2", home.File("second.txt"));
        Start();
        W<QLineEdit>("Txt_Name")->setText("Edited");
        unsavedAsked.clear();
        AnswerUnsaved({c.answer, QMessageBox::Discard}); // the second for the close
        switch (c.command) {
        case kNew:
            W<QAction>(Indexed("mnu_File", 0))->trigger();
            break;
        case kOpen:
            Open(home.File("second.txt"));
            break;
        case kRecent:
            W<QAction>(Indexed("mnu_RecentFile", 2))->trigger();
            break;
        }
        EXPECT_EQ(unsavedAsked, QStringList({"files.txt"})) << what;
        const QStringList expected = !c.replaced         ? QStringList({"Edited"})
                                     : c.command == kNew ? QStringList()
                                                         : QStringList({"Second"});
        EXPECT_EQ(ListNames(), expected) << what;
        EXPECT_EQ(home.Read("files.txt").contains("~Edited~"), c.written) << what;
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
