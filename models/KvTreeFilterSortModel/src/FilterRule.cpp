/*
 * Turns a rule map into a tree of units and asks that tree whether a row value satisfies it.
 * ParseFilterRule starts ParseNode, which recurses through the "Rules" lists and uses IsCombining
 * and IsComparing to choose the unit for each map. The finished tree does not change: Matched is
 * const and passes the same row value down from combining units to the leaves. Leaves prepare
 * their target in the constructor, so Matched reads only ready fields.
 */
#include "FilterRule.h"

#include <QVariantList>

#include "KvTreeFilterSortModel.h"
#include "KvTreeFilterSortModelCommon.h"
#include "ValueOrder.h"

using namespace KvTreeFilterSortModelCommon;

namespace {

bool IsMap(const QVariant& v)
{
    return v.userType() == QMetaType::QVariantMap;
}

// A map's entry for key, read in place; invalid when value is no map or lacks the key.
QVariant EntryOf(const QVariant& value, const QString& key)
{
    if (!IsMap(value))
        return QVariant();
    // constData is untyped, so this cast is valid only after the exact type check above. It avoids
    // copying the map out of the variant.
    return static_cast<const QVariantMap*>(value.constData())->value(key);
}

using KeslValueOrder::PlatformGreater;
using KeslValueOrder::PlatformLess;

}  // namespace

IFilterRuleUnit::~IFilterRuleUnit() = default;

// ---- combining ------------------------------------------------------------------------------

CombiningUnit::CombiningUnit(int combineRule, QVector<FilterRuleUnitPtr> units)
    : m_combineRule(combineRule), m_units(std::move(units))
{
}

// Tests that the keys are present, not their types. {"Combining": "or", "Rules": 5} is still a
// combining node: the text converts to 0 (And) and the 5 to an empty list.
bool CombiningUnit::IsCombining(const QVariantMap& map)
{
    return map.contains(COMBINE_KEY_COMBINING) && map.contains(COMBINE_KEY_RULES);
}

bool CombiningUnit::Matched(const QVariant& value) const
{
    // The number comes straight from the document, so it can lie outside the enum.
    switch (m_combineRule) {
    case int(KvTreeFilterSortModel::CombineRule::And):
        for (const FilterRuleUnitPtr& unit : m_units) {
            if (!unit->Matched(value))
                return false;
        }
        return true;
    case int(KvTreeFilterSortModel::CombineRule::Or):
        for (const FilterRuleUnitPtr& unit : m_units) {
            if (unit->Matched(value))
                return true;
        }
        return false;
    default:
        return false;
    }
}

// ---- comparing ------------------------------------------------------------------------------

ComparingUnit::ComparingUnit(const QString& roleName, int compareRule, const QVariant& value)
    : m_roleName(roleName), m_compareRule(compareRule), m_value(value), m_target(value)
{
    // A map target is read as a nested reference even if its own keys are missing; the name is
    // then empty and the target invalid.
    if (IsMap(value)) {
        const QVariantMap& nested = *static_cast<const QVariantMap*>(value.constData());
        m_nested = true;
        m_nestedName = nested.value(COMPARE_KEY_ROLENAME).toString();
        m_target = nested.value(COMPARE_KEY_VALUE);
    }
    // Taken after the nested step, so the text is that of the inner value: {"RoleName": "b",
    // "Value": "Cam"} gives "Cam", folded to "cam" for InsensitiveSubStr.
    m_targetText = m_target.toString();
    if (m_compareRule == int(KvTreeFilterSortModel::CompareRule::InsensitiveSubStr))
        m_targetText = m_targetText.toLower();
}

bool ComparingUnit::IsComparing(const QVariantMap& map)
{
    return map.contains(COMPARE_KEY_COMPARERULE) && map.contains(COMPARE_KEY_VALUE);
}

bool ComparingUnit::Matched(const QVariant& value) const
{
    QVariant tested = IsMap(value) ? EntryOf(value, m_roleName) : value;
    // For the row {a: {b: 1}}, role name "a" and nested name "b", the first look-up gives {b: 1}
    // and this one 1. If the first result is no map, tested becomes invalid and is still compared.
    if (m_nested)
        tested = EntryOf(tested, m_nestedName);

    switch (m_compareRule) {
    case int(KvTreeFilterSortModel::CompareRule::Eq):
        return tested == m_target;
    case int(KvTreeFilterSortModel::CompareRule::Ne):
        return tested != m_target;
    case int(KvTreeFilterSortModel::CompareRule::Ge):
        // Ge and Le negate the opposite order, so a pair for which that order answers false
        // passes.
        return !PlatformLess(tested, m_target);
    case int(KvTreeFilterSortModel::CompareRule::Gt):
        return PlatformGreater(tested, m_target);
    case int(KvTreeFilterSortModel::CompareRule::Le):
        return !PlatformGreater(tested, m_target);
    case int(KvTreeFilterSortModel::CompareRule::Lt):
        return PlatformLess(tested, m_target);
    case int(KvTreeFilterSortModel::CompareRule::SubStr):
        return tested.toString().contains(m_targetText);
    case int(KvTreeFilterSortModel::CompareRule::InsensitiveSubStr):
        return tested.toString().toLower().contains(m_targetText);
    default:
        return false;
    }
}

// ---- parsing --------------------------------------------------------------------------------

namespace {

// depthLeft: how many more levels may follow this node, this one included.
FilterRuleUnitPtr ParseNode(const QVariantMap& map, int depthLeft, bool& tooDeep)
{
    // With maxDepth 256, an element at depth 257 arrives with 0 and is refused, even one that is
    // no node.
    if (depthLeft <= 0) {
        tooDeep = true;
        return nullptr;
    }
    if (CombiningUnit::IsCombining(map)) {
        QVector<FilterRuleUnitPtr> units;
        const QVariantList rules = map.value(COMBINE_KEY_RULES).toList();
        units.reserve(rules.size());
        for (const QVariant& rule : rules) {
            FilterRuleUnitPtr unit = ParseNode(rule.toMap(), depthLeft - 1, tooDeep);
            // Must come before the null test: a null unit alone means a skipped element, and the
            // tree would be built without the refused part.
            if (tooDeep)
                return nullptr;
            if (unit)
                units.append(std::move(unit));
        }
        return std::make_shared<CombiningUnit>(map.value(COMBINE_KEY_COMBINING).toInt(), std::move(units));
    }
    if (ComparingUnit::IsComparing(map)) {
        return std::make_shared<ComparingUnit>(map.value(COMPARE_KEY_ROLENAME).toString(),
                                               map.value(COMPARE_KEY_COMPARERULE).toInt(),
                                               map.value(COMPARE_KEY_VALUE));
    }
    return nullptr;
}

}  // namespace

FilterRuleUnitPtr ParseFilterRule(const QVariantMap& map, int maxDepth, bool* tooDeep)
{
    bool deep = false;
    FilterRuleUnitPtr unit;
    // A document that cannot be built (out of memory) is no filter rather than an error that
    // escapes into QML.
    try {
        unit = ParseNode(map, maxDepth, deep);
    } catch (...) {
        unit = nullptr;
    }
    // Written after success, failure and exception alike; an exception leaves it false.
    if (tooDeep)
        *tooDeep = deep;
    return deep ? nullptr : unit;
}
