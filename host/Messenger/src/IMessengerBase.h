#pragma once
// The host's interface to the management server link.
//
// The host makes one messenger (MessengerFactory::CreateMessenger), owns it through a shared pointer
// and connects its signals. Operations are called on the GUI thread; their outcome arrives through
// the signals:
//   sendRequestResposed      every report of a request, also a failed one; several per request are
//                            possible, and exactly one of them has respData.finish true
//   subscribeEventResposed   the one report of a subscription (SID empty when it failed)
//   unsubscribeEventResposed the one report of an unsubscription
//   connecting / connected(status) / disconnected / error(socket error)
//   authenticationFail(reason) / authenticationTimeout
//   eventNotify / eventNotifyFromSubstation   every server event that parses
//   pluginObjectInitial / pluginObjectRelease part of the interface; this messenger emits neither

#include "FrameworkMessageParserCommon.h"

#include <QAbstractSocket>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class IMessengerBase : public QObject {
    Q_OBJECT
public:
    IMessengerBase() : QObject(nullptr) {}
    ~IMessengerBase() override {}

    virtual bool StartConnection(const QString& host, quint16 port, const QString& user, const QString& password,
                                 const QString& authType, bool secure, const QVariantMap& extra) = 0;
    virtual bool StopConnection() = 0;
    virtual bool SendRequest(const QString& senderPluginID, const QString& serverPluginID, const QString& requestName,
                             const QVariant& requestInfo, void* context, bool blockRequest, bool callByExVersion,
                             const QString& relayPath) = 0;
    virtual bool SubscribeEvent(const QString& senderPluginID, const QString& serverPluginID, const QString& sid,
                                const QString& eventType, bool callByExVersion) = 0;
    virtual bool UnsubscribeEvent(const QString& senderPluginID, const QString& sid) = 0;
    virtual QString getHashedPassword() const = 0;

signals:
    void sendRequestResposed(bool success, FrameworkMessageParserCommon::MessengerRespData respData);
    void subscribeEventResposed(bool success, QString senderPluginID, QString SID, bool callByExVersion);
    void unsubscribeEventResposed(bool success, QString senderPluginID, QString SID);
    void authenticationTimeout();
    void authenticationFail(const QVariant& extraInfo);
    void connected(const QVariant& extraInfo);
    void disconnected();
    void connecting();
    void error(QAbstractSocket::SocketError error);
    void eventNotify(FrameworkMessageParserCommon::EventNotifyData evtData);
    void eventNotifyFromSubstation(FrameworkMessageParserCommon::EventNotifyDataFromSubstation evtData);
    void pluginObjectInitial(QString pluginID);
    void pluginObjectRelease(QString pluginID);
};
