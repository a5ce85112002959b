// The transport's own guarantees, against the loopback test server on 127.0.0.1.
#include "LoopbackServer.h"
#include "LoopbackServerThread.h"
#include "Tessaline.h"
#include "TessalineWire.h"

#include <QSignalSpy>
#include <QWebSocket>
#include <QtTest>

namespace {
constexpr int kWait = 5000;
}

class TessalineTest : public QObject {
    Q_OBJECT

    // A transport signed in to `server`.
    static bool SignIn(Tessaline& t, LoopbackServer& server)
    {
        QSignalSpy connected(&t, &Tessaline::connected);
        t.setLoginInfo({{"user", "admin"}, {"password", "secret"}, {"authType", "basic"}, {"passwordHashed", false}});
        if (!t.connectToServer("127.0.0.1", LoopbackServer::Path, server.port(), false, QString()))
            return false;
        return connected.wait(kWait);
    }

private slots:
    void initTestCase() { qRegisterMetaType<QAbstractSocket::SocketError>("QAbstractSocket::SocketError"); }
    void cleanup() { Tessaline::setTestTimeouts(0, 0); }

    void urlCannotBeInjected_data();
    void urlCannotBeInjected();
    void otherPathRefusedByServer();
    void oneLinkAtATime();
    void subscriptionReportedOnce();
    void commandsRefusedDuringSignIn();
    void wireFormat();
    void largeFramesKeepTheirPlace();
    void burstReachesReceiver_data();
    void burstReachesReceiver();
};

void TessalineTest::urlCannotBeInjected_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<quint16>("port");
    QTest::newRow("path in host") << "127.0.0.1/evil" << quint16(8080);
    QTest::newRow("user-info in host") << "user:pw@127.0.0.1" << quint16(8080);
    QTest::newRow("port in host") << "127.0.0.1:99" << quint16(8080);
    QTest::newRow("query in host") << "127.0.0.1?x=1" << quint16(8080);
    QTest::newRow("space in host") << "127.0.0 .1" << quint16(8080);
    QTest::newRow("empty host") << "" << quint16(8080);
    QTest::newRow("port 0") << "127.0.0.1" << quint16(0);
}

void TessalineTest::urlCannotBeInjected()
{
    QFETCH(QString, host);
    QFETCH(quint16, port);
    Tessaline t(false, false);
    QSignalSpy connecting(&t, &Tessaline::connecting);
    QVERIFY(!t.connectToServer(host, LoopbackServer::Path, port, false, QString()));
    QCOMPARE(connecting.count(), 0);
}

void TessalineTest::otherPathRefusedByServer()
{
    LoopbackServer server;
    QVERIFY(server.listen());
    Tessaline t(false, false);
    QSignalSpy connected(&t, &Tessaline::connected);
    QSignalSpy disconnected(&t, &Tessaline::disconnected);
    QVERIFY(t.connectToServer("127.0.0.1", "/other.cgi", server.port(), false, QString()));
    QTRY_COMPARE_WITH_TIMEOUT(disconnected.count(), 1, kWait);
    QCOMPARE(connected.count(), 0);
    QCOMPARE(server.refusedPaths(), QStringList{"/other.cgi"});
    QCOMPARE(server.clientCount(), 0);
}

void TessalineTest::oneLinkAtATime()
{
    LoopbackServer server;
    QVERIFY(server.listen());
    Tessaline t(false, false);
    QVERIFY(SignIn(t, server));
    QVERIFY(!t.connectToServer("127.0.0.1", LoopbackServer::Path, server.port(), false, QString()));
    // Ids start again on each connection.
    QVERIFY(t.sendCommand("PluginRequest", "{}", nullptr, "", 1000));
    QTRY_COMPARE_WITH_TIMEOUT(server.commands().size(), 1, kWait);
    t.disconnectFromServer();
    QVERIFY(SignIn(t, server));
    QVERIFY(t.sendCommand("PluginRequest", "{}", nullptr, "", 1000));
    QTRY_COMPARE_WITH_TIMEOUT(server.commands().size(), 2, kWait);
    QCOMPARE(server.commands().at(0).id, 1);
    QCOMPARE(server.commands().at(1).id, 1);
    QCOMPARE(server.commands().at(1).client, 2);
    t.disconnectFromServer();
}

void TessalineTest::subscriptionReportedOnce()
{
    LoopbackServer server;
    server.setSubscriptionReplies(LoopbackServer::ReplyScript::NoReply);
    QVERIFY(server.listen());
    Tessaline t(false, false);
    QVERIFY(SignIn(t, server));
    QSignalSpy reports(&t, &Tessaline::sendCommandResponsed);
    int context = 0;
    QVERIFY(t.sendCommand("PluginSubscribeEventBlock", "{}", &context, "", 60000));
    QTRY_COMPARE_WITH_TIMEOUT(server.commands().size(), 1, kWait);
    const qint64 id = server.commands().first().id;
    // A partial reply still ends a subscription; the second reply is dropped.
    server.sendReply(id, true, false, "{\"SID\":\"a\"}");
    server.sendReply(id, true, true, "{\"SID\":\"a\"}");
    QTRY_COMPARE_WITH_TIMEOUT(reports.count(), 1, kWait);
    QTest::qWait(150);
    QCOMPARE(reports.count(), 1);
    QCOMPARE(reports.at(0).at(1).toBool(), true); // finish
    QCOMPARE(reports.at(0).at(2).toString(), QStringLiteral("PluginSubscribeEventBlock"));
    QCOMPARE(reports.at(0).at(4).value<void*>(), static_cast<void*>(&context));
    QCOMPARE(t.pendingCount(), 0);
    t.disconnectFromServer();
}

void TessalineTest::commandsRefusedDuringSignIn()
{
    LoopbackServer server;
    server.setSignIn(LoopbackServer::SignIn::NeverAnswer);
    QVERIFY(server.listen());
    Tessaline t(false, false);
    QVERIFY(t.connectToServer("127.0.0.1", LoopbackServer::Path, server.port(), false, QString()));
    QTRY_COMPARE_WITH_TIMEOUT(server.loginFrames().size(), 1, kWait);
    QVERIFY(!t.sendCommand("PluginRequest", "{}", nullptr, "", 1000));
    QSignalSpy disconnected(&t, &Tessaline::disconnected);
    t.disconnectFromServer();
    QCOMPARE(disconnected.count(), 1); // at once
}

void TessalineTest::wireFormat()
{
    QVariantMap env;
    QString kind;
    QVERIFY(TessalineWire::Parse(TessalineWire::ComposeCommand(9007199254740993LL, "PluginRequest", "r", 60000, "{\"a\":1}"),
                                 env, kind));
    QCOMPARE(kind, TessalineWire::Cmd);
    qint64 id = 0;
    QVERIFY(TessalineWire::ReadId(env, id));
    QCOMPARE(id, 9007199254740993LL);
    QCOMPARE(env.value("body").toString(), QStringLiteral("{\"a\":1}"));
    QVERIFY(!TessalineWire::Parse("[]", env, kind));
    QVERIFY(!TessalineWire::Parse("{\"t\":1}", env, kind));
    QVERIFY(!TessalineWire::ReadId({{"id", -3}}, id));
    QVERIFY(!TessalineWire::ReadId({{"id", 2.0}}, id));
}

// A large frame is read off the transport's thread, yet frames are handled in the order they came:
// a large reply, a small event after it, and the server's close right after them are reported as
// reply, event, disconnected. The server runs on a thread of its own: the client's socket reads a
// large frame while the server is still writing it.
void TessalineTest::largeFramesKeepTheirPlace()
{
    const QString bigBody = QString(3 * 1024 * 1024, QLatin1Char('b'));
    LoopbackServerThread server([&](LoopbackServer& s) {
        LoopbackServer::ReplyScript none;
        none.mode = LoopbackServer::ReplyScript::NoReply;
        s.setDefaultReply(none);
        QObject::connect(&s, &LoopbackServer::commandReceived, &s, [&s, bigBody](const LoopbackServer::Command& c) {
            s.sendReply(c.id, true, true, bigBody);
            s.pushEvent(QStringLiteral("Ev"), QStringLiteral("small"));
            s.closeAll();
        });
    });
    const quint16 port = server.port();
    QVERIFY(port != 0);

    Tessaline t(false, false);
    QStringList seq;
    connect(&t, &Tessaline::sendCommandResponsed, this,
            [&](bool ok, bool finish, const QString&, const QString& body, void*) {
                seq << QStringLiteral("reply:%1:%2:%3").arg(ok).arg(finish).arg(body == bigBody);
            });
    connect(&t, &Tessaline::eventComming, this, [&](const QString& name, const QString& body) {
        seq << QStringLiteral("event:%1:%2").arg(name, body);
    });
    connect(&t, &Tessaline::disconnected, this, [&] { seq << QStringLiteral("disconnected"); });
    t.registerEvent(QStringLiteral("Ev"));
    QSignalSpy connected(&t, &Tessaline::connected);
    t.setLoginInfo({{"user", "admin"}, {"password", "secret"}, {"authType", "basic"}, {"passwordHashed", false}});
    QVERIFY(t.connectToServer("127.0.0.1", LoopbackServer::Path, port, false, QString()));
    QVERIFY(connected.wait(kWait));
    QVERIFY(t.sendCommand(QStringLiteral("PluginRequest"), QStringLiteral("{}"), nullptr, QString(), 60000));
    QTRY_VERIFY_WITH_TIMEOUT(seq.contains(QStringLiteral("disconnected")), 30000);
    QCOMPARE(seq, (QStringList{"reply:1:1:1", "event:Ev:small", "disconnected"}));
}

// A burst of events that has all arrived before the first of them is handled reaches the receiver
// whole and in order, longer than the transport hands over in one go. While this thread is held in
// the call, the server sends the burst and then a ping, and waits for the client's pong, which the
// client's socket sends only once it has read out every frame before the ping. A receiver may also
// run an event loop of its own while it handles an event (a wait for a reply, a dialog): the events
// after it then reach it there.
void TessalineTest::burstReachesReceiver_data()
{
    QTest::addColumn<bool>("ownLoop");
    QTest::newRow("receiver returns") << false;
    QTest::newRow("receiver runs its own loop") << true;
}

void TessalineTest::burstReachesReceiver()
{
    QFETCH(bool, ownLoop);
    constexpr int kEvents = 150;
    LoopbackServerThread server;
    QVERIFY(server.port() != 0);
    Tessaline t(false, false);
    t.registerEvent(QStringLiteral("Ev"));
    QStringList seq;
    bool ownLoopTimedOut = false;
    connect(&t, &Tessaline::eventComming, this, [&](const QString&, const QString& body) {
        seq << body;
        if (!ownLoop || body != QLatin1String("0"))
            return;
        const QString last = QString::number(kEvents - 1);
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, &loop, [&] {
            ownLoopTimedOut = true;
            loop.quit();
        });
        connect(&t, &Tessaline::eventComming, &loop, [&](const QString&, const QString& later) {
            if (later == last)
                QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        deadline.start(15000);
        loop.exec();
    });
    QSignalSpy connected(&t, &Tessaline::connected);
    t.setLoginInfo({{"user", "admin"}, {"password", "secret"}, {"authType", "basic"}, {"passwordHashed", false}});
    QVERIFY(t.connectToServer("127.0.0.1", LoopbackServer::Path, server.port(), false, QString()));
    QVERIFY(connected.wait(kWait));
    bool ponged = false;
    server.call([&ponged](LoopbackServer& s) {
        for (int i = 0; i < kEvents; ++i)
            s.pushEvent(QStringLiteral("Ev"), QString::number(i));
        QEventLoop wait;
        QTimer::singleShot(10000, &wait, &QEventLoop::quit);
        for (QWebSocket* socket : s.findChildren<QWebSocket*>()) {
            connect(socket, &QWebSocket::pong, &wait, [&] {
                ponged = true;
                wait.quit();
            });
            socket->ping();
        }
        wait.exec();
    });
    QVERIFY(ponged);
    QTRY_COMPARE_WITH_TIMEOUT(seq.size(), kEvents, 30000);
    QVERIFY(!ownLoopTimedOut);
    QStringList expected;
    for (int i = 0; i < kEvents; ++i)
        expected << QString::number(i);
    QCOMPARE(seq, expected);
    t.disconnectFromServer();
}

QTEST_GUILESS_MAIN(TessalineTest)
#include "tst_tessaline.moc"
