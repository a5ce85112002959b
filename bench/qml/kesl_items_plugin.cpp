// The user interface's native QML types as an import plug-in, for Debian's qmlscene in the start-up
// benchmark: the program registers them in-process (keslInitQmlResources), which a stock runner of the
// same QML on disk cannot do, so without this it stops at the first document that imports them.
// Built once per module (KESL_ITEMS_MODULE_* says which): Qt registers a plug-in's types for the one
// module whose qmldir named it.
#include <QQmlExtensionPlugin>

#include "KeslQmlItems.h"
#include "KvSpanLayer.h"

class KeslItemsPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    void registerTypes(const char *) override
    {
#if defined(KESL_ITEMS_MODULE_TIMELINE)
        keslRegisterTimelineItems();
#else
        keslRegisterQmlItems();
#endif
    }
};

#include "kesl_items_plugin.moc"
