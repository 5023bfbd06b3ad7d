/*
 * Runs nginx as a TLS front for a local HTTP service so that tests can reach it over https on
 * loopback. Start makes certificates with make_certs.py in the temporary folder's certs folder.
 * WriteConfig then picks a port for each site and writes nginx.conf, and nginx is launched and
 * each port polled until it accepts. Every failing step goes through Fail, which stores the
 * message with nginx's error log and stops nginx; the destructor also calls Stop.
 */
#include "tls_web_peer.h"

#include "common/peer_process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include <unistd.h>

namespace quorvel::testing {

namespace {

// Bounds both the certificate script's run and the whole nginx start-up wait, which is one
// deadline shared by all ports rather than one per port.
constexpr int kStartMs = 15000;

// The certificate stem of make_certs.py a site serves.
const QMap<TlsSite, QString> kStems{{TlsSite::Good, "good"},
                                    {TlsSite::Expired, "expired"},
                                    {TlsSite::WrongName, "wrong_name"},
                                    {TlsSite::Plain, {}}};

} // namespace

QString SecurityTestDir() {
    return QStringLiteral(QUORVEL_SECURITY_TEST_DIR);
}

// Merged channels put the script's stdout and stderr into the single text that a failure reports.
bool MakeTestCertificates(const QString& folder, QString& error) {
    QDir().mkpath(folder);
    QProcess make;
    make.setProcessChannelMode(QProcess::MergedChannels);
    make.start("/usr/bin/python3", {SecurityTestDir() + "/make_certs.py", folder});
    // Success needs all three: the script finishes within kStartMs, it does not crash, and it
    // exits with code 0.
    if (make.waitForFinished(kStartMs) && make.exitStatus() == QProcess::NormalExit &&
        make.exitCode() == 0)
        return true;
    error = "make_certs.py failed: " + QString::fromUtf8(make.readAll());
    return false;
}

// Adds nginx's error log so the caller sees why the step failed, and stops nginx so a failed Start
// leaves nothing running; it always returns false, which allows `return Fail(...)`.
bool TlsWebPeer::Fail(const QString& text) {
    lastError_ = text + "\n" + Log();
    Stop();
    return false;
}

QString TlsWebPeer::Address(TlsSite site, const QString& host) const {
    return "https://" + host + ':' + QString::number(Port(site));
}

// Every port is chosen before any server block is written, because each block's /to-plain/
// redirect needs the Plain site's port.
bool TlsWebPeer::WriteConfig(int servicePort) {
    QString servers;
    for (auto it = kStems.begin(); it != kStems.end(); ++it)
        ports_[it.key()] = FreePort();
    for (auto it = kStems.begin(); it != kStems.end(); ++it) {
        servers += QStringLiteral("server {\n  listen 127.0.0.1:%1%2;\n")
                       .arg(ports_.value(it.key()))
                       .arg(it.value().isEmpty() ? "" : " ssl");
        if (!it.value().isEmpty())
            servers += QStringLiteral("  ssl_certificate %1/%2.pem;\n"
                                      "  ssl_certificate_key %1/%2.key;\n")
                           .arg(CertFolder(), it.value());
        // Paths under /to-plain/ are redirected to the same path on the plain site at localhost,
        // and everything else is proxied unbuffered to servicePort.
        servers +=
            QStringLiteral("  location ~ ^/to-plain/(.*)$ { return 301 http://localhost:%1/$1; }\n"
                           "  location / { proxy_pass http://127.0.0.1:%2; "
                           "proxy_buffering off; }\n}\n")
                .arg(ports_.value(TlsSite::Plain))
                .arg(servicePort);
    }
    // Run as root (CI), nginx's workers would otherwise become "nobody" and could
    // not use the test's folders.
    const QString config =
        QStringLiteral("%1worker_processes 1;\n"
                       "daemon off;\n"
                       "pid %2/nginx.pid;\n"
                       "error_log %2/nginx_error.log warn;\n"
                       "events { worker_connections 64; }\n"
                       "http {\n"
                       "  log_format line '$server_port $request';\n"
                       "  access_log %2/access.log line;\n"
                       "  client_body_temp_path %2/tmp/body;\n"
                       "  proxy_temp_path %2/tmp/proxy;\n"
                       "  fastcgi_temp_path %2/tmp/fastcgi;\n"
                       "  uwsgi_temp_path %2/tmp/uwsgi;\n"
                       "  scgi_temp_path %2/tmp/scgi;\n"
                       "%3}\n")
            .arg(geteuid() == 0 ? "user root root;\n" : "", dir_.path(), servers);
    // The tmp folder must exist because every temp path in the config points below it.
    return QDir().mkpath(File("tmp")) && WriteBytes(File("nginx.conf"), config.toUtf8());
}

// Order matters: the config names the certificate files, so they are made first, and nginx starts
// only after its config is written.
bool TlsWebPeer::Start(int servicePort) {
    QString error;
    if (!dir_.isValid()) return Fail("no temporary folder");
    if (!MakeTestCertificates(CertFolder(), error)) return Fail(error);
    if (!WriteConfig(servicePort)) return Fail("could not write nginx.conf");
    nginx_.setProcessChannelMode(QProcess::MergedChannels);
    // Start's failure message quotes nginx.out.
    nginx_.setStandardOutputFile(File("nginx.out"));
    nginx_.start("/usr/sbin/nginx",
                 {"-p", dir_.path(), "-c", File("nginx.conf"), "-e", File("nginx_error.log")});
    const QDeadlineTimer deadline(kStartMs);
    for (const int port : ports_) {
        // Waiting stops early if nginx exits, so a bad config fails at once instead of waiting out
        // the deadline.
        while (!deadline.hasExpired() && nginx_.state() != QProcess::NotRunning &&
               !Accepts(port, 200))
            QThread::msleep(10);
        // The check is repeated after the loop to tell a ready port from an expired deadline or an
        // nginx that exited.
        if (!Accepts(port, 200)) return Fail("nginx did not start: " + ReadLog("nginx.out"));
    }
    return true;
}

void TlsWebPeer::Stop() {
    StopProcess(nginx_, 5000); // the master stops its workers before it ends
}

} // namespace quorvel::testing
