#pragma once
// The Options tab's "Limit transfers to ... KB/s": a spin box named
// "Txt_LimitRate" (0 shows "no limit"). It reads the setting when it is made
// and stores every change at once, which also applies it to the transfers.

#include <QHBoxLayout>
#include <QWidget>

namespace quorvel {

QHBoxLayout* MakeLimitRateRow(QWidget* page);

} // namespace quorvel
