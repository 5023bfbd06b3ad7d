/*
 * Runs the quorvel program at ReferenceService::ProgramPath() as a separate process with an
 * unattended environment, and collects what it prints. Start() launches it with --home and the
 * caller's arguments and returns the QProcess, so a test can talk to it while it runs. Finish()
 * waits a bounded time and reads both output channels, then appends them to the record that
 * Printed() returns. Run() is Start() then Finish(), and one QProcess member serves every run.
 */
#include "common/command_line_process.h"

#include "common/reference_service.h"

#include <QDir>

namespace quorvel::testing {

namespace {
// A run against a service on loopback ends in seconds; a run that hangs is a fault.
constexpr int kRunLimitMs = 120000;
} // namespace

QStringList CommandLineProcess::Result::OutLines() const {
    return out.split(u'\n', Qt::SkipEmptyParts);
}

CommandLineProcess::CommandLineProcess(QString home) : home_(std::move(home)) {}

// Drops the display variables and any inherited QUORVEL_HOME, points the session bus at a path
// that does not exist, and puts XDG_CONFIG_HOME under the given home.
QProcessEnvironment CommandLineProcess::Unattended(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QUORVEL_HOME"})
        env.remove(QString::fromLatin1(name));
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    env.insert("XDG_CONFIG_HOME", QDir(home).filePath("xdg"));
    return env;
}

QProcess& CommandLineProcess::Start(const QStringList& arguments) {
    process_.setProcessEnvironment(Unattended(home_));
    process_.start(ReferenceService::ProgramPath(), QStringList{"--home", home_} + arguments);
    process_.waitForStarted();
    return process_;
}

CommandLineProcess::Result CommandLineProcess::Finish() {
    Result result;
    // The caller may have waited for the end itself; a second wait would fail.
    const bool ended =
        (process_.state() == QProcess::NotRunning && process_.error() != QProcess::FailedToStart) ||
        process_.waitForFinished(kRunLimitMs);
    if (!ended) {
        process_.kill();
        process_.waitForFinished();
    }
    result.out = QString::fromUtf8(process_.readAllStandardOutput());
    result.err = QString::fromUtf8(process_.readAllStandardError());
    // A killed or crashed run keeps code at -1.
    if (ended && process_.exitStatus() == QProcess::NormalExit) result.code = process_.exitCode();
    printed_ += result.out + result.err;
    return result;
}

CommandLineProcess::Result CommandLineProcess::Run(const QStringList& arguments) {
    Start(arguments);
    return Finish();
}

} // namespace quorvel::testing
