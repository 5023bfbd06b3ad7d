#pragma once
// DeployedService: the production deployment of server/deploy (nginx,
// php-fpm with APCu, vsftpd with virtual users) run on loopback by
// server/deploy/run-local from its own files, with a certificate of the test's
// CA. Like the deployment it runs as root and serves as www-data, so it needs
// root (a test skips without it).
//
//   ReferenceService service;                  // for its data root and add-user
//   service.AddUser({.name = "ann", .password = "pw"});
//   DeployedService deployed;
//   ASSERT_TRUE(deployed.Start(service.DataRoot())) << deployed.LastError().toStdString();
//   deployed.HttpsAddress()  "https://localhost:PORT"; deployed.CaFile() trusts it
//   deployed.FtpServer()     "127.0.0.1:PORT"
//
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

    QString HttpsAddress() const { return https_; }
    QString FtpServer() const { return ftp_; }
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
