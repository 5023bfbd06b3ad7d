/*
 * Carries out the sign-in steps of AccountLogin, together with the text and path helpers they use.
 * Each step clears its error state, returns early when its "got" flag is already set, and
 * otherwise passes the network work to the AccountService. It copies the service's LastError on
 * failure, or fills AccountFields and sets the flag on success. The user-details and file-list
 * steps first call Configure with base merged with the fields, so the service uses the server,
 * user and folders that the configuration step filled in.
 */
#include "app/account_login.h"

#include "app/file_list.h"
#include "support/cipher.h"
#include "support/paths.h"
#include "support/ports.h"

#include <QRegularExpression>

namespace quorvel {

namespace {

// Lines after the fifth are ignored.
constexpr int kCfgLines = 5;

bool IsSlash(QChar c) {
    return c == u'/' || c == u'\\';
}

// The folder rule of the locations: a trailing "\" unless it ends in one.
QString WithFolderSlash(const QString& folder) {
    // An empty folder stays empty; "ann" becomes "ann\" and "/ann\" stays as it is.
    if (folder.isEmpty() || IsSlash(folder.back())) return folder;
    return folder + u'\\';
}

} // namespace

bool IsForeignDrivePath(const QString& folder) {
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    return false;
#else
    // "C:\data", "c:/data" or a share "\\server\data": a folder of a Windows
    // PC, which here would become a relative folder under the working folder.
    static const QRegularExpression drive(QStringLiteral("^([A-Za-z]:|\\\\\\\\)"));
    // The folder is trimmed first; "c:/data" and "\\server\data" match, while "/home/data" does
    // not.
    return drive.match(folder.trimmed()).hasMatch();
#endif
}

QStringList SplitServedLines(const QString& text) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    // Empty lines in the middle are kept: "a\n\nb\n" gives "a", "" and "b". An empty text gives no
    // lines, because its single empty part is dropped.
    QStringList lines = text.split(lineEnd);
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

// Server "host:8080" with folder "/ann" gives rest "/ann\files.txt"; no slash is added, and the
// result is "host:8080/ann/files.txt". rest is never empty, so front() is safe.
QString FileListAddress(const QString& httpServer, const QString& userFolder) {
    const QString rest = WithFolderSlash(userFolder) + QStringLiteral("files.txt");
    QString address = httpServer;
    // The service gives its user folder as "/ann" and the server text is
    // "host:port": one "/" between them, never two and never none.
    if (!address.isEmpty()) {
        const bool serverEnds = IsSlash(address.back());
        const bool restStarts = IsSlash(rest.front());
        if (serverEnds && restStarts)
            address.chop(1);
        else if (!serverEnds && !restStarts)
            address += u'/';
    }
    // Every backslash becomes "/", the server's own included.
    return QString(address + rest).replace(u'\\', u'/');
}

// base is taken by value, so the caller's settings stay unchanged; its other members, such as the
// trace switches and the from-date, carry over.
AccountSettings WithAccount(AccountSettings base, const AccountFields& f) {
    base.ftpServer = f.ftpServer;
    base.ftpUserId = f.ftpUserId;
    base.ftpPassword = f.ftpPassword;
    base.httpServer = f.httpServer;
    base.webFolder = f.webFolder;
    base.userId = f.userId;
    base.password = f.password;
    return base;
}

bool AccountLogin::GetSecureFTPDetails(AccountFields& f) {
    lastError_.clear();
    // An earlier success is reused without contacting the service or touching the fields.
    if (f.gotSecure) return true;
    QString body;
    if (!service_.FetchOwnText(f.cfgUrl, f.userId, f.password, body)) {
        lastError_ = service_.LastError();
        return false;
    }
    const QStringList lines = SplitServedLines(body);
    // The fields stay untouched. With 4 lines served, the message reads "has 4 of its 5 lines".
    if (lines.size() < kCfgLines) {
        lastError_ = QStringLiteral("The configuration file %1 has %2 of its %3 lines")
                         .arg(f.cfgUrl)
                         .arg(lines.size())
                         .arg(kCfgLines);
        return false;
    }
    f.ftpServer = lines[0];
    f.ftpUserId = lines[1];
    // Only the FTP password is deciphered; the other lines are taken as served.
    f.ftpPassword = DecryptHex(lines[2], QString::fromLatin1(kLoginKeyText));
    f.httpServer = lines[3];
    f.webFolder = lines[4];
    f.gotSecure = true;
    return true;
}

bool AccountLogin::GetUserDetails(AccountFields& f, const AccountSettings& base) {
    lastError_.clear();
    notices_.clear();
    // A ticked box reports failure here, so that a later activation does not
    // reload the file list.
    if (f.gotPHP) return false;
    service_.Configure(WithAccount(base, f));
    const std::optional<UserDetails> user = service_.GetUserFolders();
    if (!user) {
        lastError_ = service_.LastError();
        // Details of an earlier login must not outlive a failed one.
        f.userName.clear();
        // Folders are cleared only when they come from the service; folders the user set are kept.
        if (f.foldersFromAdministrator) {
            f.userFolder.clear();
            f.userCurrentFolder.clear();
        }
        return false;
    }
    f.userName = user->name;
    f.userFolderOnSite = user->folder;
    if (f.foldersFromAdministrator) {
        // A drive-style or empty data folder from the service leaves the current one in place. The
        // user folders are still taken.
        if (IsForeignDrivePath(user->dataFolder))
            notices_.push_back(
                {QStringLiteral("The service gives the data folder as %1, a folder of a Windows "
                                "PC: the data folder stays %2")
                     .arg(user->dataFolder, f.dataFolder),
                 QStringLiteral("GetUserDetails")});
        else if (!user->dataFolder.isEmpty())
            f.dataFolder = user->dataFolder;
        f.userFolder = user->folder;
        f.userCurrentFolder = user->currentFolder;
    } else {
        trace_.AddTrace(QStringLiteral("GetUserDetails, but skip setting local folders"));
    }
    f.gotPHP = true;
    return true;
}

bool AccountLogin::GetFileListFromServer(AccountFields& f, const AccountSettings& base,
                                         FileList& list) {
    lastError_.clear();
    loadErrors_.clear();
    const QString address = FileListAddress(f.httpServer, f.userFolder);
    // A ticked box returns true without fetching anything and leaves the list as it is.
    if (f.gotFileList) return true;
    service_.Configure(WithAccount(base, f));
    QString body;
    if (!service_.FetchText(address, body)) {
        lastError_ = service_.LastError();
        return false;
    }
    // The load's errors replace earlier ones. A failed local-date load is added to them, and the
    // step still succeeds.
    loadErrors_ = list.LoadListBytes(body.toUtf8(), address).errors;
    list.ListChanged = true;
    if (auto error = list.LoadLocalDates(f.applicationFolder)) loadErrors_.push_back(*error);
    // The list is saved to the local application folder, not to the address it came from.
    list.LoadedFile = AddTrailingSlash(f.applicationFolder) + QStringLiteral("files.txt");
    trace_.AddTrace(QStringLiteral("Got file list"));
    f.gotFileList = true;
    return true;
}

} // namespace quorvel
