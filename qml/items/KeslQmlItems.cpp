/*
 * Registers the module's types with QML once per process: the calls sit in the initialiser of a
 * function-local static, which C++ runs a single time even if several threads arrive together.
 */
#include "KeslQmlItems.h"

#include <QQmlEngine>

#include "FieldOfViewLayer.h"
#include "ItemCulling.h"
#include "KvTextValidator.h"
#include "MarkerShape.h"
#include "ModelValues.h"
#include "RingArc.h"

void keslRegisterQmlItems()
{
    static const bool registered = [] {
        const char uri[] = "Kesl2.Items";
        qmlRegisterType<FieldOfViewLayer>(uri, 1, 0, "FieldOfViewLayer");
        qmlRegisterType<FieldOfView>(uri, 1, 0, "FieldOfView");
        qmlRegisterType<MarkerShape>(uri, 1, 0, "MarkerShape");
        qmlRegisterType<RingArc>(uri, 1, 0, "RingArc");
        qmlRegisterType<KvTextValidator>(uri, 1, 0, "KvTextValidator");
        // The engine calls this factory when the singleton is first needed and owns the returned
        // object, hence the bare new.
        qmlRegisterSingletonType<ModelValues>(uri, 1, 0, "ModelValues",
                                              [](QQmlEngine *, QJSEngine *) -> QObject * { return new ModelValues; });
        qmlRegisterSingletonType<ItemCulling>(uri, 1, 0, "ItemCulling",
                                              [](QQmlEngine *, QJSEngine *) -> QObject * { return new ItemCulling; });
        return true;
    }();
    Q_UNUSED(registered)
}
