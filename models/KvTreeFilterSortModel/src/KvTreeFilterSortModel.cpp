#include "KvTreeFilterSortModel.h"

#include <QQmlEngine>
#include <mutex>

#include "FilterRule.h"
#include "KvTreeFilterSortModelCommon.h"
#include "ValueOrder.h"

using namespace KvTreeFilterSortModelCommon;

namespace {

// A sort key of one row: the value's entry for the key's role name when the value is a map,
// otherwise the whole value (so with rows that are not maps every key compares the same value).
QVariant KeyOf(const QVariant& value, const QString& roleName)
{
    if (value.userType() != QMetaType::QVariantMap)
        return value;
    return static_cast<const QVariantMap*>(value.constData())->value(roleName);
}

}  // namespace

void KvTreeFilterSortModel::RegisterQmlType()
{
    static std::once_flag once;
    std::call_once(once, []() {
        qmlRegisterType<KvTreeFilterSortModel>("com.korvane.kvtreefiltersortmodel", 1, 0, "KvTreeFilterSortModel");
    });
}

KvTreeFilterSortModel::KvTreeFilterSortModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    RegisterQmlType();
}

KvTreeFilterSortModel::~KvTreeFilterSortModel() = default;

bool KvTreeFilterSortModel::setFilter(const QVariantMap& rule)
{
    bool tooDeep = false;
    FilterRuleUnitPtr filter = ParseFilterRule(rule, MaxRuleDepth, &tooDeep);
    if (tooDeep) {
        qWarning("KvTreeFilterSortModel::setFilter, rule document nested deeper than %d levels: refused, the filter "
                 "stays as it was",
                 MaxRuleDepth);
        return false;
    }
    m_filter = std::move(filter);
    invalidateFilter();
    return true;
}

void KvTreeFilterSortModel::setStringFilter(const QString& roleName, const QString& text, int sensitivity)
{
    try {
        m_filter = std::make_shared<ComparingUnit>(roleName, int(sensitivity != CaseInsensitive ? CompareRule::SubStr : CompareRule::InsensitiveSubStr),
                                                   text);
    } catch (...) {
        // The old filter stays, and so do the rows it accepted.
        return;
    }
    invalidateFilter();
}

void KvTreeFilterSortModel::setSort(const QVariantList& rules)
{
    m_sortRules = rules;
    m_sortKeys.clear();
    for (const QVariant& rule : rules) {
        const QVariantMap map = rule.toMap();
        if (map.isEmpty())
            continue;
        m_sortKeys.append({map.value(SORT_KEY_ROLENAME).toString(), map.value(SORT_KEY_ORDER).toInt() == int(SortOrder::Ascending)});
    }
    // Without a key every pair ties: sorting would keep whatever order the last sort left.
    sort(m_sortKeys.isEmpty() ? -1 : 0, Qt::AscendingOrder);
    invalidate();
}

void KvTreeFilterSortModel::setSort(const QString& roleName, SortOrder order)
{
    setSort(QVariantList{QVariantMap{{SORT_KEY_ROLENAME, roleName}, {SORT_KEY_ORDER, int(order)}}});
}

void KvTreeFilterSortModel::setDataRoleEnum(int role)
{
    m_dataRole = role;
}

void KvTreeFilterSortModel::setSourceModel(QAbstractItemModel* source)
{
    // The base connects its own handlers first, so these run once it has taken the change in.
    QSortFilterProxyModel::setSourceModel(source);
    for (const QMetaObject::Connection& c : qAsConst(m_sourceConnections))
        disconnect(c);
    m_sourceConnections.clear();
    if (!source)
        return;
    auto recheck = [this](const QModelIndex& parent) { RecheckAncestors(parent); };
    m_sourceConnections << connect(source, &QAbstractItemModel::rowsInserted, this, recheck)
                        << connect(source, &QAbstractItemModel::rowsRemoved, this, recheck)
                        << connect(source, &QAbstractItemModel::dataChanged, this,
                                   [this](const QModelIndex& topLeft) { RecheckAncestors(topLeft.parent()); });
    // Moves need nothing here: the base takes them in as a layout change and filters the rows again.
}

void KvTreeFilterSortModel::RecheckAncestors(const QModelIndex& sourceParent)
{
    if (!m_filter || !sourceParent.isValid())
        return;
    QVector<QModelIndex> path;
    for (QModelIndex a = sourceParent; a.isValid(); a = a.parent())
        path.prepend(a);
    // From the top down: below a row that is rightly hidden nothing is shown whatever it holds.
    for (const QModelIndex& row : qAsConst(path)) {
        const bool shown = mapFromSource(row).isValid();
        if (shown != filterAcceptsRow(row.row(), row.parent())) {
            invalidateFilter();
            return;
        }
        if (!shown)
            return;
    }
}

bool KvTreeFilterSortModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (!m_filter)
        return true;
    const QAbstractItemModel* source = sourceModel();
    const QModelIndex index = source->index(sourceRow, 0, sourceParent);
    if (!index.isValid())
        return false;
    if (m_filter->Matched(source->data(index, m_dataRole)))
        return true;
    // A row with a matching child row stays, so that the child can be shown. The walk ends at the
    // first child that has no index: a flat list answers its full row count for any parent, and
    // walking all of them would cost a full pass per rejected row.
    for (int child = 0; child < source->rowCount(index); ++child) {
        if (!source->index(child, 0, index).isValid())
            break;
        if (filterAcceptsRow(child, index))
            return true;
    }
    return false;
}

bool KvTreeFilterSortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (m_sortKeys.isEmpty())
        return false;
    const QVariant a = left.data(m_dataRole);
    const QVariant b = right.data(m_dataRole);
    for (const SortKey& key : m_sortKeys) {
        const QVariant keyA = KeyOf(a, key.roleName);
        const QVariant keyB = KeyOf(b, key.roleName);
        // A key missing on either side does not decide; nor does a pair without an order.
        if (keyA.isNull() || keyB.isNull())
            continue;
        switch (KeslValueOrder::Compare(keyA, keyB)) {
        case KeslValueOrder::Order::Less:
            return key.ascending;
        case KeslValueOrder::Order::Greater:
            return !key.ascending;
        case KeslValueOrder::Order::Equal:
        case KeslValueOrder::Order::None:
            break;
        }
    }
    return false;
}
