// Requests of plug-ins to the server and the routing of each reply back to the plug-in that sent
// the request, on the GUI thread or as a job on the work thread.

#include "UIFramework.h"

#include "IMessengerBase.h"
#include "LogModules.h"
#include "UIFWorkThread.h"

using FrameworkMessageParserCommon::MessengerRespData;

bool UIFramework::SendCommand(const QString& pluginID, const QString& requestName, const QVariant& requestInfo,
                              void* context, bool blockRequest, const QString& relayPath)
{
    UIF_SCOPE("SendCommand");
    // Copies: the call may run later on the GUI thread.
    const QString id = pluginID, name = requestName, relay = relayPath;
    const QVariant payload = requestInfo;
    return CallOnGuiThread("SendCommand", [=]() {
        if (!messenger) {
            UIF_ERROR("%s, Did not create tunnel to plugin server!", "SendCommand");
            return false;
        }
        if (messenger->SendRequest(id, id, name, payload, context, blockRequest, false, relay))
            return true;
        UIF_ERROR("%s, SendRequest failed", "SendCommand");
        return false;
    });
}

bool UIFramework::SendCommandEx(const QString& pluginID, void* config, const QString& requestName,
                                const QVariant& requestInfo, void* context)
{
    UIF_SCOPE("SendCommandEx");
    const ConfigBase* base = static_cast<const ConfigBase*>(config);
    if (!ConfigPluginServer::IsPluginServerConfig(base)) {
        UIF_ERROR("%s, Config type not support!", "SendCommandEx");
        return false;
    }
    const ConfigPluginServer* server = static_cast<const ConfigPluginServer*>(base);
    const QString id = pluginID, serverID = server->pluginID, relay = server->relayPath, name = requestName;
    const bool block = server->blockRequest;
    const QVariant payload = requestInfo;
    return CallOnGuiThread("SendCommandEx", [=]() {
        if (!messenger) {
            UIF_ERROR("Did not create tunnel to plugin server!");
            return false;
        }
        if (messenger->SendRequest(id, serverID, name, payload, context, block, true, relay))
            return true;
        UIF_ERROR("%s, SendRequest failed", "SendCommandEx");
        return false;
    });
}

void UIFramework::SendReqRespToPlugin(bool success, MessengerRespData cbData)
{
    UIF_SCOPE("SendReqRespToPlugin");
    PluginBase* plugin = GetObjPtr(cbData.senderPluginID);
    if (!plugin->useWorkThread) {
        SendReqRespToPluginProc(success, cbData);
        return;
    }
    workThread->Post([this, success, cbData]() { SendReqRespToPluginProc(success, cbData); });
}

void UIFramework::SendReqRespToPluginProc(bool success, MessengerRespData respData)
{
    UIF_SCOPE("SendReqRespToPluginProc");
    PluginBase* plugin = GetObjPtr(respData.senderPluginID);
    const QString retCode = success ? respData.retCode : FrameworkMessageParserCommon::FrameworkInternalError;
    if (respData.callByExVersion) {
        GuardPluginCall("SendReqRespToPluginProc", respData.senderPluginID, [&]() {
            plugin->CommandProcessorEx(respData.requestName, respData.config.data(), respData.requestResInfo,
                                       respData.context, retCode, respData.retCodeDesc, respData.finish,
                                       respData.relayPath);
        });
    } else {
        GuardPluginCall("SendReqRespToPluginProc", respData.senderPluginID, [&]() {
            plugin->CommandProcessor(respData.requestName, respData.requestResInfo, respData.context, retCode,
                                     respData.retCodeDesc, respData.finish, respData.relayPath);
        });
    }
}
