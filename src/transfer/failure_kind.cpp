#include "transfer/failure_kind.h"

namespace quorvel {

namespace {

bool TransientReply(long response) {
    switch (response) {
    case 421:
    case 425:
    case 426:
    case 450:
    case 451:
        return true;
    default:
        // HTTP: the server is overloaded or between deployments.
        return response == 408 || response == 429 || response == 502 || response == 503 ||
               response == 504;
    }
}

bool PermanentReply(long response) {
    return response == 530 || response == 532 || response == 550 || response == 552 ||
           response == 553;
}

bool PermanentCode(CURLcode code) {
    switch (code) {
    case CURLE_LOGIN_DENIED:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_USE_SSL_FAILED:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_FILE_COULDNT_READ_FILE:
    case CURLE_READ_ERROR:
    case CURLE_OUT_OF_MEMORY:
    case CURLE_FAILED_INIT:
    case CURLE_ABORTED_BY_CALLBACK:
    // A reply larger than we take will be as large again.
    case CURLE_FILESIZE_EXCEEDED:
    // A server that answers nonsense will answer it again.
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_WEIRD_SERVER_REPLY:
        return true;
    default:
        return false;
    }
}

} // namespace

FailureKind ClassifyCurlFailure(CURLcode code, long response, bool localWriteFailed) {
    if (localWriteFailed) return FailureKind::Permanent;
    // The reply decides where there is one: a 550 to RETR and a 451 to STOR
    // come back as the same curl codes.
    if (TransientReply(response)) return FailureKind::Transient;
    if (PermanentReply(response) || PermanentCode(code)) return FailureKind::Permanent;
    // Refused, reset, timed out, cut short, a handshake that broke off, a
    // name that did not resolve on a link that is down: worth another try.
    return FailureKind::Transient;
}

QString KindText(FailureKind kind) {
    return kind == FailureKind::Transient ? QStringLiteral("transient")
                                          : QStringLiteral("permanent");
}

} // namespace quorvel
