/*
 * Reads the LimitRate setting in KB/s and turns it into bytes a second, and saves a new value
 * while applying it to TransferRate at once.
 */
#include "app/rate_setting.h"

#include "support/ini_store.h"
#include "support/log_file.h"
#include "support/transfer_rate.h"

#include <algorithm>

namespace quorvel {

qint64 LimitRateSetting(const QString& settingsFile) {
    const QString text =
        LocalSettings(settingsFile).GetLocalSetting(kLimitRateKey, QString()).trimmed();
    if (text.isEmpty() || text == QLatin1String("0")) return 0;
    bool ok = false;
    const qint64 kilobytes = text.toLongLong(&ok);
    // Only 1 to 2^30 KB/s is accepted, so the product with 1024 stays well inside qint64. Example:
    // "512" gives 524288 bytes a second.
    if (!ok || kilobytes <= 0 || kilobytes > (qint64{1} << 30)) {
        WriteLogFile(kLimitRateKey + QStringLiteral(": '") + text +
                     QStringLiteral("' is not a number of KB/s; transfers run without a cap"));
        return 0;
    }
    return kilobytes * 1024;
}

bool SaveLimitRate(const QString& settingsFile, int kilobytesPerSecond) {
    // A negative value is clamped to 0. The rate is applied before the save, so it holds for this
    // session even if the save fails.
    const int value = std::max(0, kilobytesPerSecond);
    TransferRate::Set(qint64{value} * 1024);
    return LocalSettings(settingsFile).SaveLocalSetting(kLimitRateKey, QString::number(value));
}

} // namespace quorvel
