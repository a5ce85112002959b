#pragma once
#include <QModelIndex>
#include <QString>
#include <QVariant>

#include "KRVNTreeModelGlobal.h"

// An item model over the library's lists (a tree made of them) that can read one field of a row's
// record without composing the record: a reader that wants one entry of the map data(index, role)
// answers asks here first. The lists themselves answer through KRVNTreeModel::ReadItemField.
class KRVNTREEMODEL_EXPORT IKRVNRecordFields
{
public:
    virtual ~IKRVNRecordFields();

    // True with the entry `key` of the map data(index, role) answers (invalid when the map lacks the
    // key) when it is read without composing the map; false when the caller must read data() itself.
    virtual bool ReadRecordField(const QModelIndex& index, int role, const QString& key, QVariant* value) const = 0;
};
