#pragma once
// Whether a failed curl call is worth another try. Transient: the link or a
// busy server (a refused, reset or silent connection, FTP 421, 425, 426, 450,
// 451, a TLS handshake that broke off). Permanent: the same call would fail
// again (a refused login, 550 no such file, 552 or 553, a refused
// certificate, a local disk that is full).

#include <curl/curl.h>

#include <QString>

namespace quorvel {

enum class FailureKind { Transient, Permanent };

// code: curl's result; response: the last FTP or HTTP reply code (0 when
// none came); localWriteFailed: our own side could not store the bytes.
FailureKind ClassifyCurlFailure(CURLcode code, long response, bool localWriteFailed);

// "transient" or "permanent", for the trace.
QString KindText(FailureKind kind);

} // namespace quorvel
