#include "SitePluginSupport.h"

// ---- topology ------------------------------------------------------------------------------------

void SiteTopologyMgtPlugin::onLinkUp()
{
    request(SiteProtocol::Topology);
    if (!m_levelTimer) {
        m_levelTimer = new QTimer(this);
        m_levelTimer->setInterval(1000);
        connect(m_levelTimer, &QTimer::timeout, this, &SiteTopologyMgtPlugin::askLevels);
    }
    m_levelTimer->start();
}

void SiteTopologyMgtPlugin::onLinkDown()
{
    if (m_levelTimer)
        m_levelTimer->stop();
    m_askingLevels = false;
    setFlag(this, m_retrieved, false, &SiteTopologyMgtPlugin::retrievedChanged);
}

void SiteTopologyMgtPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::InputsOutputs) {
        m_askingLevels = false;
        if (ok)
            applyLevels(reply.value(QStringLiteral("states")).toList());
        return;
    }
    if (name != SiteProtocol::Topology || !ok)
        return;
    int dropped = 0;
    // The failover tree's rows are made when a view asks for that tree: each view gets a model of
    // its own then, and a later reply (a refresh) refills the shared models only, so rows made here
    // would wait for a view that may never come.
    static const QStringList kMadeWithTheReply{
        QStringLiteral("standardTopology"), QStringLiteral("camera"),      QStringLiteral("location"),
        QStringLiteral("logicalTree"),      QStringLiteral("externalDevice"), QStringLiteral("cameraDiDo"),
        QStringLiteral("stationDiDo"),      QStringLiteral("area")};
    m_topology = reply;
    m_replied = true;
    m_rows = SiteTopology::rows(reply, &dropped, kMadeWithTheReply);
    if (dropped)
        logError(QStringLiteral("TopologyMgtPlugin: %1 stations or cameras under unknown stations left out").arg(dropped));
    // Shared models made earlier keep their objects: the views hold them.
    for (auto it = m_models.begin(); it != m_models.end(); ++it) {
        QString error;
        if (!ModelFixtureBuilder::refill(it.value(), takeLevel(it.key()), &error))
            logError(QStringLiteral("TopologyMgtPlugin: %1 not refilled: %2").arg(it.key(), error));
    }
    // Indexed by id when a status is first asked for: most sessions never ask.
    m_reportedCameras = reply.value(QStringLiteral("cameras")).toList();
    m_cameras.clear();
    // The shared models are made here, once, so that the views' first getters cost nothing.
    for (const char *shared : {"location", "camera", "standardTopology", "logicalTree", "externalDevice",
                               "cameraDiDo", "stationDiDo"})
        this->shared(shared);
    logInfo(QStringLiteral("TopologyMgtPlugin: %1 cameras").arg(m_reportedCameras.size()));
    m_retrieved = true;
    emit retrievedChanged();
}

void SiteTopologyMgtPlugin::onSiteChanged(const QString &what)
{
    if (what == QLatin1String(SiteLocalMounts::kChanged)) {
        QString error;
        if (IKRVNTreeModel *m = m_models.value(QStringLiteral("location")))
            if (!ModelFixtureBuilder::refill(m, levelOf(QStringLiteral("location")), &error))
                logError(QStringLiteral("TopologyMgtPlugin: location not refilled: ") + error);
        return;
    }
    if (what == SiteProtocol::InputsOutputs) {
        askLevels();
        return;
    }
    if (what != SiteProtocol::Topology || m_refreshQueued)
        return;
    m_refreshQueued = true;
    later(this, [this] {
        m_refreshQueued = false;
        request(SiteProtocol::Topology);
    });
}

ModelLevel SiteTopologyMgtPlugin::levelOf(const QString &name)
{
    auto it = m_rows.constFind(name);
    if (it == m_rows.cend() && m_replied) { // a reply came, without this model's rows (or they were taken)
        const SiteTopology::Models made = SiteTopology::rows(m_topology, nullptr, {name});
        if (made.contains(name))
            it = m_rows.insert(name, made.value(name));
    }
    ModelLevel level;
    if (it != m_rows.cend())
        level = it.value();
    else
        level.kind = name == QLatin1String("location") ? QStringLiteral("location") : QStringLiteral("topology");
    // The local databases registered in this program are locations beside the site's.
    if (name == QLatin1String("location"))
        for (const QVariant &record : SiteLocalMounts::locationRecords())
            level.rows.append(ModelRows::rowOf(record.toMap()));
    return level;
}

ModelLevel SiteTopologyMgtPlugin::takeLevel(const QString &name)
{
    ModelLevel level = levelOf(name);
    m_rows.remove(name);
    return level;
}

QObject *SiteTopologyMgtPlugin::shared(const char *name)
{
    const QString key = QLatin1String(name);
    if (IKRVNTreeModel *m = m_models.value(key))
        return m;
    QString error;
    IKRVNTreeModel *m = ModelFixtureBuilder::build(takeLevel(key), this, &error);
    if (!m)
        qWarning("site plug-ins: model not made: %s", qPrintable(error));
    if (m)
        m_models.insert(key, m);
    return m;
}

QObject *SiteTopologyMgtPlugin::owned(const char *name, QObject *owner)
{
    return makeModel(levelOf(QLatin1String(name)), owner ? owner : this);
}

QObject *SiteTopologyMgtPlugin::empty(QObject *owner)
{
    return makeModel(QVariantMap(), "topology", owner ? owner : this);
}

QObject *SiteTopologyMgtPlugin::logicalTreeModel() const
{
    // Made when first read after the topology arrived, not with the models: few sessions read it,
    // and it walks every level of the tree.
    if (!m_logicalTreeView && m_replied) {
        if (IKRVNTreeModel *tree = m_models.value(QStringLiteral("logicalTree")))
            m_logicalTreeView = new HierarchicalTreeView(tree, const_cast<SiteTopologyMgtPlugin *>(this));
    }
    return m_logicalTreeView;
}

QObject *SiteTopologyMgtPlugin::filter(int kind, QObject *owner, QObject *model, const char *who)
{
    QObject *proxy = DeviceTreeFilterModel::over(DeviceTreeFilterModel::Kind(kind), model, owner ? owner : this);
    if (!proxy)
        logError(QStringLiteral("TopologyMgtPlugin.%1: not a model").arg(QLatin1String(who)));
    return proxy;
}

namespace {
bool isRedundantServer(const ModelRow &row)
{
    for (const auto &value : row.values)
        if (value.first == QLatin1String("redundantServerRole"))
            return value.second.toBool();
    return false;
}

// The level without its redundant servers (and what stands under them), at every depth: the
// station pickers (the point-of-sale criteria, the alarm search's stations) offer the stations a
// search runs on, and a redundant server only stands in for one of them.
ModelLevel withoutRedundantServers(const ModelLevel &level)
{
    ModelLevel out = level;
    out.rows.clear();
    out.rows.reserve(level.rows.size());
    for (const ModelRow &row : level.rows) {
        if (isRedundantServer(row))
            continue;
        out.rows.append(row);
        if (row.children)
            out.rows.last().children = std::make_shared<const ModelLevel>(withoutRedundantServers(*row.children));
    }
    return out;
}
} // namespace

QObject *SiteTopologyMgtPlugin::getFailoverTopologyModelWithoutRedundantServer(QObject *owner)
{
    QObject *parent = owner ? owner : this;
    auto *list = dynamic_cast<IKRVNTreeModel *>(
        makeModel(withoutRedundantServers(levelOf(QStringLiteral("failoverTopology"))), parent));
    if (!list) {
        logError(QStringLiteral("TopologyMgtPlugin.getFailoverTopologyModelWithoutRedundantServer: no model"));
        return nullptr;
    }
    return new FilteredTopologyTree(list, parent);
}

QObject *SiteTopologyMgtPlugin::getGeneralDeviceModel(QObject *owner)
{
    return filter(DeviceTreeFilterModel::IdFilter, owner, shared("standardTopology"), "getGeneralDeviceModel");
}

QObject *SiteTopologyMgtPlugin::getTrendMicroDeviceModel(QObject *owner)
{
    return filter(DeviceTreeFilterModel::IdFilter, owner, shared("standardTopology"), "getTrendMicroDeviceModel");
}

QObject *SiteTopologyMgtPlugin::getFilteredStandardTopologyModel(QObject *owner)
{
    return filter(DeviceTreeFilterModel::IdFilter, owner, shared("standardTopology"), "getFilteredStandardTopologyModel");
}

QObject *SiteTopologyMgtPlugin::getDeviceTreeSingleStationModel(QObject *owner, QObject *model)
{
    return filter(DeviceTreeFilterModel::SingleStation, owner, model, "getDeviceTreeSingleStationModel");
}

QObject *SiteTopologyMgtPlugin::getLogicalTreeIDFilterModel(QObject *owner, QObject *model)
{
    return filter(DeviceTreeFilterModel::IdFilter, owner, model, "getLogicalTreeIDFilterModel");
}

QObject *SiteTopologyMgtPlugin::getLogicalTreeSortFilterModel(QObject *model)
{
    // No owner is named: the caller's engine owns the view and deletes it once nothing refers to it
    // (owned by the plug-in, every device tree a tab made was kept until the program ended).
    QObject *proxy = DeviceTreeFilterModel::over(DeviceTreeFilterModel::SortFilter, model, nullptr);
    if (!proxy)
        logError(QStringLiteral("TopologyMgtPlugin.getLogicalTreeSortFilterModel: not a model"));
    else
        QQmlEngine::setObjectOwnership(proxy, QQmlEngine::JavaScriptOwnership);
    return proxy;
}

QObject *SiteTopologyMgtPlugin::getLogicalTreeDioSortFilterModel(QObject *owner)
{
    return filter(DeviceTreeFilterModel::SortFilter, owner, shared("logicalTree"), "getLogicalTreeDioSortFilterModel");
}

bool SiteTopologyMgtPlugin::getCameraStatus(const QString &cameraId, const QString &)
{
    QVariantMap status;
    if (m_cameras.isEmpty()) {
        m_cameras.reserve(m_reportedCameras.size());
        for (const QVariant &c : qAsConst(m_reportedCameras)) {
            const QVariantMap rec = c.toMap();
            m_cameras.insert(rec.value(QStringLiteral("nodeID")).toString(), rec);
        }
    }
    const auto it = m_cameras.constFind(cameraId);
    if (it == m_cameras.constEnd()) {
        logInfo(QStringLiteral("TopologyMgtPlugin.getCameraStatus: unknown camera %1").arg(cameraId));
    } else {
        status.insert(QStringLiteral("isRecording"), it->value(QStringLiteral("recording")).toBool());
        status.insert(QStringLiteral("connected"), it->value(QStringLiteral("connected")).toBool());
    }
    later(this, [this, cameraId, status] { emit getCameraStatusResp(cameraId, status); });
    return true;
}

// ---- digital inputs and outputs --------------------------------------------------------------------

namespace {
// Sets one value of a row, and the same key of its record at dataRole when it holds one (the
// logical tree's rows show their record); whether it changed.
bool setRowValue(KRVNTreeItem *item, const QString &key, int value)
{
    bool found = false;
    if (item->GetValue(key, &found) == QVariant(value) && found)
        return false;
    item->SetValue(key, value);
    bool hasRecord = false;
    QVariantMap record = item->GetValue(QStringLiteral("dataRole"), &hasRecord).toMap();
    if (hasRecord && record.contains(key)) {
        record.insert(key, value);
        item->SetValue(QStringLiteral("dataRole"), record);
    }
    return true;
}

// The logical tree's rows of an input (type 2) or output (type 3) of a device, at any depth.
void treeRows(IKRVNTreeModel *model, const QString &device, int type, int index, QList<KRVNTreeItem *> *out)
{
    if (!model)
        return;
    for (KRVNTreeItem *item : model->GetModelItemList()) {
        if (item->GetValue(QStringLiteral("typeRole")).toInt() == type
            && item->GetValue(QStringLiteral("cameraNodeIDRole")).toString() == device
            && item->GetValue(QStringLiteral("didoIndexRole")).toInt() == index)
            out->append(item);
        treeRows(dynamic_cast<IKRVNTreeModel *>(item->GetChildModel()), device, type, index, out);
    }
}
} // namespace

void SiteTopologyMgtPlugin::askLevels()
{
    // One request out at a time: a slow server is not asked again before it answered.
    if (!m_retrieved || m_askingLevels)
        return;
    m_askingLevels = request(SiteProtocol::InputsOutputs);
}

void SiteTopologyMgtPlugin::applyLevels(const QVariantList &states)
{
    for (const QVariant &v : states) {
        const QVariantMap state = v.toMap();
        const QString id = state.value(QStringLiteral("id")).toString();
        const QString device = state.value(QStringLiteral("device")).toString();
        const QString kind = state.value(QStringLiteral("kind")).toString();
        const bool output = state.value(QStringLiteral("output")).toBool();
        const int index = state.value(QStringLiteral("index")).toInt();
        const bool rising = state.value(QStringLiteral("rising")).toBool();
        const int level = rising ? 1 : 0;
        const QString model = kind == QLatin1String("camera")    ? QStringLiteral("cameraDiDo")
                              : kind == QLatin1String("station") ? QStringLiteral("stationDiDo")
                                                                 : QStringLiteral("externalDevice");
        bool changed = false;
        if (IKRVNTreeModel *m = m_models.value(model))
            if (KRVNTreeItem *item = m->FindItem(id, true))
                changed = setRowValue(item, QStringLiteral("valueRole"), level);
        QList<KRVNTreeItem *> rows;
        treeRows(m_models.value(QStringLiteral("logicalTree")), device, output ? 3 : 2, index, &rows);
        for (KRVNTreeItem *row : qAsConst(rows))
            changed = setRowValue(row, QStringLiteral("didoValueRole"), level) || changed;
        if (!changed)
            continue;
        if (kind == QLatin1String("camera"))
            output ? emit cameraDOStatusChanged(device, index, rising) : emit cameraDIStatusChanged(device, index, rising);
        else if (kind == QLatin1String("station"))
            output ? emit stationDOStatusChanged(device, index, rising) : emit stationDIStatusChanged(device, index, rising);
        else
            output ? emit externalDeviceDOStatusChanged(device, index, rising)
                   : emit externalDeviceDIStatusChanged(device, index, rising);
    }
}
