#include "webdata/append_note.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>

namespace quorvel::append_note {

namespace {

constexpr qint64 kBlock = 4096;
// The bytes before the noted length that tie the note to its file.
constexpr qint64 kTail = 64;

struct Note {
    qint64 length = -1; // -1: the note was cut short while it was written
    QByteArray tail;
};

// The last bytes of [0, length) of the file; nullopt when they cannot be read.
std::optional<QByteArray> TailBefore(QFile& file, qint64 length) {
    const qint64 start = std::max<qint64>(0, length - kTail);
    if (!file.seek(start)) return std::nullopt;
    QByteArray tail = file.read(length - start);
    if (tail.size() != length - start) return std::nullopt;
    return tail;
}

std::optional<Note> ReadNote(const QString& dataFile) {
    QFile note(NotePath(dataFile));
    if (!note.open(QIODevice::ReadOnly)) return std::nullopt;
    const QList<QByteArray> lines = note.read(4 * kTail).split('\n');
    // A note cut short while it was written: no record was appended yet.
    if (lines.size() != 3 || !lines[2].isEmpty()) return Note{};
    bool ok = false;
    const qint64 length = lines[0].toLongLong(&ok);
    if (!ok || length < 0) return Note{};
    return Note{length, QByteArray::fromHex(lines[1])};
}

// Whether the file still holds, before the noted length, the bytes it held
// when the note was written. A file replaced since (a whole-file download, an
// edit) is not the one that was appended to: the note says nothing about it.
bool StillTheFileNoted(QFile& file, const Note& note) {
    const std::optional<QByteArray> tail = TailBefore(file, note.length);
    return tail && *tail == note.tail;
}

// Just past the last LF in [from, end) of the file, or from when there is none.
std::optional<qint64> AfterLastLineEnd(QFile& file, qint64 from, qint64 end) {
    QByteArray block;
    while (end > from) {
        const qint64 start = std::max(from, end - kBlock);
        if (!file.seek(start)) return std::nullopt;
        block = file.read(end - start);
        if (block.size() != end - start) return std::nullopt;
        const qsizetype lf = block.lastIndexOf('\n');
        if (lf >= 0) return start + lf + 1;
        end = start;
    }
    return from;
}

} // namespace

QString NotePath(const QString& dataFile) {
    const QFileInfo info(dataFile);
    return info.dir().filePath(QStringLiteral(".") + info.fileName() +
                               QStringLiteral(".appending"));
}

bool Begin(const QString& dataFile, qint64 lengthBefore) {
    QFile data(dataFile);
    if (!data.open(QIODevice::ReadOnly)) return false;
    const std::optional<QByteArray> tail = TailBefore(data, lengthBefore);
    if (!tail) return false;
    QFile note(NotePath(dataFile));
    if (!note.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray text = QByteArray::number(lengthBefore) + '\n' + tail->toHex() + '\n';
    const bool ok = note.write(text) == text.size() && note.flush();
    note.close();
    if (!ok) note.remove();
    return ok;
}

void End(const QString& dataFile) {
    QFile::remove(NotePath(dataFile));
}

std::optional<qint64> WholeLength(const QString& dataFile) {
    const std::optional<Note> note = ReadNote(dataFile);
    if (!note) return std::nullopt;
    QFile file(dataFile);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const qint64 size = file.size();
    // A note cut short, or a file that is no longer the one appended to.
    if (note->length < 0 || size <= note->length || !StillTheFileNoted(file, *note)) return size;
    return AfterLastLineEnd(file, note->length, size);
}

bool Repair(const QString& dataFile) {
    const std::optional<qint64> whole = WholeLength(dataFile);
    if (!whole) {
        // A note without its data file has nothing left to say.
        if (!QFileInfo::exists(dataFile)) End(dataFile);
        return true;
    }
    QFile file(dataFile);
    if (file.size() > *whole && !file.resize(*whole)) return false;
    End(dataFile);
    return true;
}

} // namespace quorvel::append_note
