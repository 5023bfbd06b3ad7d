// Reply processing: the HTTP framing, the service's lines, received records.
#include "webdata/talu_web_data.h"

#include "support/log_file.h"
#include "support/value_rules.h"
#include "webdata/date_texts.h"
#include "webdata/line_dates.h"
#include "webdata/webdata_error.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace quorvel {

namespace {

// Progress updates closer together than this are skipped: with the last one shown at 120 ms on the
// progress clock, a line at 150 ms shows nothing and one at 171 ms does.
constexpr qint64 kProgressIntervalMs = 50;
// Lines between two looks at the progress clock.
constexpr std::int64_t kProgressStride = 64;

QString Text(QByteArrayView bytes) {
    return QString::fromUtf8(bytes);
}

// Strips only ASCII spaces from both ends, so tabs and line ends stay; " 123 " gives "123", and a
// text of spaces alone gives an empty string.
QString TrimSpaces(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

// N counts the literal's terminating NUL, hence N - 1: for "OK", N is 3 and two bytes are
// compared; a shorter line returns false before memcmp could read past it.
template <std::size_t N> bool StartsWith(QByteArrayView line, const char (&prefix)[N]) {
    return line.size() >= qsizetype(N - 1) && std::memcmp(line.data(), prefix, N - 1) == 0;
}

// Removes one LF and then one CR, so "x\r\n", "x\n" and "x\r" all give "x".
QByteArrayView WithoutLineEnd(QByteArrayView line) {
    if (line.endsWith('\n')) line.chop(1);
    if (line.endsWith('\r')) line.chop(1);
    return line;
}

// OR-ing 0x20 folds 'P' and 'H' to 'p' and 'h', so "PHP", "Php" and "php" all match; a line of
// fewer than three bytes never does.
bool StartsWithPhp(QByteArrayView line) {
    return line.size() >= 3 && (line[0] | 0x20) == 'p' && (line[1] | 0x20) == 'h' &&
           (line[2] | 0x20) == 'p';
}

} // namespace

// Feeds one line to ProcessReply and turns the state it leaves into the stream's next step: Body
// when this line closed the header block, EndOfReply when it was a final OK or NOK line, otherwise
// Continue. replyEnded_ is cleared first so only this line can end the reply.
ReplyStream::Next CTALUWebData::OnLine(QByteArrayView line) {
    const int stateBefore = httpState_;
    replyEnded_ = false;
    ProcessReply(line);
    if (stateBefore == kHttpHeaders && httpState_ == kHttpBody) return ReplyStream::Next::Body;
    if (replyEnded_) {
        // A body that only the close ends cannot be told from the next reply.
        if (closeAfterReply_ || ambiguousFraming_ ||
            BodyFraming().kind == ReplyStream::Framing::kUntilClose)
            dropAfterDrain_ = true;
        return ReplyStream::Next::EndOfReply;
    }
    return ReplyStream::Next::Continue;
}

// Chunked coding is chosen before any length; a length of 0 is still a length framing, and -1
// (none, or an unreadable one) gives a default Framing.
ReplyStream::Framing CTALUWebData::BodyFraming() const {
    if (chunkedBody_) return {ReplyStream::Framing::kChunked, 0};
    if (contentLength_ >= 0) return {ReplyStream::Framing::kLength, contentLength_};
    return {};
}

// Only at logging level 3, and at most the first 80 bytes are shown.
void CTALUWebData::OnDropped(QByteArrayView bytes) {
    if (Logging(3))
        TraceDebug(QStringLiteral("Dropped ") + QString::number(bytes.size()) +
                   QStringLiteral(" bytes that belong to no reply: ") +
                   Text(bytes.first(std::min<qsizetype>(bytes.size(), 80))));
}

// Plain data lines of a GETDATA body go to the open file in runs, as long as
// nobody asked to see each line.
bool CTALUWebData::TakesLinesInBulk() const {
    // Every condition must hold: a body line, a GETDATA reply, a file already open, and no server
    // trace or logging of levels 2 or 3 that wants each line separately.
    return httpState_ == kHttpBody && replyKind_ == kDataLines && output_.IsOpen() &&
           !traceServer_ && !Logging(2) && !Logging(3);
}

// Returns how many bytes it consumed; scanning stops at the first line that needs ProcessReply,
// and that line and the rest are left for the caller. Lines ending in CR LF pile up in the run
// from run to p and go out in one WriteLines call.
qsizetype CTALUWebData::OnLines(QByteArrayView lines) {
    const char* const begin = lines.data();
    const char* const end = begin + lines.size();
    const char* run = begin; // start of the lines not yet written
    const char* p = begin;
    const char* lastLine = nullptr;
    std::int64_t unwritten = 0; // whole lines between run and p
    try {
        while (p < end) {
            const qsizetype left = end - p;
            // Lines that need their own look: empty, final, or "php".
            if (p[0] == '\n' || (p[0] == '\r' && left > 1 && p[1] == '\n') ||
                (p[0] == 'O' && left > 1 && p[1] == 'K') ||
                (p[0] == 'N' && left > 2 && p[1] == 'O' && p[2] == 'K') ||
                StartsWithPhp(QByteArrayView(p, std::min<qsizetype>(left, 3))))
                break;
            // The empty-line test above guarantees lf is past p, so lf[-1] is the last byte of
            // this line, never a byte before it.
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(left)));
            if (lf[-1] != '\r') {
                // Ended by LF alone: written with CR LF like every record.
                output_.WriteLines(QByteArrayView(run, p - run));
                // The pending run goes out before this line so the file keeps the order the lines
                // came in.
                recordsWritten_ += std::exchange(unwritten, 0);
                output_.WriteLine(QByteArrayView(p, lf - p));
                ++recordsWritten_;
                run = lf + 1;
            } else {
                // A CR LF line stays in the run; it is counted only when the run is written.
                ++unwritten;
            }
            // Kept so progress is shown once per call, from the last line taken.
            lastLine = p;
            p = lf + 1;
        }
        // When the loop broke at a special line, p points at it, so that line is neither written
        // nor counted as consumed.
        output_.WriteLines(QByteArrayView(run, p - run));
        recordsWritten_ += unwritten;
        // manyLines skips the stride counter; only the progress clock decides whether anything is
        // shown.
        if (lastLine)
            ShowRecordProgress(WithoutLineEnd(QByteArrayView(lastLine, p - lastLine)), true);
    } catch (const WebDataError& e) {
        httpState_ = kHttpStatusLine;
        replyKind_ = kNothing;
        ErrorReport(QStringLiteral("ProcessReply"), e.Description());
        // Only the lines already handed to the file count as consumed.
        return run - begin;
    }
    return p - begin;
}

// Status and header lines stop in ProcessBrowserReplies; a body line is handled by the pending
// command's kind, and a final OK or NOK line ends the reply: status, LastError, the Finished
// signal, and a return to waiting for a status line.
void CTALUWebData::ProcessReply(QByteArrayView line) {
    try {
        if (Logging(2)) TraceReceived(Text(line));
        if (!ProcessBrowserReplies(line)) return;
        if (Logging(3))
            TraceDebug(QStringLiteral("Processing>") + Text(line) + QStringLiteral("<"));
        // A raw byte prefix, so "OKAY" is final too; NOK is checked only when OK did not match.
        const bool ok = StartsWith(line, "OK");
        const bool nok = !ok && StartsWith(line, "NOK");
        const bool final = ok || nok;
        QString message;
        // Built before the switch because ProcessDataLine may clear lastCommand_ or replace the
        // message; "NOK x" after "GETDATA" gives "NOK x (GETDATA)".
        if (ok)
            message = Text(line);
        else if (nok)
            message = Text(line) + QStringLiteral(" (") + lastCommand_ + QStringLiteral(")");
        switch (replyKind_) {
        case kDataLines:
            ProcessDataLine(line, final, ok, message);
            break;
        case kLastDate:
            if (ok) {
                // sliced(2) drops "OK", so "OK 123 " hands "123" to ProcessLastDate.
                ProcessLastDate(TrimSpaces(Text(line.sliced(2))));
                lastCommand_.clear();
                replyKind_ = kNothing;
            }
            break;
        case kUser:
            ProcessUserFolders(line);
            // Only the first body line is read as folders; the kind is cleared whatever that line
            // held.
            replyKind_ = kNothing;
            break;
        default:
            break;
        }
        if (!final) return;
        // WaitForReply's loop ends when this leaves kReplyWaiting.
        replyStatus_ = ok ? kReplyOk : kReplyFailed;
        lastError_ = message;
        Q_EMIT Finished(message);
        replyKind_ = kNothing;
        httpState_ = kHttpStatusLine;
        RestorePointer();
        replyEnded_ = true;
    } catch (const WebDataError& e) {
        httpState_ = kHttpStatusLine;
        replyKind_ = kNothing;
        ErrorReport(QStringLiteral("ProcessReply"), e.Description());
    }
}

// Returns true only for a non-empty body line; lines starting with "php" are ignored in every
// state.
bool CTALUWebData::ProcessBrowserReplies(QByteArrayView line) {
    if (StartsWithPhp(line)) return false;
    switch (httpState_) {
    case kHttpStatusLine:
        ProcessStatusLine(Text(line));
        return false;
    case kHttpHeaders:
        ProcessHeaderLine(line);
        return false;
    case kHttpBody:
        if (!line.isEmpty()) return true;
        TraceDebug(QStringLiteral("HTTP receiving data, but empty line received"));
        return false;
    default:
        ReportAsyncError(QStringLiteral("Unknown HTTPState:") + QString::number(httpState_));
        return false;
    }
}

// The second word is the code: "HTTP/1.1 100 Continue" gives 100, only traced, and the state
// stays, so the next status line is still awaited; 200 to 300 inclusive moves on to the headers
// and clears the last reply's framing.
void CTALUWebData::ProcessStatusLine(const QString& line) {
    const QString state = QString::number(httpState_);
    if (line.isEmpty()) {
        ReportAsyncError(QStringLiteral("Empty line when expecting HTTP header reply HTTPState:") +
                         state);
        return;
    }
    const QStringList words = line.split(QLatin1Char(' '));
    if (words.size() < 2) {
        ReportAsyncError(QStringLiteral("Invalid line when expecting HTTP header reply: ") + line);
        return;
    }
    const double code = RoundHalfEven(ValDouble(words.at(1)));
    const QString codeText = QString::number(code, 'f', 0);
    if (code >= 200 && code <= 300) {
        httpState_ = kHttpHeaders;
        chunkedBody_ = false;
        contentLength_ = -1;
        lengthGiven_ = false;
        ambiguousFraming_ = false;
        // HTTP/1.0 closes after the reply unless a later "Connection: keep-alive" header clears
        // this.
        closeAfterReply_ = words.at(0) == QLatin1String("HTTP/1.0");
        TraceDebug(QStringLiteral("ReplyCode=") + codeText + QStringLiteral(" so Ok HTTPState:") +
                   QString::number(httpState_) + QStringLiteral(" |") + line);
    } else if (code > 300) {
        ReportAsyncError(QStringLiteral("ReplyCode=") + codeText +
                         QStringLiteral(" - error HTTPState:") + state + QStringLiteral(" |") +
                         line);
        ShowStatusText(line);
        RestorePointer();
    } else {
        TraceDebug(QStringLiteral("ReplyCode=") + codeText + QStringLiteral(" - wait HTTPState:") +
                   state + QStringLiteral(" |") + line);
    }
}

void CTALUWebData::ProcessHeaderLine(QByteArrayView line) {
    if (line.isEmpty()) {
        httpState_ = kHttpBody;
        TraceDebug(QStringLiteral("Blank line - rest must be data HTTPState:2 |"));
        return;
    }
    if (Logging(3)) TraceDebug(QStringLiteral("Must be HTTP header line:1 |") + Text(line));
    // Only the framing of the body and the fate of the connection matter here.
    const qsizetype colon = line.indexOf(':');
    if (colon < 0) return;
    // Name and value are lowercased, so "Transfer-Encoding: Chunked" is recognised.
    const QByteArray name = line.first(colon).trimmed().toByteArray().toLower();
    const QByteArray value = line.sliced(colon + 1).trimmed().toByteArray().toLower();
    if (name == "transfer-encoding") {
        chunkedBody_ = value.contains("chunked");
    } else if (name == "content-length") {
        bool ok = false;
        const qint64 length = value.toLongLong(&ok);
        // An unreadable or negative length is stored as -1 yet still counts as given: "12" twice
        // is consistent, "12" then "13" is ambiguous.
        const qint64 given = ok && length >= 0 ? length : -1;
        if (lengthGiven_ && given != contentLength_) ambiguousFraming_ = true;
        contentLength_ = given;
        lengthGiven_ = true;
    }
    // Two lengths that disagree, or a length beside chunked coding: where this
    // reply ends cannot be known, so its connection serves no other.
    if (chunkedBody_ && lengthGiven_) ambiguousFraming_ = true;
    if (name == "connection" && value.contains("close"))
        closeAfterReply_ = true;
    else if (name == "connection" && value.contains("keep-alive"))
        closeAfterReply_ = false;
}

// Each record line is saved; the final line closes the file when it is OK or abandons it when it
// is NOK, then clears the command.
void CTALUWebData::ProcessDataLine(QByteArrayView line, bool final, bool ok, QString& message) {
    if (traceServer_) {
        ReportAsyncError(QStringLiteral("Should be saving, but TraceServer mode:") + Text(line));
        return;
    }
    if (!final) {
        WriteDataLine(line);
        return;
    }
    if (output_.IsOpen()) {
        // A reply that ends with "NOK" keeps the records it appended, but
        // never replaces a file.
        if (ok)
            output_.Close();
        else
            output_.Abandon();
        TraceDebug(QStringLiteral("Closing file: ") + localFile_);
        ShowStatusText(QStringLiteral("Data in: ") + localFile_);
        RestorePointer();
    } else if (ok) {
        // OK with no file open means not one record line came.
        message = QStringLiteral("No new data");
        ShowStatusText(message);
    }
    if (!ok) WriteLogFile(lastCommand_ + QStringLiteral(">") + Text(line));
    lastCommand_.clear();
    replyKind_ = kNothing;
    if (progress_) progress_->Finish();
}

void CTALUWebData::WriteDataLine(QByteArrayView line) {
    // The file is opened only at the first record, so a reply without records never creates or
    // truncates it; the progress counters restart with it.
    if (!output_.IsOpen()) {
        bool created = false;
        // A file without dates is asked for all its records: they replace it.
        output_.Open(localFile_,
                     ReadsDates(dateFormat_) ? OutputFile::Mode::kAppend
                                             : OutputFile::Mode::kReplace,
                     created);
        TraceDebug((created ? QStringLiteral("Open Output file: ")
                            : QStringLiteral("Open append file: ")) +
                   localFile_);
        recordsSinceProgress_ = 0;
        lastProgressMs_ = -1;
        progressClock_.start();
    }
    ShowRecordProgress(line);
    output_.WriteLine(line);
    ++recordsWritten_;
    if (Logging(3))
        TraceDebug(QStringLiteral("Save to: ") + localFile_ + QStringLiteral(">") + Text(line) +
                   QStringLiteral("<"));
}

void CTALUWebData::ShowRecordProgress(QByteArrayView line, bool manyLines) {
    // No bar unless the server's last date is after the local one, which also keeps the divisor
    // positive.
    if (!progress_ || !(serverLastDate_ > localLastDate_)) return;
    // Single lines look at the clock only on counts 0, 64, 128 and so on.
    if (!manyLines && recordsSinceProgress_++ % kProgressStride != 0) return;
    const qint64 now = progressClock_.elapsed();
    if (lastProgressMs_ >= 0 && now - lastProgressMs_ < kProgressIntervalMs) return;
    lastProgressMs_ = now;
    // The date only moves the bar: a line whose date cannot be read counts as
    // 0 and is still saved, without stopping the download for a question.
    DateValue date = 0;
    try {
        const LineDate read = DateOfLine(Text(line), dateFormat_);
        if (read.hasDate) date = read.value;
    } catch (const WebDataError&) {
        date = 0;
    }
    // With a local last date of 100, a server last date of 200 and a line dated 150, this gives
    // 50; an unread date of 0 gives a negative value, clamped to 0.
    const double percent = (date - localLastDate_) * 100.0 / (serverLastDate_ - localLastDate_);
    const double shown = std::clamp(RoundHalfEven(percent), 0.0, 100.0);
    progress_->Show(static_cast<std::int64_t>(shown), FormatDateLong(date));
}

// "NO FILE…" or "0" sets the server's last date to 0.
void CTALUWebData::ProcessLastDate(const QString& value) {
    if (value.startsWith(QLatin1String("NO FILE")) || value == QLatin1String("0"))
        serverLastDate_ = 0;
    else
        serverLastDate_ = DateTimeValue(value);
}

// Fields are split on '|'; fewer than five leave the earlier values in place, and extra fields are
// ignored.
void CTALUWebData::ProcessUserFolders(QByteArrayView line) {
    const QString text = Text(line);
    const QStringList items = text.split(QLatin1Char('|'));
    if (items.size() < 5) {
        TraceDebug(QStringLiteral("Expecting user folders, but data= ") + text);
        return;
    }
    userFolder_ = items.at(0);
    userCurrentFolder_ = items.at(1);
    userFurtherFolder_ = items.at(2);
    userDataFolder_ = items.at(3);
    userName_ = items.at(4);
    TraceDebug(QStringLiteral("UserFolder: ") + userFolder_ +
               QStringLiteral(" UserCurrentFolder: ") + userCurrentFolder_);
}

// Ends the reply the way a final NOK does, but also abandons the file and drops the connection, so
// bytes after the unreadable part never reach a later reply.
void CTALUWebData::EndReplyWithError(const QString& message) {
    ReportAsyncError(message);
    CloseOutputFile(false);
    replyStatus_ = kReplyFailed;
    lastError_ = message;
    Q_EMIT Finished(message);
    replyKind_ = kNothing;
    httpState_ = kHttpStatusLine;
    RestorePointer();
    DropConnection();
}

// A failure is reported, not thrown, so the caller's next steps, such as dropping the connection,
// still run.
void CTALUWebData::CloseOutputFile(bool complete) {
    try {
        if (complete)
            output_.Close();
        else
            output_.Abandon();
    } catch (const WebDataError& e) {
        ErrorReport(QStringLiteral("ProcessReply"), e.Description());
    }
}

} // namespace quorvel
