#pragma once
// The program run from the command line as a process of its own, as cron or a
// systemd timer would run it: no display, no desktop session and no secret
// store on a bus (the password stays in the settings file).

#include <QProcess>
#include <QString>
#include <QStringList>

namespace quorvel::testing {

class CommandLineProcess {
public:
    struct Result {
        int code = -1; // the exit code; -1 when it did not end on its own
        QString out;   // standard output
        QString err;   // standard error
        QStringList OutLines() const;
    };

    // home: the program home given with --home to every run.
    explicit CommandLineProcess(QString home);

    // Runs the program with --home and the arguments to its end.
    Result Run(const QStringList& arguments);
    // Starts it and returns at once; Finish() collects the result.
    QProcess& Start(const QStringList& arguments);
    Result Finish();
    // What every run so far wrote to its standard output and error.
    QString Printed() const { return printed_; }

    // The environment every run gets.
    static QProcessEnvironment Unattended(const QString& home);

private:
    QString home_;
    QProcess process_;
    QString printed_;
};

} // namespace quorvel::testing
