#pragma once
// The Options tab's "Alert when a station sends nothing for ...": a spin box
// "Txt_AlertAge" (0 shows "off") and a unit box "Cbo_AlertUnit" (hours,
// days). It reads the setting when it is made and stores every change at once.

#include <QHBoxLayout>
#include <QWidget>

namespace quorvel {

QHBoxLayout* MakeAlertAgeRow(QWidget* page);

} // namespace quorvel
