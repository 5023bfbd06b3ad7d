#pragma once
// Putting a finished file in place of another in one step: a reader sees the
// old file or the new one, never neither and never half of one.

#include <QString>

namespace quorvel {

// Renames `from` over `to`, replacing it when it exists. False with the
// system's reason when the system refused.
bool RenameOver(const QString& from, const QString& to, QString* reason);

} // namespace quorvel
