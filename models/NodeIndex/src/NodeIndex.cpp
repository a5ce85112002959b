#include "NodeIndex.h"

#include <QAbstractListModel>
#include <algorithm>

#include "IKRVNTreeModel.h"

namespace {

// The shared indexes, by model. Models and their indexes live on the user interface's thread.
QHash<const QAbstractItemModel*, QVector<NodeIndex*>>& registry()
{
    static QHash<const QAbstractItemModel*, QVector<NodeIndex*>> indexes;
    return indexes;
}

// A list model's rows have no rows under them: their children, if any, are a list of their own in
// the child-list role (a list of the tree-model library reads it through its items, whatever its
// role table names). Any other model is read as a tree.
int childRoleOf(const QAbstractItemModel* m)
{
    if (dynamic_cast<const IKRVNTreeModel*>(m))
        return NodeIndex::LibraryChildRole;
    if (!qobject_cast<const QAbstractListModel*>(m))
        return -1;
    const QHash<int, QByteArray> roles = m->roleNames();
    for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
        if (it.value() == NodeIndex::childModelRoleName())
            return it.key();
    }
    return -1;
}

}  // namespace

NodeIndex::NodeIndex(QAbstractItemModel* model, int idRole, QObject* parent)
    : QObject(parent), m_root(model), m_idRole(idRole)
{
}

NodeIndex::~NodeIndex()
{
    forgetAll();
    auto& all = registry();
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (it->removeOne(this)) {
            if (it->isEmpty())
                all.erase(it);
            break;
        }
    }
}

NodeIndex* NodeIndex::of(QAbstractItemModel* model, int idRole)
{
    if (!model)
        return nullptr;
    QVector<NodeIndex*>& mine = registry()[model];
    for (NodeIndex* index : qAsConst(mine)) {
        if (index->m_idRole == idRole)
            return index;
    }
    auto* index = new NodeIndex(model, idRole, model);
    mine.append(index);
    return index;
}

int NodeIndex::count()
{
    ensureBuilt();
    int n = 0;
    for (const auto& nodes : qAsConst(m_nodes))
        n += int(std::count_if(nodes.cbegin(), nodes.cend(), [](const QPersistentModelIndex& p) { return p.isValid(); }));
    return n;
}

QStringList NodeIndex::ids()
{
    ensureBuilt();
    QStringList out;
    out.reserve(m_nodes.size());
    for (auto it = m_nodes.cbegin(); it != m_nodes.cend(); ++it) {
        if (std::any_of(it->cbegin(), it->cend(), [](const QPersistentModelIndex& p) { return p.isValid(); }))
            out << it.key();
    }
    return out;
}

QModelIndex NodeIndex::find(const QString& id)
{
    ensureBuilt();
    QModelIndex node = firstOf(id);
    if (node.isValid() && node.data(m_idRole).toString() != id) {
        // The model changed a node's id without a signal: read it anew.
        m_stale = true;
        ensureBuilt();
        node = firstOf(id);
    }
    return node;
}

QModelIndex NodeIndex::firstOf(const QString& id)
{
    auto it = m_nodes.find(id);
    if (it == m_nodes.end())
        return QModelIndex();
    QVector<QPersistentModelIndex>& nodes = *it;
    nodes.erase(std::remove_if(nodes.begin(), nodes.end(), [](const QPersistentModelIndex& p) { return !p.isValid(); }),
                nodes.end());
    if (nodes.isEmpty()) {
        m_nodes.erase(it);
        return QModelIndex();
    }
    if (nodes.size() == 1)
        return nodes.first();
    QModelIndex best = nodes.first();
    QVector<int> bestPath = pathOf(best);
    for (int i = 1; i < nodes.size(); ++i) {
        const QVector<int> path = pathOf(nodes.at(i));
        if (std::lexicographical_compare(path.cbegin(), path.cend(), bestPath.cbegin(), bestPath.cend())) {
            best = nodes.at(i);
            bestPath = path;
        }
    }
    return best;
}

QVector<int> NodeIndex::pathOf(QModelIndex node) const
{
    QVector<int> rows;
    while (node.isValid()) {
        for (QModelIndex i = node; i.isValid(); i = i.parent())
            rows.prepend(i.row());
        const auto source = m_sources.constFind(node.model());
        node = source == m_sources.cend() ? QModelIndex() : QModelIndex(source->owner);
    }
    return rows;
}

void NodeIndex::ensureBuilt()
{
    if (m_stale)
        rebuild();
    else if (!m_pending.isEmpty())
        filePending();
}

bool NodeIndex::takePending(const QAbstractItemModel* m, int first, int last)
{
    for (int i = m_pending.size() - 1; i >= 0; --i) {
        const Pending& p = m_pending.at(i);
        if (p.model == m && p.first == first && p.last == last) {
            m_pending.remove(i);
            return true;
        }
    }
    return false;  // filed already, by a look-up made while the model told others of the rows
}

// Rows a model has inserted but not yet told this index of: a look-up made by another receiver of
// the model's rowsInserted (a view making the row's delegate) must find them.
void NodeIndex::filePending()
{
    for (int i = 0; i < m_pending.size();) {
        const Pending p = m_pending.at(i);
        const QModelIndex parent = p.parent;
        if (p.parentValid && !parent.isValid()) {
            m_pending.remove(i);  // the parent went meanwhile
            continue;
        }
        if (p.model->rowCount(parent) < p.rowsBefore + (p.last - p.first + 1)) {
            ++i;  // not inserted yet: asked while the model announced the rows
            continue;
        }
        m_pending.remove(i);
        fileRows(p.model, parent, p.first, p.last);
    }
}

void NodeIndex::rebuild()
{
    forgetAll();
    m_stale = false;
    if (!m_root)
        return;
    watch(m_root, QModelIndex());
    fileRows(m_root, QModelIndex(), 0, m_root->rowCount() - 1);
}

void NodeIndex::forgetAll()
{
    for (const Source& s : qAsConst(m_sources)) {
        for (const auto& link : s.links)
            disconnect(link);
    }
    m_sources.clear();
    m_nodes.clear();
    m_pending.clear();
}

void NodeIndex::watch(QAbstractItemModel* m, const QModelIndex& owner)
{
    Source s;
    s.owner = owner;
    s.childRole = childRoleOf(m);
    // A change seen while the index is stale waits for the rebuild, which reads it anyway.
    s.links << connect(m, &QAbstractItemModel::rowsAboutToBeInserted, this,
                       [this, m](const QModelIndex& parent, int first, int last) {
                           if (!m_stale)
                               m_pending.append({m, parent, parent.isValid(), first, last, m->rowCount(parent)});
                       });
    s.links << connect(m, &QAbstractItemModel::rowsInserted, this, [this, m](const QModelIndex& parent, int first, int last) {
        if (!m_stale && takePending(m, first, last))
            fileRows(m, parent, first, last);
    });
    s.links << connect(m, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                       [this, m](const QModelIndex& parent, int first, int last) {
                           if (!m_stale)
                               unfileRows(m, parent, first, last);
                       });
    s.links << connect(m, &QAbstractItemModel::dataChanged, this,
                       [this, m](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles) {
                           if (!m_stale)
                               checkRows(m, topLeft, bottomRight, roles);
                       });
    s.links << connect(m, &QAbstractItemModel::modelReset, this, [this] { m_stale = true; });
    s.links << connect(m, &QObject::destroyed, this, [this] { m_stale = true; });
    m_sources.insert(m, s);
}

void NodeIndex::unwatch(QAbstractItemModel* m)
{
    const auto it = m_sources.find(m);
    if (it == m_sources.end())
        return;
    for (const auto& link : qAsConst(it->links))
        disconnect(link);
    m_sources.erase(it);
}

QAbstractItemModel* NodeIndex::childListOf(const QModelIndex& node, int childRole) const
{
    if (childRole == -1)
        return nullptr;
    QVariant child;
    if (childRole == LibraryChildRole) {
        const auto* list = dynamic_cast<const IKRVNTreeModel*>(node.model());
        child = list ? list->FindItemValue(node.row(), QString::fromLatin1(childModelRoleName())) : QVariant();
    } else {
        child = node.data(childRole);
    }
    return qobject_cast<QAbstractItemModel*>(child.value<QObject*>());
}

void NodeIndex::fileRows(QAbstractItemModel* m, const QModelIndex& parent, int first, int last)
{
    const auto source = m_sources.constFind(m);
    if (source == m_sources.cend())
        return;
    const int childRole = source->childRole;
    for (int row = first; row <= last; ++row)
        fileNode(m, m->index(row, 0, parent), childRole);
}

void NodeIndex::fileNode(QAbstractItemModel* m, const QModelIndex& node, int childRole)
{
    m_nodes[node.data(m_idRole).toString()].append(QPersistentModelIndex(node));
    const int rows = m->rowCount(node);
    for (int row = 0; row < rows; ++row)
        fileNode(m, m->index(row, 0, node), childRole);
    QAbstractItemModel* child = childListOf(node, childRole);
    if (child && !m_sources.contains(child)) {
        watch(child, node);
        fileRows(child, QModelIndex(), 0, child->rowCount() - 1);
    }
}

void NodeIndex::unfileRows(QAbstractItemModel* m, const QModelIndex& parent, int first, int last)
{
    const auto source = m_sources.constFind(m);
    if (source == m_sources.cend())
        return;
    const int childRole = source->childRole;
    for (int row = first; row <= last; ++row)
        unfileNode(m, m->index(row, 0, parent), childRole);
}

void NodeIndex::unfileNode(QAbstractItemModel* m, const QModelIndex& node, int childRole)
{
    const auto it = m_nodes.find(node.data(m_idRole).toString());
    if (it != m_nodes.end()) {
        it->erase(std::remove_if(it->begin(), it->end(), [&node](const QPersistentModelIndex& p) { return p == node; }),
                  it->end());
        if (it->isEmpty())
            m_nodes.erase(it);
    }
    const int rows = m->rowCount(node);
    for (int row = 0; row < rows; ++row)
        unfileNode(m, m->index(row, 0, node), childRole);
    QAbstractItemModel* child = childListOf(node, childRole);
    const auto source = child ? m_sources.constFind(child) : m_sources.cend();
    if (source != m_sources.cend() && source->owner == node) {
        unfileRows(child, QModelIndex(), 0, child->rowCount() - 1);
        unwatch(child);
    }
}

bool NodeIndex::ownsList(const QModelIndex& node) const
{
    return std::any_of(m_sources.cbegin(), m_sources.cend(), [&node](const Source& s) { return s.owner == node; });
}

bool NodeIndex::filedAt(const QString& id, const QModelIndex& node) const
{
    const auto it = m_nodes.constFind(id);
    return it != m_nodes.cend()
           && std::any_of(it->cbegin(), it->cend(), [&node](const QPersistentModelIndex& p) { return p == node; });
}

// A data change that may touch the id or the child list (a change naming no role may touch any):
// the rows still filed as they were need nothing; any other makes the next look-up rebuild.
void NodeIndex::checkRows(QAbstractItemModel* m, const QModelIndex& topLeft, const QModelIndex& bottomRight,
                          const QVector<int>& roles)
{
    const auto source = m_sources.constFind(m);
    if (source == m_sources.cend() || !topLeft.isValid() || !bottomRight.isValid())
        return;
    const int childRole = source->childRole;
    if (!roles.isEmpty() && !roles.contains(m_idRole) && (childRole == -1 || !roles.contains(childRole)))
        return;
    const QModelIndex parent = topLeft.parent();
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const QModelIndex node = m->index(row, 0, parent);
        if (!filedAt(node.data(m_idRole).toString(), node)) {
            m_stale = true;
            return;
        }
        if (childRole == -1)
            continue;
        QAbstractItemModel* child = childListOf(node, childRole);
        const auto owned = child ? m_sources.constFind(child) : m_sources.cend();
        if (child && (owned == m_sources.cend() || owned->owner != node)) {
            m_stale = true;  // a new child list
            return;
        }
        if (!child && ownsList(node)) {
            m_stale = true;  // the child list went
            return;
        }
    }
}
