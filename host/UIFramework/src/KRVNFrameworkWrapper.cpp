#include "KRVNFrameworkWrapper.h"

#include "LogModules.h"

bool KRVNFrameworkWrapper::SendCmd(void*, const QString&, const QString&, const QVariant&, void*, bool,
                                   const QString&)
{
    UIF_SCOPE("SendCmd");
    return false;
}

bool KRVNFrameworkWrapper::SendCmdEx(void*, const QString&, void*, const QString&, const QVariant&, void*)
{
    UIF_SCOPE("SendCmdEx");
    return false;
}

bool KRVNFrameworkWrapper::SubscribeEvtEx(void*, const QString&, void*, const QString&)
{
    UIF_SCOPE("SubscribeEvtEx");
    return false;
}

bool KRVNFrameworkWrapper::InvokePluginMthRet(void*, const QString&, const char*, QGenericReturnArgument,
                                              QGenericArgument, QGenericArgument, QGenericArgument,
                                              QGenericArgument, QGenericArgument, QGenericArgument,
                                              QGenericArgument, QGenericArgument, QGenericArgument,
                                              QGenericArgument)
{
    UIF_SCOPE("InvokePluginMthRet");
    return false;
}

bool KRVNFrameworkWrapper::InvokePluginMth(void*, const QString&, const char*, Qt::ConnectionType,
                                           QGenericArgument, QGenericArgument, QGenericArgument,
                                           QGenericArgument, QGenericArgument, QGenericArgument,
                                           QGenericArgument, QGenericArgument, QGenericArgument,
                                           QGenericArgument)
{
    UIF_SCOPE("InvokePluginMth");
    return false;
}

bool KRVNFrameworkWrapper::ConnPluginSig(void*, const QString&, const char*, const QString&, const char*,
                                         Qt::ConnectionType)
{
    UIF_SCOPE("ConnPluginSig");
    return false;
}

bool KRVNFrameworkWrapper::DisconnPluginSig(void*, const QString&, const char*, const QString&)
{
    UIF_SCOPE("DisconnPluginSig");
    return false;
}

bool KRVNFrameworkWrapper::GetMessengerInfo(void*, QString*, unsigned long*, QString*, QString*, QString*)
{
    UIF_SCOPE("GetMessengerInfo");
    return false;
}

bool KRVNFrameworkWrapper::IsStandalone(void*) const
{
    UIF_SCOPE("IsStandalone");
    return false;
}

bool KRVNFrameworkWrapper::StartMessengerBlock(void*, QString, unsigned short, QString, QString, QString) const
{
    UIF_SCOPE("StartMessengerBlock");
    return false;
}
