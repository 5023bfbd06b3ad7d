// Runs from the window's buttons against the reference service: wd.php under
// PHP's web server and FTP, started on loopback for each test.

#include "window_fixture.h"

#include "app/run/run_engine.h"
#include "support/date_text.h"
#include "support/program_home.h"
#include "support/ui/progress_bar.h"
#include "transfer/zip_archive.h"
#include "transfer/zip_codes.h"

namespace quorvel::testing {
namespace {

// " 0 ~1~Name~file~type~admin 2 (user folder at the service)~user 1 (data folder)~...".
QString Record(const QString& name, const QString& file, int download, int upload,
               int method = kMethodCompleteFile, int zip = 0, const QString& date = {}) {
    return QStringLiteral(" 0 ~1~%1~%2~%3~2~1~%4~%5~%6~%7~~%8~0")
        .arg(name, file)
        .arg(method == kMethodOnlyNewData ? 1 : 0)
        .arg(method)
        .arg(zip)
        .arg(download)
        .arg(upload)
        .arg(date);
}

class WindowServiceTest : public ServiceWindowTest {
protected:
    void SetUp() override {
        ServiceWindowTest::SetUp();
        // The start-up signs in; the list and the folders stay the user's.
        UserMaintainsList();
        StoreAccount();
    }
    void ProcessAll() { W<QPushButton>(Indexed("Cmd_Process", RunEngine::kProcessAll))->click(); }
    QStringList FtpLog() {
        QStringList lines =
            QString::fromUtf8(home.Read(QFileInfo(ProgramHome::FtpLogFile()).fileName()))
                .split("\r\n", Qt::SkipEmptyParts);
        for (QString& line : lines)
            line = line.section("=>", 0, 0).section('/', -1);
        return lines;
    }
};

TEST_F(WindowServiceTest, AListRunsAgainstTheServiceAndASecondRunMovesOnlyWhatAlwaysMoves) {
    const QByteArray older = "2024-11-01 10:00:00,1\r\n2024-11-01 10:10:00,2\r\n";
    const QByteArray newer = "2024-11-01 10:20:00,3\r\n2024-11-01 10:30:00,4\r\n";
    service.PlaceFile("ann", "whole.csv", "whole file\r\n");
    service.PlaceFile("ann", "new.csv", older + newer);
    service.PlaceFile("ann", "later.csv", "later day\r\n");
    home.Write("data/new.csv", older);
    home.Write("data/up.csv", "sent always\r\n");
    home.Write("data/once.csv", "sent once\r\n");
    home.Write("data/zu.csv", "zipped up\r\n");
    home.Write("staging/zd.csv", "zipped down\r\n");
    ASSERT_EQ(ZipFiles({home.File("staging/zd.csv")}, home.File("staging/zd.zip")), kZipOk);
    service.PlaceFile("ann", "zd_csv.zip", home.Read("staging/zd.zip"));
    WriteList({Record("Whole", "whole.csv", kDownloadAlways, kUploadNever),
               Record("New", "new.csv", kDownloadAlways, kUploadNever, kMethodOnlyNewData),
               Record("Up", "up.csv", kDownloadNever, kUploadAlways),
               Record("Once", "once.csv", kDownloadNever, kUploadOnce),
               Record("Later", "later.csv", kDownloadDate, kUploadNever, 0, 0, "2 Nov 2024"),
               Record("ZipDown", "zd.csv", kDownloadAlways, kUploadNever, 0, 1),
               Record("ZipUp", "zu.csv", kDownloadNever, kUploadAlways, 0, 1),
               Record("DIR", "listing.txt", kDownloadNever, kUploadAlways),
               " 0 ~0~Off~off.csv~0~2~1~0~0~1~0~~~0"});
    Start();
    // The local copy's date as typed, not yet stored (a same-day date is the client's case).
    Select(4);
    W<QLineEdit>("Txt_FileDateLocal")->setText("1 Nov 2024 08:00");
    ProcessAll();
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(" | ").toStdString();
    // Every entry was shown, the inactive last one too, but only the active ones count.
    EXPECT_EQ(W<HintList>("Lst_Files")->currentRow(), 8);
    EXPECT_EQ(W<QLabel>("Lbl_status")->text(), "Processed 8 file(s)");
    EXPECT_TRUE(W<CProgress>("Pic_ProgressFile")->Finished());
    EXPECT_TRUE(IsDateText(W<QLabel>("Lbl_LastDownload")->text()));
    EXPECT_EQ(home.Read("data/whole.csv"), "whole file\r\n");
    EXPECT_EQ(home.Read("data/new.csv"), older + newer); // exactly the new records appended
    EXPECT_EQ(service.ReadFile("ann", "up.csv"), "sent always\r\n");
    EXPECT_EQ(service.ReadFile("ann", "once.csv"), "sent once\r\n");
    EXPECT_EQ(home.Read("data/later.csv"), "later day\r\n");
    EXPECT_EQ(home.Read("data/zd.csv"), "zipped down\r\n");
    EXPECT_TRUE(service.ReadFile("ann", "zu_csv.zip").startsWith("PK"));
    EXPECT_TRUE(service.ReadFile("ann", "listing.txt").startsWith("Date: "));
    Select(4);
    EXPECT_EQ(W<QLineEdit>("Txt_FileDateLocal")->text(), "2 Nov 2024");
    const QStringList first = FtpLog();
    EXPECT_EQ(first, (QStringList{"whole.csv", "up.csv", "once.csv", "later.csv", "zd_csv.zip",
                                  "zu_csv.zip", "listing.txt"}));

    // Straight again: no record appended, nothing under "Once" or "Date" moves.
    home.Write("data/once.csv", "changed here\r\n");
    ProcessAll();
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(" | ").toStdString();
    EXPECT_EQ(home.Read("data/new.csv"), older + newer);
    EXPECT_EQ(service.ReadFile("ann", "once.csv"), "sent once\r\n");
    EXPECT_EQ(FtpLog().mid(first.size()),
              (QStringList{"whole.csv", "up.csv", "zd_csv.zip", "zu_csv.zip", "listing.txt"}));
}

// The list follows a quick run at the pace the window is drawn, yet a box
// about a file comes up beside that file's record.
TEST_F(WindowServiceTest, ABoxAboutAFileComesUpBesideItsRecord) {
    service.PlaceFile("ann", "a.csv", "a\r\n");
    service.PlaceFile("ann", "b.csv", "b\r\n");
    WriteList({Record("A", "a.csv", kDownloadAlways, kUploadNever),
               Record("B", "b.csv", kDownloadAlways, kUploadNever),
               Record("Gone", "gone.csv", kDownloadAlways, kUploadNever)});
    Start();
    QStringList shown;
    ports.prompter.onShow = [&] { shown << W<QLineEdit>("Txt_Name")->text(); };
    ProcessAll();
    EXPECT_EQ(shown, (QStringList{"Gone", "Gone"})) << Boxes().join(" | ").toStdString();
}

} // namespace
} // namespace quorvel::testing
