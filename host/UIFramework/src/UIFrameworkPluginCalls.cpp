// Calls between plug-ins: a plug-in names another by its plug-in id and the host hands the call to
// Qt's meta-object system unchanged (no signatures built, no prefixes added, no arguments converted).
#include "UIFramework.h"

#include "LogModules.h"

#include <QMetaObject>
#include <QMutexLocker>

PluginBase* UIFramework::FindPlugin(const QString& pluginID) const
{
    // The lock only covers the look-up: the GUI thread changes the table under it, and a processor
    // running on the work thread may call in here.
    QMutexLocker lock(&pluginTableLock);
    const auto it = pluginInfoMap.constFind(pluginID);
    return it == pluginInfoMap.constEnd() ? nullptr : it.value()->plugin;
}

bool UIFramework::InvokePluginMethodRet(const QString& pluginID, const char* method, QGenericReturnArgument result,
                                        QGenericArgument val0, QGenericArgument val1, QGenericArgument val2,
                                        QGenericArgument val3, QGenericArgument val4, QGenericArgument val5,
                                        QGenericArgument val6, QGenericArgument val7, QGenericArgument val8,
                                        QGenericArgument val9)
{
    UIF_SCOPE("InvokePluginMethodRet");
    PluginBase* target = FindPlugin(pluginID);
    if (!target) {
        UIF_ERROR("%s, Plugin ID or Object ID not found!", "InvokePluginMethodRet");
        return false;
    }
    // Always direct: the return value is in the caller's variable when this returns, whichever thread
    // the target lives in.
    return QMetaObject::invokeMethod(target, method, Qt::DirectConnection, result, val0, val1, val2, val3, val4,
                                     val5, val6, val7, val8, val9);
}

bool UIFramework::InvokePluginMethod(const QString& pluginID, const char* method, Qt::ConnectionType type,
                                     QGenericArgument val0, QGenericArgument val1, QGenericArgument val2,
                                     QGenericArgument val3, QGenericArgument val4, QGenericArgument val5,
                                     QGenericArgument val6, QGenericArgument val7, QGenericArgument val8,
                                     QGenericArgument val9)
{
    UIF_SCOPE("InvokePluginMethod");
    PluginBase* target = FindPlugin(pluginID);
    if (!target) {
        UIF_ERROR("%s, Plugin ID or Object ID not found!", "InvokePluginMethod");
        return false;
    }
    return QMetaObject::invokeMethod(target, method, type, QGenericReturnArgument(), val0, val1, val2, val3, val4,
                                     val5, val6, val7, val8, val9);
}

bool UIFramework::ConnectPluginSignal(const QString& senderPluginID, const char* signal,
                                      const QString& receiverPluginID, const char* method, Qt::ConnectionType type)
{
    UIF_SCOPE("ConnectPluginSignal");
    PluginBase* sender = FindPlugin(senderPluginID);
    PluginBase* receiver = sender ? FindPlugin(receiverPluginID) : nullptr;
    if (!sender || !receiver) {
        UIF_ERROR("%s, Plugin ID not found!", "ConnectPluginSignal");
        return false;
    }
    // Whether Qt made the connection is the answer: a signal or member it cannot find (a missing code
    // prefix, a wrong signature) must not be reported to the plug-in as connected.
    return static_cast<bool>(QObject::connect(sender, signal, receiver, method, type));
}

bool UIFramework::DisconnectPluginSignal(const QString& senderPluginID, const char* signal,
                                         const QString& receiverPluginID)
{
    UIF_SCOPE("DisconnectPluginSignal");
    PluginBase* sender = FindPlugin(senderPluginID);
    PluginBase* receiver = sender ? FindPlugin(receiverPluginID) : nullptr;
    if (!sender || !receiver) {
        UIF_ERROR("%s, Plugin ID not found!", "DisconnectPluginSignal");
        return false;
    }
    // Every connection from that signal (or, with a null signal, from the sender) to the receiver; true
    // also when there was none.
    QObject::disconnect(sender, signal, receiver, nullptr);
    return true;
}
