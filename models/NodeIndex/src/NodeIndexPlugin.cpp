// Makes the library a QML module plug-in: an engine that imports com.korvane.nodeindex loads it
// through the module's qmldir, and the singleton is registered while the library loads.
#include <QQmlEngineExtensionPlugin>

#include "NodeQueries.h"

namespace {

void RegisterOnLoad()
{
    NodeQueries::RegisterQmlType();
}
Q_CONSTRUCTOR_FUNCTION(RegisterOnLoad)

}  // namespace

class NodeIndexPlugin : public QQmlEngineExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlEngineExtensionInterface_iid)
};

#include "NodeIndexPlugin.moc"
