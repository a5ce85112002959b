#pragma once
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "KRVNTreeModelGlobal.h"

class KRVNTreeModel;
class KRVNTreeItem;

// Lives on a model's thread and carries out changes that other threads hand to it by blocking
// queued calls. Items travel as QVariant values of void*; ids as QString; rows as int.
class KRVNTREEMODEL_EXPORT KRVNTreeModelWorker : public QObject
{
    Q_OBJECT
public:
    explicit KRVNTreeModelWorker(KRVNTreeModel* model);

    // The item a hand-off value carries; null when the value holds no pointer.
    static KRVNTreeItem* ItemFromVariant(const QVariant& value);

public slots:
    void MoveRow(int sourceRowIndex, int destinationRowIndex);
    bool AppendItem(QVariant item);
    bool PrependItem(QVariant item);
    bool InsertItem(int row, QVariant item);
    bool AppendItemsList(QVariantList itemList);
    bool PrependItemsList(QVariantList itemList);
    bool ReplaceItemsList(QVariantList itemList);
    bool ReplaceItemsListEx(QVariantList itemList);
    void RemoveAll();
    bool RemoveOne(QString id);
    bool Remove(QStringList idList);
    bool Remove(int rowH, int rowT);

private:
    KRVNTreeModel* m_model;
};
