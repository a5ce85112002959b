#pragma once
// The rows a tree view shows, as one flat list for a ListView: a tree of list models (each row's
// child list model in one role, "childModelRole") flattened in depth-first order, down only into
// expanded nodes, with an optional name filter, a sibling order and a tri-state check per node.
//
//   source                       expanded: R, S_1         filterText "2" (R, S_1 expanded)
//   R                            0 R        (depth 0)     0 R
//     C_1                        1   C_1    (depth 1)     1   C_2
//     C_2                        2   C_2                  2   S_1
//     S_1                        3   S_1                  3     S_1/C_2
//       S_1/C_1                  4     S_1/C_1
//       S_1/C_2                  5     S_1/C_2
//
// A node shows when its parent is shown and expanded and, while a filter is set, when its value of
// the filter role holds the filter text (ignoring case) or one of its descendants' does. Siblings keep
// the source order unless a sort role is set (stable, with the value order of the model libraries).
// Checking a node checks its whole subtree (filtered-out nodes too: the check is the model's state,
// not the view's); a node with children is checked when all of them are, unchecked when none is even
// partly, partial otherwise; a node without children keeps the state it was given (or the last one
// its children gave it). Views that name their nodes otherwise than by the id role (a node id with
// the id role as fallback) reach the checks by key: the first of keyRoleNames the node has a value
// of, read as nodeValues() reads it.
//
// Roles: the source's own roles (read from the node's list model at its row), plus treeDepth,
// treeExpanded, treeHasChildren (shown children), treeChildCount (source children), treeCheckState
// (Qt::CheckState), treeSourceRow, treeSourceModel (the list model holding the node), treeChildModel
// and treePath (source rows from the top joined by "/", the row paths of the tree views).
//
// Cost: rows exist only as one pointer per shown node; the ListView makes delegates for the rows on
// screen. Expanding or collapsing one node inserts or removes exactly its shown subtree and renumbers
// the rows after it. Checking a node visits its subtree once and each ancestor once; only the rows
// whose state changed hear of it (one dataChanged over the node's shown subtree, one per ancestor).
// Filtering reads every node's filter value once; sorting sorts every sibling list (n log n). Both,
// and source inserts, removals and moves, rebuild the flat list (one pass over the shown nodes) and
// announce the difference: the inserted and removed runs when there are a few, otherwise one reset
// (cheaper for a ListView than thousands of small changes); a change of order is a layout change.
// All source lists must live on this object's thread (the tree model carries other threads' changes
// to its own) and share one role table.
#include <QAbstractListModel>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

#include "KvFlatTreeModelGlobal.h"

class KVFLATTREEMODEL_EXPORT KvFlatTreeModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QObject* sourceModel READ sourceModel WRITE setSourceModel NOTIFY sourceModelChanged)
    Q_PROPERTY(QString childModelRoleName READ childModelRoleName WRITE setChildModelRoleName NOTIFY
                   childModelRoleNameChanged)
    Q_PROPERTY(QString idRoleName READ idRoleName WRITE setIdRoleName NOTIFY idRoleNameChanged)
    // The names of a node for the *ByKey calls, in order of preference; empty: the id role.
    Q_PROPERTY(QStringList keyRoleNames READ keyRoleNames WRITE setKeyRoleNames NOTIFY keyRoleNamesChanged)
    Q_PROPERTY(QString filterRoleName READ filterRoleName WRITE setFilterRoleName NOTIFY filterChanged)
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY filterChanged)
    Q_PROPERTY(QString sortRoleName READ sortRoleName WRITE setSortRoleName NOTIFY sortChanged)
    Q_PROPERTY(int sortOrder READ sortOrder WRITE setSortOrder NOTIFY sortChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Nodes of these depths, and with expandNewNodes every node, start expanded: the nodes there
    // when it is set and every node added later.
    Q_PROPERTY(QVariantList startExpandedDepths READ startExpandedDepths WRITE setStartExpandedDepths NOTIFY
                   startExpansionChanged)
    Q_PROPERTY(bool expandNewNodes READ expandNewNodes WRITE setExpandNewNodes NOTIFY startExpansionChanged)
    // Counts every change of rows, expansion, checks or values, shown or not (for bindings on
    // nodes that are not rows).
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    enum Roles
    {
        // Numbered from here up; the source's roles keep their own numbers below.
        DepthRole = Qt::UserRole + 0x4000,
        ExpandedRole,
        HasChildrenRole,
        ChildCountRole,
        CheckStateRole,
        SourceRowRole,
        SourceModelRole,
        ChildModelRole,
        PathRole
    };
    Q_ENUM(Roles)

    explicit KvFlatTreeModel(QObject* parent = nullptr);
    ~KvFlatTreeModel() override;

    // Registers "KvFlatTreeModel" 1.0 in "com.korvane.kvflattreemodel" once per process.
    static void RegisterQmlType();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QObject* sourceModel() const;
    void setSourceModel(QObject* model);
    QString childModelRoleName() const { return m_childRoleName; }
    void setChildModelRoleName(const QString& name);
    QString idRoleName() const { return m_idRoleName; }
    void setIdRoleName(const QString& name);
    QStringList keyRoleNames() const { return m_keyRoleNames; }
    void setKeyRoleNames(const QStringList& names);
    QString filterRoleName() const { return m_filterRoleName; }
    void setFilterRoleName(const QString& name);
    QString filterText() const { return m_filterText; }
    void setFilterText(const QString& text);
    // No sort role: the source order. sortOrder is a Qt::SortOrder.
    QString sortRoleName() const { return m_sortRoleName; }
    void setSortRoleName(const QString& name);
    int sortOrder() const { return m_sortOrder; }
    void setSortOrder(int order);
    int count() const { return int(m_rows.size()); }
    QVariantList startExpandedDepths() const;
    void setStartExpandedDepths(const QVariantList& depths);
    bool expandNewNodes() const { return m_expandNew; }
    void setExpandNewNodes(bool on);
    int revision() const { return m_revision; }

    // Expansion of the node at a row of this model (false for a row out of range).
    Q_INVOKABLE bool isExpanded(int row) const;
    Q_INVOKABLE void expand(int row);
    Q_INVOKABLE void collapse(int row);
    Q_INVOKABLE void toggle(int row);
    // Every node, or the nodes of the listed depths (0 the top level), expanded or collapsed in one go.
    Q_INVOKABLE void expandAll();
    Q_INVOKABLE void collapseAll();
    Q_INVOKABLE void expandDepths(const QVariantList& depths);

    // Nodes by row path ("0/2/1": source rows from the top) or by id (the id role's value).
    Q_INVOKABLE bool pathExists(const QString& path) const;
    // The row showing the node at the path; -1 when it is not shown (or missing).
    Q_INVOKABLE int rowOfPath(const QString& path) const;
    Q_INVOKABLE int rowOfId(const QString& id) const;
    Q_INVOKABLE QString pathOfRow(int row) const;
    Q_INVOKABLE QString pathOfId(const QString& id) const;
    // Expands the node at the path and every node above it (stopping at a missing row); its row.
    Q_INVOKABLE int expandPath(const QString& path);
    Q_INVOKABLE bool isPathExpanded(const QString& path) const;
    Q_INVOKABLE void setPathExpanded(const QString& path, bool expanded);
    // The source children count of the node at the path (-1 when missing).
    Q_INVOKABLE int childCountOfPath(const QString& path) const;
    Q_INVOKABLE bool setIdExpanded(const QString& id, bool expanded);
    Q_INVOKABLE bool isIdExpanded(const QString& id) const;
    // What a row would carry for the node at the path, shown or not: every role by its name
    // (the source's and the tree* ones) and "row" (-1 when not shown); empty when missing.
    Q_INVOKABLE QVariantMap nodeData(const QString& path) const;
    // For each path, the value of the first of the keys the node has: a key of its data map (the
    // jsonValueRole role's map, when the source has that role) or else a role of that name.
    // Undefined for a missing node or when none has a value.
    Q_INVOKABLE QVariantList nodeValues(const QStringList& paths, const QStringList& keys) const;
    // The same for the nodes nodesAdded announces, while it is handled (empty otherwise).
    Q_INVOKABLE QVariantList addedValues(const QStringList& keys) const;

    // Check states (Qt::CheckState) by row, path or id; setting one returns false for a missing node.
    Q_INVOKABLE int checkState(int row) const;
    Q_INVOKABLE int checkStateOfPath(const QString& path) const;
    Q_INVOKABLE int checkStateOfId(const QString& id) const;
    Q_INVOKABLE bool setChecked(int row, bool checked);
    Q_INVOKABLE bool setCheckedByPath(const QString& path, bool checked);
    Q_INVOKABLE bool setCheckedById(const QString& id, bool checked);
    Q_INVOKABLE void setAllChecked(bool checked);
    // The ids of the checked nodes without children, in depth-first source order.
    Q_INVOKABLE QStringList checkedLeafIds() const;
    // The same by key (see keyRoleNames). checkStateOfKey is -1 for a missing node. setCheckedByKey
    // checks or unchecks the node's subtree in one pass and answers the keys of the nodes without
    // children whose state it changed (the node itself always, when it has none), depth first: the
    // caller's books follow those alone. Empty for a missing node.
    Q_INVOKABLE int checkStateOfKey(const QString& key) const;
    Q_INVOKABLE QStringList setCheckedByKey(const QString& key, bool checked);
    Q_INVOKABLE QStringList checkedLeafKeys() const;

signals:
    void sourceModelChanged();
    void childModelRoleNameChanged();
    void idRoleNameChanged();
    void keyRoleNamesChanged();
    void filterChanged();
    void sortChanged();
    void countChanged();
    // A node's check state changed by a call (not by a source change): once per call, after the rows.
    void checksChanged();
    void startExpansionChanged();
    void revisionChanged();
    // Nodes joined the tree (the whole tree when the source is set), depth first: while this
    // signal is handled, addedValues() reads them.
    void nodesAdded(int count);

private:
    struct Node;

    Node* nodeAtRow(int row) const;
    Node* nodeOfPath(const QString& path) const;
    Node* nodeOfId(const QString& id) const;
    Node* nodeOfKey(const QString& key) const;
    // Forgets the lookups by id and by key (rebuilt when next asked).
    void forgetIds();
    void indexKeys(const std::vector<const Node*>& nodes, const QVariantList& keys) const;
    int rowOf(const Node* node) const;
    QVariant roleValue(const Node* node, int role) const;
    QVariantList valuesOf(const std::vector<const Node*>& nodes, const QStringList& keys) const;
    void setNodeExpanded(Node* node, bool expanded);
    void bump();
    void announceAdded();
    QString pathOf(const Node* node) const;
    QVariant sourceValue(const Node* node, int role) const;
    int roleOfName(const QString& name) const;

    // Building and tearing down the mirror of the source tree.
    void rebuildAll();
    Node* makeNode(Node* parent, QAbstractItemModel* list, int row);
    void attachChildren(Node* node, QAbstractItemModel* list);
    void detachChildren(Node* node);
    void connectList(QAbstractItemModel* list, Node* owner);
    void disconnectList(QAbstractItemModel* list);
    void freeNode(Node* node);
    // Disconnects the node's child list and forgets it (its children stay until freed).
    void releaseList(Node* node);

    // Source changes.
    void onRowsInserted(QAbstractItemModel* list, int first, int last);
    void onRowsAboutToBeRemoved(QAbstractItemModel* list, int first, int last);
    void onRowsRemoved(QAbstractItemModel* list);
    void onDataChanged(QAbstractItemModel* list, const QModelIndex& tl, const QModelIndex& br, const QVector<int>& roles);
    void onListReordered(QAbstractItemModel* list);
    void onListDestroyed(QObject* list);

    // Shown children and the flat list.
    bool matchesSelf(const Node* node) const;
    void refilter(Node* node);
    void refilterAll();
    void orderChildren(Node* node, bool deep);
    void collectShown(const Node* node, std::vector<Node*>* out) const;
    int shownSubtreeEnd(int row) const;
    void renumberFrom(int row);
    // Rebuilds the flat list from the tree and announces the difference with the old one.
    void sync();
    void announceDifference(std::vector<Node*>&& next);
    void resetTo(std::vector<Node*>&& next);
    void rowsChangedFor(Node* node, const QVector<int>& roles);

    // Check states.
    void applyCheck(Node* node, bool checked, QStringList* leafKeys = nullptr);
    static int derivedState(const Node* node);
    void childStateChanged(Node* parent, int before, int after, std::vector<Node*>* changedAncestors);
    void recount(Node* node);

    QPointer<QAbstractItemModel> m_source;
    std::unique_ptr<Node> m_root;
    std::vector<Node*> m_rows;
    // The node under which each attached list hangs (keyed as a QObject: a list being destroyed is
    // no longer a model).
    QHash<const QObject*, Node*> m_owners;
    std::vector<Node*> m_dying;
    mutable QHash<QString, Node*> m_byId;
    mutable bool m_byIdValid = false;
    QStringList m_keyRoleNames;
    mutable QHash<QString, Node*> m_byKey;
    mutable QHash<const Node*, QString> m_keyOf;
    mutable bool m_byKeyValid = false;
    bool m_announcingAll = false;
    QString m_childRoleName = QStringLiteral("childModelRole");
    QString m_idRoleName = QStringLiteral("idRole");
    QString m_filterRoleName = QStringLiteral("nameRole");
    QString m_filterText;
    QString m_sortRoleName;
    int m_sortOrder = Qt::AscendingOrder;
    int m_childRole = -1;
    int m_idRole = -1;
    int m_filterRole = -1;
    int m_sortRole = -1;
    quint32 m_generation = 0;
    QSet<int> m_startDepths;
    bool m_expandNew = false;
    int m_revision = 0;
    std::vector<Node*> m_added;
    std::vector<Node*> m_announcing;
};
