#include "EMapTree.h"

#include <QJsonDocument>

namespace EMapTree {

namespace {
const QString kItems = QStringLiteral("items");
constexpr int kArea = 1;
} // namespace

bool isUnder(const QString &id, const QString &area)
{
    return id.startsWith(area + QLatin1Char('/'));
}

QVariantMap find(const QVariantList &items, const QString &id)
{
    for (const QVariant &v : items) {
        const QVariantMap record = v.toMap();
        const QString own = record.value(QStringLiteral("mapIDRole")).toString();
        if (own == id)
            return record;
        if (isUnder(id, own))
            return find(record.value(QStringLiteral("children")).toMap().value(kItems).toList(), id);
    }
    return {};
}

bool isMap(const QVariantMap &tree, const QString &mapId)
{
    const QVariantMap record = find(tree.value(kItems).toList(), mapId);
    return !record.isEmpty() && record.value(QStringLiteral("mapTypeRole")).toInt() != kArea;
}

QString widgetsInfo(const QVariantMap &tree, const QString &mapId)
{
    const QVariantMap record = find(tree.value(kItems).toList(), mapId);
    if (record.isEmpty() || record.value(QStringLiteral("mapTypeRole")).toInt() == kArea)
        return QString();
    const QVariant widgets = record.value(QStringLiteral("widgets"));
    const QVariantMap document = widgets.isValid() ? widgets.toMap()
                                                   : QVariantMap{{QStringLiteral("mapinfo"), QVariantList()},
                                                                 {QStringLiteral("itemlist"), QVariantList()}};
    return QString::fromUtf8(QJsonDocument::fromVariant(document).toJson(QJsonDocument::Compact));
}

} // namespace EMapTree
