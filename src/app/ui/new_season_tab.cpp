// The page "New Season" of the tab strip.

#include "app/ui/window_controls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quorvel {

// Builds the "New Season" page and stores each control it creates in c. saveButton is made
// elsewhere and only placed in the grid here.
QWidget* BuildNewSeasonTab(WindowControls& c, QWidget* saveButton) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("NewSeasonPage"));
    auto* layout = new QVBoxLayout(page);
    c.Frame2 = MakeFrame(QStringLiteral("Frame2"), QStringLiteral("Download which dates"), page);
    // The grid is installed on Frame2, so the frame lays out and owns its rows.
    auto* frame = new QGridLayout(c.Frame2);
    c.Opt_Whichdates =
        new OptionButtons(QStringLiteral("Opt_Whichdates"),
                          {QStringLiteral("New data"), QStringLiteral("Data after")}, c.Frame2);
    c.Txt_AfterDate = MakeEdit(QStringLiteral("Txt_AfterDate"), c.Frame2);
    auto* help =
        MakeLabel(QStringLiteral("To only download data from the end of last seasons data file"),
                  c.Frame2, Indexed("lbl_Help", 0));
    help->setWordWrap(true);
    // Each option button gets its own cell, so the "Data after" button sits in row 1 beside the
    // date field.
    frame->addWidget(c.Opt_Whichdates->Button(0), 0, 0);
    frame->addWidget(c.Opt_Whichdates->Button(1), 1, 0);
    frame->addWidget(c.Txt_AfterDate, 1, 1);
    // The help text spans three columns so its wrapped lines are not squeezed into the first
    // column.
    frame->addWidget(help, 2, 0, 1, 3);
    // The empty third column takes the spare width, which keeps the buttons and the date field at
    // their natural size on the left.
    frame->setColumnStretch(2, 1);
    layout->addWidget(c.Frame2);

    auto* grid = new QGridLayout;
    c.Cmd_Admin = MakeButton(QStringLiteral("Cmd_Admin"), QStringLiteral("Admin"), page);
    c.Chk_GotFileList =
        MakeCheck(QStringLiteral("Chk_GotFileList"), QStringLiteral("Got file list"), page);
    c.Cmd_GetFileList = MakeButton(QStringLiteral("Cmd_GetFileList"), QStringLiteral("Get"), page);
    c.Cmd_ClearFiles = MakeButton(QStringLiteral("Cmd_ClearFiles"), QStringLiteral("Clear"), page);
    grid->addWidget(c.Cmd_Admin, 0, 0);
    grid->addWidget(saveButton, 0, 1);
    grid->addWidget(c.Chk_GotFileList, 1, 0);
    grid->addWidget(c.Cmd_GetFileList, 1, 1);
    grid->addWidget(c.Cmd_ClearFiles, 1, 2);
    // The same trick in column 3 keeps the three command buttons packed to the left.
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);
    auto* loaded = new QHBoxLayout;
    loaded->addWidget(MakeLabel(QStringLiteral("File:"), page));
    c.Lbl_LoadedFile = MakePathLabel(QStringLiteral("Lbl_LoadedFile"), page);
    // The path can be selected with the mouse for copying but cannot be edited.
    c.Lbl_LoadedFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    loaded->addWidget(c.Lbl_LoadedFile, 1);
    layout->addLayout(loaded);
    // The trailing stretch pushes all rows to the top of the page.
    layout->addStretch(1);
    return page;
}

} // namespace quorvel
