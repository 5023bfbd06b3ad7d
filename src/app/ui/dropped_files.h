#pragma once
// What a drag onto the window carries that the file list and the record
// editor can take: local files only.

#include <QStringList>

class QDragMoveEvent;
class QMimeData;

namespace quorvel {

// The local files a drag carries, in the order given; none for other data.
QStringList DroppedFiles(const QMimeData* data);

// Answers a drag over a drop target: a copy when it can take what is dragged.
void AnswerDrag(QDragMoveEvent* drag, bool acceptable);

} // namespace quorvel
