/*
 * Forwards each slot to the model method of the same name, first turning variants back into item
 * pointers. Single items go through ItemFromVariant, and lists through ItemsFromList, which
 * applies it to each element. With a null model the slots change nothing, and those with a result
 * return false.
 */
#include "KRVNTreeModelWorker.h"

#include "KRVNTreeModel.h"

namespace {
// Keeps length and order: an element without a pointer becomes a null entry, so three values with
// a bad second give item, null, item.
QList<KRVNTreeItem*> ItemsFromList(const QVariantList& list)
{
    QList<KRVNTreeItem*> items;
    items.reserve(list.size());
    for (const QVariant& v : list)
        items.append(KRVNTreeModelWorker::ItemFromVariant(v));
    return items;
}
}  // namespace

// Without a QObject parent, no parent deletes the worker; m_model is a plain pointer, so the model
// must outlive every call.
KRVNTreeModelWorker::KRVNTreeModelWorker(KRVNTreeModel* model) : QObject(nullptr), m_model(model) {}

KRVNTreeItem* KRVNTreeModelWorker::ItemFromVariant(const QVariant& value)
{
    // The cast back from void* is valid only if the sender stored a KRVNTreeItem pointer, not one
    // to another base.
    if (value.userType() == QMetaType::VoidStar)
        return static_cast<KRVNTreeItem*>(value.value<void*>());
    // convert() changes the variant in place, so it needs a copy of the const argument.
    QVariant copy = value;
    if (!copy.isValid() || !copy.convert(QMetaType::VoidStar))
        return nullptr;
    return static_cast<KRVNTreeItem*>(copy.value<void*>());
}

void KRVNTreeModelWorker::MoveRow(int sourceRowIndex, int destinationRowIndex)
{
    if (m_model)
        m_model->MoveRow(sourceRowIndex, destinationRowIndex);
}

bool KRVNTreeModelWorker::AppendItem(QVariant item)
{
    return m_model ? m_model->AppendItem(ItemFromVariant(item)) : false;
}

bool KRVNTreeModelWorker::PrependItem(QVariant item)
{
    return m_model ? m_model->PrependItem(ItemFromVariant(item)) : false;
}

bool KRVNTreeModelWorker::InsertItem(int row, QVariant item)
{
    return m_model ? m_model->InsertItem(row, ItemFromVariant(item)) : false;
}

bool KRVNTreeModelWorker::AppendItemsList(QVariantList itemList)
{
    return m_model ? m_model->AppendItemsList(ItemsFromList(itemList)) : false;
}

bool KRVNTreeModelWorker::PrependItemsList(QVariantList itemList)
{
    return m_model ? m_model->PrependItemsList(ItemsFromList(itemList)) : false;
}

bool KRVNTreeModelWorker::ReplaceItemsList(QVariantList itemList)
{
    return m_model ? m_model->ReplaceItemsList(ItemsFromList(itemList)) : false;
}

bool KRVNTreeModelWorker::ReplaceItemsListEx(QVariantList itemList)
{
    return m_model ? m_model->ReplaceItemsListEx(ItemsFromList(itemList)) : false;
}

void KRVNTreeModelWorker::RemoveAll()
{
    if (m_model)
        m_model->RemoveAll();
}

bool KRVNTreeModelWorker::RemoveOne(QString id)
{
    return m_model ? m_model->RemoveOne(id) : false;
}

bool KRVNTreeModelWorker::Remove(QStringList idList)
{
    return m_model ? m_model->Remove(idList) : false;
}

// The row bounds pass through unchecked; the model's Remove decides what they mean.
bool KRVNTreeModelWorker::Remove(int rowH, int rowT)
{
    return m_model ? m_model->Remove(rowH, rowT) : false;
}
