#pragma once
// The filter rule tree: a nested document of And/Or nodes whose leaves compare one value of a row
// with a given value. For example, over rows whose value is a map:
//     {"Combining": 1, "Rules": [                                     (Or)
//         {"RoleName": "name", "CompareRule": 7, "Value": "cam"},      name contains "cam", any case
//         {"RoleName": "id", "CompareRule": 0, "Value": 12}]}          id equals 12
//     {name: "Camera 1", id: 3}   matches     {name: "Door", id: 12}   matches
//     {name: "Door", id: 4}       does not
// A map with both "Combining" and "Rules" is a combining node, one with both "CompareRule" and "Value"
// a leaf; anything else is no node: dropped from its parent's list, or no filter at all as the root.
// An empty And matches everything, an empty Or nothing, any other "Combining" never matches.
//
// Cost: parsing is one pass over the document; matching walks the tree until And/Or is decided, one
// QVariant comparison (or one text conversion for the substring rules) per leaf asked.
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QVector>
#include <memory>

#include "KvTreeFilterSortModelGlobal.h"

class KVTREEFILTERSORTMODEL_EXPORT IFilterRuleUnit
{
public:
    // value: the row's value for the proxy's data role.
    virtual bool Matched(const QVariant& value) const = 0;
    virtual ~IFilterRuleUnit();
};

using FilterRuleUnitPtr = std::shared_ptr<const IFilterRuleUnit>;

// The tree of a rule document; null when the document is no node (or could not be built). A document
// with a node deeper than maxDepth (the top node is at depth 1) gives null with *tooDeep set: parsing
// stops there rather than recurse to the bottom of whatever it was handed.
KVTREEFILTERSORTMODEL_EXPORT FilterRuleUnitPtr ParseFilterRule(const QVariantMap& map, int maxDepth = 256,
                                                               bool* tooDeep = nullptr);

// The two kinds of unit, made by ParseFilterRule (and the proxy's string filter); the library does
// not export them.

// And/Or over its child units, in document order.
class CombiningUnit : public IFilterRuleUnit
{
public:
    CombiningUnit(int combineRule, QVector<FilterRuleUnitPtr> units);
    bool Matched(const QVariant& value) const override;
    static bool IsCombining(const QVariantMap& map);

private:
    int m_combineRule;
    QVector<FilterRuleUnitPtr> m_units;
};

// One comparison. The tested value is the row value's entry for roleName when the row value is a map,
// else the row value itself. A map-valued target {"RoleName": n, "Value": v} compares the tested
// value's entry n with v (one level only).
class ComparingUnit : public IFilterRuleUnit
{
public:
    ComparingUnit(const QString& roleName, int compareRule, const QVariant& value);
    bool Matched(const QVariant& value) const override;
    static bool IsComparing(const QVariantMap& map);

private:
    QString m_roleName;
    int m_compareRule;
    QVariant m_value;
    // Derived once from m_value, so that a row costs no map look-up or case folding of the target.
    bool m_nested = false;
    QString m_nestedName;
    QVariant m_target;
    QString m_targetText;  // lower-cased for InsensitiveSubStr
};
