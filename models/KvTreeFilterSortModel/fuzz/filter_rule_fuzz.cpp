// Fuzzes the filter rule tree with documents as QML would hand them over: JSON text turned into a
// QVariantMap (by the product's JSON conversion) is parsed into a tree, and the tree is matched against values taken from the same
// input (the document's "probe" entries, its whole map, and a few fixed values).
#include <QVariantList>

#include "FilterRule.h"
#include "Quodrel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QVariant document;
    if (!Quodrel::parse(QString::fromUtf8(reinterpret_cast<const char*>(data), int(size)), document) ||
        document.userType() != QMetaType::QVariantMap)
        return 0;
    const QVariantMap map = document.toMap();
    const FilterRuleUnitPtr unit = ParseFilterRule(map);
    if (!unit)
        return 0;
    QVariantList values = map.value(QStringLiteral("probe")).toList();
    values << map << QVariant() << QVariant(0) << QVariant(QString()) << QVariant(QStringList{"a", "b"})
           << QVariant(qQNaN());
    for (const QVariant& value : values)
        unit->Matched(value);
    return 0;
}
