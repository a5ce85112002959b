#include "NullPlugin.h"

NullPlugin::~NullPlugin()
{
    pluginID.clear();
    pluginName.clear();
}

bool NullPlugin::InitialPluginBase(QQmlContext* context, void* hostHandle, FrameworkWrapperBase* wrapper)
{
    pluginName = QStringLiteral("NULLPlugin");
    pluginID = QStringLiteral("FFFF:FFFF:FFFF:FFFF:NULL");
    host = hostHandle;
    frameworkWrapper = wrapper;
    return Init(context);
}

// The meta-object and the plug-in entry points live in this object file, so that linking the null
// plug-in into the program also brings qt_plugin_instance / qt_plugin_query_metadata along.
#include "moc_NullPlugin.cpp"
