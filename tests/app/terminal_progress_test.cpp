// The progress line of a command-line run at a terminal.
#include "app/run/terminal_progress.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(TerminalProgressTest, LineGivesBytesRateAndTimeLeft) {
    struct Case {
        std::int64_t value;
        std::int64_t total;
        double rate;
        const char* line;
    };
    constexpr std::int64_t kMb = 1 << 20;
    const Case cases[] = {
        {512, 100 * kMb, 0, "f.dat  512 B of 100.0 MB"}, // no rate yet: no time left
        {12 * kMb + kMb / 2, 100 * kMb, 512 * 1024,
         "f.dat  12.5 MB of 100.0 MB  512.0 KB/s  2:55 left"},
        {0, 2048 * kMb, 100 * 1024, "f.dat  0 B of 2.00 GB  100.0 KB/s  5:49:31 left"},
        {2048, 2048, 1024, "f.dat  2.0 KB of 2.0 KB  1.0 KB/s"}, // done: nothing left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(TerminalProgress::LineText(QStringLiteral("f.dat"), c.value, c.total, c.rate)
                      .toStdString(),
                  c.line);
    }
}

// One line, redrawn in place, wiped at the end: the run's own lines that
// follow start at the left edge of a clean line.
TEST(TerminalProgressTest, RedrawsOneLineInPlaceAndWipesItAtTheEnd) {
    QString text;
    QTextStream out(&text);
    TerminalProgress progress(out);
    progress.Finish(); // nothing drawn, nothing to wipe
    EXPECT_TRUE(text.isEmpty());
    progress.Initialise(1000, 0, {});
    progress.Show(0, QStringLiteral("f.dat"));
    progress.Show(1000, QStringLiteral("f.dat")); // the end is always drawn
    progress.Finish();
    EXPECT_FALSE(text.contains(u'\n'));
    EXPECT_TRUE(text.startsWith(QStringLiteral("\rf.dat  0 B of 1000 B"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\rf.dat  1000 B of 1000 B"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\x1b[K\r\x1b[K"))) << text.toStdString();
}

} // namespace
} // namespace quorvel
