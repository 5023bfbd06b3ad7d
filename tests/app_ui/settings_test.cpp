// Start-up, the settings file and shut-down, seen through the window: a field
// of each panel and kind reaches the settings and comes back (the file's own
// round trip of every value is AppSettingsSave's).

#include "window_fixture.h"

namespace quorvel::testing {
namespace {

using SettingsTest = WindowTest;

TEST_F(SettingsTest, FieldsSurviveARestart) {
    Start();
    W<QLineEdit>("Txt_UserID")->setText("farmer");
    W<QLineEdit>(Indexed("Txt_LocalFolder", 1))->setText(home.File("data"));
    W<QLineEdit>("Txt_AfterDate")->setText("1 Nov 2023");
    W<QCheckBox>(Indexed("chk_ShowDate", 0))->setChecked(false);
    W<QCheckBox>(Indexed("chk_ShowDate", 1))->setChecked(true);
    W<OptionButtons>("Opt_GetFileList")->Button(0)->click();
    W<OptionButtons>("Opt_Automatic")->Button(1)->click();
    W<QComboBox>("Cmb_interval")->setCurrentText("6 hours");
    Close();
    Start();
    EXPECT_EQ(W<QLineEdit>("Txt_UserID")->text(), "farmer");
    EXPECT_EQ(W<QLineEdit>(Indexed("Txt_LocalFolder", 1))->text(), home.File("data"));
    EXPECT_EQ(W<QLineEdit>("Txt_AfterDate")->text(), "1 Nov 2023");
    EXPECT_FALSE(W<QCheckBox>(Indexed("chk_ShowDate", 0))->isChecked());
    // "ShowDate1" is written but never read back.
    EXPECT_FALSE(W<QCheckBox>(Indexed("chk_ShowDate", 1))->isChecked());
    EXPECT_EQ(W<OptionButtons>("Opt_GetFileList")->CheckedIndex(), 0);
    EXPECT_EQ(W<OptionButtons>("Opt_Automatic")->CheckedIndex(), 1);
    EXPECT_EQ(W<QComboBox>("Cmb_interval")->currentText(), "6 hours");
}

} // namespace
} // namespace quorvel::testing
