#pragma once
// What a drag onto the window carries that the file list and the record
// editor can take: local files only.

#include <QStringList>

class QMimeData;

namespace quorvel {

// The local files a drag carries, in the order given; none for other data.
QStringList DroppedFiles(const QMimeData* data);

} // namespace quorvel
