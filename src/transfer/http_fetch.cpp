/*
 * Fetches a small text file over HTTP or HTTPS with curl and returns its decoded text, or a reason
 * and, when curl gives one, its own message. FetchHttpText normalises the address with HttpAddress
 * and masks any password for messages. It then configures one handle through Prepare,
 * SetCredentials and the TLS trust settings, and runs the transfer with retries. The reply builds
 * up in a Body through AppendBody, and each retry starts it empty. Afterwards the checks run in a
 * fixed order: too long, curl failure, 401, any other status outside 200-299, then a leading "<".
 */
#include "transfer/http_fetch.h"

#include "support/masked_text.h"
#include "support/paths.h"
#include "transfer/curl_handle.h"
#include "transfer/curl_rate.h"
#include "transfer/curl_retry.h"
#include "transfer/curl_tls.h"

#include <QStringDecoder>
#include <QUrl>

namespace quorvel {

namespace {

// The bytes received so far. tooLong tells a refusal by AppendBody apart from any other failure,
// since curl only sees a short write.
struct Body {
    QByteArray bytes;
    bool tooLong = false;
};

// Stops the transfer (curl sees fewer bytes taken than given) once the reply
// grows past the limit, also when no length was announced.
size_t AppendBody(char* data, size_t size, size_t count, void* state) {
    auto* body = static_cast<Body*>(state);
    const auto n = static_cast<qsizetype>(size * count);
    // With 16,770,000 bytes held and a 16,384-byte piece, 16,786,384 exceeds 16,777,216, so the
    // piece is refused and nothing of it is kept.
    if (body->bytes.size() + n > kMaxHttpTextBytes) {
        body->tooLong = true;
        return 0;
    }
    body->bytes.append(data, n);
    return size * count;
}

// UTF-8 when the bytes are valid UTF-8, else the Windows "ANSI" reading.
QString DecodeText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Any invalid UTF-8 sequence sets the error, and then the whole reply is read again one byte
    // per character, a reading that cannot fail.
    if (!utf8.hasError()) return text;
    return QString::fromLatin1(bytes);
}

// Lets the window repaint while a slow server answers.
int PumpEvents(void* report, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    static_cast<FtpReport*>(report)->Pump();
    // A nonzero return would make curl abort the transfer, so 0 always lets it go on.
    return 0;
}

void Prepare(CURL* curl, const QByteArray& address, const QString& userAgent, Body& body,
             char* errorBuffer, FtpReport& report) {
    const long waitMs =
        std::max<long>(1, static_cast<long>(CurrentClock().Waits().replyGap.count()));
    // Rounds up to whole seconds with a floor of 1: 2500 ms gives 3 s, and 0 ms gives 1 ms and
    // then 1 s.
    const long waitS = std::max<long>(1, (waitMs + 999) / 1000);
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // Without this, curl may use signals for its timeouts, which a multithreaded program cannot
    // rely on.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure address is never redirected to plain text.
    const bool secure = address.startsWith("https:");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    // libcurl copies string options, so the temporary UTF-8 array may go away after the call.
    curl_easy_setopt(curl, CURLOPT_USERAGENT, userAgent.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, waitMs);
    // Together with LOW_SPEED_TIME, a transfer slower than 1 byte a second for waitS seconds is
    // aborted.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, waitS);
    // A reply that announces more is refused before its body comes.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t{kMaxHttpTextBytes});
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, PumpEvents);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &report);
    // The progress function above is called only while this is 0.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    ApplyRateCap(curl);
}

// An address that names its own user keeps it; otherwise the credentials go
// with the request.
void SetCredentials(CURL* curl, const QString& address, const HttpCredentials& credentials) {
    // Nothing is set when there is no user, or when the URL carries its own user name, so curl
    // uses the one in the address.
    if (credentials.user.isEmpty() || !QUrl(address, QUrl::TolerantMode).userName().isEmpty())
        return;
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(curl, CURLOPT_USERNAME, credentials.user.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, credentials.password.toUtf8().constData());
}

QString RefusalText(const QString& shown, const HttpCredentials& credentials) {
    // No user was supplied, so the 401 means the service wants credentials rather than that it
    // rejected them.
    if (credentials.user.isEmpty())
        return QStringLiteral("The service asks for a user ID and password for ") + shown +
               QStringLiteral(" (HTTP status 401)");
    return QStringLiteral("The service refused ") + shown + QStringLiteral(" to user ") +
           credentials.user +
           QStringLiteral(": the user ID or password is wrong, or the file belongs to another "
                          "user (HTTP status 401)");
}

} // namespace

QString HttpAddress(const QString& url) {
    QString address = url.trimmed();
    if (!address.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) &&
        !address.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        address.prepend(QStringLiteral("http://"));
    return ConvertSlashes(address, true);
}

HttpFetchOutcome FetchHttpText(const QString& url, const QString& userAgent, FtpReport& report,
                               QString& contents, const HttpCredentials& credentials) {
    HttpFetchOutcome outcome;
    const QString address = HttpAddress(url);
    contents.clear();
    CurlHandle curl;
    if (!curl.Valid()) {
        outcome.error = QStringLiteral("Could not connect to internet");
        return outcome;
    }
    // A password in the address never reaches a trace or a message.
    const QString shown = MaskUrlPassword(address);
    report.Trace(QStringLiteral("Getting: ") + shown);
    Body body;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // The tolerant parse percent-encodes characters such as spaces before curl sees the address.
    Prepare(curl.get(), QUrl(address, QUrl::TolerantMode).toEncoded(), userAgent, body, errorBuffer,
            report);
    SetCredentials(curl.get(), address, credentials);
    QString trustError;
    if (!ApplyTlsTrust(curl.get(), trustError)) {
        outcome.error = QStringLiteral("Could not connect to ") + shown;
        outcome.detail = trustError;
        return outcome;
    }
    // A try that fails leaves what it received; the next starts from nothing.
    const CURLcode code = PerformWithRetries(curl.get(), report, [&body] { body = Body{}; });
    // This check has to come before the generic curl failure, because a refusal by AppendBody also
    // ends the transfer with a curl error code.
    if (body.tooLong || code == CURLE_FILESIZE_EXCEEDED) {
        outcome.error = QStringLiteral("Could not get ") + shown +
                        QStringLiteral(": the reply is longer than ") +
                        QString::number(kMaxHttpTextBytes / (1024 * 1024)) +
                        QStringLiteral(" MiB, too long for a configuration file or file list");
        return outcome;
    }
    if (code != CURLE_OK) {
        outcome.error = QStringLiteral("Could not connect to ") + shown;
        outcome.detail = CurlErrorText(code, errorBuffer);
        return outcome;
    }
    long status = 0;
    // The status is the one from the last response, after any redirects were followed.
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status == 401) {
        outcome.error = RefusalText(shown, credentials);
        return outcome;
    }
    if (status < 200 || status > 299) {
        // A "not found" page must never stand in for a configuration or a list.
        outcome.error = QStringLiteral("Could not get ") + shown +
                        QStringLiteral(": HTTP status ") + QString::number(status);
        return outcome;
    }
    contents = DecodeText(body.bytes);
    // Only the very first character is tested, so a page with whitespace before its "<" is not
    // caught here.
    if (contents.startsWith(QLatin1Char('<'))) {
        report.Trace(
            QStringLiteral("HTTPGetFileContents - found html tag, so file not there ???: ") +
            shown);
        outcome.error = QStringLiteral("An HTML page came back instead of ") + shown;
        return outcome;
    }
    report.Status(QStringLiteral("Received: ") + shown);
    outcome.ok = true;
    return outcome;
}

} // namespace quorvel
