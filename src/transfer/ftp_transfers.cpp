// The transfers of the FTP session: remote find and download (the upload is
// in ftp_upload.cpp), each tried again after a transient failure.
#include "transfer/ftp_session.h"

#include "transfer/ftp_status_events.h"
#include "transfer/partial_download.h"

#include <QFileInfo>

namespace quorvel {

namespace {

struct WriteTarget {
    RatePacer* pacer;
    PartialDownload* file;
    QString* error;
    bool* localFailed;
};

size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

void RestoreDiscard(CURL* curl) {
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
}

size_t WriteToFile(char* data, size_t size, size_t count, void* target) {
    auto* out = static_cast<WriteTarget*>(target);
    if (!out->pacer->Take(size * count)) return CURL_WRITEFUNC_PAUSE;
    if (out->file->Write(QByteArrayView(data, static_cast<qsizetype>(size * count))))
        return size * count;
    *out->error = out->file->ErrorText();
    if (!out->file->Mismatch()) *out->localFailed = true;
    return 0; // curl ends the transfer with a write error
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
    curl_off_t size = -1;
    curl_off_t time = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    curl_easy_getinfo(curl, CURLINFO_FILETIME_T, &time);
    findData_.name = remote;
    findData_.size = size > 0 ? size : 0;
    findData_.sizeKnown = size >= 0;
    findData_.modified = time >= 0 ? QDateTime::fromSecsSinceEpoch(time) : QDateTime();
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
        report_.Trace(what + QStringLiteral(": ") + reason +
                      QStringLiteral(": no tries left after %1 (at most %2 a file, %3 more a run)")
                          .arg(attempt)
                          .arg(policy.triesPerFile)
                          .arg(policy.retriesPerRun));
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

FtpSession::Step FtpSession::DownloadOnce(const QString& remote, const QString& local,
                                          const QString& text) {
    if (!DoOpen()) return Step::OpenFailed;
    report_.Trace(QStringLiteral("File exists: ") + remote);
    if (!FindOnce(remote)) return Step::FindFailed;
    report_.ProgressStart(TransferState::Download, findData_.size, text);
    return GetOnce(remote, local) ? Step::Done : Step::TransferFailed;
}

// Receives into the partial file beside the target (partial_download.h),
// continuing from what an earlier try of the same remote file kept; the
// target is replaced only once everything arrived and is on the disk.
bool FtpSession::GetOnce(const QString& remote, const QString& local) {
    PartialDownload partial(local, IdentityOf(findData_));
    if (!partial.Open()) {
        detail_ = partial.ErrorText();
        localWriteFailed_ = true;
        return false;
    }
    const std::int64_t from = partial.ResumeFrom();
    if (from > 0)
        report_.Trace(QStringLiteral("Resuming ") + remote + QStringLiteral(" from byte ") +
                      QString::number(from) + QStringLiteral(" of ") +
                      QString::number(findData_.size));
    report_.Counters().received = from;
    WriteTarget target{&pacer_, &partial, &localError_, &localWriteFailed_};
    CURL* curl = curl_->get();
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(from));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &target);
    const bool received = Perform(remote);
    if (curl_) {
        RestoreDiscard(curl_->get());
        curl_easy_setopt(curl_->get(), CURLOPT_RESUME_FROM_LARGE, curl_off_t{0});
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
