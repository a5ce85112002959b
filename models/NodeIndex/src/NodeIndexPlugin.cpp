// Makes the library a QML module plug-in: an engine that imports com.korvane.nodeindex loads it
// through the module's qmldir and registers the singleton then. The qmldir names the module, so
// nothing else may register types under its name.
#include <QQmlExtensionPlugin>

#include "NodeQueries.h"

class NodeIndexPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)
public:
    void registerTypes(const char* uri) override
    {
        Q_ASSERT(QLatin1String(uri) == QLatin1String("com.korvane.nodeindex"));
        NodeQueries::RegisterQmlType();
    }
};

#include "NodeIndexPlugin.moc"
