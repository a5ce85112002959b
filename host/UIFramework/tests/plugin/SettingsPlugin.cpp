// A stand-in for the settings plug-in, the one place that keeps the UI language. It answers
// "language" with the code in the environment variable KESL_TEST_SETTINGS_LANGUAGE (31 when unset)
// and reports both calls through the log module "TestPlugin", so that a test reads them in one
// ordered stream with the host's own records.
#include "Ambrevel"
#include "PraxLogClient.h"

PRAXLOG_DEFINE_MODULE(TestPlugin)

#define SP_LOG(...) PRAXLOG(TestPlugin, LT_LEVEL_INFO, __VA_ARGS__)

class SettingsPlugin : public PluginBase {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.KORVANE.UIFramework.PluginInterface" FILE "metadata/settings.json")
    Q_INTERFACES(PluginBase)
public:
    Q_INVOKABLE int language()
    {
        bool ok = false;
        const int code = qEnvironmentVariableIntValue("KESL_TEST_SETTINGS_LANGUAGE", &ok);
        SP_LOG("SettingsPlugin, language asked, answer %d", ok ? code : 31);
        return ok ? code : 31;
    }
    Q_INVOKABLE void setLanguage(int code) { SP_LOG("SettingsPlugin, setLanguage %d", code); }

    bool InitialPluginBase(QQmlContext* context, void* hostHandle, FrameworkWrapperBase* wrapper) override
    {
        pluginName = QStringLiteral("settingsPlugin");
        pluginID = QStringLiteral("F2D29658D9E045F78AE260CE97704C6A");
        host = hostHandle;
        frameworkWrapper = wrapper;
        return Init(context);
    }
    void EventProcessor(QString, long long, int, int, QVariant, const QString&) override {}
    void EventProcessorEx(QString, ConfigBase*, long long, int, int, QVariant, const QString&) override {}
    void CommandProcessor(QString, QVariant, void*, QString, QString, bool, const QString&) override {}
    void CommandProcessorEx(QString, ConfigBase*, QVariant, void*, QString, QString, bool, const QString&) override
    {
    }
    bool Init(QQmlContext* context) override { return context != nullptr; }
};

#include "SettingsPlugin.moc"
