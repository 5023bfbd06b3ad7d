/*
 * Implements AppServices, which ties the FTP session and the web-data object to the login and
 * transfer interfaces. Three nested adapters pass calls through: WebDataRecords to the web-data
 * object for new records, FtpFiles to the FTP session for whole files, and StatusRelay to whatever
 * status view is currently set. View changes reach the FTP session at once through Attach. The
 * web-data object gets the progress view only in Configure, so a view set later reaches it at the
 * next Configure. Fetch and folder calls copy the failing component's LastError into lastError_.
 */
#include "app/app_services.h"

#include "transfer/ftp_session.h"
#include "webdata/display_link.h"
#include "webdata/service_socket_control.h"
#include "webdata/talu_web_data.h"

namespace quorvel {

// Passes each call on unchanged and keeps only a reference, so the web-data object owned by the
// same AppServices must outlive it.
class AppServices::WebDataRecords : public NewRecordsChannel {
public:
    explicit WebDataRecords(CTALUWebData& web) : web_(web) {}
    bool GetNewData(const QString& local, int locationId, int dataType) override {
        return web_.GetNewData(local, locationId, dataType);
    }
    bool SendNewData(const QString& local, int locationId, int dataType) override {
        return web_.SendNewData(local, locationId, dataType);
    }
    QString LastError() const override { return web_.LastError(); }
    std::int64_t RecordsWritten() const override { return web_.RecordsWritten(); }

private:
    CTALUWebData& web_;
};

// Same as above for the FTP session: calls pass straight through to it.
class AppServices::FtpFiles : public WholeFileChannel {
public:
    explicit FtpFiles(FtpSession& ftp) : ftp_(ftp) {}
    bool Download(const QString& remote, const QString& local) override {
        return ftp_.Download(remote, local);
    }
    bool Upload(const QString& local, const QString& remote) override {
        return ftp_.Upload(local, remote);
    }
    bool RemoteFileExists(const QString& remote) override { return ftp_.RemoteFileExists(remote); }
    QString LastError() const override { return ftp_.LastError(); }

private:
    FtpSession& ftp_;
};

// The web-data object's texts go to whichever status view is set, if any.
class AppServices::StatusRelay : public TraceView {
public:
    // It keeps a reference to the status_ pointer itself, not its value, so a view set later by
    // SetViews is used without rebuilding the relay. While the view is null, text is dropped.
    explicit StatusRelay(TraceView*& view) : view_(view) {}
    void AddTrace(const QString& line) override {
        if (view_) view_->AddTrace(line);
    }
    void ShowStatus(const QString& text) override {
        if (view_) view_->ShowStatus(text);
    }

private:
    TraceView*& view_;
};

// displayLink_, records_ and files_ dereference webData_, relay_ and ftp_, so those must already
// be built when these are.
AppServices::AppServices()
    : ftp_(std::make_unique<FtpSession>()), socket_(std::make_unique<ServiceSocketControl>(1)),
      webData_(std::make_unique<CTALUWebData>()), relay_(std::make_unique<StatusRelay>(status_)),
      displayLink_(std::make_unique<DisplayLink>(*webData_, *relay_)),
      records_(std::make_unique<WebDataRecords>(*webData_)),
      files_(std::make_unique<FtpFiles>(*ftp_)) {
    // socket_ keeps ownership; the web-data object receives only the pointer.
    webData_->MyWinsock(socket_.get());
}

AppServices::~AppServices() {
    // The FTP session is closed explicitly before the members are destroyed.
    ftp_->Close();
}

void AppServices::SetViews(TraceView* status, TraceView* ftpTrace, ProgressView* transferProgress) {
    status_ = status;
    ftpTrace_ = ftpTrace;
    transferProgress_ = transferProgress;
    Attach();
}

void AppServices::SetTransferProgress(ProgressView* transferProgress) {
    transferProgress_ = transferProgress;
    Attach();
}

// Only the FTP session gets both views; it is called after every change, so the session never
// keeps a replaced pointer.
void AppServices::Attach() {
    ftp_->SetDisplay(ftpTrace_, transferProgress_);
}

void AppServices::FillIntervals(ComboSink& combo) const {
    webData_->LoadComboWithIntervals(combo);
}

void AppServices::FillDataTypes(ComboSink& combo) const {
    webData_->LoadComboWithDataTypes(combo);
}

// a.logs must have at least one element, because logs[0] also decides the trace display.
void AppServices::Configure(const AccountSettings& a) {
    ftp_->SetDetails(a.ftpServer, a.ftpUserId, a.ftpPassword, a.ftpTrace);
    webData_->SetAgent(QStringLiteral("TALUQuorvel"));
    for (int i = 0; i < static_cast<int>(a.logs.size()); ++i)
        webData_->EnableLog(i, a.logs[static_cast<std::size_t>(i)] ? 1 : 0);
    // Received text is prepared only while the trace pane shows it.
    displayLink_->SetTracesShown(a.logs[0]);
    webData_->SetRemoteHost(a.httpServer);
    webData_->SetWebFolder(a.webFolder);
    webData_->SetFromDate(a.fromDateChoice, a.afterDate);
    webData_->SetUserID(a.userId);
    webData_->SetPassword(a.password);
    webData_->SetPictureBox(transferProgress_);
}

bool AppServices::FetchText(const QString& url, QString& contents) {
    lastError_.clear();
    // The HTTP fetch goes through the FTP session object, so its LastError explains a failure.
    if (ftp_->HttpGetFileContents(url, contents)) return true;
    lastError_ = ftp_->LastError();
    return false;
}

bool AppServices::FetchOwnText(const QString& url, const QString& user, const QString& password,
                               QString& contents) {
    lastError_.clear();
    if (ftp_->HttpGetFileContents(url, contents, HttpCredentials{user, password})) return true;
    lastError_ = ftp_->LastError();
    return false;
}

std::optional<UserDetails> AppServices::GetUserFolders() {
    lastError_.clear();
    // Initialise makes the request; the user getters are read only after it has succeeded.
    if (!webData_->Initialise()) {
        lastError_ = webData_->LastError();
        return std::nullopt;
    }
    return UserDetails{webData_->UserName(), webData_->UserFolder(), webData_->UserCurrentFolder(),
                       webData_->UserDataFolder()};
}

NewRecordsChannel& AppServices::NewRecords() {
    return *records_;
}

WholeFileChannel& AppServices::WholeFiles() {
    return *files_;
}

void AppServices::Cancel() {
    webData_->SetUserCancel(1);
    // The cancel flag is always set, but the FTP session is closed only while its state is
    // Download.
    if (ftp_->State() == TransferState::Download) ftp_->Close();
}

void AppServices::CloseFtp() {
    ftp_->Close();
}

QString AppServices::LastDateInFile(const QString& file, int locationId, int which, int dataType,
                                    bool display) {
    return webData_->LastDateInFile(file, locationId, which, dataType, display ? 1 : 0);
}

std::optional<std::int64_t> AppServices::RemoteFileSize(const QString& remote) {
    std::int64_t size = 0;
    // On failure the FTP error is not copied into lastError_; it stays with the session.
    if (!ftp_->RemoteFileSize(remote, size)) return std::nullopt;
    return size;
}

} // namespace quorvel
