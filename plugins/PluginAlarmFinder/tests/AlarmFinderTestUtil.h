#pragma once
// Shared by the plug-in's in-process tests: the plug-in object from the built library, initialised
// with a fake host wrapper, and its QML-facing calls made through the meta-object as QML makes them.
#include "FakeFrameworkWrapper.h"

#include <QPluginLoader>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <climits>

namespace AlarmFinderTest {

constexpr int DefaultArgs = INT_MIN; // call searchAlarm with five arguments

// Two stations the topology stand-in knows.
inline void AddStations(FakeFrameworkWrapper& wrapper)
{
    wrapper.topology.insert("ipRole", {{"st1", "10.0.0.1"}, {"st2", "10.0.0.2"}});
    wrapper.topology.insert("nameRole", {{"st1", "North"}, {"st2", "South"}});
}

// The library's plug-in object (a fresh one after the last was deleted), initialised; null on failure.
inline PluginBase* MakePlugin(QPluginLoader& loader, QQmlEngine& engine, FakeFrameworkWrapper& wrapper, void* host)
{
    auto* plugin = qobject_cast<PluginBase*>(loader.instance());
    if (!plugin || !plugin->InitialPluginBase(engine.rootContext(), host, &wrapper))
        return nullptr;
    return plugin;
}

inline QObject* ResultModel(QObject* plugin)
{
    QObject* model = nullptr;
    QMetaObject::invokeMethod(plugin, "getAlarmSearchModel", Q_RETURN_ARG(QObject*, model));
    return model;
}

// searchAlarm(["c1", "c2"], [0, 2], 1000, 2000, relays[, maxRec, descending]); false also when the call
// could not be made.
inline bool Search(QObject* plugin, const QStringList& relays, int maxRec = DefaultArgs, bool descending = true)
{
    bool ok = false;
    const QVariantList cams{"c1", "c2"};
    const QVariantList kinds{0, 2};
    const qlonglong start = 1000, end = 2000;
    const bool invoked =
        maxRec == DefaultArgs
            ? QMetaObject::invokeMethod(plugin, "searchAlarm", Q_RETURN_ARG(bool, ok), Q_ARG(QVariantList, cams),
                                        Q_ARG(QVariantList, kinds), Q_ARG(qlonglong, start), Q_ARG(qlonglong, end),
                                        Q_ARG(QStringList, relays))
            : QMetaObject::invokeMethod(plugin, "searchAlarm", Q_RETURN_ARG(bool, ok), Q_ARG(QVariantList, cams),
                                        Q_ARG(QVariantList, kinds), Q_ARG(qlonglong, start), Q_ARG(qlonglong, end),
                                        Q_ARG(QStringList, relays), Q_ARG(int, maxRec), Q_ARG(bool, descending));
    return invoked && ok;
}

// A reply as the host delivers it.
inline void Reply(PluginBase* plugin, void* context, const QVariant& result, bool finish,
                  const QString& code = QStringLiteral("0"))
{
    plugin->CommandProcessor(QStringLiteral("searchAlarm"), result, context, code, QString(), finish, QString());
}

} // namespace AlarmFinderTest
