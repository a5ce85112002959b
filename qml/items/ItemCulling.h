#pragma once
// Shows the items of a map that reach into the part of it kept in view and hides the others, with
// their fields of view, in one native pass: a map of a thousand items is culled at every few steps
// of a pan, and reading four numbers of each item from script costs several milliseconds a pass.
//
//   import Kesl2.Items 1.0
//   ItemCulling.cull(widgetList, Qt.rect(left, top, width, height), zoom)
//
// An item shows when its box reaches into `keep` (both in the items' parent's coordinates); its
// field of view (the item's `flatItem`, a FieldOfView) when the square of `distance × zoom` round
// the item's foot (the middle of its bottom edge) does. A field of view hidden this way is marked
// `culled`, so that its layer keeps drawing it (out of sight) instead of building its geometry
// again. An empty `keep` shows everything. Anything in the list that is not an item is passed over.

#include <QObject>
#include <QRectF>
#include <QVariantList>

class ItemCulling : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // how many items or fields of view were shown or hidden
    Q_INVOKABLE int cull(const QVariantList &items, const QRectF &keep, qreal zoom) const;
};
