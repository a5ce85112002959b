// The topology plug-in's models against the rows they are made of: the failover tree, which is
// made from the kept reply when a view first asks for it, must answer the latest reply's stations,
// and the shared models, made from rows they take over, each reply's records.
#include <QJSEngine>
#include <QQmlEngine>
#include <QtTest>

#include <functional>
#include <memory>

#include "IKRVNTreeModel.h"
#include "KRVNTreeItem.h"
#include "SitePlugins.h"
#include "SiteProtocol.h"
#include "SiteTopology.h"

namespace {

// Every row of a model and of its child models, as maps, in order; the child model as its rows.
QVariantList recordsOf(IKRVNTreeModel *model)
{
    QVariantList out;
    for (KRVNTreeItem *item : model->GetModelItemList()) {
        QVariantMap record = item->GetJsonValue();
        auto *child = dynamic_cast<IKRVNTreeModel *>(item->GetChildModel());
        record.insert(QStringLiteral("childModelRole"), child ? QVariant(recordsOf(child)) : QVariant());
        out.append(record);
    }
    return out;
}

// A description's items in the form of recordsOf: the child level as its records.
QVariantList recordsOf(const QVariantList &items)
{
    QVariantList out;
    for (const QVariant &i : items) {
        QVariantMap record = i.toMap();
        const QVariant children = record.take(QStringLiteral("children"));
        record.insert(QStringLiteral("childModelRole"),
                      children.isValid() ? QVariant(recordsOf(children.toMap().value("items").toList())) : QVariant());
        out.append(record);
    }
    return out;
}

// The model as described straight from the reply, as records.
QVariantList expectedRecords(const QVariantMap &reply, const QString &model)
{
    return recordsOf(SiteTopology::models(reply).value(model).toMap().value("items").toList());
}

QVariantMap topology(const QString &takenOverBy, int cameras)
{
    QVariantList list;
    for (int i = 1; i <= cameras; ++i)
        list << QVariantMap{{"nodeID", QStringLiteral("S_2/C_%1").arg(i)}, {"station", "S_2"}, {"name", "Camera"}};
    QVariantMap north{{"id", "S_2"}, {"name", "North"}};
    if (!takenOverBy.isEmpty())
        north.insert("takenOverBy", takenOverBy);
    return {{"stations", QVariantList{QVariantMap{{"id", ""}, {"name", "Server"}}, north,
                                      QVariantMap{{"id", "S_3"}, {"name", "South"}}}},
            {"cameras", list}};
}

// The take-over marks of station `id` in a tree's records: taken over / the station it stands in
// for / redundant server, or "missing".
QString takeOverOf(const QVariantList &records, const QString &id)
{
    for (const QVariant &r : records) {
        const QVariantMap record = r.toMap();
        if (record.value("idRole") == id)
            return record.value("takenOverRole").toString() + '/' + record.value("takenOverIdRole").toString() + '/'
                   + record.value("redundantServerRole").toString();
        const QString below = takeOverOf(record.value("childModelRole").toList(), id);
        if (below != QLatin1String("missing"))
            return below;
    }
    return QStringLiteral("missing");
}

} // namespace

class tst_site_topology_plugin : public QObject
{
    Q_OBJECT
private slots:
    void failoverTreeFollowsTheLastReply();
    void stationTreeFiltersTheFailoverTree();
    void stationTreeLeavesOutTheRedundantServers_data();
    void stationTreeLeavesOutTheRedundantServers();
    void levelsSetTheRowsAndTellTheStatusSignals();
    void sortedTreesGoWithWhoAskedForThem();
};

void tst_site_topology_plugin::failoverTreeFollowsTheLastReply()
{
    SiteTopologyMgtPlugin plugin;
    auto failover = [&plugin] {
        std::unique_ptr<QObject> m(plugin.getFailoverTopologyModel());
        auto *model = dynamic_cast<IKRVNTreeModel *>(m.get());
        return model ? recordsOf(model) : QVariantList{"not a model"};
    };
    auto reply = [&plugin](const QVariantMap &topology) {
        plugin.CommandProcessor(SiteProtocol::Topology, topology, nullptr, QStringLiteral("0"), QString(), true,
                                QString());
    };
    // Before the topology came: an empty tree.
    QCOMPARE(failover(), QVariantList());

    const QVariantMap first = topology(QStringLiteral("S_3"), 2);
    // The shared models are made with the reply and refilled by a later one; each is made from
    // rows it takes for itself, so they must still read as the reply describes them.
    auto sharedModelsFollow = [&plugin](const QVariantMap &topology) {
        const std::pair<const char *, QObject *(SiteTopologyMgtPlugin::*)()> shared[] = {
            {"standardTopology", &SiteTopologyMgtPlugin::getStandardTopologyModel},
            {"camera", &SiteTopologyMgtPlugin::getCameraModel},
            {"location", &SiteTopologyMgtPlugin::getLocationModel},
            {"logicalTree", &SiteTopologyMgtPlugin::getLogicalTreeModel}};
        for (const auto &[name, getter] : shared) {
            auto *model = dynamic_cast<IKRVNTreeModel *>((plugin.*getter)());
            if (!model || recordsOf(model) != expectedRecords(topology, QLatin1String(name))) {
                qWarning("%s does not follow the reply", name);
                return false;
            }
        }
        return true;
    };
    reply(first);
    QVERIFY(plugin.retrieved());
    QVERIFY(sharedModelsFollow(first));
    const QVariantList before = failover();
    QCOMPARE(before, expectedRecords(first, QStringLiteral("failoverTopology")));
    // S_3 stands in for S_2: the redundant server carries the pair, the station taken over nothing.
    QCOMPARE(takeOverOf(before, "S_3"), QStringLiteral("true/S_2/true"));
    QCOMPARE(takeOverOf(before, "S_2"), QStringLiteral("//"));
    auto *standard = dynamic_cast<IKRVNTreeModel *>(plugin.getStandardTopologyModel());
    QVERIFY(standard);
    QCOMPARE(takeOverOf(recordsOf(standard), "S_3"), QStringLiteral("//true"));
    QCOMPARE(failover(), before); // asked again: the same tree

    // A later reply: S_2 is its own station again and has a third camera.
    const QVariantMap second = topology(QString(), 3);
    reply(second);
    const QVariantList after = failover();
    QCOMPARE(after, expectedRecords(second, QStringLiteral("failoverTopology")));
    QCOMPARE(takeOverOf(after, "S_3"), QStringLiteral("//"));
    // The other models follow the same reply.
    QVERIFY(sharedModelsFollow(second));
}

// The station pickers' tree: a tree of its own per call, filtered by the rule list they send.
void tst_site_topology_plugin::stationTreeFiltersTheFailoverTree()
{
    SiteTopologyMgtPlugin plugin;
    QVariantMap reply = topology(QString(), 1);
    QVariantList stations = reply.value("stations").toList();
    for (int i = 0; i < stations.size(); ++i) {
        QVariantMap s = stations[i].toMap();
        s.insert("connected", i < 2);
        stations[i] = s;
    }
    reply.insert("stations", stations);
    plugin.CommandProcessor(SiteProtocol::Topology, reply, nullptr, QStringLiteral("0"), QString(), true, QString());
    QObject owner;
    auto *tree = qobject_cast<QAbstractItemModel *>(plugin.getFailoverTopologyModelWithoutRedundantServer(&owner));
    QVERIFY(tree);
    QCOMPARE(tree->parent(), &owner);
    QVERIFY(plugin.getFailoverTopologyModelWithoutRedundantServer(&owner) != tree);
    auto ids = [tree] {
        QStringList out;
        std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
            for (int r = 0; r < tree->rowCount(parent); ++r) {
                const QModelIndex i = tree->index(r, 0, parent);
                out << i.data(257).toString();
                walk(i);
            }
        };
        walk(QModelIndex());
        return out;
    };
    QVERIFY(QMetaObject::invokeMethod(tree, "sortModel"));
    const QVariantList rules{QVariantMap{{"role", "nameRole"}, {"value", ""}},
                             QVariantMap{{"role", "connectedRole"}, {"value", true}},
                             QVariantMap{{"role", "nodeTypeRole"}, {"value", 1}}};
    QVERIFY(QMetaObject::invokeMethod(tree, "setFilter", Q_ARG(QVariant, rules)));
    QCOMPARE(ids(), (QStringList{"", "S_2"}));
    QVariantList south = rules;
    south[0] = QVariantMap{{"role", "nameRole"}, {"value", "sou"}};
    QVERIFY(QMetaObject::invokeMethod(tree, "setFilter", Q_ARG(QVariant, south)));
    QCOMPARE(ids(), QStringList{});
}

void tst_site_topology_plugin::stationTreeLeavesOutTheRedundantServers_data()
{
    QTest::addColumn<QString>("takenOverBy");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("no take-over") << QString() << QStringList{"", "S_2", "S_2/C_1", "S_3", "S_3/S_4"};
    // the redundant server goes with what stands under it
    QTest::newRow("S_3 stands in for S_2") << "S_3" << QStringList{"", "S_2", "S_2/C_1"};
    QTest::newRow("S_3/S_4 stands in for S_2") << "S_3/S_4" << QStringList{"", "S_2", "S_2/C_1", "S_3"};
}

// The station pickers' tree is the failover tree without the redundant servers, at any depth.
void tst_site_topology_plugin::stationTreeLeavesOutTheRedundantServers()
{
    QFETCH(QString, takenOverBy);
    QFETCH(QStringList, listed);
    SiteTopologyMgtPlugin plugin;
    QVariantMap reply = topology(takenOverBy, 1);
    QVariantList stations = reply.value("stations").toList();
    stations << QVariantMap{{"id", "S_3/S_4"}, {"name", "South annex"}};
    reply.insert("stations", stations);
    plugin.CommandProcessor(SiteProtocol::Topology, reply, nullptr, QStringLiteral("0"), QString(), true, QString());
    QObject owner;
    auto *tree = qobject_cast<QAbstractItemModel *>(plugin.getFailoverTopologyModelWithoutRedundantServer(&owner));
    QVERIFY(tree);
    QStringList ids;
    std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        for (int r = 0; r < tree->rowCount(parent); ++r) {
            const QModelIndex i = tree->index(r, 0, parent);
            ids << i.data(257).toString();
            walk(i);
        }
    };
    walk(QModelIndex());
    QCOMPARE(ids, listed);
}

// The levels of the digital inputs and outputs as the server answers them: a changed level is set
// in the row of its device's model and in the logical tree's row of it (its record too, which the
// tree shows), and told once by the status signal of its kind; a level as it was tells nothing.
void tst_site_topology_plugin::levelsSetTheRowsAndTellTheStatusSignals()
{
    SiteTopologyMgtPlugin plugin;
    QVariantMap reply = topology(QString(), 1);
    const auto io = [](const char *id, const char *parent, int type, int value) {
        return QVariantMap{{"idRole", id}, {"nameRole", id}, {"valueRole", value}, {"typeRole", type},
                           {"parentNodeIdRole", parent}, {"baseIndexRole", 1}};
    };
    reply.insert("cameraInputsOutputs", QVariantList{io("S_2/C_1_DI_1", "S_2/C_1", 0, 0), io("S_2/C_1_DO_1", "S_2/C_1", 1, 1)});
    reply.insert("stationInputsOutputs", QVariantList{io("S_3_DI_1", "S_3", 0, 0)});
    reply.insert("externalDevices",
                 QVariantList{QVariantMap{{"idRole", "E_1"}, {"nameRole", "Door"}, {"typeRole", 10},
                                          {"children", QVariantMap{{"kind", "dido"},
                                                                   {"items", QVariantList{io("E_1_DO_1", "E_1", 1, 1)}}}}}});
    reply.insert("logicalTreeExtras",
                 QVariantList{QVariantMap{{"idRole", "LF"}, {"typeRole", 0}, {"nameRole", "IO"}, {"cameraNodeIDRole", ""},
                                          {"children", QVariantMap{{"items", QVariantList{QVariantMap{
                                                                       {"idRole", "LT_DO_1"}, {"typeRole", 3},
                                                                       {"nameRole", "Output"},
                                                                       {"cameraNodeIDRole", "S_2/C_1"},
                                                                       {"didoIndexRole", 1}, {"didoValueRole", 1}}}}}}}});
    plugin.CommandProcessor(SiteProtocol::Topology, reply, nullptr, QStringLiteral("0"), QString(), true, QString());
    QVERIFY(plugin.retrieved());
    QSignalSpy cameraDI(&plugin, &SiteTopologyMgtPlugin::cameraDIStatusChanged);
    QSignalSpy cameraDO(&plugin, &SiteTopologyMgtPlugin::cameraDOStatusChanged);
    QSignalSpy stationDI(&plugin, &SiteTopologyMgtPlugin::stationDIStatusChanged);
    QSignalSpy externalDO(&plugin, &SiteTopologyMgtPlugin::externalDeviceDOStatusChanged);
    const auto state = [](const char *id, const char *device, const char *kind, bool output, bool rising) {
        return QVariantMap{{"id", id}, {"device", device}, {"kind", kind}, {"output", output}, {"index", 1}, {"rising", rising}};
    };
    const QVariantMap levels{{"states", QVariantList{state("S_2/C_1_DI_1", "S_2/C_1", "camera", false, true),
                                                     state("S_2/C_1_DO_1", "S_2/C_1", "camera", true, false),
                                                     state("S_3_DI_1", "S_3", "station", false, true),
                                                     state("E_1_DO_1", "E_1", "externalDevice", true, true)}}};
    for (int twice = 0; twice < 2; ++twice)
        plugin.CommandProcessor(SiteProtocol::InputsOutputs, levels, nullptr, QStringLiteral("0"), QString(), true,
                                QString());
    QCOMPARE(cameraDI.count(), 1);
    QCOMPARE(cameraDI.first(), (QVariantList{"S_2/C_1", 1, true}));
    QCOMPARE(cameraDO.count(), 1);
    QCOMPARE(cameraDO.first(), (QVariantList{"S_2/C_1", 1, false}));
    QCOMPARE(stationDI.count(), 1);
    QCOMPARE(stationDI.first(), (QVariantList{"S_3", 1, true}));
    QCOMPARE(externalDO.count(), 0); // high already
    const auto value = [&plugin](QObject *(SiteTopologyMgtPlugin::*getter)(), const char *id, const char *key) {
        auto *model = dynamic_cast<IKRVNTreeModel *>((plugin.*getter)());
        KRVNTreeItem *item = model ? model->FindItem(QLatin1String(id), true) : nullptr;
        return item ? item->GetValue(QLatin1String(key)).toInt() : -1;
    };
    QCOMPARE(value(&SiteTopologyMgtPlugin::getCameraDiDoModel, "S_2/C_1_DI_1", "valueRole"), 1);
    QCOMPARE(value(&SiteTopologyMgtPlugin::getCameraDiDoModel, "S_2/C_1_DO_1", "valueRole"), 0);
    QCOMPARE(value(&SiteTopologyMgtPlugin::getStationDiDoModel, "S_3_DI_1", "valueRole"), 1);
    QCOMPARE(value(&SiteTopologyMgtPlugin::getLogicalTreeModel, "LT_DO_1", "didoValueRole"), 0);
    auto *tree = dynamic_cast<IKRVNTreeModel *>(plugin.getLogicalTreeModel());
    QCOMPARE(tree->FindItem(QStringLiteral("LT_DO_1"), true)->getData(QStringLiteral("dataRole")).toMap().value("didoValueRole").toInt(),
             0);
}

// The device trees' sorting views a tab asks for go with the tab: the logical tree's view, asked
// without an owner, with the last script reference to it; the inputs and outputs tree's view with
// the owner it names. The plug-in keeps none of them (it kept every view any tab had made).
void tst_site_topology_plugin::sortedTreesGoWithWhoAskedForThem()
{
    SiteTopologyMgtPlugin plugin;
    plugin.CommandProcessor(SiteProtocol::Topology, topology(QString(), 2), nullptr, QStringLiteral("0"), QString(), true,
                            QString());
    const auto views = [&plugin] {
        int n = 0;
        for (QObject *o : plugin.findChildren<QObject *>())
            n += QByteArray(o->metaObject()->className()) == "DeviceTreeFilterModel";
        return n;
    };
    const int kept = views();
    {
        QJSEngine engine;
        QQmlEngine::setObjectOwnership(&plugin, QQmlEngine::CppOwnership);
        engine.globalObject().setProperty("plugin", engine.newQObject(&plugin));
        const QJSValue made = engine.evaluate("var rows = 0;"
                                              "for (var i = 0; i < 20; ++i)"
                                              "    rows += plugin.getLogicalTreeSortFilterModel(plugin.getLogicalTreeModel())"
                                              "                  .rowCount() > 0 ? 1 : 0;"
                                              "rows");
        QCOMPARE(made.toInt(), 20);
        engine.collectGarbage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(views(), kept);
    }
    auto *owner = new QObject;
    QPointer<QObject> dio = plugin.getLogicalTreeDioSortFilterModel(owner);
    QVERIFY(dio);
    delete owner;
    QVERIFY(!dio);
    QCOMPARE(views(), kept);
}

QTEST_MAIN(tst_site_topology_plugin)
#include "tst_site_topology_plugin.moc"
