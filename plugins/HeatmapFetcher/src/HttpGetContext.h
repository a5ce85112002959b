#pragma once
// The state of one GetAllData run, carried from each part's completion to the next. Deleted through
// the event loop of its thread once the run has reported (or has been abandoned).

#include <QObject>
#include <QStringList>
#include <QVariantMap>

class HttpGetContext : public QObject {
    Q_OBJECT
public:
    explicit HttpGetContext(QObject* parent = nullptr);

    QVariantMap results;  // part name to value, for the parts that succeeded
    QStringList pending;  // parts still to do, in the order they run
    bool success = true;  // false once a started part failed
};
