#pragma once
// A test peer: a Python server script started on a loopback port and killed at
// the end of the test, its log kept in a file; with the small helpers peers share.

#include "common/temp_home.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace quorvel::testing {

class PeerProcess {
public:
    ~PeerProcess() { Stop(); }
    // Starts the script (a full path) with the arguments; the script prints its
    // port once it listens. False when it did not come up in time.
    bool Start(const QString& script, const QStringList& args);
    void Stop();
    int Port() const { return port_; }
    // Everything the peer logged so far.
    QString Log() const { return ReadText(logDir_.filePath("peer.log")); }
    // How often the log holds the text, waiting (bounded) until it reaches `expected`.
    int CountInLog(const QString& text, int expected) const;
    // The commands received so far ("CMD " lines), waiting (bounded) for `expected`.
    QStringList Commands(int expected = 0) const;

private:
    QTemporaryDir logDir_;
    QProcess process_;
    int port_ = 0;
};

// Ends a process: SIGTERM (a server stops what it started), SIGKILL after graceMs.
void StopProcess(QProcess& process, int graceMs);
// Polls done() until it holds or limitMs passed: a peer logs a moment after it answered.
bool WaitUntil(const std::function<bool()>& done, int limitMs = 5000);
// A loopback port nobody listens on right now.
int FreePort();
// Whether a server accepts connections on the loopback port within waitMs.
bool Accepts(int port, int waitMs = 2000);

} // namespace quorvel::testing
