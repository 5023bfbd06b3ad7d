#include "deployed_service.h"

#include "common/peer_process.h"
#include "common/reference_service.h"
#include "tls_web_peer.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRegularExpression>

#include <pwd.h>
#include <unistd.h>

namespace quorvel::testing {

namespace {
constexpr int kStartMs = 30000;
} // namespace

DeployedService::~DeployedService() {
    StopProcess(run_, 10000); // run-local stops nginx, php-fpm and vsftpd, then ends
}

bool DeployedService::CanRun(QString& why) {
    if (geteuid() != 0) why = "the deployment runs as root and serves as www-data";
    for (const char* program : {"/usr/sbin/nginx", "/usr/sbin/php-fpm8.2", "/usr/sbin/vsftpd"})
        if (!QFileInfo::exists(program)) why = QString(program) + " is not installed";
    if (!getpwnam("www-data")) why = "there is no user www-data";
    return why.isEmpty();
}

QString DeployedService::Log() const {
    return seen_ + QString::fromUtf8(const_cast<QProcess&>(run_).readAllStandardError());
}

bool DeployedService::Start(const QString& dataRoot) {
    if (!MakeTestCertificates(certs_.path(), lastError_)) return false;
    run_.start(
        ReferenceService::ServerDir() + "/deploy/run-local",
        {dataRoot, "--cert", certs_.filePath("good.pem"), "--key", certs_.filePath("good.key")});
    static const QRegularExpression https("^HTTPS: (https://localhost:\\d+)/");
    static const QRegularExpression ftp("^FTP: (127\\.0\\.0\\.1:\\d+)");
    const QDeadlineTimer deadline(kStartMs);
    while (!deadline.hasExpired() &&
           (run_.canReadLine() || run_.waitForReadyRead(int(deadline.remainingTime())))) {
        const QString line = QString::fromUtf8(run_.readLine()).trimmed();
        seen_ += line + '\n';
        if (auto m = https.match(line); m.hasMatch()) https_ = m.captured(1);
        if (auto m = ftp.match(line); m.hasMatch()) ftp_ = m.captured(1);
        if (line.startsWith("Ctrl+C stops") && !https_.isEmpty() && !ftp_.isEmpty()) return true;
    }
    lastError_ = "run-local did not come up:\n" + Log();
    return false;
}

} // namespace quorvel::testing
