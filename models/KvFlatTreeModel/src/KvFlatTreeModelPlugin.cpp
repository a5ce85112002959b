// Makes the library a QML module plug-in: an engine that imports com.korvane.kvflattreemodel loads
// it through the module's qmldir, and the type is registered while the library loads.
#include <QQmlEngineExtensionPlugin>

#include "KvFlatTreeModel.h"

namespace {

void RegisterOnLoad()
{
    KvFlatTreeModel::RegisterQmlType();
}
Q_CONSTRUCTOR_FUNCTION(RegisterOnLoad)

}  // namespace

class KvFlatTreeModelPlugin : public QQmlEngineExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlEngineExtensionInterface_iid)
};

#include "KvFlatTreeModelPlugin.moc"
