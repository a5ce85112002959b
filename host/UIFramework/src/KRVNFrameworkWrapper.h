#pragma once
// The host's call surface for plug-ins: one instance, owned by main() and lent to every plug-in.
//
// Every operation takes the host handle the host gave the plug-in (the UIFramework object itself),
// forwards to the host object's operation of the same purpose and returns its answer; a null handle
// gives false. StartMessengerBlock alone has logic of its own: it turns the asynchronous sign-in
// into a blocking call.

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
    // Starts the sign-in and waits in a nested event loop for its outcome: true once the host reports
    // the connection. GUI thread only. False at once when the attempt cannot start; false when sign-in
    // is refused, the socket fails, the link drops, or no outcome comes within the wait limit (the
    // abandoned attempt is then stopped).
    bool StartMessengerBlock(void* host, QString serverHost, unsigned short port, QString username,
                             QString password, QString authType) const override;

    // The longest StartMessengerBlock waits: the transport's sign-in time-out plus time to open the
    // socket. Tests shorten it; 0 or less restores the default.
    static int StartMessengerBlockWaitMs();
    static void SetStartMessengerBlockWaitMs(int ms);
};
