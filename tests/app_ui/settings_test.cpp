// Start-up, the settings file and shut-down, seen through the window.

#include "window_fixture.h"

#include <array>

namespace quorvel::testing {
namespace {

using SettingsTest = WindowTest;

TEST_F(SettingsTest, FieldsSurviveARestart) {
    Start();
    W<QLineEdit>("Txt_CFG_URL")->setText("http://example.test/cfg.txt");
    W<QLineEdit>("Txt_UserID")->setText("farmer");
    W<QLineEdit>("Txt_Password")->setText("");
    W<QLineEdit>(Indexed("Txt_LocalFolder", 1))->setText(home.File("data"));
    W<QLineEdit>("Txt_AfterDate")->setText("1 Nov 2023");
    W<QCheckBox>(Indexed("chk_ShowDate", 0))->setChecked(false);
    W<QCheckBox>(Indexed("chk_ShowDate", 1))->setChecked(true);
    W<QCheckBox>("Chk_DownloadOnly")->setChecked(true);
    for (OptionButtons* o :
         {W<OptionButtons>("Opt_GetFileList"), W<OptionButtons>("Opt_GetLocalFolders"),
          W<OptionButtons>("Opt_Automatic"), W<OptionButtons>("Opt_Whichdates")})
        o->Button(1 - o->CheckedIndex())->click();
    W<QComboBox>("Cmb_interval")->setCurrentText("6 hours");
    Close();
    Start();
    EXPECT_EQ(W<QLineEdit>("Txt_CFG_URL")->text(), "http://example.test/cfg.txt");
    EXPECT_EQ(W<QLineEdit>("Txt_UserID")->text(), "farmer");
    EXPECT_EQ(W<QLineEdit>("Txt_Password")->text(), "");
    EXPECT_EQ(W<QLineEdit>(Indexed("Txt_LocalFolder", 1))->text(), home.File("data"));
    EXPECT_EQ(W<QLineEdit>("Txt_AfterDate")->text(), "1 Nov 2023");
    EXPECT_FALSE(W<QCheckBox>(Indexed("chk_ShowDate", 0))->isChecked());
    // "ShowDate1" is written but never read back.
    EXPECT_FALSE(W<QCheckBox>(Indexed("chk_ShowDate", 1))->isChecked());
    EXPECT_TRUE(W<QCheckBox>("Chk_DownloadOnly")->isChecked());
    const std::array options = {
        W<OptionButtons>("Opt_GetFileList"), W<OptionButtons>("Opt_GetLocalFolders"),
        W<OptionButtons>("Opt_Automatic"), W<OptionButtons>("Opt_Whichdates")};
    const std::array<int, 4> chosen = {0, 0, 1, 1};
    for (std::size_t i = 0; i < options.size(); ++i)
        EXPECT_EQ(options[i]->CheckedIndex(), chosen[i]) << i;
    EXPECT_EQ(W<QComboBox>("Cmb_interval")->currentText(), "6 hours");
}

} // namespace
} // namespace quorvel::testing
