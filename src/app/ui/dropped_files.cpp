/*
 * Turns the data a drag carries into native local file paths, and answers a drag over the window
 * with either a copy or a refusal.
 */
#include "app/ui/dropped_files.h"

#include <QDir>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QUrl>

namespace quorvel {

QStringList DroppedFiles(const QMimeData* data) {
    QStringList files;
    if (data == nullptr || !data->hasUrls()) return files;
    // Non-file URLs are skipped, so a drag that carries only those yields an empty list.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files << QDir::toNativeSeparators(url.toLocalFile());
    return files;
}

void AnswerDrag(QDragMoveEvent* drag, bool acceptable) {
    if (!acceptable) {
        drag->ignore();
        return;
    }
    drag->setDropAction(Qt::CopyAction);
    drag->accept();
}

} // namespace quorvel
