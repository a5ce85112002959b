#pragma once
// The search region's cell mask computed in C++: the same sample points as the canvas (every `step`
// pixels across and down, a cell found set is not sampled again), each tested with
// QPainterPath::contains on one path of every polygon (odd-even fill, as the canvas draws it).
// Row-major, row 0 at the top. The smart search tests compare the canvas's mask with it; the
// benchmark times it as the floor.
#include <QPainterPath>
#include <QPolygonF>
#include <QVector>
#include <cmath>

inline QVector<int> activeCellsReference(const QVector<QPolygonF> &polygons, double width, double height,
                                         int cols = 64, int rows = 64, double step = 5)
{
    QVector<int> cells(cols * rows, 0);
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const QPolygonF &p : polygons)
        path.addPolygon(p), path.closeSubpath();
    if (path.isEmpty() || width <= 0 || height <= 0)
        return cells;
    const double cellW = width / cols;
    const double cellH = height / rows;
    for (double y = 0; y < height; y += step) {
        const int base = int(std::floor(y / cellH)) * cols;
        for (double x = 0; x < width;) {
            const int col = int(std::floor(x / cellW));
            if (cells[base + col] == 1) {
                x = (col + 1) * cellW + step;
            } else {
                if (path.contains(QPointF(x, y)))
                    cells[base + col] = 1;
                x += step;
            }
        }
    }
    return cells;
}
