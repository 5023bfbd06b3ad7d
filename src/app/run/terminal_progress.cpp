#include "app/run/terminal_progress.h"

#include <algorithm>

namespace quorvel {

namespace {

// Redraws at most this often: a terminal over a slow link must not become the
// bottleneck.
constexpr qint64 kRedrawMs = 200;

QString Bytes(double bytes) {
    if (bytes < 1024) return QStringLiteral("%1 B").arg(bytes, 0, 'f', 0);
    if (bytes < 1024 * 1024) return QStringLiteral("%1 KB").arg(bytes / 1024, 0, 'f', 1);
    if (bytes < 1024.0 * 1024 * 1024)
        return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024), 0, 'f', 1);
    return QStringLiteral("%1 GB").arg(bytes / (1024.0 * 1024 * 1024), 0, 'f', 2);
}

QString Duration(qint64 seconds) {
    if (seconds >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(seconds / 3600)
            .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The file's own name: a full path would push the figures off the line.
QString ShortName(const QString& text) {
    const qsizetype cut = std::max(text.lastIndexOf(u'/'), text.lastIndexOf(u'\\'));
    return text.mid(cut + 1);
}

} // namespace

QString TerminalProgress::LineText(const QString& name, std::int64_t value, std::int64_t total,
                                   double bytesPerSecond) {
    QString line = name + QStringLiteral("  ") + Bytes(static_cast<double>(value));
    if (total > 0) line += QStringLiteral(" of ") + Bytes(static_cast<double>(total));
    if (bytesPerSecond > 0) {
        line += QStringLiteral("  ") + Bytes(bytesPerSecond) + QStringLiteral("/s");
        if (total > value)
            line +=
                QStringLiteral("  ") +
                Duration(static_cast<qint64>(static_cast<double>(total - value) / bytesPerSecond)) +
                QStringLiteral(" left");
    }
    return line;
}

void TerminalProgress::Initialise(std::int64_t total, int, const QString&) {
    total_ = total;
    first_ = -1;
    lastDrawn_ = -1;
    since_.start();
}

void TerminalProgress::Show(std::int64_t value, const QString& text) {
    if (first_ < 0) first_ = value;
    const qint64 elapsed = since_.elapsed();
    if (lastDrawn_ >= 0 && elapsed - lastDrawn_ < kRedrawMs && value < total_) return;
    lastDrawn_ = elapsed;
    if (total_ < 0) { // a percentage (zip steps): no bytes, no rate
        Draw(ShortName(text) +
             QStringLiteral("  %1 %").arg(std::clamp<std::int64_t>(value, 0, 100)));
        return;
    }
    const double rate =
        elapsed > 0 ? static_cast<double>(value - first_) * 1000.0 / static_cast<double>(elapsed)
                    : 0.0;
    Draw(LineText(ShortName(text), value, total_, rate));
}

void TerminalProgress::Draw(const QString& line) {
    // Back to the start of the line, the new text, the rest of the old one wiped.
    out_ << '\r' << line << "\x1b[K";
    out_.flush();
    drawn_ = true;
}

void TerminalProgress::Finish() {
    if (!drawn_) return;
    out_ << "\r\x1b[K";
    out_.flush();
    drawn_ = false;
}

} // namespace quorvel
