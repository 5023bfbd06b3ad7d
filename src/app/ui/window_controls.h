#pragma once
// The controls the window itself still holds (the "New Season" page, the
// splitters and the Help menu), by their described names.
// BuildWindowControls builds them once and places beside them the widgets the
// panels (AccountPanel, FileListPanel, RecordPanel, SchedulePanel, RunPanel) built and own
// themselves: a new panel adds its widget to PanelWidgets and is placed here.

#include "app/ui/option_buttons.h"
#include "support/ui/hint_list.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <array>

class QMainWindow;
class QMenu;
class QSplitter;

namespace quorvel {

class RouteView;

// The "Files" page: the record editor's fields (RecordPanel's).
struct RecordControls {
    QLineEdit* Txt_Name = nullptr;
    QLineEdit* Txt_FileName = nullptr;
    QPushButton* Cmd_LocateFile = nullptr;
    QPushButton* Cmd_EditFile = nullptr;
    QCheckBox* Chk_Active = nullptr;
    QCheckBox* Chk_Zip = nullptr;
    QComboBox* Cmb_TypeID = nullptr;
    QGroupBox* Frame_Upload = nullptr;
    OptionButtons* Opt_Upload = nullptr;
    QGroupBox* Frame_Download = nullptr;
    OptionButtons* Opt_Download = nullptr;
    QLineEdit* Txt_FileDate = nullptr;
    QLineEdit* Txt_FileDateLocal = nullptr;
    QGroupBox* Frame_MethodID = nullptr;
    OptionButtons* Opt_MethodID = nullptr;
    QGroupBox* Frame_AdminLocationID = nullptr;
    OptionButtons* Opt_AdminLocationID = nullptr;
    QGroupBox* Frame_UserLocationID = nullptr;
    OptionButtons* Opt_UserLocationID = nullptr;
    QLineEdit* Txt_Folder = nullptr;
    std::array<QLabel*, 4> lbl_UserLocationFolder{};
    std::array<RouteView*, 2> Pic_Route{};
    std::array<QLabel*, 2> Lbl_FullFilename{};
    std::array<QLabel*, 2> Lbl_FileStatus{};
    std::array<QLabel*, 2> Lbl_LastDate{};
    std::array<QCheckBox*, 2> chk_ShowDate{};
    QGroupBox* Frame_Files = nullptr;
    OptionButtons* Opt_GetFileList = nullptr;
};

struct WindowControls {
    QSplitter* Spl_Window = nullptr; // the editor and list above, runs and trace below
    QTabWidget* SSTab1 = nullptr;

    // "New Season"
    QGroupBox* Frame2 = nullptr;
    OptionButtons* Opt_Whichdates = nullptr;
    QLineEdit* Txt_AfterDate = nullptr;
    QPushButton* Cmd_Admin = nullptr;
    QCheckBox* Chk_GotFileList = nullptr;
    QPushButton* Cmd_GetFileList = nullptr;
    QPushButton* Cmd_ClearFiles = nullptr;
    QLabel* Lbl_LoadedFile = nullptr;

    // Menus
    std::array<QAction*, 2> mnu_Help{}; // Contents, About
};

// What the panels built themselves, for the window to place.
struct PanelWidgets {
    QWidget* mainPage = nullptr; // the account panel's pages
    QWidget* foldersPage = nullptr;
    QWidget* optionsPage = nullptr;
    QWidget* filesPage = nullptr;  // the record panel's page
    QWidget* fileList = nullptr;   // the file list panel's list column
    QWidget* saveButton = nullptr; // its "Save", on "New Season"
    QMenu* fileMenu = nullptr;     // its File menu
    QWidget* runRow = nullptr;     // the run buttons and progress bars
    QWidget* status = nullptr;     // the status line below them
    QWidget* trace = nullptr;      // the trace switches and pane
};

// Creates every control inside window (central widget and menu bar) and
// places the panels' own.
void BuildWindowControls(QMainWindow* window, WindowControls& c, const PanelWidgets& panels);

// Builders of the pages of SSTab1 the window still holds.
QWidget* BuildFilesTab(RecordControls& c);
QWidget* BuildNewSeasonTab(WindowControls& c, QWidget* saveButton);

// Small makers that give each control its described name.
QLabel* MakeLabel(const QString& caption, QWidget* parent, const QString& name = {});
// A label for paths and messages of any length: it takes the room the layout
// gives it and never widens the window.
QLabel* MakePathLabel(const QString& name, QWidget* parent);
QLineEdit* MakeEdit(const QString& name, QWidget* parent);
QPushButton* MakeButton(const QString& name, const QString& caption, QWidget* parent);
QCheckBox* MakeCheck(const QString& name, const QString& caption, QWidget* parent);
QGroupBox* MakeFrame(const QString& name, const QString& caption, QWidget* parent);
QString Indexed(const char* name, int index);

} // namespace quorvel
