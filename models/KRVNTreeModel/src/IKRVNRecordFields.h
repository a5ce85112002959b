#pragma once
#include <QModelIndex>
#include <QObject>
#include <QString>
#include <QVariant>

#include "KRVNTreeModelGlobal.h"

// An item model over the library's lists (a tree made of them) that can read one field of a row's
// record without composing the record: a reader that wants one entry of the map data(index, role)
// answers asks here first. The library's lists answer too (KRVNTreeModel::ReadItemField); a reader
// that links no model library finds the interface with qobject_cast.
class KRVNTREEMODEL_EXPORT IKRVNRecordFields
{
public:
    virtual ~IKRVNRecordFields();

    // True with the entry `key` of the map data(index, role) answers (invalid when the map lacks the
    // key) when it is read without composing the map; false when the caller must read data() itself.
    virtual bool ReadRecordField(const QModelIndex& index, int role, const QString& key, QVariant* value) const = 0;
};

#define IKRVNRecordFields_iid "com.korvane.KRVNTreeModel.IKRVNRecordFields/1.0"
Q_DECLARE_INTERFACE(IKRVNRecordFields, IKRVNRecordFields_iid)
