/*
 * Tests each item's box, and the square round its foot for a field of view, against the kept
 * rectangle, and touches visibility only where it differs, so a repeated pass over unchanged items
 * sets nothing and returns 0.
 */
#include "ItemCulling.h"

#include <QQuickItem>

#include "FieldOfViewLayer.h"

int ItemCulling::cull(const QVariantList &items, const QRectF &keep, qreal zoom) const
{
    // Written as a negation so that a NaN width or height also counts as empty and shows
    // everything.
    const bool all = !(keep.width() > 0 && keep.height() > 0);
    const qreal left = keep.left(), top = keep.top(), right = keep.right(), bottom = keep.bottom();
    int changed = 0;
    for (const QVariant &value : items) {
        auto *item = qobject_cast<QQuickItem *>(value.value<QObject *>());
        if (!item)
            continue;
        const qreal x = item->x(), y = item->y(), w = item->width(), h = item->height();
        // The comparisons are strict: a box that merely touches the edge is hidden.
        const bool shown = all || (x + w > left && x < right && y + h > top && y < bottom);
        if (item->isVisible() != shown) {
            item->setVisible(shown);
            ++changed;
        }
        auto *field = qobject_cast<FieldOfView *>(item->property("flatItem").value<QObject *>());
        if (!field)
            continue;
        const qreal r = field->distance() * zoom, fx = x + w / 2, fy = y + h;
        const bool fieldShown = all || (fx + r > left && fx - r < right && fy + r > top && fy - r < bottom);
        if (field->isVisible() != fieldShown) {
            // culled first: the layer, told of the change, then still finds it drawn
            field->setCulled(!fieldShown);
            field->setVisible(fieldShown);
            ++changed;
        }
    }
    return changed;
}
