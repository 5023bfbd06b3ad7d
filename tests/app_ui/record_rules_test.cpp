// The record editor panel and the selection walk: a selection stores the shown
// record's edits, then shows the next.

#include "window_fixture.h"

namespace quorvel::testing {
namespace {

using RecordRulesTest = WindowTest;

TEST_F(RecordRulesTest, EditsReachTheRecordWhenAnotherEntryIsSelected) {
    StartWith({"A", "B"});
    Select(0);
    W<QLineEdit>("Txt_Name")->setText("Rain gauge");
    EXPECT_EQ(W<HintList>("Lst_Files")->item(0)->text(), "Rain gauge");
    W<QLineEdit>("Txt_FileName")->setText("sub/rain.csv");
    W<OptionButtons>("Opt_AdminLocationID")->Button(kLocationUser)->click();
    W<OptionButtons>("Opt_UserLocationID")->Button(kLocationOther)->click();
    W<QLineEdit>("Txt_Folder")->setText("logs");
    W<QLineEdit>("Txt_FileDate")->setText("1 Nov 2024");
    W<QCheckBox>("Chk_Active")->setChecked(false);
    W<QComboBox>("Cmb_TypeID")->setCurrentIndex(W<QComboBox>("Cmb_TypeID")->findData(2));
    EXPECT_TRUE(window->RecordEdited() && window->Files().ListChanged);
    EXPECT_EQ(window->Files().At(0).Name, "A"); // not stored yet

    Select(1);
    const FileRecord& r = window->Files().At(0);
    EXPECT_EQ(r.Name, "Rain gauge");
    EXPECT_EQ(r.FileName, "sub/rain.csv");
    EXPECT_EQ(r.AdminLocationID, kLocationUser);
    EXPECT_EQ(r.UserLocationID, kLocationOther);
    EXPECT_EQ(r.Folder, "logs");
    EXPECT_EQ(r.FileDate, "1 Nov 2024");
    EXPECT_EQ(r.Active, 0);
    EXPECT_EQ(r.TypeID, 2);
    EXPECT_EQ(r.MethodID, kMethodOnlyNewData);
    // The fields now show the second record, unedited.
    EXPECT_EQ(W<QLineEdit>("Txt_Name")->text(), "B");
    EXPECT_FALSE(window->RecordEdited());

    Select(0);
    EXPECT_EQ(W<QLineEdit>("Txt_Folder")->text(), "logs");
    EXPECT_EQ(W<OptionButtons>("Opt_UserLocationID")->CheckedIndex(), kLocationOther);

    // "Locate" points the record at the chosen file.
    AnswerDialogs({home.File("logs/wind.csv")});
    W<QPushButton>("Cmd_LocateFile")->click();
    EXPECT_EQ(W<QLineEdit>("Txt_FileName")->text(), "wind.csv");
    EXPECT_EQ(W<QLabel>(Indexed("Lbl_FullFilename", kOnThisPc))->text(),
              QDir::toNativeSeparators(home.File("logs/wind.csv")));
    EXPECT_TRUE(window->RecordEdited());
}

} // namespace
} // namespace quorvel::testing
