#include "FilteredTopologyTree.h"

#include <QCollator>
#include <QJSValue>
#include <algorithm>
#include <numeric>
#include <QQmlEngine>

#include "IKRVNTreeModel.h"

// One listed level: a filtered view and, per row, the level under it (null for a row without a
// child model).
struct FilteredTopologyTree::Level
{
    IKRVNTreeModel *list = nullptr;
    Level *parent = nullptr;
    int parentRow = -1;
    // per shown row: the list's row (name order after sortModel(), else the list's) and the level
    // under it
    std::vector<int> rows;
    std::vector<Level *> children;
};

FilteredTopologyTree::FilteredTopologyTree(IKRVNTreeModel *source, QObject *parent)
    : QAbstractItemModel(parent), m_source(source), m_sourceList(source)
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    rebuild();
}

FilteredTopologyTree::~FilteredTopologyTree()
{
    retire();
}

QVariantList FilteredTopologyTree::ruleDocument(const QVariant &rules)
{
    const QVariant plain = rules.canConvert<QJSValue>() ? rules.value<QJSValue>().toVariant() : rules;
    QVariantList out;
    for (const QVariant &v : plain.toList()) {
        const QVariantMap entry = v.toMap();
        const QString role = entry.value(QStringLiteral("role")).toString();
        if (role.isEmpty())
            continue;
        const QVariant value = entry.value(QStringLiteral("value"));
        const bool text = value.type() == QVariant::String;
        out.append(QVariantMap{{QStringLiteral("RoleName"), role},
                               {QStringLiteral("Rule"), int(text ? IKRVNTreeModel::InsensitiveSubStr : IKRVNTreeModel::Eq)},
                               {QStringLiteral("Value"), value}});
    }
    return out;
}

void FilteredTopologyTree::setFilter(const QVariant &rules)
{
    const QVariantList doc = ruleDocument(rules);
    if (doc == m_rules)
        return;
    m_rules = doc;
    m_newRules = true;
    rebuild();
}

void FilteredTopologyTree::sortModel()
{
    m_sorted = true;
    rebuild();
}

void FilteredTopologyTree::retire()
{
    for (auto &level : m_levels) {
        if (QObject *list = level->list) {
            disconnect(list, nullptr, this, nullptr);
            list->deleteLater();
        }
    }
    m_levels.clear();
    m_top = nullptr;
}

void FilteredTopologyTree::watch(Level *level)
{
    connect(level->list, &QAbstractItemModel::rowsInserted, this, &FilteredTopologyTree::levelChanged);
    connect(level->list, &QAbstractItemModel::rowsRemoved, this, &FilteredTopologyTree::levelChanged);
    connect(level->list, &QAbstractItemModel::rowsMoved, this, &FilteredTopologyTree::levelChanged);
    connect(level->list, &QAbstractItemModel::modelReset, this, &FilteredTopologyTree::levelChanged);
    connect(level->list, &QAbstractItemModel::layoutChanged, this, &FilteredTopologyTree::levelChanged);
    connect(level->list, &QAbstractItemModel::dataChanged, this, &FilteredTopologyTree::levelDataChanged);
}

void FilteredTopologyTree::build(Level *level)
{
    IKRVNTreeModel *list = level->list;
    const int n = list->rowCount();
    level->rows.resize(size_t(n));
    std::iota(level->rows.begin(), level->rows.end(), 0);
    if (m_sorted) {
        // Natural name order ("Station 2" before "Station 10"), the list's order among equal names.
        QCollator collator;
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        QStringList names;
        for (int row = 0; row < n; ++row)
            names << list->FindItemValue(row, QStringLiteral("nameRole")).toString();
        std::stable_sort(level->rows.begin(), level->rows.end(),
                         [&](int a, int b) { return collator.compare(names.at(a), names.at(b)) < 0; });
    }
    level->children.assign(size_t(n), nullptr);
    for (int row = 0; row < n; ++row) {
        // The row's child model seen through a filtered view with this view's rules.
        const int listRow = level->rows[size_t(row)];
        IKRVNTreeModel *child = dynamic_cast<IKRVNTreeModel *>(qvariant_cast<QObject *>(list->FindItemValue(listRow, QStringLiteral("childModelRole"))));
        if (!child)
            continue;
        child->setParent(this);
        QQmlEngine::setObjectOwnership(child, QQmlEngine::CppOwnership);
        m_levels.push_back(std::make_unique<Level>());
        Level *under = m_levels.back().get();
        under->list = child;
        under->parent = level;
        under->parentRow = row;
        level->children[size_t(row)] = under;
        build(under);
    }
    watch(level);
}

void FilteredTopologyTree::rebuild()
{
    m_rebuildQueued = false;
    beginResetModel();
    m_rebuilding = true;
    // The top view is kept (its rules are changed in place); only the levels under it go.
    IKRVNTreeModel *top = m_top ? m_top->list : nullptr;
    if (top)
        disconnect(top, nullptr, this, nullptr);
    for (auto &level : m_levels) {
        if (level.get() != m_top && level->list) {
            disconnect(level->list, nullptr, this, nullptr);
            level->list->deleteLater();
        }
    }
    m_levels.clear();
    m_top = nullptr;
    if (top && m_newRules)
        top->UpdateFilterRules(m_rules, false);
    m_newRules = false;
    if (!top && m_source)
        top = dynamic_cast<IKRVNTreeModel *>(m_sourceList->GetFilterModel(m_rules, false, IKRVNTreeModel::POS_TAIL));
    if (top) {
        top->setParent(this);
        QQmlEngine::setObjectOwnership(top, QQmlEngine::CppOwnership);
        m_levels.push_back(std::make_unique<Level>());
        m_top = m_levels.back().get();
        m_top->list = top;
        m_childRole = top->roleNames().key("childModelRole", -1);
        build(m_top);
    }
    m_rebuilding = false;
    endResetModel();
}

void FilteredTopologyTree::levelChanged()
{
    if (m_rebuilding || m_rebuildQueued)
        return;
    m_rebuildQueued = true;
    // A list of this tree told it about rows that came or went: the levels are made again, on a
    // later turn, so that the list telling it is not deleted while it tells.
    QMetaObject::invokeMethod(this, &FilteredTopologyTree::rebuild, Qt::QueuedConnection);
}

void FilteredTopologyTree::levelDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (m_rebuilding)
        return;
    for (auto &level : m_levels) {
        if (level->list != sender())
            continue;
        const int last = qMin(bottomRight.row(), int(level->children.size()) - 1);
        if (topLeft.row() > last)
            return;
        // in name order the changed rows may stand anywhere: the whole level is told
        if (m_sorted)
            emit dataChanged(createIndex(0, 0, level.get()), createIndex(int(level->rows.size()) - 1, 0, level.get()));
        else
            emit dataChanged(createIndex(topLeft.row(), 0, level.get()), createIndex(last, 0, level.get()));
        return;
    }
}

FilteredTopologyTree::Level *FilteredTopologyTree::levelOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Level *>(index.internalPointer()) : nullptr;
}

FilteredTopologyTree::Level *FilteredTopologyTree::childLevel(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_top;
    Level *level = levelOf(parent);
    if (!level || parent.row() < 0 || size_t(parent.row()) >= level->children.size())
        return nullptr;
    return level->children[size_t(parent.row())];
}

QModelIndex FilteredTopologyTree::index(int row, int column, const QModelIndex &parent) const
{
    Level *level = childLevel(parent);
    if (!level || column != 0 || row < 0 || size_t(row) >= level->children.size())
        return QModelIndex();
    return createIndex(row, column, level);
}

QModelIndex FilteredTopologyTree::parent(const QModelIndex &child) const
{
    Level *level = levelOf(child);
    if (!level || !level->parent)
        return QModelIndex();
    return createIndex(level->parentRow, 0, level->parent);
}

int FilteredTopologyTree::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    Level *level = childLevel(parent);
    return level ? int(level->children.size()) : 0;
}

int FilteredTopologyTree::columnCount(const QModelIndex &) const
{
    return 1;
}

bool FilteredTopologyTree::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant FilteredTopologyTree::data(const QModelIndex &index, int role) const
{
    Level *level = levelOf(index);
    if (!level || !level->list || index.row() >= int(level->children.size()))
        return QVariant();
    // a child model's view is not handed out (each read would make one): the tree shows it under the row
    if (role == m_childRole)
        return QVariant();
    return level->list->data(level->list->index(level->rows[size_t(index.row())], 0), role);
}

QHash<int, QByteArray> FilteredTopologyTree::roleNames() const
{
    if (m_top && m_top->list)
        return m_top->list->roleNames();
    return m_sourceList && m_source ? m_sourceList->roleNames() : QHash<int, QByteArray>();
}
