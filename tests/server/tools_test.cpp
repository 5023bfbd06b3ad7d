// The service's own tools: server/run starts and stops cleanly, add-user
// refuses what it cannot make, simulate appends records the client can date.
#include "common/peer_process.h"
#include "common/reference_service.h"
#include "webdata/line_dates.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace quorvel::testing {
namespace {

// Processes that belong to a service: their command line or their environment
// (QUORVEL_DATA, which PHP's web server and its workers inherit) names its data root.
int ServiceProcesses(const QString& root) {
    int found = 0;
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        if (pid.toInt() <= 0) continue;
        for (const char* what : {"/cmdline", "/environ"}) {
            QFile file(QStringLiteral("/proc/") + pid + QLatin1String(what));
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(root.toUtf8())) {
                ++found;
                break;
            }
        }
    }
    return found;
}

const auto Tool = &ReferenceService::Tool;

TEST(ServiceRun, StopsBothServersOnSigtermAndLeavesNothingRunning) {
    ReferenceService service;
    ASSERT_TRUE(service.AddUser({.name = "ann", .password = "a"}));
    ASSERT_TRUE(service.Start()) << service.LastError().toStdString();
    EXPECT_TRUE(Accepts(service.HttpPort()));
    EXPECT_TRUE(Accepts(service.FtpPort()));
    // server/run, the FTP server, the guard of PHP's web server, PHP and its two workers.
    EXPECT_GE(ServiceProcesses(service.DataRoot()), 6);

    // A second service on the same ports says why it cannot start.
    QString output;
    EXPECT_EQ(Tool("run",
                   {"--port", QString::number(service.HttpPort()), "--data", service.DataRoot()},
                   &output),
              1);
    EXPECT_TRUE(output.contains(QStringLiteral("port %1 is in use").arg(service.HttpPort())))
        << output.toStdString();

    service.Stop();
    EXPECT_FALSE(service.IsRunning());
    EXPECT_FALSE(Accepts(service.HttpPort()));
    EXPECT_FALSE(Accepts(service.FtpPort()));
    EXPECT_EQ(ServiceProcesses(service.DataRoot()), 0);
}

TEST(ServiceRun, AddUserRefusesWhatItCannotMake) {
    ReferenceService service;
    ASSERT_TRUE(service.AddUser({.name = "ann", .password = "a"}));
    const QString root = service.DataRoot();
    const QString program = ReferenceService::ProgramPath();
    struct Row {
        QStringList args;
        const char* says;
    };
    const Row rows[] = {
        {{"ann", "b"}, "the user ann exists already"},
        {{"../x", "b"}, "cannot be a user name"},
        {{"cfg", "b"}, "cannot be a user name"},
        {{"dan", QString()}, "the password must not be empty"},
        {{"dan", "d", "--display-name", "a|b"}, "must not contain '|'"},
        {{"dan", "d", "--season", "../up"}, "cannot be a season folder name"},
        // The program that enciphers the FTP password does not run.
        {{"dan", "d", "--quorvel", root + "/no-such-program"}, "/no-such-program"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.says);
        QString output;
        QStringList args = row.args + QStringList{"--data", root};
        if (!args.contains("--quorvel")) args << "--quorvel" << program;
        EXPECT_NE(Tool(QStringLiteral("add-user"), args, &output), 0);
        EXPECT_TRUE(output.contains(QLatin1String(row.says))) << output.toStdString();
    }
    // Nothing of the refused accounts was made.
    EXPECT_FALSE(QFile::exists(service.UserPath("dan")));
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/cfg/dan.cfg")));
}

TEST(ServiceRun, SimulateAppendsRecordsWithRisingDatesInEveryLayout) {
    ReferenceService service;
    ASSERT_TRUE(service.AddUser({.name = "ann", .password = "a"}));
    for (int type = 0; type <= 8; ++type) {
        SCOPED_TRACE(type);
        const QString file = QStringLiteral("current/sim%1.dat").arg(type);
        const QStringList args{"ann",     file, "--layout", QString::number(type), "--every", "0",
                               "--count", "2",  "--data",   service.DataRoot()};
        QString said; // the second run continues after the first one's records
        for (int run = 0; run < 2; ++run)
            ASSERT_EQ(Tool("simulate", args, &said), 0) << said.toStdString();
        const QByteArray bytes = service.ReadFile("ann", file);
        ASSERT_TRUE(bytes.endsWith("\r\n"));
        const QList<QByteArray> lines = bytes.chopped(2).split('\n');
        ASSERT_EQ(lines.size(), 4);
        double previous = 0;
        for (const QByteArray& line : lines) {
            const LineDate date = DateOfLine(QString::fromLatin1(line.trimmed()), type);
            EXPECT_TRUE(date.found) << line.toStdString();
            if (type == 0) continue;
            EXPECT_TRUE(date.hasDate) << line.toStdString();
            EXPECT_GT(date.value, previous) << line.toStdString();
            previous = date.value;
        }
    }
}

TEST(ServiceRecords, BlockCheckNeverPassesALineTheClientWouldHoldBack) {
    QProcess php;
    php.setProcessChannelMode(QProcess::MergedChannels);
    php.start("php", {QStringLiteral(QUORVEL_SERVER_TEST_DIR "/php/block_check.php")});
    ASSERT_TRUE(php.waitForFinished(60000));
    const QString output = QString::fromUtf8(php.readAll());
    EXPECT_EQ(php.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(" 0 disagreements")) << output.toStdString();
}

} // namespace
} // namespace quorvel::testing
