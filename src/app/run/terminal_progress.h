#pragma once
// The progress of a long transfer on one terminal line, redrawn in place:
//   site1.dat  12.5 MB of 100.0 MB  512 KB/s  2:55 left
// The command-line run shows it only when its output is a terminal; under
// cron, systemd or a pipe nothing of it is written, so logs stay clean.

#include "support/ports.h"

#include <QElapsedTimer>
#include <QTextStream>

namespace quorvel {

class TerminalProgress : public ProgressView {
public:
    explicit TerminalProgress(QTextStream& out) : out_(out) {}

    void Initialise(std::int64_t total, int style, const QString& units) override;
    void Show(std::int64_t value, const QString& text) override;
    void Finish() override;

    // The line for a state of the transfer (also what tests compare).
    static QString LineText(const QString& name, std::int64_t value, std::int64_t total,
                            double bytesPerSecond);

private:
    void Draw(const QString& line);

    QTextStream& out_;
    std::int64_t total_ = 0;
    std::int64_t first_ = -1; // the first value shown (a resumed download starts past 0)
    QElapsedTimer since_;
    qint64 lastDrawn_ = -1;
    bool drawn_ = false;
};

} // namespace quorvel
