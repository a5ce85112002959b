/*
 * Presents a movable run of a source model's rows as a flat list, translating row numbers by the
 * first row's offset in both directions. Reads add the offset and go to the source, while the
 * source's change signals have it subtracted before they are passed on. The slots and setters
 * share the first row, the configured count and the announced row count. That last one changes
 * only between the begin and end calls of an announcement, so the steps must stay in that order.
 */
#include "PartialModel.h"

#include <algorithm>

#include "KRVNTreeModel.h"

PartialModel::PartialModel(KRVNTreeModel* source, QObject* parent) : QAbstractListModel(parent), m_source(source)
{
    if (!source)
        return;
    // The source's reset and layout changes are the window's own; a reset is relayed as a whole
    // reset so that views re-read the (possibly different) window size.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this]() { beginResetModel(); });
    // The source has its new rows by now, so the count is taken afresh before the reset is closed.
    connect(source, &QAbstractItemModel::modelReset, this, [this]() {
        m_shownRows = WindowRows();
        endResetModel();
    });
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this,
            [this]() { emit layoutAboutToBeChanged(); });
    connect(source, &QAbstractItemModel::layoutChanged, this, [this]() { emit layoutChanged(); });
    connect(source, &QAbstractItemModel::dataChanged, this, &PartialModel::SourceModelDataChangedHandler);
    connect(source, &QAbstractItemModel::rowsInserted, this, &PartialModel::SourceModelCountChangedHandler);
    connect(source, &QAbstractItemModel::rowsRemoved, this, &PartialModel::SourceModelCountChangedHandler);
}

int PartialModel::WindowRows() const
{
    if (!m_source)
        return m_count;
    // With a count of 5 and 12 source rows, first row 10 gives min(5, 2) = 2. A first row of 14
    // would give -2, which the outer max turns into 0.
    return std::max(0, std::min(m_count, m_source->rowCount() - m_firstRow));
}

int PartialModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_shownRows;
}

QVariant PartialModel::data(const QModelIndex& index, int role) const
{
    if (!m_source || !index.isValid() || index.row() < 0 || index.row() >= m_shownRows)
        return QVariant();
    return m_source->FindItemValue(m_firstRow + index.row(), role);
}

QHash<int, QByteArray> PartialModel::roleNames() const
{
    return m_source ? m_source->roleNames() : QHash<int, QByteArray>();
}

QVariantMap PartialModel::get(int row) const
{
    return m_source ? m_source->get(m_firstRow + row) : QVariantMap();
}

int PartialModel::FindItemRow(const QString& id) const
{
    return m_source ? m_source->FindItemRow(id) : -1;
}

void PartialModel::SetFirstPartialModelRow(int row)
{
    if (!m_source || row == m_firstRow)
        return;
    const int oldRows = m_shownRows;
    const int sourceRows = m_source->rowCount();
    // The upper clamp must come before the lower one: an empty source gives -1 here, and the next
    // check lifts that to 0.
    if (row >= sourceRows)
        row = sourceRows - 1;
    if (row < 0)
        row = 0;
    m_firstRow = row;
    const int newRows = WindowRows();

    // Rows kept by the window show other source rows now. While rows are still to be removed the
    // views know the old count, so the changed range is that of the rows that stay.
    const int changed = std::min(oldRows, newRows);
    if (changed > 0)
        emit dataChanged(index(0), index(changed - 1), {});
    // Moving from row 0 to 9 with a count of 5 and 12 source rows leaves 3 rows, so window rows 3
    // to 4 are removed at the tail.
    if (newRows < oldRows) {
        beginRemoveRows(QModelIndex(), newRows, oldRows - 1);
        m_shownRows = newRows;
        endRemoveRows();
        emit rowCountChanged();
    } else if (newRows > oldRows) {
        beginInsertRows(QModelIndex(), oldRows, newRows - 1);
        m_shownRows = newRows;
        endInsertRows();
        emit rowCountChanged();
    }
}

void PartialModel::SetPartialModelCount(int count)
{
    if (m_shownRows > 0) {
        beginRemoveRows(QModelIndex(), 0, m_shownRows - 1);
        m_shownRows = 0;
        endRemoveRows();
    }
    if (count < 1) {
        m_count = 0;
        m_shownRows = WindowRows();
        return;
    }
    m_count = count;
    const int rows = WindowRows();
    if (rows > 0) {
        beginInsertRows(QModelIndex(), 0, rows - 1);
        m_shownRows = rows;
        endInsertRows();
    }
}

void PartialModel::SourceModelDataChangedHandler(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    const int f = topLeft.row();
    const int l = bottomRight.row();
    if (f >= m_firstRow + m_shownRows || l < m_firstRow || f > l)
        return;
    // The changed range is cut to the window and then shifted. For a window on source rows 3 to 7,
    // a change of rows 1 to 4 is announced as window rows 0 and 1.
    const int from = std::max(f, m_firstRow);
    const int to = std::min(l, m_firstRow + m_shownRows - 1);
    for (int r = from; r <= to; ++r) {
        const QModelIndex i = index(r - m_firstRow);
        emit dataChanged(i, i, {});
    }
}

void PartialModel::SourceModelCountChangedHandler(const QModelIndex& parent, int start, int end)
{
    Q_UNUSED(parent)
    Q_UNUSED(end)
    const int rows = WindowRows();
    // A change after the window's end leaves it alone; anything else shifts or resizes it.
    if (m_firstRow + rows < start && rows == m_shownRows)
        return;
    beginResetModel();
    m_shownRows = rows;
    endResetModel();
    emit rowCountChanged();
}
