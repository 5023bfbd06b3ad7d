/*
 * Runs the project's server/ scripts for end-to-end tests. Tool() runs one script to its end under
 * a time limit. AddUser, SetPassword, RemoveUser, SetSiteOption and PlaceFile prepare accounts and
 * files under the temporary data root, either directly or through those tools. Start() launches
 * server/run on system-chosen ports and reads them from its startup banner; the URL helpers build
 * addresses from those ports. Failures leave their text in lastError_, which LastError() returns.
 */
#include "common/reference_service.h"

#include "common/peer_process.h"
#include "common/temp_home.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace quorvel::testing {

namespace {
constexpr int kStartMs = 30000;
constexpr int kToolMs = 30000;
constexpr int kStopMs = 20000; // past server/run's own grace for each server
} // namespace

QString ReferenceService::ServerDir() {
    // QUORVEL_SERVER_DIR and QUORVEL_PROGRAM are macros defined by the build.
    return QStringLiteral(QUORVEL_SERVER_DIR);
}

QString ReferenceService::ProgramPath() {
    return QStringLiteral(QUORVEL_PROGRAM);
}

ReferenceService::ReferenceService() {
    if (!root_.isValid()) lastError_ = "no temporary folder for the data root";
}

ReferenceService::~ReferenceService() {
    Stop();
}

int ReferenceService::Tool(const QString& tool, const QStringList& args, QString* output) {
    QProcess process;
    // Merged channels let one readAll capture both outputs in order.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // add-user runs the quorvel program; in a sanitizer build its leak report at
    // exit would fail the tool.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains("ASAN_OPTIONS")) env.insert("ASAN_OPTIONS", "detect_leaks=0");
    process.setProcessEnvironment(env);
    process.start(QDir(ServerDir()).filePath(tool), args);
    const bool done = process.waitForFinished(kToolMs);
    const QString said = QString::fromUtf8(process.readAll()).trimmed();
    // When the tool timed out without printing anything, QProcess's error text stands in for its
    // output.
    if (output) *output = said.isEmpty() && !done ? process.errorString() : said;
    if (!done) StopProcess(process, 1000);
    // Returns -1 on a timeout or a crash, so 0 means the tool finished and succeeded.
    return done && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool ReferenceService::RunTool(const QString& tool, const QStringList& args) {
    QString output;
    if (Tool(tool, args, &output) == 0) return true;
    lastError_ = tool + QStringLiteral(" failed: ") + output;
    return false;
}

bool ReferenceService::AddUser(const ServiceUser& user) {
    // When no FTP password is given, one is built from the user name plus a fixed suffix, so each
    // user gets a distinct one.
    const QString ftpPassword =
        user.ftpPassword.isEmpty() ? user.name + QStringLiteral("-ftp-7Q") : user.ftpPassword;
    QStringList args{user.name, user.password, "--data", DataRoot(), "--season", user.season,
                     "--ftp-password", ftpPassword, "--quorvel", ProgramPath(), "--date-order",
                     user.monthFirst ? "mdy" : "dmy",
                     // The cheapest hash: every request checks the password.
                     "--password-cost", "4"};
    if (!user.displayName.isEmpty()) args << "--display-name" << user.displayName;
    if (!user.dataFolder.isEmpty()) args << "--data-folder" << user.dataFolder;
    if (!RunTool("add-user", args)) return false;
    // Recorded only after add-user succeeds, so FtpPassword() returns an empty string for accounts
    // that were never created.
    ftpPasswords_[user.name] = ftpPassword;
    return true;
}

QString ReferenceService::UserPath(const QString& user, const QString& relativePath) const {
    const QString folder = DataRoot() + QStringLiteral("/users/") + user;
    // An empty relative path gives the folder itself, for example "<root>/users/ann".
    return relativePath.isEmpty() ? folder : folder + QLatin1Char('/') + relativePath;
}

QString ReferenceService::PlaceFile(const QString& user, const QString& relativePath,
                                    const QByteArray& bytes) {
    const QString path = UserPath(user, relativePath);
    // Returns the path even when the write failed; only lastError_ shows the failure.
    if (!WriteBytes(path, bytes)) lastError_ = QStringLiteral("cannot write ") + path;
    return path;
}

bool ReferenceService::SetPassword(const QString& user, const QString& password) {
    return RunTool("set-password", {user, password, "--password-cost", "4", "--data", DataRoot()});
}

bool ReferenceService::RemoveUser(const QString& user) {
    QFile file(DataRoot() + QStringLiteral("/users.json"));
    if (!file.open(QIODevice::ReadWrite)) {
        lastError_ = QStringLiteral("cannot open ") + file.fileName();
        return false;
    }
    QJsonObject users = QJsonDocument::fromJson(file.readAll()).object();
    users.remove(user);
    // The file is truncated and rewritten through the same open handle rather than replaced.
    // Removing a user that is absent still rewrites the file unchanged.
    return file.resize(0) && file.write(QJsonDocument(users).toJson()) > 0;
}

bool ReferenceService::SetSiteOption(const QString& key, const QJsonValue& value) {
    const QString path = DataRoot() + QStringLiteral("/site.json");
    // Content that is not a JSON object parses to an empty object, so the file is then rewritten
    // holding only this key.
    QJsonObject site = QJsonDocument::fromJson(ReadText(path).toUtf8()).object();
    site.insert(key, value);
    if (WriteBytes(path, QJsonDocument(site).toJson())) return true;
    lastError_ = QStringLiteral("cannot write ") + path;
    return false;
}

QByteArray ReferenceService::ReadFile(const QString& user, const QString& relativePath) const {
    return ReadBytes(UserPath(user, relativePath));
}

bool ReferenceService::Start() {
    // Calling Start() again while the service runs does nothing.
    if (IsRunning()) return true;
    // Resets the ports so ports from an earlier run cannot satisfy the readiness check.
    httpPort_ = ftpPort_ = 0;
    // Standard output is scanned for the banner; standard error is kept apart for the failure
    // message.
    run_.setProcessChannelMode(QProcess::SeparateChannels);
    // Port 0 lets the system pick free ports; the real ones come from the banner lines.
    run_.start(QDir(ServerDir()).filePath("run"),
               {"--port", "0", "--ftp-port", "0", "--data", DataRoot(), "--workers", "2",
                "--ftp-auth-delay", "0",
                // The tests and the demo keep sign-ins in files; the deployment in APCu.
                "--no-apcu", "--stop-with-parent"});
    static const QRegularExpression http("^HTTP: http://127\\.0\\.0\\.1:(\\d+)/");
    static const QRegularExpression ftp("^FTP: ftp://127\\.0\\.0\\.1:(\\d+)/");
    QString seen;
    const QDeadlineTimer deadline(kStartMs);
    while (!deadline.hasExpired()) {
        // Waits only for the time left; a timeout, or the process ending, leaves the loop and
        // counts as a failure.
        if (!run_.canReadLine() &&
            !run_.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
        while (run_.canReadLine()) {
            const QString line = QString::fromUtf8(run_.readLine()).trimmed();
            seen += line + QLatin1Char('\n');
            if (auto m = http.match(line); m.hasMatch()) httpPort_ = m.captured(1).toInt();
            if (auto m = ftp.match(line); m.hasMatch()) ftpPort_ = m.captured(1).toInt();
            if (line.startsWith("Ctrl+C stops") && httpPort_ > 0 && ftpPort_ > 0) return true;
        }
    }
    // The message carries every stdout line seen plus all of stderr, for diagnosis.
    lastError_ = QStringLiteral("server/run did not come up: ") + run_.errorString() +
                 QLatin1Char('\n') + seen + QString::fromUtf8(run_.readAllStandardError());
    // Ends a half-started server so it does not outlive the failed Start().
    Stop();
    return false;
}

void ReferenceService::Stop() {
    // StopProcess returns at once when nothing runs, so repeated calls and the call from the
    // destructor are harmless.
    StopProcess(run_, kStopMs);
}

QString ReferenceService::CfgUrl(const QString& user) const {
    return QStringLiteral("http://") + HttpHostPort() + QStringLiteral("/cfg/") + user + ".cfg";
}

QString ReferenceService::FilesTxtUrl(const QString& user) const {
    return QStringLiteral("http://") + HttpHostPort() + UserFolder(user) + "/files.txt";
}

QString ReferenceService::Log() const {
    // The HTTP log comes first, followed by the FTP log, with nothing between them.
    return ReadText(DataRoot() + QStringLiteral("/logs/http.log")) +
           ReadText(DataRoot() + QStringLiteral("/logs/ftp.log"));
}

} // namespace quorvel::testing
