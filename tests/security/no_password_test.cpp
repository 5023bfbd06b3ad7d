// No password in any output: traces, the trace pane's lines, status texts,
// message boxes, the program log, ftp.log, error texts and whatever the
// process writes to its standard error (Qt's warnings, libcurl's own verbose
// text), over every exchange that carries one. The command-line run's outputs
// are checked by its own tests (tests/unattended).
#include "ftps_peer.h"
#include "security_fixture.h"

#include "transfer/ftp.h"

#include <QFile>
#include <QUrl>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace quorvel::testing {
namespace {

const QString kFtpPassword = "Pw-9ftp#x:y@z";

// Everything the process writes to its standard error until Text().
class StderrCapture {
public:
    explicit StderrCapture(const QString& path) : path_(path), saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        const int file = open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0600);
        dup2(file, STDERR_FILENO);
        close(file);
    }
    ~StderrCapture() { Text(); }
    QString Text() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
        }
        return ReadText(path_);
    }

private:
    QString path_;
    int saved_;
};

// Each output, by name, holds no part of the service's or the FTP password.
void ExpectNoPassword(const QMap<QString, QString>& outputs) {
    for (auto it = outputs.begin(); it != outputs.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        for (const char* secret : {"Tr0ub", "Pw-9ftp"})
            EXPECT_FALSE(it.value().contains(secret)) << it.value().toStdString();
    }
}

TEST_F(TlsServiceTest, NoOutputEverShowsAPassword) {
    QTemporaryDir certs, ftpRoot;
    QString error;
    ASSERT_TRUE(MakeTestCertificates(certs.path(), error)) << error.toStdString();
    TlsTrust::SetExtraCaFiles({web.CaFile(), certs.filePath("ca.pem")});
    QFile(ftpRoot.filePath("site1.dat")).open(QIODevice::WriteOnly);
    FtpsPeer ftp;
    ASSERT_TRUE(ftp.Start("explicit", ftpRoot.path(), certs.path(), "good", kFtpPassword));
    RecordingTraceView ftpTrace;
    SetFTPDisplay(&ftpTrace, nullptr);
    // curl prints its verbose text to standard error when nothing takes it.
    StderrCapture captured(home.File("stderr.txt"));

    // The service: success, a refused password, a refused certificate, a
    // password with every character a careless request would break on.
    object.SetRemoteHost(web.Address(TlsSite::Good));
    ASSERT_TRUE(object.Initialise()) << object.LastError().toStdString();
    const QString local = home.Write("site1.dat", "");
    object.GetNewData(local, 1, 1);
    QStringList lastErrors{object.LastError()};
    object.SetPassword(kAnnPassword + "\r\nX-Injected: 1");
    EXPECT_FALSE(object.Initialise());
    lastErrors << object.LastError();
    Gap(300);
    object.Disconnect();
    object.SetRemoteHost(web.Address(TlsSite::Expired));
    EXPECT_FALSE(object.Initialise());
    lastErrors << object.LastError();

    // Fetches with the password inside the address, traced (curl's waits
    // follow the reply gap: a sanitizer build's handshakes are slow).
    Gap(5000);
    const QString site = "@localhost:" + QString::number(web.Port(TlsSite::Good));
    const QString withUser = "https://ann:" + QUrl::toPercentEncoding(kAnnPassword) + site;
    SetFTPDetails("localhost", "logger", kFtpPassword, true);
    QString body;
    EXPECT_TRUE(HTTPGetFileContents(withUser + "/cfg/ann.cfg", body))
        << ftpLastError().toStdString();
    EXPECT_FALSE(HTTPGetFileContents(withUser + "/nothing", body));
    lastErrors << ftpLastError();
    // Typed into the address unescaped, it makes no valid address, and is not shown either.
    EXPECT_FALSE(HTTPGetFileContents("https://ann:" + kAnnPassword + site + "/cfg/ann.cfg", body));
    lastErrors << ftpLastError();

    // FTP over TLS, the password given apart and inside the server address.
    const QString ftpHost = "localhost:" + QString::number(ftp.Port());
    SetFTPDetails("ftpes://logger:" + QUrl::toPercentEncoding(kFtpPassword) + '@' + ftpHost,
                  "logger", kFtpPassword, true);
    EXPECT_TRUE(ftpDownLoadFile("site1.dat", home.File("f.dat"))) << ftpLastError().toStdString();
    EXPECT_FALSE(ftpDownLoadFile("missing.dat", home.File("g")));
    lastErrors << ftpLastError();
    SetFTPDetails("ftpes://logger:" + kFtpPassword + '@' + ftpHost, "logger", kFtpPassword, true);
    EXPECT_FALSE(ftpDownLoadFile("site1.dat", home.File("h")));
    lastErrors << ftpLastError();
    SetFTPDetails("ftpes://" + ftpHost, "logger", "wrong " + kFtpPassword, true);
    EXPECT_FALSE(ftpUploadFile(local, "up.dat"));
    lastErrors << ftpLastError();
    ftpClose();
    SetFTPDisplay(nullptr, nullptr);

    QStringList boxes;
    for (const auto& shown : ports.prompter.shown)
        boxes << shown.message;
    const QMap<QString, QString> outputs{
        {"web-data traces", traces.join('\n')},
        {"status texts", statuses.join('\n')},
        {"FTP traces", ftpTrace.traces.join('\n')},
        {"FTP status texts", ftpTrace.statuses.join('\n')},
        {"message boxes", boxes.join('\n')},
        {"error texts", lastErrors.join('\n')},
        {"program log", ReadText(ProgramHome::LogFile())},
        {"ftp.log", ReadText(ProgramHome::FtpLogFile())},
        {"standard error", captured.Text()},
    };
    // The outputs did record the exchanges: an empty check would pass anyway.
    EXPECT_TRUE(outputs.value("web-data traces").contains("pwd=***"));
    EXPECT_TRUE(outputs.value("FTP traces").contains("Getting: "));
    EXPECT_TRUE(outputs.value("ftp.log").contains("site1.dat"));
    EXPECT_TRUE(outputs.value("program log").contains("S>GET"));
    ExpectNoPassword(outputs);
}

} // namespace
} // namespace quorvel::testing
