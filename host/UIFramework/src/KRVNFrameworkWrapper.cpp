#include "KRVNFrameworkWrapper.h"

#include "LogModules.h"
#include "Tessaline.h"
#include "UIFramework.h"

#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace {

// Time to open the socket on top of the transport's own sign-in time-out.
constexpr int kSocketOpenMarginMs = 15000;
std::atomic<int> g_waitLimitMs{0};

UIFramework* Framework(void* host)
{
    return static_cast<UIFramework*>(host);
}

} // namespace

int KRVNFrameworkWrapper::StartMessengerBlockWaitMs()
{
    const int ms = g_waitLimitMs.load();
    return ms > 0 ? ms : Tessaline::DefaultSignInTimeoutMs + kSocketOpenMarginMs;
}

void KRVNFrameworkWrapper::SetStartMessengerBlockWaitMs(int ms)
{
    g_waitLimitMs = ms;
}

bool KRVNFrameworkWrapper::SendCmd(void* host, const QString& pluginID, const QString& requestName,
                                   const QVariant& requestInfo, void* context, bool blockRequest,
                                   const QString& relayPath)
{
    UIF_SCOPE("SendCmd");
    if (!host) {
        UIF_ERROR("%s, UIFramework is NULL", "SendCmd");
        return false;
    }
    const bool ok = Framework(host)->SendCommand(pluginID, requestName, requestInfo, context, blockRequest, relayPath);
    if (!ok)
        UIF_ERROR("%s, SendCommand failed", "SendCmd");
    return ok;
}

bool KRVNFrameworkWrapper::SendCmdEx(void* host, const QString& pluginID, void* config, const QString& requestName,
                                     const QVariant& requestInfo, void* context)
{
    UIF_SCOPE("SendCmdEx");
    if (!host) {
        UIF_ERROR("%s, UIFramework is NULL", "SendCmdEx");
        return false;
    }
    const bool ok = Framework(host)->SendCommandEx(pluginID, config, requestName, requestInfo, context);
    if (!ok)
        UIF_ERROR("%s, SendCommandEx failed", "SendCmdEx");
    return ok;
}

bool KRVNFrameworkWrapper::SubscribeEvtEx(void* host, const QString& pluginID, void* config,
                                          const QString& eventType)
{
    UIF_SCOPE("SubscribeEvtEx");
    if (!host) {
        UIF_ERROR("%s, UIFramework is NULL", "SubscribeEvtEx");
        return false;
    }
    const bool ok = Framework(host)->SubscriveEventEx(pluginID, config, eventType);
    if (!ok)
        UIF_ERROR("%s, SubscriveEventEx failed", "SubscribeEvtEx");
    return ok;
}

bool KRVNFrameworkWrapper::InvokePluginMthRet(void* host, const QString& pluginID, const char* method,
                                              QGenericReturnArgument result, QGenericArgument val0,
                                              QGenericArgument val1, QGenericArgument val2, QGenericArgument val3,
                                              QGenericArgument val4, QGenericArgument val5, QGenericArgument val6,
                                              QGenericArgument val7, QGenericArgument val8, QGenericArgument val9)
{
    UIF_SCOPE("InvokePluginMthRet");
    if (!host) {
        UIF_ERROR("%s, UIFramework is NULL", "InvokePluginMthRet");
        return false;
    }
    const bool ok = Framework(host)->InvokePluginMethodRet(pluginID, method, result, val0, val1, val2, val3, val4,
                                                           val5, val6, val7, val8, val9);
    if (!ok)
        UIF_ERROR("%s, InvokePluginMethodRet failed", "InvokePluginMthRet");
    return ok;
}

bool KRVNFrameworkWrapper::InvokePluginMth(void* host, const QString& pluginID, const char* method,
                                           Qt::ConnectionType type, QGenericArgument val0, QGenericArgument val1,
                                           QGenericArgument val2, QGenericArgument val3, QGenericArgument val4,
                                           QGenericArgument val5, QGenericArgument val6, QGenericArgument val7,
                                           QGenericArgument val8, QGenericArgument val9)
{
    UIF_SCOPE("InvokePluginMth");
    if (!host) {
        UIF_ERROR("%s, UIFramework is NULL", "InvokePluginMth");
        return false;
    }
    const bool ok = Framework(host)->InvokePluginMethod(pluginID, method, type, val0, val1, val2, val3, val4, val5,
                                                        val6, val7, val8, val9);
    if (!ok)
        UIF_ERROR("%s, InvokePluginMethod failed", "InvokePluginMth");
    return ok;
}

bool KRVNFrameworkWrapper::ConnPluginSig(void* host, const QString& senderPluginID, const char* signal,
                                         const QString& receiverPluginID, const char* method,
                                         Qt::ConnectionType type)
{
    UIF_SCOPE("ConnPluginSig");
    if (!host) {
        UIF_ERROR("%s, UIFramework is NULL", "ConnPluginSig");
        return false;
    }
    const bool ok = Framework(host)->ConnectPluginSignal(senderPluginID, signal, receiverPluginID, method, type);
    if (!ok)
        UIF_ERROR("%s, ConnectPluginSignal failed", "ConnPluginSig");
    return ok;
}

bool KRVNFrameworkWrapper::DisconnPluginSig(void* host, const QString& senderPluginID, const char* signal,
                                            const QString& receiverPluginID)
{
    UIF_SCOPE("DisconnPluginSig");
    if (!host) {
        UIF_ERROR("%s, UIFramework is NULL", "DisconnPluginSig");
        return false;
    }
    const bool ok = Framework(host)->DisconnectPluginSignal(senderPluginID, signal, receiverPluginID);
    if (!ok)
        UIF_ERROR("%s, DisconnectPluginSignal failed", "DisconnPluginSig");
    return ok;
}

bool KRVNFrameworkWrapper::GetMessengerInfo(void* host, QString* serverHost, unsigned long* port, QString* username,
                                            QString* password, QString* authType)
{
    UIF_SCOPE("GetMessengerInfo");
    if (!host) {
        UIF_ERROR("%s, UIFramework is NULL", "GetMessengerInfo");
        return false;
    }
    const UIFramework* framework = Framework(host);
    if (serverHost)
        *serverHost = framework->GetHost();
    if (port)
        *port = framework->GetPort();
    if (username)
        *username = framework->GetUsername();
    if (password)
        *password = framework->GetPassword();
    if (authType)
        *authType = framework->GetAuthType();
    return true;
}

bool KRVNFrameworkWrapper::IsStandalone(void* host) const
{
    UIF_SCOPE("IsStandalone");
    if (!host) {
        UIF_ERROR("%s, UIFramework is NULL", "IsStandalone");
        return false;
    }
    return Framework(host)->GetIsStandalone();
}

bool KRVNFrameworkWrapper::StartMessengerBlock(void* host, QString serverHost, unsigned short port, QString username,
                                               QString password, QString authType) const
{
    UIF_SCOPE("StartMessengerBlock");
    if (!host) {
        UIF_ERROR("%s, UIFramework is NULL", "StartMessengerBlock");
        return false;
    }
    UIFramework* framework = Framework(host);
    // The link's signals are delivered on the GUI thread; a wait on any other thread would miss them
    // or race with them.
    if (QThread::currentThread() != framework->thread()) {
        UIF_ERROR("%s, not called on the GUI thread", "StartMessengerBlock");
        return false;
    }

    QEventLoop loop;
    bool finished = false;
    bool result = false;
    // The handlers serve this one wait: they are tied to `waiter`, which goes before the loop and the
    // flags do, so a later reconnection or error never reaches them.
    QObject waiter;
    auto finish = [&](bool connected) {
        if (finished)
            return;
        finished = true;
        result = connected;
        loop.quit();
    };
    QObject::connect(framework, &UIFramework::messengerConnected, &waiter, [&] { finish(true); },
                     Qt::DirectConnection);
    QObject::connect(framework, &UIFramework::messengerAuthenticationFailed, &waiter, [&] { finish(false); },
                     Qt::DirectConnection);
    QObject::connect(framework, &UIFramework::messengerError, &waiter, [&] { finish(false); },
                     Qt::DirectConnection);
    // A link that drops before sign-in ends the attempt as well.
    QObject::connect(framework, &UIFramework::messengerDisconnected, &waiter, [&] { finish(false); },
                     Qt::DirectConnection);
    // So does the host going away: the wait runs an event loop, and whatever runs in it may destroy it.
    const QPointer<UIFramework> alive(framework);
    QObject::connect(framework, &QObject::destroyed, &waiter, [&] { finish(false); }, Qt::DirectConnection);

    // A plug-in always passes the password in plain form.
    if (!framework->startMessenger(serverHost, port, username, password, authType, false)) {
        // No attempt started (no messenger, a link already open or starting, an address that makes
        // no URL): no outcome signal will come.
        UIF_ERROR("%s, startMessenger failed", "StartMessengerBlock");
        return false;
    }
    if (finished) // the outcome came while the attempt was being started
        return result;

    const int limit = StartMessengerBlockWaitMs();
    QTimer limitTimer;
    limitTimer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&limitTimer, &QTimer::timeout, &waiter, [&] {
        timedOut = true;
        finish(false);
    });
    limitTimer.start(limit);
    loop.exec();
    limitTimer.stop();
    if (!alive) {
        UIF_ERROR("%s, UIFramework was destroyed while waiting", "StartMessengerBlock");
        return false;
    }

    if (timedOut) {
        UIF_ERROR("%s, no answer from the server within %d ms", "StartMessengerBlock", limit);
        // Give the attempt up, so that the host is not left signing in behind a false answer and a
        // new attempt can start.
        QObject::disconnect(framework, nullptr, &waiter, nullptr);
        framework->stopMessenger();
    }
    return result;
}
