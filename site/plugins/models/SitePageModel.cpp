#include "SitePageModel.h"

SitePageModel::SitePageModel(QAbstractItemModel *source, QObject *owner) : QAbstractListModel(owner), m_source(source)
{
    if (source) {
        const auto changed = [this] { show(m_page); };
        connect(source, &QAbstractItemModel::modelReset, this, changed);
        connect(source, &QAbstractItemModel::rowsInserted, this, changed);
        connect(source, &QAbstractItemModel::rowsRemoved, this, changed);
        connect(source, &QAbstractItemModel::rowsMoved, this, changed);
        connect(source, &QAbstractItemModel::layoutChanged, this, changed);
        connect(source, &QAbstractItemModel::dataChanged, this, changed);
        connect(source, &QObject::destroyed, this, changed);
    }
    m_shownTotal = totalPage();
}

int SitePageModel::totalPage() const
{
    const int rows = m_source ? m_source->rowCount() : 0;
    return (rows + m_pageSize - 1) / m_pageSize;
}

void SitePageModel::setPageSize(int size)
{
    size = qMax(1, size);
    if (size == m_pageSize)
        return;
    m_pageSize = size;
    emit pageSizeChanged();
    show(m_page);
}

void SitePageModel::switchToPage(int page)
{
    show(page);
}

void SitePageModel::show(int page)
{
    const int total = totalPage();
    page = qBound(1, page, qMax(1, total));
    beginResetModel();
    const bool pageMoved = page != m_page;
    m_page = page;
    endResetModel();
    if (pageMoved)
        emit pageChanged();
    if (total != m_shownTotal) {
        m_shownTotal = total;
        emit totalPageChanged();
    }
}

int SitePageModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_source)
        return 0;
    const int first = (m_page - 1) * m_pageSize;
    return qBound(0, m_source->rowCount() - first, m_pageSize);
}

QVariant SitePageModel::data(const QModelIndex &index, int role) const
{
    if (!m_source || !index.isValid() || index.row() >= rowCount())
        return QVariant();
    return m_source->data(m_source->index((m_page - 1) * m_pageSize + index.row(), 0), role);
}

QHash<int, QByteArray> SitePageModel::roleNames() const
{
    return m_source ? m_source->roleNames() : QHash<int, QByteArray>();
}
