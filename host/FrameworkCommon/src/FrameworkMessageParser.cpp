#include "FrameworkMessageParser.h"

#include "LogModules.h"
#include "Quodrel.h"

#include <QDateTime>
#include <QTimeZone>

using namespace FrameworkMessageParserCommon;

namespace {

enum class Payload { None, Text, Failed };

// A payload travels as its JSON text. An invalid or null payload, or one whose text comes out
// empty, adds no member and is no error.
Payload SerializePayload(const QVariant& payload, QString& text)
{
    if (!payload.isValid() || payload.isNull())
        return Payload::None;
    if (!Quodrel::serialize(payload, text))
        return Payload::Failed;
    return text.isEmpty() ? Payload::None : Payload::Text;
}

// Parses a body; anything that is not an object reads as an empty object, which then fails the
// caller's presence checks.
bool ParseBody(const QString& message, QVariantMap& object)
{
    QVariant value;
    if (!Quodrel::parse(message, value))
        return false;
    object = value.toMap();
    return true;
}

bool HasAll(const QVariantMap& object, std::initializer_list<const QString*> keys)
{
    for (const QString* key : keys) {
        if (!object.contains(*key))
            return false;
    }
    return true;
}

// Serialises `object` into `message`, with `payload` (when there is one) as its `payloadKey` member.
bool ComposeWithPayload(const char* name, QVariantMap& object, const QString& payloadKey, const QVariant& payload,
                        QString& message)
{
    QString text;
    const Payload p = SerializePayload(payload, text);
    if (p == Payload::Failed) {
        FWC_ERROR("%s, serialize failed", name);
        return false;
    }
    if (p == Payload::Text)
        object.insert(payloadKey, text);
    if (!Quodrel::serialize(object, message)) {
        FWC_ERROR("%s, serialize failed", name);
        return false;
    }
    return true;
}

// A reply: the members that name what it answers (`object`), its return code, the description when
// there is one and the result payload.
bool ComposeReply(const char* name, QVariantMap& object, const QString& retCode, const QString& retCodeDesc,
                  const QVariant& result, QString& message)
{
    object.insert(RetCode, retCode);
    if (!retCodeDesc.isEmpty())
        object.insert(RetCodeDesc, retCodeDesc);
    return ComposeWithPayload(name, object, RequestResInfo, result, message);
}

// The checks every parser makes before reading members: a message at all, a body that parses and the
// members that must be there. Each failure is recorded with the parser's own text.
struct ParseTexts {
    const char* empty;
    const char* unparsed;
    const char* incomplete;
};

bool ReadObject(const char* name, const QString& message, std::initializer_list<const QString*> keys,
                const ParseTexts& texts, QVariantMap& object)
{
    if (message.isEmpty()) {
        FWC_ERROR("%s, %s", name, texts.empty);
        return false;
    }
    if (!ParseBody(message, object)) {
        FWC_ERROR("%s, %s", name, texts.unparsed);
        return false;
    }
    if (!HasAll(object, keys)) {
        FWC_ERROR("%s, %s", name, texts.incomplete);
        return false;
    }
    return true;
}

// Reads the payload text of member `key`, when there is one, into `payload`; without one `payload`
// keeps its value. A text that does not parse is recorded with `error`.
bool ReadPayload(const char* name, const QVariantMap& object, const QString& key, QVariant& payload,
                 const char* error)
{
    const QString text = object.value(key).toString();
    if (text.isEmpty())
        return true;
    if (!Quodrel::parse(text, payload)) {
        FWC_ERROR("%s, %s", name, error);
        return false;
    }
    return true;
}

const ParseTexts kRequestTexts{"insert parameter invalid", "Quodrel::parse failed", "invalid message"};
const ParseTexts kEventTexts{"insert parameter invalid", "response message invalid", "response message invalid"};

// The members of an event message. Read without building the outer map: events are the busiest
// messages there are.
struct EventMembers {
    QString pluginID;
    QString sid;
    QString relayPath;
    QVariantMap event;
};

bool ReadEventMessage(const char* name, const QString& message, bool withSid, EventMembers& out)
{
    // Events come unasked, as often as the server likes: their failure records are rate-limited.
    if (message.isEmpty()) {
        FWC_ERROR_LIMITED("%s, %s", name, kEventTexts.empty);
        return false;
    }
    QVariant pluginID, sid, relayPath, event; // invalid while absent (a JSON null is valid)
    auto slotOf = [&](const QString& key) -> QVariant* {
        return key == PluginID ? &pluginID : key == SID ? &sid : key == RelayPath ? &relayPath
                                                            : key == Event ? &event : nullptr;
    };
    // Members not read here are checked and passed over, never built.
    const bool parsed = Quodrel::parseMembers(
        message, [&](const QString& key) { return slotOf(key) != nullptr; },
        [&](const QString& key, QVariant& value) {
            *slotOf(key) = std::move(value); // a repeated member keeps its last value
            return true;
        });
    if (!parsed) {
        FWC_ERROR_LIMITED("%s, %s", name, kEventTexts.unparsed);
        return false;
    }
    if (!pluginID.isValid() || (withSid && !sid.isValid()) || !event.isValid()) {
        FWC_ERROR_LIMITED("%s, %s", name, kEventTexts.incomplete);
        return false;
    }
    out.event = event.toMap();
    if (!out.event.contains(EventType)) {
        FWC_ERROR_LIMITED("%s, invalid message", name);
        return false;
    }
    out.pluginID = pluginID.toString();
    out.sid = sid.toString();
    out.relayPath = relayPath.toString();
    return true;
}

// The offset of the composing system's zone from UTC at an instant, and its daylight-saving part.
void ZoneOffsetsAt(qint64 eventTimestampMs, qint32& utcOffset, qint32& dstOffset)
{
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(eventTimestampMs, Qt::UTC);
    utcOffset = 0;
    dstOffset = 0;
    if (!at.isValid())
        return;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (zone.isValid()) {
        utcOffset = zone.offsetFromUtc(at);
        dstOffset = zone.daylightTimeOffset(at);
    } else {
        utcOffset = at.toLocalTime().offsetFromUtc();
    }
}

// The inner "Event" object shared by both event composers. A payload that does not serialise is
// recorded and left out: the event still goes.
QVariantMap ComposeEventObject(const char* name, const QString& eventType, qint64 eventTimestampMs,
                               const QVariant& payload)
{
    QVariantMap event;
    event.insert(EventType, eventType);
    qint32 utcOffset = 0, dstOffset = 0;
    ZoneOffsetsAt(eventTimestampMs, utcOffset, dstOffset);
    event.insert(EventTimestamp_ms, qlonglong(eventTimestampMs));
    event.insert(EventUTCOffset_s, int(utcOffset));
    event.insert(EventDSTOffset_s, int(dstOffset));
    QString text;
    switch (SerializePayload(payload, text)) {
    case Payload::Failed:
        FWC_ERROR("%s, Quodrel::serialize failed", name);
        break;
    case Payload::Text:
        event.insert(EventExtraInfo, text);
        break;
    case Payload::None:
        break;
    }
    return event;
}

// Reads the event payload text, when there is one, into `payload`; a text that does not parse is
// recorded and `payload` keeps its value.
void ParseEventPayload(const QVariantMap& event, QVariant& payload)
{
    const QString text = event.value(EventExtraInfo).toString();
    if (text.isEmpty())
        return;
    if (!Quodrel::parse(text, payload))
        FWC_ERROR_LIMITED("Parse event data from JSON to QVariant failed!");
}

} // namespace

void FrameworkMessageParserCommon::RegisterMetaTypes()
{
    qRegisterMetaType<MessengerRespData>("FrameworkMessageParserCommon::MessengerRespData");
    qRegisterMetaType<EventNotifyData>("FrameworkMessageParserCommon::EventNotifyData");
    qRegisterMetaType<EventNotifyDataFromSubstation>("FrameworkMessageParserCommon::EventNotifyDataFromSubstation");
}

bool SetDataFromVariantToString(QMap<QString, QVariant>& map, const QString& key, const QVariant& value)
{
    QString text;
    switch (SerializePayload(value, text)) {
    case Payload::Failed:
        FWC_ERROR("%s, serialize failed", __func__);
        return false;
    case Payload::Text:
        map.insert(key, QVariant(text));
        return true;
    case Payload::None:
        return true;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Requests and replies

bool FrameworkMessageParser::ComposeDoRequest(const QString& pluginID, const QString& requestName,
                                              const QVariant& requestInfo, bool blockRequest, QString& message)
{
    FWC_SCOPE(__func__);
    if (pluginID.isEmpty() || requestName.isEmpty()) {
        FWC_ERROR("%s, insert parameter invalid", __func__);
        return false;
    }
    QVariantMap object;
    object.insert(PluginID, pluginID);
    object.insert(RequestName, requestName);
    object.insert(BlockRequest, blockRequest);
    return ComposeWithPayload(__func__, object, RequestInfo, requestInfo, message);
}

bool FrameworkMessageParser::ParseDoRequest(const QString& message, QString& pluginID, QString& requestName,
                                            QVariant& requestInfo, bool& blockRequest)
{
    FWC_SCOPE(__func__);
    QVariantMap object;
    if (!ReadObject(__func__, message, {&PluginID, &RequestName, &BlockRequest},
                    {"invalid message", "parse failed", "invalid message"}, object))
        return false;
    pluginID = object.value(PluginID).toString();
    requestName = object.value(RequestName).toString();
    blockRequest = object.value(BlockRequest).toBool();
    return ReadPayload(__func__, object, RequestInfo, requestInfo, "parse failed");
}

bool FrameworkMessageParser::ComposeDoRequestResponse(const QString& pluginID, const QString& requestName,
                                                      const QString& retCode, const QString& retCodeDesc,
                                                      const QVariant& requestResInfo, QString& message)
{
    FWC_SCOPE(__func__);
    if (pluginID.isEmpty() || requestName.isEmpty() || retCode.isEmpty()) {
        FWC_ERROR("%s, insert parameter invalid", __func__);
        return false;
    }
    QVariantMap object;
    object.insert(PluginID, pluginID);
    object.insert(RequestName, requestName);
    return ComposeReply(__func__, object, retCode, retCodeDesc, requestResInfo, message);
}

bool FrameworkMessageParser::ParseDoRequestRequestResponse(const QString& message, MessengerRespData& resp)
{
    FWC_SCOPE(__func__);
    if (message.isEmpty()) {
        FWC_ERROR("%s, insert parameter invalid", __func__);
        return false;
    }
    FWC_TRACE("%s, respData = [%s]", __func__, message.toLocal8Bit().constData());
    QVariantMap object;
    if (!ReadObject(__func__, message, {&RetCode},
                    {"insert parameter invalid", "Quodrel::parse failed", "response message invalid"}, object))
        return false;
    const auto config = QSharedPointer<ConfigPluginServer>::create(); // one allocation with its count
    config->pluginID = object.value(PluginID).toString();
    config->relayPath = QString();
    config->blockRequest = false;
    resp.config = config;
    resp.requestName = object.value(RequestName).toString();
    resp.retCode = object.value(RetCode).toString();
    resp.retCodeDesc = object.value(RetCodeDesc).toString();
    resp.requestResInfo = QVariant();
    if (!ReadPayload(__func__, object, RequestResInfo, resp.requestResInfo, "response message invalid")) {
        resp.requestResInfo = QVariant();
        return false;
    }
    return true;
}

bool FrameworkMessageParser::ParseRelayRequestResponse(const QString& message, QString& retCode,
                                                       QString& retCodeDesc, QVariant& requestResInfo)
{
    FWC_SCOPE(__func__);
    QVariantMap object;
    if (!ReadObject(__func__, message, {&RequestName, &RetCode}, kRequestTexts, object))
        return false;
    retCode = object.value(RetCode).toString();
    retCodeDesc = object.value(RetCodeDesc).toString();
    if (object.value(RequestResInfo).toString().isEmpty())
        requestResInfo = QVariant(); // a reply without a result clears the caller's
    return ReadPayload(__func__, object, RequestResInfo, requestResInfo, "parse failed");
}

bool FrameworkMessageParser::ComposeBroadcastMessage(const QString& pluginID, const QString& broadcastCmdName,
                                                     const QString& broadcastInfo, QString& message)
{
    FWC_SCOPE(__func__);
    if (pluginID.isEmpty() || broadcastCmdName.isEmpty()) {
        FWC_ERROR("%s, insert parameter invalid", __func__);
        return false;
    }
    QVariantMap object;
    object.insert(PluginID, pluginID);
    object.insert(BroadcastCmdName, broadcastCmdName);
    if (!broadcastInfo.isEmpty())
        object.insert(BroadcastInfo, broadcastInfo); // stored as given, not serialised again
    if (!Quodrel::serialize(object, message)) {
        FWC_ERROR("%s, Quodrel::serialize failed", __func__);
        return false;
    }
    return true;
}

bool FrameworkMessageParser::ParseReloadPluginMessage(const QString& message, QStringList& pluginIDs)
{
    FWC_SCOPE(__func__);
    if (message.isEmpty()) {
        FWC_ERROR("%s, insert parameter invalid", __func__);
        return false;
    }
    QVariant value;
    if (!Quodrel::parse(message, value)) {
        FWC_ERROR("%s, Quodrel::parse failed", __func__);
        return false;
    }
    pluginIDs = value.toStringList();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Subscriptions

bool FrameworkMessageParser::ComposeSubscribeEvent(const QString& pluginID, const QString& sid,
                                                   const QString& eventType, const QVariant& requestInfo,
                                                   QString& message)
{
    FWC_SCOPE(__func__);
    if (pluginID.isEmpty() || eventType.isEmpty()) {
        FWC_ERROR("%s, insert parameter invalid", __func__);
        return false;
    }
    QVariantMap object;
    object.insert(PluginID, pluginID);
    object.insert(EventType, eventType);
    if (!sid.isEmpty())
        object.insert(SID, sid);
    return ComposeWithPayload(__func__, object, RequestInfo, requestInfo, message);
}

bool FrameworkMessageParser::ParseSubscribeEvent(const QString& message, QString& pluginID, QString& sid,
                                                 QString& eventType, QVariant& requestInfo)
{
    FWC_SCOPE(__func__);
    QVariantMap object;
    if (!ReadObject(__func__, message, {&PluginID, &EventType}, kRequestTexts, object))
        return false;
    pluginID = object.value(PluginID).toString();
    eventType = object.value(EventType).toString();
    sid = object.value(SID).toString();
    return ReadPayload(__func__, object, RequestInfo, requestInfo, "parse failed");
}

bool FrameworkMessageParser::ComposeSubscribeEventResponse(const QString& pluginID, const QString& sid,
                                                           const QString& retCode, const QString& retCodeDesc,
                                                           const QVariant& requestResInfo, QString& message)
{
    FWC_SCOPE(__func__);
    if (pluginID.isEmpty() || sid.isEmpty() || retCode.isEmpty()) {
        FWC_ERROR("%s, insert parameter invalid", __func__);
        return false;
    }
    QVariantMap object;
    object.insert(PluginID, pluginID);
    object.insert(SID, sid);
    return ComposeReply(__func__, object, retCode, retCodeDesc, requestResInfo, message);
}

bool FrameworkMessageParser::ParseSubscribeEventResponse(const QString& message, QString& sid)
{
    FWC_SCOPE(__func__);
    QVariantMap object;
    if (!ReadObject(__func__, message, {&SID},
                    {"insert parameter invalid", "response message invalid", "response message invalid"}, object))
        return false;
    // The return code is not read: a reply that carries the SID is a successful subscription.
    sid = object.value(SID).toString();
    return true;
}

bool FrameworkMessageParser::ComposeUnsubscribeEvent(const QString& sid, const QVariant& requestInfo,
                                                     QString& message)
{
    FWC_SCOPE(__func__);
    if (sid.isEmpty()) {
        FWC_ERROR("%s, insert parameter invalid", __func__);
        return false;
    }
    QVariantMap object;
    object.insert(SID, sid);
    return ComposeWithPayload(__func__, object, RequestInfo, requestInfo, message);
}

bool FrameworkMessageParser::ParseUnsubscribeEvent(const QString& message, QString& sid, QVariant& requestInfo)
{
    FWC_SCOPE(__func__);
    QVariantMap object;
    if (!ReadObject(__func__, message, {&SID}, kRequestTexts, object))
        return false;
    sid = object.value(SID).toString();
    return ReadPayload(__func__, object, RequestInfo, requestInfo, "parse failed");
}

bool FrameworkMessageParser::ComposeUnsubscribeEventResponse(const QString& sid, const QString& retCode,
                                                             const QString& retCodeDesc,
                                                             const QVariant& requestResInfo, QString& message)
{
    FWC_SCOPE(__func__);
    if (sid.isEmpty() || retCode.isEmpty()) {
        FWC_ERROR("%s, insert parameter invalid", __func__);
        return false;
    }
    QVariantMap object;
    object.insert(SID, sid);
    return ComposeReply(__func__, object, retCode, retCodeDesc, requestResInfo, message);
}

bool FrameworkMessageParser::ParseUnsubscribeEventResponse(const QString& message, QString& sid)
{
    FWC_SCOPE(__func__);
    return ParseSubscribeEventResponse(message, sid);
}

// ---------------------------------------------------------------------------------------------
// Events

bool FrameworkMessageParser::ComposeEventNotify(const PluginObjBase_EventSignalInfo* info, QString& message)
{
    FWC_SCOPE(__func__);
    if (!info || info->pluginID.isEmpty() || info->sid.isEmpty() || info->eventType.isEmpty()) {
        FWC_ERROR("%s, insert parameter invalid", __func__);
        return false;
    }
    QVariantMap object;
    object.insert(PluginID, info->pluginID);
    object.insert(SID, info->sid);
    object.insert(RelayPath, QString(""));
    object.insert(Event, ComposeEventObject(__func__, info->eventType, info->eventTimestamp_ms, info->eventData));
    if (!Quodrel::serialize(object, message)) {
        FWC_ERROR("%s, Quodrel::serialize failed", __func__);
        return false;
    }
    return true;
}

bool FrameworkMessageParser::ComposeEventNotifyFromSubstation(const EventNotifyDataFromSubstation& data,
                                                              QString& message)
{
    FWC_SCOPE(__func__);
    if (data.pluginID.isEmpty() || data.eventType.isEmpty()) {
        FWC_ERROR("%s, insert parameter invalid", __func__);
        return false;
    }
    QVariantMap object;
    object.insert(PluginID, data.pluginID);
    object.insert(RelayPath, data.relayPath.isNull() ? QString("") : data.relayPath);
    // The record's own offsets are not sent: they always come from this system's zone.
    object.insert(Event,
                  ComposeEventObject(__func__, data.eventType, data.eventTimestamp_ms, data.eventExtraInfo));
    if (!Quodrel::serialize(object, message)) {
        FWC_ERROR("%s, Quodrel::serialize failed", __func__);
        return false;
    }
    return true;
}

bool FrameworkMessageParser::ParseEventNotify(const QString& message, EventNotifyData& data)
{
    FWC_SCOPE(__func__);
    EventMembers m;
    if (!ReadEventMessage(__func__, message, true, m))
        return false;
    // Nothing is written to the record before every presence check has passed.
    data.eventType = m.event.value(EventType).toString();
    data.sid = m.sid;
    const auto config = QSharedPointer<ConfigPluginServer>::create(); // one allocation with its count
    config->pluginID = m.pluginID;
    config->relayPath = m.relayPath;
    config->blockRequest = false;
    data.config = config;
    data.eventTimestamp_ms = m.event.value(EventTimestamp_ms).toLongLong();
    data.eventUTCOffset_s = m.event.value(EventUTCOffset_s).toInt();
    data.eventDSTOffset_s = m.event.value(EventDSTOffset_s).toInt();
    ParseEventPayload(m.event, data.eventExtraInfo);
    return true;
}

bool FrameworkMessageParser::ParseEventNotifyFromSubstation(const QString& message,
                                                            EventNotifyDataFromSubstation& data)
{
    FWC_SCOPE(__func__);
    EventMembers m;
    if (!ReadEventMessage(__func__, message, false, m))
        return false;
    data.eventType = m.event.value(EventType).toString();
    data.eventTimestamp_ms = m.event.value(EventTimestamp_ms).toLongLong();
    data.eventUTCOffset_s = m.event.value(EventUTCOffset_s).toInt();
    data.eventDSTOffset_s = m.event.value(EventDSTOffset_s).toInt();
    data.pluginID = m.pluginID;
    data.relayPath = m.relayPath;
    ParseEventPayload(m.event, data.eventExtraInfo);
    return true;
}

bool FrameworkMessageParser::CombineEventMessageAndRelayPath(const QString& eventMsg, const QString& relayPath,
                                                             QString& message)
{
    QVariantMap object;
    object.insert(EventMsg, eventMsg.isNull() ? QString("") : eventMsg);
    object.insert(RelayPath, relayPath.isNull() ? QString("") : relayPath);
    if (!Quodrel::serialize(object, message)) {
        FWC_ERROR("%s, Quodrel::serialize failed", __func__);
        return false;
    }
    return true;
}

bool FrameworkMessageParser::SplitEventMessageAndRelayPath(const QString& message, QString& eventMsg,
                                                           QString& relayPath)
{
    FWC_SCOPE(__func__);
    QVariantMap object;
    if (!ReadObject(__func__, message, {}, kEventTexts, object))
        return false;
    eventMsg = object.value(EventMsg).toString();
    relayPath = object.value(RelayPath).toString();
    return true;
}
