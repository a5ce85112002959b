#include "PluginServerTessaline.h"

#include "FrameworkMessageParser.h"
#include "LogModules.h"
#include "Tessaline.h"

#include <new>
#include <stdexcept>

using namespace FrameworkMessageParserCommon;

PluginServerTessaline::PluginServerTessaline(bool ignoreSslErrors)
{
    UIF_SCOPE("PluginServerTessaline");
    try {
        transport.reset(new Tessaline(false, ignoreSslErrors));
    } catch (...) {
        UIF_ERROR("%s, new Tessaline failed", "PluginServerTessaline");
        throw;
    }
    // By name, as the transport's own signals are declared.
    connect(transport.data(), SIGNAL(sendCommandResponsed(bool, bool, const QString&, const QString&, void*)), this,
            SLOT(HandleSendCommandResponsed(bool, bool, const QString&, const QString&, void*)));
    connect(transport.data(), SIGNAL(eventComming(const QString&, const QString&)), this,
            SLOT(HandleEventComming(const QString&, const QString&)));
    connect(transport.data(), SIGNAL(connected(const QVariant&)), this, SIGNAL(connected(const QVariant&)));
    connect(transport.data(), SIGNAL(disconnected()), this, SIGNAL(disconnected()));
    connect(transport.data(), SIGNAL(connecting()), this, SIGNAL(connecting()));
    connect(transport.data(), SIGNAL(authenticationTimeout()), this, SIGNAL(authenticationTimeout()));
    connect(transport.data(), SIGNAL(authenticationFail(const QVariant&)), this,
            SIGNAL(authenticationFail(const QVariant&)));
    connect(transport.data(), SIGNAL(error(QAbstractSocket::SocketError)), this,
            SIGNAL(error(QAbstractSocket::SocketError)));
    // The transport's diagnostics: why a link ended, frames it dropped. A server can send bad frames
    // as fast as it likes, so these records are rate-limited.
    connect(transport.data(), &Tessaline::linkProblem, this, [](const QString& text) {
        UIF_ERROR_LIMITED("%s, %s", "PluginServerTessaline", text.toLocal8Bit().constData());
    });
    connect(transport.data(), &Tessaline::frameProblem, this, [](const QString& text) {
        UIF_ERROR_LIMITED("%s, %s", "PluginServerTessaline", text.toLocal8Bit().constData());
    });
    transport->registerEvent(PluginEvents);
    transport->registerEvent(PluginEventsByRelay);
}

PluginServerTessaline::~PluginServerTessaline()
{
    UIF_SCOPE("~PluginServerTessaline");
    if (transport) {
        transport->unregisterEvent(PluginEvents);
        transport->unregisterEvent(PluginEventsByRelay);
    }
    transport.reset();
}

bool PluginServerTessaline::StartConnection(const QString& host, quint16 port, const QString& user,
                                            const QString& password, const QString& authType, bool secure,
                                            const QVariantMap& extra)
{
    UIF_SCOPE("StartConnection");
    if (!transport) {
        UIF_ERROR("%s, Tessaline object is null", "StartConnection");
        return false;
    }
    QVariantMap login;
    login.insert(QStringLiteral("user"), user);
    login.insert(QStringLiteral("password"), password);
    login.insert(QStringLiteral("authType"), authType);
    login.insert(QStringLiteral("passwordHashed"), extra.value(QStringLiteral("passwordHashed")).toBool());
    transport->setLoginInfo(login);
    return transport->connectToServer(host, PluginServerPath, port, secure, QString());
}

bool PluginServerTessaline::StopConnection()
{
    UIF_SCOPE("StopConnection");
    if (!transport) {
        UIF_ERROR("%s, Tessaline object is null", "StopConnection");
        return false;
    }
    transport->disconnectFromServer();
    return true;
}

bool PluginServerTessaline::SendRequest(const QString& senderPluginID, const QString& serverPluginID,
                                        const QString& requestName, const QVariant& requestInfo, void* context,
                                        bool blockRequest, bool callByExVersion, const QString& relayPath)
{
    UIF_SCOPE("SendRequest");
    if (!transport) {
        UIF_ERROR("%s, Tessaline object or message creator is null", "SendRequest");
        return false;
    }
    QString message;
    if (!FrameworkMessageParser::ComposeDoRequest(serverPluginID, requestName, requestInfo, blockRequest, message)) {
        UIF_ERROR("%s, ComposeDoRequest failed", "SendRequest");
        return false;
    }
    MessengerRespData* record = new (std::nothrow) MessengerRespData;
    if (!record) {
        UIF_ERROR("%s, new ConfigPluginServer failed", "SendRequest");
        return false;
    }
    record->blockRequest = blockRequest;
    record->callByExVersion = callByExVersion;
    record->senderPluginID = senderPluginID;
    record->requestName = requestName;
    record->requestResInfo = QVariant();
    record->relayPath = relayPath;
    record->context = context;
    if (callByExVersion) {
        ConfigPluginServer* config = new (std::nothrow) ConfigPluginServer(serverPluginID, QString(), blockRequest);
        if (!config) {
            UIF_ERROR("%s, new ConfigPluginServer failed", "SendRequest");
            delete record;
            return false;
        }
        record->config.reset(config);
    }
    if (!transport->sendCommand(PluginRequest, message, record, relayPath, CommandTimeoutMs)) {
        UIF_ERROR("Send command failed");
        delete record;
        return false;
    }
    return true;
}

bool PluginServerTessaline::SubscribeEvent(const QString& senderPluginID, const QString& serverPluginID,
                                           const QString& sid, const QString& eventType, bool callByExVersion)
{
    UIF_SCOPE("SubscribeEvent");
    if (!transport) {
        UIF_ERROR("%s, Tessaline object or message creator is null", "SubscribeEvent");
        return false;
    }
    QString message;
    if (!FrameworkMessageParser::ComposeSubscribeEvent(serverPluginID, sid, eventType, QVariant(), message)) {
        UIF_ERROR("%s, ComposeSubscribeEvent failed", "SubscribeEvent");
        return false;
    }
    MessengerRespData* record = new (std::nothrow) MessengerRespData;
    if (!record) {
        UIF_ERROR("%s, new MessengerRespData failed", "SubscribeEvent");
        return false;
    }
    record->senderPluginID = senderPluginID;
    record->callByExVersion = callByExVersion;
    if (!transport->sendCommand(PluginSubscribeEventBlock, message, record, QString(), CommandTimeoutMs)) {
        UIF_ERROR("Send command failed");
        delete record;
        return false;
    }
    return true;
}

bool PluginServerTessaline::UnsubscribeEvent(const QString& senderPluginID, const QString& sid)
{
    UIF_SCOPE("UnsubscribeEvent");
    if (!transport) {
        UIF_ERROR("%s, Tessaline object or message creator is null", "UnsubscribeEvent");
        return false;
    }
    QString message;
    if (!FrameworkMessageParser::ComposeUnsubscribeEvent(sid, QVariant(), message)) {
        UIF_ERROR("%s, ComposeUnsubscribeEvent failed", "UnsubscribeEvent");
        return false;
    }
    MessengerRespData* record = new (std::nothrow) MessengerRespData;
    if (!record) {
        UIF_ERROR("%s, new MessengerRespData failed", "UnsubscribeEvent");
        return false;
    }
    record->senderPluginID = senderPluginID;
    if (!transport->sendCommand(PluginUnsubscribeEventBlock, message, record, QString(), CommandTimeoutMs)) {
        UIF_ERROR("Send command failed");
        delete record;
        return false;
    }
    return true;
}

QString PluginServerTessaline::getHashedPassword() const
{
    return transport->hashedPassword();
}

void PluginServerTessaline::HandleSendCommandResponsed(bool success, bool finish, const QString& cmdName,
                                                       const QString& respData, void* pvContext)
{
    UIF_SCOPE("HandleSendCommandResponsed");
    auto* record = static_cast<MessengerRespData*>(pvContext);
    if (cmdName == PluginRequest)
        HandleSendRequestResponsed(success, finish, respData, record);
    else if (cmdName == PluginSubscribeEventBlock)
        HandleSubscribeEventResponsed(success, respData, record);
    else if (cmdName == PluginUnsubscribeEventBlock)
        HandleUnsubscribeEventResponsed(success, respData, record);
    // Any other name is not ours: the context is not touched.
}

void PluginServerTessaline::HandleSendRequestResponsed(bool success, bool finish, const QString& respData,
                                                       MessengerRespData* record)
{
    UIF_SCOPE("HandleSendRequestResponsed");
    if (!record)
        return;
    record->finish = finish;
    bool ok = false;
    if (success) {
        ok = FrameworkMessageParser::ParseDoRequestRequestResponse(respData, *record);
        if (!ok)
            UIF_ERROR("%s, ParseDoRequestRequestResponse failed", "HandleSendRequestResponsed");
    }
    // The copy goes out before the record is freed; receivers never see the record itself.
    const MessengerRespData copy = *record;
    if (finish)
        delete record;
    emit sendRequestResposed(ok, copy);
}

void PluginServerTessaline::HandleSubscribeEventResponsed(bool success, const QString& respData,
                                                          MessengerRespData* record)
{
    UIF_SCOPE("HandleSubscribeEventResponsed");
    if (!record)
        return;
    const QString sender = record->senderPluginID;
    const bool ex = record->callByExVersion;
    delete record;
    QString sid;
    bool ok = false;
    if (success) {
        ok = FrameworkMessageParser::ParseSubscribeEventResponse(respData, sid);
        if (!ok) {
            UIF_ERROR("%s, ParseSubscribeEventResponse failed", "HandleSubscribeEventResponsed");
            sid.clear();
        }
    } else {
        UIF_ERROR("%s, occur internal error or message creator is null", "HandleSubscribeEventResponsed");
    }
    emit subscribeEventResposed(ok, sender, sid, ex);
}

void PluginServerTessaline::HandleUnsubscribeEventResponsed(bool success, const QString& respData,
                                                            MessengerRespData* record)
{
    UIF_SCOPE("HandleUnsubscribeEventResponsed");
    if (!record)
        return;
    const QString sender = record->senderPluginID;
    delete record;
    QString sid;
    bool ok = false;
    if (success) {
        ok = FrameworkMessageParser::ParseUnsubscribeEventResponse(respData, sid);
        if (!ok) {
            UIF_ERROR("%s, ParseUnsubscribeEventResponse failed", "HandleUnsubscribeEventResponsed");
            sid.clear();
        }
    } else {
        UIF_ERROR("%s, occur internal error or message creator is null", "HandleUnsubscribeEventResponsed");
    }
    emit unsubscribeEventResposed(ok, sender, sid);
}

void PluginServerTessaline::HandleEventComming(const QString& eventName, const QString& eventData)
{
    UIF_SCOPE("HandleEventComming");
    if (eventName == PluginEvents)
        HandleEvent(eventData);
    else if (eventName == PluginEventsByRelay)
        HandleEventFromSubstation(eventData);
}

void PluginServerTessaline::HandleEvent(const QString& eventData)
{
    UIF_SCOPE("HandleEvent");
    EventNotifyData data;
    if (!FrameworkMessageParser::ParseEventNotify(eventData, data)) {
        UIF_ERROR_LIMITED("%s, ParseEventNotify failed", "HandleEvent");
        return;
    }
    emit eventNotify(data);
}

void PluginServerTessaline::HandleEventFromSubstation(const QString& eventData)
{
    EventNotifyDataFromSubstation data;
    if (!FrameworkMessageParser::ParseEventNotifyFromSubstation(eventData, data)) {
        UIF_ERROR_LIMITED("%s, ParseEventNotifyFromSubstation failed", "HandleEventFromSubstation");
        return;
    }
    emit eventNotifyFromSubstation(data);
}
