#pragma once
#include <QPointer>

#include "KRVNTreeModel.h"

// One page of another tree model (its source): numPerPage rows from row page x numPerPage, read
// through to the source (the view holds no rows). Example, 25 source rows, 10 per page:
//     page 0: rows 0-9    page 1: rows 10-19    page 2: rows 20-24    totalPage 3
// numPerPage 0 is stored as 4294967295: every row is on page 0. A page change or a source change
// emits one dataChanged over the page and announces the difference in row count.
// Cost: a read is one multiplication and addition; a change is a few signals.
//
// Its count announcements follow the source's change (the rows are read from the source, so they
// have changed when the view hears of it). The source is held by a guarded pointer; once it is gone
// the view answers empty.
class KRVNTREEMODEL_EXPORT PagingModelImp : public KRVNTreeModel
{
    Q_OBJECT
public:
    PagingModelImp(KRVNTreeModel* source, unsigned int numPerPage);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    int FindItemRow(const QString& id) const override;

    int page() const override { return m_page; }
    void setPage(int page) override;
    int totalPage() const override { return m_totalPage; }

    unsigned int NumPerPage() const { return m_numPerPage; }
    quint32 CalcSourceRow(int row) const;
    int CalcTotalPage() const;
    int LastPage() const;
    bool IsLastPage() const { return m_page == LastPage(); }
    void setTotalPage(int totalPage);

public slots:
    void SourceModelDataChangedHandler(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void SourceModelCountChangedHandler(const QModelIndex& parent, int start, int end);
    void SourceModelItemRemovedHandler(const QModelIndex& parent, int start, int end);

protected:
    KRVNTreeItem* ItemAt(int row) const override;
    KRVNTreeItem* Lookup(const QString& id, bool includeChildModel) const override;

private:
    // Announces the difference between the row count views know and the present one.
    void ReconcileRowCount();
    // dataChanged over the whole page (row 0 alone when it is empty).
    void EmitPageChanged();
    // Takes a new page count and moves off a page that no longer exists; the page shown before.
    int FollowPageCount();

    QPointer<KRVNTreeModel> m_source;
    unsigned int m_numPerPage;
    int m_page = 0;
    int m_totalPage = 0;
    int m_lastRowCount = 0;
};
