// The host's side of the server link: making and wiring the messenger, sign-in and sign-out, the
// link signals to QML, and what the plug-ins see of the link coming and going.

#include "UIFramework.h"

#include "IMessengerBase.h"
#include "LogModules.h"
#include "MessengerFactory.h"
#include "UIFWorkThread.h"

#include <QMutexLocker>
#include <QThread>
#include <QWaitCondition>

#include <exception>

#ifdef __GLIBCXX__
#include <cxxabi.h>
#endif

bool UIFramework::loadPairPluginDoneCalled = false;

bool UIFramework::CreateMessenger(bool ignoreSslError)
{
    UIF_SCOPE("CreateMessenger");
    if (messenger)
        return true;
    if (!MessengerFactory::CreateMessenger(messenger, ignoreSslError)) {
        UIF_ERROR("%s, new PluginServerTessaline failed", "CreateMessenger");
        return false;
    }
    IMessengerBase* m = messenger.data();
    // The receivers of one signal run in connection order: QML hears of a disconnection before the
    // plug-ins' hooks run and the subscriptions are cleared.
    connect(m, &IMessengerBase::connected, this, &UIFramework::LoadPluginsWhenConnected);
    connect(m, &IMessengerBase::disconnected, this, &UIFramework::messengerDisconnected);
    connect(m, &IMessengerBase::disconnected, this, &UIFramework::CleanPluginSubscriptionAndDisconnected);
    connect(m, &IMessengerBase::connecting, this, &UIFramework::messengerConnecting);
    connect(m, &IMessengerBase::error, this, &UIFramework::messengerError);
    connect(m, &IMessengerBase::pluginObjectInitial, this, &UIFramework::InitPluginObj);
    connect(m, &IMessengerBase::pluginObjectRelease, this, &UIFramework::ReleasePluginObj);
    connect(m, &IMessengerBase::subscribeEventResposed, this, &UIFramework::HandleSubscribeEventResposed);
    connect(m, &IMessengerBase::unsubscribeEventResposed, this, &UIFramework::HandleUnsubscribeEventResposed);
    connect(m, &IMessengerBase::sendRequestResposed, this, &UIFramework::SendReqRespToPlugin);
    connect(m, &IMessengerBase::eventNotify, this, &UIFramework::SendEventRespToPlugin);
    connect(m, &IMessengerBase::eventNotifyFromSubstation, this, &UIFramework::SendSubstationEventToPlugin);
    connect(m, &IMessengerBase::authenticationFail, this, &UIFramework::HandleMessengerAuthFail);
    connect(m, &IMessengerBase::authenticationTimeout, this, &UIFramework::HandleMessengerAuthTimeout);
    return true;
}

void UIFramework::ReleaseClientMessenger()
{
    UIF_SCOPE("ReleaseClientMessenger");
    // The messenger itself lives on until the host's members go; only its signals are cut, so that
    // none reaches a host that is being destroyed.
    MessengerFactory::ReleaseClientMessenger(messenger);
}

bool UIFramework::startMessenger(QString newHost, quint16 newPort, QString newUsername, QString newPassword,
                                 QString newAuthType, bool newPasswordHashed)
{
    UIF_SCOPE("startMessenger");
    if (!newHost.isNull())
        SetHost(newHost);
    if (newPort != 0)
        SetPort(newPort);
    if (!newUsername.isNull())
        SetUsername(newUsername);
    if (!newPassword.isNull()) {
        SetPassword(newPassword);
        // The flag describes the password given with it.
        SetPasswordHashed(newPasswordHashed);
    } else if (newPasswordHashed) {
        SetPasswordHashed(true);
    }
    if (!newAuthType.isEmpty())
        SetAuthType(newAuthType);
    if (!messenger) {
        UIF_ERROR("%s, messenger is NULL", "startMessenger");
        return false;
    }
    QVariantMap extra;
    extra.insert(QStringLiteral("passwordHashed"), newPasswordHashed);
    return messenger->StartConnection(host, port, username, password, authType, secureWebSocket, extra);
}

bool UIFramework::stopMessenger()
{
    UIF_SCOPE("stopMessenger");
    if (!messenger) {
        UIF_ERROR("%s, messenger is NULL", "stopMessenger");
        return false;
    }
    return messenger->StopConnection();
}

void UIFramework::HandleMessengerAuthFail(const QVariant& extraInfo)
{
    UIF_SCOPE("HandleMessengerAuthFail");
    FrameworkCommon::AuthFailReason reason = FrameworkCommon::Others;
    if (extraInfo.canConvert<int>()) {
        const int value = extraInfo.toInt();
        if (value <= FrameworkCommon::Others)
            reason = static_cast<FrameworkCommon::AuthFailReason>(value);
    }
    emit messengerAuthenticationFailed(reason);
}

void UIFramework::HandleMessengerAuthTimeout()
{
    UIF_SCOPE("HandleMessengerAuthTimeout");
    emit messengerAuthenticationFailed(FrameworkCommon::Timeout);
}

// ---- the plug-ins and the link -------------------------------------------------------------------

void UIFramework::LoadPluginsWhenConnected(const QVariant& extraInfo)
{
    UIF_SCOPE("LoadPluginsWhenConnected");
    if (!loadPairPluginDoneCalled) {
        const auto table = pluginInfoMap; // a hook may not change the loop
        for (const QSharedPointer<PluginInfo>& info : table)
            info->plugin->LoadPairPluginDone();
        loadPairPluginDoneCalled = true;
    }
    {
        const auto table = pluginInfoMap;
        for (const QSharedPointer<PluginInfo>& info : table)
            info->plugin->PluginServerConnected();
    }
    SubscribeAllEventFromAllPluginObject();

    FrameworkCommon::ConnectedStatus status = FrameworkCommon::ConnStatusOthers;
    if (extraInfo.canConvert<int>()) {
        const int value = extraInfo.toInt();
        if (value <= 4)
            status = static_cast<FrameworkCommon::ConnectedStatus>(value);
    }
    emit messengerConnected(status);
}

void UIFramework::CleanPluginSubscriptionAndDisconnected()
{
    UIF_SCOPE("CleanPluginSubscriptionAndDisconnected");
    {
        const auto table = pluginInfoMap;
        for (const QSharedPointer<PluginInfo>& info : table)
            info->plugin->PluginServerDisconnected();
    }
    // The server forgets the subscriptions with the link; nothing to send.
    subscriptionInfoMap.clear();
}

void UIFramework::InitPluginObj(QString strPluginID)
{
    UIF_SCOPE("InitPluginObj");
    if (pluginInfoMap.contains(strPluginID))
        return;
    LoadPlugins(false, QStringList{strPluginID});
}

void UIFramework::ReleasePluginObj(QString strPluginID)
{
    UIF_SCOPE("ReleasePluginObj");
    if (!pluginInfoMap.contains(strPluginID))
        return;
    // Only the withdrawn plug-in's subscriptions end with it; the other plug-ins keep theirs.
    const QStringList sids = subscriptionInfoMap.keys();
    for (const QString& sid : sids) {
        if (subscriptionInfoMap.value(sid).pluginID != strPluginID)
            continue;
        UnsubscriveEvent(strPluginID, sid);
        subscriptionInfoMap.remove(sid);
    }
    QMutexLocker lock(&pluginTableLock);
    pluginInfoMap.remove(strPluginID);
}

// ---- thread hand-over and plug-in guard ------------------------------------------------------------

namespace {
// The answer of a call handed to the GUI thread; shared, since the waiting side may give up first.
struct GuiCallState {
    QMutex mutex;
    QWaitCondition done;
    bool finished = false;
    bool result = false;
};
} // namespace

bool UIFramework::CallOnGuiThread(const char* name, std::function<bool()> call)
{
    if (QThread::currentThread() == thread())
        return call();
    // Kept by this caller: the host may be destroyed while it waits.
    const QSharedPointer<UIFWorkThread> hostThread = workThread;
    auto state = QSharedPointer<GuiCallState>::create();
    const bool posted = QMetaObject::invokeMethod(
        this,
        [state, call]() {
            const bool result = call();
            QMutexLocker lock(&state->mutex);
            state->result = result;
            state->finished = true;
            state->done.wakeAll();
        },
        Qt::QueuedConnection);
    if (!posted) {
        UIF_ERROR("%s, cannot reach the GUI thread", name);
        return false;
    }
    // Wait in short slices: once the host is being destroyed the GUI thread runs no more calls
    // (it may even be waiting for this thread), so the wait must end on its own.
    QMutexLocker lock(&state->mutex);
    while (!state->finished) {
        if (!hostThread || hostThread->IsStopping()) {
            UIF_ERROR("%s, host is stopping, call dropped", name);
            return false;
        }
        state->done.wait(&state->mutex, 50);
    }
    return state->result;
}

void UIFramework::GuardPluginCall(const char* name, const QString& pluginID, const std::function<void()>& call)
{
    // An exception must not unwind through Qt's event dispatch (or end the work thread).
    try {
        call();
#ifdef __GLIBCXX__
    } catch (abi::__forced_unwind&) {
        // The unwind of a thread being cancelled (a work thread terminated on stop) must go on to the
        // thread's end; swallowing it makes the C library abort the process.
        throw;
#endif
    } catch (const std::exception& e) {
        UIF_ERROR("%s, plugin %s threw: %s", name, pluginID.toLocal8Bit().constData(), e.what());
    } catch (...) {
        UIF_ERROR("%s, plugin %s threw an unknown exception", name, pluginID.toLocal8Bit().constData());
    }
}
