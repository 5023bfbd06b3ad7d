/*
 * Keeps the file list in memory and moves it between list files and records. Loading reads the
 * whole file, splits it into byte lines and turns each line into a record through the format
 * functions. It also notes for each record whether its line was Latin-1, so that WriteTo can write
 * it back the same way. Whatever was refused is gathered in Refusals and reported once. records_
 * and readAsLatin1_ are parallel vectors that every insert, removal and move changes together, and
 * a save writes only when ListChanged is set and clears it only after the write succeeded.
 */
#include "app/file_list.h"

#include "app/file_list_format.h"
#include "support/files.h"
#include "support/paths.h"
#include "support/replacing_file.h"

#include <QFile>

namespace quorvel {

namespace {

// Error text for a line whose record could not be taken whole, either because the list was full or
// because a number did not fit in 16 bits.
constexpr const char* kOverflow = "Overflow";
// The list in the application folder that LoadLocalDates reads for this PC's dates.
constexpr const char* kLocalListName = "files.txt";

// The whole file, or nullopt with the reason when it cannot be read.
std::optional<QByteArray> ReadWholeFile(const QString& path, QString* reason) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = file.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // readAll alone cannot tell a failed read from an empty file, so the device's error is checked
    // afterwards.
    if (file.error() != QFileDevice::NoError) {
        *reason = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

QString Counted(qsizetype count, const char* one, const char* many) {
    // Count 1 gives "1 record was" and count 3 gives "3 records were".
    return QString::number(count) + u' ' + QLatin1String(count == 1 ? one : many);
}

// What kept lines of a list file out of the list, gathered for one report:
// a list of 40,000 records must not bring 7,233 message boxes.
struct Refusals {
    int beyondLimit = 0;
    std::vector<AppError> overflows;
    std::vector<int> tooLong; // line numbers

    std::optional<AppError> Report(const QString& path) const {
        // A single overflow with nothing else goes back unchanged, naming its own line; any other
        // mix is summarised instead.
        if (beyondLimit == 0 && tooLong.empty() && overflows.size() == 1) return overflows[0];
        QStringList parts;
        if (beyondLimit > 0) {
            parts << Counted(beyondLimit, "record was", "records were") +
                         QStringLiteral(" not loaded: a file list holds at most ") +
                         QString::number(FileList::kMaxRecords) + QStringLiteral(" records");
        }
        if (!overflows.empty()) {
            parts << QStringLiteral("Overflow in ") +
                         Counted(static_cast<qsizetype>(overflows.size()), "record", "records") +
                         QStringLiteral(": a number above 32767 or below -32768 (the first: ") +
                         overflows[0].where + u')';
        }
        if (!tooLong.empty()) {
            parts << Counted(static_cast<qsizetype>(tooLong.size()), "line was", "lines were") +
                         QStringLiteral(" not read: longer than 1 MiB (") +
                         QLatin1String(tooLong.size() == 1 ? "line " : "the first: line ") +
                         QString::number(tooLong[0]) + u')';
        }
        if (parts.isEmpty()) return std::nullopt;
        // The parts are joined with CR LF so that each cause stands on its own line of the one
        // error box.
        return AppError{parts.join(QStringLiteral("\r\n")), QStringLiteral("LoadDataFile:") + path};
    }
};

// Lines go to the disk in blocks: one system call per line would make a long
// list slow to save.
constexpr qsizetype kWriteBlock = 64 * 1024;

} // namespace

bool FileList::Insert(int index, FileRecord record) {
    // An index equal to Count() is allowed and appends.
    if (Count() >= kMaxRecords || index < 0 || index > Count()) return false;
    records_.insert(records_.begin() + index, std::move(record));
    // The flag is inserted at the same place so that the two vectors stay aligned entry by entry.
    readAsLatin1_.insert(readAsLatin1_.begin() + index, false);
    return true;
}

void FileList::Remove(int index) {
    // An index out of range is ignored without a report.
    if (index < 0 || index >= Count()) return;
    records_.erase(records_.begin() + index);
    readAsLatin1_.erase(readAsLatin1_.begin() + index);
}

bool FileList::Move(int index, int delta) {
    const int other = index + delta;
    if (index < 0 || index >= Count() || other < 0 || other >= Count()) return false;
    std::swap(records_[index], records_[other]);
    // vector<bool> hands out proxy objects rather than references, so its static swap exchanges
    // the two flags.
    std::vector<bool>::swap(readAsLatin1_[index], readAsLatin1_[other]);
    return true;
}

std::optional<AppError> FileList::LoadFilesRecord(const QString& line) {
    ParsedRecordLine parsed = ParseFileRecordLine(line);
    // Comment and header lines add nothing and give no error.
    if (parsed.kind == ParsedRecordLine::kNotRecord) return std::nullopt;
    // A record whose number overflowed is still inserted, with the fields read before it; only a
    // full list refuses it.
    if (!Insert(Count(), std::move(parsed.record))) {
        return AppError{kOverflow, QStringLiteral("LoadFilesRecord: ") + line};
    }
    if (parsed.kind == ParsedRecordLine::kOverflow) {
        return AppError{kOverflow, QStringLiteral("LoadFilesRecord: ") + line};
    }
    return std::nullopt;
}

ListLoadResult FileList::LoadDataFile(const QString& path) {
    ListLoadResult result;
    Clear();
    // A missing file is no error: the list stays empty, ok stays true and a later save creates the
    // file at path.
    if (FileExists(path)) {
        QString reason;
        const auto bytes = ReadWholeFile(path, &reason);
        if (!bytes) {
            result.ok = false;
            result.errors.push_back({reason, QStringLiteral("LoadDataFile:") + path});
        } else {
            // This replaces result wholesale, and LoadListBytes leaves ok true, so only an
            // unreadable file sets it false.
            result = LoadListBytes(*bytes, path);
        }
    }
    LoadedFile = path;
    // A list just read is what its file holds: nothing to write back (an
    // earlier list's changes must not make this one be rewritten at exit).
    ListChanged = false;
    return result;
}

ListLoadResult FileList::LoadListBytes(const QByteArray& bytes, const QString& source) {
    ListLoadResult result;
    Clear();
    Refusals refused;
    int number = 0;
    for (const ByteLine& line : SplitListLines(bytes)) {
        ++number;
        // Over-long lines are remembered by their line number and never parsed.
        if (line.text.size() > kMaxListLineBytes) {
            refused.tooLong.push_back(number);
            continue;
        }
        // Fullness is taken before the line is loaded. An error met while full counts as beyond
        // the limit, and any other error counts as an overflow. A comment line met while full
        // gives no error and is not counted.
        const bool full = Count() >= kMaxRecords;
        if (auto error = LoadLine(line)) {
            if (full)
                ++refused.beyondLimit;
            else
                refused.overflows.push_back(*error);
        }
    }
    if (auto report = refused.Report(source)) result.errors.push_back(*report);
    return result;
}

std::optional<AppError> FileList::LoadLine(const ByteLine& line) {
    const int before = Count();
    auto error = LoadFilesRecord(DecodeLine(line.text));
    // Only a line that added a record sets a flag, and that record is the last entry because
    // LoadFilesRecord appends.
    if (Count() > before) readAsLatin1_.back() = !IsValidUtf8(line.text);
    return error;
}

std::optional<AppError> FileList::SaveFileList(const LocationFolders& folders) {
    // With missing folders nothing is written and no error is given, but ListChanged stays set so
    // that a later save tries again.
    if (!ListChanged) return std::nullopt;
    if (!CheckDataFolders(folders)) return std::nullopt;
    // On a failed write ListChanged stays set, so the changes remain for the next save.
    if (auto error = WriteTo(LoadedFile)) return error;
    ListChanged = false;
    return std::nullopt;
}

std::optional<AppError> FileList::SaveFileListAs(const QString& path,
                                                 const LocationFolders& folders) {
    LoadedFile = path;
    // Setting ListChanged forces the write even for a list that has not changed.
    ListChanged = true;
    return SaveFileList(folders);
}

std::optional<AppError> FileList::WriteTo(const QString& path) const {
    const QString where = QStringLiteral("SaveFileList:") + path;
    if (path.isEmpty()) return AppError{QStringLiteral("No file name"), where};
    ReplacingFile file(path);
    if (!file.Open()) return AppError{file.ErrorText(), where};
    QByteArray block;
    for (int i = 0; i < Count(); ++i) {
        block += EncodeListLine(FormatFileRecordLine(records_[i]), readAsLatin1_[i]) + "\r\n";
        // Lines are written in blocks. A list of 40 lines of 100 bytes (about 4 KiB) never fills a
        // block and goes out in the final Write alone.
        if (block.size() >= kWriteBlock) {
            if (!file.Write(block)) return AppError{file.ErrorText(), where};
            block.clear();
        }
    }
    // The last partial block, which may be empty, is written before Commit, which comes after
    // every other write.
    if (!file.Write(block) || !file.Commit()) return AppError{file.ErrorText(), where};
    return std::nullopt;
}

std::optional<AppError> FileList::LoadLocalDates(const QString& applicationFolder) {
    const QString path = AddTrailingSlash(applicationFolder) + kLocalListName;
    if (!FileExists(path)) return std::nullopt;
    const QString where = QStringLiteral("LoadLocalDates");
    QString reason;
    const auto bytes = ReadWholeFile(path, &reason);
    if (!bytes) return AppError{reason, where};
    for (const ByteLine& line : SplitListLines(*bytes)) {
        // Over-long lines, and lines whose first field is no number (headers), are skipped without
        // an error.
        if (line.text.size() > kMaxListLineBytes) continue;
        const QStringList tokens = DecodeLine(line.text).split(kListFieldSeparator);
        if (!IsNumericText(tokens.first())) continue;
        const auto id = FileFieldNumber(tokens, 0);
        // An identifier beyond 16 bits ends the pass with an error; records matched before it keep
        // the dates already set.
        if (!id) return AppError{kOverflow, where};
        // Only the first record with that FileID is updated. A later line with the same identifier
        // overwrites it, so the last line wins.
        for (FileRecord& record : records_) {
            if (record.FileID == *id) {
                record.FileDateLocal = LocalDateOfLine(tokens);
                break;
            }
        }
    }
    return std::nullopt;
}

int AddNewFileRecord(FileList& list, const LocationFolders& folders, const QString& path,
                     int before) {
    const AnalysedFilename found = AnalyseFilename(folders, path);
    // A before of -1 or past the end appends: with 5 records, a before of 7 gives index 5.
    const int index = before < 0 || before > list.Count() ? list.Count() : before;
    const auto location = static_cast<std::int16_t>(found.locationId);
    // A full list leaves ListChanged as it was and gives -1.
    if (!list.Insert(index, NewFileRecord(found.name, location, found.folder))) return -1;
    list.ListChanged = true;
    return index;
}

} // namespace quorvel
