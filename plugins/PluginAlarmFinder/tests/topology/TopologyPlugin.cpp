// A stand-in for the topology plug-in (outside this tree) for the end-to-end run: it answers the
// alarm-search plug-in's station look-up from a fixed table.
#include "Ambrevel"

#include <QVariantMap>

class TopologyPlugin : public PluginBase {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PLUGIN_BASE_IID FILE "TopologyPlugin.json")
    Q_INTERFACES(PluginBase)
public:
    bool InitialPluginBase(QQmlContext* context, void* hostHandle, FrameworkWrapperBase* wrapper) override
    {
        pluginName = QStringLiteral("topologyStandIn");
        pluginID = QStringLiteral("1AA33B3D0AA047C9A202F1181284D2CD");
        host = hostHandle;
        frameworkWrapper = wrapper;
        return Init(context);
    }
    bool Init(QQmlContext*) override { return true; }
    void EventProcessor(QString, long long, int, int, QVariant, const QString&) override {}
    void EventProcessorEx(QString, ConfigBase*, long long, int, int, QVariant, const QString&) override {}
    void CommandProcessor(QString, QVariant, void*, QString, QString, bool, const QString&) override {}
    void CommandProcessorEx(QString, ConfigBase*, QVariant, void*, QString, QString, bool, const QString&) override
    {
    }

    // Station node id (relay path) -> the value of `valueRole`, for model 0 keyed by "nodeIDRole".
    Q_INVOKABLE QVariantMap getValuesFromModel(int model, QString keyRole, QString valueRole)
    {
        if (model != 0 || keyRole != QLatin1String("nodeIDRole"))
            return {};
        if (valueRole == QLatin1String("ipRole"))
            return {{"relayA", "10.1.0.1"}, {"relayB", "10.1.0.2"}};
        if (valueRole == QLatin1String("nameRole"))
            return {{"relayA", "Alpha"}, {"relayB", "Beta"}};
        return {};
    }
};

#include "TopologyPlugin.moc"
