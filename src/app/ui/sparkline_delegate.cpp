/*
 * Paints a cell as usual, then, when the model gives at least two points, scales them into the
 * cell less three pixels each side and draws them as one antialiased polyline, in the link colour
 * or, in a selected row, the highlighted-text colour. The lowest x lands on the left edge and the
 * lowest y on the bottom.
 */
#include "app/ui/sparkline_delegate.h"

#include "app/ui/stations_model.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>

namespace quorvel {

void SparklineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const auto points = index.data(StationsModel::kSeriesRole).value<QList<QPointF>>();
    if (points.size() < 2) return;
    const auto [minX, maxX] = std::minmax_element(
        points.begin(), points.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
    const auto [minY, maxY] = std::minmax_element(
        points.begin(), points.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    const QRectF box = QRectF(option.rect).adjusted(3, 3, -3, -3);
    // The floor keeps a series whose points share one x or one y from dividing by zero; those
    // points then lie on the left or bottom edge.
    const double spanX = std::max(maxX->x() - minX->x(), 1e-9);
    const double spanY = std::max(maxY->y() - minY->y(), 1e-9);
    QPolygonF line;
    for (const QPointF& p : points)
        line << QPointF(box.left() + (p.x() - minX->x()) / spanX * box.width(),
                        box.bottom() - (p.y() - minY->y()) / spanY * box.height());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(option.state & QStyle::State_Selected
                             ? option.palette.highlightedText().color()
                             : option.palette.link().color(),
                         1.2));
    painter->drawPolyline(line);
    painter->restore();
}

QSize SparklineDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    // At least 120 by 22, so the line has room even in a cell with no text.
    return QStyledItemDelegate::sizeHint(option, index).expandedTo(QSize(120, 22));
}

} // namespace quorvel
