// FTP over explicit TLS against vsftpd, which refuses a data connection that
// does not reuse the control connection's TLS session.
#include "common/recorders.h"
#include "common/temp_home.h"
#include "support/tls_trust.h"
#include "transfer/ftp_session.h"
#include "vsftpd_peer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using namespace std::chrono_literals;

// Rounds of 16 transfers each (uploads and downloads, a 0-byte file among
// them), each round on a fresh log-in: the mix that used to fail now and then.
TEST(VsftpdTest, EveryDataConnectionReusesTheSession) {
    testing::RecordingPorts ports;
    ports.clock.SetWaits(WaitLengths{.replyGap = 5000ms, .retryPause = 0ms});
    testing::TempHome home;
    QTemporaryDir root;
    testing::VsftpdPeer peer;
    if (!peer.Start(root.path())) GTEST_SKIP() << peer.Problem().toStdString();
    TlsTrust::AddExtraCaFile(peer.CaFile());
    const QByteArray sizes[] = {QByteArray(), QByteArray(1, 'a'), QByteArray(70000, 'b'),
                                QByteArray(1 << 20, 'c')};
    FtpSession session;
    session.SetDetails(peer.Server(), "anonymous", "x", false);
    for (int round = 0; round < 3; ++round) {
        session.Close();
        for (int i = 0; i < 8; ++i) {
            const QByteArray& bytes = sizes[i % 4];
            const QString name = QStringLiteral("up/f%1.dat").arg(i);
            SCOPED_TRACE(name.toStdString());
            const QString local = home.Write(name, bytes);
            EXPECT_TRUE(session.Upload(local, name)) << session.LastError().toStdString();
            QFile::remove(local);
            EXPECT_TRUE(session.Download(name, local)) << session.LastError().toStdString();
            EXPECT_EQ(testing::ReadBytes(local), bytes);
        }
    }
    TlsTrust::SetExtraCaFiles({});
    // No data connection was refused for want of reuse, not even one a retry saved.
    EXPECT_FALSE(peer.Log().contains("No SSL session reuse")) << peer.Log().toStdString();
}

} // namespace
} // namespace quorvel
