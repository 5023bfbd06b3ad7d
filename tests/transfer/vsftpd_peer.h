#pragma once
// vsftpd from Debian as a test peer: on a free loopback port, explicit TLS
// required for the log-in and every data connection, with its default
// require_ssl_reuse=YES (a data connection that does not reuse the control
// connection's TLS session is refused with 522). Anonymous log-in over a root
// folder, writable in its folder "up"; a certificate of its own, made with
// openssl, for "127.0.0.1".

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace quorvel::testing {

class VsftpdPeer {
public:
    ~VsftpdPeer() { Stop(); }
    // False, with Problem() saying why, when vsftpd or openssl is missing or
    // the server did not come up.
    bool Start(const QString& root);
    void Stop();
    QString Server() const { return QStringLiteral("ftpes://127.0.0.1:") + QString::number(port_); }
    QString CaFile() const { return dir_.filePath("cert.pem"); }
    QString Problem() const { return problem_; }
    // vsftpd's own log ("No SSL session reuse on data channel" and the like).
    QString Log() const;

private:
    bool MakeCertificate();
    bool WriteConfig(const QString& root);

    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
    QString problem_;
};

} // namespace quorvel::testing
