/*
 * Builds the file list column and the File menu, keeps the list widget in step with the client's
 * FileList, and routes the buttons, the Delete key, the menu entries and drops to the window's
 * record and list operations. The buttons store the shown record before the list changes and give
 * up if that store fails. loading_ silences SelectionChanged while the panel changes rows itself,
 * but the row-change link to client_.Select stays live. During a run, Follow and a single-shot
 * timer follow the client's CurrentChanged and limit how often the shown row moves.
 */
#include "app/ui/file_list_panel.h"
#include "app/ui/dropped_files.h"

#include "app/client.h"
#include "app/run/run_engine.h"
#include "app/ui/frm_web_data_client.h"
#include "app/ui/paint_throttle.h"
#include "app/ui/window_controls.h"
#include "support/paths.h"
#include "support/ports.h"
#include "support/ui/list_ops.h"
#include "support/ui/status_label.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

namespace quorvel {

namespace {

// Open and Save As both use this; its first filter shows only names that start with "file" and end
// with ".txt".
const QString kListFilter = QStringLiteral("files.txt (file*.txt);;All files (*)");

// A file name shown as a menu caption: "&" would mark a shortcut letter.
QString MenuCaption(const QString& text) {
    // Doubles each ampersand: "A&B.txt" becomes "A&&B.txt", which the menu shows as "A&B.txt" with
    // no shortcut letter.
    QString caption = text;
    return caption.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// What an empty file list tells the user to do next.
QString EmptyListHint(bool listFromUser) {
    // The hint depends on where the list comes from: the user, who adds files with New, or the
    // site, which needs a login.
    if (listFromUser)
        return QStringLiteral("No data files in this list yet.\n\nPress New to choose them, "
                              "or drag them here from your file manager.");
    return QStringLiteral("No file list yet.\n\nLog in on the Main tab to get the list kept "
                          "for you at the web site, or choose \"File list from... User\" on the "
                          "Files tab to make your own.");
}

} // namespace

FileListPanel::FileListPanel(Client& client, frm_WebDataClient& window)
    : client_(client), window_(window) {
    // The column comes before the menu, and both come before ConnectHandlers, which connects to
    // the widgets and actions they create.
    BuildColumn();
    BuildMenu();
    ConnectHandlers();
}

void FileListPanel::BuildColumn() {
    column_ = new QWidget;
    auto* layout = new QVBoxLayout(column_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MakeLabel(QStringLiteral("Files"), column_));
    Lst_Files = new HintList(column_);
    Lst_Files->setObjectName(QStringLiteral("Lst_Files"));
    Lst_Files->setMinimumWidth(170);
    // One line of text each: the view need not measure every entry to place one.
    Lst_Files->setUniformItemSizes(true);
    // The highlight goes into both Window and Base, because a list view paints its item area with
    // Base.
    Lst_Files->setAutoFillBackground(true);
    QPalette palette = Lst_Files->palette();
    palette.setColor(QPalette::Window, kStatusHighlight);
    palette.setColor(QPalette::Base, kStatusHighlight);
    Lst_Files->setPalette(palette);
    // Drops are taken on the viewport, where drag events arrive, and this panel's eventFilter
    // answers them instead of the list.
    Lst_Files->setAcceptDrops(true);
    Lst_Files->viewport()->setAcceptDrops(true);
    Lst_Files->viewport()->installEventFilter(this);
    layout->addWidget(Lst_Files, 1);

    auto* buttons = new QHBoxLayout;
    Cmd_DoFile[kFileNew] = MakeButton(Indexed("Cmd_DoFile", 0), QStringLiteral("New"), column_);
    Cmd_DoFile[kFileDelete] =
        MakeButton(Indexed("Cmd_DoFile", 3), QStringLiteral("Delete"), column_);
    const std::pair<int, QStyle::StandardPixmap> arrows[] = {{kFileMoveUp, QStyle::SP_ArrowUp},
                                                             {kFileMoveDown, QStyle::SP_ArrowDown}};
    for (const auto& [i, icon] : arrows) {
        Cmd_DoFile[i] = MakeButton(Indexed("Cmd_DoFile", i), QString(), column_);
        Cmd_DoFile[i]->setIcon(column_->style()->standardIcon(icon));
        Cmd_DoFile[i]->setToolTip(i == kFileMoveUp ? QStringLiteral("Move the selected file up")
                                                   : QStringLiteral("Move the selected file down"));
        // The arrows need no more room than their pictures: the list may be narrow.
        Cmd_DoFile[i]->setMaximumWidth(Cmd_DoFile[i]->sizeHint().height() + 8);
    }
    // New and Delete stretch to share the row, while the arrows get stretch 0 and keep their small
    // width.
    for (int i = 0; i < 4; ++i)
        buttons->addWidget(Cmd_DoFile[i], i == kFileMoveUp || i == kFileMoveDown ? 0 : 1);
    layout->addLayout(buttons);
    // Save is made without a parent and is not put in the column's layout; in DoFile it does
    // nothing beyond the record store at the top.
    Cmd_DoFile[kFileSave] = MakeButton(Indexed("Cmd_DoFile", 4), QStringLiteral("Save"), nullptr);
}

void FileListPanel::BuildMenu() {
    menu_ = new QMenu(QStringLiteral("&File"), &window_);
    menu_->setObjectName(QStringLiteral("mnu_FileMenu"));
    // Index 3 is the separator above Exit, and its key is empty.
    const char* captions[] = {"&New...", "&Open...", "Save &As...", "-", "E&xit"};
    const QKeySequence keys[] = {QKeySequence::New, QKeySequence::Open, QKeySequence::SaveAs,
                                 QKeySequence(), QKeySequence::Quit};
    for (int i = 0; i < 5; ++i) {
        // The separator is drawn as a line; its "-" caption would show beside it.
        auto* action = new QAction(i == 3 ? QString() : QLatin1String(captions[i]), &window_);
        action->setSeparator(i == 3);
        action->setObjectName(Indexed("mnu_File", i));
        action->setShortcut(keys[i]);
        mnu_File[i] = action;
    }
    mnu_SaveList = new QAction(QStringLiteral("&Save"), &window_);
    mnu_SaveList->setObjectName(QStringLiteral("mnu_SaveList"));
    mnu_SaveList->setShortcut(QKeySequence::Save);
    // Save sits between Open and Save As on the menu, so the menu order differs from mnu_File's
    // indices.
    menu_->addActions(
        {mnu_File[0], mnu_File[1], mnu_SaveList, mnu_File[2], mnu_File[3], mnu_File[4]});
    for (int i = 0; i < 6; ++i) {
        // Entry 0 is the separator before the recent files and the others are numbered; all stay
        // hidden until ConfigureRecentFiles shows the ones in use.
        auto* action = new QAction(i == 0 ? QString() : QString::number(i), &window_);
        action->setSeparator(i == 0);
        action->setObjectName(Indexed("mnu_RecentFile", i));
        action->setVisible(false);
        // Above Exit, as file managers and editors place them.
        menu_->insertAction(mnu_File[3], action);
        mnu_RecentFile[i] = action;
    }
}

void FileListPanel::ConnectHandlers() {
    for (int i = 0; i < 5; ++i)
        connect(Cmd_DoFile[i], &QPushButton::clicked, this, [this, i] { DoFile(i); });
    // The Delete key on the list does what the "Delete" button does, when it may.
    auto* remove =
        new QShortcut(QKeySequence::Delete, Lst_Files, nullptr, nullptr, Qt::WidgetShortcut);
    connect(remove, &QShortcut::activated, this, [this] {
        // The button's enabled state, which ApplyStates sets, decides here, so the key never
        // deletes when the button could not.
        if (Cmd_DoFile[kFileDelete]->isEnabled()) DoFile(kFileDelete);
    });
    for (int i = 0; i < 5; ++i)
        connect(mnu_File[i], &QAction::triggered, this, [this, i] { mnu_File_Click(i); });
    // Recent entries are connected from 1, because entry 0 is the separator.
    for (int i = 1; i <= RecentFiles::kEntries; ++i)
        connect(mnu_RecentFile[i], &QAction::triggered, this,
                [this, i] { mnu_RecentFile_Click(i); });
    connect(mnu_SaveList, &QAction::triggered, this, [this] { window_.SaveListNow(); });

    connect(&client_, &Client::CurrentChanged, this, [this](int index) { Follow(index); });
    // Single shot: one pending wait shows the latest taken entry once and then stops.
    followTimer_.setSingleShot(true);
    connect(&followTimer_, &QTimer::timeout, this, [this] { ShowTakenEntry(); });
    // The record shown follows what the list highlights: a click on the empty
    // part of the list or a Ctrl+click clears the selection without moving the
    // current row, and Ctrl+arrow moves the current row alone. The shown
    // record's edits are stored before the client takes the new entry.
    const auto selection = [this] {
        if (!loading_) Q_EMIT SelectionChanged();
    };
    connect(Lst_Files, &QListWidget::currentRowChanged, this, selection);
    connect(Lst_Files, &QListWidget::itemSelectionChanged, this, selection);
    // This link is not gated by loading_, so every current-row change reaches the client, the
    // panel's own changes included.
    connect(Lst_Files, &QListWidget::currentRowChanged, this,
            [this](int row) { client_.Select(row); });
}

// The walk of a run: the entry it takes is shown, but not more often than the
// window is drawn. Showing an entry stores and shows a whole record and its
// files' status; for entries nobody could see that was most of the window's
// share of a run. The client's record is the run's either way.
void FileListPanel::Follow(int index) {
    // A negative index is ignored and leaves any entry that is already waiting in place.
    if (index < 0) return;
    takenEntry_ = index;
    // Before anything has been shown, the wait counts as already over, so the first entry shows at
    // once.
    const qint64 since =
        sinceFollowed_.isValid() ? sinceFollowed_.elapsed() : PaintThrottle::kPaintMs;
    // Worked case: if an entry was shown 10 ms ago during a run, the timer starts for kPaintMs
    // minus 10 ms. Entries arriving in that time only replace takenEntry_, so the last one is
    // shown when the timer fires. Outside a run, every entry shows at once.
    if (client_.Engine().IsBusy() && since < PaintThrottle::kPaintMs) {
        if (!followTimer_.isActive())
            followTimer_.start(static_cast<int>(PaintThrottle::kPaintMs - since));
        return;
    }
    ShowTakenEntry();
}

bool FileListPanel::ShowTakenEntry() {
    // The timer is stopped because a direct call can come before it fires, and the waiting entry
    // is taken so that it is shown at most once.
    followTimer_.stop();
    const int index = std::exchange(takenEntry_, -1);
    if (index < 0) return false;
    // The clock restarts even when the row is already current, so the throttle counts from every
    // entry taken.
    sinceFollowed_.start();
    if (SelectedRow() == index) return false;
    // Moving the current row emits currentRowChanged, which selects the entry in the client and,
    // unless loading_ is set, emits SelectionChanged.
    Lst_Files->setCurrentRow(index);
    return true;
}

int FileListPanel::SelectedRow() const {
    return ListSelectedRow(Lst_Files);
}

// Rebuilds the list from the client's records in their order and selects the first. loading_ is
// not raised here, so the clearing and the first row's selection both reach the selection
// handlers.
void FileListPanel::LoadFilesListBox() {
    Lst_Files->clear();
    QStringList names;
    const FileList& files = client_.Files();
    names.reserve(files.Count());
    for (const FileRecord& record : files.Records())
        names << record.Name;
    Lst_Files->addItems(names);
    if (Lst_Files->count() > 0) Lst_Files->setCurrentRow(0);
}

void FileListPanel::Clear() {
    // Empties only the widget: the client's list is not touched, and SelectionChanged stays quiet.
    const bool loading = std::exchange(loading_, true);
    Lst_Files->clear();
    loading_ = loading;
}

void FileListPanel::AddEntry(const QString& name) {
    const bool loading = std::exchange(loading_, true);
    ListAddItem(Lst_Files, name, 0);
    loading_ = loading;
}

void FileListPanel::RenameSelected(const QString& name) {
    // With no selected row, item returns null and nothing is renamed.
    if (auto* item = Lst_Files->item(SelectedRow())) item->setText(name);
}

void FileListPanel::ApplyStates(const ControlStates& s, bool listFromUser) {
    Lst_Files->setEnabled(s.fileList);
    Lst_Files->SetEmptyHint(EmptyListHint(listFromUser));
    // Exit, mnu_File[4], is left out, so it stays shown and enabled in every state.
    for (QAction* entry : {mnu_File[0], mnu_File[1], mnu_File[2], mnu_File[3], mnu_SaveList}) {
        entry->setVisible(s.fileMenu);
        entry->setEnabled(s.fileMenuEnabled);
    }
    ConfigureRecentFiles(listFromUser);
    // ConfigureRecentFiles decides which recent entries are shown; here they are only enabled or
    // disabled.
    for (int i = 1; i <= RecentFiles::kEntries; ++i)
        mnu_RecentFile[i]->setEnabled(s.fileMenuEnabled);
    Cmd_DoFile[kFileNew]->setEnabled(s.newEntry);
    Cmd_DoFile[kFileMoveUp]->setEnabled(s.moveUp);
    Cmd_DoFile[kFileMoveDown]->setEnabled(s.moveDown);
    Cmd_DoFile[kFileDelete]->setEnabled(s.deleteEntry);
    Cmd_DoFile[kFileSave]->setEnabled(s.saveRecord);
    Cmd_DoFile[kFileSave]->setVisible(s.saveVisible);
}

void FileListPanel::ConfigureRecentFiles(bool listFromUser) {
    const RecentFiles& recent = client_.Recent();
    // Each numbered entry takes its caption and visibility from the client's RecentFiles, and the
    // separator shows by its own rule.
    for (int i = 1; i <= RecentFiles::kEntries; ++i) {
        mnu_RecentFile[i]->setText(MenuCaption(recent.Caption(i)));
        mnu_RecentFile[i]->setVisible(recent.IsEntryVisible(i, listFromUser));
    }
    mnu_RecentFile[0]->setVisible(recent.IsSeparatorVisible(listFromUser));
}

void FileListPanel::DoFile(int index) {
    const Client::UserCommand command(client_);
    // ConfigureClass runs before the record is stored, and if the store fails the command ends
    // with the list unchanged.
    window_.ConfigureClass();
    if (!window_.StoreCurrentRecord()) return;
    // loading_ is raised only after the early return, so that path has nothing to restore; it is
    // put back after the switch.
    const bool loading = std::exchange(loading_, true);
    const int row = SelectedRow();
    switch (index) {
    case kFileNew: {
        // The dialog opens in the user folder under the data folder. Cancelling returns no paths
        // and adds nothing, but EntriesAdded is still emitted.
        const QStringList chosen = window_.Dialogs().openFiles(
            &window_, QStringLiteral("Add data files"),
            AddTrailingSlash(window_.Folders().data) + window_.Folders().user,
            QStringLiteral("All files (*)"));
        for (const QString& path : chosen)
            window_.AddNewFileRecord(path);
        Q_EMIT EntriesAdded();
        break;
    }
    case kFileMoveUp:
    case kFileMoveDown:
        MoveEntry(index, row);
        break;
    case kFileDelete:
        DeleteEntry(row);
        break;
    default: // kFileSave: the fields went into the record above
        break;
    }
    loading_ = loading;
}

void FileListPanel::MoveEntry(int index, int row) {
    FileList& files = client_.Files();
    // Up moves by -1 and Down by +1. If no row is selected or Move returns false, the widget and
    // ListChanged are left as they were.
    if (row < 0 || !files.Move(row, index == kFileMoveUp ? -1 : 1)) return;
    ListMoveItem(Lst_Files, index);
    // The record is shown again once the widget row has moved, and only then is the list marked as
    // changed.
    window_.ShowCurrentRecord();
    files.ListChanged = true;
}

void FileListPanel::DeleteEntry(int row) {
    FileList& files = client_.Files();
    if (row < 0) return;
    // The fields went into the record: its file name is the one shown.
    const QString question =
        QStringLiteral("Remove '") + files.At(row).FileName + QStringLiteral("' ?");
    // Any answer but Yes keeps the entry.
    if (CurrentPrompter().SystemMsgBox(question, kButtonsYesNo | kIconQuestion) != kAnswerYes)
        return;
    // The record leaves the client's list before its row leaves the widget, and the record shown
    // afterwards is redrawn.
    files.Remove(row);
    ListRemoveItem(Lst_Files);
    window_.ShowCurrentRecord();
    files.ListChanged = true;
}

void FileListPanel::mnu_File_Click(int index) {
    const Client::UserCommand command(client_);
    // The shown record is stored before any menu entry runs, whatever that store returns.
    window_.StoreCurrentRecord();
    FileList& files = client_.Files();
    switch (index) {
    case 0:
        // An unsaved list is confirmed first, and a refusal leaves everything as it is.
        if (!window_.ConfirmUnsavedList()) break;
        files.Clear();
        // The new empty list starts out unchanged, so it raises no unsaved question of its own.
        files.ListChanged = false;
        Clear();
        window_.ShowNewList();
        break;
    case 1: {
        const QString chosen = window_.Dialogs().openFile(
            &window_, QStringLiteral("Open file list"), files.LoadedFile, kListFilter);
        // The unsaved check comes after the dialog, so cancelling the dialog asks nothing.
        if (!chosen.isEmpty() && window_.ConfirmUnsavedList())
            window_.OpenFileList(QDir::toNativeSeparators(chosen));
        break;
    }
    case 2: {
        const QString chosen = window_.Dialogs().saveFile(
            &window_, QStringLiteral("Save file list"), files.LoadedFile, kListFilter);
        if (chosen.isEmpty()) break;
        const QString path = QDir::toNativeSeparators(chosen);
        // The path joins the recent files before the write, whatever the write's result.
        window_.AddToRecentFiles(path);
        // Saving under a chosen name writes the list even when it has not changed.
        if (const auto error = files.SaveFileListAs(path, window_.Folders()))
            window_.ShowError(*error);
        break;
    }
    case 4:
        window_.close();
        break;
    // Index 3 is the separator and has no action.
    default:
        break;
    }
}

void FileListPanel::mnu_RecentFile_Click(int index) {
    const Client::UserCommand command(client_);
    // An empty entry opens nothing.
    const QString entry = client_.Recent().Entry(index);
    if (!entry.isEmpty() && window_.ConfirmUnsavedList()) window_.OpenFileList(entry);
}

bool FileListPanel::eventFilter(QObject* watched, QEvent* event) {
    // Only the list's viewport is handled here; other watched objects go to the base filter.
    if (watched != Lst_Files->viewport()) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // A drag enter event is a kind of drag move event, so one cast serves both.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        AnswerDrag(drag, !DroppedFiles(drag->mimeData()).isEmpty());
        // Returning true keeps the list's own drag handling from running.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Each local file becomes a new record through the window, in the order given by the drop.
        for (const QString& file : DroppedFiles(drop->mimeData()))
            window_.AddNewFileRecord(file);
        drop->acceptProposedAction();
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace quorvel
