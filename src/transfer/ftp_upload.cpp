// The upload of the FTP session: to a hidden temporary name that is renamed
// over the target when whole, so that a download or the service never meets
// a half-written file; tried again after a transient failure.
#include "transfer/ftp_session.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace quorvel {

namespace {

// Below this size a broken upload simply starts again: asking the server how
// much arrived costs more than sending it.
constexpr std::int64_t kResumableUpload = 1 << 20;

// Sends exactly the size announced at the start, so that a logger appending to
// the file meanwhile cannot make the upload overrun what curl was told.
struct ReadSource {
    RatePacer* pacer;
    QFile* file;
    QString* error;
    qint64 remaining;
};

size_t ReadFromFile(char* buffer, size_t size, size_t count, void* source) {
    auto* in = static_cast<ReadSource*>(source);
    const qint64 wanted = std::min(static_cast<qint64>(size * count), in->remaining);
    const auto allowed = static_cast<qint64>(in->pacer->Allowance(static_cast<size_t>(wanted)));
    if (wanted > 0 && allowed == 0) return CURL_READFUNC_PAUSE;
    const qint64 bytes = allowed > 0 ? in->file->read(buffer, allowed) : 0;
    if (bytes >= 0) {
        in->pacer->Take(static_cast<size_t>(bytes));
        in->remaining -= bytes;
        return static_cast<size_t>(bytes);
    }
    *in->error = in->file->errorString();
    return CURL_READFUNC_ABORT;
}

// Commands after the upload; freed with the object.
class CommandList {
public:
    explicit CommandList(const QStringList& commands) {
        for (const QString& command : commands)
            list_ = curl_slist_append(list_, command.toUtf8().constData());
    }
    ~CommandList() { curl_slist_free_all(list_); }
    CommandList(const CommandList&) = delete;
    CommandList& operator=(const CommandList&) = delete;
    curl_slist* get() const { return list_; }

private:
    curl_slist* list_ = nullptr;
};

bool HasLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

} // namespace

QString FtpSession::UploadTempName(const QString& remote) {
    const qsizetype slash = remote.lastIndexOf(QLatin1Char('/'));
    return remote.left(slash + 1) + QLatin1Char('.') + remote.mid(slash + 1) +
           QStringLiteral(".quorvel-upload");
}

bool FtpSession::Upload(const QString& local, const QString& remote) {
    if (RefuseNested()) return false;
    ClearError();
    CallScope scope(*this);
    report_.Counters().currentFile = local;
    const QString text = local + QStringLiteral("=>") + remote;
    return Guarded(QStringLiteral("ftpUploadFile: ") + text, [&] {
        if (!QFileInfo(local).isFile()) {
            Fail(QStringLiteral("Uploading: ") + text +
                 QStringLiteral(" - but file does not exist"));
            return false;
        }
        return UploadWithRetries(local, remote, text);
    });
}

bool FtpSession::UploadWithRetries(const QString& local, const QString& remote,
                                   const QString& text) {
    const RetryPolicy policy = CurrentRetryPolicy();
    bool progressShown = false;
    for (int attempt = 1;; ++attempt) {
        const bool opened = DoOpen();
        if (opened) {
            report_.ProgressStart(TransferState::Upload, QFileInfo(local).size(), text);
            progressShown = true;
            if (PutVia(local, remote, attempt > 1)) {
                LogTransfer(text);
                report_.ProgressFinish();
                return true;
            }
        }
        if (RetryAfter(policy, attempt, QStringLiteral("ftpUploadFile"))) continue;
        // A failed log-in keeps the reason the open left.
        if (opened) Fail(QStringLiteral("FtpPutFile failed: ") + text);
        if (progressShown) report_.ProgressFinish();
        return false;
    }
}

bool FtpSession::PutVia(const QString& local, const QString& remote, bool mayResume) {
    // A name with a line break could smuggle a command into the rename.
    if (renameRefused_ || HasLineBreak(remote)) return PutOnce(local, remote, 0, {});
    const QString temp = UploadTempName(remote);
    const std::int64_t from = mayResume ? TempBytesToKeep(temp, QFileInfo(local).size()) : 0;
    if (!curl_) return false; // the size query lost the connection
    if (PutOnce(local, temp, from,
                {QStringLiteral("RNFR ") + temp, QStringLiteral("RNTO ") + remote}))
        return true;
    if (lastCode_ != CURLE_QUOTE_ERROR || !curl_) return false;
    // Every byte arrived; the server does not let us rename. Send it under
    // its own name, as a server without renames has always had it.
    report_.Trace(QStringLiteral("The server refused to rename ") + temp + QStringLiteral(" to ") +
                  remote + QStringLiteral(": uploading under the name itself"));
    renameRefused_ = true;
    return PutOnce(local, remote, 0, {QStringLiteral("*DELE ") + temp});
}

// How much of the temporary file an earlier try of this upload left on the
// server, when that is worth continuing from.
std::int64_t FtpSession::TempBytesToKeep(const QString& temp, std::int64_t size) {
    if (size < kResumableUpload) return 0;
    const RemoteFileInfo saved = findData_;
    std::int64_t kept = 0;
    if (FindOnce(temp) && findData_.sizeKnown && findData_.size < size) kept = findData_.size;
    findData_ = saved;
    if (kept > 0)
        report_.Trace(QStringLiteral("Resuming the upload of ") + temp +
                      QStringLiteral(" from byte ") + QString::number(kept));
    return kept;
}

bool FtpSession::PutOnce(const QString& local, const QString& remote, std::int64_t from,
                         const QStringList& after) {
    QFile file(local);
    if (!file.open(QIODevice::ReadOnly)) {
        detail_ = file.errorString();
        lastCode_ = CURLE_READ_ERROR;
        return false;
    }
    const qint64 size = file.size();
    if (from > size || !file.seek(from)) from = 0;
    file.seek(from);
    ReadSource source{&pacer_, &file, &localError_, size - from};
    const CommandList commands(after);
    CURL* curl = curl_->get();
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_APPEND, from > 0 ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size - from));
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadFromFile);
    curl_easy_setopt(curl, CURLOPT_READDATA, &source);
    curl_easy_setopt(curl, CURLOPT_POSTQUOTE, commands.get());
    report_.Counters().sent = from;
    const bool sent = Perform(remote);
    if (curl_) {
        curl = curl_->get();
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(curl, CURLOPT_APPEND, 0L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, nullptr);
        curl_easy_setopt(curl, CURLOPT_READDATA, nullptr);
        curl_easy_setopt(curl, CURLOPT_POSTQUOTE, nullptr);
    }
    if (sent) {
        TransferDone();
        RenewTicketsAfterSilentData();
    }
    return sent;
}

} // namespace quorvel
