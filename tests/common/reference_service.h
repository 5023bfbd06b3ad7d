#pragma once
// ReferenceService: the project's own web service (server/run: wd.php under
// PHP's web server, the configuration files and file lists, and FTP) for
// end-to-end tests, on free loopback ports over a fresh data root in a
// temporary folder (link quorvel_service_kit). Users can be added, and files
// placed, before Start() or while it runs; the destructor stops it and removes
// the data root.
//
// What the service gives a user (see server/README.md):
//   GETUSERFOLDERS  "/ann|current|/ann/current||Ann"  (user folder, season
//                   folder, the season folder's full path, data folder, name)
//   files on disk   UserPath("ann", "site1.dat") is the user's folder, where
//                   wd.php looks for files of locations 0, 1, 2 and 4 and FTP
//                   puts "/wd/ann/site1.dat" and "/wd/site1.dat";
//                   UserPath("ann", "current/site1.dat") is the season folder
//                   (location 3, FTP "/wd/ann/current/site1.dat").

#include <QByteArray>
#include <QJsonValue>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace quorvel::testing {

// Every member has a default, so a test names only what it needs:
// AddUser({.name = "ann", .password = "secret"}).
struct ServiceUser {
    QString name{};
    QString password{};
    QString displayName{};      // what the client greets; empty: the name
    QString season = "current"; // season folder in the user's folder
    QString dataFolder{};       // the PC data folder the client is told; empty: none
    QString ftpPassword{};      // empty: one made from the name
    bool monthFirst = false;    // numeric dates read as m/d/y instead of d/m/y
};

class ReferenceService {
public:
    ReferenceService();
    ~ReferenceService();
    ReferenceService(const ReferenceService&) = delete;
    ReferenceService& operator=(const ReferenceService&) = delete;

    // Creates the account with its folders, files.txt and CFG file (server/add-user).
    bool AddUser(const ServiceUser& user);
    // Writes a file relative to the user's folder (folders made as needed);
    // returns its path on disk.
    QString PlaceFile(const QString& user, const QString& relativePath, const QByteArray& bytes);
    // The bytes of a file relative to the user's folder ("<missing>" when absent).
    QByteArray ReadFile(const QString& user, const QString& relativePath) const;
    // Changes a user's password (server/set-password, the cheapest hash).
    bool SetPassword(const QString& user, const QString& password);
    // Takes the account out of users.json, rewritten in place (its owner kept).
    bool RemoveUser(const QString& user);
    // Sets one setting of the service's site.json (read at every request).
    bool SetSiteOption(const QString& key, const QJsonValue& value);
    // Path on disk of a file or folder relative to the user's folder.
    QString UserPath(const QString& user, const QString& relativePath = {}) const;

    // Starts server/run on free loopback ports and waits until both servers
    // answer. False (with LastError) when it did not come up.
    bool Start();
    // Stops the service (SIGTERM, as Ctrl+C would); idempotent.
    void Stop();
    bool IsRunning() const { return run_.state() == QProcess::Running; }

    // "127.0.0.1:PORT", line 4 of a CFG file
    QString HttpHostPort() const { return "127.0.0.1:" + QString::number(httpPort_); }
    int HttpPort() const { return httpPort_; }
    // "127.0.0.1:PORT", line 1 of a CFG file
    QString FtpServer() const { return "127.0.0.1:" + QString::number(ftpPort_); }
    int FtpPort() const { return ftpPort_; }
    QString WebFolder() const { return "/wd"; }     // line 5 of a CFG file
    QString CfgUrl(const QString& user) const;      // "http://127.0.0.1:PORT/cfg/ann.cfg"
    QString FilesTxtUrl(const QString& user) const; // "http://127.0.0.1:PORT/ann/files.txt"
    // "/ann", as GETUSERFOLDERS gives it
    QString UserFolder(const QString& user) const { return '/' + user; }
    QString FtpPassword(const QString& user) const { return ftpPasswords_.value(user); }

    QString DataRoot() const { return root_.path(); }
    QString LastError() const { return lastError_; }
    // The servers' logs so far (passwords masked), for failure messages.
    QString Log() const;

    // Where the scripts and the quorvel program are; set by the build.
    static QString ServerDir();
    static QString ProgramPath();
    // Runs a tool of server/ to its end: its exit code (-1 when it did not end)
    // and, in output, what it printed.
    static int Tool(const QString& tool, const QStringList& args, QString* output = nullptr);

private:
    bool RunTool(const QString& tool, const QStringList& args);

    QTemporaryDir root_;
    QProcess run_;
    int httpPort_ = 0;
    int ftpPort_ = 0;
    QMap<QString, QString> ftpPasswords_;
    QString lastError_;
};

} // namespace quorvel::testing
