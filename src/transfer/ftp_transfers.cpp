// The transfers of the FTP session: remote find and download (the upload is
// in ftp_upload.cpp), each tried again after a transient failure.
#include "transfer/ftp_session.h"

#include "transfer/ftp_status_events.h"
#include "transfer/partial_download.h"

#include <QFileInfo>

#include <functional>

namespace quorvel {

// Where the bytes of a download go. The partial file opens at the first
// byte (or at the end of an empty file), when the transfer has told the
// remote file's size and time: `begin` opens it.
struct WriteTarget {
    RatePacer* pacer;
    PartialDownload* file;
    QString* error;
    bool* localFailed;
    std::function<bool()> begin;
};

namespace {

size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

void RestoreDiscard(CURL* curl) {
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
}

bool Began(WriteTarget& out) {
    if (out.file->IsOpen()) return true;
    if (out.begin()) return true;
    *out.error = out.file->ErrorText();
    *out.localFailed = true;
    return false;
}

size_t WriteToFile(char* data, size_t size, size_t count, void* target) {
    auto* out = static_cast<WriteTarget*>(target);
    if (!Began(*out)) return 0;
    if (!out->pacer->Take(size * count)) return CURL_WRITEFUNC_PAUSE;
    if (out->file->Write(QByteArrayView(data, static_cast<qsizetype>(size * count))))
        return size * count;
    *out->error = out->file->ErrorText();
    if (!out->file->Mismatch()) *out->localFailed = true;
    return 0; // curl ends the transfer with a write error
}

// The size and time the transfer learned before its first byte (SIZE and
// MDTM): the version of the remote file that is arriving.
RemoteFileInfo LearnedBy(CURL* curl, const QString& remote) {
    curl_off_t size = -1;
    curl_off_t time = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    curl_easy_getinfo(curl, CURLINFO_FILETIME_T, &time);
    RemoteFileInfo found;
    found.name = remote;
    found.size = size > 0 ? size : 0;
    found.sizeKnown = size >= 0;
    found.modified = time >= 0 ? QDateTime::fromSecsSinceEpoch(time) : QDateTime();
    return found;
}

RemoteIdentity IdentityOf(const RemoteFileInfo& found) {
    return RemoteIdentity{found.sizeKnown ? found.size : -1,
                          found.modified.isValid() ? found.modified.toSecsSinceEpoch() : -1};
}

// A server that cannot continue where the kept bytes end: start again.
bool ResumeRefused(CURLcode code) {
    return code == CURLE_FTP_COULDNT_USE_REST || code == CURLE_BAD_DOWNLOAD_RESUME ||
           code == CURLE_RANGE_ERROR;
}

} // namespace

bool FtpSession::RemoteFileExists(const QString& remote) {
    if (RefuseNested()) return false;
    ClearError();
    CallScope scope(*this);
    return Guarded(QStringLiteral("ftpRemoteFileExists: ") + remote, [&] {
        bool openFailed = false;
        return FindWithRetries(remote, openFailed);
    });
}

bool FtpSession::RemoteFileSize(const QString& remote, std::int64_t& size) {
    size = 0;
    if (!RemoteFileExists(remote)) return false;
    size = findData_.size;
    return true;
}

bool FtpSession::FindWithRetries(const QString& remote, bool& openFailed) {
    BusyGuard busy(CurrentBusyPointer());
    const RetryPolicy policy = CurrentRetryPolicy();
    for (int attempt = 1;; ++attempt) {
        openFailed = !DoOpen();
        if (!openFailed) {
            report_.Trace(QStringLiteral("File exists: ") + remote);
            if (FindOnce(remote)) return true;
        }
        if (!RetryAfter(policy, attempt, QStringLiteral("ftpRemoteFileExists"))) return false;
    }
}

bool FtpSession::FindOnce(const QString& remote) {
    CURL* curl = curl_->get();
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_FILETIME, 1L);
    const bool found = Perform(remote, true);
    if (curl_) curl_easy_setopt(curl_->get(), CURLOPT_FILETIME, 0L);
    if (!found) return false;
    findData_ = LearnedBy(curl, remote);
    return true;
}

FailureKind FtpSession::LastKind() const {
    return ClassifyCurlFailure(lastCode_, lastResponse_, localWriteFailed_);
}

// The pause and the number of tries come from the policy; every decision is
// traced with its reason, so that a reader of the trace sees why a file took
// long or failed at once.
bool FtpSession::RetryAfter(const RetryPolicy& policy, int attempt, const QString& what) {
    const FailureKind kind = LastKind();
    QString reason = detail_.isEmpty() ? lastError_ : detail_;
    if (reason.isEmpty()) reason = CurlErrorText(lastCode_, nullptr);
    reason.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    if (closeRequested_ || kind == FailureKind::Permanent) {
        report_.Trace(what + QStringLiteral(": ") + reason + QStringLiteral(" (") + KindText(kind) +
                      QStringLiteral("): not tried again"));
        return false;
    }
    if (!policy.MayRetry(attempt)) {
        report_.Trace(what + QStringLiteral(": ") + reason + QStringLiteral(": ") +
                      policy.EndText(attempt));
        return false;
    }
    report_.Trace(what + QStringLiteral(": ") + policy.RetryText(attempt, reason));
    PauseBeforeRetry(policy.PauseAfter(attempt));
    return !closeRequested_;
}

bool FtpSession::Download(const QString& remote, const QString& local) {
    if (RefuseNested()) return false;
    ClearError();
    CallScope scope(*this);
    report_.Counters().currentFile = remote;
    const QString text = remote + QStringLiteral("=>") + local;
    return Guarded(QStringLiteral("ftpDownLoadFile: ") + text,
                   [&] { return DownloadWithRetries(remote, local, text); });
}

bool FtpSession::DownloadWithRetries(const QString& remote, const QString& local,
                                     const QString& text) {
    BusyGuard busy(CurrentBusyPointer());
    const RetryPolicy policy = CurrentRetryPolicy();
    bool progressShown = false;
    for (int attempt = 1;; ++attempt) {
        const Step step = DownloadOnce(remote, local, text);
        progressShown = progressShown || step == Step::Done || step == Step::TransferFailed;
        if (step == Step::Done) {
            LogTransfer(text);
            report_.ProgressFinish();
            return true;
        }
        if (RetryAfter(policy, attempt, QStringLiteral("ftpDownLoadFile"))) continue;
        // A failed log-in keeps its own reason; it is not a missing file.
        if (step == Step::FindFailed)
            Fail(QStringLiteral("Downloading, but ") + remote + QStringLiteral(" does not exist"));
        else if (step == Step::TransferFailed)
            Fail(QStringLiteral("FtpGetFile Error"));
        if (progressShown) report_.ProgressFinish();
        return false;
    }
}

// The remote file is looked up before the transfer only when an earlier try
// kept bytes of it: they may be continued only if it is still the same
// version. Otherwise its size and time come with the transfer itself.
FtpSession::Step FtpSession::DownloadOnce(const QString& remote, const QString& local,
                                          const QString& text) {
    if (!DoOpen()) return Step::OpenFailed;
    report_.Trace(QStringLiteral("File exists: ") + remote);
    PartialDownload partial(local);
    if (!partial.Kept().Known()) return GetFresh(remote, partial, text);
    if (!FindOnce(remote)) return Step::FindFailed;
    report_.ProgressStart(TransferState::Download, findData_.size, text);
    if (!partial.Open(IdentityOf(findData_))) {
        detail_ = partial.ErrorText();
        localWriteFailed_ = true;
        return Step::TransferFailed;
    }
    const std::int64_t from = partial.ResumeFrom();
    if (from > 0)
        report_.Trace(QStringLiteral("Resuming ") + remote + QStringLiteral(" from byte ") +
                      QString::number(from) + QStringLiteral(" of ") +
                      QString::number(findData_.size));
    report_.Counters().received = from;
    WriteTarget target{&pacer_, &partial, &localError_, &localWriteFailed_, [] { return true; }};
    return GetInto(remote, partial, target, false) ? Step::Done : Step::TransferFailed;
}

// A download with nothing kept: MDTM rides along with the transfer, and the
// partial file takes the name of the version that is arriving.
FtpSession::Step FtpSession::GetFresh(const QString& remote, PartialDownload& partial,
                                      const QString& text) {
    bool started = false;
    const auto start = [&] {
        // A failed transfer may have closed the connection, and its handle.
        if (curl_) {
            findData_ = LearnedBy(curl_->get(), remote);
        } else {
            findData_ = RemoteFileInfo{};
            findData_.name = remote;
        }
        report_.ProgressStart(TransferState::Download, findData_.size, text);
        started = true;
    };
    WriteTarget target{&pacer_, &partial, &localError_, &localWriteFailed_, [&] {
                           start();
                           return partial.Open(IdentityOf(findData_));
                       }};
    curl_easy_setopt(curl_->get(), CURLOPT_FILETIME, 1L);
    const bool received = GetInto(remote, partial, target, true);
    if (received) return Step::Done;
    if (lastCode_ == CURLE_REMOTE_FILE_NOT_FOUND) return Step::FindFailed;
    if (!started) start(); // the transfer failed before its first byte
    return Step::TransferFailed;
}

// Receives into the partial file beside the target (partial_download.h); the
// target is replaced only once everything arrived and is on the disk.
bool FtpSession::GetInto(const QString& remote, PartialDownload& partial, WriteTarget& target,
                         bool fresh) {
    CURL* curl = curl_->get();
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_RESUME_FROM_LARGE,
                     static_cast<curl_off_t>(partial.ResumeFrom()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &target);
    // A missing file is told by the caller in its own words.
    bool received = Perform(remote, fresh);
    if (curl_) {
        RestoreDiscard(curl_->get());
        curl_easy_setopt(curl_->get(), CURLOPT_RESUME_FROM_LARGE, curl_off_t{0});
        curl_easy_setopt(curl_->get(), CURLOPT_FILETIME, 0L);
    }
    // An empty file brings no byte: its partial file opens now.
    if (received && !Began(target)) {
        detail_ = partial.ErrorText();
        return false;
    }
    if (received && partial.Commit()) {
        TransferDone();
        if (partial.Size() == 0) RenewTicketsAfterSilentData();
        return true;
    }
    if (received) { // all bytes came, but they do not make the file
        detail_ = partial.ErrorText();
        localWriteFailed_ = !partial.Mismatch();
        lastCode_ = CURLE_WRITE_ERROR;
    }
    // What was kept is only worth keeping when the link broke.
    if (localWriteFailed_ || partial.Mismatch() || ResumeRefused(lastCode_))
        partial.Discard();
    else
        partial.Keep();
    return false;
}

void FtpSession::TransferDone() {
    events_.OnStatus(static_cast<int>(FtpStatus::RequestComplete), QString(), 0);
    events_.OnStatus(static_cast<int>(FtpStatus::HandleClosing), QString(), 0);
}

} // namespace quorvel
