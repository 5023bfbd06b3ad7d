// The shown record's file: chosen in a dialog or dropped from the file
// manager onto "File:", and opened in the desktop's editor.

#include "app/client.h"
#include "app/ui/dropped_files.h"
#include "app/ui/frm_web_data_client.h"
#include "app/ui/record_panel.h"
#include "support/shell_open.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace quorvel {

// AnalyseFilename splits the path into a name, a folder and the location that holds it. These
// setters run outside any loading scope, so the text-change handlers mark the record as edited.
void RecordPanel::SaveFileName(const QString& path) {
    const AnalysedFilename found = AnalyseFilename(window_.Folders(), path);
    c_.Txt_FileName->setText(found.name);
    c_.Txt_Folder->setText(found.folder);
    c_.Opt_UserLocationID->SetIndex(found.locationId);
    // The status rows name the chosen file, not the one it replaced.
    Q_EMIT StatesChanged();
    RefreshFileStatus();
}

void RecordPanel::Cmd_LocateFile_Click() {
    const Client::UserCommand command(client_);
    const LocationPath local = FullFilename(kOnThisPc);
    const QString chosen = window_.Dialogs().openFile(
        &window_, QStringLiteral("Locate data file on your PC"),
        local.ok() ? local.path : c_.Txt_FileName->text(),
        QStringLiteral("Data files (*.dat *.txt *.csv);;Data files (*.dat);;Text files (*.txt);;"
                       "CSV files (*.csv);;All Files (*)"));
    // An empty result means the dialog was cancelled and leaves the record unchanged.
    if (!chosen.isEmpty()) SaveFileName(QDir::toNativeSeparators(chosen));
}

void RecordPanel::Cmd_EditFile_Click() {
    const LocationPath local = FullFilename(kOnThisPc);
    // When the local path cannot be resolved, the refusal reason is shown and no editor is opened.
    if (!local.ok()) {
        window_.ShowError(QStringLiteral("EditFile"), local.refusal);
        return;
    }
    ShellOpenFile(local.path);
}

bool RecordPanel::AcceptsFileNameDrop(const QMimeData* data) const {
    // A drop needs at least one file and a shown record; currentRecord_ is 0 when none is shown.
    return !DroppedFiles(data).isEmpty() && currentRecord_ > 0;
}

void RecordPanel::DropOnFileName(const QMimeData* data) {
    const QStringList files = DroppedFiles(data);
    // Only the first dropped file is taken, and the acceptance test is repeated because a drop can
    // arrive without a prior drag check.
    if (!files.isEmpty() && AcceptsFileNameDrop(data)) SaveFileName(files.first());
}

bool RecordPanel::eventFilter(QObject* watched, QEvent* event) {
    // The route lines are re-plotted when the user-location frame resizes or appears. The event is
    // not consumed, so it still reaches the frame.
    if (watched == c_.Frame_UserLocationID &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        PlotRouteLines();
    if (watched != c_.Txt_FileName) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        AnswerDrag(drag, AcceptsFileNameDrop(drag->mimeData()));
        // Consuming the drag events keeps the line edit from running its own text-drop handling.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        DropOnFileName(drop->mimeData());
        // The drop is accepted and consumed even when DropOnFileName stored nothing.
        drop->acceptProposedAction();
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace quorvel
