#pragma once
// The station pickers' tree: a live filtered view of the tree-model library over a topology list
// (GetFilterModel) and, under each listed row with a child model, a filtered view of that child
// model with the same rules, shown as one hierarchical model for the Quick Controls 1 TreeView.
// Every rule must pass; a row that fails stays while one of its descendants passes:
//
//   Root Station (connected)               setFilter([{role: "nameRole", value: "2"},
//     Station 1 (connected)                           {role: "connectedRole", value: true}])
//     Station 2 (connected)         ->     Root Station        (kept for Station 2)
//     Station 20 (disconnected)              Station 2
//
// A rule {role, value} becomes {RoleName: role, Rule: InsensitiveSubStr, Value: value} for a text
// value, else {RoleName: role, Rule: Eq, Value: value}; entries without a role are left out.
// sortModel() shows every level in natural name order, now and after each rebuild.
// Cost: a rule change, a sort, or rows coming or going at any level rebuild every level's view
// (each source row tested once); a value change of a listed row is passed on as it is.
#include <QAbstractItemModel>
#include <QPointer>
#include <QVariant>
#include <memory>
#include <vector>

class IKRVNTreeModel;

class FilteredTopologyTree : public QAbstractItemModel
{
    Q_OBJECT
public:
    // Over `source` (a list model of the tree-model library); owned by `parent`.
    explicit FilteredTopologyTree(IKRVNTreeModel *source, QObject *parent = nullptr);
    ~FilteredTopologyTree() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void sortModel();
    Q_INVOKABLE void setFilter(const QVariant &rules);

    // The rule document of a {role, value} list (see above).
    static QVariantList ruleDocument(const QVariant &rules);
    QVariantList rules() const { return m_rules; }

private:
    struct Level;

    Level *levelOf(const QModelIndex &index) const;
    Level *childLevel(const QModelIndex &parent) const;
    void rebuild();
    void build(Level *level);
    void retire();
    void watch(Level *level);
    void levelChanged();
    void levelDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);

    QPointer<QObject> m_source;
    IKRVNTreeModel *m_sourceList;
    QVariantList m_rules;
    bool m_sorted = false;
    bool m_newRules = false;
    bool m_rebuildQueued = false;
    int m_childRole = -1;
    bool m_rebuilding = false;
    std::vector<std::unique_ptr<Level>> m_levels;
    Level *m_top = nullptr;
};
