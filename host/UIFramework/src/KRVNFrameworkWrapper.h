#pragma once
// The host's call surface for plug-ins: one instance, owned by main() and lent to every plug-in.
//
// The operations are wired to the host with the server link (requests, subscriptions, calls between
// plug-ins); until then each one writes its Enter/Leave pair and refuses with false.

#include "Ambrevel"

class KRVNFrameworkWrapper : public FrameworkWrapperBase {
public:
    KRVNFrameworkWrapper() = default;
    ~KRVNFrameworkWrapper() override = default;

    bool SendCmd(void* host, const QString& pluginID, const QString& requestName, const QVariant& requestInfo,
                 void* context, bool blockRequest, const QString& relayPath) override;
    bool SendCmdEx(void* host, const QString& pluginID, void* config, const QString& requestName,
                   const QVariant& requestInfo, void* context) override;
    bool SubscribeEvtEx(void* host, const QString& pluginID, void* config, const QString& eventType) override;
    bool InvokePluginMthRet(void* host, const QString& pluginID, const char* method, QGenericReturnArgument result,
                            QGenericArgument val0, QGenericArgument val1, QGenericArgument val2,
                            QGenericArgument val3, QGenericArgument val4, QGenericArgument val5,
                            QGenericArgument val6, QGenericArgument val7, QGenericArgument val8,
                            QGenericArgument val9) override;
    bool InvokePluginMth(void* host, const QString& pluginID, const char* method, Qt::ConnectionType type,
                         QGenericArgument val0, QGenericArgument val1, QGenericArgument val2,
                         QGenericArgument val3, QGenericArgument val4, QGenericArgument val5,
                         QGenericArgument val6, QGenericArgument val7, QGenericArgument val8,
                         QGenericArgument val9) override;
    bool ConnPluginSig(void* host, const QString& senderPluginID, const char* signal,
                       const QString& receiverPluginID, const char* method, Qt::ConnectionType type) override;
    bool DisconnPluginSig(void* host, const QString& senderPluginID, const char* signal,
                          const QString& receiverPluginID) override;
    bool GetMessengerInfo(void* host, QString* serverHost, unsigned long* port, QString* username,
                          QString* password, QString* authType) override;
    bool IsStandalone(void* host) const override;
    bool StartMessengerBlock(void* host, QString serverHost, unsigned short port, QString username,
                             QString password, QString authType) const override;
};
