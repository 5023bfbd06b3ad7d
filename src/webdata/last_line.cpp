#include "webdata/last_line.h"

#include <QList>

#include <algorithm>

namespace quorvel {

namespace {

constexpr qint64 kBlock = 4096;

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}

} // namespace

bool BackwardLines::ReadAt(qint64 offset, qint64 size, QByteArray& out) {
    if (!file_.seek(offset)) return false;
    out = file_.read(size);
    return out.size() == size;
}

bool BackwardLines::Open(const QString& name, std::optional<qint64> end) {
    file_.setFileName(name);
    failed_ = false;
    if (!file_.open(QIODevice::ReadOnly)) {
        failed_ = true;
        return false;
    }
    end_ = std::min(file_.size(), end.value_or(file_.size()));
    floor_ = 0;
    stoppedShort_ = false;
    QByteArray last;
    endsWithLineEnd_ = end_ == 0 || (ReadAt(end_ - 1, 1, last) && IsLineEnd(last[0]));
    return true;
}

void BackwardLines::Limit(qint64 bytes) {
    floor_ = std::max<qint64>(0, end_ - bytes);
}

// Whether a line starts at offset: the start of the file, or after a line end.
bool BackwardLines::StartsLine(qint64 offset) {
    QByteArray before;
    if (offset == 0) return true;
    if (!ReadAt(offset - 1, 1, before)) return !(failed_ = true);
    return IsLineEnd(before[0]);
}

// The walk ends: at the start of the file, or short of it at the limit.
bool BackwardLines::Stop() {
    stoppedShort_ = !failed_ && floor_ > 0;
    end_ = floor_;
    return false;
}

bool BackwardLines::Previous(QByteArray& line) {
    line.clear();
    QByteArray block;
    // Skip the line ends (and empty lines) before end_.
    while (end_ > floor_) {
        const qint64 start = std::max<qint64>(floor_, end_ - kBlock);
        if (!ReadAt(start, end_ - start, block)) return !(failed_ = true);
        qsizetype i = block.size();
        while (i > 0 && IsLineEnd(block[i - 1]))
            --i;
        end_ = start + i;
        if (i > 0) break;
    }
    if (end_ <= floor_) return Stop();
    // Collect the line backwards up to the line end before it.
    QList<QByteArray> pieces; // last piece first
    while (end_ > floor_) {
        const qint64 start = std::max<qint64>(floor_, end_ - kBlock);
        if (!ReadAt(start, end_ - start, block)) return !(failed_ = true);
        qsizetype i = block.size();
        while (i > 0 && !IsLineEnd(block[i - 1]))
            --i;
        pieces.append(block.mid(i));
        end_ = start + i;
        if (i > 0) break;
    }
    // Cut by the limit: the rest of the line lies before it.
    if (end_ == floor_ && !StartsLine(floor_)) return Stop();
    for (auto it = pieces.crbegin(); it != pieces.crend(); ++it)
        line += *it;
    return true;
}

std::optional<LastLine> ReadLastLine(const QString& name) {
    BackwardLines lines;
    if (!lines.Open(name)) return std::nullopt;
    LastLine result;
    result.endsWithLineEnd = lines.EndsWithLineEnd();
    if (!lines.Previous(result.line) && lines.Failed()) return std::nullopt;
    return result;
}

QByteArray LineEndInUse(const QString& name) {
    constexpr qint64 kLooked = 64 * 1024;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return QByteArrayLiteral("\r\n");
    // One byte more than is looked at, to see the CR before an LF at its start.
    const qint64 start = std::max<qint64>(0, file.size() - kLooked - 1);
    if (!file.seek(start)) return QByteArrayLiteral("\r\n");
    const QByteArray tail = file.read(file.size() - start);
    const qsizetype lf = tail.lastIndexOf('\n');
    if (lf > 0 && tail[lf - 1] == '\r') return QByteArrayLiteral("\r\n");
    if (lf >= 0) return QByteArrayLiteral("\n");
    if (tail.contains('\r')) return QByteArrayLiteral("\r");
    return QByteArrayLiteral("\r\n");
}

} // namespace quorvel
