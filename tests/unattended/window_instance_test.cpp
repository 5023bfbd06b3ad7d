// One window per program home, with real processes: a second start brings
// the open window forward and ends; the lock of a killed window is taken over.

#include "app/window_instance.h"
#include "common/command_line_process.h"
#include "common/peer_process.h"
#include "common/reference_service.h"
#include "common/temp_home.h"

#include <QFile>
#include <QLocalSocket>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/types.h>

namespace quorvel::testing {
namespace {

class WindowInstanceTest : public ::testing::Test {
protected:
    ~WindowInstanceTest() override {
        for (QProcess* window : {&first, &third})
            StopProcess(*window, 5000);
    }
    void StartWindow(QProcess& window, const QStringList& more = {}) {
        QProcessEnvironment env = CommandLineProcess::Unattended(home.Path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        window.setProcessEnvironment(env);
        window.start(ReferenceService::ProgramPath(), QStringList{"--home", home.Path()} + more);
        ASSERT_TRUE(window.waitForStarted());
    }
    // Until the window of the home answers on its socket (or its process ended).
    bool WaitUntilListening(QProcess& window) {
        const QString name = WindowInstance(home.Path()).ServerName();
        const auto listening = [&] {
            QLocalSocket probe;
            probe.connectToServer(name);
            return probe.waitForConnected(100);
        };
        return WaitUntil([&] { return window.state() != QProcess::Running || listening(); },
                         60000) &&
               window.state() == QProcess::Running;
    }
    QString Log() const { return QString::fromUtf8(home.Read("quorvel.log")); }

    TempHome home;
    QProcess first, third;
};

TEST_F(WindowInstanceTest, ASecondStartBringsTheWindowForwardAndAKilledWindowsLockIsTakenOver) {
    StartWindow(first);
    ASSERT_TRUE(WaitUntilListening(first)) << first.readAllStandardError().toStdString();

    QProcess second;
    StartWindow(second);
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(second.readAllStandardError())
                    .contains("its window was brought forward"));
    EXPECT_EQ(first.state(), QProcess::Running);
    // A scheduled start on an open home ends quietly, saying so in the log.
    StartWindow(second, {"/S"});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(Log().contains("A start with /S found Quorvel open on")) << Log().toStdString();

    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    first.waitForFinished();
    EXPECT_TRUE(QFile::exists(home.File(WindowInstance::kFileName)));
    StartWindow(third);
    EXPECT_TRUE(WaitUntilListening(third)) << "the next window did not take the home over";
}

} // namespace
} // namespace quorvel::testing
