#pragma once
// A whole-file download that survives a broken link. What arrived is kept in
// a hidden partial file beside the target, named after the remote file's size
// and modification time:
//   /data/.site1.dat.300000-1733550000.part   for /data/site1.dat
// The next try, in this run or a later one, continues where it stopped when
// the remote file is unchanged (the same name), and starts again when it
// changed. The target itself is only ever replaced by a complete copy.
//
// A server that claims to resume but sends other bytes is caught by asking
// for the last few kilobytes again and comparing them with what is kept: a
// mismatch drops the partial file and the download starts again, so a file
// is never spliced from two versions.
//
//   PartialDownload part(target);      // looks for what an earlier try kept
//   if (part.Kept().Known()) learn the remote file's size and time first;
//   otherwise they come with the transfer, before its first byte
//   if (!part.Open({size, mtime})) fail(part.ErrorText());
//   ask the server for bytes from part.ResumeFrom(); feed each piece to Write()
//   on success: part.Commit();  on a broken link: part.Keep();
//   on anything else: part.Discard();
//
// Most downloads find nothing kept: they cost one look at the folder and
// no question to the server beyond the transfer itself.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>

namespace quorvel {

struct RemoteIdentity {
    std::int64_t size = -1;     // -1: the server did not say
    std::int64_t modified = -1; // seconds since 1970; -1: the server did not say
    bool Known() const { return size >= 0 && modified >= 0; }
};

class PartialDownload {
public:
    // Partial files untouched for this long are removed.
    static constexpr std::chrono::hours kLifetime{24 * 4};
    // How much of what is kept is asked for again and compared.
    static constexpr std::int64_t kOverlap = 16 * 1024;

    // Removes the folder's expired partial files and notes the target's.
    explicit PartialDownload(const QString& target);
    ~PartialDownload();
    PartialDownload(const PartialDownload&) = delete;
    PartialDownload& operator=(const PartialDownload&) = delete;

    // The version of the remote file an earlier try kept bytes of; unknown
    // when nothing of this target was kept.
    const RemoteIdentity& Kept() const { return kept_; }
    // Opens the partial file of this version of the remote file, keeping what
    // an earlier try of it left; removes the target's partial files of other
    // versions.
    bool Open(const RemoteIdentity& remote);
    bool IsOpen() const { return file_.isOpen(); }
    std::int64_t ResumeFrom() const { return resumeFrom_; }
    // False when the bytes could not be stored or cannot make the remote
    // file (Mismatch(): they differ from the ones kept, or run past its size).
    bool Write(QByteArrayView bytes);
    bool Mismatch() const { return mismatch_; }
    // Everything arrived: the complete file, on the disk, replaces the target.
    // A size other than the remote file's is a Mismatch().
    bool Commit();
    void Keep();
    void Discard();

    const QString& PartialPath() const { return path_; }
    std::int64_t Size() const { return written_; }
    // Names the target, not the partial file: that is the file the user knows.
    const QString& ErrorText() const { return error_; }

    // The partial file for a target and a version of the remote file.
    static QString PartialPathOf(const QString& target, const RemoteIdentity& remote);
    // Removes every partial file of the target.
    static void RemoveAllOf(const QString& target);
    // Removes the partial files, in the folders of `targets`, whose target is
    // none of them: what a record taken off the list left behind.
    static void RemoveOrphans(const QStringList& targets);

private:
    bool Fail(const QString& reason);
    bool Refuse(const QString& reason);
    bool TakeOverlap(QByteArrayView& bytes);

    QString target_;
    RemoteIdentity remote_;
    RemoteIdentity kept_;
    QStringList keptPaths_; // the target's partial files found at the start
    QString path_;
    QFile file_;
    QByteArray overlap_;
    std::int64_t compared_ = 0;
    std::int64_t resumeFrom_ = 0;
    std::int64_t written_ = 0;
    bool mismatch_ = false;
    QString error_;
};

} // namespace quorvel
