#pragma once
// A plain HTTP GET of a small text file (a configuration or a file list).

#include "transfer/ftp_report.h"

#include <QString>

namespace quorvel {

// A user name and password sent with HTTP Basic, to the host of the address
// only (never to another host a redirect leads to). Empty: none sent.
struct HttpCredentials {
    QString user, password;
};

struct HttpFetchOutcome {
    bool ok = false;
    QString error;  // the reason, empty on success
    QString detail; // curl's own message, when it gave one
};

// Configuration files and file lists are small: a longer reply is refused
// instead of being held in memory whole.
inline constexpr qint64 kMaxHttpTextBytes = 16 * 1024 * 1024;

// "http://" is put in front of an address without a scheme and every "\"
// becomes "/". The reply counts only with a status of 200-299, at most
// kMaxHttpTextBytes long, and not when it starts with "<" (an HTML page where
// a text file was expected). A 401 says plainly that the service refused the
// credentials, or wants some.
HttpFetchOutcome FetchHttpText(const QString& url, const QString& userAgent, FtpReport& report,
                               QString& contents, const HttpCredentials& credentials = {});

// The address actually fetched for a given one.
QString HttpAddress(const QString& url);

} // namespace quorvel
