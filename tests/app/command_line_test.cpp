// The one parser of the command line: what each form starts and which
// arguments it refuses.

#include "app/command_line.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// The switches a line set, as letters: S (scheduled), R (run all), D (dry run), Q (quiet),
// T (status), J (json), H and the count (history).
std::string Switches(const CommandLine& line) {
    std::string out;
    for (const auto& [on, letter] : {std::pair{line.scheduled, 'S'},
                                     {line.runAll, 'R'},
                                     {line.dryRun, 'D'},
                                     {line.quiet, 'Q'},
                                     {line.status, 'T'},
                                     {line.json, 'J'}})
        if (on) out += letter;
    if (line.history) out += 'H' + std::to_string(*line.history);
    return out;
}

TEST(CommandLineTest, ReadsTheFormsAndRefusesTheRest) {
    struct Case {
        QStringList arguments;
        bool ok;
        const char* switches = "";
        const char* home = "<none>";
        const char* caFile = "<none>";
        qint64 rate = 0; // bytes a second of --limit-rate; 0: none given
    };
    const Case cases[] = {
        {{}, true},
        {{"/s"}, true, "S"}, // any letter case
        {{"--home", "/tmp/h", "/S"}, true, "S", "/tmp/h"},
        {{"--run-all", "--quiet", "--dry-run"}, true, "RDQ"},
        {{"--run-all", "--home=/data/q"}, true, "R", "/data/q"},
        {{"--home", "/a", "--home", "/b"}, true, "", "/b"}, // the last wins
        {{"--ca-file", "/etc/ca.pem", "--run-all"}, true, "R", "<none>", "/etc/ca.pem"},
        {{"--limit-rate", "64K", "--run-all"}, true, "R", "<none>", "<none>", 65536},
        {{"--limit-rate", "0"}, false}, // no cap is the default, not a cap of nothing
        {{"--limit-rate", "1.5M"}, false},
        {{"--limit-rate", "99999999999G"}, false},
        {{"-platform", "offscreen", "-style", "fusion"}, true}, // Qt's own pass through
        {{"--status", "--json", "--home", "/q"}, true, "TJ", "/q"},
        {{"--history"}, true, "H10"},
        {{"--history", "3", "--json"}, true, "JH3"},
        {{"--history", "0"}, false},
        {{"--json"}, false},
        {{"--run-all", "--status"}, false},
        {{"files.txt"}, false},
        {{"--home"}, false},
        {{"--dry-run"}, false},
        {{"/S", "--quiet"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLine line = ParseCommandLine(c.arguments);
        EXPECT_EQ(line.error.isEmpty(), c.ok) << line.error.toStdString();
        if (!c.ok) continue;
        EXPECT_EQ(Switches(line), c.switches);
        EXPECT_EQ(line.home.value_or("<none>").toStdString(), c.home);
        EXPECT_EQ(line.caFile.value_or("<none>").toStdString(), c.caFile);
        EXPECT_EQ(line.limitRate.value_or(0), c.rate);
    }
}

} // namespace
} // namespace quorvel
