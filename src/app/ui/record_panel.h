#pragma once
// The record editor panel: the "Files" page with the fields of the shown
// record, the rules that keep its transfer choices consistent, the route
// diagram, the status rows of its two files and "File list from...". It owns
// these controls; the records are the client's list.
//
// The selection walk: Select() stores the shown record's edits into their
// record, then shows the record of the entry now selected. The panel tells
// the window what follows from an edit (EditMade: the list changed;
// StatesChanged: the derived states) and when a look at the service ends (RefreshDone).

#include "app/control_states.h"
#include "app/file_record.h"
#include "app/locations.h"
#include "app/ui/route_view.h"
#include "app/ui/window_controls.h"

#include <QObject>

class QMimeData;

namespace quorvel {

class AppServices;
class Client;
class frm_WebDataClient;
struct AppSettings;
struct RunOptions;
struct TransferRules;

class RecordPanel : public QObject {
    Q_OBJECT
public:
    RecordPanel(Client& client, frm_WebDataClient& window);

    QWidget* Page() const { return page_; }
    // The data types the services know, for "Format:".
    void FillDataTypes(const AppServices& services);
    void ShowSettings(const AppSettings& values);
    void StoreSettings(AppSettings& values) const;
    void Store(RunOptions& options) const;
    // "File list from..." = "User": the user keeps the list.
    bool ListFromUser() const;

    // The record shown, 1-based; 0 for none.
    int CurrentRecordNumber() const { return currentRecord_; }
    // The fields differ from their record.
    bool Edited() const { return edited_; }
    // The fields go into their record (FileID and SpareNumber stay the record's).
    void StoreFields();
    // The record of the selected entry (row, -1 for none) into the fields.
    void ShowRecord(int row);
    void ClearRecordFields();
    // The record no longer belongs to the list (another list replaced it).
    void ForgetRecord() { currentRecord_ = 0; }
    // The shown record's edits count as stored (Discard, a rescued list).
    void ForgetEdits() { edited_ = false; }
    // A selection: the shown record's edits go into their record, then the
    // record of row is shown.
    void Select(int row);
    FileRecord FieldsRecord() const;

    // The folder of "Other:" and the full path of side 0 (this PC) or 1 (the
    // service) of the shown record.
    QString OtherFolder() const;
    LocationPath FullFilename(int which) const;
    void SaveFileName(const QString& path);
    void ApplyStates(const ControlStates& states, const LocationFolders& folders);

    // The status rows of the record's files; a look at the service waits in
    // the event loop, and a selection meanwhile asks for one more look.
    void RefreshFileStatus();
    bool Refreshing() const { return refreshing_; }

    bool AcceptsFileNameDrop(const QMimeData* data) const;
    void DropOnFileName(const QMimeData* data);

Q_SIGNALS:
    // The user edited the record: the list changed.
    void EditMade();
    // The derived states may have changed.
    void StatesChanged();
    // "Name:" changed: the list entry shows it.
    void NameEdited(const QString& name);
    // A look at the service ended: a run asked for meanwhile may start.
    void RefreshDone();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectHandlers();
    const FileRecord& RecordAt(int number) const;
    int SelectedTypeID() const;
    void SetChanged();

    // Field handlers.
    void ShowTransferRules(const TransferRules& rules);
    void Txt_Name_Change();
    void Opt_Download_Click(int index);
    void Opt_Upload_Click(int index);
    void Opt_MethodID_Click(int index);
    void Chk_Zip_Click();
    void Cmb_TypeID_Click();
    void Opt_Location_Click();
    void Cmd_LocateFile_Click();
    void Cmd_EditFile_Click();

    // The route diagram and the status rows.
    RouteDrawing RouteLines() const;
    void PlotRouteLines();
    void RefreshFileStatusOnce();
    void ShowLocalStatus(const LocationPath& full);
    void ShowRemoteStatus(const LocationPath& full);

    Client& client_;
    frm_WebDataClient& window_;
    RecordControls c_;
    QWidget* page_ = nullptr;
    int currentRecord_ = 0; // record number shown in the fields, 0 for none
    bool edited_ = false;
    bool loading_ = false; // the panel fills its fields; handlers stay quiet
    bool refreshing_ = false;
    bool refreshAgain_ = false;
};

} // namespace quorvel
