// A UI plug-in for the server-link tests and the host-link benchmark, built several times from this
// one source (LP_ID, LP_NAME, LP_METADATA). It sends requests and subscriptions through its
// framework wrapper and reports every processor and hook call through the signal `called`, emitted
// on the thread that made the call (connect with Qt::DirectConnection to see that thread).
#include "Ambrevel"

#include <QSemaphore>
#include <QThread>
#include <QVariantMap>

#include <atomic>
#include <chrono>
#include <vector>
#include <stdexcept>

namespace {
// A configuration of another kind, to see the host refuse it.
class OtherConfig : public ConfigBase {
public:
    OtherConfig() { SetType("XXXX"); }
};
} // namespace

class LinkPlugin : public PluginBase {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PLUGIN_BASE_IID FILE LP_METADATA)
    Q_INTERFACES(PluginBase)
public:
    bool InitialPluginBase(QQmlContext* context, void* hostHandle, FrameworkWrapperBase* wrapper) override
    {
        pluginName = QStringLiteral(LP_NAME);
        pluginID = QStringLiteral(LP_ID);
        host = hostHandle;
        frameworkWrapper = wrapper;
        return Init(context);
    }
    bool Init(QQmlContext*) override { return true; }

    Q_INVOKABLE bool sendCmd(const QString& requestName, const QVariant& info, qulonglong context, bool block,
                             const QString& relayPath)
    {
        return frameworkWrapper->SendCmd(host, pluginID, requestName, info, reinterpret_cast<void*>(context), block,
                                         relayPath);
    }
    // `pssr` false sends a configuration of another kind.
    Q_INVOKABLE bool sendCmdEx(bool pssr, const QString& serverPluginID, const QString& relayPath, bool block,
                               const QString& requestName, const QVariant& info, qulonglong context)
    {
        ConfigPluginServer server(serverPluginID, relayPath, block);
        OtherConfig other;
        ConfigBase* config = pssr ? static_cast<ConfigBase*>(&server) : static_cast<ConfigBase*>(&other);
        return frameworkWrapper->SendCmdEx(host, pluginID, config, requestName, info,
                                           reinterpret_cast<void*>(context));
    }
    Q_INVOKABLE bool subscribeEvtEx(bool pssr, const QString& serverPluginID, const QString& eventType)
    {
        ConfigPluginServer server(serverPluginID, QString(), false);
        OtherConfig other;
        ConfigBase* config = pssr ? static_cast<ConfigBase*>(&server) : static_cast<ConfigBase*>(&other);
        return frameworkWrapper->SubscribeEvtEx(host, pluginID, config, eventType);
    }
    // Processors: run on the work thread, sleep this long; the next one throws.
    Q_INVOKABLE void setUseWorkThread(bool on) { useWorkThread = on; }
    Q_INVOKABLE void setProcessorDelayMs(int ms) { delayMs = ms; }
    Q_INVOKABLE void setThrowInProcessor(bool on) { throwing = on; }
    // The next processor waits until releaseHeld() before it reports.
    Q_INVOKABLE void holdNextProcessor() { holdNext = true; }
    Q_INVOKABLE void releaseHeld() { gate.release(); }
    // Back to the state after loading.
    Q_INVOKABLE void reset()
    {
        useWorkThread = false;
        delayMs = 0;
        throwing = false;
        holdNext = false;
        if (gate.available() == 0 && waiting.load())
            gate.release();
        maxRunning = 0;
        chainedRequest.clear();
    }
    // The most processors that ever ran at the same time.
    Q_INVOKABLE int maxConcurrent() const { return maxRunning.load(); }
    // A request sent from inside the next CommandProcessor call (on whichever thread runs it).
    Q_INVOKABLE void sendFromProcessor(const QString& requestName) { chainedRequest = requestName; }

    // Benchmark mode: EventProcessor only notes, for each event, the time since the steady-clock
    // stamp "t" (nanoseconds, a decimal text) in its payload. Nothing is reported through `called`.
    Q_INVOKABLE void setLean(bool on)
    {
        lean = on;
        leanLatencies.clear();
        leanLatencies.reserve(1 << 16);
        leanCount = 0;
    }
    Q_INVOKABLE int leanEvents() const { return leanCount.load(); }
    Q_INVOKABLE QVariantList leanLatenciesNs() const
    {
        QVariantList out;
        out.reserve(int(leanLatencies.size()));
        for (qint64 v : leanLatencies)
            out << v;
        return out;
    }

    void EventProcessor(QString eventType, long long ts, int utc, int dst, QVariant extra,
                        const QString& relayPath) override
    {
        if (lean) {
            const qint64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count();
            leanLatencies.push_back(now - extra.toMap().value(QStringLiteral("t")).toString().toLongLong());
            ++leanCount;
            return;
        }
        QVariantMap m{{"eventType", eventType}, {"ts", ts}, {"utc", utc}, {"dst", dst}, {"extra", extra},
                      {"relayPath", relayPath}};
        process(QStringLiteral("EventProcessor"), m);
    }
    void EventProcessorEx(QString eventType, ConfigBase* config, long long ts, int utc, int dst, QVariant extra,
                          const QString& relayPath) override
    {
        QVariantMap m{{"eventType", eventType}, {"ts", ts}, {"utc", utc}, {"dst", dst}, {"extra", extra},
                      {"relayPath", relayPath}};
        describe(config, m);
        process(QStringLiteral("EventProcessorEx"), m);
    }
    void CommandProcessor(QString requestName, QVariant result, void* context, QString retCode, QString retCodeDesc,
                          bool finish, const QString& relayPath) override
    {
        QVariantMap m{{"requestName", requestName}, {"result", result},
                      {"context", qulonglong(reinterpret_cast<quintptr>(context))}, {"retCode", retCode},
                      {"retCodeDesc", retCodeDesc}, {"finish", finish}, {"relayPath", relayPath}};
        if (!chainedRequest.isEmpty()) {
            const QString name = chainedRequest;
            chainedRequest.clear();
            m.insert("chainedSent", frameworkWrapper->SendCmd(host, pluginID, name, QVariant(), nullptr, false,
                                                              QString()));
        }
        process(QStringLiteral("CommandProcessor"), m);
    }
    void CommandProcessorEx(QString requestName, ConfigBase* config, QVariant result, void* context, QString retCode,
                            QString retCodeDesc, bool finish, const QString& relayPath) override
    {
        QVariantMap m{{"requestName", requestName}, {"result", result},
                      {"context", qulonglong(reinterpret_cast<quintptr>(context))}, {"retCode", retCode},
                      {"retCodeDesc", retCodeDesc}, {"finish", finish}, {"relayPath", relayPath}};
        describe(config, m);
        process(QStringLiteral("CommandProcessorEx"), m);
    }
    void LoadClientOnlyPluginDone() override { report(QStringLiteral("LoadClientOnlyPluginDone"), {}); }
    void LoadPairPluginDone() override { report(QStringLiteral("LoadPairPluginDone"), {}); }
    void PluginServerConnected() override { report(QStringLiteral("PluginServerConnected"), {}); }
    void PluginServerDisconnected() override { report(QStringLiteral("PluginServerDisconnected"), {}); }

signals:
    void called(const QString& what, const QVariantMap& data);

private:
    void report(const QString& what, QVariantMap m)
    {
        m.insert("plugin", pluginID); // the receiver cannot ask sender() from another thread
        emit called(what, m);
    }
    static void describe(ConfigBase* config, QVariantMap& m)
    {
        m.insert("configIsPssr", ConfigPluginServer::IsPluginServerConfig(config));
        if (ConfigPluginServer::IsPluginServerConfig(config))
            m.insert("configPluginID", static_cast<ConfigPluginServer*>(config)->pluginID);
    }
    void process(const QString& what, QVariantMap m)
    {
        const int now = ++running;
        int seen = maxRunning.load();
        while (now > seen && !maxRunning.compare_exchange_weak(seen, now)) {
        }
        if (holdNext.exchange(false)) {
            waiting = true;
            gate.acquire();
            waiting = false;
        }
        if (delayMs > 0)
            QThread::msleep(static_cast<unsigned long>(delayMs));
        m.insert("thread", qulonglong(reinterpret_cast<quintptr>(QThread::currentThread())));
        report(what, m);
        --running;
        if (throwing.exchange(false))
            throw std::runtime_error("processor failure");
    }

    std::atomic<int> running{0};
    std::atomic<int> maxRunning{0};
    std::atomic<int> delayMs{0};
    std::atomic<bool> throwing{false};
    std::atomic<bool> holdNext{false};
    std::atomic<bool> waiting{false};
    std::atomic<bool> lean{false};
    std::atomic<int> leanCount{0};
    std::vector<qint64> leanLatencies; // written by one thread at a time (GUI or work thread)
    QSemaphore gate;
    QString chainedRequest;
};

#include "LinkPlugin.moc"
