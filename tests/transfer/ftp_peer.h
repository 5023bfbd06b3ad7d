#pragma once
// An FTP server (ftp_peer.py) with user "logger" and password "secret" over a
// root folder, with the faults of ftp_peer.py given as a JSON list; and the
// fixture of an FTP session shown on recorders against it.

#include "common/peer_process.h"
#include "common/recorders.h"
#include "common/temp_home.h"
#include "transfer/ftp_session.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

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

// Bytes of every value, the same for every call of one size.
inline QByteArray RandomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

// A progress view that can act in the middle of a transfer.
class ActingProgressView : public RecordingProgressView {
public:
    void Show(std::int64_t value, const QString& text) override {
        RecordingProgressView::Show(value, text);
        if (value > 0 && onData) std::exchange(onData, nullptr)();
    }
    std::function<void()> onData;
};

class FtpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        session.SetDisplay(&view, &progress);
    }
    void StartPeer(const QByteArray& faults = "[]") {
        ASSERT_TRUE(peer.Start(root.path(), 0, faults));
        session.SetDetails(peer.Server(), "logger", "secret", true);
    }
    QString OnServer(const QString& name) const { return root.filePath(name); }

    RecordingPorts ports;
    TempHome home;
    QTemporaryDir root;
    FtpPeer peer;
    RecordingTraceView view;
    ActingProgressView progress;
    FtpSession session;
};

} // namespace quorvel::testing
