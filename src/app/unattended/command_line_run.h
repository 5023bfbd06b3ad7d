#pragma once
// The command-line run, `quorvel --run-all`: no display and no widget. Over
// a Client it loads the settings and the file list as start-up does, signs in
// without boxes, runs all files through the engine (a dry run through its
// plan mode), saves the list and the settings a
// window would save after a run (last run, next due time) and ends.
//
// Output: one line per active file on standard output ("[2/7] Site 1:
// downloaded 1,234 new records") and a summary line; --quiet prints only the
// failures. Start-up failures go to standard error. Every message a window
// would have shown goes to the program log.
//
// The process's prompter must answer at once (UnattendedPrompter without a
// timed box); main() installs it.

#include <QString>
#include <QTextStream>

namespace quorvel {

class Client;
class LocalSettings;

struct CommandLineRunOptions {
    bool dryRun = false; // print each record's decision; move nothing, write nothing
    bool quiet = false;  // print only failures
};

class CommandLineRun {
public:
    enum Exit : int {
        kAllDone = 0,       // every file succeeded
        kSomeFailed = 1,    // at least one file failed
        kCouldNotStart = 2, // bad arguments, no list, login failed, folders unusable
        kLockHeld = 3,      // another run holds the run lock
    };

    CommandLineRun(Client& client, CommandLineRunOptions options, QTextStream& out,
                   QTextStream& err)
        : client_(client), options_(options), out_(out), err_(err) {}

    int Exec();

private:
    // The steps of Exec; each gives the exit code that ends the run, or -1 to go on.
    int LoadSettings(Client& client, const LocalSettings& settings);
    int SignIn(Client& client);
    int CheckFolders(Client& client, const QString& lastMessage);
    int DryRun(Client& client);
    int RunAll(Client& client, LocalSettings& settings);
    int CouldNotStart(const QString& why);

    Client& client_;
    CommandLineRunOptions options_;
    QTextStream& out_;
    QTextStream& err_;
};

} // namespace quorvel
