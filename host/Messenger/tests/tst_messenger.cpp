// The messenger against a real WebSocket server on 127.0.0.1 (the loopback test server).
#include "FrameworkMessageParser.h"
#include "LogCapture.h"
#include "LoopbackServer.h"
#include "MessengerFactory.h"
#include "PluginServerTessaline.h"
#include "Quodrel.h"
#include "RecordBurst.h"
#include "Tessaline.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace FrameworkMessageParserCommon;

namespace {
constexpr int kWait = 5000;     // upper bound of any wait for a signal
constexpr int kQuietMs = 150;   // how long "nothing more arrives" is watched

LoopbackServer::ReplyScript Script(LoopbackServer::ReplyScript::Mode mode, int partials = 0,
                                   const QVariant& payload = QVariant())
{
    LoopbackServer::ReplyScript s;
    s.mode = mode;
    s.partials = partials;
    s.payload = payload;
    return s;
}
} // namespace

class MessengerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LoopbackServer> m_server;
    std::unique_ptr<PluginServerTessaline> m_messenger;
    std::unique_ptr<LogCapture> m_log;
    QStringList m_seq; // order of the link signals and reports

    void makeMessenger(bool ignoreSslErrors = false)
    {
        m_messenger = std::make_unique<PluginServerTessaline>(ignoreSslErrors);
        PluginServerTessaline* m = m_messenger.get();
        connect(m, &IMessengerBase::connecting, this, [this] { m_seq << "connecting"; });
        connect(m, &IMessengerBase::connected, this, [this](const QVariant& v) { m_seq << "connected:" + v.toString(); });
        connect(m, &IMessengerBase::disconnected, this, [this] { m_seq << "disconnected"; });
        connect(m, &IMessengerBase::authenticationFail, this,
                [this](const QVariant& v) { m_seq << "authFail:" + v.toString(); });
        connect(m, &IMessengerBase::authenticationTimeout, this, [this] { m_seq << "authTimeout"; });
        connect(m, &IMessengerBase::error, this, [this](QAbstractSocket::SocketError e) { m_seq << "error:" + QString::number(e); });
        connect(m, &IMessengerBase::sendRequestResposed, this, [this](bool ok, const MessengerRespData& r) {
            m_seq << QStringLiteral("reply:%1:%2").arg(ok).arg(r.finish);
        });
        connect(m, &IMessengerBase::subscribeEventResposed, this,
                [this](bool ok, QString, QString sid, bool) { m_seq << QStringLiteral("sub:%1:%2").arg(ok).arg(sid); });
    }

    // A messenger signed in to a plain server.
    void signIn()
    {
        QVERIFY(m_server->listen());
        makeMessenger();
        QVERIFY(m_messenger->StartConnection("127.0.0.1", m_server->port(), "admin", "secret", "basic", false, {}));
        QTRY_VERIFY_WITH_TIMEOUT(m_seq.contains("connected:0"), kWait);
        m_seq.clear();
    }

    QString uiErrors() { return m_log->errors("UIFramework").join('|'); }

private slots:
    void initTestCase()
    {
        RegisterMetaTypes();
        qRegisterMetaType<QAbstractSocket::SocketError>("QAbstractSocket::SocketError");
    }
    void init()
    {
        m_log = std::make_unique<LogCapture>();
        m_server = std::make_unique<LoopbackServer>();
        m_seq.clear();
        Tessaline::setTestTimeouts(0, 0);
        Tessaline::setTestMaxIncomingMessageBytes(0);
    }
    void cleanup()
    {
        // Ending the link settles every pending exchange, so no record outlives the test.
        if (m_messenger)
            m_messenger->StopConnection();
        m_messenger.reset();
        m_server.reset();
        m_log.reset();
        Tessaline::setTestTimeouts(0, 0);
        Tessaline::setTestMaxIncomingMessageBytes(0);
    }

    void factory();
    void signInOutcomes_data();
    void signInOutcomes();
    void signInNeverAnswered();
    void closedPort();
    void secureLink();
    void loginMapAndHash();
    void requestWithPartialReplies();
    void failedReplies_data();
    void failedReplies();
    void extendedRequestKeepsItsConfig();
    void sendWhileDisconnected();
    void requestTimesOut();
    void linkDroppedWithPending_data();
    void linkDroppedWithPending();
    void subscriptions();
    void subscriptionFailures_data();
    void subscriptionFailures();
    void events();
    void hostileServerInput();
    void oversizeFrameRefused();
    void droppedFramesAreLoggedRateLimited();
    void recordBurst();
    void stopConnection();
};

void MessengerTest::factory()
{
    QSharedPointer<IMessengerBase> messenger;
    QVERIFY(MessengerFactory::CreateMessenger(messenger, false));
    QVERIFY(messenger);
    IMessengerBase* first = messenger.data();
    QVERIFY(MessengerFactory::CreateMessenger(messenger, true));
    QCOMPARE(messenger.data(), first); // never replaced

    QSignalSpy spy(messenger.data(), &IMessengerBase::connecting);
    int direct = 0;
    connect(messenger.data(), &IMessengerBase::connecting, this, [&direct] { ++direct; });
    emit messenger->connecting();
    QCOMPARE(direct, 1);
    MessengerFactory::ReleaseClientMessenger(messenger);
    emit messenger->connecting();
    QCOMPARE(direct, 1); // every connection cut, the messenger still alive
    QVERIFY(messenger->StopConnection());
    QCOMPARE(m_log->texts("UIFramework", LT_LEVEL_TRACE).first(), QStringLiteral("PluginServerTessaline, Enter"));
}

void MessengerTest::signInOutcomes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("accepted") << int(LoopbackServer::SignIn::Check) << 0 << "secret"
                              << QStringList{"connecting", "connected:0"};
    QTest::newRow("accepted with status") << int(LoopbackServer::SignIn::Check) << 3 << "secret"
                                          << QStringList{"connecting", "connected:3"};
    QTest::newRow("wrong password") << int(LoopbackServer::SignIn::Check) << 0 << "wrong"
                                    << QStringList{"connecting", "authFail:0", "disconnected"};
    QTest::newRow("refused with reason") << int(LoopbackServer::SignIn::Refuse) << 5 << "secret"
                                         << QStringList{"connecting", "authFail:5", "disconnected"};
}

void MessengerTest::signInOutcomes()
{
    QFETCH(int, mode);
    QFETCH(int, code);
    QFETCH(QString, password);
    QFETCH(QStringList, expected);
    m_server->setSignIn(LoopbackServer::SignIn(mode), code);
    QVERIFY(m_server->listen());
    makeMessenger();
    QVERIFY(m_messenger->StartConnection("127.0.0.1", m_server->port(), "admin", password, "basic", false, {}));
    QTRY_COMPARE_WITH_TIMEOUT(m_seq.size(), expected.size(), kWait);
    QTest::qWait(kQuietMs);
    QCOMPARE(m_seq, expected);
    QVERIFY(m_log->texts("UIFramework", LT_LEVEL_TRACE).contains("StartConnection, Leave"));
}

void MessengerTest::signInNeverAnswered()
{
    Tessaline::setTestTimeouts(300, 0);
    m_server->setSignIn(LoopbackServer::SignIn::NeverAnswer);
    QVERIFY(m_server->listen());
    makeMessenger();
    QVERIFY(m_messenger->StartConnection("127.0.0.1", m_server->port(), "admin", "secret", "basic", false, {}));
    QTRY_VERIFY_WITH_TIMEOUT(m_seq.contains("disconnected"), kWait);
    QCOMPARE(m_seq, (QStringList{"connecting", "authTimeout", "disconnected"}));
    // Commands are refused until a sign-in succeeded.
    QVERIFY(!m_messenger->SendRequest("S", "P", "r", QVariant(), nullptr, false, false, ""));
}

void MessengerTest::closedPort()
{
    QVERIFY(m_server->listen());
    const quint16 port = m_server->port();
    m_server.reset(); // nothing listens there any more
    makeMessenger();
    QVERIFY(m_messenger->StartConnection("127.0.0.1", port, "admin", "secret", "basic", false, {}));
    QTRY_VERIFY2_WITH_TIMEOUT(m_seq.contains("error:" + QString::number(QAbstractSocket::ConnectionRefusedError)),
                              qPrintable(m_seq.join(',')), kWait);
    QVERIFY(!m_seq.join(',').contains("connected:"));
}

void MessengerTest::secureLink()
{
    QVERIFY2(m_server->listen(true), qPrintable(m_server->lastError()));
    // Checking the certificate: the self-signed one is refused.
    makeMessenger(false);
    QVERIFY(m_messenger->StartConnection("127.0.0.1", m_server->port(), "admin", "secret", "basic", true, {}));
    QTRY_VERIFY_WITH_TIMEOUT(m_seq.contains("error:" + QString::number(QAbstractSocket::SslHandshakeFailedError)), kWait);
    QVERIFY(!m_seq.join(',').contains("connected:"));

    // Told to ignore certificate errors, the same server signs in over wss.
    m_seq.clear();
    makeMessenger(true);
    QVERIFY(m_messenger->StartConnection("127.0.0.1", m_server->port(), "admin", "secret", "basic", true, {}));
    QTRY_VERIFY_WITH_TIMEOUT(m_seq.contains("connected:0"), kWait);
    QVERIFY(m_messenger->SendRequest("S", "P", "ping", QVariant(1), nullptr, false, false, ""));
    QTRY_VERIFY_WITH_TIMEOUT(m_seq.contains("reply:1:1"), kWait);
}

void MessengerTest::loginMapAndHash()
{
    QVERIFY(m_server->listen());
    makeMessenger();
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash("secret", QCryptographicHash::Sha256).toHex());
    // A hashed password is told only by the extra map; the secure flag has nothing to do with it.
    QVERIFY(m_messenger->StartConnection("127.0.0.1", m_server->port(), "admin", hash, "ad", false,
                                         {{"passwordHashed", true}, {"other", 1}}));
    QTRY_VERIFY_WITH_TIMEOUT(m_seq.contains("connected:0"), kWait);
    QCOMPARE(m_messenger->getHashedPassword(), hash);
    QVERIFY(m_messenger->StopConnection());

    QVERIFY(m_messenger->StartConnection("127.0.0.1", m_server->port(), "admin", "secret", "basic", false, {}));
    QTRY_COMPARE_WITH_TIMEOUT(m_server->loginFrames().size(), 2, kWait);
    QCOMPARE(m_messenger->getHashedPassword(), hash);
    QVariant first, second;
    QVERIFY(Quodrel::parse(m_server->loginFrames().at(0), first));
    QVERIFY(Quodrel::parse(m_server->loginFrames().at(1), second));
    QCOMPARE(first.toMap().value("passwordHashed"), QVariant(true));
    QCOMPARE(first.toMap().value("authType"), QVariant("ad"));
    QCOMPARE(second.toMap().value("passwordHashed"), QVariant(false));
    QVERIFY(!first.toMap().contains("other"));
}

void MessengerTest::requestWithPartialReplies()
{
    signIn();
    const QVariant payload = QVariantMap{{"rows", QVariantList{1, 2, 3}}};
    m_server->setReply("searchAlarm", Script(LoopbackServer::ReplyScript::Normal, 2, payload));
    QSignalSpy spy(m_messenger.get(), &IMessengerBase::sendRequestResposed);
    int context = 0;
    const QVariant request = QVariantMap{{"from", qlonglong(1700000000000LL)}, {"text", "\u00e9\U0001F600"}};
    QVERIFY(m_messenger->SendRequest("SENDER", "SERVERPLUGIN", "searchAlarm", request, &context, true, false, "st1"));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 3, kWait);
    QTest::qWait(kQuietMs);
    QCOMPARE(spy.count(), 3);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(spy.at(i).at(0).toBool());
        const auto r = spy.at(i).at(1).value<MessengerRespData>();
        QCOMPARE(r.finish, i == 2);
        QCOMPARE(r.requestResInfo, payload);
        QCOMPARE(r.retCode, QStringLiteral("0"));
        QCOMPARE(r.senderPluginID, QStringLiteral("SENDER"));
        QCOMPARE(r.relayPath, QStringLiteral("st1"));
        QCOMPARE(r.context, static_cast<void*>(&context));
        QCOMPARE(r.blockRequest, true);
        QCOMPARE(r.config->pluginID, QStringLiteral("SERVERPLUGIN"));
    }

    // What the server received parses with the module's server-side parser.
    QCOMPARE(m_server->commands().size(), 1);
    const LoopbackServer::Command cmd = m_server->commands().first();
    QCOMPARE(cmd.name, PluginRequest);
    QCOMPARE(cmd.relay, QStringLiteral("st1"));
    QCOMPARE(cmd.timeoutMs, 60000);
    QString id, name;
    QVariant info;
    bool block = false;
    QVERIFY(FrameworkMessageParser::ParseDoRequest(cmd.body, id, name, info, block));
    QCOMPARE(id, QStringLiteral("SERVERPLUGIN"));
    QCOMPARE(name, QStringLiteral("searchAlarm"));
    QCOMPARE(info, request);
    QVERIFY(block);
    QCOMPARE(uiErrors(), QString());
}

void MessengerTest::failedReplies_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("error");
    QTest::newRow("not ok") << int(LoopbackServer::ReplyScript::NotOk) << "";
    QTest::newRow("malformed body") << int(LoopbackServer::ReplyScript::MalformedBody)
                                    << "HandleSendRequestResponsed, ParseDoRequestRequestResponse failed";
}

void MessengerTest::failedReplies()
{
    QFETCH(int, mode);
    QFETCH(QString, error);
    signIn();
    m_server->setReply("r", Script(LoopbackServer::ReplyScript::Mode(mode)));
    QSignalSpy spy(m_messenger.get(), &IMessengerBase::sendRequestResposed);
    QVERIFY(m_messenger->SendRequest("S", "P", "r", QVariant(), nullptr, false, false, ""));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, kWait);
    QTest::qWait(kQuietMs);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    const auto r = spy.at(0).at(1).value<MessengerRespData>();
    QVERIFY(r.finish);
    QCOMPARE(r.requestName, QStringLiteral("r"));
    QCOMPARE(uiErrors(), error);
}

void MessengerTest::extendedRequestKeepsItsConfig()
{
    signIn();
    m_server->setReply("r", Script(LoopbackServer::ReplyScript::NotOk));
    QSignalSpy spy(m_messenger.get(), &IMessengerBase::sendRequestResposed);
    QVERIFY(m_messenger->SendRequest("S", "SRV", "r", QVariant(), nullptr, true, true, "relay"));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, kWait);
    const auto r = spy.at(0).at(1).value<MessengerRespData>();
    QVERIFY(r.callByExVersion);
    QVERIFY(r.config);
    QCOMPARE(r.config->pluginID, QStringLiteral("SRV"));
    QCOMPARE(r.config->relayPath, QString());
    QCOMPARE(r.config->blockRequest, true);
    QCOMPARE(r.relayPath, QStringLiteral("relay"));
}

void MessengerTest::sendWhileDisconnected()
{
    makeMessenger();
    QSignalSpy replies(m_messenger.get(), &IMessengerBase::sendRequestResposed);
    QSignalSpy subs(m_messenger.get(), &IMessengerBase::subscribeEventResposed);
    QVERIFY(!m_messenger->SendRequest("S", "P", "r", QVariant(), nullptr, false, false, ""));
    QVERIFY(!m_messenger->SubscribeEvent("S", "P", "sid", "AllEvent", false));
    QVERIFY(!m_messenger->UnsubscribeEvent("S", "sid"));
    // Composer failures come first.
    QVERIFY(!m_messenger->SendRequest("S", "", "r", QVariant(), nullptr, false, false, ""));
    QVERIFY(!m_messenger->SubscribeEvent("S", "P", "sid", "", false));
    QTest::qWait(kQuietMs);
    QCOMPARE(replies.count(), 0);
    QCOMPARE(subs.count(), 0);
    QCOMPARE(m_log->errors("UIFramework"),
             (QStringList{"Send command failed", "Send command failed", "Send command failed",
                          "SendRequest, ComposeDoRequest failed", "SubscribeEvent, ComposeSubscribeEvent failed"}));
}

void MessengerTest::requestTimesOut()
{
    Tessaline::setTestTimeouts(0, 300);
    signIn();
    m_server->setReply("slow", Script(LoopbackServer::ReplyScript::NoReply));
    QSignalSpy spy(m_messenger.get(), &IMessengerBase::sendRequestResposed);
    QVERIFY(m_messenger->SendRequest("S", "P", "slow", QVariant(), nullptr, false, false, ""));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, kWait);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    QVERIFY(spy.at(0).at(1).value<MessengerRespData>().finish);

    // A reply that comes after the time-out is dropped.
    const qint64 id = m_server->commands().first().id;
    QString body;
    QVERIFY(FrameworkMessageParser::ComposeDoRequestResponse("P", "slow", "0", "", QVariant(), body));
    m_server->sendReply(id, true, true, body);
    QTest::qWait(kQuietMs * 2);
    QCOMPARE(spy.count(), 1);
}

void MessengerTest::linkDroppedWithPending_data()
{
    QTest::addColumn<bool>("abort");
    QTest::newRow("server aborts") << true;
    QTest::newRow("server closes") << false;
}

void MessengerTest::linkDroppedWithPending()
{
    QFETCH(bool, abort);
    signIn();
    m_server->setDefaultReply(Script(LoopbackServer::ReplyScript::NoReply));
    m_server->setSubscriptionReplies(LoopbackServer::ReplyScript::NoReply);
    QSignalSpy replies(m_messenger.get(), &IMessengerBase::sendRequestResposed);
    QSignalSpy subs(m_messenger.get(), &IMessengerBase::subscribeEventResposed);
    int contexts[3];
    for (int& c : contexts)
        QVERIFY(m_messenger->SendRequest("S", "P", "r", QVariant(), &c, false, false, ""));
    QVERIFY(m_messenger->SubscribeEvent("S", "P", "sid-1", "AllEvent", false));
    QTRY_COMPARE_WITH_TIMEOUT(m_server->commands().size(), 4, kWait);
    if (abort)
        m_server->abortAll();
    else
        m_server->closeAll();
    QTRY_VERIFY_WITH_TIMEOUT(m_seq.contains("disconnected"), kWait);
    QTest::qWait(kQuietMs);
    // The socket's own error report (the remote end went away) may come first.
    const QStringList reports = m_seq.filter(QRegularExpression("^(?!error:)"));
    QCOMPARE(reports, (QStringList{"reply:0:1", "reply:0:1", "reply:0:1", "sub:0:", "disconnected"}));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(replies.at(i).at(1).value<MessengerRespData>().context, static_cast<void*>(&contexts[i]));
    QCOMPARE(subs.at(0).at(1).toString(), QStringLiteral("S"));
    QVERIFY(m_log->errors("UIFramework").contains("HandleSubscribeEventResponsed, occur internal error or message creator is null"));
}

void MessengerTest::subscriptions()
{
    signIn();
    QSignalSpy subs(m_messenger.get(), &IMessengerBase::subscribeEventResposed);
    QSignalSpy unsubs(m_messenger.get(), &IMessengerBase::unsubscribeEventResposed);
    const QString sid = "{6f1c1b5e-5b0e-4a43-9b4a-3c2f0d8e7a11}";
    QVERIFY(m_messenger->SubscribeEvent("SENDER", "SRV", sid, "AllEvent", true));
    QTRY_COMPARE_WITH_TIMEOUT(subs.count(), 1, kWait);
    QCOMPARE(subs.at(0), (QList<QVariant>{true, "SENDER", sid, true}));
    QVERIFY(m_messenger->UnsubscribeEvent("SENDER", sid));
    QTRY_COMPARE_WITH_TIMEOUT(unsubs.count(), 1, kWait);
    QCOMPARE(unsubs.at(0), (QList<QVariant>{true, "SENDER", sid}));

    // The bodies the server got parse with the server-side parsers.
    const auto commands = m_server->commands();
    QCOMPARE(commands.size(), 2);
    QString pluginID, gotSid, type;
    QVariant info;
    QVERIFY(FrameworkMessageParser::ParseSubscribeEvent(commands[0].body, pluginID, gotSid, type, info));
    QCOMPARE(pluginID, QStringLiteral("SRV"));
    QCOMPARE(gotSid, sid);
    QCOMPARE(type, QStringLiteral("AllEvent"));
    QVERIFY(!info.isValid());
    QVERIFY(FrameworkMessageParser::ParseUnsubscribeEvent(commands[1].body, gotSid, info));
    QCOMPARE(gotSid, sid);
    QCOMPARE(commands[1].name, PluginUnsubscribeEventBlock);
}

void MessengerTest::subscriptionFailures_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("not ok") << int(LoopbackServer::ReplyScript::NotOk)
                            << QStringList{"HandleSubscribeEventResponsed, occur internal error or message creator is null",
                                           "HandleUnsubscribeEventResponsed, occur internal error or message creator is null"};
    QTest::newRow("malformed") << int(LoopbackServer::ReplyScript::MalformedBody)
                               << QStringList{"ParseSubscribeEventResponse, response message invalid",
                                              "HandleSubscribeEventResponsed, ParseSubscribeEventResponse failed",
                                              "ParseSubscribeEventResponse, response message invalid",
                                              "HandleUnsubscribeEventResponsed, ParseUnsubscribeEventResponse failed"};
}

void MessengerTest::subscriptionFailures()
{
    QFETCH(int, mode);
    QFETCH(QStringList, errors);
    signIn();
    m_server->setSubscriptionReplies(LoopbackServer::ReplyScript::Mode(mode));
    QSignalSpy subs(m_messenger.get(), &IMessengerBase::subscribeEventResposed);
    QSignalSpy unsubs(m_messenger.get(), &IMessengerBase::unsubscribeEventResposed);
    QVERIFY(m_messenger->SubscribeEvent("SENDER", "SRV", "sid", "AllEvent", false));
    QTRY_COMPARE_WITH_TIMEOUT(subs.count(), 1, kWait);
    QVERIFY(m_messenger->UnsubscribeEvent("SENDER", "sid"));
    QTRY_COMPARE_WITH_TIMEOUT(unsubs.count(), 1, kWait);
    QCOMPARE(subs.at(0), (QList<QVariant>{false, "SENDER", QString(), false}));
    QCOMPARE(unsubs.at(0), (QList<QVariant>{false, "SENDER", QString()}));
    QStringList all = m_log->errors("UIFramework") + m_log->errors("FrameworkCommon");
    for (const QString& e : errors)
        QVERIFY2(all.contains(e), qPrintable(e));
}

void MessengerTest::events()
{
    signIn();
    QSignalSpy events(m_messenger.get(), &IMessengerBase::eventNotify);
    QSignalSpy relayed(m_messenger.get(), &IMessengerBase::eventNotifyFromSubstation);

    PluginObjBase_EventSignalInfo info;
    info.pluginID = "SRV";
    info.sid = "sid-9";
    info.eventType = "Motion";
    info.eventTimestamp_ms = 1700000000123LL;
    info.eventData = QVariantMap{{"cam", 7}};
    QString body;
    QVERIFY(FrameworkMessageParser::ComposeEventNotify(&info, body));
    m_server->pushEvent(PluginEvents, body);

    EventNotifyDataFromSubstation sub;
    sub.pluginID = "SRV";
    sub.relayPath = "st1/st2";
    sub.eventType = "Alarm";
    QString subBody;
    QVERIFY(FrameworkMessageParser::ComposeEventNotifyFromSubstation(sub, subBody));
    m_server->pushEvent(PluginEventsByRelay, subBody);

    // Not for the messenger: unregistered names, broadcasts, bodies that do not parse.
    m_server->pushEvent("SomethingElse", body);
    QString broadcast;
    QVERIFY(FrameworkMessageParser::ComposeBroadcastMessage("SRV", "refresh", "{}", broadcast));
    m_server->pushEvent(PluginBroadcastMessage, broadcast);
    m_server->pushEvent(PluginEvents, "{\"PluginID\":\"SRV\"}");

    QTRY_COMPARE_WITH_TIMEOUT(relayed.count(), 1, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(uiErrors().contains("HandleEvent, ParseEventNotify failed"), kWait);
    QCOMPARE(events.count(), 1);
    const auto e = events.at(0).at(0).value<EventNotifyData>();
    QCOMPARE(e.sid, QStringLiteral("sid-9"));
    QCOMPARE(e.eventType, QStringLiteral("Motion"));
    QCOMPARE(e.eventTimestamp_ms, 1700000000123LL);
    QCOMPARE(e.eventExtraInfo, info.eventData);
    QCOMPARE(e.config->pluginID, QStringLiteral("SRV"));
    const auto r = relayed.at(0).at(0).value<EventNotifyDataFromSubstation>();
    QCOMPARE(r.relayPath, QStringLiteral("st1/st2"));
    QCOMPARE(r.eventType, QStringLiteral("Alarm"));
}

void MessengerTest::hostileServerInput()
{
    signIn();
    m_server->setReply("r", Script(LoopbackServer::ReplyScript::Normal));
    QSignalSpy spy(m_messenger.get(), &IMessengerBase::sendRequestResposed);
    QVERIFY(m_messenger->SendRequest("S", "P", "r", QVariant(), nullptr, false, false, ""));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, kWait);
    const qint64 finished = m_server->commands().first().id;

    QString body;
    QVERIFY(FrameworkMessageParser::ComposeDoRequestResponse("P", "r", "0", "", QVariant(), body));
    m_server->sendReply(finished, true, true, body);   // after the final one
    m_server->sendReply(finished, true, false, body);
    m_server->sendReply(finished + 1000, true, true, body); // never issued
    m_server->sendReply(-1, true, true, body);
    m_server->sendText(QStringLiteral(R"({"t":"reply","id":"1","ok":true,"finish":true,"body":""})"));
    m_server->sendText(QStringLiteral(R"({"t":"reply","id":1.5,"ok":true,"finish":true,"body":""})"));
    m_server->sendText(QStringLiteral(R"({"t":"reply","id":99999999999999999999,"ok":true})"));
    m_server->sendText(QStringLiteral("not json at all"));
    m_server->sendText(QStringLiteral("[1,2,3]"));
    m_server->sendText(QStringLiteral(R"({"t":42})"));
    m_server->sendText(QString(20, QLatin1Char('[')));
    m_server->sendText(QStringLiteral(R"({"t":"login","ok":false,"reason":0})")); // sign-in is over
    m_server->sendBinary(QByteArray("\x00\xff binary", 9));

    // The link is kept and still works.
    QVERIFY(m_messenger->SendRequest("S", "P", "r", QVariant(), nullptr, false, false, ""));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, kWait);
    QTest::qWait(kQuietMs);
    QCOMPARE(spy.count(), 2);
    QVERIFY(spy.at(1).at(0).toBool());
    QVERIFY(!m_seq.contains("disconnected"));
}

void MessengerTest::oversizeFrameRefused()
{
    Tessaline::setTestMaxIncomingMessageBytes(64 * 1024);
    signIn();
    m_server->setDefaultReply(Script(LoopbackServer::ReplyScript::NoReply));
    QVERIFY(m_messenger->SendRequest("S", "P", "r", QVariant(), nullptr, false, false, ""));
    QTRY_COMPARE_WITH_TIMEOUT(m_server->commands().size(), 1, kWait);
    m_server->pushEvent(PluginEvents, QString(200 * 1024, QLatin1Char('x')));
    QTRY_VERIFY_WITH_TIMEOUT(m_seq.contains("disconnected"), kWait);
    QCOMPARE(m_seq.filter("reply:").size(), 1);
    QCOMPARE(m_seq.filter("reply:").first(), QStringLiteral("reply:0:1"));
    // The log says why the link went: the socket refused the frame as too big (close code 1009).
    QVERIFY2(uiErrors().contains("PluginServerTessaline, link to ws://127.0.0.1:") && uiErrors().contains("close code 1009"),
             qPrintable(uiErrors()));
}

// Frames the client drops are logged with the reason, but a flood of them writes a few records,
// not one per frame.
void MessengerTest::droppedFramesAreLoggedRateLimited()
{
    signIn();
    m_server->setReply("r", Script(LoopbackServer::ReplyScript::Normal));
    m_server->sendText(QStringLiteral(R"({"t":"bogus","body":""})"));
    for (int i = 0; i < 500; ++i)
        m_server->sendText(QStringLiteral("not json at all"));
    // A request answered after the flood: every frame before it has been handled.
    QSignalSpy spy(m_messenger.get(), &IMessengerBase::sendRequestResposed);
    QVERIFY(m_messenger->SendRequest("S", "P", "r", QVariant(), nullptr, false, false, ""));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, kWait);
    const QStringList dropped = m_log->errors("UIFramework").filter("frame dropped");
    QVERIFY2(!dropped.isEmpty() && dropped.size() <= praxlog::RecordBurst::Burst, qPrintable(dropped.join('\n')));
    QVERIFY2(dropped.first().contains("unknown kind \"bogus\""), qPrintable(dropped.first()));
    QVERIFY2(dropped.at(1).contains("not a JSON object"), qPrintable(dropped.join('\n')));
    QVERIFY(!m_seq.contains("disconnected"));
}

// One call site writes at most Burst records per window; the next record written says how many
// were held back.
void MessengerTest::recordBurst()
{
    praxlog::RecordBurst burst;
    int suppressed = -1;
    int admitted = 0;
    for (int i = 0; i < 25; ++i)
        admitted += burst.admit(1000 + i, suppressed) ? 1 : 0;
    QCOMPARE(admitted, praxlog::RecordBurst::Burst);
    QVERIFY(!burst.admit(1000 + praxlog::RecordBurst::WindowMs - 1, suppressed));
    QVERIFY(burst.admit(1000 + praxlog::RecordBurst::WindowMs, suppressed));
    QCOMPARE(suppressed, 25 - praxlog::RecordBurst::Burst + 1);
    QVERIFY(burst.admit(1000 + praxlog::RecordBurst::WindowMs + 1, suppressed));
    QCOMPARE(suppressed, 0);
}

void MessengerTest::stopConnection()
{
    makeMessenger();
    QVERIFY(m_messenger->StopConnection()); // not connected: still true
    QVERIFY(m_seq.isEmpty());
    m_messenger.reset();
    signIn();
    QVERIFY(m_messenger->StopConnection());
    QCOMPARE(m_seq, QStringList{"disconnected"});
    QVERIFY(m_log->texts("UIFramework", LT_LEVEL_TRACE).contains("StopConnection, Enter"));
    // Signing in again works.
    QVERIFY(m_messenger->StartConnection("127.0.0.1", m_server->port(), "admin", "secret", "basic", false, {}));
    QTRY_VERIFY_WITH_TIMEOUT(m_seq.contains("connected:0"), kWait);
}

QTEST_GUILESS_MAIN(MessengerTest)
#include "tst_messenger.moc"
