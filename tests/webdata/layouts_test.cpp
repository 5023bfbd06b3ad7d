// The date of a line in each of the nine layouts, and the last date of a file.
#include "support/date_text.h"
#include "webdata/date_texts.h"
#include "webdata/line_dates.h"
#include "webdata/webdata_error.h"
#include "webdata_fixture.h"

namespace quorvel::testing {
namespace {

class Layouts : public WebDataTest {
protected:
    // Each call overwrites the same data.dat, so a case in a loop never sees content left by an
    // earlier case.
    QString LastDate(const QByteArray& content, int type) {
        const QString file = home.Write("data.dat", content);
        return web.LastDateInFile(file, 0, 0, type, 1);
    }
};

TEST_F(Layouts, EveryLayoutReadsTheDateOfAFilesLastLine) {
    // The kDateComma line writes day and month in the system's numeric date order, so the same
    // expected date holds on day-first and month-first machines.
    const QString dayMonth =
        SystemDateOrder() == NumericDateOrder::DayFirst ? "01/05/2006" : "05/01/2006";
    // Each case pairs a layout with a last line and the date it must yield; an hour of 24 gives
    // midnight of the next day, so "2006,5,1,24,0" reads as 2 May 2006 00:00, and "6,13,1,0,0" is
    // expected to read as 1 January 2007.
    const struct {
        int type;
        QString line;
        DateValue date;
    } cases[] = {
        {kDateTime, "2006-05-01 10:20:30,12.5", MakeDate(2006, 5, 1, 10, 20, 30)},
        {kDateTime, "\"2006-05-01 10:20:30\",\"12.5\"", MakeDate(2006, 5, 1, 10, 20, 30)},
        {kDateComma, dayMonth + ",10:20:30,12.5", MakeDate(2006, 5, 1, 10, 20, 30)},
        {kDateComma, "2006-05-01,24:00,1", MakeDate(2006, 5, 2)},
        {kYmdhm, "2006,5,1,10,20", MakeDate(2006, 5, 1, 10, 20)},
        {kYmdhm, "2006,5,1,24,0", MakeDate(2006, 5, 2)},
        {kYmdhm, "6,13,1,0,0", MakeDate(2007, 1, 1)},
        {kCsi, "101,2006,121,1020,12.5", MakeDate(2006, 5, 1, 10, 20)},
        {kCsi, "101,2006,121,2400,12.5", MakeDate(2006, 5, 2)},
        {kCimis, "20060501,1020,3.2", MakeDate(2006, 5, 1, 10, 20)},
        {kGemini, "2006-05-01 10:20:30,12.5", MakeDate(2006, 5, 1, 10, 20, 30)},
        {kDecagon, "x,2312,600", MakeDate(2006, 5, 1, 10, 0)},
        {kTeksmart, "2006-05-01 10:20:30,12.5", MakeDate(2006, 5, 1, 10, 20, 30)},
    };
    // The dated first line ends at a lone CR, so a result taken from it would show in 2000; the
    // trailing "\n\r\n\n" adds empty lines that must be skipped to reach the case's line.
    for (const auto& c : cases) {
        // Lines end at CR alone, LF or CR LF; empty lines at the end are skipped.
        EXPECT_EQ(LastDate("2000-01-01 00:00:00,1\r" + c.line.toUtf8() + "\n\r\n\n", c.type),
                  FormatDateLong(c.date))
            << c.line.toStdString();
    }
    // No prompt may appear, since none of these lines is treated as an error.
    EXPECT_TRUE(ports.prompter.shown.empty());
}

// Missing fields and non-numbers fail; dates outside the calendar are no date.
TEST_F(Layouts, MissingFieldsAndNonNumbersFailAndDatesOutsideTheCalendarAreNone) {
    // Lines marked fails lack a field or hold a non-number and must throw WebDataError; the rest
    // carry huge, infinite or out-of-range values such as year -5 or 10000 and must give neither a
    // date nor found.
    const struct {
        int type;
        const char* line;
        bool fails;
    } cases[] = {{kYmdhm, "2006,5,1,10", true},       {kYmdhm, "2006,5,x,10,20", true},
                 {kYmdhm, "2006,5,1,10,99999", true}, {kCsi, "101,2006,121", true},
                 {kCimis, "2006x501,1020", true},     {kCimis, "20060501,10", true},
                 {kDecagon, "x,2312", true},          {kDecagon, "x,1e12,0", false},
                 {kDecagon, "x,-1e12,0", false},      {kDecagon, "x,1e400,0", false},
                 {kDecagon, "x,0,1e300", false},      {kCsi, "x,2006,1e12,1030", false},
                 {kYmdhm, "-5,1,1,0,0", false},       {kCsi, "x,9999,400,1030", false},
                 {kYmdhm, "10000,1,1,0,0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const QString line = QString::fromLatin1(c.line);
        if (c.fails) {
            EXPECT_THROW(DateOfLine(line, c.type), WebDataError);
        } else {
            const LineDate d = DateOfLine(line, c.type);
            EXPECT_FALSE(d.hasDate || d.found);
        }
    }
    // An unreadable date text is no error: it counts as 0.
    EXPECT_EQ(DateOfLine("not a date,1", kDateTime).value, 0);
    // A bare date with no further field is not found under any of types 0 to 8.
    for (int type = 0; type <= 8; ++type)
        EXPECT_FALSE(DateOfLine("2006-05-01", type).found) << type;
    // Types 0, 9 and -1 read the line as found but give it no date.
    for (int type : {0, 9, -1}) {
        const LineDate d = DateOfLine("2006-05-01 10:20:30,1", type);
        EXPECT_TRUE(d.found && !d.hasDate) << type;
    }
    // Fields split at tabs and spaces but not at commas, and each separator counts, so two spaces
    // leave an empty field between them.
    EXPECT_EQ(LineFields("a,b\tc,d"), (QStringList{"a,b", "c,d"}));
    EXPECT_EQ(LineFields("a  b"), (QStringList{"a", "", "b"}));
}

TEST_F(Layouts, OnlyAnHour24TimeIsAWholeDayAndUnreadableTextsAreLogged) {
    // Each case runs one reader on a text and expects its day value; only a time of exactly 24:00
    // reads as one whole day, while a 24 among minutes, day or year is ordinary.
    const struct {
        DateValue (*read)(const QString&);
        const char* text;
        DateValue value;
    } cases[] = {{MyTimeValue, "24:00", 1},
                 {MyTimeValue, "12:24", MakeTime(12, 24, 0)},
                 {DateTimeValue, "2006-05-24 10:00", MakeDate(2006, 5, 24, 10)},
                 {DateTimeValue, "2024-05-01 10:00:00", MakeDate(2024, 5, 1, 10)},
                 {DateTimeValue, "2006-05-01 24:00", MakeDate(2006, 5, 2)},
                 {DateTimeValue, "2006-05-01", MakeDate(2006, 5, 1)},
                 {DateTimeValue, "0", 0},
                 {MyTimeValue, "later", 0},
                 {MyDateValue, "someday", 0}};
    // The 1e-8 tolerance allows for rounding in fractional day values.
    for (const auto& c : cases)
        EXPECT_NEAR(c.read(QString::fromLatin1(c.text)), c.value, 1e-8) << c.text;
    // Unreadable texts give 0 and each leaves a log line, with the spacing exactly as shown.
    EXPECT_TRUE(LogBytes().contains(":Time error: later"));
    EXPECT_TRUE(LogBytes().contains(":Date error:someday"));
}

// A dash stands for no readable date: an empty file, an undated layout, an absent file, or a last
// argument of 0.
TEST_F(Layouts, AFileWithNothingToReadOrABadLastLineGivesADash) {
    EXPECT_EQ(LastDate("", kDateTime), "-");
    EXPECT_EQ(LastDate("2006-05-01 10:20:30,1\r\n", kNoDate), "-");
    const QString data = home.File("data.dat");
    EXPECT_EQ(web.LastDateInFile(home.File("absent.dat"), 0, 0, kDateTime, 1), "-");
    EXPECT_EQ(web.LastDateInFile(data, 0, 0, kDateTime, 0), "-");
    // The busy indicator must be back at depth 0 after every one of these early returns.
    EXPECT_EQ(ports.busy.depth, 0);

    // A bad last line is reported as well.
    ports.prompter.Script(kAnswerNo);
    // Answering No to the debug prompt keeps the program running while still returning a dash.
    EXPECT_EQ(LastDate("2006,5,1,10\r\n", kYmdhm), "-");
    ASSERT_EQ(ports.prompter.shown.size(), 1u);
    EXPECT_EQ(ports.prompter.shown[0].message,
              QStringLiteral("Subscript out of range\r\nTALUWebData:GetDateFromLine\r\n"
                             "Do you want to debug ?"));
    EXPECT_EQ(programEnds, 0);

    // Answering Yes ends the program, counted once by programEnds.
    ports.prompter.Script(kAnswerYes);
    EXPECT_EQ(LastDate("2006,5,x,10,20\r\n", kYmdhm), "-");
    EXPECT_EQ(programEnds, 1);
}

TEST_F(Layouts, TheWalkBackForALastDateEndsAtItsBoundAndSaysSoOnce) {
    const QByteArray undated = "x,y\r\n", longUndated = QByteArray(3000, 'z') + ",y\r\n";
    // The last line's "Time error" and "Date error", then one line for a walk given up.
    const std::tuple<QByteArray, QString, int> cases[] = {
        {undated.repeated(20), "1 May 2006 10:20:30", 2},
        {undated.repeated(5000), "-", 3},    // more lines than the bound
        {longUndated.repeated(40), "-", 3}}; // more bytes than the bound
    // The log is removed first so counts cover only this call; 20 short undated lines still reach
    // the dated first line, while 5000 lines, or 40 lines of about 3000 bytes, pass the bound and
    // give a dash.
    for (const auto& [after, date, logLines] : cases) {
        QFile::remove(ProgramHome::LogFile());
        EXPECT_EQ(LastDate("2006-05-01 10:20:30,1\r\n" + after, kDateTime), date);
        EXPECT_EQ(LogBytes().count('\n'), logLines) << LogBytes().right(200).toStdString();
        // logLines - 2 is 0 when the walk reaches a date and 1 when it stops, so the give-up
        // notice appears at most once per call.
        EXPECT_EQ(LogBytes().count("no DateTime date in the last"), logLines - 2);
    }
}

} // namespace
} // namespace quorvel::testing
