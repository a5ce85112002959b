// Server-link benchmark over loopback: request round trips per second and p50/p99 latency with 1
// and 100 requests in flight, and events per second delivered to the messenger's eventNotify with
// 200 B, 4 KB and 64 KB payloads. Each figure is printed beside two others measured in the same run:
// a bare QWebSocket client and echo server moving frames of the same size with no work on them, and
// the fair floor, the least a real client must do: a bare QWebSocket client, signed in to a loopback
// server of its own (the same server code the messenger talks to), that parses every frame it gets
// with QJsonDocument::fromJson (and, for round trips, takes the id from the parsed object before it
// sends the next request). The goal is the messenger within 1.5x of that floor. The servers run on
// threads of their own; the client side runs on the main thread, as in the host. Every figure is the
// best of three rounds in which the clients take turns (the machine may be shared).
#include "FrameworkMessageParser.h"
#include "LoopbackServer.h"
#include "PluginServerTessaline.h"
#include "TessalineWire.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

using namespace FrameworkMessageParserCommon;

namespace {

// The floor: echoes every text frame; pushes frames on request.
class EchoServer : public QObject {
public:
    quint16 start()
    {
        m_server = new QWebSocketServer("echo", QWebSocketServer::NonSecureMode, this);
        m_server->listen(QHostAddress::LocalHost, 0);
        connect(m_server, &QWebSocketServer::newConnection, this, [this] {
            while (QWebSocket* s = m_server->nextPendingConnection()) {
                s->setParent(this);
                m_clients << s;
                connect(s, &QWebSocket::textMessageReceived, s, [s](const QString& m) { s->sendTextMessage(m); });
            }
        });
        return m_server->serverPort();
    }
    void push(int count, const QString& frame)
    {
        for (int i = 0; i < count; ++i)
            for (QWebSocket* s : m_clients)
                s->sendTextMessage(frame);
    }

private:
    QWebSocketServer* m_server = nullptr;
    QList<QWebSocket*> m_clients;
};

// Each figure is the best of this many rounds.
constexpr int kRounds = 3;

bool WaitFor(const std::function<bool()>& done, int timeoutMs = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

struct RoundTrips {
    double perSecond = 0;
    double p50us = 0;
    double p99us = 0;
};

RoundTrips Summarise(std::vector<qint64>& latenciesNs, qint64 totalNs)
{
    std::sort(latenciesNs.begin(), latenciesNs.end());
    RoundTrips r;
    r.perSecond = latenciesNs.size() / (totalNs / 1e9);
    r.p50us = latenciesNs[latenciesNs.size() / 2] / 1000.0;
    r.p99us = latenciesNs[latenciesNs.size() * 99 / 100] / 1000.0;
    return r;
}

// Runs `total` requests keeping `inFlight` outstanding. `send(i)` starts request i; `done` is fed
// by the caller's reply handler with the index of each finished request.
RoundTrips Drive(int total, int inFlight, const std::function<void(int)>& send, std::vector<int>& finished)
{
    std::vector<qint64> started(total), latencies;
    latencies.reserve(total);
    QElapsedTimer clock;
    clock.start();
    int next = 0;
    size_t seen = 0;
    for (; next < std::min(total, inFlight); ++next) {
        started[next] = clock.nsecsElapsed();
        send(next);
    }
    while (int(latencies.size()) < total) {
        if (seen == finished.size())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        while (seen < finished.size()) {
            const int i = finished[seen++];
            latencies.push_back(clock.nsecsElapsed() - started[i]);
            if (next < total) {
                started[next] = clock.nsecsElapsed();
                send(next++);
            }
        }
    }
    const qint64 totalNs = clock.nsecsElapsed();
    finished.clear();
    return Summarise(latencies, totalNs);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegisterMetaTypes();

    // Servers on their own threads.
    QThread serverThread, echoThread;
    serverThread.start();
    echoThread.start();
    auto* server = new LoopbackServer;
    server->moveToThread(&serverThread);
    auto* floorServer = new LoopbackServer;
    floorServer->moveToThread(&serverThread);
    auto* echo = new EchoServer;
    echo->moveToThread(&echoThread);
    quint16 serverPort = 0, floorPort = 0, echoPort = 0;
    for (auto [s, port] : {std::make_pair(server, &serverPort), std::make_pair(floorServer, &floorPort)}) {
        QMetaObject::invokeMethod(s, [s = s, port = port] {
            LoopbackServer::ReplyScript script;
            script.echoPayload = true;
            s->setDefaultReply(script);
            s->listen(false, 0);
            *port = s->port();
        }, Qt::BlockingQueuedConnection);
    }
    QMetaObject::invokeMethod(echo, [&] { echoPort = echo->start(); }, Qt::BlockingQueuedConnection);

    // The messenger, signed in.
    PluginServerTessaline messenger(false);
    bool up = false;
    QObject::connect(&messenger, &IMessengerBase::connected, [&] { up = true; });
    messenger.StartConnection("127.0.0.1", serverPort, "admin", "secret", "basic", false, {});
    // The bare client.
    QWebSocket bare;
    bool bareUp = false;
    QObject::connect(&bare, &QWebSocket::connected, [&] { bareUp = true; });
    bare.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(echoPort)));
    if (!WaitFor([&] { return up && bareUp; }, 10000)) {
        std::fprintf(stderr, "could not connect\n");
        return 1;
    }
    // The floor client, signed in to its own server as the messenger is to its one.
    QWebSocket floor;
    bool floorUp = false;
    QObject::connect(&floor, &QWebSocket::connected,
                     [&] { floor.sendTextMessage(TessalineWire::ComposeLogin("admin", "secret", "basic", false)); });
    QObject::connect(&floor, &QWebSocket::textMessageReceived, [&](const QString&) { floorUp = true; });
    floor.open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(floorPort).arg(PluginServerPath)));
    if (!WaitFor([&] { return floorUp; }, 10000)) {
        std::fprintf(stderr, "could not connect\n");
        return 1;
    }
    QObject::disconnect(&floor, &QWebSocket::textMessageReceived, nullptr, nullptr);

    std::vector<int> finished;
    QObject::connect(&messenger, &IMessengerBase::sendRequestResposed, [&](bool, const MessengerRespData& r) {
        if (r.finish)
            finished.push_back(int(reinterpret_cast<quintptr>(r.context)));
    });
    std::vector<int> bareFinished;
    QObject::connect(&bare, &QWebSocket::textMessageReceived, [&](const QString& m) {
        bareFinished.push_back(m.section(QLatin1Char('#'), 1, 1).toInt());
    });
    std::vector<int> floorFinished;
    QObject::connect(&floor, &QWebSocket::textMessageReceived, [&](const QString& m) {
        const QJsonDocument doc = QJsonDocument::fromJson(m.toUtf8());
        floorFinished.push_back(doc.object().value(QLatin1String("id")).toInt());
    });

    // The bare frame is as long as the messenger's command envelope.
    QString sample;
    FrameworkMessageParser::ComposeDoRequest("98B6752ABA104732A4A456A268213A8D", "searchAlarm",
                                             QVariantMap{{"q", 12345}}, false, sample);
    const int frameLength = TessalineWire::ComposeCommand(12345, PluginRequest, QString(), 60000, sample).size();

    std::printf("Request round trips over loopback (messenger vs bare QWebSocket echo vs the parsing floor, frame %d "
                "chars)\n",
                frameLength);
    std::printf("%-9s %10s %8s %8s | %10s %8s %8s | %10s %8s %8s | %8s %8s %9s\n", "in flight", "msgr rt/s", "p50 us",
                "p99 us", "bare rt/s", "p50 us", "p99 us", "floor rt/s", "p50 us", "p99 us", "vs bare",
                "vs floor", "p50/floor");
    // Arguments pick parts: "rt1", "rt100", "events" (all of them by default).
    const QStringList parts = app.arguments().mid(1);
    auto wanted = [&](const char* part) { return parts.isEmpty() || parts.contains(QLatin1String(part)); };
    for (int inFlight : {1, 100}) {
        if (!wanted(inFlight == 1 ? "rt1" : "rt100"))
            continue;
        const int total = inFlight == 1 ? 3000 : 20000;
        auto sendMessenger = [&](int i) {
            messenger.SendRequest("98B6752ABA104732A4A456A268213A8D", "98B6752ABA104732A4A456A268213A8D",
                                  "searchAlarm", QVariantMap{{"q", i}}, reinterpret_cast<void*>(quintptr(i)), false,
                                  false, QString());
        };
        auto sendBare = [&](int i) {
            QString frame = QStringLiteral("#%1#").arg(i);
            frame += QString(qMax(0, frameLength - frame.size()), QLatin1Char('x'));
            bare.sendTextMessage(frame);
        };
        // The floor sends the messenger's own command frame and reads the id back from the reply.
        auto sendFloor = [&](int i) {
            QString body;
            FrameworkMessageParser::ComposeDoRequest("98B6752ABA104732A4A456A268213A8D", "searchAlarm",
                                                     QVariantMap{{"q", i}}, false, body);
            floor.sendTextMessage(TessalineWire::ComposeCommand(i, PluginRequest, QString(), 60000, body));
        };
        Drive(200, inFlight, sendMessenger, finished); // warm-up
        Drive(200, inFlight, sendBare, bareFinished);
        Drive(200, inFlight, sendFloor, floorFinished);
        // The best of kRounds by rate, the three clients taking turns.
        RoundTrips m, b, f;
        for (int round = 0; round < kRounds; ++round) {
            const std::function<void(int)> senders[] = {sendMessenger, sendBare, sendFloor};
            RoundTrips* bests[] = {&m, &b, &f};
            std::vector<int>* done[] = {&finished, &bareFinished, &floorFinished};
            for (int k = 0; k < 3; ++k) {
                RoundTrips* best = bests[k];
                const RoundTrips r = Drive(total, inFlight, senders[k], *done[k]);
                if (r.perSecond > best->perSecond)
                    *best = r;
            }
        }
        std::printf("%-9d %10.0f %8.1f %8.1f | %10.0f %8.1f %8.1f | %10.0f %8.1f %8.1f | %7.2fx %7.2fx %8.2fx\n",
                    inFlight, m.perSecond, m.p50us, m.p99us, b.perSecond, b.p50us, b.p99us, f.perSecond, f.p50us,
                    f.p99us, b.perSecond / m.perSecond, f.perSecond / m.perSecond, m.p50us / f.p50us);
    }

    // Events.
    int events = 0;
    QObject::connect(&messenger, &IMessengerBase::eventNotify, [&](const EventNotifyData&) { ++events; });
    int bareEvents = 0;
    QObject::disconnect(&bare, &QWebSocket::textMessageReceived, nullptr, nullptr);
    QObject::connect(&bare, &QWebSocket::textMessageReceived, [&](const QString&) { ++bareEvents; });
    int floorEvents = 0;
    QObject::disconnect(&floor, &QWebSocket::textMessageReceived, nullptr, nullptr);
    QObject::connect(&floor, &QWebSocket::textMessageReceived, [&](const QString& m) {
        if (!QJsonDocument::fromJson(m.toUtf8()).isNull())
            ++floorEvents;
    });

    std::printf("\nEvents delivered (messenger eventNotify vs bare frames of the same size vs the parsing floor)\n");
    std::printf("%-8s %7s %11s %10s %10s | %10s | %10s | %8s %8s\n", "payload", "count", "frame chars", "msgr ev/s",
                "msgr MB/s", "bare ev/s", "floor ev/s", "vs bare", "vs floor");
    for (int payloadSize : {200, 4 * 1024, 64 * 1024}) {
        if (!wanted("events"))
            break;
        const int count = payloadSize <= 200 ? 20000 : payloadSize <= 4096 ? 5000 : 500;
        PluginObjBase_EventSignalInfo info;
        info.pluginID = "98B6752ABA104732A4A456A268213A8D";
        info.sid = "{6f1c1b5e-5b0e-4a43-9b4a-3c2f0d8e7a11}";
        info.eventType = "Motion";
        info.eventTimestamp_ms = 1700000000000LL;
        info.eventData = QVariantMap{{"blob", QString(payloadSize, QLatin1Char('a'))}};
        QString body;
        FrameworkMessageParser::ComposeEventNotify(&info, body);
        const QString frame = TessalineWire::ComposeEvent(PluginEvents, body);

        // Seconds for `count` frames sent by `push` to reach `received`; the best of kRounds, the
        // three clients taking turns, so that a load spike on the shared machine hits one round only.
        auto burst = [&](int& received, const std::function<void()>& push) {
            received = 0;
            QElapsedTimer t;
            t.start();
            push();
            if (!WaitFor([&] { return received >= count; })) {
                std::fprintf(stderr, "frames lost: %d of %d\n", received, count);
                std::_Exit(1);
            }
            return t.nsecsElapsed() / 1e9;
        };
        double mSeconds = 1e9, bSeconds = 1e9, fSeconds = 1e9;
        for (int round = 0; round < kRounds; ++round) {
            // The same frame text for all three clients, composed once: the servers' own work per
            // frame is then the same.
            mSeconds = std::min(mSeconds, burst(events, [&] {
                QMetaObject::invokeMethod(server, [=] {
                    for (int i = 0; i < count; ++i)
                        server->sendText(frame);
                });
            }));
            bSeconds = std::min(bSeconds, burst(bareEvents, [&] {
                QMetaObject::invokeMethod(echo, [=] { echo->push(count, frame); });
            }));
            fSeconds = std::min(fSeconds, burst(floorEvents, [&] {
                QMetaObject::invokeMethod(floorServer, [=] {
                    for (int i = 0; i < count; ++i)
                        floorServer->sendText(frame);
                });
            }));
        }
        const QString label = payloadSize < 1024 ? QStringLiteral("%1 B").arg(payloadSize)
                                                 : QStringLiteral("%1 KB").arg(payloadSize / 1024);
        std::printf("%-8s %7d %11d %10.0f %10.1f | %10.0f | %10.0f | %7.2fx %7.2fx\n", qPrintable(label), count,
                    int(frame.size()), count / mSeconds, count * double(frame.toUtf8().size()) / mSeconds / 1e6,
                    count / bSeconds, count / fSeconds, mSeconds / bSeconds, mSeconds / fSeconds);
    }

    messenger.StopConnection();
    bare.abort();
    floor.abort();
    QMetaObject::invokeMethod(server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    QMetaObject::invokeMethod(floorServer, [floorServer] { delete floorServer; }, Qt::BlockingQueuedConnection);
    QMetaObject::invokeMethod(echo, [echo] { delete echo; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    echoThread.quit();
    serverThread.wait();
    echoThread.wait();
    return 0;
}
