#pragma once
// A temporary program folder for one test: settings and logs go there and the
// folder is removed afterwards.

#include <QIODevice>
#include <QString>
#include <QTemporaryDir>

namespace quorvel::testing {

class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString Path() const { return dir_.path(); }
    // Path of a file or folder inside the temporary folder.
    QString File(const QString& name) const { return dir_.filePath(name); }
    // Creates a file with the given bytes (and any missing folders on the way).
    QString Write(const QString& name, const QByteArray& bytes) const;
    QByteArray Read(const QString& name) const;

private:
    QTemporaryDir dir_;
};

// The bytes of any file, or "<missing>" when it cannot be read: an absent
// file never compares equal to an empty one.
QByteArray ReadBytes(const QString& path);
// The text of a file; empty when it cannot be read.
QString ReadText(const QString& path);
// Writes (or, with Append, adds) the bytes to a file, making missing folders;
// false when that fails.
bool WriteBytes(const QString& path, const QByteArray& bytes,
                QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate);

} // namespace quorvel::testing
