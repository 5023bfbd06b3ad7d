/*
 * Builds the alert age row: a spin box and a unit box that start from the AlertAge stored in the
 * settings file and write both values back to it on every change.
 */
#include "app/ui/alert_age_row.h"

#include "app/health/station_watch.h"
#include "support/program_home.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

namespace quorvel {

QHBoxLayout* MakeAlertAgeRow(QWidget* page) {
    auto* row = new QHBoxLayout;
    auto* count = new QSpinBox(page);
    count->setObjectName(QStringLiteral("Txt_AlertAge"));
    // 0 is the minimum, and at the minimum the spin box shows the special text "off" instead of
    // the number.
    count->setRange(0, 999);
    count->setSpecialValueText(QStringLiteral("off"));
    auto* unit = new QComboBox(page);
    unit->setObjectName(QStringLiteral("Cbo_AlertUnit"));
    // Each unit carries its letter as item data, and the save lambda reads that letter back as the
    // stored char.
    unit->addItem(QStringLiteral("hours"), QChar(u'h'));
    unit->addItem(QStringLiteral("days"), QChar(u'd'));
    const AlertAge age = ReadAlertAge(ProgramHome::SettingsFile());
    // The stored values are set before the change signals are connected, so loading them writes
    // nothing back.
    count->setValue(age.count);
    // Only 'h' selects hours; any other stored unit shows as days.
    unit->setCurrentIndex(age.unit == 'h' ? 0 : 1);
    const auto save = [count, unit] {
        SaveAlertAge(ProgramHome::SettingsFile(),
                     {count->value(), static_cast<char>(unit->currentData().toChar().unicode())});
    };
    QObject::connect(count, &QSpinBox::valueChanged, count, save);
    QObject::connect(unit, &QComboBox::currentIndexChanged, unit, save);
    auto* label = new QLabel(QStringLiteral("Alert when a station sends nothing for"), page);
    label->setBuddy(count);
    row->addWidget(label);
    row->addWidget(count);
    row->addWidget(unit);
    row->addStretch(1);
    return row;
}

} // namespace quorvel
