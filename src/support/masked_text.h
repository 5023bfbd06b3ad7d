#pragma once
// Texts that may carry a password, made fit to show or log.

#include <QString>

namespace quorvel {

// "ftp://ann:secret@host/x" gives "ftp://ann:***@host/x"; a text without a
// password in its user part comes back unchanged.
QString MaskUrlPassword(const QString& text);

} // namespace quorvel
