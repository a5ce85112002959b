#pragma once
// A filter-and-sort proxy over any item model, for QML list views. A row is accepted when its value
// for one data role (258, the tree models' "nameRole", unless changed natively) matches a filter rule
// tree (FilterRule.h), or when one of its child rows is accepted; rows are sorted by a list of keys,
// each with its own direction. Over a source tree, with setStringFilter("nameRole", "cam"):
//     Site A                       Site A
//       Camera 1                     Camera 1
//       Door          ->           Camera hall
//     Site B                         Camera 2
//       Light
//     Camera hall
//       Camera 2
// ("Site B" has no matching row under it; "Door" does not match; children of an accepted row are
// filtered like any row). A later change under a row re-checks that row and its ancestors: a
// "Camera 3" added under "Site B" brings "Site B" in, removing "Camera 1" takes "Site A" out.
// With setSort([{"RoleName": "site", "Order": 0}, {"RoleName": "time", "Order": 1}]) over map-valued
// rows, rows are ordered by "site" and, where that ties or is missing on either side, by "time"
// descending; values without an order (lists, maps, invalid) never decide.
//
// QML: import com.korvane.kvtreefiltersortmodel 1.0; KvTreeFilterSortModel { sourceModel: m }. The
// type is registered when the library is loaded, so an engine imports it through the module's
// qmldir without any native instance made first. The enums read as KvTreeFilterSortModel.Or or
// KvTreeFilterSortModel.CombineRule.Or.
//
// Cost: a filter is parsed once per setFilter. Each row costs one walk of the rule tree; a row that
// does not match also tries its children, stopping at the first child index that is invalid, so a flat
// list that answers its full row count for every parent costs one extra index per rejected row. A
// comparison reads both rows' values and compares key by key with the built-in order of item values;
// the sort rules are read once per setSort. A change under a row (a tree source only) re-checks the
// rows above it, and re-filters everything when one of them changes its acceptance.
#include <QSortFilterProxyModel>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>
#include <memory>

#include "KvTreeFilterSortModelGlobal.h"

class IFilterRuleUnit;

class KVTREEFILTERSORTMODEL_EXPORT KvTreeFilterSortModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    // enum class: QML reads the values both as KvTreeFilterSortModel.Or and as
    // KvTreeFilterSortModel.CombineRule.Or.
    enum class CombineRule
    {
        And = 0,
        Or = 1
    };
    Q_ENUM(CombineRule)
    enum class CompareRule
    {
        Eq = 0,
        Ne,
        Ge,
        Gt,
        Le,
        Lt,
        SubStr,
        InsensitiveSubStr
    };
    Q_ENUM(CompareRule)
    enum class SortOrder
    {
        Ascending = 0,
        Descending = 1
    };
    Q_ENUM(SortOrder)
    // For setStringFilter: 0 ignores case, any other value respects it.
    enum CaseSensitivity
    {
        CaseInsensitive = 0,
        CaseSensitive = 1
    };

    // How deep a filter rule document may nest (nodes from the top to a leaf): far beyond any a view
    // builds, and shallow enough that parsing and matching recurse safely.
    static constexpr int MaxRuleDepth = 256;

    explicit KvTreeFilterSortModel(QObject* parent = nullptr);
    ~KvTreeFilterSortModel() override;

    // Registers "KvTreeFilterSortModel" 1.0 in "com.korvane.kvtreefiltersortmodel" once per process.
    static void RegisterQmlType();

    // The rule tree; a map that is no rule removes the filter. Re-filters every row. A document nested
    // deeper than MaxRuleDepth nodes is refused (false, a warning) and the filter in force stays.
    Q_INVOKABLE bool setFilter(const QVariantMap& rule);
    // One substring leaf on roleName; an empty text accepts every row. Re-filters every row.
    Q_INVOKABLE void setStringFilter(const QString& roleName, const QString& text, int sensitivity = CaseInsensitive);
    // Sort keys in priority order, each {"RoleName": string, "Order": 0 ascending, other descending}.
    // Switches sorting on and redoes filtering and sorting; no key switches sorting off (source order).
    Q_INVOKABLE void setSort(const QVariantList& rules);
    Q_INVOKABLE void setSort(const QString& roleName, SortOrder order = SortOrder::Ascending);

    // The source role whose value is filtered and sorted; takes effect at the next invalidation.
    void setDataRoleEnum(int role);

    // Also watches the source for changes under a row, which can change whether that row and its
    // ancestors are accepted.
    void setSourceModel(QAbstractItemModel* source) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    // Re-filters when a row on the path from the top to sourceParent is shown but no longer accepted,
    // or hidden but now accepted (a change among its descendants decided it).
    void RecheckAncestors(const QModelIndex& sourceParent);

    struct SortKey
    {
        QString roleName;
        bool ascending;
    };

    std::shared_ptr<const IFilterRuleUnit> m_filter;
    QVariantList m_sortRules;
    int m_dataRole = 258;
    QVector<SortKey> m_sortKeys;  // m_sortRules as read once: empty maps left out
    QVector<QMetaObject::Connection> m_sourceConnections;
};
