/*
 * Turns the program's arguments into a CommandLine and supplies the usage text. The parser is told
 * about Qt's own window options as well, so that they are not taken as unknown arguments.
 * Positional arguments may only be the case-insensitive /S switch or, when --history is set, one
 * run count wherever it stands. A parse error, an unknown argument or a bad rate returns at once.
 * A run count below 1 only records its error and parsing goes on, and the conflict checks run
 * last, only when no error is set yet.
 */
#include "app/command_line.h"

#include "app/health/history_report.h"
#include "support/transfer_rate.h"

#include <QCommandLineParser>

namespace quorvel {

namespace {

// Qt's own options for a window, taken by QApplication itself.
constexpr const char* kQtValueOptions[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",
    "display",     "geometry",           "qmljsdebugger"};
// Qt's switches that take no value; they are accepted and left unread here.
constexpr const char* kQtSwitches[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

bool IsScheduleSwitch(const QString& argument) {
    // Case-insensitive, so /s works as well.
    return argument.compare(QLatin1String("/S"), Qt::CaseInsensitive) == 0;
}

// The N of "--history N": a whole number of runs, at least 1.
bool TakeRunCount(const QString& argument, CommandLine& line) {
    // Text that is not a whole number returns false, so the argument falls through to the /S check
    // and is then reported as unknown.
    bool ok = false;
    const int count = argument.toInt(&ok);
    if (!ok) return false;
    // A count below 1 is still consumed and stored, so "--history 0" ends with history 0 and this
    // error rather than an unknown-argument error.
    if (count < 1) line.error = QStringLiteral("--history takes a number of runs of at least 1.");
    line.history = count;
    return true;
}

QString Conflicts(const CommandLine& line) {
    // The checks run in this order and the first match wins: "--status --history --json" reports
    // the second rule, not the json one.
    if ((line.dryRun || line.quiet) && !line.runAll)
        return QStringLiteral("--dry-run and --quiet go with --run-all.");
    // Each command counts once; history counts when it has a value, which ParseCommandLine sets as
    // soon as --history appears.
    const int commands = int(line.runAll) + int(line.status) + int(line.history.has_value());
    if (commands > 1) return QStringLiteral("--run-all, --status and --history go alone.");
    // Reads the optional itself, so --json goes with any --history, counted or not.
    if (line.json && !line.status && !line.history)
        return QStringLiteral("--json goes with --status or --history.");
    if ((line.status || line.history) && line.scheduled)
        return QStringLiteral("/S starts the window; --status and --history print and end.");
    return {};
}

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // "-platform offscreen" as Qt writes it; "--home" and "-home" alike.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The empty descriptions are unused, because the help text comes from UsageText rather than
    // from the parser.
    const QCommandLineOption home(QStringLiteral("home"), {}, QStringLiteral("DIR"));
    const QCommandLineOption runAll(QStringLiteral("run-all"));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"));
    const QCommandLineOption quiet(QStringLiteral("quiet"));
    const QCommandLineOption caFile(QStringLiteral("ca-file"), {}, QStringLiteral("FILE"));
    const QCommandLineOption limitRate(QStringLiteral("limit-rate"), {}, QStringLiteral("RATE"));
    const QCommandLineOption status(QStringLiteral("status"));
    const QCommandLineOption history(QStringLiteral("history"));
    const QCommandLineOption json(QStringLiteral("json"));
    const QCommandLineOption encipher(QStringLiteral("encipher"), {}, QStringLiteral("TEXT"));
    const QCommandLineOption help(QStringList{QStringLiteral("help"), QStringLiteral("h")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions({home, caFile, limitRate, runAll, dryRun, quiet, status, history, json,
                       encipher, help, version});
    // Registering Qt's options keeps parse() from failing on them; their values are never read
    // here, as QApplication takes them itself.
    for (const char* name : kQtValueOptions)
        parser.addOption(QCommandLineOption(QLatin1String(name), {}, QStringLiteral("VALUE")));
    for (const char* name : kQtSwitches)
        parser.addOption(QCommandLineOption(QLatin1String(name)));

    CommandLine line;
    QStringList withName = arguments;
    // parse() treats the first element as the program's name, so one is put in front of arguments
    // that come without it.
    withName.prepend(QStringLiteral("quorvel"));
    if (!parser.parse(withName)) {
        line.error = parser.errorText();
        return line;
    }
    const bool historySet = parser.isSet(history);
    // The default holds until a positional argument parses as a number. Only the first such number
    // counts; a second one goes to the /S check and is reported as unknown.
    if (historySet) line.history = kDefaultHistoryRuns;
    bool counted = false;
    for (const QString& argument : parser.positionalArguments()) {
        if (historySet && !counted && TakeRunCount(argument, line)) {
            counted = true;
            continue;
        }
        if (!IsScheduleSwitch(argument)) {
            line.error = QStringLiteral("Unknown argument '%1'.").arg(argument);
            return line;
        }
        line.scheduled = true;
    }
    // When an option is given more than once, the last value wins.
    if (parser.isSet(home)) line.home = parser.values(home).constLast();
    if (parser.isSet(caFile)) line.caFile = parser.values(caFile).constLast();
    if (parser.isSet(limitRate)) {
        const QString given = parser.values(limitRate).constLast();
        line.limitRate = ParseRate(given);
        // A rate ParseRate cannot read returns at once, so the options after it keep their
        // defaults.
        if (!line.limitRate) {
            line.error =
                QStringLiteral("--limit-rate: '%1' is not a rate such as 64K or 1M.").arg(given);
            return line;
        }
    }
    line.runAll = parser.isSet(runAll);
    line.dryRun = parser.isSet(dryRun);
    line.quiet = parser.isSet(quiet);
    // value() gives the text of the last --encipher given.
    if (parser.isSet(encipher)) line.encipher = parser.value(encipher);
    line.help = parser.isSet(help);
    line.version = parser.isSet(version);
    line.status = parser.isSet(status);
    line.json = parser.isSet(json);
    // Conflicts run only when no error is set yet, so a run-count error is not replaced by a
    // conflict message.
    if (line.error.isEmpty()) line.error = Conflicts(line);
    return line;
}

QString UsageText(const QString& version) {
    // The version goes in at %1. The text holds no other place-holder, so arg() changes nothing
    // else.
    return QStringLiteral(
               "Quorvel %1\n"
               "Keeps data-logger files in step with your account on the web service.\n"
               "\n"
               "Usage: quorvel [/S] [--home DIR] [--ca-file FILE] [--limit-rate RATE]\n"
               "       quorvel --run-all [--home DIR] [--ca-file FILE] [--limit-rate RATE]\n"
               "                         [--dry-run] [--quiet]\n"
               "       quorvel --status [--json] [--home DIR]\n"
               "       quorvel --history [N] [--json] [--home DIR]\n"
               "       quorvel --encipher TEXT | --version | --help\n"
               "\n"
               "  /S               start minimised and work on the schedule\n"
               "  --home DIR       keep settings, logs and the file list in DIR\n"
               "                   (also QUORVEL_HOME)\n"
               "  --ca-file FILE   also trust the certificate authorities in FILE (PEM) for\n"
               "                   https and FTP over TLS, as for a private service; the\n"
               "                   setting CAFile does the same\n"
               "  --limit-rate RATE\n"
               "                   move no more than RATE bytes a second (64K, 1M) over\n"
               "                   FTP, HTTP and the web service; the Options tab's\n"
               "                   \"Limit transfers to\" does the same\n"
               "  --run-all        sign in, run all files of the list and end, without a\n"
               "                   window or a display (for cron or a systemd timer); one\n"
               "                   line per file and a summary on standard output\n"
               "  --dry-run        with --run-all: print what each file would do, move\n"
               "                   nothing\n"
               "  --quiet          with --run-all: print only the failures\n"
               "  --status         print each station's health without touching the network:\n"
               "                   last record, age, typical interval, gaps, last run, the\n"
               "                   latest values; the stations are the files of the latest\n"
               "                   run of all files (see Exit codes of --status)\n"
               "  --history [N]    print the latest N runs (10) of the run history\n"
               "  --json           with --status or --history: print JSON\n"
               "  --encipher TEXT  print TEXT enciphered for line 3 of a configuration file\n"
               "  --version        print the version\n"
               "  --help           print this text\n"
               "\n"
               "Exit codes of --run-all:\n"
               "  0  every file succeeded\n"
               "  1  at least one file failed\n"
               "  2  it could not start (bad arguments, no file list, login failed,\n"
               "     folders unusable)\n"
               "  3  another run holds the run lock of the program folder\n"
               "\n"
               "Exit codes of --status (as monitoring plugins use them):\n"
               "  0  every station is fine\n"
               "  1  a station is late (its age passes three typical intervals and the\n"
               "     time between runs) or its last run failed\n"
               "  2  a station is silent (nothing for longer than the setting\n"
               "     AlertSilentAfter, e.g. \"2 days\"; off by default)\n"
               "  3  the status could not be read (no run yet, a data file missing, empty,\n"
               "     without dates or with dates out of order)\n"
               "--run-all prints a line per silent station after its summary.\n")
        .arg(version);
}

} // namespace quorvel
