/*
 * Shows a tree of nested Qt item models as one flat list of rows, keeping a mirror of nodes beside
 * the source lists. Signals of an attached list reach a handler through `m_owners`, which maps a
 * list to the node whose children it holds; the handler edits the mirror, its check counts and
 * shown children, and `sync()` then works out the wanted rows and announces how they differ from
 * `m_rows`. Opening or closing a shown row skips that comparison and edits `m_rows` directly. A
 * node's `flat` must match its place in `m_rows`, so changes there are followed by a renumbering.
 * The lookups by id and by key are caches, built on demand and dropped when the tree changes under
 * them.
 */
#include "KvFlatTreeModel.h"

#include <QQmlEngine>
#include <QVector>
#include <QSet>
#include <algorithm>

#include "IKRVNRecordFields.h"
#include "ValueOrder.h"

namespace {

// More inserted or removed runs than this in one change are announced as a reset: a ListView
// rebuilds the few rows on screen faster than it takes thousands of small changes.
constexpr int kMaxRuns = 16;

// Every node below `root` (not the root itself), each before its children, in source order.
template <typename Node, typename F>
void forEachNode(Node* root, F f)
{
    // Children are pushed last to first, so that the first one is popped first. They are read
    // after `f` has run, so `f` may change a node's flags but must not free it.
    std::vector<Node*> stack(root->children.rbegin(), root->children.rend());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        f(n);
        stack.insert(stack.end(), n->children.rbegin(), n->children.rend());
    }
}

}  // namespace

// One node of the mirror of the source tree. The root is a sentinel over the source's top level
// (depth -1, always expanded, never a row).
struct KvFlatTreeModel::Node
{
    // (pointers first, then numbers, then flags: no padding; 72 bytes a node, an 80-byte block of
    // the allocator. The list holding the node's row is its parent's childList, not kept here.)
    Node* parent = nullptr;
    QAbstractItemModel* childList = nullptr;  // the list of its children, connected while attached
    // (QVector: one pointer while empty, which most nodes, the cameras, are)
    QVector<Node*> children;  // source order
    // Without a filter or a sort it shares its storage with `children`.
    QVector<Node*> shown;     // the children that pass the filter, in display order
    QString id;               // the id role's value, as last read (found again after a reset of its list)
    int srcRow = -1;          // its row in `list`
    int depth = -1;
    // Used directly as an index into `m_rows`, so it must be refreshed whenever rows before it
    // come or go.
    int flat = -1;  // its row in m_rows, -1 while not shown
    // This and the next field count direct children only. They let a node's state be derived
    // without looking at its children, however many there are.
    int checkedKids = 0;
    int partialKids = 0;
    // Generation marks of the difference between two flat lists.
    quint32 inOld = 0;
    // A mark counts only when it equals the current `m_generation`, so old marks need no clearing
    // between two comparisons.
    quint32 inNew = 0;
    // A childless node owns this value; for a node with children it follows from the two counts.
    quint8 check = Qt::Unchecked;
    // Kept while the node is hidden, so a branch comes back as it was when its parent opens again.
    bool expanded = false;
    bool matched = true;  // passes the filter itself or through a descendant

    // the list model holding this node's row (none once that list is gone)
    QAbstractItemModel* list() const { return parent ? parent->childList : nullptr; }
};


KvFlatTreeModel::KvFlatTreeModel(QObject* parent) : QAbstractListModel(parent), m_root(new Node)
{
    static_assert(sizeof(void*) != 8 || sizeof(Node) == 72, "a node grew: a site has 50,000 of them");
    m_root->expanded = true;
    // The model listens to its own signals, so a change of rows, order or data raises the revision
    // without each sender having to think of it.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(this, signal, this, &KvFlatTreeModel::bump);
    connect(this, &QAbstractItemModel::modelReset, this, &KvFlatTreeModel::bump);
    connect(this, &QAbstractItemModel::layoutChanged, this, &KvFlatTreeModel::bump);
    connect(this, &QAbstractItemModel::dataChanged, this, &KvFlatTreeModel::bump);
}

KvFlatTreeModel::~KvFlatTreeModel()
{
    // Nodes hold plain pointers to their children, so the nodes below the root have to be freed
    // here and their lists disconnected.
    detachChildren(m_root.get());
}

void KvFlatTreeModel::RegisterQmlType()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qmlRegisterType<KvFlatTreeModel>("com.korvane.kvflattreemodel", 1, 0, "KvFlatTreeModel");
}

// ---- QAbstractItemModel

int KvFlatTreeModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has no rows below a valid index.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant KvFlatTreeModel::data(const QModelIndex& index, int role) const
{
    const Node* n = index.isValid() && index.column() == 0 ? nodeAtRow(index.row()) : nullptr;
    return n ? roleValue(n, role) : QVariant();
}

// The tree's own roles are answered from the mirror and all others are passed on to the list that
// holds the row, so source role numbers reach that list unchanged.
QVariant KvFlatTreeModel::roleValue(const Node* n, int role) const
{
    switch (role) {
    case DepthRole:
        return n->depth;
    case ExpandedRole:
        return n->expanded;
    case HasChildrenRole:
        // Reads the children left by the filter, while the count below reads all of them: a node
        // with 5 children of which none passes answers false here and 5 there.
        return !n->shown.empty();
    case ChildCountRole:
        return int(n->children.size());
    case CheckStateRole:
        return int(n->check);
    case SourceRowRole:
        return n->srcRow;
    case SourceModelRole:
        return QVariant::fromValue<QObject*>(n->list());
    case ChildModelRole:
        return QVariant::fromValue<QObject*>(n->childList);
    case PathRole:
        return pathOf(n);
    default:
        return sourceValue(n, role);
    }
}

// Works for nodes that are not shown as well; their "row" is -1. An unknown path gives an empty
// map. "row" is inserted last and so replaces a source role of the same name.
QVariantMap KvFlatTreeModel::nodeData(const QString& path) const
{
    const Node* n = nodeOfPath(path);
    QVariantMap out;
    if (!n)
        return out;
    const QHash<int, QByteArray> roles = roleNames();
    for (auto it = roles.cbegin(); it != roles.cend(); ++it)
        out.insert(QString::fromUtf8(it.value()), roleValue(n, it.key()));
    out.insert(QStringLiteral("row"), n->flat);
    return out;
}

// The set has no order of its own, so the depths are sorted to give the same list each time.
QVariantList KvFlatTreeModel::startExpandedDepths() const
{
    QList<int> depths = m_startDepths.values();
    std::sort(depths.begin(), depths.end());
    QVariantList out;
    for (int d : depths)
        out.append(d);
    return out;
}

// Depths are compared as a set, so 0,1 and 1,0,0 are the same setting. The change only opens
// nodes: those at a depth that was dropped stay open. Nodes made later read `m_startDepths` in
// `makeNode`.
void KvFlatTreeModel::setStartExpandedDepths(const QVariantList& depths)
{
    QSet<int> wanted;
    for (const QVariant& d : depths)
        wanted.insert(d.toInt());
    if (wanted == m_startDepths)
        return;
    m_startDepths = wanted;
    expandDepths(depths);
    emit startExpansionChanged();
}

// Switching it off closes nothing; it only affects nodes made from then on.
void KvFlatTreeModel::setExpandNewNodes(bool on)
{
    if (on == m_expandNew)
        return;
    m_expandNew = on;
    if (on)
        expandAll();
    emit startExpansionChanged();
}

// One change may raise the number more than once, so only the fact that it differs has a meaning,
// not by how much.
void KvFlatTreeModel::bump()
{
    ++m_revision;
    emit revisionChanged();
}

void KvFlatTreeModel::announceAdded()
{
    if (m_added.empty())
        return;
    // `addedValues` reads `m_announcing`, so it has nodes to answer for only while `nodesAdded` is
    // being delivered.
    m_announcing.swap(m_added);
    m_added.clear();
    emit nodesAdded(int(m_announcing.size()));
    m_announcing.clear();
}

// The answer has one value for each announced node, in the order the nodes were made: a parent
// before its children.
QVariantList KvFlatTreeModel::addedValues(const QStringList& keys) const
{
    const std::vector<const Node*> nodes(m_announcing.begin(), m_announcing.end());
    const QVariantList values = valuesOf(nodes, keys);
    // a view reading the keys of the whole tree as it joins: the lookup by key is made of them
    if (m_announcingAll && !m_byKeyValid && !m_keyRoleNames.isEmpty() && keys == m_keyRoleNames) {
        m_byKey.clear();
        m_keyOf.clear();
        indexKeys(nodes, values);
        m_byKeyValid = true;
    }
    return values;
}

// A path that leads nowhere puts a null node in the list, which becomes an invalid value, so that
// the results stay in step with `paths`.
QVariantList KvFlatTreeModel::nodeValues(const QStringList& paths, const QStringList& keys) const
{
    std::vector<const Node*> nodes;
    nodes.reserve(size_t(paths.size()));
    for (const QString& path : paths)
        nodes.push_back(nodeOfPath(path));
    return valuesOf(nodes, keys);
}

// Gives one value per node: that of the first key with a valid one. Each key is looked for in the
// node's record first and then as a role of that name. With keys "a" and "b", a node whose record
// lacks "a", where no role is called "a" either, answers with its "b". A node with none of them
// gives an invalid value.
QVariantList KvFlatTreeModel::valuesOf(const std::vector<const Node*>& nodes, const QStringList& keys) const
{
    const int mapRole = roleOfName(QStringLiteral("jsonValueRole"));
    std::vector<int> roles;
    for (const QString& k : keys)
        roles.push_back(roleOfName(k));
    QVariantList out;
    out.reserve(int(nodes.size()));
    // A list that reads one field of a record without composing it is asked field by field: the
    // whole record of every node (50,000 of them as a site's tree joins) cost more than the rest
    // of the tree's start.
    const QAbstractItemModel* lastList = nullptr;
    const IKRVNRecordFields* fields = nullptr;
    for (const Node* n : nodes) {
        QVariant v;
        if (n) {
            QAbstractItemModel* list = n->list();
            // The cast is repeated only when the list differs from that of the node before, since
            // neighbouring nodes often share one.
            if (list != lastList) {
                lastList = list;
                fields = mapRole >= 0 ? qobject_cast<IKRVNRecordFields*>(list) : nullptr;
            }
            const QModelIndex index = fields && n->srcRow >= 0 ? list->index(n->srcRow, 0) : QModelIndex();
            QVariantMap map;
            bool mapRead = false;
            for (int i = 0; i < keys.size() && !v.isValid(); ++i) {
                // (a field read answers invalid for a key its record lacks)
                QVariant entry;
                bool inMap = false;
                // When the list cannot read the field by itself, the whole record is fetched once,
                // and the remaining keys of this node are looked up in that copy.
                if (!mapRead && fields && fields->ReadRecordField(index, mapRole, keys[i], &entry)) {
                    inMap = entry.isValid();
                } else if (mapRole >= 0) {
                    if (!mapRead) {
                        map = sourceValue(n, mapRole).toMap();
                        mapRead = true;
                    }
                    const auto it = map.constFind(keys[i]);
                    inMap = it != map.cend();
                    if (inMap)
                        entry = it.value();
                }
                // A field found in the record wins over a role of the same name.
                if (inMap)
                    v = entry;
                else if (roles[size_t(i)] >= 0)
                    v = sourceValue(n, roles[size_t(i)]);
            }
        }
        out.append(v);
    }
    return out;
}

// The tree's roles are inserted last, so they win where a source role has the same number. Without
// a source only they remain.
QHash<int, QByteArray> KvFlatTreeModel::roleNames() const
{
    QHash<int, QByteArray> roles = m_source ? m_source->roleNames() : QHash<int, QByteArray>();
    roles.insert(DepthRole, "treeDepth");
    roles.insert(ExpandedRole, "treeExpanded");
    roles.insert(HasChildrenRole, "treeHasChildren");
    roles.insert(ChildCountRole, "treeChildCount");
    roles.insert(CheckStateRole, "treeCheckState");
    roles.insert(SourceRowRole, "treeSourceRow");
    roles.insert(SourceModelRole, "treeSourceModel");
    roles.insert(ChildModelRole, "treeChildModel");
    roles.insert(PathRole, "treePath");
    return roles;
}

// ---- properties

QObject* KvFlatTreeModel::sourceModel() const
{
    return m_source.data();
}

void KvFlatTreeModel::setSourceModel(QObject* model)
{
    // An object that is not an item model becomes null here, which clears the tree.
    auto* list = qobject_cast<QAbstractItemModel*>(model);
    // The second test makes the tree be built again when the root does not hold the list that
    // `m_source` names.
    if (list == m_source && list == m_root->childList)
        return;
    m_source = list;
    rebuildAll();
    emit sourceModelChanged();
}

void KvFlatTreeModel::setChildModelRoleName(const QString& name)
{
    if (name == m_childRoleName)
        return;
    m_childRoleName = name;
    rebuildAll();
    emit childModelRoleNameChanged();
}

void KvFlatTreeModel::setIdRoleName(const QString& name)
{
    if (name == m_idRoleName)
        return;
    m_idRoleName = name;
    rebuildAll();
    emit idRoleNameChanged();
}

// Keys are not part of the nodes, so dropping the lookups is enough and the tree keeps its
// expansion and checks.
void KvFlatTreeModel::setKeyRoleNames(const QStringList& names)
{
    if (names == m_keyRoleNames)
        return;
    m_keyRoleNames = names;
    forgetIds();
    emit keyRoleNamesChanged();
}

void KvFlatTreeModel::setFilterRoleName(const QString& name)
{
    if (name == m_filterRoleName)
        return;
    m_filterRoleName = name;
    m_filterRole = roleOfName(name);
    // With an empty text every node passes whatever the role is, so only the role number has to be
    // stored.
    if (!m_filterText.isEmpty()) {
        refilterAll();
        sync();
    }
    emit filterChanged();
}

void KvFlatTreeModel::setFilterText(const QString& text)
{
    if (text == m_filterText)
        return;
    m_filterText = text;
    refilterAll();
    sync();
    emit filterChanged();
}

void KvFlatTreeModel::setSortRoleName(const QString& name)
{
    if (name == m_sortRoleName)
        return;
    m_sortRoleName = name;
    m_sortRole = name.isEmpty() ? -1 : roleOfName(name);
    // Runs for an empty name too: a sort role of -1 puts the children back in source order.
    orderChildren(m_root.get(), true);
    sync();
    emit sortChanged();
}

void KvFlatTreeModel::setSortOrder(int order)
{
    // Any value other than descending counts as ascending.
    const int o = order == Qt::DescendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    if (o == m_sortOrder)
        return;
    m_sortOrder = o;
    if (m_sortRole >= 0) {
        orderChildren(m_root.get(), true);
        sync();
    }
    emit sortChanged();
}

// ---- lookups

KvFlatTreeModel::Node* KvFlatTreeModel::nodeAtRow(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)] : nullptr;
}

// A path is made of source rows, not of display rows: "2/0" is the first child of the third
// top-level node, whatever the filter and the sort show. It therefore stays valid across sorting
// here, but names another node once rows are inserted before it in the source. An empty path gives
// null, not the root.
KvFlatTreeModel::Node* KvFlatTreeModel::nodeOfPath(const QString& path) const
{
    if (path.isEmpty())
        return nullptr;
    const Node* n = m_root.get();
    for (const QStringRef& part : path.splitRef(QLatin1Char('/'))) {
        bool ok = false;
        const int row = part.toInt(&ok);
        // `toInt` accepts a leading plus sign, so that form is refused separately. An empty part,
        // as in "1//2", already fails the conversion.
        if (!ok || row < 0 || row >= int(n->children.size()) || part.startsWith(QLatin1Char('+')))
            return nullptr;
        n = n->children[size_t(row)];
    }
    return const_cast<Node*>(n);
}

KvFlatTreeModel::Node* KvFlatTreeModel::nodeOfId(const QString& id) const
{
    if (m_idRole < 0)
        return nullptr;
    // Filled at the first lookup after a change, so a burst of changes costs one walk instead of
    // one each. Where several nodes have the same id, the first in depth-first source order is the
    // one found.
    if (!m_byIdValid) {
        m_byId.clear();
        std::vector<const Node*> stack(m_root->children.rbegin(), m_root->children.rend());
        while (!stack.empty()) {
            const Node* n = stack.back();
            stack.pop_back();
            if (!m_byId.contains(n->id))
                m_byId.insert(n->id, const_cast<Node*>(n));
            stack.insert(stack.end(), n->children.rbegin(), n->children.rend());
        }
        m_byIdValid = true;
    }
    return m_byId.value(id, nullptr);
}

// Without key roles the id serves as the key. Otherwise this call also fills `m_keyOf`, on which
// `setCheckedByKey` and `checkedLeafKeys` depend.
KvFlatTreeModel::Node* KvFlatTreeModel::nodeOfKey(const QString& key) const
{
    if (m_keyRoleNames.isEmpty())
        return nodeOfId(key);
    if (!m_byKeyValid) {
        std::vector<const Node*> nodes;
        forEachNode(static_cast<const Node*>(m_root.get()), [&nodes](const Node* n) { nodes.push_back(n); });
        m_byKey.clear();
        m_keyOf.clear();
        indexKeys(nodes, valuesOf(nodes, m_keyRoleNames));
        m_byKeyValid = true;
    }
    return m_byKey.value(key, nullptr);
}

// Reading a node's key may cost a copy of its whole record (the key roles may live in its data
// map only): each node's is read once, as it joins, and kept until its list changes otherwise.
void KvFlatTreeModel::indexKeys(const std::vector<const Node*>& nodes, const QVariantList& keys) const
{
    // Adds to what the maps hold, so a full build has to clear them first, while rows that join
    // are simply added.
    m_keyOf.reserve(m_keyOf.size() + int(nodes.size()));
    for (size_t i = 0; i < nodes.size(); ++i) {
        const QString k = keys.value(int(i)).toString();
        m_keyOf.insert(nodes[i], k);
        // The first node indexed under a key keeps it; `m_keyOf` still records the key of every
        // node passed in.
        if (!m_byKey.contains(k))
            m_byKey.insert(k, const_cast<Node*>(nodes[i]));
    }
}

// Only the flags are cleared. The maps keep their old entries, which may point to freed nodes, so
// they must not be read for a node before the matching flag is true again.
void KvFlatTreeModel::forgetIds()
{
    m_byIdValid = false;
    m_byKeyValid = false;
}

int KvFlatTreeModel::rowOf(const Node* node) const
{
    return node ? node->flat : -1;
}

// The reverse of `nodeOfPath`, so it depends on `srcRow` being up to date in the node and all its
// ancestors. Null and the root give an empty path.
QString KvFlatTreeModel::pathOf(const Node* node) const
{
    QStringList parts;
    for (const Node* n = node; n && n != m_root.get(); n = n->parent)
        parts.prepend(QString::number(n->srcRow));
    return parts.join(QLatin1Char('/'));
}

QVariant KvFlatTreeModel::sourceValue(const Node* node, int role) const
{
    QAbstractItemModel* list = node->list();
    // The root has no list, and a node whose list has gone has none either: both read as an
    // invalid value.
    if (!list || node->srcRow < 0)
        return QVariant();
    return list->data(list->index(node->srcRow, 0), role);
}

// Role numbers are taken from the top list and then used on the nested lists too, so those must
// number their roles in the same way. -1 stands for "no such role", and the callers treat it as
// switched off.
int KvFlatTreeModel::roleOfName(const QString& name) const
{
    if (!m_source || name.isEmpty())
        return -1;
    const QByteArray wanted = name.toUtf8();
    const QHash<int, QByteArray> roles = m_source->roleNames();
    for (auto it = roles.cbegin(); it != roles.cend(); ++it)
        if (it.value() == wanted)
            return it.key();
    return -1;
}

bool KvFlatTreeModel::pathExists(const QString& path) const
{
    return nodeOfPath(path) != nullptr;
}

int KvFlatTreeModel::rowOfPath(const QString& path) const
{
    return rowOf(nodeOfPath(path));
}

int KvFlatTreeModel::rowOfId(const QString& id) const
{
    return rowOf(nodeOfId(id));
}

QString KvFlatTreeModel::pathOfRow(int row) const
{
    return pathOf(nodeAtRow(row));
}

QString KvFlatTreeModel::pathOfId(const QString& id) const
{
    return pathOf(nodeOfId(id));
}

// -1 means that there is no such node, 0 that it has no children.
int KvFlatTreeModel::childCountOfPath(const QString& path) const
{
    const Node* n = nodeOfPath(path);
    return n ? int(n->children.size()) : -1;
}

// ---- the mirror of the source tree

void KvFlatTreeModel::rebuildAll()
{
    const int before = count();
    beginResetModel();
    // the rows are nodes of the tree torn down here: forgotten first, never touched after
    m_rows.clear();
    detachChildren(m_root.get());
    forgetIds();
    // The role numbers come before the attaching, because `makeNode` reads ids and child lists
    // through them.
    m_childRole = roleOfName(m_childRoleName);
    m_idRole = roleOfName(m_idRoleName);
    m_filterRole = roleOfName(m_filterRoleName);
    m_sortRole = m_sortRoleName.isEmpty() ? -1 : roleOfName(m_sortRoleName);
    if (m_source) {
        attachChildren(m_root.get(), m_source);
        // Has to precede `collectShown`, which walks the shown children and not the full lists.
        refilterAll();
        collectShown(m_root.get(), &m_rows);
        renumberFrom(0);
    }
    endResetModel();
    if (count() != before)
        emit countChanged();
    // The announcement waits until the reset is over, so that receivers meet a model whose rows
    // are complete. All nodes are new at this point, so earlier expansion and checks are gone.
    m_announcingAll = true;
    announceAdded();
    m_announcingAll = false;
}

// Makes the node and, through `attachChildren`, its whole subtree, one level of recursion for each
// level of the tree. The caller has to put the result into the parent's `children` and bring the
// shown children up to date.
KvFlatTreeModel::Node* KvFlatTreeModel::makeNode(Node* parent, QAbstractItemModel* list, int row)
{
    Node* n = new Node;
    n->parent = parent;
    n->srcRow = row;
    n->depth = parent->depth + 1;
    if (m_idRole >= 0)
        n->id = list->data(list->index(row, 0), m_idRole).toString();
    n->expanded = m_expandNew || m_startDepths.contains(n->depth);
    // Recorded before its children are made, so that `m_added` lists a parent ahead of them.
    m_added.push_back(n);
    if (m_childRole >= 0) {
        QObject* child = list->data(list->index(row, 0), m_childRole).value<QObject*>();
        attachChildren(n, qobject_cast<QAbstractItemModel*>(child));
    }
    return n;
}

void KvFlatTreeModel::attachChildren(Node* node, QAbstractItemModel* list)
{
    // A list already attached elsewhere (a shared or cyclic child model) stays with its first node.
    if (!list || m_owners.contains(list))
        return;
    node->childList = list;
    // The list gets its owner before its rows are read. If a row further down names the same list
    // again, it is found in `m_owners` and refused, which ends a cycle that would otherwise
    // recurse without end.
    connectList(list, node);
    const int n = list->rowCount();
    node->children.reserve(size_t(n));
    for (int r = 0; r < n; ++r)
        node->children.push_back(makeNode(node, list, r));
    recount(node);
}

// Leaves the node's own `check` as it was, so a node that loses its children keeps its last state.
// Disconnecting also removes the list from `m_owners`, which frees it to be attached to another
// node.
void KvFlatTreeModel::detachChildren(Node* node)
{
    for (Node* c : node->children)
        freeNode(c);
    node->children.clear();
    node->shown.clear();
    node->checkedKids = node->partialKids = 0;
    if (node->childList)
        disconnectList(node->childList);
    node->childList = nullptr;
}

// Frees the whole subtree but touches neither the parent's lists nor `m_rows`; dropping those
// pointers is up to the caller.
void KvFlatTreeModel::freeNode(Node* node)
{
    detachChildren(node);
    delete node;
}

void KvFlatTreeModel::connectList(QAbstractItemModel* list, Node* owner)
{
    m_owners.insert(list, owner);
    // A valid parent index means rows nested inside the list's own model. Only the top-level rows
    // of each list are mirrored, so such changes are passed over.
    connect(list, &QAbstractItemModel::rowsInserted, this, [this, list](const QModelIndex& p, int first, int last) {
        if (!p.isValid())
            onRowsInserted(list, first, last);
    });
    connect(list, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this, list](const QModelIndex& p, int first, int last) {
                if (!p.isValid())
                    onRowsAboutToBeRemoved(list, first, last);
            });
    connect(list, &QAbstractItemModel::rowsRemoved, this, [this, list](const QModelIndex& p) {
        if (!p.isValid())
            onRowsRemoved(list);
    });
    connect(list, &QAbstractItemModel::dataChanged, this,
            [this, list](const QModelIndex& tl, const QModelIndex& br, const QVector<int>& roles) {
                onDataChanged(list, tl, br, roles);
            });
    // A reset, a new layout and a move are handled alike: none of them is followed row by row, the
    // list is matched again by id.
    connect(list, &QAbstractItemModel::modelReset, this, [this, list] { onListReordered(list); });
    connect(list, &QAbstractItemModel::layoutChanged, this, [this, list] { onListReordered(list); });
    connect(list, &QAbstractItemModel::rowsMoved, this, [this, list] { onListReordered(list); });
    // When this signal arrives the object is no longer a working item model, so the handler
    // receives a plain QObject pointer and uses it only as a key.
    connect(list, &QObject::destroyed, this, &KvFlatTreeModel::onListDestroyed);
}

void KvFlatTreeModel::disconnectList(QAbstractItemModel* list)
{
    // The null signal and slot drop every connection from the list to this object, the lambdas
    // included, since they were made with this object as their context.
    disconnect(list, nullptr, this, nullptr);
    m_owners.remove(list);
}

// ---- source changes

void KvFlatTreeModel::onRowsInserted(QAbstractItemModel* list, int first, int last)
{
    Node* p = m_owners.value(list, nullptr);
    // `first` may equal the number of children, which is an append. A range that does not fit the
    // mirror is ignored.
    if (!p || first < 0 || first > int(p->children.size()) || last < first)
        return;
    std::vector<Node*> fresh;
    for (int r = first; r <= last; ++r)
        fresh.push_back(makeNode(p, list, r));
    // The gap is opened once and then filled, so the later children are moved a single time.
    p->children.insert(first, int(fresh.size()), nullptr);
    std::copy(fresh.begin(), fresh.end(), p->children.begin() + first);
    // The rows behind the new ones have moved down in the source. This must be done before any
    // value is read below, or those nodes would read a neighbour's row.
    for (int r = first; r < p->children.size(); ++r)
        p->children[r]->srcRow = r;
    m_byIdValid = false;
    // The key lookup is extended and not dropped, so that only the records of the new nodes are
    // read. The id lookup can be rebuilt cheaply, because each node holds its id.
    if (m_byKeyValid) {
        std::vector<const Node*> joined;
        for (const Node* c : fresh)
        {
            joined.push_back(c);
            forEachNode(c, [&joined](const Node* n) { joined.push_back(n); });
        }
        indexKeys(joined, valuesOf(joined, m_keyRoleNames));
    }

    // new nodes join the parent's counts (their own subtrees were counted as they were made)
    const int before = p->check;
    for (Node* c : fresh) {
        if (c->check == Qt::Checked)
            ++p->checkedKids;
        else if (c->check == Qt::PartiallyChecked)
            ++p->partialKids;
    }
    std::vector<Node*> changed;
    // A parent with 2 of 2 children checked that gains an unchecked one has 2 of 3, so it goes
    // from checked to partially checked. A checked node that gets its first, unchecked child
    // becomes unchecked.
    const int after = derivedState(p);
    p->check = quint8(after);
    if (after != before && p != m_root.get()) {
        changed.push_back(p);
        childStateChanged(p->parent, before, after, &changed);
    }

    // Without a filter only the new nodes and their siblings are concerned. With one, a new match
    // can bring back ancestors at any level, so the whole tree is looked at.
    if (m_filterText.isEmpty()) {
        for (Node* c : fresh)
            refilter(c);
        for (Node* c : fresh)
            orderChildren(c, true);
        orderChildren(p, false);
    } else {
        refilterAll();
    }
    sync();
    // Sent after `sync()`, because the parent's own row number may have changed in it.
    rowsChangedFor(p, {HasChildrenRole, ChildCountRole});
    for (Node* a : changed)
        rowsChangedFor(a, {CheckStateRole});
    announceAdded();
}

// Works before the removal, while the rows can still be read. The remaining nodes deliberately
// keep their `srcRow` here: the source still uses the old numbers, and a sort in this handler
// reads through them. `onRowsRemoved` renumbers once the source has closed the gap.
void KvFlatTreeModel::onRowsAboutToBeRemoved(QAbstractItemModel* list, int first, int last)
{
    Node* p = m_owners.value(list, nullptr);
    if (!p || first < 0 || last >= int(p->children.size()) || last < first)
        return;
    std::vector<Node*> gone(p->children.begin() + first, p->children.begin() + last + 1);
    p->children.erase(p->children.begin() + first, p->children.begin() + last + 1);
    forgetIds();

    const int before = p->check;
    for (Node* c : gone) {
        if (c->check == Qt::Checked)
            --p->checkedKids;
        else if (c->check == Qt::PartiallyChecked)
            --p->partialKids;
    }
    std::vector<Node*> changed;
    // Removing the only unchecked one of 3 children leaves 2 of 2 checked, so the parent becomes
    // checked. When the last child goes, the parent keeps the state it had.
    const int after = derivedState(p);
    p->check = quint8(after);
    if (after != before && p != m_root.get()) {
        changed.push_back(p);
        childStateChanged(p->parent, before, after, &changed);
    }
    if (m_filterText.isEmpty()) {
        orderChildren(p, false);
    } else {
        refilterAll();
    }
    // the nodes leave the rows while the source still has their data; freed after
    sync();
    for (Node* c : gone)
        freeNode(c);
    rowsChangedFor(p, {HasChildrenRole, ChildCountRole});
    for (Node* a : changed)
        rowsChangedFor(a, {CheckStateRole});
}

void KvFlatTreeModel::onRowsRemoved(QAbstractItemModel* list)
{
    Node* p = m_owners.value(list, nullptr);
    if (!p)
        return;
    // Only now do the source's own row numbers match the shorter list.
    for (int r = 0; r < p->children.size(); ++r)
        p->children[r]->srcRow = r;
}

void KvFlatTreeModel::onDataChanged(QAbstractItemModel* list, const QModelIndex& tl, const QModelIndex& br,
                                   const QVector<int>& roles)
{
    Node* p = m_owners.value(list, nullptr);
    if (!p || !tl.isValid() || !br.isValid())
        return;
    const int first = std::max(0, tl.row());
    const int last = std::min(int(p->children.size()) - 1, br.row());
    if (last < first)
        return;
    // An empty role list means that any role may have changed. A role of -1 is not in use and
    // cannot be touched.
    auto touches = [&roles](int role) { return role >= 0 && (roles.isEmpty() || roles.contains(role)); };

    // Rows that now hold other items (the tree model re-sorts in place, with one dataChanged over
    // all rows) or another child list: the list is matched again by id.
    if (touches(m_childRole) || touches(m_idRole)) {
        for (int r = first; r <= last; ++r) {
            const Node* n = p->children[size_t(r)];
            const QModelIndex i = list->index(r, 0);
            // One row with another child list or id is enough to have the whole list matched
            // again. The handler called here announces the changed values itself, hence the
            // return.
            if ((m_childRole >= 0 && qobject_cast<QAbstractItemModel*>(i.data(m_childRole).value<QObject*>()) != n->childList)
                || (m_idRole >= 0 && i.data(m_idRole).toString() != n->id)) {
                onListReordered(list);
                return;
            }
        }
    }
    // a node whose key changed is found by its new key from now on
    if (m_byKeyValid && !m_keyRoleNames.isEmpty()) {
        // Keys may come out of the record, so a change of the record's role counts as much as one
        // of the key roles themselves.
        bool keysTouched = touches(roleOfName(QStringLiteral("jsonValueRole")));
        for (const QString& name : m_keyRoleNames)
            keysTouched = keysTouched || touches(roleOfName(name));
        if (keysTouched) {
            const std::vector<const Node*> nodes(p->children.begin() + first, p->children.begin() + last + 1);
            const QVariantList keys = valuesOf(nodes, m_keyRoleNames);
            // The new keys are compared with the stored ones, and the lookup is dropped only on a
            // real difference. The loop ends there, as one is enough.
            for (size_t i = 0; i < nodes.size() && m_byKeyValid; ++i)
                if (keys[int(i)].toString() != m_keyOf.value(nodes[i]))
                    forgetIds();
        }
    }
    const bool refiltered = !m_filterText.isEmpty() && touches(m_filterRole);
    // Filtering again also sorts, so the plain sort is needed only in the other case.
    if (refiltered) {
        refilterAll();
    } else if (touches(m_sortRole)) {
        orderChildren(p, false);
    }
    if (refiltered || touches(m_sortRole))
        sync();

    // the rows shown, in runs of consecutive rows
    std::vector<int> rows;
    // Row numbers are collected after `sync()`, which may have moved them. Neighbours in the
    // source need not be neighbours here, because of sorting and open branches: source rows shown
    // at 4, 9 and 5 give one signal for 4 to 5 and one for 9.
    for (int r = first; r <= last; ++r)
        if (p->children[size_t(r)]->flat >= 0)
            rows.push_back(p->children[size_t(r)]->flat);
    std::sort(rows.begin(), rows.end());
    for (size_t i = 0; i < rows.size();) {
        size_t e = i + 1;
        while (e < rows.size() && rows[e] == rows[e - 1] + 1)
            ++e;
        emit dataChanged(index(rows[i]), index(rows[e - 1]), roles);
        i = e;
    }
    // No row was reported, so no signal raises the revision; it is raised by hand.
    if (rows.empty())
        bump();
}

// Lets go of the list only. The child nodes stay and remain the caller's to free.
void KvFlatTreeModel::releaseList(Node* node)
{
    if (node->childList)
        disconnectList(node->childList);
    node->childList = nullptr;
}

void KvFlatTreeModel::onListReordered(QAbstractItemModel* list)
{
    Node* p = m_owners.value(list, nullptr);
    if (!p)
        return;
    // Nodes keep their expansion and checks across a reset or a move of their list, found again by
    // the id they last had (the old row numbers may now hold other items).
    QHash<QString, Node*> old;
    std::vector<Node*> gone;
    // Only the first node with a given id can be found again. Others with the same id, or all
    // nodes when there is no id role, are replaced by new ones and lose their expansion and
    // checks.
    for (Node* c : p->children) {
        if (m_idRole >= 0 && !old.contains(c->id))
            old.insert(c->id, c);
        else
            gone.push_back(c);
    }
    const int n = list->rowCount();
    std::vector<Node*> kids(size_t(n), nullptr);
    std::vector<QAbstractItemModel*> lists(size_t(n), nullptr);
    for (int r = 0; r < n; ++r) {
        const QModelIndex i = list->index(r, 0);
        if (m_childRole >= 0)
            lists[size_t(r)] = qobject_cast<QAbstractItemModel*>(i.data(m_childRole).value<QObject*>());
        // `take` removes the entry, so a second row with the same id finds nothing and gets a node
        // of its own.
        if (m_idRole >= 0)
            kids[size_t(r)] = old.take(i.data(m_idRole).toString());
    }
    for (Node* c : old)
        gone.push_back(c);
    // Every list that leaves its node lets go first, so that a list handed to another row is free
    // to attach there; the nodes themselves live until the rows are announced.
    for (Node* c : gone)
        releaseList(c);
    std::vector<bool> rebuilt(size_t(n), false);
    for (int r = 0; r < n; ++r) {
        Node* c = kids[size_t(r)];
        if (!c || lists[size_t(r)] == c->childList)
            continue;
        // The row is the same item with another child list: the node stays, with its expansion,
        // and only its children are made anew.
        gone.insert(gone.end(), c->children.begin(), c->children.end());
        c->children.clear();
        c->shown.clear();
        c->checkedKids = c->partialKids = 0;
        releaseList(c);
        rebuilt[size_t(r)] = true;
    }
    // Runs after all the releases above. Attaching in the earlier loop could find a list still
    // owned by the row it is leaving and refuse it.
    for (int r = 0; r < n; ++r) {
        Node*& c = kids[size_t(r)];
        if (!c) {
            c = makeNode(p, list, r);
            continue;
        }
        c->srcRow = r;
        if (rebuilt[size_t(r)]) {
            attachChildren(c, lists[size_t(r)]);
            // New leaves start unchecked, so a node that got new children is derived from them
            // again; one left without children keeps its state.
            c->check = quint8(derivedState(c));
        }
    }
    p->children = QVector<Node*>(kids.begin(), kids.end());
    forgetIds();
    const int before = p->check;
    // Nodes may have come, gone or changed state, so the counts are taken afresh and not adjusted
    // step by step.
    recount(p);
    p->check = quint8(derivedState(p));
    std::vector<Node*> changed;
    if (p->check != before && p != m_root.get()) {
        changed.push_back(p);
        childStateChanged(p->parent, before, p->check, &changed);
    }
    refilterAll();
    sync();
    for (Node* c : gone)
        freeNode(c);
    // rows kept in place may show other values now
    if (p == m_root.get()) {
        if (!m_rows.empty())
            emit dataChanged(index(0), index(count() - 1));
    } else if (p->flat >= 0) {
        // Covers the owner's row and the shown rows below it, which are the ones this list can
        // have affected.
        emit dataChanged(index(p->flat), index(shownSubtreeEnd(p->flat) - 1));
    }
    for (Node* a : changed)
        rowsChangedFor(a, {CheckStateRole});
    announceAdded();
}

void KvFlatTreeModel::onListDestroyed(QObject* object)
{
    Node* p = m_owners.value(object, nullptr);
    if (!p)
        return;
    m_owners.remove(object);
    // Without the top list no row is left, so a reset says it all.
    if (p == m_root.get()) {
        beginResetModel();
        for (Node* c : p->children)
            freeNode(c);
        p->children.clear();
        p->shown.clear();
        p->childList = nullptr;
        m_rows.clear();
        forgetIds();
        endResetModel();
        emit countChanged();
        return;
    }
    // its nodes go; the node above keeps the state it had (a node without children keeps its own)
    std::vector<Node*> gone;
    gone.assign(p->children.begin(), p->children.end());
    p->children.clear();
    p->childList = nullptr;
    p->checkedKids = p->partialKids = 0;
    forgetIds();
    refilterAll();
    sync();
    for (Node* c : gone)
        freeNode(c);
    rowsChangedFor(p, {HasChildrenRole, ChildCountRole});
}

// ---- shown children and the flat list

bool KvFlatTreeModel::matchesSelf(const Node* node) const
{
    // Without a usable filter role no node matches by itself, so a filter text then hides all
    // rows.
    return m_filterRole >= 0 && KeslValueOrder::Text(sourceValue(node, m_filterRole)).contains(m_filterText, Qt::CaseInsensitive);
}

// Every node's filter state and shown children, from the top.
void KvFlatTreeModel::refilterAll()
{
    // Comes first, because the ordering picks the children by the `matched` flag set here.
    refilter(m_root.get());
    orderChildren(m_root.get(), true);
}

// Whether the node or one of its descendants passes the filter, for the whole subtree.
void KvFlatTreeModel::refilter(Node* node)
{
    const bool all = m_filterText.isEmpty();
    // Each node is pushed twice. The first visit pushes its children on top of it, so by the
    // second visit their flags are settled and the node can be decided from them. The explicit
    // stack keeps deep trees off the call stack.
    std::vector<std::pair<Node*, bool>> stack{{node, false}};
    while (!stack.empty()) {
        auto [n, visited] = stack.back();
        stack.pop_back();
        if (!visited) {
            stack.push_back({n, true});
            for (Node* c : n->children)
                stack.push_back({c, false});
            continue;
        }
        if (all || n == m_root.get()) {
            n->matched = true;
            continue;
        }
        bool m = false;
        for (const Node* c : n->children)
            if (c->matched) {
                m = true;
                break;
            }
        // The source is read only if no child matched. A match carries upwards only: a matching
        // grandchild keeps its parent and grandparent, but a matching parent does not bring along
        // children that fail by themselves.
        n->matched = m || matchesSelf(n);
    }
}

void KvFlatTreeModel::orderChildren(Node* node, bool deep)
{
    std::vector<Node*> stack{node};
    std::vector<QVariant> keys;
    std::vector<int> order;
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (m_filterText.isEmpty()) {
            n->shown = n->children;  // shared until one of them changes
        } else {
            n->shown.clear();
            for (Node* c : n->children)
                if (c->matched)
                    n->shown.push_back(c);
        }
        if (m_sortRole >= 0 && n->shown.size() > 1) {
            const size_t k = n->shown.size();
            keys.resize(k);
            order.resize(k);
            for (size_t i = 0; i < k; ++i) {
                // Keys are read once per child ahead of the sort, since the comparison runs many
                // times and each read goes through the source model.
                keys[i] = sourceValue(n->shown[i], m_sortRole);
                order[i] = int(i);
            }
            const auto wanted = m_sortOrder == Qt::DescendingOrder ? KeslValueOrder::Order::Greater
                                                                   : KeslValueOrder::Order::Less;
            // Descending asks for "greater" instead of reversing the result, so equal keys keep
            // source order both ways: keys 5, 7, 5 come out descending as children 1, 0, 2.
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                return KeslValueOrder::Compare(keys[size_t(a)], keys[size_t(b)]) == wanted;
            });
            std::vector<Node*> sorted(k);
            for (size_t i = 0; i < k; ++i)
                sorted[i] = n->shown[size_t(order[i])];
            n->shown = QVector<Node*>(sorted.begin(), sorted.end());
        }
        if (deep)
            for (Node* c : n->children)
                if (!c->children.empty())
                    stack.push_back(c);
    }
}

void KvFlatTreeModel::collectShown(const Node* node, std::vector<Node*>* out) const
{
    // (a child's place in its parent's QVector, whose sizes are int)
    std::vector<std::pair<const Node*, int>> stack{{node, 0}};
    while (!stack.empty()) {
        auto& top = stack.back();
        if (top.second >= top.first->shown.size()) {
            stack.pop_back();
            continue;
        }
        // The place is advanced before the push below, which may move the stack's storage and
        // leave `top` dangling.
        Node* c = top.first->shown[top.second++];
        out->push_back(c);
        // A closed node is listed, but its descendants are not.
        if (c->expanded && !c->shown.empty())
            stack.push_back({c, 0});
    }
}

// The row after the last shown descendant of the node at `row`.
int KvFlatTreeModel::shownSubtreeEnd(int row) const
{
    // Rows are in depth-first order, so the subtree ends at the first later row that is no deeper.
    // With depths 0, 1, 2, 1, 0 the subtree of row 0 ends at 4 and that of row 1 at 3.
    const int depth = m_rows[size_t(row)]->depth;
    size_t e = size_t(row) + 1;
    while (e < m_rows.size() && m_rows[e]->depth > depth)
        ++e;
    return int(e);
}

// Rows ahead of `row` keep their numbers, so callers pass the first place that changed.
void KvFlatTreeModel::renumberFrom(int row)
{
    for (size_t r = size_t(std::max(0, row)); r < m_rows.size(); ++r)
        m_rows[r]->flat = int(r);
}

// Works from the mirror as it stands, so flags, filter and order must be final before the call. It
// walks all shown rows, so several changes are best followed by a single call.
void KvFlatTreeModel::sync()
{
    std::vector<Node*> next;
    next.reserve(m_rows.size());
    collectShown(m_root.get(), &next);
    announceDifference(std::move(next));
}

// Both lists follow the depth-first order of the tree unless the order of siblings changed: the
// difference is then runs of removed and of inserted rows, found in one pass over both.
void KvFlatTreeModel::announceDifference(std::vector<Node*>&& next)
{
    const int before = count();
    // After both loops a node stays if it carries this number in both marks, leaves if only
    // `inOld` has it and joins if only `inNew` has it.
    const quint32 g = ++m_generation;
    for (Node* n : m_rows)
        n->inOld = g;
    for (Node* n : next)
        n->inNew = g;
    int runs = 0;
    bool ordered = true;
    // Counts the runs without changing anything. Old rows A B C against new rows A X C D give
    // three: B out, X in, D in.
    for (size_t i = 0, j = 0; i < m_rows.size() || j < next.size();) {
        if (i < m_rows.size() && j < next.size() && m_rows[i] == next[j]) {
            ++i;
            ++j;
        } else if (i < m_rows.size() && m_rows[i]->inNew != g) {
            while (i < m_rows.size() && m_rows[i]->inNew != g)
                ++i;
            ++runs;
        } else if (j < next.size() && next[j]->inOld != g) {
            while (j < next.size() && next[j]->inOld != g)
                ++j;
            ++runs;
        } else {
            // Both rows are in both lists but do not meet here, so the order itself has changed.
            ordered = false;
            break;
        }
    }
    if (ordered && runs == 0)
        return;
    if (!ordered) {
        // No node occurs twice in a list, so equal sizes and every old row being in the new list
        // prove that only the order differs.
        bool sameRows = m_rows.size() == next.size();
        for (size_t i = 0; sameRows && i < m_rows.size(); ++i)
            sameRows = m_rows[i]->inNew == g;
        if (!sameRows) {
            resetTo(std::move(next));
            return;
        }
        // the same rows in another order: a layout change the views follow row by row
        const QList<QPersistentModelIndex> parents;
        emit layoutAboutToBeChanged(parents, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList from = persistentIndexList();
        // After the swap `next` holds the old order, which the loop below needs to find the node
        // behind each old row.
        m_rows.swap(next);
        renumberFrom(0);
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex& i : from) {
            // Goes from old row to node to new row: if the node at old row 4 now has `flat` 1, a
            // persistent index on row 4 moves to row 1, and selections and current items stay with
            // their node.
            const Node* n = i.row() < int(next.size()) ? next[size_t(i.row())] : nullptr;
            to.append(n ? index(n->flat, i.column()) : QModelIndex());
        }
        changePersistentIndexList(from, to);
        emit layoutChanged(parents, QAbstractItemModel::VerticalSortHint);
        return;
    }
    if (runs > kMaxRuns) {
        resetTo(std::move(next));
        return;
    }
    // `m_rows` is edited in place and `p` is the place up to which it already equals `next`. In
    // the example above B is removed at 1, X inserted at 1 and D at 3, each number being valid at
    // the moment of its signal.
    size_t p = 0;
    for (size_t j = 0; p < m_rows.size() || j < next.size();) {
        if (p < m_rows.size() && j < next.size() && m_rows[p] == next[j]) {
            ++p;
            ++j;
        } else if (p < m_rows.size() && m_rows[p]->inNew != g) {
            size_t e = p;
            while (e < m_rows.size() && m_rows[e]->inNew != g)
                ++e;
            beginRemoveRows(QModelIndex(), int(p), int(e) - 1);
            // Cleared before the erase, while the leaving nodes can still be reached; other code
            // takes -1 to mean "not shown".
            for (size_t r = p; r < e; ++r)
                m_rows[r]->flat = -1;
            m_rows.erase(m_rows.begin() + long(p), m_rows.begin() + long(e));
            renumberFrom(int(p));
            endRemoveRows();
        } else {
            // Only new rows can reach this branch, since the first pass ruled out a changed order.
            size_t e = j;
            while (e < next.size() && next[e]->inOld != g)
                ++e;
            beginInsertRows(QModelIndex(), int(p), int(p + (e - j)) - 1);
            m_rows.insert(m_rows.begin() + long(p), next.begin() + long(j), next.begin() + long(e));
            renumberFrom(int(p));
            endInsertRows();
            p += e - j;
            j = e;
        }
    }
    if (count() != before)
        emit countChanged();
}

void KvFlatTreeModel::resetTo(std::vector<Node*>&& next)
{
    const int before = count();
    beginResetModel();
    // All old rows are set to -1 first and the new ones numbered afterwards, so nodes in both
    // lists end with a number and those that left with -1.
    for (Node* n : m_rows)
        n->flat = -1;
    m_rows.swap(next);
    renumberFrom(0);
    endResetModel();
    if (count() != before)
        emit countChanged();
}

void KvFlatTreeModel::rowsChangedFor(Node* node, const QVector<int>& roles)
{
    // A hidden node has no row to report and is passed over.
    if (node && node->flat >= 0)
        emit dataChanged(index(node->flat), index(node->flat), roles);
}

// ---- expansion

bool KvFlatTreeModel::isExpanded(int row) const
{
    const Node* n = nodeAtRow(row);
    return n && n->expanded;
}

// Needs no comparison of the lists, since the new rows all go directly behind this one. Branches
// below that were left open appear with it: at row 3, two children of which one is open with 4 of
// its own make 6 rows, 4 to 9.
void KvFlatTreeModel::expand(int row)
{
    Node* n = nodeAtRow(row);
    if (!n || n->expanded)
        return;
    n->expanded = true;
    std::vector<Node*> below;
    collectShown(n, &below);
    if (!below.empty()) {
        beginInsertRows(QModelIndex(), row + 1, row + int(below.size()));
        m_rows.insert(m_rows.begin() + row + 1, below.begin(), below.end());
        renumberFrom(row + 1);
        endInsertRows();
        emit countChanged();
    }
    // Sent even if no row was added, because the flag has changed all the same.
    rowsChangedFor(n, {ExpandedRole});
}

// Only this node's flag is cleared; open nodes below keep theirs and return as they were.
void KvFlatTreeModel::collapse(int row)
{
    Node* n = nodeAtRow(row);
    if (!n || !n->expanded)
        return;
    n->expanded = false;
    // The end is read from the rows and not from the flags, so the flag cleared above does not
    // disturb it.
    const int end = shownSubtreeEnd(row);
    if (end > row + 1) {
        beginRemoveRows(QModelIndex(), row + 1, end - 1);
        for (int r = row + 1; r < end; ++r)
            m_rows[size_t(r)]->flat = -1;
        m_rows.erase(m_rows.begin() + row + 1, m_rows.begin() + end);
        renumberFrom(row + 1);
        endRemoveRows();
        emit countChanged();
    }
    rowsChangedFor(n, {ExpandedRole});
}

void KvFlatTreeModel::toggle(int row)
{
    if (isExpanded(row))
        collapse(row);
    else
        expand(row);
}

void KvFlatTreeModel::expandAll()
{
    // Childless nodes are marked as well, so children they get later show at once. Only flags are
    // set here; the rows follow in one step.
    forEachNode(m_root.get(), [](Node* n) { n->expanded = true; });
    sync();
    if (!m_rows.empty())
        emit dataChanged(index(0), index(count() - 1), {ExpandedRole});
}

void KvFlatTreeModel::collapseAll()
{
    forEachNode(m_root.get(), [](Node* n) { n->expanded = false; });
    sync();
    if (!m_rows.empty())
        emit dataChanged(index(0), index(count() - 1), {ExpandedRole});
}

// Depth 0 is the top level. Nodes at other depths are left as they are, and an empty list does
// nothing.
void KvFlatTreeModel::expandDepths(const QVariantList& depths)
{
    QSet<int> wanted;
    for (const QVariant& d : depths)
        wanted.insert(d.toInt());
    if (wanted.isEmpty())
        return;
    forEachNode(m_root.get(), [&wanted](Node* n) {
        if (wanted.contains(n->depth))
            n->expanded = true;
    });
    sync();
    if (!m_rows.empty())
        emit dataChanged(index(0), index(count() - 1), {ExpandedRole});
}

int KvFlatTreeModel::expandPath(const QString& path)
{
    // the nodes along the path that exist, from the top
    std::vector<Node*> chain;
    Node* n = m_root.get();
    for (const QStringRef& part : path.splitRef(QLatin1Char('/'))) {
        bool ok = false;
        const int row = part.toInt(&ok);
        // Stops at the first part that does not exist and keeps what was found, so a path that is
        // partly outdated still opens as far as it leads.
        if (!ok || row < 0 || row >= int(n->children.size()))
            break;
        n = n->children[size_t(row)];
        chain.push_back(n);
    }
    bool shownChain = true;
    // Looks at the ancestors only; whether the last node is open does not matter for it being
    // shown.
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        shownChain = shownChain && chain[i]->expanded;
    if (chain.empty())
        return -1;
    // The target already has a row, so only its own children have to be inserted. That happens
    // behind it, so its row number still holds for the return.
    if (shownChain && chain.back()->flat >= 0) {
        expand(chain.back()->flat);
        return chain.back()->flat;
    }
    // The last node is opened too. The result is its row, or -1 if the filter hides it.
    for (Node* c : chain)
        c->expanded = true;
    sync();
    for (Node* c : chain)
        rowsChangedFor(c, {ExpandedRole});
    return chain.back()->flat;
}

bool KvFlatTreeModel::isPathExpanded(const QString& path) const
{
    const Node* n = nodeOfPath(path);
    return n && n->expanded;
}

void KvFlatTreeModel::setPathExpanded(const QString& path, bool expanded)
{
    setNodeExpanded(nodeOfPath(path), expanded);
}

// The result says whether the id is known, not whether anything changed.
bool KvFlatTreeModel::setIdExpanded(const QString& id, bool expanded)
{
    Node* n = nodeOfId(id);
    setNodeExpanded(n, expanded);
    return n != nullptr;
}

bool KvFlatTreeModel::isIdExpanded(const QString& id) const
{
    const Node* n = nodeOfId(id);
    return n && n->expanded;
}

void KvFlatTreeModel::setNodeExpanded(Node* n, bool expanded)
{
    if (!n || n->expanded == expanded)
        return;
    if (n->flat >= 0) {
        if (expanded)
            expand(n->flat);
        else
            collapse(n->flat);
        return;
    }
    // a node not shown: only its flag, seen once it shows
    n->expanded = expanded;
    // No row signal goes out for a hidden node, so the revision is raised by hand.
    bump();
}

// ---- check states

int KvFlatTreeModel::derivedState(const Node* node)
{
    // Of 3 children, 3 checked give checked, 2 checked give partially checked, and so does a
    // single partial one; none of either gives unchecked. A childless node answers with its own
    // state.
    const int n = int(node->children.size());
    if (n == 0)
        return node->check;
    if (node->checkedKids == n)
        return Qt::Checked;
    if (node->checkedKids + node->partialKids == 0)
        return Qt::Unchecked;
    return Qt::PartiallyChecked;
}

void KvFlatTreeModel::recount(Node* node)
{
    node->checkedKids = node->partialKids = 0;
    for (const Node* c : node->children) {
        if (c->check == Qt::Checked)
            ++node->checkedKids;
        else if (c->check == Qt::PartiallyChecked)
            ++node->partialKids;
    }
}

// A child of `parent` went from one state to another: the parent's counts follow, and its own state
// and its parent's as far as something changes.
void KvFlatTreeModel::childStateChanged(Node* parent, int before, int after, std::vector<Node*>* changedAncestors)
{
    // Climbs with the change of each level as the input of the next and stops where a state stays
    // the same. If a parent of 3 goes from 1 to 2 checked children it remains partial, so nothing
    // above it needs touching. The root's counts are kept, but it has no row and is not reported.
    for (Node* p = parent; p && before != after; p = p->parent) {
        if (before == Qt::Checked)
            --p->checkedKids;
        else if (before == Qt::PartiallyChecked)
            --p->partialKids;
        if (after == Qt::Checked)
            ++p->checkedKids;
        else if (after == Qt::PartiallyChecked)
            ++p->partialKids;
        before = p->check;
        after = derivedState(p);
        p->check = quint8(after);
        if (before != after && p != m_root.get())
            changedAncestors->push_back(p);
    }
}

// The keys of the changed leaves are read before any signal goes out: a receiver may change the tree.
void KvFlatTreeModel::applyCheck(Node* node, bool checked, QStringList* leafKeys)
{
    const quint8 state = checked ? Qt::Checked : Qt::Unchecked;
    const int before = node->check;
    // `m_keyOf` must be filled when `leafKeys` is given; `setCheckedByKey` sees to that through
    // `nodeOfKey`.
    auto keyOf = [this](const Node* n) { return m_keyRoleNames.isEmpty() ? n->id : m_keyOf.value(n); };
    // A childless node that already has the wanted state is still reported, whereas the loop below
    // lists only leaves whose state changes.
    if (leafKeys && node->children.empty() && node->check == state)
        leafKeys->append(keyOf(node));
    std::vector<Node*> stack{node};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (leafKeys && n->children.empty() && n->check != state)
            leafKeys->append(keyOf(n));
        n->check = state;
        // All children take the same state, so the counts are set outright. Closed and
        // filtered-out descendants are included, since the walk follows `children`.
        n->checkedKids = checked ? int(n->children.size()) : 0;
        n->partialKids = 0;
        stack.insert(stack.end(), n->children.rbegin(), n->children.rend());
    }
    std::vector<Node*> changed;
    // Ancestors are adjusted with the state from before the walk, as the node's own `check` has
    // been overwritten by now.
    childStateChanged(node->parent, before, state, &changed);
    if (node->flat >= 0)
        emit dataChanged(index(node->flat), index(shownSubtreeEnd(node->flat) - 1), {CheckStateRole});
    for (Node* a : changed)
        rowsChangedFor(a, {CheckStateRole});
    // The node may be hidden, in which case no row signal has raised the revision.
    bump();
    emit checksChanged();
}

// -1 means that there is no such row, which keeps it apart from the unchecked state.
int KvFlatTreeModel::checkState(int row) const
{
    const Node* n = nodeAtRow(row);
    return n ? n->check : -1;
}

int KvFlatTreeModel::checkStateOfPath(const QString& path) const
{
    const Node* n = nodeOfPath(path);
    return n ? n->check : -1;
}

int KvFlatTreeModel::checkStateOfId(const QString& id) const
{
    const Node* n = nodeOfId(id);
    return n ? n->check : -1;
}

bool KvFlatTreeModel::setChecked(int row, bool checked)
{
    Node* n = nodeAtRow(row);
    if (!n)
        return false;
    applyCheck(n, checked);
    return true;
}

bool KvFlatTreeModel::setCheckedByPath(const QString& path, bool checked)
{
    Node* n = nodeOfPath(path);
    if (!n)
        return false;
    applyCheck(n, checked);
    return true;
}

bool KvFlatTreeModel::setCheckedById(const QString& id, bool checked)
{
    Node* n = nodeOfId(id);
    if (!n)
        return false;
    applyCheck(n, checked);
    return true;
}

// Goes through `applyCheck` for each top-level node, so `checksChanged` is sent once for each of
// them.
void KvFlatTreeModel::setAllChecked(bool checked)
{
    for (Node* c : m_root->children)
        applyCheck(c, checked);
}

// Lists childless nodes only, in depth-first source order, and includes those that are closed away
// or filtered out.
QStringList KvFlatTreeModel::checkedLeafIds() const
{
    QStringList ids;
    forEachNode(m_root.get(), [&ids](const Node* n) {
        if (n->children.empty() && n->check == Qt::Checked)
            ids.append(n->id);
    });
    return ids;
}

int KvFlatTreeModel::checkStateOfKey(const QString& key) const
{
    const Node* n = nodeOfKey(key);
    return n ? n->check : -1;
}

// Returns the keys of the leaves that were affected; an unknown key changes nothing and gives an
// empty list.
QStringList KvFlatTreeModel::setCheckedByKey(const QString& key, bool checked)
{
    Node* n = nodeOfKey(key);
    QStringList keys;
    if (n)
        applyCheck(n, checked, &keys);
    return keys;
}

QStringList KvFlatTreeModel::checkedLeafKeys() const
{
    if (m_keyRoleNames.isEmpty())
        return checkedLeafIds();
    // Called for its side effect: it fills `m_keyOf` if that is out of date. The node it finds is
    // of no interest.
    nodeOfKey(QString());
    QStringList keys;
    forEachNode(m_root.get(), [this, &keys](const Node* n) {
        if (n->children.empty() && n->check == Qt::Checked)
            keys.append(m_keyOf.value(n));
    });
    return keys;
}
