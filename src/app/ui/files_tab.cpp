// The "Files" page: the editor of the selected file record.

#include "app/ui/route_view.h"
#include "app/ui/window_controls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// Every row of the two location frames has this height, so that the rows of
// "Admin PC" and "User PC" stand level and the route lines run straight.
constexpr int kLocationRowHeight = 24;

// One list of five captions, built on the first call and shared by both location frames, so that a
// button's index means the same place in "Admin PC" and "User PC"; the frames' five grid rows
// follow this order.
const QStringList& LocationCaptions() {
    static const QStringList captions = {
        QStringLiteral("Application folder"), QStringLiteral("Data folder"),
        QStringLiteral("User folder"), QStringLiteral("User season folder"),
        QStringLiteral("Other:")};
    return captions;
}

// Builds two grid rows and stores each control's pointer in c. Row 0 holds the name edit in column
// 1 and the checks with the format combo across columns 2 and 3. Row 1 holds the file edit across
// columns 1 and 2 and the two buttons in column 3. Column 1 takes the spare width.
QLayout* BuildNameRows(RecordControls& c, QWidget* page) {
    auto* grid = new QGridLayout;
    grid->addWidget(MakeLabel(QStringLiteral("Name:"), page), 0, 0);
    c.Txt_Name = MakeEdit(QStringLiteral("Txt_Name"), page);
    grid->addWidget(c.Txt_Name, 0, 1);
    c.Chk_Active = MakeCheck(QStringLiteral("Chk_Active"), QStringLiteral("Active"), page);
    c.Chk_Zip = MakeCheck(QStringLiteral("Chk_Zip"), QStringLiteral("Zip"), page);
    auto* checks = new QHBoxLayout;
    checks->addWidget(c.Chk_Active);
    checks->addWidget(c.Chk_Zip);
    checks->addWidget(MakeLabel(QStringLiteral("Format:"), page));
    // The combo is made here rather than through a Make helper, so its object name is set by hand;
    // the minimum width keeps it from shrinking below 110 pixels in the row.
    c.Cmb_TypeID = new QComboBox(page);
    c.Cmb_TypeID->setObjectName(QStringLiteral("Cmb_TypeID"));
    c.Cmb_TypeID->setMinimumWidth(110);
    checks->addWidget(c.Cmb_TypeID);
    grid->addLayout(checks, 0, 2, 1, 2);
    grid->addWidget(MakeLabel(QStringLiteral("File:"), page), 1, 0);
    c.Txt_FileName = MakeEdit(QStringLiteral("Txt_FileName"), page);
    grid->addWidget(c.Txt_FileName, 1, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    c.Cmd_LocateFile = MakeButton(QStringLiteral("Cmd_LocateFile"), QStringLiteral("..."), page);
    c.Cmd_LocateFile->setFixedWidth(32);
    c.Cmd_EditFile = MakeButton(QStringLiteral("Cmd_EditFile"), QStringLiteral("Edit"), page);
    buttons->addWidget(c.Cmd_LocateFile);
    buttons->addWidget(c.Cmd_EditFile);
    grid->addLayout(buttons, 1, 3);
    grid->setColumnStretch(1, 1);
    return grid;
}

// The download rules and the two dates share one grid. The four options fill a two-by-two block in
// columns 0 and 1, and the dates take columns 2 and 3.
QGroupBox* BuildDownloadFrame(RecordControls& c, QWidget* page) {
    c.Frame_Download =
        MakeFrame(QStringLiteral("Frame_Download"), QStringLiteral("Download"), page);
    c.Opt_Download = new OptionButtons(QStringLiteral("Opt_Download"),
                                       {QStringLiteral("Never"), QStringLiteral("Always"),
                                        QStringLiteral("Once"), QStringLiteral("Date")},
                                       c.Frame_Download);
    auto* grid = new QGridLayout(c.Frame_Download);
    // i % 2 picks the row and i / 2 the column: Never at (0,0), Always at (1,0), Once at (0,1),
    // Date at (1,1).
    for (int i = 0; i < 4; ++i)
        grid->addWidget(c.Opt_Download->Button(i), i % 2, i / 2);
    c.Txt_FileDate = MakeEdit(QStringLiteral("Txt_FileDate"), c.Frame_Download);
    c.Txt_FileDateLocal = MakeEdit(QStringLiteral("Txt_FileDateLocal"), c.Frame_Download);
    c.Txt_FileDate->setToolTip(QStringLiteral("Date of the file at the web site"));
    c.Txt_FileDateLocal->setToolTip(QStringLiteral("Date of the copy on this PC"));
    // Each date beside its pair of rules: the frame stays three rows high.
    for (auto* date : {c.Txt_FileDate, c.Txt_FileDateLocal})
        date->setMinimumWidth(120);
    // "List:" takes row 0 beside Never and Once; "Local:" takes row 1 beside Always and Date.
    grid->addWidget(MakeLabel(QStringLiteral("List:"), c.Frame_Download), 0, 2);
    grid->addWidget(c.Txt_FileDate, 0, 3);
    grid->addWidget(MakeLabel(QStringLiteral("Local:"), c.Frame_Download), 1, 2);
    grid->addWidget(c.Txt_FileDateLocal, 1, 3);
    return c.Frame_Download;
}

// Writes the new frame and its option group through the references into the caller's fields, then
// returns the frame. The buttons stack in caption order, and the closing stretch holds them at the
// top, so frames with two or three options start level in one row.
QGroupBox* BuildRadioFrame(QGroupBox*& frame, OptionButtons*& group, const QString& frameName,
                           const QString& caption, const QString& groupName,
                           const QStringList& captions, QWidget* page) {
    frame = MakeFrame(frameName, caption, page);
    group = new OptionButtons(groupName, captions, frame);
    auto* layout = new QVBoxLayout(frame);
    for (int i = 0; i < group->Count(); ++i)
        layout->addWidget(group->Button(i));
    layout->addStretch(1);
    return frame;
}

// Four frames side by side: download, then upload with three options, then the two-option "Which
// data" and "File list from..." frames. The trailing stretch keeps each frame at its natural
// width, packed to the left.
QLayout* BuildRuleRow(RecordControls& c, QWidget* page) {
    auto* row = new QHBoxLayout;
    row->addWidget(BuildDownloadFrame(c, page));
    row->addWidget(BuildRadioFrame(
        c.Frame_Upload, c.Opt_Upload, QStringLiteral("Frame_Upload"), QStringLiteral("Upload"),
        QStringLiteral("Opt_Upload"),
        {QStringLiteral("Never"), QStringLiteral("Always"), QStringLiteral("Once")}, page));
    row->addWidget(
        BuildRadioFrame(c.Frame_MethodID, c.Opt_MethodID, QStringLiteral("Frame_MethodID"),
                        QStringLiteral("Which data"), QStringLiteral("Opt_MethodID"),
                        {QStringLiteral("Complete file"), QStringLiteral("Only new data")}, page));
    row->addWidget(
        BuildRadioFrame(c.Frame_Files, c.Opt_GetFileList, QStringLiteral("Frame_Files"),
                        QStringLiteral("File list from..."), QStringLiteral("Opt_GetFileList"),
                        {QStringLiteral("User"), QStringLiteral("Administrator")}, page));
    row->addStretch(1);
    return row;
}

// Each of the five rows is at least kLocationRowHeight high, with 2 pixels between rows, so the
// rows repeat every 26 pixels. Row 3 therefore starts 78 pixels below row 0 in both frames.
QGridLayout* LocationGrid(QGroupBox* frame) {
    auto* grid = new QGridLayout(frame);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < 5; ++i)
        grid->setRowMinimumHeight(i, kLocationRowHeight);
    return grid;
}

// Places the admin frame, the 90-pixel route view and the user frame in one row with no spacing,
// so the route view touches both frames. Each option button is fixed to the row height, so no grid
// row grows past 24 pixels.
QLayout* BuildLocationRow(RecordControls& c, QWidget* page) {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    c.Frame_AdminLocationID =
        MakeFrame(QStringLiteral("Frame_AdminLocationID"), QStringLiteral("Admin PC"), page);
    c.Opt_AdminLocationID = new OptionButtons(QStringLiteral("Opt_AdminLocationID"),
                                              LocationCaptions(), c.Frame_AdminLocationID);
    auto* admin = LocationGrid(c.Frame_AdminLocationID);
    for (int i = 0; i < 5; ++i) {
        c.Opt_AdminLocationID->Button(i)->setFixedHeight(kLocationRowHeight);
        admin->addWidget(c.Opt_AdminLocationID->Button(i), i, 0);
    }

    // This route view is a child of the page and sits in the row between the two frames.
    c.Pic_Route[0] = new RouteView(Indexed("Pic_Route", 0), page);
    c.Pic_Route[0]->setFixedWidth(90);

    c.Frame_UserLocationID =
        MakeFrame(QStringLiteral("Frame_UserLocationID"), QStringLiteral("User PC"), page);
    c.Opt_UserLocationID = new OptionButtons(QStringLiteral("Opt_UserLocationID"),
                                             LocationCaptions(), c.Frame_UserLocationID);
    auto* user = LocationGrid(c.Frame_UserLocationID);
    // Room on the left of the buttons where the route lines come in.
    user->setContentsMargins(28, user->contentsMargins().top(), user->contentsMargins().right(),
                             user->contentsMargins().bottom());
    for (int i = 0; i < 5; ++i) {
        c.Opt_UserLocationID->Button(i)->setFixedHeight(kLocationRowHeight);
        user->addWidget(c.Opt_UserLocationID->Button(i), i, 0);
    }
    // Rows 0 to 3 get a read-only folder label in column 1. Row 4, "Other:", gets the editable
    // Txt_Folder instead, 22 pixels high so that it stays inside the 24-pixel row.
    for (int i = 0; i < 4; ++i) {
        c.lbl_UserLocationFolder[i] =
            MakePathLabel(Indexed("lbl_UserLocationFolder", i), c.Frame_UserLocationID);
        c.lbl_UserLocationFolder[i]->setMinimumWidth(120);
        user->addWidget(c.lbl_UserLocationFolder[i], i, 1);
    }
    c.Txt_Folder = MakeEdit(QStringLiteral("Txt_Folder"), c.Frame_UserLocationID);
    c.Txt_Folder->setFixedHeight(kLocationRowHeight - 2);
    user->addWidget(c.Txt_Folder, 4, 1);
    user->setColumnStretch(1, 1);
    // The second route view is a child of the user frame but is not added to its grid, so the
    // layout neither places nor sizes it.
    c.Pic_Route[1] = new RouteView(Indexed("Pic_Route", 1), c.Frame_UserLocationID);

    row->addWidget(c.Frame_AdminLocationID);
    row->addWidget(c.Pic_Route[0]);
    // Stretch factor 1 gives all spare width to the user frame; the admin frame and the route view
    // keep their widths.
    row->addWidget(c.Frame_UserLocationID, 1);
    return row;
}

// Row 0 is this PC and row 1 the web site, the same order as sides 0 and 1 of the record's full
// filename. Each row holds the caption, the full path, the status, the last date and a "Show"
// check.
QLayout* BuildFileStatusRows(RecordControls& c, QWidget* page) {
    auto* grid = new QGridLayout;
    const char* sides[] = {"This PC:", "Web site:"};
    for (int i = 0; i < 2; ++i) {
        grid->addWidget(MakeLabel(QLatin1String(sides[i]), page), i, 0);
        c.Lbl_FullFilename[i] = MakePathLabel(Indexed("Lbl_FullFilename", i), page);
        c.Lbl_FullFilename[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        c.Lbl_FullFilename[i]->setMinimumWidth(200);
        // The status label starts without text and gets its object name from the third argument.
        c.Lbl_FileStatus[i] = MakeLabel(QString(), page, Indexed("Lbl_FileStatus", i));
        // Auto-fill paints the label's palette background, so a background colour set on the
        // status is visible.
        c.Lbl_FileStatus[i]->setAutoFillBackground(true);
        c.Lbl_FileStatus[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A fixed size keeps the status column at 90 pixels whatever text it shows, so the date
        // and check columns do not shift.
        c.Lbl_FileStatus[i]->setFixedSize(90, c.Lbl_FileStatus[i]->sizeHint().height());
        c.Lbl_LastDate[i] = MakePathLabel(Indexed("Lbl_LastDate", i), page);
        c.Lbl_LastDate[i]->setMinimumWidth(150);
        c.chk_ShowDate[i] = MakeCheck(Indexed("chk_ShowDate", i), QStringLiteral("Show"), page);
        grid->addWidget(c.Lbl_FullFilename[i], i, 1);
        grid->addWidget(c.Lbl_FileStatus[i], i, 2);
        grid->addWidget(c.Lbl_LastDate[i], i, 3);
        grid->addWidget(c.chk_ShowDate[i], i, 4);
    }
    grid->setColumnStretch(1, 1);
    // The labels never ask for room by their text, so the grid keeps theirs.
    grid->setColumnMinimumWidth(1, 200);
    grid->setColumnMinimumWidth(3, 150);
    return grid;
}

} // namespace

// Stacks the four parts from top to bottom and fills c with every control's pointer. The final
// stretch takes any extra height below the parts, so the rows keep their spacing. The page is
// returned without a parent, so it belongs to whatever the caller puts it in.
QWidget* BuildFilesTab(RecordControls& c) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("FilesPage"));
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(BuildNameRows(c, page));
    layout->addLayout(BuildRuleRow(c, page));
    layout->addLayout(BuildLocationRow(c, page));
    layout->addLayout(BuildFileStatusRows(c, page));
    layout->addStretch(1);
    return page;
}

} // namespace quorvel
