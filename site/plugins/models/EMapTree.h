#pragma once
// Lookups in the e-map plug-in's tree of areas and maps as a model description (the "emap" kind:
// {"items": [record, ...]}, an area's rows under "children"."items"), shared by the local site's
// plug-in and the QML tests' fixture. Ids are paths of names:
//
//   /Campus                 find(items, "/Campus/Parking")  -> the Parking record
//     /Campus/Parking       widgetsInfo(tree, "/Campus")    -> ""  (an area has no items)
//
// A lookup walks down the one branch the id names.
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace EMapTree {

// Whether `id` lies below the area `area`.
bool isUnder(const QString &id, const QString &area);
// The record of `id` among `items` and their descendants; empty when there is none.
QVariantMap find(const QVariantList &items, const QString &id);
// A map (not an area) of the tree.
bool isMap(const QVariantMap &tree, const QString &mapId);
// The map's items document ("widgets" of its record) as compact JSON text, an empty document
// {"mapinfo": [], "itemlist": []} for a map without one, "" for an area or an unknown id.
QString widgetsInfo(const QVariantMap &tree, const QString &mapId);

} // namespace EMapTree
