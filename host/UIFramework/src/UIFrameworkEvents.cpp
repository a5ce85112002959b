// Event subscriptions of plug-ins and the delivery of server events to them.

#include "UIFramework.h"

#include "IMessengerBase.h"
#include "LogModules.h"
#include "UIFWorkThread.h"

#include <QUuid>

using FrameworkMessageParserCommon::EventNotifyData;
using FrameworkMessageParserCommon::EventNotifyDataFromSubstation;

namespace {
// A fresh subscription id: a random UUID, lower case, in braces (38 characters).
QString NewSid()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toLower();
}
} // namespace

bool UIFramework::SubscriveEvent(const QString& pluginID, const QString& eventType)
{
    UIF_SCOPE("SubscriveEvent");
    const QString id = pluginID, type = eventType;
    return CallOnGuiThread("SubscriveEvent", [=]() {
        if (!messenger) {
            UIF_ERROR("%s, Did not create tunnel to plugin server!", "SubscriveEvent");
            return false;
        }
        const QString sid = NewSid();
        SubscriptionInfo info;
        info.callByExVersion = false;
        info.pluginID = id;
        subscriptionInfoMap.insert(sid, info);
        return messenger->SubscribeEvent(id, id, sid, type, false);
    });
}

bool UIFramework::SubscriveEventEx(const QString& pluginID, void* config, const QString& eventType)
{
    UIF_SCOPE("SubscriveEventEx");
    const ConfigBase* base = static_cast<const ConfigBase*>(config);
    if (!ConfigPluginServer::IsPluginServerConfig(base)) {
        UIF_ERROR("%s, Config type not support!", "SubscriveEventEx");
        return false;
    }
    const QString id = pluginID, serverID = static_cast<const ConfigPluginServer*>(base)->pluginID,
                  type = eventType;
    return CallOnGuiThread("SubscriveEventEx", [=]() {
        if (!messenger) {
            UIF_ERROR("%s, Did not create tunnel to plugin server!", "SubscriveEventEx");
            return false;
        }
        const QString sid = NewSid();
        SubscriptionInfo info;
        info.callByExVersion = true;
        info.pluginID = id;
        subscriptionInfoMap.insert(sid, info);
        return messenger->SubscribeEvent(id, serverID, sid, type, true);
    });
}

bool UIFramework::UnsubscriveEvent(const QString& pluginID, const QString& sid)
{
    UIF_SCOPE("UnsubscriveEvent");
    const QString id = pluginID, s = sid;
    return CallOnGuiThread("UnsubscriveEvent", [=]() {
        if (!messenger) {
            UIF_ERROR("%s, Did not create tunnel to plugin server!", "UnsubscriveEvent");
            return false;
        }
        return messenger->UnsubscribeEvent(id, s);
    });
}

bool UIFramework::UnsubscriveEventEx(const QString& pluginID, void* config, const QString& sid)
{
    UIF_SCOPE("UnsubscriveEventEx");
    if (!ConfigPluginServer::IsPluginServerConfig(static_cast<const ConfigBase*>(config))) {
        UIF_ERROR("%s, Config type not support!", "UnsubscriveEventEx");
        return false;
    }
    const QString id = pluginID, s = sid;
    return CallOnGuiThread("UnsubscriveEventEx", [=]() {
        if (!messenger) {
            UIF_ERROR("%s, Did not create tunnel to plugin server!", "UnsubscriveEventEx");
            return false;
        }
        return messenger->UnsubscribeEvent(id, s);
    });
}

bool UIFramework::SubscribeAllEventFromAllPluginObject()
{
    UIF_SCOPE("SubscribeAllEventFromAllPluginObject");
    const auto table = pluginInfoMap;
    for (const QSharedPointer<PluginInfo>& info : table)
        if (!info->clientOnly)
            SubscriveEvent(info->pluginID, FrameworkMessageParserCommon::AllEvent);
    return true;
}

bool UIFramework::UnsubscribeAllEventFromAllPluginObject()
{
    UIF_SCOPE("UnsubscribeAllEventFromAllPluginObject");
    const auto table = pluginInfoMap;
    for (const QSharedPointer<PluginInfo>& info : table) {
        const QStringList sids = subscriptionInfoMap.keys();
        for (const QString& sid : sids)
            UnsubscriveEvent(info->pluginID, sid);
    }
    return false;
}

void UIFramework::HandleSubscribeEventResposed(bool success, QString senderPluginID, QString SID, bool)
{
    UIF_SCOPE("HandleSubscribeEventResposed");
    if (success && pluginInfoMap.contains(senderPluginID))
        return;
    subscriptionInfoMap.remove(SID);
}

void UIFramework::HandleUnsubscribeEventResposed(bool success, QString senderPluginID, QString SID)
{
    UIF_SCOPE("HandleUnsubscribeEventResposed");
    if (success && pluginInfoMap.contains(senderPluginID) && subscriptionInfoMap.contains(SID))
        subscriptionInfoMap.remove(SID);
}

void UIFramework::SendEventRespToPlugin(EventNotifyData evtData)
{
    UIF_SCOPE("SendEventRespToPlugin");
    const auto it = subscriptionInfoMap.constFind(evtData.sid);
    if (it == subscriptionInfoMap.constEnd()) {
        UIF_ERROR("%s, SID not found", "SendEventRespToPlugin");
        return;
    }
    const QString pluginID = it->pluginID;
    const bool ex = it->callByExVersion;
    PluginBase* plugin = GetObjPtr(pluginID);
    if (!plugin->useWorkThread) {
        SendEventRespToPluginProc(evtData, ex, pluginID, QString());
        return;
    }
    workThread->Post([this, evtData, ex, pluginID]() { SendEventRespToPluginProc(evtData, ex, pluginID, QString()); });
}

void UIFramework::SendEventRespToPluginProc(EventNotifyData evtData, bool callByExVersion, QString pluginID,
                                            const QString& relayPath)
{
    UIF_SCOPE("SendEventRespToPluginProc");
    PluginBase* plugin = GetObjPtr(pluginID);
    if (callByExVersion) {
        GuardPluginCall("SendEventRespToPluginProc", pluginID, [&]() {
            plugin->EventProcessorEx(evtData.eventType, evtData.config.data(), evtData.eventTimestamp_ms,
                                     evtData.eventUTCOffset_s, evtData.eventDSTOffset_s, evtData.eventExtraInfo,
                                     relayPath);
        });
    } else {
        GuardPluginCall("SendEventRespToPluginProc", pluginID, [&]() {
            plugin->EventProcessor(evtData.eventType, evtData.eventTimestamp_ms, evtData.eventUTCOffset_s,
                                   evtData.eventDSTOffset_s, evtData.eventExtraInfo, relayPath);
        });
    }
}

void UIFramework::SendSubstationEventToPlugin(EventNotifyDataFromSubstation evtData)
{
    UIF_SCOPE("SendSubstationEventToPlugin");
    PluginBase* plugin = GetObjPtr(evtData.pluginID);
    GuardPluginCall("SendSubstationEventToPlugin", evtData.pluginID, [&]() {
        plugin->EventProcessor(evtData.eventType, evtData.eventTimestamp_ms, evtData.eventUTCOffset_s,
                               evtData.eventDSTOffset_s, evtData.eventExtraInfo, evtData.relayPath);
    });
}
