/*
 * Runs a local vsftpd as an FTP-over-TLS test peer whose files all live in the temporary folder
 * dir_. Start checks that the binary exists and makes a self-signed certificate with openssl. It
 * then tries up to three times: it picks a free port, rewrites the configuration for that port and
 * launches vsftpd in the foreground. It polls the port until the server accepts connections.
 * problem_ holds the reason for the last failure, Stop kills the child, and Log reads the log file
 * that the configuration points vsftpd at.
 */
#include "vsftpd_peer.h"

#include "common/peer_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace quorvel::testing {

namespace {
const QString kVsftpd = "/usr/sbin/vsftpd";
} // namespace

// The key is written without a passphrase (-nodes) so vsftpd can load it unattended. The
// certificate goes to CaFile(), which tests also add as a trusted CA. The IP subjectAltName lets a
// client that checks names accept 127.0.0.1.
bool VsftpdPeer::MakeCertificate() {
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                              "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                              "-keyout", dir_.filePath("key.pem"), "-out", CaFile()});
    // A failure to launch and a run past 30 seconds both give -1, so either one takes the failure
    // branch.
    const int code = openssl.waitForFinished(30000) ? openssl.exitCode() : -1;
    if (code != 0) problem_ = "openssl could not make a certificate";
    return code == 0;
}

bool VsftpdPeer::WriteConfig(const QString& root) {
    // vsftpd changes into this empty folder for its unprivileged part.
    const QString empty = dir_.filePath("empty");
    QDir().mkpath(empty);
    // The folder is read and execute for everyone and writable by no one.
    QFile::setPermissions(empty, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                     QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // vsftpd refuses a root folder the anonymous user could write to; it
    // writes into "up" below it.
    const auto readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // Only the owner may write to the root itself; "up" below it is opened to group and others so
    // the anonymous session can upload there.
    QFile::setPermissions(root, readable);
    QDir(root).mkpath("up");
    QFile::setPermissions(QDir(root).filePath("up"),
                          readable | QFile::WriteGroup | QFile::WriteOther);
    QFile config(dir_.filePath("vsftpd.conf"));
    if (!config.open(QIODevice::WriteOnly)) return false;
    // The single-argument arg(port_) fills %1 first, then the multi-argument arg fills %2 to %6 in
    // order: root, CaFile(), key.pem, the empty folder and vsftpd.log. background=NO keeps vsftpd
    // as this QProcess's own child, so Stop can kill it.
    config.write(
        QStringLiteral("listen=YES\nlisten_address=127.0.0.1\nlisten_port=%1\n"
                       "background=NO\nanonymous_enable=YES\nlocal_enable=NO\n"
                       "anon_root=%2\nno_anon_password=YES\nwrite_enable=YES\n"
                       "anon_upload_enable=YES\nanon_other_write_enable=YES\n"
                       "anon_umask=022\nssl_enable=YES\nallow_anon_ssl=YES\n"
                       "force_anon_data_ssl=YES\nforce_anon_logins_ssl=YES\n"
                       "require_ssl_reuse=YES\nrsa_cert_file=%3\n"
                       "rsa_private_key_file=%4\npasv_enable=YES\n"
                       "pasv_address=127.0.0.1\nseccomp_sandbox=NO\n"
                       "secure_chroot_dir=%5\nvsftpd_log_file=%6\n"
                       "dual_log_enable=YES\nlog_ftp_protocol=YES\n")
            .arg(port_)
            .arg(root, CaFile(), dir_.filePath("key.pem"), empty, dir_.filePath("vsftpd.log"))
            .toUtf8());
    return true;
}

bool VsftpdPeer::Start(const QString& root) {
    if (!QFileInfo(kVsftpd).isExecutable()) {
        problem_ = "vsftpd is not installed (tools/install-deps)";
        return false;
    }
    if (!MakeCertificate()) return false;
    // Each attempt rewrites the configuration with a new port, in case another process took the
    // previous one before vsftpd bound it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        port_ = FreePort();
        if (!WriteConfig(root)) return false;
        // Merged channels let readAll at the end of a failed attempt capture vsftpd's error output
        // as well.
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(kVsftpd, {dir_.filePath("vsftpd.conf")});
        if (!process_.waitForStarted(5000)) continue;
        // Up to 100 polls, each an Accepts wait of up to 100 ms plus a 20 ms sleep, so about 12 s
        // at most. The loop ends early once vsftpd exits, for instance after rejecting its
        // configuration.
        for (int look = 0; look < 100 && process_.state() == QProcess::Running; ++look) {
            if (Accepts(port_, 100)) return true;
            QThread::msleep(20);
        }
        // Each failed attempt overwrites problem_, so it keeps the output of the last attempt.
        problem_ = QString::fromUtf8(process_.readAll());
        Stop();
    }
    // Still empty when no attempt produced any output.
    if (problem_.isEmpty()) problem_ = "vsftpd did not come up";
    return false;
}

void VsftpdPeer::Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    // Waiting after the kill lets the process finish before process_ is started again or
    // destroyed.
    process_.kill();
    process_.waitForFinished(5000);
}

QString VsftpdPeer::Log() const {
    return ReadText(dir_.filePath("vsftpd.log"));
}

} // namespace quorvel::testing
