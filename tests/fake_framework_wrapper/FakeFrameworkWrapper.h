#pragma once
// A FrameworkWrapperBase for in-process plug-in tests: it records every SendCmd and answers it with a
// scripted result, and it plays the topology plug-in's getValuesFromModel from a table. Replies are
// delivered by the test itself through the plug-in's CommandProcessor. Every other operation is
// refused (false), as the host refuses what it cannot do.
#include "Ambrevel"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <cstring>

class FakeFrameworkWrapper : public FrameworkWrapperBase {
public:
    static constexpr const char* TopologyPluginID = "1AA33B3D0AA047C9A202F1181284D2CD";

    struct Sent {
        void* host = nullptr;
        QString pluginID;
        QString requestName;
        QVariant requestInfo;
        void* context = nullptr;
        bool blockRequest = false;
        QString relayPath;
    };

    // SendCmd calls, in order, the refused ones included.
    QList<Sent> sent;
    // Results of the next SendCmd calls, first first; afterwards defaultSendResult.
    QList<bool> sendResults;
    bool defaultSendResult = true;

    // getValuesFromModel(0, "nodeIDRole", <role>) answers topology[<role>] (an empty map when the role
    // is not listed); with topologyFails set, the call fails.
    QHash<QString, QVariantMap> topology;
    bool topologyFails = false;
    int topologyCalls = 0;

    bool SendCmd(void* host, const QString& pluginID, const QString& requestName, const QVariant& requestInfo,
                 void* context, bool blockRequest, const QString& relayPath) override
    {
        sent.append(Sent{host, pluginID, requestName, requestInfo, context, blockRequest, relayPath});
        const bool result = sendResults.isEmpty() ? defaultSendResult : sendResults.takeFirst();
        return host != nullptr && result;
    }

    bool InvokePluginMthRet(void* host, const QString& pluginID, const char* method, QGenericReturnArgument result,
                            QGenericArgument val0, QGenericArgument val1, QGenericArgument val2, QGenericArgument val3,
                            QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument,
                            QGenericArgument) override
    {
        ++topologyCalls;
        if (!host || topologyFails || pluginID != QLatin1String(TopologyPluginID) || !method ||
            std::strcmp(method, "getValuesFromModel") != 0)
            return false;
        if (!IsNamed(result, "QVariantMap") || !IsNamed(val0, "int") || !IsNamed(val1, "QString") ||
            !IsNamed(val2, "QString") || val3.name() != nullptr)
            return false;
        if (*static_cast<const int*>(val0.data()) != 0 ||
            *static_cast<const QString*>(val1.data()) != QLatin1String("nodeIDRole"))
            return false;
        *static_cast<QVariantMap*>(result.data()) = topology.value(*static_cast<const QString*>(val2.data()));
        return true;
    }

    bool SendCmdEx(void*, const QString&, void*, const QString&, const QVariant&, void*) override { return false; }
    bool SubscribeEvtEx(void*, const QString&, void*, const QString&) override { return false; }
    bool InvokePluginMth(void*, const QString&, const char*, Qt::ConnectionType, QGenericArgument, QGenericArgument,
                         QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument,
                         QGenericArgument, QGenericArgument, QGenericArgument) override
    {
        return false;
    }
    bool ConnPluginSig(void*, const QString&, const char*, const QString&, const char*, Qt::ConnectionType) override
    {
        return false;
    }
    bool DisconnPluginSig(void*, const QString&, const char*, const QString&) override { return false; }
    bool GetMessengerInfo(void*, QString*, unsigned long*, QString*, QString*, QString*) override { return false; }
    bool IsStandalone(void*) const override { return false; }
    bool StartMessengerBlock(void*, QString, unsigned short, QString, QString, QString) const override
    {
        return false;
    }

private:
    template <typename Arg>
    static bool IsNamed(const Arg& arg, const char* name)
    {
        return arg.name() && std::strcmp(arg.name(), name) == 0 && arg.data();
    }
};
