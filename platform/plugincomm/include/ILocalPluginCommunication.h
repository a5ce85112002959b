#pragma once
// The host's plug-in communication as a library sees it: a call of a named method of another plug-in,
// answered synchronously through a caller-owned return value.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class ILocalPluginCommunication {
public:
    // The first entry of the interface's table, as the host lays it out.
    // Calls `method` of the plug-in `pluginId`. `args` pairs each argument's type name with its value;
    // `returnValue` points to an object of the type named by `returnTypeName` and is written only when
    // the call succeeded. False when the plug-in or its method is not there or the call failed.
    virtual bool CallPluginMethod(const QString& pluginId, const QString& method, void* returnValue,
                                  const QString& returnTypeName, const QList<QPair<QString, QVariant>>& args) = 0;

    virtual ~ILocalPluginCommunication() = default;
};
