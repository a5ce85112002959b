#pragma once
// Composers and parsers of every body of the JSON plug-in protocol.
//
// Bodies are JSON objects (the plug-in reload list is an array). Payloads of any QVariant travel as
// a JSON text inside a JSON string member. Composers fail before building anything when a required
// text is empty and leave optional members out when their text is empty; parsers require presence
// of their required members only and read every member by conversion, so an absent member reads as
// empty text, 0 or false. Every failure is one error record under the log module "FrameworkCommon"
// and the result false; nothing throws. No state is kept: callable from any thread.
//
// The class holds both sides of the protocol: the host uses the composers of what it sends and the
// parsers of what it receives; the others serve the server's side (and the test server).

#include "FrameworkMessageParserCommon.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

// Serialises `value` and stores its text under `key`. An invalid or null value leaves the map as it
// is and succeeds; a value that does not serialise fails with the map unchanged.
bool SetDataFromVariantToString(QMap<QString, QVariant>& map, const QString& key, const QVariant& value);

class FrameworkMessageParser {
public:
    // --- Requests and replies -----------------------------------------------------------------
    static bool ComposeDoRequest(const QString& pluginID, const QString& requestName, const QVariant& requestInfo,
                                 bool blockRequest, QString& message);
    static bool ParseDoRequest(const QString& message, QString& pluginID, QString& requestName,
                               QVariant& requestInfo, bool& blockRequest);
    static bool ComposeDoRequestResponse(const QString& pluginID, const QString& requestName, const QString& retCode,
                                         const QString& retCodeDesc, const QVariant& requestResInfo,
                                         QString& message);
    static bool ParseDoRequestRequestResponse(const QString& message,
                                              FrameworkMessageParserCommon::MessengerRespData& resp);
    static bool ParseRelayRequestResponse(const QString& message, QString& retCode, QString& retCodeDesc,
                                          QVariant& requestResInfo);
    static bool ComposeBroadcastMessage(const QString& pluginID, const QString& broadcastCmdName,
                                        const QString& broadcastInfo, QString& message);
    static bool ParseReloadPluginMessage(const QString& message, QStringList& pluginIDs);

    // --- Subscriptions --------------------------------------------------------------------------
    static bool ComposeSubscribeEvent(const QString& pluginID, const QString& sid, const QString& eventType,
                                      const QVariant& requestInfo, QString& message);
    static bool ParseSubscribeEvent(const QString& message, QString& pluginID, QString& sid, QString& eventType,
                                    QVariant& requestInfo);
    static bool ComposeSubscribeEventResponse(const QString& pluginID, const QString& sid, const QString& retCode,
                                              const QString& retCodeDesc, const QVariant& requestResInfo,
                                              QString& message);
    static bool ParseSubscribeEventResponse(const QString& message, QString& sid);
    static bool ComposeUnsubscribeEvent(const QString& sid, const QVariant& requestInfo, QString& message);
    static bool ParseUnsubscribeEvent(const QString& message, QString& sid, QVariant& requestInfo);
    static bool ComposeUnsubscribeEventResponse(const QString& sid, const QString& retCode,
                                                const QString& retCodeDesc, const QVariant& requestResInfo,
                                                QString& message);
    static bool ParseUnsubscribeEventResponse(const QString& message, QString& sid);

    // --- Events -----------------------------------------------------------------------------------
    // The UTC and daylight-saving offsets written are those of the composing system's time zone at
    // the event time.
    static bool ComposeEventNotify(const FrameworkMessageParserCommon::PluginObjBase_EventSignalInfo* info,
                                   QString& message);
    static bool ComposeEventNotifyFromSubstation(const FrameworkMessageParserCommon::EventNotifyDataFromSubstation& data,
                                                 QString& message);
    static bool ParseEventNotify(const QString& message, FrameworkMessageParserCommon::EventNotifyData& data);
    static bool ParseEventNotifyFromSubstation(const QString& message,
                                               FrameworkMessageParserCommon::EventNotifyDataFromSubstation& data);
    // {"EventMsg": eventMsg, "RelayPath": relayPath}, both always present.
    static bool CombineEventMessageAndRelayPath(const QString& eventMsg, const QString& relayPath, QString& message);
    static bool SplitEventMessageAndRelayPath(const QString& message, QString& eventMsg, QString& relayPath);
};
