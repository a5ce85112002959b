// The host object's server link end to end, in process: sign-in, request routing (GUI thread and
// work thread), subscriptions and event delivery, disconnection and plug-in withdrawal, against the
// real loopback WebSocket server on 127.0.0.1, with the link test plug-ins loaded from the plug-in
// folder beside this program. Plug-in ids: A1.. and A2.. are pair plug-ins, C0.. is client-only.
#include "FrameworkMessageParser.h"
#include "LogCapture.h"
#include "LoopbackServer.h"
#include "Quodrel.h"
#include "Tessaline.h"
#include "UIFWorkThread.h"
#include "UIFramework.h"

#include <QMutex>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace FrameworkMessageParserCommon;

namespace {

// The first two characters of an id serve as its label in m_seq (onCalled takes left(2)), so they
// must differ between plug-ins. A1 also sorts before A2, which the comparison of the QMap keys
// relies on.
const QString kPairA = QStringLiteral("A1000000000000000000000000000001");
const QString kPairB = QStringLiteral("A2000000000000000000000000000002");
const QString kClient = QStringLiteral("C0000000000000000000000000000003");
// Upper limit in milliseconds for one wait, not a delay: the waits end as soon as their condition
// holds. It must stay well above the time-outs of 300 and 400 set in initTestCase, or the time-out
// tests would give up first.
constexpr int kWait = 5000;

// The host's wrapper as far as these tests need it: the server-bound operations, forwarded.
class TestWrapper : public FrameworkWrapperBase {
public:
    // A null host gives false. The host travels as void*, so the cast is right only if the pointer
    // was converted from a UIFramework* in the first place.
    bool SendCmd(void* host, const QString& id, const QString& name, const QVariant& info, void* context,
                 bool block, const QString& relay) override
    {
        return host && static_cast<UIFramework*>(host)->SendCommand(id, name, info, context, block, relay);
    }
    bool SendCmdEx(void* host, const QString& id, void* config, const QString& name, const QVariant& info,
                   void* context) override
    {
        return host && static_cast<UIFramework*>(host)->SendCommandEx(id, config, name, info, context);
    }
    bool SubscribeEvtEx(void* host, const QString& id, void* config, const QString& type) override
    {
        return host && static_cast<UIFramework*>(host)->SubscriveEventEx(id, config, type);
    }
    // From here on the operations answer false without touching their arguments, so a caller's
    // return argument or output pointer keeps its old value.
    bool InvokePluginMthRet(void*, const QString&, const char*, QGenericReturnArgument, QGenericArgument,
                            QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument,
                            QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument) override
    {
        return false;
    }
    bool InvokePluginMth(void*, const QString&, const char*, Qt::ConnectionType, QGenericArgument, QGenericArgument,
                         QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument,
                         QGenericArgument, QGenericArgument, QGenericArgument) override
    {
        return false;
    }
    bool ConnPluginSig(void*, const QString&, const char*, const QString&, const char*, Qt::ConnectionType) override
    {
        return false;
    }
    bool DisconnPluginSig(void*, const QString&, const char*, const QString&) override { return false; }
    bool GetMessengerInfo(void*, QString*, unsigned long*, QString*, QString*, QString*) override { return false; }
    bool IsStandalone(void*) const override { return false; }
    bool StartMessengerBlock(void*, QString, unsigned short, QString, QString, QString) const override
    {
        return false;
    }
};

// Exposes the protected slots.
class Host : public UIFramework {
public:
    using UIFramework::UIFramework;
    using UIFramework::ReleaseClientMessenger;
    using UIFramework::SendEventRespToPlugin;
};

// One call that a plug-in reported through its called signal. The thread pointer is there to be
// compared; it is not dereferenced, so it may outlive the thread it names.
struct Call {
    QString plugin;
    QString what;
    QVariantMap data;
    QThread* thread = nullptr;
};

// A host without QML, on a plain (ws) link.
ArgsInfo HostArgs()
{
    ArgsInfo args;
    args.loadType = 1;
    args.isStandalone = true;
    args.qmlFile.clear();
    args.secureWebSocket = false;
    args.uiRemoteCtrlPort = ArgsInfo::kUrcpNotGiven;
    return args;
}

} // namespace

// One host and one server are shared by the tests. A request starts in a plug-in's sendCmd, passes
// through m_wrapper and the host to the server, and the reply comes back through the host to a
// processor in the plug-in, whose called signal ends in onCalled. The tests compare four records
// of this: m_log, m_calls, m_seq and the server's command list. clearAll empties them together, so
// whatever a test still needs from them must be read first.
class ServerLinkTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LogCapture> m_log;
    std::unique_ptr<LoopbackServer> m_server;
    // Declared before m_host and therefore destroyed after it, since the host is given this
    // object's address.
    TestWrapper m_wrapper;
    std::unique_ptr<Host> m_host;
    // Guards m_calls, which work threads also append to. m_seq needs no lock because it is touched
    // on the GUI thread alone.
    QMutex m_lock;
    QList<Call> m_calls;  // plug-in processor and hook calls, any thread
    QStringList m_seq;    // host signals, plug-in hooks and server commands, in order (GUI thread)

    QObject* plugin(const QString& id) { return m_host->GetObjPtr(id); }

    // An empty name selects every call. The result is a copy made under the lock, so a test can
    // walk through it while a work thread goes on appending.
    QList<Call> calls(const QString& what = QString())
    {
        QMutexLocker lock(&m_lock);
        QList<Call> out;
        for (const Call& c : qAsConst(m_calls))
            if (what.isEmpty() || c.what == what)
                out << c;
        return out;
    }
    // Empties the records but does not hold back messages still under way; these land in the fresh
    // records. That is why connectAndWait waits for both subscriptions to arrive before a test
    // clears and starts counting.
    void clearAll()
    {
        {
            QMutexLocker lock(&m_lock);
            m_calls.clear();
        }
        m_seq.clear();
        m_server->clearCommands();
        m_log->clear();
    }
    QList<LoopbackServer::Command> serverCommands(const QString& name)
    {
        QList<LoopbackServer::Command> out;
        for (const auto& c : m_server->commands())
            if (c.name == name)
                out << c;
        return out;
    }
    // Subscriptions the server has seen, by subscribing plug-in id.
    QMap<QString, QString> allEventSids()
    {
        // Keyed by plug-in id, so the size counts distinct subscribers and a later subscription by
        // the same plug-in replaces the earlier one. The content comes from the server's command
        // list, so it is empty again after clearAll: read the SIDs before clearing.
        QMap<QString, QString> out;
        for (const auto& c : serverCommands(PluginSubscribeEventBlock)) {
            QString pluginID, sid, type;
            QVariant info;
            FrameworkMessageParser::ParseSubscribeEvent(c.body, pluginID, sid, type, info);
            // Extended subscriptions carry a type of their own, such as "Alarm", and are left out
            // here.
            if (type == AllEvent)
                out.insert(pluginID, sid);
        }
        return out;
    }
    // The plug-in is known only as a QObject, hence the connection by signature text. It must be
    // direct: an automatic connection would queue calls from a work thread to the GUI thread, and
    // onCalled would then record the GUI thread for them too. Objects of a newly made host have to
    // be watched again.
    void watchPlugin(const QString& id)
    {
        connect(
            plugin(id), SIGNAL(called(QString, QVariantMap)), this, SLOT(onCalled(QString, QVariantMap)),
            Qt::DirectConnection);
    }
    // Signs in with the credentials the server accepts and has it report the given status. The
    // command list must hold no "AllEvent" subscriptions from an earlier link, because the last
    // wait would then be satisfied at once by the old ones; call clearAll before reconnecting. A
    // failed check returns from this helper, not from the calling test.
    void connectAndWait(int status = 0)
    {
        m_server->setSignIn(LoopbackServer::SignIn::Check, status);
        // The spy has to exist before startMessenger, or a signal sent early would be missed and
        // the wait would run its full time.
        QSignalSpy connectedSpy(m_host.get(), &UIFramework::messengerConnected);
        QVERIFY(m_host->startMessenger("127.0.0.1", m_server->port(), "admin", "secret", "basic", false));
        QVERIFY(connectedSpy.wait(kWait));
        // The two "AllEvent" subscriptions are on their way; wait until the server has both.
        QTRY_COMPARE_WITH_TIMEOUT(allEventSids().size(), 2, kWait);
    }
    void disconnectAndWait()
    {
        QSignalSpy spy(m_host.get(), &UIFramework::messengerDisconnected);
        m_host->stopMessenger();
        // The signal may already have been sent inside stopMessenger. wait() looks only for a
        // further emission and would then time out, so the count is checked first.
        QVERIFY(spy.count() > 0 || spy.wait(kWait));
    }
    // Composes an event body, has the server push it, and returns the body so that a test can
    // parse it for values not chosen here, such as the UTC and DST offsets. An empty result means
    // that composing failed and nothing was pushed.
    QString pushEvent(const QString& sid, const QString& pluginID, const QString& type, qint64 ts,
                      const QVariant& payload)
    {
        PluginObjBase_EventSignalInfo info;
        info.pluginID = pluginID;
        info.sid = sid;
        info.eventType = type;
        info.eventTimestamp_ms = ts;
        info.eventData = payload;
        QString body;
        if (!FrameworkMessageParser::ComposeEventNotify(&info, body))
            return QString();
        m_server->pushEvent(PluginEvents, body);
        return body;
    }

private slots:
    // Runs in the thread of the reporting plug-in, so the current thread tells where the processor
    // or hook ran. Qt Test does not take this slot for a test because it has parameters.
    void onCalled(const QString& what, const QVariantMap& data)
    {
        Call c;
        c.plugin = data.value("plugin").toString();
        c.what = what;
        c.data = data;
        c.thread = QThread::currentThread();
        QMutexLocker lock(&m_lock);
        m_calls << c;
        // Calls on a work thread stay out of m_seq, which keeps that list single-threaded and its
        // order meaningful. A hook of plug-in A1 is filed as, say, "PluginServerConnected:A1".
        if (c.thread == qApp->thread())
            m_seq << what + ":" + c.plugin.left(2);
    }

    void initTestCase();
    void cleanupTestCase();
    void init()
    {
        // Each test starts signed out, also after a failed one.
        if (m_host) {
            // Stopping is not enough: until the server has dropped its last client, traffic of the
            // old link could still reach the records of the next test.
            m_host->stopMessenger();
            QTRY_COMPARE_WITH_TIMEOUT(m_server->clientCount(), 0, kWait);
        }
        m_server->setSignIn(LoopbackServer::SignIn::Check, 0);
        m_server->setDefaultReply(LoopbackServer::ReplyScript());
        if (m_host)
            for (const QString& id : {kPairA, kPairB, kClient})
                QMetaObject::invokeMethod(plugin(id), "reset");
        // Must come last, because stopping the link above can itself cause signals and hook calls
        // that are recorded.
        clearAll();
    }

    // Qt Test runs these slots in the order of declaration. This one has to be the first to sign
    // in, since it expects LoadPairPluginDone, which runs once in a process.
    void signInHooksAndSubscriptions();
    void signInFailures_data();
    void signInFailures();
    void requestRoundTrip();
    void requestFailuresAndExtendedForm();
    void workThreadDelivery();
    void eventsDelivered();
    void disconnectionClearsSubscriptions();
    void withdrawnPluginTakesOnlyItsSubscriptions();
    void linkStatusMapping_data();
    void linkStatusMapping();
    void releasedMessengerIsSilent();
    // Has to stay last: it leaves m_host empty, and the other tests use m_host without checking
    // it.
    void destroyWhileWorkThreadJobRuns();
};

// Sets up what the tests share, in order of dependence: the log and the server exist before the
// host, so the host's own start is logged too. The plug-ins are available as soon as the host has
// been constructed.
void ServerLinkTest::initTestCase()
{
    // Sign-in and command time-outs short enough for the tests.
    Tessaline::setTestTimeouts(300, 400);
    m_log = std::make_unique<LogCapture>();
    m_server = std::make_unique<LoopbackServer>();
    QVERIFY2(m_server->listen(), qPrintable(m_server->lastError()));
    // With this object as context the lambda runs on its thread, the GUI thread, which is what
    // lets it append to m_seq without a lock.
    connect(m_server.get(), &LoopbackServer::commandReceived, this,
            [this](const LoopbackServer::Command& c) { m_seq << "server:" + c.name; });

    m_host = std::make_unique<Host>(HostArgs(), &m_wrapper);
    // Comparing the id is the test for a loaded plug-in, because an unknown id also gives an
    // object, but one whose pluginID is empty.
    QCOMPARE(m_host->GetObjPtr(kPairA)->pluginID, kPairA);
    QCOMPARE(m_host->GetObjPtr(kPairB)->pluginID, kPairB);
    QCOMPARE(m_host->GetObjPtr(kClient)->pluginID, kClient);
    for (const QString& id : {kPairA, kPairB, kClient})
        watchPlugin(id);

    auto* host = m_host.get();
    // These connections belong to this host object. The replacement host made in
    // destroyWhileWorkThreadJobRuns does not have them, so its signals do not appear in m_seq.
    // Status and reason are filed as numbers, for example "messengerConnected:0".
    connect(host, &UIFramework::messengerConnecting, this, [this] { m_seq << "messengerConnecting"; });
    connect(host, &UIFramework::messengerConnected, this,
            [this](FrameworkCommon::ConnectedStatus s) { m_seq << QStringLiteral("messengerConnected:%1").arg(s); });
    connect(host, &UIFramework::messengerDisconnected, this, [this] { m_seq << "messengerDisconnected"; });
    connect(host, &UIFramework::messengerAuthenticationFailed, this, [this](FrameworkCommon::AuthFailReason r) {
        m_seq << QStringLiteral("messengerAuthenticationFailed:%1").arg(r);
    });
}

void ServerLinkTest::cleanupTestCase()
{
    // The host goes first, while the server, the log and the members used by onCalled still exist,
    // so that anything it does while closing finds them alive.
    m_host.reset();
    m_server.reset();
    Tessaline::setTestTimeouts(0, 0);
    m_log.reset();
}

void ServerLinkTest::signInHooksAndSubscriptions()
{
    // At messengerConnected the host has already sent both subscriptions.
    int subscribeCallsAtConnected = -1;
    // The probe runs during the emission of messengerConnected and counts the subscriptions logged
    // so far; init has emptied the log, so earlier ones do not count. A result of -1 would mean
    // that the signal never came, 0 that it came before the subscriptions.
    auto probe = connect(m_host.get(), &UIFramework::messengerConnected, this, [&] {
        subscribeCallsAtConnected = 0;
        for (const auto& r : m_log->records())
            if (r.text == "SubscriveEvent, Leave")
                ++subscribeCallsAtConnected;
    });
    connectAndWait(0);
    // The lambda refers to a local variable, so the connection must not outlast this function; a
    // later sign-in would write through a dead reference.
    disconnect(probe);
    QCOMPARE(subscribeCallsAtConnected, 2);

    // Each phase covers the three plug-ins before the next one starts: loading done, connected
    // hooks, then the host's signal. The server entries come last although the subscriptions were
    // sent earlier, because the server's receipt is recorded only once the event loop runs again.
    const QStringList expected{
        "messengerConnecting",
        "LoadPairPluginDone:A1", "LoadPairPluginDone:A2", "LoadPairPluginDone:C0",
        "PluginServerConnected:A1", "PluginServerConnected:A2", "PluginServerConnected:C0",
        "messengerConnected:0",
        "server:PluginSubscribeEventBlock", "server:PluginSubscribeEventBlock"};
    QCOMPARE(m_seq, expected);

    // One "AllEvent" subscription per pair plug-in, each with a fresh lower-case {uuid}.
    const auto sids = allEventSids();
    // QMap returns its keys sorted, so the order is fixed whichever subscription arrived first.
    // The client-only plug-in must not appear.
    QCOMPARE(sids.keys(), (QStringList{kPairA, kPairB}));
    const QRegularExpression uuid(
        QStringLiteral("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$"));
    for (const QString& sid : sids) {
        // 32 hexadecimal digits, 4 hyphens and 2 braces make 38 characters.
        QCOMPARE(sid.size(), 38);
        QVERIFY2(uuid.match(sid).hasMatch(), qPrintable(sid));
    }
    QVERIFY(sids.value(kPairA) != sids.value(kPairB));

    // Sign out: QML hears of it before the plug-ins do.
    m_seq.clear();
    // The helper waits for messengerDisconnected, yet the hooks that follow it are compared
    // without another wait. This holds as long as the host calls them before it returns to the
    // event loop.
    disconnectAndWait();
    QCOMPARE(m_seq, (QStringList{"messengerDisconnected", "PluginServerDisconnected:A1",
                                 "PluginServerDisconnected:A2", "PluginServerDisconnected:C0"}));

    // Again, with a status above 4: LoadPairPluginDone does not run twice in a process, the
    // subscriptions are made anew.
    clearAll();
    connectAndWait(7);
    // Only the first five entries are compared; the server's receipts of the new subscriptions
    // follow them. Status 7 arrives as 3, the same mapping that linkStatusMapping checks.
    QCOMPARE(m_seq.mid(0, 5), (QStringList{"messengerConnecting", "PluginServerConnected:A1",
                                           "PluginServerConnected:A2", "PluginServerConnected:C0",
                                           "messengerConnected:3"}));
    QVERIFY(calls("LoadPairPluginDone").isEmpty());
    const auto renewed = allEventSids();
    QCOMPARE(renewed.size(), 2);
    // A new SID for the same plug-in shows that the subscription was made again and not carried
    // over from the old link.
    QVERIFY(renewed.value(kPairA) != sids.value(kPairA));
    disconnectAndWait();
}

void ServerLinkTest::signInFailures_data()
{
    // The mode travels as int so that the enumeration need not be registered as a meta type;
    // signInFailures casts it back. What code means depends on the mode: the reason for Refuse,
    // the sign-in status for Check.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("expected");
    const QStringList refused{"messengerConnecting", "messengerAuthenticationFailed:%1", "messengerDisconnected"};
    QTest::newRow("wrong password") << int(LoopbackServer::SignIn::Check) << 0 << "nope"
                                    << QStringList{"messengerConnecting", "messengerAuthenticationFailed:0",
                                                   "messengerDisconnected"};
    QTest::newRow("refused, reason 2") << int(LoopbackServer::SignIn::Refuse) << 2 << "secret"
                                       << QStringList{"messengerConnecting", "messengerAuthenticationFailed:2",
                                                      "messengerDisconnected"};
    QTest::newRow("refused, reason 7 reads as 5")
        << int(LoopbackServer::SignIn::Refuse) << 7 << "secret"
        << QStringList{"messengerConnecting", "messengerAuthenticationFailed:5", "messengerDisconnected"};
    // A time-out gives the same reason, 2, as a refusal with code 2, so the signals alone cannot
    // tell the two cases apart. The short sign-in time-out set in initTestCase makes this row end
    // well within kWait.
    QTest::newRow("no answer: time-out") << int(LoopbackServer::SignIn::NeverAnswer) << 0 << "secret"
                                         << QStringList{"messengerConnecting", "messengerAuthenticationFailed:2",
                                                        "messengerDisconnected"};
}

void ServerLinkTest::signInFailures()
{
    QFETCH(int, mode);
    QFETCH(int, code);
    QFETCH(QString, password);
    QFETCH(QStringList, expected);
    m_server->setSignIn(static_cast<LoopbackServer::SignIn>(mode), code);
    QSignalSpy gone(m_host.get(), &UIFramework::messengerDisconnected);
    // The return value is true for refused sign-ins as well: it tells only that the attempt
    // started. The outcome arrives later through the signals.
    QVERIFY(m_host->startMessenger("127.0.0.1", m_server->port(), "admin", password, "basic", false));
    QVERIFY(gone.wait(kWait));
    // The plug-ins hear of every disconnection, also of a link that never signed in.
    expected << "PluginServerDisconnected:A1" << "PluginServerDisconnected:A2" << "PluginServerDisconnected:C0";
    QCOMPARE(m_seq, expected);
    QVERIFY(calls("PluginServerConnected").isEmpty());
    m_server->setSignIn(LoopbackServer::SignIn::Check, 0);
}

// Follows one request through the whole path and compares both ends: the body the server received
// and what the processor was given. With one partial reply scripted, the single request must lead
// to two processor calls.
void ServerLinkTest::requestRoundTrip()
{
    LoopbackServer::ReplyScript script;
    script.payload = QVariantMap{{"cameras", QVariantList{1, 2, 3}}};
    script.partials = 1;
    script.retCodeDesc = "fine";
    m_server->setReply("GetCameras", script);
    connectAndWait();
    clearAll();

    const QVariantMap request{{"site", "north"}, {"limit", 10}};
    bool sent = false;
    // The plug-in lives on the calling thread, so invokeMethod calls it directly and sent is
    // filled in on return. The context is an arbitrary number that must come back unchanged with
    // both replies.
    QVERIFY(QMetaObject::invokeMethod(plugin(kPairA), "sendCmd", Q_RETURN_ARG(bool, sent),
                                      Q_ARG(QString, "GetCameras"), Q_ARG(QVariant, request),
                                      Q_ARG(qulonglong, 0xC0FFEEull), Q_ARG(bool, true),
                                      Q_ARG(QString, "station-2/station-7")));
    QVERIFY(sent);
    QTRY_COMPARE_WITH_TIMEOUT(calls("CommandProcessor").size(), 2, kWait);

    // What the server saw.
    const auto cmds = serverCommands(PluginRequest);
    QCOMPARE(cmds.size(), 1);
    QCOMPARE(cmds[0].relay, QStringLiteral("station-2/station-7"));
    QVariant parsed;
    QVERIFY(Quodrel::parse(cmds[0].body, parsed));
    const QVariantMap body = parsed.toMap();
    // Comparing the complete key list also catches a field that was added, not just one that is
    // missing. The keys come sorted from QVariantMap.
    QCOMPARE(body.keys(), (QStringList{"BlockRequest", "PluginID", "RequestInfo", "RequestName"}));
    QCOMPARE(body.value("PluginID").toString(), kPairA);
    QCOMPARE(body.value("RequestName").toString(), QStringLiteral("GetCameras"));
    QCOMPARE(body.value("BlockRequest").toBool(), true);
    QVariant info;
    QVERIFY(Quodrel::parse(body.value("RequestInfo").toString(), info)); // the payload travels as JSON text
    QCOMPARE(info.toMap(), request);

    // What the plug-in got: twice, on the GUI thread, the last one finishing.
    const auto got = calls("CommandProcessor");
    // Both calls carry the same payload, code, context and path. Only finish differs: false for
    // the partial reply (i = 0) and true for the final one (i = 1).
    for (int i = 0; i < 2; ++i) {
        const QVariantMap& d = got[i].data;
        QCOMPARE(got[i].plugin, kPairA);
        QCOMPARE(got[i].thread, qApp->thread());
        QCOMPARE(d.value("requestName").toString(), QStringLiteral("GetCameras"));
        QCOMPARE(d.value("context").toULongLong(), 0xC0FFEEull);
        QCOMPARE(d.value("retCode").toString(), QStringLiteral("0"));
        QCOMPARE(d.value("retCodeDesc").toString(), QStringLiteral("fine"));
        QCOMPARE(d.value("result").toMap(), script.payload.toMap());
        QCOMPARE(d.value("relayPath").toString(), QStringLiteral("station-2/station-7"));
        QCOMPARE(d.value("finish").toBool(), i == 1);
    }
    QVERIFY(calls("CommandProcessorEx").isEmpty());
    disconnectAndWait();
}

// Covers the ways a request can go wrong, then the extended form. A request that cannot be sent is
// reported by the return value at once; one that was sent but gets no good answer is reported
// later, through the processor.
void ServerLinkTest::requestFailuresAndExtendedForm()
{
    LoopbackServer::ReplyScript notOk;
    notOk.mode = LoopbackServer::ReplyScript::NotOk;
    m_server->setReply("Broken", notOk);
    LoopbackServer::ReplyScript silent;
    silent.mode = LoopbackServer::ReplyScript::NoReply;
    m_server->setReply("Silent", silent);
    LoopbackServer::ReplyScript echo;
    echo.echoPayload = true;
    m_server->setReply("Echo", echo);

    // Not connected: the transport refuses, the caller hears false.
    bool sent = true;
    // sent starts as true, so that the false checked below must have been written by the call.
    QVERIFY(QMetaObject::invokeMethod(plugin(kPairA), "sendCmd", Q_RETURN_ARG(bool, sent), Q_ARG(QString, "Echo"),
                                      Q_ARG(QVariant, QVariant()), Q_ARG(qulonglong, 1), Q_ARG(bool, false),
                                      Q_ARG(QString, QString())));
    QVERIFY(!sent);
    QVERIFY(m_log->errors("UIFramework").contains("SendCommand, SendRequest failed"));

    connectAndWait();
    clearAll();
    // A refused reply and a reply that never comes (the transport gives up): both reach the
    // processor, finished, with the framework's internal-error code and the request's context.
    for (const QString& name : {QStringLiteral("Broken"), QStringLiteral("Silent")}) {
        QVERIFY(QMetaObject::invokeMethod(plugin(kPairB), "sendCmd", Q_RETURN_ARG(bool, sent), Q_ARG(QString, name),
                                          Q_ARG(QVariant, QVariant(5)), Q_ARG(qulonglong, 77), Q_ARG(bool, false),
                                          Q_ARG(QString, "r1")));
        QVERIFY(sent);
    }
    // "Silent" ends only when the command time-out set in initTestCase runs out, so this wait
    // lasts at least that long. Nothing below relies on which of the two requests finishes first.
    QTRY_COMPARE_WITH_TIMEOUT(calls("CommandProcessor").size(), 2, kWait);
    for (const Call& c : calls("CommandProcessor")) {
        QCOMPARE(c.plugin, kPairB);
        QCOMPARE(c.data.value("retCode").toString(), FrameworkInternalError);
        QCOMPARE(c.data.value("context").toULongLong(), 77ull);
        QCOMPARE(c.data.value("relayPath").toString(), QStringLiteral("r1"));
        QVERIFY(c.data.value("finish").toBool());
    }

    // The extended form: server plug-in id, block flag and relay path come from the configuration.
    clearAll();
    // The first flag chooses the kind of configuration; true gives the one that is accepted. The
    // id, "sub-1" and the following true go into that configuration, while the name, the payload
    // and the context 42 are passed beside it.
    QVERIFY(QMetaObject::invokeMethod(plugin(kPairA), "sendCmdEx", Q_RETURN_ARG(bool, sent), Q_ARG(bool, true),
                                      Q_ARG(QString, "SERVERSIDE0000000000000000000001"), Q_ARG(QString, "sub-1"),
                                      Q_ARG(bool, true), Q_ARG(QString, "Echo"), Q_ARG(QVariant, QVariant("ping")),
                                      Q_ARG(qulonglong, 42)));
    QVERIFY(sent);
    QTRY_COMPARE_WITH_TIMEOUT(calls("CommandProcessorEx").size(), 1, kWait);
    const auto cmds = serverCommands(PluginRequest);
    QCOMPARE(cmds.size(), 1);
    QCOMPARE(cmds[0].relay, QStringLiteral("sub-1"));
    QString pluginID, requestName;
    QVariant payload;
    bool block = false;
    QVERIFY(FrameworkMessageParser::ParseDoRequest(cmds[0].body, pluginID, requestName, payload, block));
    // The body names the server-side plug-in from the configuration, not the sender. The reply
    // still has to find its way back to A1, which is checked next.
    QCOMPARE(pluginID, QStringLiteral("SERVERSIDE0000000000000000000001"));
    QVERIFY(block);
    const Call ex = calls("CommandProcessorEx").first();
    QCOMPARE(ex.plugin, kPairA);
    QVERIFY(ex.data.value("configIsPssr").toBool());
    QCOMPARE(ex.data.value("configPluginID").toString(), QStringLiteral("SERVERSIDE0000000000000000000001"));
    QCOMPARE(ex.data.value("result").toString(), QStringLiteral("ping"));
    QCOMPARE(ex.data.value("context").toULongLong(), 42ull);
    QCOMPARE(ex.data.value("relayPath").toString(), QStringLiteral("sub-1"));
    // A reply to an extended request goes to CommandProcessorEx alone and is not delivered a
    // second time through the plain processor.
    QVERIFY(calls("CommandProcessor").isEmpty());

    // A configuration of another kind is refused before anything else.
    m_log->clear();
    QVERIFY(QMetaObject::invokeMethod(plugin(kPairA), "sendCmdEx", Q_RETURN_ARG(bool, sent), Q_ARG(bool, false),
                                      Q_ARG(QString, "X"), Q_ARG(QString, QString()), Q_ARG(bool, false),
                                      Q_ARG(QString, "Echo"), Q_ARG(QVariant, QVariant()), Q_ARG(qulonglong, 0)));
    QVERIFY(!sent);
    // Comparing the whole list shows that this was the one error: had the request gone further,
    // other messages could have joined it.
    QCOMPARE(m_log->errors("UIFramework"), QStringList{"SendCommandEx, Config type not support!"});
    disconnectAndWait();
}

// Checks that replies for a plug-in with useWorkThread run one at a time, in order, on a single
// thread other than the GUI thread, and that neither a blocked nor a throwing processor stops the
// rest. The switches must be set before the first request goes out.
void ServerLinkTest::workThreadDelivery()
{
    LoopbackServer::ReplyScript echo;
    echo.echoPayload = true;
    m_server->setDefaultReply(echo);
    connectAndWait();
    clearAll();
    QObject* a = plugin(kPairA);
    QMetaObject::invokeMethod(a, "setUseWorkThread", Q_ARG(bool, true));
    // A short delay in each processor makes overlapping runs likely to show up in maxConcurrent,
    // should two ever run at once.
    QMetaObject::invokeMethod(a, "setProcessorDelayMs", Q_ARG(int, 5));
    // The first processor blocks until every reply has been routed: routing never waits for it.
    QMetaObject::invokeMethod(a, "holdNextProcessor");
    // The first processor to run throws; the rest still get their replies.
    QMetaObject::invokeMethod(a, "setThrowInProcessor", Q_ARG(bool, true));
    // And from inside a processor on the work thread the plug-in sends one more request.
    QMetaObject::invokeMethod(a, "sendFromProcessor", Q_ARG(QString, "Chained"));

    // The number serves as payload and as context, so the contexts 1 to 6 later reveal the order
    // in which the jobs ran. The loop does not return to the event loop, so the six requests are
    // sent before any reply is routed.
    for (int i = 1; i <= 6; ++i) {
        bool sent = false;
        QVERIFY(QMetaObject::invokeMethod(a, "sendCmd", Q_RETURN_ARG(bool, sent), Q_ARG(QString, "Job"),
                                          Q_ARG(QVariant, QVariant(i)), Q_ARG(qulonglong, i), Q_ARG(bool, false),
                                          Q_ARG(QString, QString())));
        QVERIFY(sent);
    }
    // Counts the replies that the host has finished routing, by their log entries, since the held
    // processor reports nothing yet.
    const auto routed = [this] {
        int n = 0;
        for (const auto& r : m_log->records())
            n += r.text == "SendReqRespToPlugin, Leave";
        return n;
    };
    QTRY_VERIFY_WITH_TIMEOUT(routed() >= 6, kWait);
    // Six replies are routed but no processor has reported: the first is held and the others wait
    // behind it.
    QVERIFY(calls("CommandProcessor").isEmpty());
    QMetaObject::invokeMethod(a, "releaseHeld");
    // Seven is the six jobs plus "Chained". The processor that throws is among them, so it reports
    // its call before throwing.
    QTRY_COMPARE_WITH_TIMEOUT(calls("CommandProcessor").size(), 7, kWait);

    const auto got = calls("CommandProcessor");
    QList<qulonglong> jobOrder;
    for (const Call& c : got) {
        QVERIFY(c.thread != qApp->thread());
        // One and the same thread for the lot, which is what gives the jobs their order.
        QCOMPARE(c.thread, got.first().thread);
        if (c.data.value("requestName") == "Job")
            jobOrder << c.data.value("context").toULongLong();
    }
    QCOMPARE(jobOrder, (QList<qulonglong>{1, 2, 3, 4, 5, 6})); // arrival order
    QVERIFY(got.first().data.value("chainedSent").toBool());
    // "Chained" is sent from the first processor, after the six jobs went out, so its reply queues
    // behind theirs.
    QCOMPARE(got.last().data.value("requestName").toString(), QStringLiteral("Chained"));
    int maxConcurrent = 0;
    QMetaObject::invokeMethod(a, "maxConcurrent", Q_RETURN_ARG(int, maxConcurrent));
    QCOMPARE(maxConcurrent, 1);

    // The processor's exception was caught and logged.
    QCOMPARE(m_log->errors("UIFramework").filter("threw").size(), 1);
    disconnectAndWait();
}

// Takes events along their different routes: by SID to a plain subscription, by plug-in id for
// relayed ones, and by SID to an extended subscription. The SIDs have to be read before clearAll
// removes the commands they come from.
void ServerLinkTest::eventsDelivered()
{
    connectAndWait();
    const auto sids = allEventSids();
    clearAll();

    // An event for A1's subscription: type, time, offsets, payload and an empty relay path.
    const QVariantMap payload{{"camera", "cam-9"}, {"level", 3}};
    const QString body = pushEvent(sids.value(kPairA), kPairA, "Motion", 1700000000123LL, payload);
    QVERIFY(!body.isEmpty());
    EventNotifyData expected;
    // The offsets are not set by the test, so the expected values are read from the very body that
    // was pushed. This keeps the test independent of the machine's time zone.
    QVERIFY(FrameworkMessageParser::ParseEventNotify(body, expected));
    QTRY_COMPARE_WITH_TIMEOUT(calls("EventProcessor").size(), 1, kWait);
    Call c = calls("EventProcessor").first();
    QCOMPARE(c.plugin, kPairA);
    QCOMPARE(c.thread, qApp->thread());
    QCOMPARE(c.data.value("eventType").toString(), QStringLiteral("Motion"));
    QCOMPARE(c.data.value("ts").toLongLong(), 1700000000123LL);
    QCOMPARE(c.data.value("utc").toInt(), expected.eventUTCOffset_s);
    QCOMPARE(c.data.value("dst").toInt(), expected.eventDSTOffset_s);
    QCOMPARE(c.data.value("extra").toMap(), payload);
    QCOMPARE(c.data.value("relayPath").toString(), QString());

    // An unknown SID is dropped.
    clearAll();
    pushEvent(QStringLiteral("{00000000-0000-0000-0000-000000000000}"), kPairA, "Motion", 1, QVariant());
    // The log entry proves that the event has arrived and been dropped. Without this wait the
    // check for no processor call would pass merely because the event was still under way.
    QTRY_VERIFY_WITH_TIMEOUT(m_log->errors("UIFramework").contains("SendEventRespToPlugin, SID not found"), kWait);
    QVERIFY(calls("EventProcessor").isEmpty());

    // A relayed event goes to the plug-in it names, with its relay path, on the GUI thread, without a
    // subscription and whatever the plug-in's work-thread flag says.
    QMetaObject::invokeMethod(plugin(kClient), "setUseWorkThread", Q_ARG(bool, true));
    // A relayed event has no SID to look up, so pluginID alone decides who receives it.
    EventNotifyDataFromSubstation relayed;
    relayed.pluginID = kClient;
    relayed.relayPath = "hq/branch-3";
    relayed.eventType = "DoorOpen";
    relayed.eventTimestamp_ms = 1600000000000LL;
    relayed.eventExtraInfo = QVariantMap{{"door", 4}};
    QString relayBody;
    QVERIFY(FrameworkMessageParser::ComposeEventNotifyFromSubstation(relayed, relayBody));
    // Relayed events travel under a name of their own, separate from the PluginEvents used by
    // pushEvent.
    m_server->pushEvent(PluginEventsByRelay, relayBody);
    QTRY_COMPARE_WITH_TIMEOUT(calls("EventProcessor").size(), 1, kWait);
    c = calls("EventProcessor").first();
    QCOMPARE(c.plugin, kClient);
    QCOMPARE(c.thread, qApp->thread());
    QCOMPARE(c.data.value("eventType").toString(), QStringLiteral("DoorOpen"));
    QCOMPARE(c.data.value("relayPath").toString(), QStringLiteral("hq/branch-3"));
    QCOMPARE(c.data.value("extra").toMap(), relayed.eventExtraInfo.toMap());
    // Switched back so that the setting does not leak into later steps; the plug-ins are shared.
    QMetaObject::invokeMethod(plugin(kClient), "setUseWorkThread", Q_ARG(bool, false));

    // A plug-in's own extended subscription: events reach EventProcessorEx with the configuration;
    // with useWorkThread they run on the work thread.
    clearAll();
    bool ok = false;
    QVERIFY(QMetaObject::invokeMethod(plugin(kPairB), "subscribeEvtEx", Q_RETURN_ARG(bool, ok), Q_ARG(bool, true),
                                      Q_ARG(QString, "SERVERSIDE0000000000000000000002"),
                                      Q_ARG(QString, "Alarm")));
    QVERIFY(ok);
    QTRY_COMPARE_WITH_TIMEOUT(serverCommands(PluginSubscribeEventBlock).size(), 1, kWait);
    const auto sub = serverCommands(PluginSubscribeEventBlock).first();
    QString subPlugin, subSid, subType;
    QVariant subInfo;
    QVERIFY(FrameworkMessageParser::ParseSubscribeEvent(sub.body, subPlugin, subSid, subType, subInfo));
    // The subscription names the server-side plug-in and not A2, so the SID is the only link from
    // the event back to the subscriber.
    QCOMPARE(subPlugin, QStringLiteral("SERVERSIDE0000000000000000000002"));
    QCOMPARE(subType, QStringLiteral("Alarm"));
    // Set after subscribing and still effective for the event below: the choice of thread is made
    // at delivery, not when the subscription is made.
    QMetaObject::invokeMethod(plugin(kPairB), "setUseWorkThread", Q_ARG(bool, true));
    pushEvent(subSid, QStringLiteral("SERVERSIDE0000000000000000000002"), "Alarm", 5, QVariant("x"));
    QTRY_COMPARE_WITH_TIMEOUT(calls("EventProcessorEx").size(), 1, kWait);
    c = calls("EventProcessorEx").first();
    QCOMPARE(c.plugin, kPairB);
    QVERIFY(c.thread != qApp->thread());
    QVERIFY(c.data.value("configIsPssr").toBool());
    QCOMPARE(c.data.value("configPluginID").toString(), QStringLiteral("SERVERSIDE0000000000000000000002"));
    QCOMPARE(c.data.value("relayPath").toString(), QString());
    // Extended events do not reach the plain EventProcessor as well.
    QVERIFY(calls("EventProcessor").isEmpty());
    QMetaObject::invokeMethod(plugin(kPairB), "setUseWorkThread", Q_ARG(bool, false));

    // Another configuration kind is refused.
    m_log->clear();
    QVERIFY(QMetaObject::invokeMethod(plugin(kPairB), "subscribeEvtEx", Q_RETURN_ARG(bool, ok), Q_ARG(bool, false),
                                      Q_ARG(QString, "X"), Q_ARG(QString, "Alarm")));
    QVERIFY(!ok);
    QCOMPARE(m_log->errors("UIFramework"), QStringList{"SubscriveEventEx, Config type not support!"});
    disconnectAndWait();
}

// Ends the link from the server's side, without stopMessenger, and checks that the old SIDs are
// forgotten and new ones take their place.
void ServerLinkTest::disconnectionClearsSubscriptions()
{
    connectAndWait();
    const auto sids = allEventSids();
    clearAll();

    // The server drops the link.
    QSignalSpy gone(m_host.get(), &UIFramework::messengerDisconnected);
    m_server->abortAll();
    QVERIFY(gone.wait(kWait));
    // The hosts's own signal comes first and the plug-in hooks follow, the same order as after a
    // sign-out by stopMessenger.
    QCOMPARE(m_seq.first(), QStringLiteral("messengerDisconnected"));
    QCOMPARE(m_seq.mid(1), (QStringList{"PluginServerDisconnected:A1", "PluginServerDisconnected:A2",
                                        "PluginServerDisconnected:C0"}));

    // A late event for a subscription of the old link is dropped.
    EventNotifyData late;
    late.sid = sids.value(kPairA);
    late.eventType = "Motion";
    // With the link gone the server cannot deliver anything, so the slot is called directly. It
    // runs to its end before returning, and the log can be checked without waiting.
    m_host->SendEventRespToPlugin(late);
    QVERIFY(m_log->errors("UIFramework").contains("SendEventRespToPlugin, SID not found"));
    QVERIFY(calls("EventProcessor").isEmpty());

    // Reconnecting renews the subscriptions, and events flow again.
    clearAll();
    // The clearing just before matters: connectAndWait would otherwise count the two subscriptions
    // of the old link and return before the new ones exist.
    connectAndWait();
    const auto renewed = allEventSids();
    QVERIFY(renewed.value(kPairA) != sids.value(kPairA));
    pushEvent(renewed.value(kPairA), kPairA, "Motion", 9, QVariant());
    QTRY_COMPARE_WITH_TIMEOUT(calls("EventProcessor").size(), 1, kWait);
    disconnectAndWait();
}

void ServerLinkTest::withdrawnPluginTakesOnlyItsSubscriptions()
{
    connectAndWait();
    const auto sids = allEventSids();
    clearAll();

    // B is withdrawn: only its subscription is ended, with B's id.
    QVERIFY(QMetaObject::invokeMethod(m_host.get(), "ReleasePluginObj", Q_ARG(QString, kPairB)));
    // The list holds unsubscriptions alone; a size of 1 together with the SID compared below shows
    // that A1 kept its subscription.
    QTRY_COMPARE_WITH_TIMEOUT(serverCommands(PluginUnsubscribeEventBlock).size(), 1, kWait);
    QString sid;
    QVariant info;
    QVERIFY(FrameworkMessageParser::ParseUnsubscribeEvent(serverCommands(PluginUnsubscribeEventBlock)[0].body, sid,
                                                          info));
    QCOMPARE(sid, sids.value(kPairB));
    QCOMPARE(m_host->GetObjPtr(kPairB)->pluginID, QString()); // the null plug-in now

    // A's subscription still delivers; B's is gone.
    pushEvent(sids.value(kPairA), kPairA, "Motion", 1, QVariant());
    QTRY_COMPARE_WITH_TIMEOUT(calls("EventProcessor").size(), 1, kWait);
    QCOMPARE(calls("EventProcessor").first().plugin, kPairA);
    // Cleared here so that the error awaited next can only come from the event for A2.
    m_log->clear();
    pushEvent(sids.value(kPairB), kPairB, "Motion", 1, QVariant());
    QTRY_VERIFY_WITH_TIMEOUT(m_log->errors("UIFramework").contains("SendEventRespToPlugin, SID not found"), kWait);

    // Announced again, B is filed again (its library stayed loaded).
    QVERIFY(QMetaObject::invokeMethod(m_host.get(), "InitPluginObj", Q_ARG(QString, kPairB)));
    // Filing A2 again matters beyond this test: the host is shared, and connectAndWait waits for
    // "AllEvent" subscriptions from two plug-ins.
    QCOMPARE(m_host->GetObjPtr(kPairB)->pluginID, kPairB);
    disconnectAndWait();
}

// The same value is read in two ways, as a failure reason and as a connected status. The rows 0, 2
// and 4 pass unchanged; 5 and 7 become reason 5 and status 3. A negative value is not limited: -1
// stays -1.
void ServerLinkTest::linkStatusMapping_data()
{
    QTest::addColumn<QVariant>("extraInfo");
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("status");
    QTest::newRow("0") << QVariant(0) << 0 << 0;
    QTest::newRow("2") << QVariant(2) << 2 << 2;
    QTest::newRow("4") << QVariant(4) << 4 << 4;
    QTest::newRow("5") << QVariant(5) << 5 << 3;
    QTest::newRow("7") << QVariant(7) << 5 << 3;
    QTest::newRow("negative") << QVariant(-1) << -1 << -1;
    QTest::newRow("invalid") << QVariant() << 5 << 3;
    // A string counts as convertible to int in QVariant, and text that is no number yields 0,
    // hence 0 for both. A list or an invalid value has no such conversion and falls into the group
    // with 5 and 3.
    QTest::newRow("text not a number") << QVariant(QStringLiteral("abc")) << 0 << 0;
    QTest::newRow("list") << QVariant(QVariantList{1}) << 5 << 3;
}

// Calls the host's slots by name without any link. They run directly, so each signal must have
// been counted by the time the calls return.
void ServerLinkTest::linkStatusMapping()
{
    QFETCH(QVariant, extraInfo);
    QFETCH(int, reason);
    QFETCH(int, status);
    QSignalSpy failed(m_host.get(), &UIFramework::messengerAuthenticationFailed);
    QSignalSpy connected(m_host.get(), &UIFramework::messengerConnected);
    QVERIFY(QMetaObject::invokeMethod(m_host.get(), "HandleMessengerAuthFail", Q_ARG(QVariant, extraInfo)));
    QVERIFY(QMetaObject::invokeMethod(m_host.get(), "LoadPluginsWhenConnected", Q_ARG(QVariant, extraInfo)));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(int(failed.at(0).at(0).value<FrameworkCommon::AuthFailReason>()), reason);
    QCOMPARE(connected.count(), 1);
    QCOMPARE(int(connected.at(0).at(0).value<FrameworkCommon::ConnectedStatus>()), status);
    // Without a link there is no disconnection to trigger this slot, so it is called by hand to
    // follow LoadPluginsWhenConnected before the next row runs.
    QVERIFY(QMetaObject::invokeMethod(m_host.get(), "CleanPluginSubscriptionAndDisconnected"));
}

// After ReleaseClientMessenger neither an event nor the loss of the link may reach the host's
// signals or the plug-ins, although the server still holds the connection's SIDs.
void ServerLinkTest::releasedMessengerIsSilent()
{
    connectAndWait();
    const auto sids = allEventSids();
    clearAll();
    m_host->ReleaseClientMessenger();
    // Made after the release, so it counts later signals only. One sent during the release would
    // still show up in m_seq, which is checked below.
    QSignalSpy gone(m_host.get(), &UIFramework::messengerDisconnected);
    pushEvent(sids.value(kPairA), kPairA, "Motion", 1, QVariant());
    m_server->abortAll();
    QTRY_COMPARE_WITH_TIMEOUT(m_server->clientCount(), 0, kWait);
    // An absence cannot be waited for, so the event loop gets a further 100 ms in which a stray
    // signal could still arrive.
    QTest::qWait(100);
    QCOMPARE(gone.count(), 0);
    // The pattern covers the host's signals and the connection and event hooks. Entries beginning
    // with "server:" are allowed, since commands may still have reached the server.
    QVERIFY(m_seq.filter(QRegularExpression("^(messenger|Plugin|Event)")).isEmpty());
    QVERIFY(calls().isEmpty());
}

void ServerLinkTest::destroyWhileWorkThreadJobRuns()
{
    // A fresh host whose plug-in processes slowly on the work thread; it is destroyed while the
    // first of several jobs runs. The running job ends, the queued ones never run, nothing crashes.
    m_host.reset(); // unloads the plug-ins of the first host
    // The new host loads its own plug-in objects, so A1 has to be watched again; the connection
    // made in initTestCase belonged to the old object.
    m_host = std::make_unique<Host>(HostArgs(), &m_wrapper);
    watchPlugin(kPairA);
    clearAll();
    connectAndWait();
    QObject* a = plugin(kPairA);
    QMetaObject::invokeMethod(a, "setUseWorkThread", Q_ARG(bool, true));
    // At 300 ms per job the first is still running when the host is destroyed, after the wait of
    // 50 ms below.
    QMetaObject::invokeMethod(a, "setProcessorDelayMs", Q_ARG(int, 300));
    const auto sids = allEventSids();
    // The four events go out without waiting in between, so that three are queued while the first
    // is processed.
    for (int i = 0; i < 4; ++i)
        pushEvent(sids.value(kPairA), kPairA, "Motion", i, QVariant());
    // Wait until the first job is running (its routing Leave is logged before the job's Enter).
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            // The lambda is called again at each poll of the macro, so it searches the current log
            // each time.
            for (const auto& r : m_log->records())
                if (r.text == "SendEventRespToPluginProc, Enter")
                    return true;
            return false;
        }(),
        kWait);
    QTest::qWait(50); // let the remaining events be queued behind it
    QElapsedTimer t;
    t.start();
    m_host.reset();
    // All four jobs would need about 1200 ms, so this limit only catches a hang. That the queued
    // jobs were dropped is shown by the count below: 1, where a fully drained queue would give 4.
    QVERIFY(t.elapsed() < 4000);
    // The calls are kept in this object, not in the host, so they can still be read after the host
    // is gone.
    QCOMPARE(calls("EventProcessor").size(), 1);
}

// Creates the application object that qApp refers to and runs the test slots on its thread, which
// is therefore the GUI thread the tests compare with.
QTEST_MAIN(ServerLinkTest)
#include "tst_serverlink.moc"
