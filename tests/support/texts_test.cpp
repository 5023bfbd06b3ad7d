/*
 * Checks the text formatters. DurationText takes a span in days: whole days are written as "N
 * day(s)" followed by hours and minutes, while shorter spans are written as a clock time.
 * FormatByteSize changes its unit at fifty thousand, and the alignment helpers pad or cut a text
 * to a width.
 */
#include "support/texts.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(DurationText, DaysHoursAndSecondsAndAlmostAWholeDayIsAWholeDay) {
    EXPECT_EQ(DurationText(1.5), QString("1 day 12:00"));
    EXPECT_EQ(DurationText(2.25), QString("2 days 06:00"));
    // The argument is a fraction of a day: 19800 / 86400 is five and a half hours.
    EXPECT_EQ(DurationText((5 * 3600 + 30 * 60) / 86400.0), QString("05:30"));
    EXPECT_EQ(DurationText((3600 + 5 * 60 + 9) / 86400.0), QString("01:05:09"));
    EXPECT_EQ(DurationText(50 / 1440.0), QString("00:50:00"));
    // Floating-point sums that fall a hair short of a day must not read "23:59:60".
    EXPECT_EQ(DurationText(1.0 - 1e-12), QString("1 day 00:00"));
    // A value just under two hours also rounds up to the whole hour.
    EXPECT_EQ(DurationText(2 / 24.0 - 1e-12), QString("02:00"));
}

TEST(NumberPatterns, ByteSizesStepAtFiftyThousandThousandsAndPercent) {
    EXPECT_EQ(FormatByteSize(0), QString("0 b"));
    EXPECT_EQ(FormatByteSize(49999), QString("49,999 b"));
    // 49,999 stays in bytes, 50,000 becomes 50 Kb, 49,999,999 rounds to 50,000 Kb, and only
    // 50,000,000 becomes 50 Mb.
    EXPECT_EQ(FormatByteSize(50000), QString("50 Kb"));
    EXPECT_EQ(FormatByteSize(49999999), QString("50,000 Kb"));
    EXPECT_EQ(FormatByteSize(50000000), QString("50 Mb"));
    EXPECT_EQ(FormatByteSize(50000000000), QString("50 Gb"));
    // The fraction is rounded away and the digits are grouped by commas, with the sign kept in
    // front.
    EXPECT_EQ(FormatThousands(1234567.4), QString("1,234,567"));
    EXPECT_EQ(FormatThousands(999), QString("999"));
    EXPECT_EQ(FormatThousands(-1234), QString("-1,234"));
    // 25.6 percent rounds to 26%.
    EXPECT_EQ(FormatPercent(0.256), QString("26%"));
    EXPECT_EQ(FormatPercent(1), QString("100%"));
}

TEST(Align, PadsAndCutsAndStripNullCutsAtTheFirstNul) {
    EXPECT_EQ(AlignRight("ab", 5), QString("   ab"));
    // A text that is too long keeps its rightmost characters when aligned right and its leftmost
    // when aligned left; a negative width gives empty text.
    EXPECT_EQ(AlignRight("abcdef", 3), QString("def"));
    EXPECT_EQ(AlignLeft("ab", 5), QString("ab   "));
    EXPECT_EQ(AlignLeft("abcdef", 3), QString("abc"));
    EXPECT_EQ(AlignLeft("ab", -1), QString());
    // Everything from the first NUL onward is dropped, so a leading NUL leaves nothing.
    EXPECT_EQ(StripNull(QString("abc") + QChar(0) + "def"), QString("abc"));
    EXPECT_EQ(StripNull(QString(QChar(0))), QString());
}
