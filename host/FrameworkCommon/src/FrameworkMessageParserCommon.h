#pragma once
// Vocabulary and records of the JSON plug-in protocol between the host and the management server.
//
// Every text of the protocol is defined once here so that the messenger, the host, the message
// parser and the test server all see the same words. The records carry one request and its replies
// (MessengerRespData) and one server event (EventNotifyData, EventNotifyDataFromSubstation) through
// the host; they are copyable values and travel in queued signals, so they are Qt metatypes.

#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

#include "ConfigPluginServer.h"

namespace FrameworkMessageParserCommon {

// Command names.
inline const QString PluginRequest = QStringLiteral("PluginRequest");
inline const QString PluginSubscribeEventBlock = QStringLiteral("PluginSubscribeEventBlock");
inline const QString PluginUnsubscribeEventBlock = QStringLiteral("PluginUnsubscribeEventBlock");
// Event names the messenger registers with the transport.
inline const QString PluginEvents = QStringLiteral("PluginEvents");
inline const QString PluginEventsByRelay = QStringLiteral("PluginEventsByRelay");
// Further command names: the host sends neither.
inline const QString PluginBroadcastMessage = QStringLiteral("PluginBroadcastMessage");
inline const QString PluginExitServer = QStringLiteral("PluginExitServer");
// Member keys of the message bodies.
inline const QString PluginID = QStringLiteral("PluginID");
inline const QString RequestName = QStringLiteral("RequestName");
inline const QString RequestInfo = QStringLiteral("RequestInfo");
inline const QString BlockRequest = QStringLiteral("BlockRequest");
inline const QString EventType = QStringLiteral("EventType");
inline const QString SID = QStringLiteral("SID");
inline const QString ClientPluginLib = QStringLiteral("ClientPluginLib");
inline const QString RetCode = QStringLiteral("RetCode");
inline const QString RetCodeDesc = QStringLiteral("RetCodeDesc");
inline const QString RequestResInfo = QStringLiteral("RequestResInfo");
inline const QString Event = QStringLiteral("Event");
inline const QString EventTimestamp_ms = QStringLiteral("EventTimestamp_ms");
inline const QString EventUTCOffset_s = QStringLiteral("EventUTCOffset_s");
inline const QString EventDSTOffset_s = QStringLiteral("EventDSTOffset_s");
inline const QString EventExtraInfo = QStringLiteral("EventExtraInfo");
inline const QString InitialObject = QStringLiteral("InitialObject");
inline const QString BroadcastCmdName = QStringLiteral("BroadcastCmdName");
inline const QString BroadcastInfo = QStringLiteral("BroadcastInfo");
inline const QString EventMsg = QStringLiteral("EventMsg");
inline const QString RelayPath = QStringLiteral("RelayPath");
// Authentication types; passed through to the transport as text, never compared by the host.
inline const QString ad = QStringLiteral("ad");
inline const QString basic = QStringLiteral("basic");
// Path of the server endpoint the messenger opens.
inline const QString PluginServerPath = QStringLiteral("/plgserver.cgi");
inline const QString RelayTrue = QStringLiteral("relay=true");

// Host only: the return code handed to a plug-in in place of the server's when no valid reply
// arrived for its request, and the event type that subscribes every event of a plug-in.
inline const QString FrameworkInternalError =
    QStringLiteral("{2C85B19D-AE6F-45D9-B8FE-DC436FCBEABE}FrameworkInternalError");
inline const QString AllEvent = QStringLiteral("AllEvent");

// One request in flight and the reply last parsed for it. The messenger allocates it per command
// and hands its address to the transport as the command's context; copies travel in signals.
struct MessengerRespData {
    bool blockRequest = false;
    bool callByExVersion = false;       // sent through SendCmdEx: reply goes to CommandProcessorEx
    bool finish = false;                // this reply is the last one for the request
    QString senderPluginID;
    QString requestName;                // the reply's "RequestName" once a reply was parsed
    QVariant requestResInfo;            // reply payload
    QString retCode;                    // "RetCode" as text, never interpreted
    QString retCodeDesc;
    QString relayPath;                  // relay path given with the request, handed back untouched
    void* context = nullptr;            // the sender's opaque pointer, handed back untouched
    QSharedPointer<ConfigPluginServer> config;
};

// One server event of a subscription ("PluginEvents").
struct EventNotifyData {
    QSharedPointer<ConfigPluginServer> config; // "PluginID" and "RelayPath" of the event
    QString sid;
    QString eventType;
    qint64 eventTimestamp_ms = 0;       // milliseconds since 1970-01-01 UTC
    qint32 eventUTCOffset_s = 0;        // local offset from UTC at the event, DST included
    qint32 eventDSTOffset_s = 0;        // daylight-saving part of that offset
    QVariant eventExtraInfo;            // event payload
};

// One server event relayed from a sub-station ("PluginEventsByRelay"); it has no subscription id.
struct EventNotifyDataFromSubstation {
    QString pluginID;
    QString relayPath;
    QString eventType;
    qint64 eventTimestamp_ms = 0;
    qint32 eventUTCOffset_s = 0;
    qint32 eventDSTOffset_s = 0;
    QVariant eventExtraInfo;
};

// The server side's record of one event to send to a subscriber.
struct PluginObjBase_EventSignalInfo {
    QString signalName;                 // the plug-in signal that raised the event; not sent
    qint64 eventTimestamp_ms = 0;
    QString eventType;
    QVariant eventData;
    QString pluginID;
    QString sid;
};

// Registers the three records under their full names (safe to call more than once).
void RegisterMetaTypes();

} // namespace FrameworkMessageParserCommon

Q_DECLARE_METATYPE(FrameworkMessageParserCommon::MessengerRespData)
Q_DECLARE_METATYPE(FrameworkMessageParserCommon::EventNotifyData)
Q_DECLARE_METATYPE(FrameworkMessageParserCommon::EventNotifyDataFromSubstation)
