/*
 * Keeps a partly downloaded file in a hidden file beside the target, named after the target and
 * the remote size and time, so a later try can resume it. The constructor scans the folder once,
 * deletes expired partial files and notes the target's own. Open chooses the partial file for the
 * announced version and reads back its last kOverlap bytes. Write checks the bytes the server
 * sends again against those kept (TakeOverlap) before appending new ones. Commit checks
 * completeness and renames the file over the target. Fail and Refuse keep the first message,
 * Refuse also marks a mismatch, and after either Write and Commit return false.
 */
#include "transfer/partial_download.h"

#include "support/disk_sync.h"
#include "support/file_rename.h"
#include "support/ports.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstring>

namespace quorvel {

namespace {

// ".NAME.SIZE-MTIME.part": the name, the size and the time are captured.
const QRegularExpression& PartialName() {
    // The greedy name capture allows dots in the name: ".a.b.txt.42-7.part" gives "a.b.txt", 42
    // and 7.
    static const QRegularExpression pattern(QStringLiteral("^\\.(.+)\\.(\\d+)-(\\d+)\\.part$"));
    return pattern;
}

RemoteIdentity IdentityOfName(const QRegularExpressionMatch& match) {
    // A digit run too long for a 64-bit value converts to 0 rather than failing.
    return RemoteIdentity{match.captured(2).toLongLong(), match.captured(3).toLongLong()};
}

QString ReasonOf(const QFileDevice& file) {
    const QString text = file.errorString();
    // Falls back to a fixed text when Qt reports no specific reason.
    return text.isEmpty() || text == QLatin1String("Unknown error")
               ? QStringLiteral("not every byte could be written")
               : text;
}

} // namespace

PartialDownload::PartialDownload(const QString& target) : target_(target) {
    const QFileInfo info(target);
    // Files last modified more than 96 hours before now count as expired.
    const QDateTime limit = CurrentClock().Now().addSecs(-std::chrono::seconds(kLifetime).count());
    // Only the hidden ".part" names are looked at closely: one pass over the
    // names of the folder, whatever else it holds.
    QDirIterator entries(info.path(), {QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden);
    while (entries.hasNext()) {
        const QFileInfo entry = entries.nextFileInfo();
        const auto match = PartialName().match(entry.fileName());
        if (!match.hasMatch()) continue;
        // Expired partial files are removed whatever target they belong to. When several live ones
        // belong to this target, kept_ holds the last one visited.
        if (entry.lastModified() < limit) {
            QFile::remove(entry.filePath());
        } else if (match.captured(1) == info.fileName()) {
            keptPaths_ << entry.filePath();
            kept_ = IdentityOfName(match);
        }
    }
}

PartialDownload::~PartialDownload() {
    // An object destroyed while still open, for example one never committed or discarded, is
    // treated as a broken link.
    if (file_.isOpen()) Keep();
}

QString PartialDownload::PartialPathOf(const QString& target, const RemoteIdentity& remote) {
    const QFileInfo info(target);
    // An unknown size or time is written as 0, so {-1, -1} gives ".name.0-0.part".
    return info.dir().filePath(QStringLiteral(".%1.%2-%3.part")
                                   .arg(info.fileName())
                                   .arg(std::max<std::int64_t>(remote.size, 0))
                                   .arg(std::max<std::int64_t>(remote.modified, 0)));
}

void PartialDownload::RemoveAllOf(const QString& target) {
    const QFileInfo info(target);
    for (const QFileInfo& entry : info.dir().entryInfoList(QDir::Files | QDir::Hidden)) {
        const auto match = PartialName().match(entry.fileName());
        if (match.hasMatch() && match.captured(1) == info.fileName())
            QFile::remove(entry.filePath());
    }
}

void PartialDownload::RemoveOrphans(const QStringList& targets) {
    QHash<QString, QSet<QString>> namesByFolder;
    for (const QString& target : targets) {
        const QFileInfo info(target);
        namesByFolder[info.absolutePath()].insert(info.fileName());
    }
    for (auto folder = namesByFolder.cbegin(); folder != namesByFolder.cend(); ++folder) {
        for (const QFileInfo& entry :
             QDir(folder.key()).entryInfoList(QDir::Files | QDir::Hidden)) {
            const auto match = PartialName().match(entry.fileName());
            // Partial files in these folders whose target is not listed go at once, however recent
            // they are.
            if (match.hasMatch() && !folder.value().contains(match.captured(1)))
                QFile::remove(entry.filePath());
        }
    }
}

bool PartialDownload::Open(const RemoteIdentity& remote) {
    remote_ = remote;
    path_ = PartialPathOf(target_, remote);
    file_.setFileName(path_);
    for (const QString& kept : keptPaths_) {
        if (kept != path_) QFile::remove(kept); // another version of the remote file
    }
    // Without a size and a time the version is unknown: nothing is resumed.
    const bool fresh = !remote_.Known() || QFileInfo(path_).size() > remote_.size;
    const auto mode = QIODevice::ReadWrite | QIODevice::Unbuffered |
                      (fresh ? QIODevice::Truncate : QIODevice::OpenModeFlag{});
    if (!file_.open(mode)) return Fail(ReasonOf(file_));
    const std::int64_t kept = file_.size();
    // With 100000 bytes kept, reading resumes at 83616 and 16384 bytes are compared again. With
    // 5000 kept, it resumes at 0 and all 5000 are compared.
    resumeFrom_ = std::max<std::int64_t>(0, kept - kOverlap);
    if (!file_.seek(resumeFrom_)) return Fail(ReasonOf(file_));
    // After this read the position is at the end of the kept bytes, so Write appends exactly
    // there.
    overlap_ = file_.read(kept - resumeFrom_);
    if (overlap_.size() != kept - resumeFrom_) return Fail(ReasonOf(file_));
    written_ = kept;
    compared_ = 0;
    return true;
}

// Compares the bytes asked for again with the ones kept; what is past them
// is left in `bytes`.
bool PartialDownload::TakeOverlap(QByteArrayView& bytes) {
    const std::int64_t left = overlap_.size() - compared_;
    if (left <= 0) return true;
    // A piece may cover only part of the remaining overlap, and comparison then continues with the
    // next piece.
    const qsizetype count = static_cast<qsizetype>(std::min<std::int64_t>(left, bytes.size()));
    if (std::memcmp(bytes.data(), overlap_.constData() + compared_, static_cast<size_t>(count)) !=
        0)
        return Refuse(QStringLiteral("the server sent other bytes than before at byte %1")
                          .arg(resumeFrom_ + compared_));
    compared_ += count;
    bytes = bytes.sliced(count);
    return true;
}

bool PartialDownload::Write(QByteArrayView bytes) {
    if (!error_.isEmpty() || mismatch_) return false;
    if (!TakeOverlap(bytes)) return false;
    // With a remote size of 300000, 299000 written and 2000 new bytes, the piece is refused before
    // anything is written.
    if (remote_.size >= 0 && written_ + bytes.size() > remote_.size)
        return Refuse(QStringLiteral("more bytes arrived than the remote file holds"));
    const char* data = bytes.data();
    qint64 left = bytes.size();
    while (left > 0) {
        // write may store fewer bytes than asked, so the loop continues from where it stopped.
        const qint64 done = file_.write(data, left);
        if (done <= 0) return Fail(ReasonOf(file_));
        data += done;
        left -= done;
        written_ += done;
    }
    return true;
}

bool PartialDownload::Commit() {
    if (!error_.isEmpty() || mismatch_) return false;
    // Overlap bytes still uncompared mean the reply ended before even reaching what was already
    // kept.
    if (compared_ < overlap_.size()) return Refuse(QStringLiteral("the resumed reply ended early"));
    if (remote_.size >= 0 && written_ != remote_.size) {
        return Refuse(QStringLiteral("%1 of %2 bytes arrived").arg(written_).arg(remote_.size));
    }
    QString reason;
    // The data is synced before the file is closed and renamed into the target's place.
    if (!SyncToDisk(static_cast<int>(file_.handle()), &reason)) return Fail(reason);
    file_.close();
    // A replaced file keeps its permissions.
    if (QFileInfo::exists(target_)) file_.setPermissions(QFile::permissions(target_));
    if (!RenameOver(path_, target_, &reason)) return Fail(reason);
    return true;
}

// A transfer that failed before its first byte never named a partial file.
void PartialDownload::Keep() {
    file_.close();
    // The file is kept only when its version is known and it holds bytes, since otherwise no later
    // try could resume it.
    if (!path_.isEmpty() && (!remote_.Known() || written_ == 0)) QFile::remove(path_);
}

void PartialDownload::Discard() {
    file_.close();
    if (!path_.isEmpty()) QFile::remove(path_);
}

bool PartialDownload::Refuse(const QString& reason) {
    // The mismatch is marked even when an earlier error already holds the message.
    mismatch_ = true;
    if (error_.isEmpty())
        error_ = QStringLiteral("Could not resume ") + QDir::toNativeSeparators(target_) +
                 QStringLiteral(": ") + reason;
    return false;
}

bool PartialDownload::Fail(const QString& reason) {
    if (error_.isEmpty())
        error_ = QStringLiteral("Could not write ") + QDir::toNativeSeparators(target_) +
                 QStringLiteral(": ") + reason;
    return false;
}

} // namespace quorvel
