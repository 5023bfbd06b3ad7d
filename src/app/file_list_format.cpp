/*
 * Converts between one FileRecord and one list-file line, and between a file's bytes and its
 * lines. Parsing splits a line at the separator and reads each field by its position in the Field
 * enum. Texts are taken as they stand and numbers go through FileFieldNumber, stopping at the
 * first number that does not fit in 16 bits. Formatting writes the same fourteen fields in the
 * same order, cleans texts of characters that would break the line, and adds the local date only
 * where it differs. A Latin-1 line is written back in Latin-1 as long as every character still
 * fits.
 */
#include "app/file_list_format.h"

#include "support/value_rules.h"

#include <algorithm>

namespace quorvel {

namespace {

// Fields in file order, with a flag telling texts from numbers.
enum Field {
    // Each value is the index of its token in a split line, so this order must match the order
    // FormatFileRecordLine writes.
    kFileID,
    kActive,
    kName,
    kFileName,
    kTypeID,
    kAdminLocationID,
    kUserLocationID,
    kMethodID,
    kZip,
    kDownload,
    kUpload,
    kFolder,
    kFileDate,
    kSpareNumber,
};

// Every field not listed here is read as a 16-bit number.
bool IsTextField(int field) {
    return field == kName || field == kFileName || field == kFolder || field == kFileDate;
}

void SetText(FileRecord& record, int field, const QString& value) {
    switch (field) {
    case kName:
        record.Name = value;
        break;
    case kFileName:
        record.FileName = value;
        break;
    case kFolder:
        record.Folder = value;
        break;
    case kFileDate:
        record.FileDate = value;
        break;
    // A number field passed here is ignored, and so is a text field passed to SetNumber.
    default:
        break;
    }
}

void SetNumber(FileRecord& record, int field, std::int16_t value) {
    switch (field) {
    case kFileID:
        record.FileID = value;
        break;
    case kActive:
        record.Active = value;
        break;
    case kTypeID:
        record.TypeID = value;
        break;
    case kAdminLocationID:
        record.AdminLocationID = value;
        break;
    case kUserLocationID:
        record.UserLocationID = value;
        break;
    case kMethodID:
        record.MethodID = value;
        break;
    case kZip:
        record.Zip = value;
        break;
    case kDownload:
        record.Download = value;
        break;
    case kUpload:
        record.Upload = value;
        break;
    case kSpareNumber:
        record.SpareNumber = value;
        break;
    default:
        break;
    }
}

// A "~" or a line break inside a text would split the record when it is read
// again and shift every later field; they are written as "-" and a blank.
QString FieldText(QString text) {
    for (QChar& c : text) {
        // A name like "a~b" becomes "a-b", so the line keeps its fourteen fields.
        if (c == kListFieldSeparator)
            c = u'-';
        else if (c == u'\r' || c == u'\n')
            c = u' ';
    }
    return text;
}

} // namespace

QString FormatListNumber(std::int32_t value) {
    const QString digits = QString::number(value);
    // 12 becomes " 12 " and -5 becomes "-5 ": the minus sign takes the place of the leading blank.
    return value < 0 ? digits + u' ' : u' ' + digits + u' ';
}

QString FormatFileRecordLine(const FileRecord& r) {
    // Only the identifier gets the padded form; the other numbers are written bare.
    QStringList fields{
        FormatListNumber(r.FileID),
        QString::number(r.Active),
        FieldText(r.Name),
        FieldText(r.FileName),
        QString::number(r.TypeID),
        QString::number(r.AdminLocationID),
        QString::number(r.UserLocationID),
        QString::number(r.MethodID),
        QString::number(r.Zip),
        QString::number(r.Download),
        QString::number(r.Upload),
        FieldText(r.Folder),
        FieldText(r.FileDate),
        QString::number(r.SpareNumber),
    };
    // The list's date is the service's; a download that failed left this
    // PC's copy older, and the next run must still see that.
    if (r.FileDateLocal != r.FileDate) fields << FieldText(r.FileDateLocal);
    return fields.join(kListFieldSeparator);
}

QString LocalDateOfLine(const QStringList& tokens) {
    // With fifteen or more tokens the local date is token 14; otherwise it is the list's date,
    // token 12.
    return FileField(tokens, tokens.size() > kListLocalDateField ? kListLocalDateField : kFileDate);
}

namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Moves past a run of digits; how many there were.
qsizetype SkipDigits(QStringView text, qsizetype& i) {
    const qsizetype start = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i - start;
}

} // namespace

// One pass over the text, so that a line of any length costs its length.
bool IsNumericText(QStringView text) {
    qsizetype i = 0;
    // The walk takes blanks, an optional sign, digits, an optional point with digits, an optional
    // exponent, then blanks. "1.5e3" and " .5 " pass. "." fails because both digit runs are empty,
    // and "2e" fails because the exponent has no digits.
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    const qsizetype whole = SkipDigits(text, i);
    qsizetype fraction = 0;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        fraction = SkipDigits(text, i);
    }
    if (whole == 0 && fraction == 0) return false;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
        if (SkipDigits(text, i) == 0) return false;
    }
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return i == text.size();
}

QString FileField(const QStringList& tokens, int n) {
    // An n that is negative or past the end gives an empty string instead of failing.
    return n >= 0 && n < tokens.size() ? tokens.at(n) : QString();
}

std::optional<std::int16_t> FileFieldNumber(const QStringList& tokens, int n) {
    return ToInt16(RoundHalfEven(ValDouble(FileField(tokens, n))));
}

ParsedRecordLine ParseFileRecordLine(const QString& line) {
    ParsedRecordLine parsed;
    const QStringList tokens = line.split(kListFieldSeparator);
    // A record line needs at least six fields and a numeric first field; any field it lacks is
    // read as an empty token.
    if (tokens.size() < kListMinimumFields || !IsNumericText(tokens.first())) return parsed;
    parsed.kind = ParsedRecordLine::kRecord;
    for (int field = 0; field < kListFieldCount; ++field) {
        if (IsTextField(field)) {
            SetText(parsed.record, field, FileField(tokens, field));
            continue;
        }
        const auto number = FileFieldNumber(tokens, field);
        // Parsing stops at the first overflow. failedField names that field, and the later fields
        // keep their defaults.
        if (!number) {
            parsed.kind = ParsedRecordLine::kOverflow;
            parsed.failedField = field;
            return parsed;
        }
        SetNumber(parsed.record, field, *number);
    }
    // A list this program saved may carry this PC's date of the file too.
    if (tokens.size() > kListLocalDateField)
        parsed.record.FileDateLocal = tokens.at(kListLocalDateField);
    return parsed;
}

std::vector<ByteLine> SplitListLines(const QByteArray& bytes) {
    QByteArrayView view(bytes);
    // The three-byte UTF-8 byte-order mark is dropped only at the very start of the bytes.
    if (view.startsWith("\xEF\xBB\xBF")) view = view.sliced(3);
    return SplitByteLines(view);
}

QStringList SplitListText(const QByteArray& bytes) {
    QStringList lines;
    for (const ByteLine& line : SplitListLines(bytes))
        lines << DecodeLine(line.text);
    return lines;
}

QByteArray EncodeListLine(const QString& line, bool latin1) {
    if (latin1) {
        // A record read as Latin-1 that now holds a character above U+00FF, such as the euro sign,
        // is written in UTF-8 instead.
        const bool fits =
            std::all_of(line.cbegin(), line.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
        if (fits) return line.toLatin1();
    }
    return line.toUtf8();
}

} // namespace quorvel
