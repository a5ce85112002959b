// Makes the library a QML module plug-in. The module's qmldir names this library as its plug-in, so
// an engine that imports com.korvane.kvtreefiltersortmodel loads it; the type is registered while the
// library loads (by the engine or by a program linking it), never later by a first instance.
#include <QQmlEngineExtensionPlugin>

#include "KvTreeFilterSortModel.h"

namespace {

void RegisterOnLoad()
{
    KvTreeFilterSortModel::RegisterQmlType();
}
Q_CONSTRUCTOR_FUNCTION(RegisterOnLoad)

}  // namespace

class KvTreeFilterSortModelPlugin : public QQmlEngineExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlEngineExtensionInterface_iid)
};

#include "KvTreeFilterSortModelPlugin.moc"
