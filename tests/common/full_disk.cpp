/*
 * Gives tests a folder whose writes run out of room, by one of two routes that MayMount() picks
 * once per process. With mount rights, the constructor mounts a tmpfs of the given size over
 * disk/, Fill() uses up its free space with a hidden filler file, and Run() calls the write
 * directly. Without mount rights nothing is mounted and Fill() only records the room. Run() then
 * forks a child that caps file size with RLIMIT_FSIZE and sends the write's outcome back over a
 * pipe. Reason() gives the errno text that matches the route taken, ENOSPC or EFBIG.
 */
#include "common/full_disk.h"

#include "common/temp_home.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvel::testing {

namespace {

const QString kFiller = ".filler";

// Mounts made from here on are seen by this process (and its children) only,
// and vanish with it.
bool EnterPrivateMountNamespace() {
    return ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool MayMount() {
    if (qEnvironmentVariableIsSet("QUORVEL_TEST_NO_MOUNT")) return false;
    // The static means the unshare happens once per process and later calls reuse its result; the
    // environment variable is still checked on each call.
    static const bool inPrivateNamespace = EnterPrivateMountNamespace();
    return inPrivateNamespace;
}

} // namespace

FullDisk::FullDisk(qint64 size) {
    QDir(dir_.path()).mkdir("disk");
    if (!MayMount()) return;
    const QByteArray target = QFile::encodeName(Path());
    const QByteArray options = "size=" + QByteArray::number(size);
    mounted_ = ::mount("tmpfs", target.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                       options.constData()) == 0;
}

FullDisk::~FullDisk() {
    if (mounted_) ::umount2(QFile::encodeName(Path()).constData(), MNT_DETACH);
}

QStringList FullDisk::Files() const {
    QStringList names;
    QDirIterator it(Path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = QDir(Path()).relativeFilePath(it.next());
        // The filler is left out, so the list holds only the files the test wrote.
        if (name != kFiller) names << name;
    }
    names.sort();
    return names;
}

void FullDisk::Fill(qint64 room) {
    room_ = room;
    if (!mounted_) return;
    QFile filler(File(kFiller));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
    const QByteArray block(64 * 1024, 'f');
    // Writes 64 KiB blocks until one comes up short, then halves the step down to one byte. With
    // 100 bytes free, 64 fits, then 32 fits, then only 4 fits, then the 2-byte and 1-byte writes
    // fail and the step reaches 0.
    for (qint64 step = block.size(); step > 0;) {
        if (filler.write(block.constData(), step) != step) step /= 2;
    }
    // Shrinks the filler by room bytes to free that much space again.
    if (room > 0) filler.resize(std::max<qint64>(0, filler.size() - room));
}

FullDisk::Outcome FullDisk::Run(const std::function<Outcome()>& write) const {
    // Mounted, or Fill() never called (room_ still -1): the write runs in this process.
    if (mounted_ || room_ < 0) return write();
    int channel[2];
    if (::pipe(channel) != 0) return {false, "no pipe"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
        // child.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{static_cast<rlim_t>(room_), static_cast<rlim_t>(room_)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const Outcome outcome = write();
        QFile reply;
        reply.open(channel[1], QIODevice::WriteOnly);
        // Reply format: one byte, '1' or '0', for ok, followed by the text in UTF-8; it is decoded
        // below.
        reply.write((outcome.ok ? "1" : "0") + outcome.text.toUtf8());
        reply.flush(); // _exit runs no destructor
        ::_exit(0);
    }
    ::close(channel[1]);
    QFile pipe;
    pipe.open(channel[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    // readAll returns once the child's end of the pipe closes at its exit; a failed fork reads
    // nothing.
    const QByteArray reply = child > 0 ? pipe.readAll() : QByteArray();
    int status = 0;
    if (child > 0) ::waitpid(child, &status, 0);
    // A child that died on a signal or sent no reply counts as a failed write.
    if (child <= 0 || !WIFEXITED(status) || reply.isEmpty())
        return {false, "the writing child process failed"};
    return {reply.front() == '1', QString::fromUtf8(reply.mid(1))};
}

QString FullDisk::Reason() const {
    return QString::fromLocal8Bit(std::strerror(mounted_ ? ENOSPC : EFBIG));
}

} // namespace quorvel::testing
