#pragma once
// DeployedService: the production deployment of server/deploy (nginx,
// php-fpm with APCu, vsftpd with virtual users) run on loopback by
// server/deploy/run-local from its own files over a reference service's data
// root, with a certificate of the test's CA. Like the deployment it runs as
// root and serves as www-data, so it needs root (a test skips without it).
// run-local records both addresses in the data root's site.json and rewrites
// the configuration files. The destructor stops it and all it started.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace quorvel::testing {

class DeployedService {
public:
    DeployedService() = default;
    ~DeployedService();
    DeployedService(const DeployedService&) = delete;
    DeployedService& operator=(const DeployedService&) = delete;

    static bool CanRun(QString& why);
    bool Start(const QString& dataRoot);

    QString HttpsAddress() const { return https_; } // "https://localhost:PORT"
    QString FtpServer() const { return ftp_; }      // "127.0.0.1:PORT"
    QString CaFile() const { return certs_.filePath("ca.pem"); }
    QString LastError() const { return lastError_; }
    // What run-local said, and the servers' logs, for failure messages.
    QString Log() const;

private:
    QTemporaryDir certs_;
    QProcess run_;
    QString https_, ftp_, seen_, lastError_;
};

} // namespace quorvel::testing
