#include "SiteRecordList.h"

#include "IKRVNTreeModel.h"

SiteRecordList::SiteRecordList(IKRVNTreeModel *rows, QObject *parent) : LogDataModel(rows, parent), m_rows(rows) {}
