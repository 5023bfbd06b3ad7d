#include "common/temp_home.h"

#include "support/program_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quorvel::testing {

TempHome::TempHome() {
    ProgramHome::SetFolder(dir_.path());
}

TempHome::~TempHome() {
    ProgramHome::SetFolder({});
}

QString TempHome::Write(const QString& name, const QByteArray& bytes) const {
    const QString path = File(name);
    WriteBytes(path, bytes);
    return path;
}

QByteArray TempHome::Read(const QString& name) const {
    QFile file(File(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool WriteBytes(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(mode) && file.write(bytes) == bytes.size();
}

} // namespace quorvel::testing
