#pragma once
// The messenger over the Tessaline WebSocket transport.
//
// Each command carries a heap MessengerRespData record as the transport's context. The record
// belongs to the exchange: it is freed when the transport refuses the command, after the one report
// of a subscription or unsubscription, and after the report of a request that has finish set. What
// the signals carry is always a copy. Log records go to the module "UIFramework".

#include "IMessengerBase.h"

#include <QSharedPointer>

class Tessaline;

class PluginServerTessaline : public IMessengerBase {
    Q_OBJECT
public:
    // Throws when the transport cannot be made.
    explicit PluginServerTessaline(bool ignoreSslErrors);
    ~PluginServerTessaline() override;

    bool StartConnection(const QString& host, quint16 port, const QString& user, const QString& password,
                         const QString& authType, bool secure, const QVariantMap& extra) override;
    bool StopConnection() override;
    bool SendRequest(const QString& senderPluginID, const QString& serverPluginID, const QString& requestName,
                     const QVariant& requestInfo, void* context, bool blockRequest, bool callByExVersion,
                     const QString& relayPath) override;
    bool SubscribeEvent(const QString& senderPluginID, const QString& serverPluginID, const QString& sid,
                        const QString& eventType, bool callByExVersion) override;
    bool UnsubscribeEvent(const QString& senderPluginID, const QString& sid) override;
    QString getHashedPassword() const override;

    // Every command is sent with this time-out.
    static constexpr int CommandTimeoutMs = 60000;

protected slots:
    void HandleSendCommandResponsed(bool success, bool finish, const QString& cmdName, const QString& respData,
                                    void* pvContext);
    void HandleEventComming(const QString& eventName, const QString& eventData);

protected:
    void HandleSendRequestResponsed(bool success, bool finish, const QString& respData,
                                    FrameworkMessageParserCommon::MessengerRespData* record);
    void HandleSubscribeEventResponsed(bool success, const QString& respData,
                                       FrameworkMessageParserCommon::MessengerRespData* record);
    void HandleUnsubscribeEventResponsed(bool success, const QString& respData,
                                         FrameworkMessageParserCommon::MessengerRespData* record);
    void HandleEvent(const QString& eventData);
    void HandleEventFromSubstation(const QString& eventData);

    QSharedPointer<Tessaline> transport;
};
