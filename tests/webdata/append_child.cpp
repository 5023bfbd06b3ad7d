// One GetNewData in a process of its own, for the tests that end it from
// outside (SIGKILL) or let the system stop its writes.
// usage: webdata_append_child HOST FILE TYPE [FSIZE [die] | destroy]
//   FSIZE caps every file written; with "die" a write past it kills the process.
//   "destroy" destroys the object at its second record, exiting with 3, as a
//   program that ends during a reply would. Exit code 0: GetNewData was true.
#include "common/recorders.h"
#include "support/program_home.h"
#include "webdata/talu_web_data.h"
#include "webdata/tcp_socket_control.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) return 2;
    // The log goes beside the data file, never beyond the test's folder.
    quorvel::ProgramHome::SetFolder(QFileInfo(args[2]).absolutePath());
    quorvel::testing::RecordingPrompter prompter; // answers No to the error question
    quorvel::SystemClock clock;
    clock.SetWaits(quorvel::WaitLengths{.replyGap = std::chrono::milliseconds(1000),
                                        .retryPause = std::chrono::milliseconds(0)});
    quorvel::ScopedPorts ports({&prompter, &clock, nullptr});
    const bool destroy = args.value(4) == QLatin1String("destroy");
    if (args.size() > 4 && !destroy) {
        if (args.size() < 6 || args[5] != QLatin1String("die")) std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t cap = args[4].toULongLong();
        const rlimit limit{cap, cap};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    quorvel::TcpSocketControl socket;
    quorvel::CTALUWebData web;
    web.MyWinsock(&socket);
    web.SetRemoteHost(args[1]);
    web.SetUserID(QStringLiteral("U"));
    web.SetPassword(QStringLiteral("P"));
    web.SetProgramEnder([] {});
    web.EnableLog(3, destroy ? 1 : 0);
    QObject::connect(
        &web, &quorvel::CTALUWebData::ShowLog, [&, saved = 0](const QString& line) mutable {
            if (!destroy || !line.startsWith(QLatin1String("D>Save to:")) || ++saved < 2) return;
            web.~CTALUWebData(); // never used again: the process ends here
            std::_Exit(3);
        });
    return web.GetNewData(args[2], 1, args[3].toInt()) ? 0 : 1;
}
