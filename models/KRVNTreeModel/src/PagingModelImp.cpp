#include "PagingModelImp.h"

#include <algorithm>
#include <limits>

PagingModelImp::PagingModelImp(KRVNTreeModel* source, unsigned int numPerPage)
    : KRVNTreeModel(nullptr, source ? source->roleNames() : QHash<int, QByteArray>(), JSOwnership | ItemsNotOwned,
                    {}, {}),
      m_source(source),
      // 0 rows per page would divide by zero: it means "everything on one page".
      m_numPerPage(numPerPage == 0 ? std::numeric_limits<unsigned int>::max() : numPerPage)
{
    setTotalPage(CalcTotalPage());
    m_lastRowCount = rowCount();
    if (!source)
        return;
    RelayResetAndLayoutOf(source);
    connect(source, &QAbstractItemModel::dataChanged, this, &PagingModelImp::SourceModelDataChangedHandler);
    connect(source, &QAbstractItemModel::rowsInserted, this, &PagingModelImp::SourceModelCountChangedHandler);
    connect(source, &QAbstractItemModel::rowsRemoved, this, &PagingModelImp::SourceModelCountChangedHandler);
}

// ---- page arithmetic ---------------------------------------------------------------------------

quint32 PagingModelImp::CalcSourceRow(int row) const
{
    // Unsigned 32-bit, as the page arithmetic is defined; on every page that exists it cannot wrap.
    return m_numPerPage * quint32(m_page) + quint32(row);
}

int PagingModelImp::CalcTotalPage() const
{
    if (!m_source)
        return 0;
    const quint32 n = quint32(m_source->rowCount());
    return int(n / m_numPerPage + (n % m_numPerPage != 0 ? 1 : 0));
}

int PagingModelImp::LastPage() const
{
    return m_totalPage > 0 ? m_totalPage - 1 : 0;
}

void PagingModelImp::setTotalPage(int totalPage)
{
    if (totalPage < 0 || totalPage == m_totalPage)
        return;
    m_totalPage = totalPage;
    emit totalPageChanged(m_totalPage);
}

int PagingModelImp::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_source)
        return 0;
    // The rows of the page that exist: a page the source no longer reaches (until the view moves
    // off it) shows none rather than rows that are not there.
    const quint64 n = quint64(m_source->rowCount());
    const quint64 first = quint64(m_numPerPage) * quint64(m_page);
    return first >= n ? 0 : int(std::min<quint64>(m_numPerPage, n - first));
}

// ---- reading -----------------------------------------------------------------------------------

QVariant PagingModelImp::data(const QModelIndex& index, int role) const
{
    if (!m_source || index.row() < 0 || index.row() >= rowCount())
        return QVariant();
    return m_source->FindItemValue(int(CalcSourceRow(index.row())), role);
}

KRVNTreeItem* PagingModelImp::ItemAt(int row) const
{
    // The row is not checked against the page: callers may read a row of a neighbouring page.
    return m_source ? m_source->ItemAt(int(CalcSourceRow(row))) : nullptr;
}

KRVNTreeItem* PagingModelImp::Lookup(const QString& id, bool includeChildModel) const
{
    return m_source ? m_source->Lookup(id, includeChildModel) : nullptr;
}

int PagingModelImp::FindItemRow(const QString& id) const
{
    if (!m_source)
        return -1;
    const int row = m_source->FindItemRow(id);
    return row < 0 ? -1 : int(quint32(row) % m_numPerPage);
}

// ---- changing the page -------------------------------------------------------------------------

void PagingModelImp::EmitPageChanged()
{
    const int n = rowCount();
    emit dataChanged(index(0), index(std::max(n - 1, 0)), {});
}

void PagingModelImp::ReconcileRowCount()
{
    const int n = rowCount();
    // The rows have already changed (they are read from the source): announced at once.
    if (n < m_lastRowCount) {
        beginRemoveRows(QModelIndex(), n, m_lastRowCount - 1);
        endRemoveRows();
    } else if (n > m_lastRowCount) {
        beginInsertRows(QModelIndex(), m_lastRowCount, n - 1);
        endInsertRows();
    }
    const bool changed = n != m_lastRowCount;
    m_lastRowCount = n;
    if (changed)
        emit rowCountChanged();
}

void PagingModelImp::setPage(int page)
{
    if (page == m_page || page < 0 || page > LastPage())
        return;
    m_page = page;
    emit pageChanged(m_page);
    EmitPageChanged();
    ReconcileRowCount();
}

int PagingModelImp::FollowPageCount()
{
    setTotalPage(CalcTotalPage());
    const int shown = m_page;
    if (shown > LastPage())
        setPage(LastPage());
    return shown;
}

// ---- following the source ----------------------------------------------------------------------

void PagingModelImp::SourceModelDataChangedHandler(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    if (!m_source || topLeft.row() < 0 || bottomRight.row() < topLeft.row())
        return;
    const quint64 first = quint64(m_numPerPage) * quint64(m_page);
    const quint64 last = first + m_numPerPage - 1;
    const quint64 from = std::max<quint64>(first, quint64(topLeft.row()));
    const quint64 to = std::min<quint64>(last, quint64(bottomRight.row()));
    if (from > to)
        return;  // no changed row on this page
    emit dataChanged(index(int(from - first)), index(int(to - first)), {});
}

void PagingModelImp::SourceModelCountChangedHandler(const QModelIndex&, int start, int)
{
    const int shown = FollowPageCount();
    // A change that begins on or before the page shown moves its rows.
    if (start >= 0 && quint32(start) / m_numPerPage <= quint32(shown))
        EmitPageChanged();
    ReconcileRowCount();
}

void PagingModelImp::SourceModelItemRemovedHandler(const QModelIndex&, int start, int)
{
    const int shown = FollowPageCount();
    m_lastRowCount = rowCount();
    if (start >= 0 && quint32(start) / m_numPerPage < quint32(shown)) {
        beginResetModel();
        endResetModel();
        emit rowCountChanged();
    }
}
