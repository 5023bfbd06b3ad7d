// Picking files and folders: dialogs and drag and drop from the file manager.

#include "app/client.h"
#include "app/ui/frm_web_data_client.h"

#include "support/paths.h"
#include <QDir>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace quorvel {

namespace {

// The local files a drag carries, in the order given; none for other data.
QStringList DroppedFiles(const QMimeData* data) {
    QStringList files;
    // Non-local URLs are skipped; local ones get native separators, so on Windows C:/data/a.dat
    // becomes C:\data\a.dat.
    if (data == nullptr || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files << QDir::toNativeSeparators(url.toLocalFile());
    return files;
}

} // namespace

void frm_WebDataClient::SaveFileName(const QString& path) {
    // AnalyseFilename splits the path against the configured folders; the name, the folder and the
    // location index are all set from that one result.
    const AnalysedFilename found = AnalyseFilename(Folders(), path);
    c_.Txt_FileName->setText(found.name);
    c_.Txt_Folder->setText(found.folder);
    c_.Opt_UserLocationID->SetIndex(found.locationId);
}

void frm_WebDataClient::Cmd_LocateFile_Click() {
    // Held for the whole click, so a scheduled run that falls due while the dialog is open waits
    // until it closes.
    const Client::UserCommand command(client_);
    const LocationPath local = FullFilename(kOnThisPc);
    // Opens at the file's full path on this PC when that resolves, otherwise at the name field's
    // text; cancelling gives an empty string and changes nothing.
    const QString chosen = dialogs_.openFile(
        this, QStringLiteral("Locate data file on your PC"),
        local.ok() ? local.path : c_.Txt_FileName->text(),
        QStringLiteral("Data files (*.dat *.txt *.csv);;Data files (*.dat);;Text files (*.txt);;"
                       "CSV files (*.csv);;All Files (*)"));
    if (!chosen.isEmpty()) SaveFileName(QDir::toNativeSeparators(chosen));
}

bool frm_WebDataClient::AcceptsFileNameDrop(const QMimeData* data) const {
    // A drop is taken only with at least one local file and a row selected in the list.
    return !DroppedFiles(data).isEmpty() && SelectedRow() >= 0;
}

void frm_WebDataClient::DropOnFileName(const QMimeData* data) {
    const QStringList files = DroppedFiles(data);
    // Of several files, only the first is used.
    if (!files.isEmpty() && AcceptsFileNameDrop(data)) SaveFileName(files.first());
}

void frm_WebDataClient::InstallDropTargets() {
    c_.Txt_FileName->setAcceptDrops(true);
    c_.Txt_FileName->installEventFilter(this);
}

bool frm_WebDataClient::eventFilter(QObject* watched, QEvent* event) {
    const bool onName = watched == c_.Txt_FileName;
    // Resizing or showing the location frame redraws the route lines, and the event still goes on
    // to the base filter.
    if (watched == c_.Frame_UserLocationID &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        PlotRouteLines();
    if (!onName) return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (AcceptsFileNameDrop(drag->mimeData())) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        // Returning true keeps these events from the field's own drag handling, which would insert
        // the dragged text.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        DropOnFileName(drop->mimeData());
        drop->acceptProposedAction();
        return true;
    }
    default:
        return QMainWindow::eventFilter(watched, event);
    }
}

} // namespace quorvel
