#pragma once
// A data source's records of one search page as the data-integration plug-in hands them out: the
// rows of a "record" model the page answers refill, read as the log plug-in's result list is
// (userRoles() in column order, getValue(row, field), invalid out of range).
#include "LogDataModel.h"

class IKRVNTreeModel;

class SiteRecordList : public LogDataModel
{
    Q_OBJECT
public:
    SiteRecordList(IKRVNTreeModel *rows, QObject *parent);
    IKRVNTreeModel *rows() const { return m_rows; }

private:
    IKRVNTreeModel *m_rows;
};
