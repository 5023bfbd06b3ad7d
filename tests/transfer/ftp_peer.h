#pragma once
// An FTP server (ftp_peer.py) with user "logger" and password "secret" over a
// root folder, with the faults of ftp_peer.py given as a JSON list.

#include "common/peer_process.h"

namespace quorvel::testing {

// The folder of this suite's peer scripts.
inline QString TransferTestDir() {
    return QStringLiteral(QUORVEL_TRANSFER_TEST_DIR);
}

class FtpPeer : public PeerProcess {
public:
    bool Start(const QString& root, int port = 0, const QByteArray& faults = "[]") {
        return PeerProcess::Start(
            TransferTestDir() + "/ftp_peer.py",
            {root, "logger", "secret", QString::number(port), QString::fromUtf8(faults)});
    }
    QString Server() const { return QStringLiteral("127.0.0.1:") + QString::number(Port()); }
    int Logins(int expected) { return CountInLog(" logged in.", expected); }
};

} // namespace quorvel::testing
