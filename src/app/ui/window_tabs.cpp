// The pages "Main", "Folders", "New Season" and "Options" of the tab strip.

#include "app/ui/alert_age_row.h"
#include "app/ui/limit_rate_row.h"
#include "app/ui/window_controls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// Adds "caption [edit]" as one row of a grid.
QLineEdit* AddEditRow(QGridLayout* grid, int row, const QString& caption, const QString& name,
                      QWidget* parent) {
    // Captions go in column 0 and edits in column 1, which leaves column 2 for any button a page
    // adds beside an edit.
    grid->addWidget(MakeLabel(caption, parent), row, 0);
    auto* edit = MakeEdit(name, parent);
    grid->addWidget(edit, row, 1);
    return edit;
}

} // namespace

// Each control made here is stored in c, through which the rest of the window reaches it; the
// schedule widget is made elsewhere and only placed here.
QWidget* BuildMainTab(WindowControls& c, QWidget* schedule) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("MainPage"));
    auto* layout = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    c.Txt_CFG_URL = AddEditRow(grid, 0, QStringLiteral("CFG file web address:"),
                               QStringLiteral("Txt_CFG_URL"), page);
    c.Txt_UserID =
        AddEditRow(grid, 1, QStringLiteral("User ID:"), QStringLiteral("Txt_UserID"), page);
    c.Txt_Password =
        AddEditRow(grid, 2, QStringLiteral("Password:"), QStringLiteral("Txt_Password"), page);
    // This field and the ftp password on the Options page hide what is typed.
    c.Txt_Password->setEchoMode(QLineEdit::Password);
    c.Cmd_Login = MakeButton(QStringLiteral("Cmd_Login"), QStringLiteral("Login"), page);
    // The Login button shares row 2 with the password, in the free column 2.
    grid->addWidget(c.Cmd_Login, 2, 2);
    grid->addWidget(MakeLabel(QStringLiteral("Welcome..."), page), 3, 0);
    c.Lbl_UserName = MakeLabel(QString(), page, QStringLiteral("Lbl_UserName"));
    // With auto-fill on, the label paints its palette's background behind the name.
    c.Lbl_UserName->setAutoFillBackground(true);
    // Spans one row and two columns, 1 and 2, so a long name may also use the width of the Login
    // button's column.
    grid->addWidget(c.Lbl_UserName, 3, 1, 1, 2);
    c.Chk_RunAtStartUp =
        MakeCheck(QStringLiteral("Chk_RunAtStartUp"), QStringLiteral("Run at StartUp"), page);
    grid->addWidget(c.Chk_RunAtStartUp, 4, 1);
    // Only column 1 stretches: edits take the spare width while captions and the button keep their
    // natural size.
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    auto* row = new QHBoxLayout;
    row->addWidget(schedule);
    row->addStretch(1);
    layout->addLayout(row);
    // A trailing stretch holds the rows at the top of the page when the window is taller than they
    // need.
    layout->addStretch(1);
    return page;
}

QWidget* BuildFoldersTab(WindowControls& c) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("FoldersPage"));
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    c.Frame9 = MakeFrame(QStringLiteral("Frame9"), QStringLiteral("Folders from..."), page);
    auto* frameLayout = new QHBoxLayout(c.Frame9);
    // Index 0 is User and index 1 is Administrator; the buttons are laid out one by one through
    // Button(i).
    c.Opt_GetLocalFolders =
        new OptionButtons(QStringLiteral("Opt_GetLocalFolders"),
                          {QStringLiteral("User"), QStringLiteral("Administrator")}, c.Frame9);
    frameLayout->addWidget(c.Opt_GetLocalFolders->Button(0));
    frameLayout->addWidget(c.Opt_GetLocalFolders->Button(1));
    top->addWidget(c.Frame9);
    c.Chk_GotPHP =
        MakeCheck(QStringLiteral("Chk_GotPHP"), QStringLiteral("Got user folders"), page);
    top->addWidget(c.Chk_GotPHP);
    top->addStretch(1);
    layout->addLayout(top);

    auto* grid = new QGridLayout;
    // Captions and words are parallel arrays read by the same index, and the loop below runs over
    // both of their two entries.
    const char* captions[] = {"Application folder:", "Data folder:"};
    const char* words[] = {"application", "data"};
    for (int i = 0; i < 2; ++i) {
        // Object names come from Indexed with the base name and i, so each folder row gets a name
        // of its own.
        c.Txt_LocalFolder[i] =
            AddEditRow(grid, i, QLatin1String(captions[i]), Indexed("Txt_LocalFolder", i), page);
        // The word the folder chooser puts into its prompt.
        c.Txt_LocalFolder[i]->setProperty("tag", QLatin1String(words[i]));
        c.Cmd_LocateFolder[i] =
            MakeButton(Indexed("Cmd_LocateFolder", i), QStringLiteral("..."), page);
        // A fixed 32-pixel width keeps each chooser button small beside its edit.
        c.Cmd_LocateFolder[i]->setFixedWidth(32);
        grid->addWidget(c.Cmd_LocateFolder[i], i, 2);
    }
    // Rows 2 and 3 follow the two folder rows built by the loop.
    c.Txt_UserFolder =
        AddEditRow(grid, 2, QStringLiteral("User folder:"), QStringLiteral("Txt_UserFolder"), page);
    c.Txt_UserCurrentFolder = AddEditRow(grid, 3, QStringLiteral("User current folder:"),
                                         QStringLiteral("Txt_UserCurrentFolder"), page);
    grid->addWidget(MakeLabel(QStringLiteral("User folder on web site:"), page), 4, 0);
    // The web-site folder is shown in a path label, not an edit, so it is not typed here.
    c.Lbl_UserFolder = MakePathLabel(QStringLiteral("Lbl_UserFolder"), page);
    grid->addWidget(c.Lbl_UserFolder, 4, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    return page;
}

QWidget* BuildNewSeasonTab(WindowControls& c) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("NewSeasonPage"));
    auto* layout = new QVBoxLayout(page);
    c.Frame2 = MakeFrame(QStringLiteral("Frame2"), QStringLiteral("Download which dates"), page);
    auto* frame = new QGridLayout(c.Frame2);
    // Index 0 is New data and index 1 is Data after; the date edit sits on row 1 beside Data
    // after.
    c.Opt_Whichdates =
        new OptionButtons(QStringLiteral("Opt_Whichdates"),
                          {QStringLiteral("New data"), QStringLiteral("Data after")}, c.Frame2);
    c.Txt_AfterDate = MakeEdit(QStringLiteral("Txt_AfterDate"), c.Frame2);
    c.lbl_Help[0] =
        MakeLabel(QStringLiteral("To only download data from the end of last seasons data file"),
                  c.Frame2, Indexed("lbl_Help", 0));
    // Word wrap lets the long help sentence break over lines instead of widening the frame.
    c.lbl_Help[0]->setWordWrap(true);
    frame->addWidget(c.Opt_Whichdates->Button(0), 0, 0);
    frame->addWidget(c.Opt_Whichdates->Button(1), 1, 0);
    frame->addWidget(c.Txt_AfterDate, 1, 1);
    frame->addWidget(c.lbl_Help[0], 2, 0, 1, 3);
    // Column 2 holds nothing in rows 0 and 1, so stretching it pushes the spare width to the
    // right.
    frame->setColumnStretch(2, 1);
    layout->addWidget(c.Frame2);

    auto* grid = new QGridLayout;
    c.Cmd_Admin = MakeButton(QStringLiteral("Cmd_Admin"), QStringLiteral("Admin"), page);
    // Only index 4 of Cmd_DoFile is made here, as the Save button.
    c.Cmd_DoFile[4] = MakeButton(Indexed("Cmd_DoFile", 4), QStringLiteral("Save"), page);
    c.Chk_GotFileList =
        MakeCheck(QStringLiteral("Chk_GotFileList"), QStringLiteral("Got file list"), page);
    c.Cmd_GetFileList = MakeButton(QStringLiteral("Cmd_GetFileList"), QStringLiteral("Get"), page);
    c.Cmd_ClearFiles = MakeButton(QStringLiteral("Cmd_ClearFiles"), QStringLiteral("Clear"), page);
    grid->addWidget(c.Cmd_Admin, 0, 0);
    grid->addWidget(c.Cmd_DoFile[4], 0, 1);
    grid->addWidget(c.Chk_GotFileList, 1, 0);
    grid->addWidget(c.Cmd_GetFileList, 1, 1);
    grid->addWidget(c.Cmd_ClearFiles, 1, 2);
    // Column 3 is empty; stretching it keeps the buttons in columns 0 to 2 at their natural width.
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);
    auto* loaded = new QHBoxLayout;
    loaded->addWidget(MakeLabel(QStringLiteral("File:"), page));
    c.Lbl_LoadedFile = MakePathLabel(QStringLiteral("Lbl_LoadedFile"), page);
    // Selectable by mouse so the loaded file's path can be copied.
    c.Lbl_LoadedFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    loaded->addWidget(c.Lbl_LoadedFile, 1);
    layout->addLayout(loaded);
    layout->addStretch(1);
    return page;
}

QWidget* BuildOptionsTab(WindowControls& c) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("OptionsPage"));
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    c.Chk_DownloadOnly =
        MakeCheck(QStringLiteral("Chk_DownloadOnly"), QStringLiteral("Download only"), page);
    // The help label takes the row's stretch, so the check box keeps its natural width.
    c.lbl_Help[1] = MakeLabel(QStringLiteral("Support mode: download all files for this user"),
                              page, Indexed("lbl_Help", 1));
    top->addWidget(c.Chk_DownloadOnly);
    top->addWidget(c.lbl_Help[1], 1);
    layout->addLayout(top);

    c.Frame_WebDetails =
        MakeFrame(QStringLiteral("Frame_WebDetails"), QStringLiteral("Web details"), page);
    auto* grid = new QGridLayout(c.Frame_WebDetails);
    // Short alias: every web-details row is parented to the frame rather than to the page.
    auto* f = c.Frame_WebDetails;
    c.Txt_ftpServer =
        AddEditRow(grid, 0, QStringLiteral("ftp URL:"), QStringLiteral("Txt_ftpServer"), f);
    c.txt_ftpUserID =
        AddEditRow(grid, 1, QStringLiteral("ftp UserID:"), QStringLiteral("txt_ftpUserID"), f);
    c.Txt_ftpPassword =
        AddEditRow(grid, 2, QStringLiteral("ftp pwd:"), QStringLiteral("Txt_ftpPassword"), f);
    c.Txt_ftpPassword->setEchoMode(QLineEdit::Password);
    c.Txt_httpServer =
        AddEditRow(grid, 3, QStringLiteral("http Server:"), QStringLiteral("Txt_httpServer"), f);
    c.Txt_WebFolder =
        AddEditRow(grid, 4, QStringLiteral("Folder:"), QStringLiteral("Txt_WebFolder"), f);
    c.Chk_GotSecure = MakeCheck(QStringLiteral("Chk_GotSecure"), QStringLiteral("Got Secure"), f);
    c.Cmd_GetCFG = MakeButton(QStringLiteral("Cmd_GetCFG"), QStringLiteral("Get"), f);
    grid->addWidget(c.Chk_GotSecure, 5, 1);
    grid->addWidget(c.Cmd_GetCFG, 5, 2);
    grid->setColumnStretch(1, 1);
    layout->addWidget(c.Frame_WebDetails);
    // The rate-limit and alert-age rows come from their own builders and sit below the frame.
    layout->addLayout(MakeLimitRateRow(page));
    layout->addLayout(MakeAlertAgeRow(page));
    layout->addStretch(1);
    return page;
}

} // namespace quorvel
