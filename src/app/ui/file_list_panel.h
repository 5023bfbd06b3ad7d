#pragma once
// The file list panel: the list box of the entries with "New", the arrows and
// "Delete" below it, "Save" (Cmd_DoFile(4), placed on "New Season"), the File
// menu and its recent lists, and drops of files from the file manager onto the
// list. It owns these controls; the list is the client's.
//
// The selection walk: the panel hands every selection to the client
// (Client::Select) and follows the client's current entry, so that a run's
// walk shows the entries it takes. A run of many small files takes entries
// faster than the window is drawn: the list then follows at the drawing's
// pace, and shows the last entry taken before a box and when the run ends.
// SelectionChanged tells the window that the user chose another entry: the
// shown record's edits go back into their record before the next record is
// shown. The record editor and the unsaved list's questions are the window's;
// the panel asks it through its public procedures.

#include "app/control_states.h"
#include "support/ui/hint_list.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QObject>
#include <QPushButton>
#include <QTimer>

#include <array>

namespace quorvel {

class Client;
class frm_WebDataClient;

class FileListPanel : public QObject {
    Q_OBJECT
public:
    FileListPanel(Client& client, frm_WebDataClient& window);

    // The list with its buttons, beside the editor.
    QWidget* Column() const { return column_; }
    // "Save", placed on "New Season".
    QPushButton* SaveButton() const { return Cmd_DoFile[4]; }
    // The File menu, placed first on the menu bar.
    QMenu* FileMenu() const { return menu_; }

    // The entry the list highlights, -1 for none.
    int SelectedRow() const;
    // The box shows the client's list; the first entry is selected.
    void LoadFilesListBox();
    // Empties the box without a selection walk.
    void Clear();
    // A new entry's name before the selected one (or last), selected without
    // a selection walk.
    void AddEntry(const QString& name);
    // The shown entry's new name.
    void RenameSelected(const QString& name);
    void ApplyStates(const ControlStates& states, bool listFromUser);
    // An edit makes "Save" available at once.
    void EnableSave() { Cmd_DoFile[4]->setEnabled(true); }
    void ConfigureRecentFiles(bool listFromUser);

    // The list buttons Cmd_DoFile(0) to Cmd_DoFile(4), and the menus.
    void DoFile(int index);
    void mnu_File_Click(int index);
    void mnu_RecentFile_Click(int index);

    // Shows at once the entry a run took last, when the pace held it back: a
    // box about the file, or the end of the run. True when another entry was
    // shown (the record editor then showed it with its status rows).
    bool ShowTakenEntry();

Q_SIGNALS:
    // The user chose another entry (not while the panel fills the box).
    void SelectionChanged();
    // "New" added entries: the editor's page shows them.
    void EntriesAdded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildColumn();
    void BuildMenu();
    void ConnectHandlers();
    void MoveEntry(int index, int row);
    void DeleteEntry(int row);
    void Follow(int index);

    Client& client_;
    frm_WebDataClient& window_;
    bool loading_ = false; // the panel fills the box; no selection walk
    QWidget* column_ = nullptr;
    QMenu* menu_ = nullptr;
    HintList* Lst_Files = nullptr;            // says what to do while it is empty
    std::array<QPushButton*, 5> Cmd_DoFile{}; // 4 "Save" stands on "New Season"
    std::array<QAction*, 5> mnu_File{};       // New, Open, Save As, separator, Exit
    QAction* mnu_SaveList = nullptr;          // Save: the list to its own file
    std::array<QAction*, 6> mnu_RecentFile{}; // 0 is the separator above the entries
    // A run's walk is followed at the pace the window is drawn.
    QTimer followTimer_;
    QElapsedTimer sinceFollowed_;
    int takenEntry_ = -1; // the entry waiting for its turn, -1 for none
};

} // namespace quorvel
