#pragma once
// The host's null plug-in: the object the plug-in lookup hands out for an id that is not filed, so
// that callers never test for null. Its processors do nothing.
//
// The program also exports it with the two entry points of a Qt plug-in library. Its metadata has an
// empty "MetaData" object, so the host's metadata check refuses it wherever it is offered as a plug-in.

#include "Ambrevel"

class NullPlugin : public PluginBase {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PLUGIN_BASE_IID FILE "NullPlugin.json")
    Q_INTERFACES(PluginBase)
public:
    NullPlugin() = default;
    ~NullPlugin() override;

    bool InitialPluginBase(QQmlContext* context, void* host, FrameworkWrapperBase* wrapper) override;
    void EventProcessor(QString, long long, int, int, QVariant, const QString&) override {}
    void EventProcessorEx(QString, ConfigBase*, long long, int, int, QVariant, const QString&) override {}
    void CommandProcessor(QString, QVariant, void*, QString, QString, bool, const QString&) override {}
    void CommandProcessorEx(QString, ConfigBase*, QVariant, void*, QString, QString, bool, const QString&) override {}
    bool Init(QQmlContext*) override { return true; }
};
