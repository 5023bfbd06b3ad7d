// The one platform file of replacing renames.
#include "support/file_rename.h"

#include "support/disk_sync.h"

#include <QFile>

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdio>
#endif

namespace quorvel {

bool RenameOver(const QString& from, const QString& to, QString* reason) {
#ifdef _WIN32
    const bool done = MoveFileExW(reinterpret_cast<LPCWSTR>(from.utf16()),
                                  reinterpret_cast<LPCWSTR>(to.utf16()),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!done && reason != nullptr) *reason = QStringLiteral("the system refused the rename");
#else
    const bool done = std::rename(QFile::encodeName(from).constData(),
                                  QFile::encodeName(to).constData()) == 0;
    if (!done && reason != nullptr) *reason = SystemErrorText(errno);
#endif
    return done;
}

} // namespace quorvel
