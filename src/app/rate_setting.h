#pragma once
// The bandwidth cap kept in the settings: "LimitRate", in KB/s, 0 or absent
// for none (the Options tab's "Limit transfers to ... KB/s"). Start-up puts it
// into support/transfer_rate.h; "--limit-rate RATE" on the command line wins.

#include <QString>
#include <QtGlobal>

namespace quorvel {

inline const QString kLimitRateKey = QStringLiteral("LimitRate");

// Bytes a second from the setting; 0 for none, and for a value that is not a
// whole number of KB/s (written to the program log, so that a typing error
// never stops the transfers).
qint64 LimitRateSetting(const QString& settingsFile);
// Stores KB/s (0: none) and applies it to the transfers at once.
bool SaveLimitRate(const QString& settingsFile, int kilobytesPerSecond);

} // namespace quorvel
