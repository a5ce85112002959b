// A UI plug-in of the host, built against the SDK header alone, several times from this one source:
// each build gets its own metadata file (TP_METADATA), interface id (TP_IID), published name (TP_NAME)
// and Init result (TP_INIT_RESULT). It reports what the host does to it through the log module
// "TestPlugin", so that a test reads host and plug-in records in one ordered stream.
#include "Ambrevel"
#include "PraxLogClient.h"

PRAXLOG_DEFINE_MODULE(TestPlugin)

#define TP_LOG(...) PRAXLOG(TestPlugin, LT_LEVEL_INFO, __VA_ARGS__)

class TestPlugin : public PluginBase {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TP_IID FILE TP_METADATA)
    Q_INTERFACES(PluginBase)
    Q_PROPERTY(QString tag READ tag CONSTANT)
public:
    ~TestPlugin() override { TP_LOG("TestPlugin, destroyed %s", pluginID.toUtf8().constData()); }

    QString tag() const { return pluginID; }

    bool InitialPluginBase(QQmlContext* context, void* hostHandle, FrameworkWrapperBase* wrapper) override
    {
        pluginName = QStringLiteral(TP_NAME);
        pluginID = QStringLiteral(TP_ID);
        host = hostHandle;
        frameworkWrapper = wrapper;
        TP_LOG("TestPlugin, InitialPluginBase %s host=%d wrapper=%d", TP_ID, host != nullptr,
               frameworkWrapper != nullptr);
        return Init(context);
    }
    void EventProcessor(QString, long long, int, int, QVariant, const QString&) override {}
    void EventProcessorEx(QString, ConfigBase*, long long, int, int, QVariant, const QString&) override {}
    void CommandProcessor(QString, QVariant, void*, QString, QString, bool, const QString&) override {}
    void CommandProcessorEx(QString, ConfigBase*, QVariant, void*, QString, QString, bool, const QString&) override
    {
    }
    bool Init(QQmlContext* context) override { return context != nullptr && TP_INIT_RESULT; }
    void LoadClientOnlyPluginDone() override { TP_LOG("TestPlugin, LoadClientOnlyPluginDone %s", TP_ID); }
};

#include "TestPlugin.moc"
