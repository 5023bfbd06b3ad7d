#pragma once
// TlsWebPeer: nginx in front of a running reference service, over https on
// loopback as a deployment would put it, with certificates made for the test
// (make_certs.py). One nginx listens on a free port per kind of certificate,
// and once in plain text; every site passes its requests to the service
// (Start(service.HttpPort())); a client trusts the sites with
// TlsTrust::SetExtraCaFiles({web.CaFile()}). Every site also answers
// /to-plain/PATH with a redirect to PATH on the plain site. The destructor
// stops nginx.

#include "common/temp_home.h"

#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace quorvel::testing {

enum class TlsSite {
    Good,      // signed by the test CA for localhost and 127.0.0.1
    Expired,   // signed by the test CA, ran out a year ago
    WrongName, // signed by the test CA for other.example
    Plain,     // no TLS at all
};

class TlsWebPeer {
public:
    TlsWebPeer() = default;
    ~TlsWebPeer() { Stop(); }
    TlsWebPeer(const TlsWebPeer&) = delete;
    TlsWebPeer& operator=(const TlsWebPeer&) = delete;

    bool Start(int servicePort);
    void Stop();

    int Port(TlsSite site) const { return ports_.value(site); }
    // "https://localhost:PORT" (also for the plain site: a plain server behind
    // an https address); host may be another name for the same server.
    QString Address(TlsSite site, const QString& host = "localhost") const;
    // "localhost:PORT", the plain site as a plain server text.
    QString HostPort(TlsSite site) const { return "localhost:" + QString::number(Port(site)); }
    QString CaFile() const { return File("certs/ca.pem"); }
    QString CertFolder() const { return File("certs"); }
    QString LastError() const { return lastError_; }
    QString Log() const { return ReadLog("nginx_error.log"); }
    // Every request nginx answered so far, "PORT REQUEST-LINE" a line.
    QString AccessLog() const { return ReadLog("access.log"); }

private:
    QString File(const QString& name) const { return dir_.filePath(name); }
    QString ReadLog(const QString& name) const { return ReadText(File(name)); }
    bool WriteConfig(int servicePort);
    bool Fail(const QString& text);

    QTemporaryDir dir_;
    QProcess nginx_;
    QMap<TlsSite, int> ports_;
    QString lastError_;
};

// The folder of this test suite's scripts (make_certs.py, ftps_peer.py).
QString SecurityTestDir();
// Makes the certificates of make_certs.py in folder.
bool MakeTestCertificates(const QString& folder, QString& error);

} // namespace quorvel::testing
