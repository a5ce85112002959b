// Host-link benchmark: server events per second delivered through the host object to plug-ins'
// EventProcessor, and p50/p99 latency from the server's send to the processor call, with 1 and 5
// pair plug-ins receiving, payloads of 200 B, 4 KB and 64 KB, processors on the GUI thread and on
// the work thread. Measured in the same run beside it: a bare QWebSocket client receiving the same
// frames from a bare QWebSocket server and doing nothing with them, and the fair floor, the least a
// real client must do: the same bare client parsing every frame with QJsonDocument::fromJson. The
// goal is the host within 1.5x of the floor. Every server sends frames composed beforehand (only the
// send-time stamp is written into each), so that all of them do the same work per frame. The servers
// run on threads of their own; the host runs on the main (GUI) thread. Also printed: the fraction of
// the wall time the GUI thread was busy (its CPU time) while the events were delivered.
//
// Throughput is measured with a burst (all events of a run pushed at once), the best of three rounds
// in which the clients take turns (the machine may be shared); latency and the busy fraction with
// the events paced.
#include "FrameworkMessageParser.h"
#include "LoopbackServer.h"
#include "Tessaline.h"
#include "TessalineWire.h"
#include "UIFramework.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonDocument>
#include <QThread>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

using namespace FrameworkMessageParserCommon;

namespace {

// Where the send-time stamp sits in the bare frame.
int s_bareStampAt = 0;
// The stamp's placeholder in a freshly composed payload.
const QString kStampPlaceholder(19, QLatin1Char('1'));

qint64 SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Waits on a server thread until `when`, letting its event loop write out what was sent.
void PaceUntil(qint64 when)
{
    while (SteadyNs() < when) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::usleep(20);
    }
}

// The floor: pushes text frames to its one client.
class BareServer : public QObject {
public:
    quint16 start()
    {
        m_server = new QWebSocketServer("bare", QWebSocketServer::NonSecureMode, this);
        m_server->listen(QHostAddress::LocalHost, 0);
        connect(m_server, &QWebSocketServer::newConnection, this, [this] {
            while (QWebSocket* s = m_server->nextPendingConnection()) {
                s->setParent(this);
                m_clients << s;
            }
        });
        return m_server->serverPort();
    }
    // Each frame carries its send time in place of the placeholder at `stampAt`.
    void push(int count, QString frame, int stampAt, int rate)
    {
        const qint64 start = SteadyNs();
        for (int i = 0; i < count; ++i) {
            if (rate > 0)
                PaceUntil(start + qint64(i) * 1000000000LL / rate);
            frame.replace(stampAt, 19, QStringLiteral("%1").arg(SteadyNs(), 19, 10, QLatin1Char('0')));
            for (QWebSocket* s : m_clients)
                s->sendTextMessage(frame);
        }
    }

private:
    QWebSocketServer* m_server = nullptr;
    QList<QWebSocket*> m_clients;
};

// Each burst figure is the best of this many rounds.
constexpr int kRounds = 3;

bool WaitFor(const std::function<bool()>& done, int timeoutMs = 120000)
{
    QElapsedTimer t;
    t.start();
    // Sleeps in the event dispatcher between checks (a timer wakes it), so that the GUI thread's
    // idle time shows as idle.
    QTimer tick;
    tick.start(5);
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Busy time of the GUI thread: the CPU time it used (it sleeps in its event dispatcher when idle).
class BusyMeter {
public:
    void reset() { m_start = ThreadCpuNs(); }
    qint64 busyNs() const { return ThreadCpuNs() - m_start; }

private:
    static qint64 ThreadCpuNs()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
    }
    qint64 m_start = 0;
};

struct Figures {
    double perSecond = 0;
    double p50us = 0;
    double p99us = 0;
    double busy = 0;
};

Figures Summarise(std::vector<qint64> latencies, qint64 totalNs, qint64 busyNs)
{
    std::sort(latencies.begin(), latencies.end());
    Figures f;
    f.perSecond = latencies.size() / (totalNs / 1e9);
    f.p50us = latencies[latencies.size() / 2] / 1000.0;
    f.p99us = latencies[latencies.size() * 99 / 100] / 1000.0;
    f.busy = double(busyNs) / double(totalNs);
    return f;
}

// The payload {"t": "<19 digits>", "blob": "aaa..."}; returns the event body and where the stamp is.
QString EventBody(const QString& pluginID, const QString& sid, int payloadSize, int& stampAt)
{
    PluginObjBase_EventSignalInfo info;
    info.pluginID = pluginID;
    info.sid = sid;
    info.eventType = "Motion";
    info.eventTimestamp_ms = 1700000000000LL;
    info.eventData = QVariantMap{{"t", kStampPlaceholder}, {"blob", QString(payloadSize, QLatin1Char('a'))}};
    QString body;
    FrameworkMessageParser::ComposeEventNotify(&info, body);
    return body;
}

int StampIndex(const QString& text)
{
    return text.indexOf(kStampPlaceholder);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterMetaTypes();

    QThread serverThread, bareThread, floorThread;
    serverThread.start();
    bareThread.start();
    floorThread.start();
    auto* server = new LoopbackServer;
    server->moveToThread(&serverThread);
    auto* bareServer = new BareServer;
    bareServer->moveToThread(&bareThread);
    auto* floorServer = new BareServer;
    floorServer->moveToThread(&floorThread);
    quint16 serverPort = 0, barePort = 0, floorPort = 0;
    QMetaObject::invokeMethod(server, [&] {
        server->listen(false, 0);
        serverPort = server->port();
    }, Qt::BlockingQueuedConnection);
    QMetaObject::invokeMethod(bareServer, [&] { barePort = bareServer->start(); }, Qt::BlockingQueuedConnection);
    QMetaObject::invokeMethod(floorServer, [&] { floorPort = floorServer->start(); }, Qt::BlockingQueuedConnection);

    ArgsInfo args;
    args.loadType = 1;
    args.isStandalone = true;
    args.qmlFile.clear();
    args.secureWebSocket = false;
    args.uiRemoteCtrlPort = ArgsInfo::kUrcpNotGiven;
    UIFramework host(args, nullptr);
    QStringList ids;
    for (int i = 1; i <= 5; ++i)
        ids << QLatin1Char('B') + QString::number(i) + QString(29, QLatin1Char('0')) + QString::number(i);
    QList<PluginBase*> plugins;
    for (const QString& id : ids) {
        PluginBase* p = host.GetObjPtr(id);
        if (p->pluginID != id) {
            std::fprintf(stderr, "plug-in %s not loaded (plugin/ beside the program)\n", qPrintable(id));
            std::_Exit(1); // the server threads are still running
        }
        plugins << p;
    }

    bool up = false;
    QObject::connect(&host, &UIFramework::messengerConnected, [&] { up = true; });
    host.startMessenger("127.0.0.1", serverPort, "admin", "secret", "basic", false);
    QWebSocket bare;
    int bareCount = 0;
    std::vector<qint64> bareLatencies;
    QObject::connect(&bare, &QWebSocket::textMessageReceived, [&](const QString& m) {
        const qint64 now = SteadyNs();
        bareLatencies.push_back(now - m.midRef(s_bareStampAt, 19).toLongLong());
        ++bareCount;
    });
    bare.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(barePort)));
    bool bareUp = false;
    QObject::connect(&bare, &QWebSocket::connected, [&] { bareUp = true; });
    // The floor client parses every frame, then reads the stamp.
    QWebSocket floor;
    int floorCount = 0;
    std::vector<qint64> floorLatencies;
    QObject::connect(&floor, &QWebSocket::textMessageReceived, [&](const QString& m) {
        if (QJsonDocument::fromJson(m.toUtf8()).isNull())
            return;
        const qint64 now = SteadyNs();
        floorLatencies.push_back(now - m.midRef(s_bareStampAt, 19).toLongLong());
        ++floorCount;
    });
    floor.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(floorPort)));
    bool floorUp = false;
    QObject::connect(&floor, &QWebSocket::connected, [&] { floorUp = true; });
    if (!WaitFor([&] { return up && bareUp && floorUp; }, 10000)) {
        std::fprintf(stderr, "could not connect\n");
        std::_Exit(1);
    }
    // Both servers send small frames: switch Nagle's algorithm off on their sockets, as a server
    // that pushes events would, so that the latencies are not those of delayed ACKs.
    auto lowDelay = [](QObject* root) {
        for (QTcpSocket* s : root->findChildren<QTcpSocket*>())
            s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        return root->findChildren<QTcpSocket*>().size();
    };
    int lowDelaySockets = 0;
    QMetaObject::invokeMethod(server, [&] { lowDelaySockets += lowDelay(server); }, Qt::BlockingQueuedConnection);
    QMetaObject::invokeMethod(bareServer, [&] { lowDelaySockets += lowDelay(bareServer); },
                              Qt::BlockingQueuedConnection);
    QMetaObject::invokeMethod(floorServer, [&] { lowDelaySockets += lowDelay(floorServer); },
                              Qt::BlockingQueuedConnection);
    if (lowDelaySockets < 3)
        std::printf("note: Nagle's algorithm left on (%d server sockets found)\n", lowDelaySockets);
    // The "AllEvent" subscription of each plug-in, as the server saw it.
    QMap<QString, QString> sids;
    if (!WaitFor([&] {
            QList<LoopbackServer::Command> commands;
            QMetaObject::invokeMethod(server, [&] { commands = server->commands(); }, Qt::BlockingQueuedConnection);
            for (const auto& c : commands) {
                QString pluginID, sid, type;
                QVariant info;
                if (FrameworkMessageParser::ParseSubscribeEvent(c.body, pluginID, sid, type, info))
                    sids.insert(pluginID, sid);
            }
            return sids.size() == 5;
        }, 10000)) {
        std::fprintf(stderr, "subscriptions missing\n");
        std::_Exit(1);
    }

    BusyMeter busy;
    // One run through the host: `count` events spread over the first `receivers` plug-ins, all at
    // once (rate 0) or paced at `rate` events per second.
    auto runHost = [&](const QStringList& frames, const QList<int>& stamps, int count, int receivers, int rate) {
        for (PluginBase* p : plugins)
            QMetaObject::invokeMethod(p, "setLean", Q_ARG(bool, true));
        busy.reset();
        QElapsedTimer t;
        t.start();
        QMetaObject::invokeMethod(server, [=] {
            QStringList local = frames;
            const qint64 start = SteadyNs();
            for (int i = 0; i < count; ++i) {
                if (rate > 0)
                    PaceUntil(start + qint64(i) * 1000000000LL / rate);
                const int k = i % receivers;
                local[k].replace(stamps[k], 19, QStringLiteral("%1").arg(SteadyNs(), 19, 10, QLatin1Char('0')));
                server->sendText(local[k]);
            }
        });
        auto delivered = [&] {
            int n = 0;
            for (int k = 0; k < receivers; ++k) {
                int c = 0;
                QMetaObject::invokeMethod(plugins[k], "leanEvents", Q_RETURN_ARG(int, c));
                n += c;
            }
            return n;
        };
        if (!WaitFor([&] { return delivered() >= count; })) {
            std::fprintf(stderr, "events lost: %d of %d\n", delivered(), count);
            std::_Exit(1);
        }
        const qint64 ns = t.nsecsElapsed();
        const qint64 busyNs = busy.busyNs();
        std::vector<qint64> latencies;
        for (int k = 0; k < receivers; ++k) {
            QVariantList l;
            QMetaObject::invokeMethod(plugins[k], "leanLatenciesNs", Q_RETURN_ARG(QVariantList, l));
            for (const QVariant& v : l)
                latencies.push_back(v.toLongLong());
        }
        return Summarise(latencies, ns, busyNs);
    };
    // One run of the bare client (`parse` false) or of the floor (`parse` true).
    auto runBare = [&](const QString& frame, int count, int rate, bool parse) {
        int& received = parse ? floorCount : bareCount;
        std::vector<qint64>& latencies = parse ? floorLatencies : bareLatencies;
        BareServer* sender = parse ? floorServer : bareServer;
        received = 0;
        latencies.clear();
        busy.reset();
        QElapsedTimer t;
        t.start();
        QMetaObject::invokeMethod(sender, [=] { sender->push(count, frame, s_bareStampAt, rate); });
        if (!WaitFor([&] { return received >= count; })) {
            std::fprintf(stderr, "bare frames lost\n");
            std::_Exit(1);
        }
        return Summarise(latencies, t.nsecsElapsed(), busy.busyNs());
    };

    std::printf("Events delivered to plug-ins' EventProcessor through the host vs a bare QWebSocket client and\n"
                "the parsing floor (same frames, same run). Throughput: a burst of N events. Latency (server\n"
                "send -> processor call) and the GUI thread's busy fraction: the same events paced at the given\n"
                "rate.\n");
    std::printf("%-7s %-6s %5s %6s %6s | %9s %6s %9s %9s %6s %8s | %7s %8s %8s %6s | %8s %8s | %8s %8s %6s\n",
                "payload", "thread", "plugs", "frame", "N", "host ev/s", "GUI", "bare ev/s", "floor ev/s", "vs bare",
                "vs floor", "rate/s", "host p50", "host p99", "GUI", "bare p50", "bare p99", "flr p50", "flr p99",
                "GUI");
    // Arguments pick rows: "200", "4K", "64K" (payloads) and "gui", "work" (threads); all by default.
    const QStringList picks = app.arguments().mid(1);
    auto picked = [&](std::initializer_list<const char*> group, const char* item) {
        for (const char* g : group)
            if (picks.contains(QLatin1String(g)))
                return picks.contains(QLatin1String(item));
        return true;
    };
    for (int payloadSize : {200, 4 * 1024, 64 * 1024}) {
        if (!picked({"200", "4K", "64K"}, payloadSize == 200 ? "200" : payloadSize == 4096 ? "4K" : "64K"))
            continue;
        const int count = payloadSize <= 200 ? 20000 : payloadSize <= 4096 ? 5000 : 500;
        const int rate = payloadSize <= 4096 ? 2000 : 500;
        const int pacedCount = payloadSize <= 4096 ? 1000 : 250;
        // Event frames per plug-in; the bare and floor frame is the first plug-in's.
        QStringList frames;
        QList<int> stamps;
        for (const QString& id : ids) {
            int at = 0;
            frames << TessalineWire::ComposeEvent(PluginEvents, EventBody(id, sids.value(id), payloadSize, at));
            stamps << StampIndex(frames.last());
        }
        const QString frame = frames.first();
        s_bareStampAt = StampIndex(frame);

        for (bool workThread : {false, true}) {
            if (!picked({"gui", "work"}, workThread ? "work" : "gui"))
                continue;
            for (PluginBase* p : plugins)
                p->useWorkThread = workThread;
            for (int receivers : {1, 5}) {
                // Bursts: the best of kRounds by rate, the three clients taking turns.
                Figures hb, bb, fb;
                for (int round = 0; round < kRounds; ++round) {
                    const Figures h = runHost(frames, stamps, count, receivers, 0);
                    const Figures b = runBare(frame, count, 0, false);
                    const Figures f = runBare(frame, count, 0, true);
                    hb = h.perSecond > hb.perSecond ? h : hb;
                    bb = b.perSecond > bb.perSecond ? b : bb;
                    fb = f.perSecond > fb.perSecond ? f : fb;
                }
                const Figures hp = runHost(frames, stamps, pacedCount, receivers, rate);
                const Figures bp = runBare(frame, pacedCount, rate, false);
                const Figures fp = runBare(frame, pacedCount, rate, true);
                const QString label = payloadSize < 1024 ? QStringLiteral("%1 B").arg(payloadSize)
                                                         : QStringLiteral("%1 KB").arg(payloadSize / 1024);
                std::printf("%-7s %-6s %5d %6d %6d | %9.0f %5.1f%% %9.0f %9.0f %6.2fx %7.2fx | %7d %8.1f %8.1f "
                            "%5.1f%% | %8.1f %8.1f | %8.1f %8.1f %5.1f%%\n",
                            qPrintable(label), workThread ? "work" : "GUI", receivers, int(frame.size()), count,
                            hb.perSecond, hb.busy * 100, bb.perSecond, fb.perSecond, bb.perSecond / hb.perSecond,
                            fb.perSecond / hb.perSecond, rate, hp.p50us, hp.p99us, hp.busy * 100, bp.p50us,
                            bp.p99us, fp.p50us, fp.p99us, fp.busy * 100);
                std::fflush(stdout);
            }
        }
    }
    std::printf("(latencies in microseconds; vs bare, vs floor = their ev/s / host ev/s; GUI = share of the wall\n"
                " time the GUI thread was busy during that run)\n");

    for (PluginBase* p : plugins)
        QMetaObject::invokeMethod(p, "setLean", Q_ARG(bool, false));
    host.stopMessenger();
    bare.abort();
    floor.abort();
    QMetaObject::invokeMethod(server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    QMetaObject::invokeMethod(bareServer, [bareServer] { delete bareServer; }, Qt::BlockingQueuedConnection);
    QMetaObject::invokeMethod(floorServer, [floorServer] { delete floorServer; }, Qt::BlockingQueuedConnection);
    for (QThread* t : {&serverThread, &bareThread, &floorThread}) {
        t->quit();
        t->wait();
    }
    return 0;
}
