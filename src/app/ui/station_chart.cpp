/*
 * Builds a dialog that deletes itself on close, with a chart of a station's series: the line of
 * values over time, a value axis from the lowest to the highest value, and a shaded band behind
 * each step between records longer than kGapIntervals times the station's interval. The bands and
 * the line are all attached to the same time and value axes.
 */
#include "app/ui/station_chart.h"

#include "app/ui/stations_model.h"
#include "support/date_value.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace quorvel {

namespace {

// The gap factor of a default StatusRules, so the chart shades steps by the same factor.
constexpr double kGapIntervals = StatusRules{}.gapIntervals;

qint64 Msecs(DateValue when) {
    return ToQDateTime(when).toMSecsSinceEpoch();
}

// A band from one record to the next over the whole height of the values.
void ShadeGap(QChart& chart, DateValue from, DateValue to, double low, double high) {
    auto* upper = new QLineSeries(&chart);
    auto* lower = new QLineSeries(&chart);
    upper->append(Msecs(from), high);
    upper->append(Msecs(to), high);
    lower->append(Msecs(from), low);
    lower->append(Msecs(to), low);
    auto* band = new QAreaSeries(upper, lower);
    band->setName(QStringLiteral("gap"));
    band->setColor(QColor(0xf6, 0xc0, 0xc0, 160));
    band->setBorderColor(Qt::transparent);
    chart.addSeries(band);
}

} // namespace

QDialog* MakeStationChart(const StationStatus& status, QWidget* parent) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("StationChart"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(status.name);
    auto* chart = new QChart;
    chart->setTitle(status.name + QStringLiteral(": the latest records"));
    const auto series = SeriesOf(status);
    auto* line = new QLineSeries(chart);
    line->setName(QStringLiteral("first value"));
    // With no records, the value axis runs from 0 to 1.
    double low = 0, high = 1;
    if (!series.empty()) {
        const auto [lo, hi] =
            std::minmax_element(series.begin(), series.end(),
                                [](const auto& a, const auto& b) { return a.second < b.second; });
        low = lo->second;
        // When every value is equal, high is lifted just above low so the axis still has a range.
        high = std::max(hi->second, low + 1e-9);
    }
    for (std::size_t i = 0; i < series.size(); ++i) {
        line->append(Msecs(series[i].first), series[i].second);
        // The step is in the same units as intervalDays; the first record has no step, so it never
        // shades. For example, with intervalDays 0.25, a step shades only when it exceeds 0.25
        // times kGapIntervals.
        const double step = i > 0 ? series[i].first - series[i - 1].first : 0;
        // An interval of zero or less turns shading off.
        if (status.intervalDays > 0 && step > kGapIntervals * status.intervalDays)
            ShadeGap(*chart, series[i - 1].first, series[i].first, low, high);
    }
    line->setPen(QPen(QColor(0x20, 0x4a, 0x87), 1.5));
    chart->addSeries(line);
    auto* time = new QDateTimeAxis(chart);
    time->setFormat(QStringLiteral("d MMM HH:mm"));
    if (!series.empty())
        time->setRange(ToQDateTime(series.front().first), ToQDateTime(series.back().first));
    auto* values = new QValueAxis(chart);
    values->setRange(low, high);
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    // Attached after every series is added, so the bands from the loop share the line's axes.
    for (QAbstractSeries* s : chart->series()) {
        s->attachAxis(time);
        s->attachAxis(values);
    }
    chart->legend()->hide();
    auto* view = new QChartView(chart, dialog);
    view->setRenderHint(QPainter::Antialiasing);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(view);
    dialog->resize(720, 420);
    return dialog;
}

} // namespace quorvel
