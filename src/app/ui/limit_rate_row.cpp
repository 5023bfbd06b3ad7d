/*
 * Builds the Options tab's limit-rate row as a label and a spin box, loading the stored limit once
 * and saving every value the box takes.
 */
#include "app/ui/limit_rate_row.h"

#include "app/rate_setting.h"
#include "support/program_home.h"

#include <QLabel>
#include <QSpinBox>

namespace quorvel {

QHBoxLayout* MakeLimitRateRow(QWidget* page) {
    auto* row = new QHBoxLayout;
    auto* box = new QSpinBox(page);
    box->setObjectName(QStringLiteral("Txt_LimitRate"));
    // The lower bound 0 is also the value that shows the special text, so "no limit" appears only
    // at the bottom of the range.
    box->setRange(0, 1 << 20);
    box->setSuffix(QStringLiteral(" KB/s"));
    box->setSpecialValueText(QStringLiteral("no limit"));
    // The stored setting is divided by 1024 for display, so 2048 shows as 2 KB/s. The value is set
    // before the connect below, so filling the box does not write the setting back.
    box->setValue(static_cast<int>(LimitRateSetting(ProgramHome::SettingsFile()) / 1024));
    QObject::connect(box, &QSpinBox::valueChanged, box,
                     [](int value) { SaveLimitRate(ProgramHome::SettingsFile(), value); });
    auto* label = new QLabel(QStringLiteral("Limit transfers to"), page);
    label->setBuddy(box);
    row->addWidget(label);
    row->addWidget(box);
    row->addStretch(1);
    return row;
}

} // namespace quorvel
