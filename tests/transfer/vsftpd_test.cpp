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
    int failures = 0;
    for (int round = 0; round < 3; ++round) {
        session.Close();
        for (int i = 0; i < 8; ++i) {
            const QByteArray& bytes = sizes[i % 4];
            const QString name = QStringLiteral("up/f%1.dat").arg(i);
            const QString local = home.Write(name, bytes);
            if (!session.Upload(local, name)) {
                ++failures;
                ADD_FAILURE() << "up " << name.toStdString() << " "
                              << session.LastError().toStdString();
            }
            QFile::remove(local);
            if (!session.Download(name, local)) {
                ++failures;
                ADD_FAILURE() << "down " << name.toStdString() << " "
                              << session.LastError().toStdString();
            }
            QFile back(local);
            EXPECT_TRUE(back.open(QIODevice::ReadOnly) && back.readAll() == bytes)
                << name.toStdString();
        }
    }
    TlsTrust::SetExtraCaFiles({});
    EXPECT_EQ(failures, 0) << session.LastError().toStdString();
    // No data connection was refused for want of reuse, not even one a retry saved.
    EXPECT_FALSE(peer.Log().contains("No SSL session reuse")) << peer.Log().toStdString();
}

} // namespace
} // namespace quorvel
