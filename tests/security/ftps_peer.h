#pragma once
// An FTP server over TLS (ftps_peer.py) on a loopback port for one test, with
// user "logger" and password "secret" (unless given) over a root folder.

#include "common/peer_process.h"
#include "tls_web_peer.h"

namespace quorvel::testing {

class FtpsPeer : public PeerProcess {
public:
    // mode: "implicit", "explicit" or "plain"; certStem names a certificate
    // of make_certs.py in certFolder ("good", "expired", ...).
    bool Start(const QString& mode, const QString& root, const QString& certFolder,
               const QString& certStem = "good", const QString& password = "secret") {
        return PeerProcess::Start(SecurityTestDir() + "/ftps_peer.py",
                                  {mode, root, "logger", password,
                                   certFolder + '/' + certStem + ".pem",
                                   certFolder + '/' + certStem + ".key"});
    }
};

} // namespace quorvel::testing
