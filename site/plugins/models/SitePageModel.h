#pragma once
// One page of a list model, as the search views page their results: `pageSize` rows from the
// first row of the page, read through to the source (the page holds no rows). Pages count from 1,
// as the page switcher shows them. Example, 120 source rows, 50 a page:
//     page 1: rows 0-49    page 2: rows 50-99    page 3: rows 100-119    totalPage 3
// A page past the last shows the last one; before the first, the first. When the source changes
// (a new search), the page shows its new rows from the same page, or the last one that still
// exists.
//
//   QML:  pageModel.setPageSize(50); pageModel.switchToPage(2); pageModel.sourceModel.rowCount()
//
// Cost: a read is one addition; any change of the source or of the page resets the view.
#include <QAbstractListModel>
#include <QPointer>

class SitePageModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QObject *sourceModel READ sourceModel CONSTANT)
    Q_PROPERTY(int page READ page NOTIFY pageChanged)
    Q_PROPERTY(int totalPage READ totalPage NOTIFY totalPageChanged)
    Q_PROPERTY(int pageSize READ pageSize NOTIFY pageSizeChanged)
public:
    SitePageModel(QAbstractItemModel *source, QObject *owner);

    QObject *sourceModel() const { return m_source.data(); }
    int page() const { return m_page; }
    int totalPage() const;
    int pageSize() const { return m_pageSize; }

    // At least one row a page.
    Q_INVOKABLE void setPageSize(int size);
    Q_INVOKABLE void switchToPage(int page);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void pageChanged();
    void totalPageChanged();
    void pageSizeChanged();

private:
    // Shows `page` (kept within the pages there are) after any change.
    void show(int page);

    QPointer<QAbstractItemModel> m_source;
    int m_pageSize = 50;
    int m_page = 1;
    int m_shownTotal = 0;
};
