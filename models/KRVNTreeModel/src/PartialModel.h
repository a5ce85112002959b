#pragma once
#include <QAbstractListModel>
#include <QPointer>

#include "KRVNTreeModelGlobal.h"

class KRVNTreeModel;

// A window of at most `count` consecutive rows of a tree model, starting at its source row
// firstPartialModelRow. It holds no rows: every read goes through to the source.
class KRVNTREEMODEL_EXPORT PartialModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ GetPartialModelCount NOTIFY rowCountChanged)
public:
    PartialModel(KRVNTreeModel* source, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int GetPartialModelCount() const { return rowCount(); }
    Q_INVOKABLE QVariantMap get(int row) const;
    Q_INVOKABLE int FindItemRow(const QString& id) const;

    int GetFirstPartialModelRow() const { return m_firstRow; }
    void SetFirstPartialModelRow(int row);
    void SetPartialModelCount(int count);

signals:
    void rowCountChanged();

public slots:
    void SourceModelDataChangedHandler(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void SourceModelCountChangedHandler(const QModelIndex& parent, int start, int end);

private:
    // The window's row count from the present source state.
    int WindowRows() const;

    KRVNTreeModel* m_source;
    int m_firstRow = 0;
    int m_count = 0;
    // The row count views have been told about. Views must see the old count until a change is
    // announced, so the window answers this rather than recomputing from the source.
    int m_shownRows = 0;
};
