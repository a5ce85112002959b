#include "SitePlugins.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QMetaProperty>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QJSValue>
#include <QJsonDocument>
#include <QMutex>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "DeviceTreeFilterModel.h"
#include "PrivateSettingsFile.h"
#include "FilteredTopologyTree.h"
#include "SiteRecordList.h"
#include "FoundCameraFilterModel.h"
#include "SystemErrorFilterModel.h"
#include "EMapFilterModel.h"
#include "EMapTree.h"
#include "FixtureRecordItem.h"
#include "HierarchicalTreeView.h"
#include "LogDataModel.h"
#include "IKRVNTreeModel.h"
#include "ModelFixtureBuilder.h"
#include "NetworkStream.h"
#include "SitePageModel.h"
#include "SiteLocalMounts.h"
#include "SiteTopology.h"

namespace {

QString text(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// A time (UTC ms) as the views show the server's times: in its zone.
QString serverTimeText(qint64 utcMs, const QTimeZone &zone)
{
    return QDateTime::fromMSecsSinceEpoch(utcMs, zone).toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

// The zone a reply names, UTC for none or an unknown one.
QTimeZone zoneOf(const QVariantMap &reply)
{
    const QTimeZone zone(reply.value(QStringLiteral("timeZone")).toString().toUtf8());
    return zone.isValid() ? zone : QTimeZone::utc();
}

// A model of the plug-in library for a description, or an empty one of `kind` (null only when the
// library refuses).
template <class Description>
IKRVNTreeModel *makeModel(const Description &description, QObject *parent)
{
    QString error;
    IKRVNTreeModel *m = ModelFixtureBuilder::build(description, parent, &error);
    if (!m)
        qWarning("site plug-ins: model not made: %s", qPrintable(error));
    return m;
}

IKRVNTreeModel *makeModel(const QVariantMap &description, const char *kind, QObject *parent)
{
    QVariantMap d = description;
    if (d.isEmpty())
        d.insert(QStringLiteral("kind"), QLatin1String(kind));
    return makeModel(d, parent);
}

// The server's saved views as rows of the view plug-in's model: name and id, and the record with
// the layout scheme and the cells' records under the names the views read (layoutType, cellsInfo).
QVariantMap viewRows(const QVariantList &records)
{
    QVariantList rows;
    for (const QVariant &r : records) {
        QVariantMap data = r.toMap();
        data.insert(QStringLiteral("layoutType"), data.value(QStringLiteral("layout")));
        data.insert(QStringLiteral("cellsInfo"), data.value(QStringLiteral("cellInfo")));
        rows.append(QVariantMap{{QStringLiteral("idRole"), data.value(QStringLiteral("idRole"))},
                                {QStringLiteral("nameRole"), data.value(QStringLiteral("nameRole"))},
                                {QStringLiteral("dataRole"), data}});
    }
    return QVariantMap{{QStringLiteral("kind"), QStringLiteral("view")}, {QStringLiteral("items"), rows}};
}

// Refills a model made once with a description of its kind; empty, or why it was not refilled.
QString refillAs(IKRVNTreeModel *model, const char *kind, QVariantMap description)
{
    QString error = QStringLiteral("no model");
    description.insert(QStringLiteral("kind"), QLatin1String(kind));
    if (model && ModelFixtureBuilder::refill(model, description, &error))
        return QString();
    return error;
}

// A list model of one kind, made on first use: the same object for the whole run.
IKRVNTreeModel *listModel(IKRVNTreeModel **slot, const char *kind, QObject *parent)
{
    if (!*slot)
        *slot = makeModel(QVariantMap(), kind, parent);
    return *slot;
}

// Refills such a list with the records of an answer; a refusal goes to `failed` with the reason.
void refillList(IKRVNTreeModel **slot, const char *kind, QObject *parent, const QVariant &records,
                const std::function<void(const QString &)> &failed)
{
    const QString error = refillAs(listModel(slot, kind, parent), kind, {{QStringLiteral("items"), records}});
    if (!error.isEmpty())
        failed(error);
}

// A readiness flag and its change signal.
template <class O>
void setFlag(O *object, bool &flag, bool value, void (O::*changed)())
{
    if (flag == value)
        return;
    flag = value;
    emit(object->*changed)();
}

void later(QObject *context, std::function<void()> f)
{
    QTimer::singleShot(0, context, std::move(f));
}

} // namespace

IKRVNTreeModel *makeTimelineModel(const char *kind, QObject *parent)
{
    return makeModel(QVariantMap(), kind, parent);
}

// ---- user management -----------------------------------------------------------------------------

void SiteUserManagementPlugin::onLinkUp()
{
    request(SiteProtocol::User);
}

void SiteUserManagementPlugin::onLinkDown()
{
    m_permissions.clear();
    emit permissionListChanged();
    setFlag(this, m_retrieved, false, &SiteUserManagementPlugin::retrievedChanged);
}

void SiteUserManagementPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name != SiteProtocol::User || !ok)
        return;
    m_permissions = reply.value(QStringLiteral("permissions")).toList();
    emit permissionListChanged();
    setFlag(this, m_retrieved, true, &SiteUserManagementPlugin::retrievedChanged);
}

// ---- topology ------------------------------------------------------------------------------------

void SiteTopologyMgtPlugin::onLinkUp()
{
    request(SiteProtocol::Topology);
}

void SiteTopologyMgtPlugin::onLinkDown()
{
    setFlag(this, m_retrieved, false, &SiteTopologyMgtPlugin::retrievedChanged);
}

void SiteTopologyMgtPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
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

QObject *SiteTopologyMgtPlugin::getFailoverTopologyModelWithoutRedundantServer(QObject *owner)
{
    QObject *parent = owner ? owner : this;
    auto *list = dynamic_cast<IKRVNTreeModel *>(owned("failoverTopology", parent));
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
    return filter(DeviceTreeFilterModel::SortFilter, nullptr, model, "getLogicalTreeSortFilterModel");
}

QObject *SiteTopologyMgtPlugin::getLogicalTreeDioSortFilterModel()
{
    return filter(DeviceTreeFilterModel::SortFilter, nullptr, shared("logicalTree"), "getLogicalTreeDioSortFilterModel");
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

// ---- client settings -----------------------------------------------------------------------------

namespace {
// In the user's configuration folder, one file for the stand-in's settings. It holds the stored
// sign-in (with auto sign-in the password's hash, which the server accepts as the password): it is
// made private before anything is written to it, and a name that is no plain file is refused
// instead of read (opening a FIFO would wait for ever).
QSettings *openClientSettings(QString &problem)
{
    const QString organization = QStringLiteral("KORVANE Inc");
    // The user-scope folder the settings of the organisation go to (as QSettings::setPath may have
    // moved it), from the organisation-wide file's name.
    const QString folder =
        QFileInfo(QSettings(QSettings::IniFormat, QSettings::UserScope, organization).fileName()).absolutePath();
    const QString path = folder + QLatin1Char('/') + organization + QStringLiteral("/Kesl2LocalSite.ini");
    QString error;
    if (PrivateSettingsFile::Prepare(path, &error))
        return new QSettings(path, QSettings::IniFormat);
    problem = QStringLiteral("ClientSettingsPlugin: the settings file is not used, settings are kept for this run "
                             "only: ") + error;
    static QTemporaryDir scratch;
    return new QSettings(scratch.filePath(QStringLiteral("Kesl2LocalSite.ini")), QSettings::IniFormat);
}

// Why the settings file is not used (empty when it is).
QString g_clientSettingsProblem;

QSettings &clientSettings()
{
    static const std::unique_ptr<QSettings> s(openClientSettings(g_clientSettingsProblem));
    return *s;
}
} // namespace

SiteClientSettingsPlugin::SiteClientSettingsPlugin(QObject *parent) : SiteClientSettingsPluginBase(parent)
{
    // The stored sign-in and the server list, read at start and written on every change.
    static const char *const kKept[] = {"lastLoginIP",          "lastLoginPort",          "lastLoginUser",
                                        "lastLoginADChecked",   "lastLoginLocalChecked",  "lastLoginAutoChecked",
                                        "lastLoginPass",        "lastLoginPasswordHashed", "serverList",
                                        "substationStreamingRelay", "exportPath",             "gpsDisplayList"};
    QSettings &s = clientSettings();
    if (!g_clientSettingsProblem.isEmpty()) {
        logError(g_clientSettingsProblem);
        qWarning("%s", qUtf8Printable(g_clientSettingsProblem));
    }
    // The local site's stations are reached through its server: their own addresses are made up.
    setSubstationStreamingRelay(true);
    // Clips go into the user's videos folder until the user chooses another.
    setExportPath(QStandardPaths::writableLocation(QStandardPaths::MoviesLocation));
    for (const char *key : kKept) {
        const QMetaProperty p = metaObject()->property(metaObject()->indexOfProperty(key));
        if (s.contains(QLatin1String(key)))
            p.write(this, s.value(QLatin1String(key)));
        const QMetaMethod changed = p.notifySignal();
        const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("keep()"));
        connect(this, changed, this, slot);
    }
    const QString version = QCoreApplication::applicationVersion();
    if (!version.isEmpty())
        setKesl2Version(version);
}

bool SiteClientSettingsPlugin::chartVisibility(const char *key) const
{
    return clientSettings().value(QLatin1String(key), false).toBool();
}

void SiteClientSettingsPlugin::setChartVisibility(const char *key, bool shown)
{
    clientSettings().setValue(QLatin1String(key), shown);
    clientSettings().sync();
}

void SiteClientSettingsPlugin::addDisplayGPSes(const QVariantList &ids)
{
    QStringList shown = gpsDisplayList().toStringList();
    for (const QVariant &id : ids) {
        const QString text = id.toString();
        if (!text.isEmpty() && !shown.contains(text))
            shown.append(text);
    }
    setGpsDisplayList(shown);
}

void SiteClientSettingsPlugin::removeDisplayGPSes(const QVariantList &ids)
{
    QStringList shown = gpsDisplayList().toStringList();
    for (const QVariant &id : ids)
        shown.removeAll(id.toString());
    setGpsDisplayList(shown);
}

bool SiteClientSettingsPlugin::onInit(QQmlContext *context)
{
    m_engine = context->engine();
    return true;
}

bool SiteClientSettingsPlugin::addOneLifeLocalDB(const QVariant &mountPath, const QVariant &)
{
    const QString path = mountPath.toString();
    const bool ok = SiteLocalMounts::setRegistered(path, true);
    if (ok) {
        setLocalDBList(SiteLocalMounts::registeredPaths());
        siteChanged(QLatin1String(SiteLocalMounts::kChanged));
        playMountsFromFiles();
    } else {
        logError(QStringLiteral("ClientSettingsPlugin.addOneLifeLocalDB: no mount at \"%1\"").arg(path));
    }
    later(this, [this, ok, path] { emit addLocalDBResp(ok, path); });
    return ok;
}

bool SiteClientSettingsPlugin::removeLocalDB(const QVariant &mountPath)
{
    const QString path = mountPath.toString();
    const bool ok = SiteLocalMounts::find(path) && SiteLocalMounts::setRegistered(path, false);
    if (ok) {
        setLocalDBList(SiteLocalMounts::registeredPaths());
        siteChanged(QLatin1String(SiteLocalMounts::kChanged));
        playMountsFromFiles();
    } else {
        logError(QStringLiteral("ClientSettingsPlugin.removeLocalDB: no mount at \"%1\"").arg(path));
    }
    later(this, [this, ok, path] { emit removeLocalDBResp(ok, path); });
    return ok;
}

void SiteClientSettingsPlugin::playMountsFromFiles()
{
    // A signed-in program plays from the site's media server, which has no mounts: its video
    // items stay with the server.
    QObject *framework = m_engine ? m_engine->rootContext()->contextProperty(QStringLiteral("framework")).value<QObject *>()
                                  : nullptr;
    if (!framework || !framework->property("isStandalone").toBool()) {
        logInfo(QStringLiteral("ClientSettingsPlugin: a local database plays in the standalone player only"));
        return;
    }
    if (!m_mediaFolder)
        m_mediaFolder = std::make_unique<QTemporaryDir>();
    QSaveFile out(m_mediaFolder->filePath(QStringLiteral("mounts.json")));
    if (!m_mediaFolder->isValid() || !out.open(QIODevice::WriteOnly) || out.write(SiteLocalMounts::mediaFixture()) < 0 ||
        !out.commit()) {
        logError(QStringLiteral("ClientSettingsPlugin: the mounts' stream fixture not written: ") + out.errorString());
        return;
    }
    // The video items' back end is the singleton of their QML module, in the program's engine.
    QQmlComponent loader(m_engine);
    loader.setData("import QtQml 2.15\nimport KExtension.ViewCell 1.0 as V\n"
                   "QtObject { function load(f) { return V.FakeMedia.loadFixture(f) } }",
                   QUrl());
    std::unique_ptr<QObject> o(loader.create());
    QVariant loaded;
    if (!o || !QMetaObject::invokeMethod(o.get(), "load", Q_RETURN_ARG(QVariant, loaded),
                                         Q_ARG(QVariant, out.fileName())) ||
        !loaded.toBool())
        logError(QStringLiteral("ClientSettingsPlugin: the mounts not handed to the video items: ") + loader.errorString());
}

void SiteClientSettingsPlugin::keep()
{
    const int signal = senderSignalIndex();
    // The kept properties are the generated base's: the whole table is searched, not only the
    // properties this class declares itself (it declares none).
    for (int i = 0; i < metaObject()->propertyCount(); ++i) {
        const QMetaProperty p = metaObject()->property(i);
        if (p.hasNotifySignal() && p.notifySignalIndex() == signal) {
            clientSettings().setValue(QLatin1String(p.name()), p.read(this));
            clientSettings().sync();
            return;
        }
    }
}

// ---- server information --------------------------------------------------------------------------

void SiteServerInfoPlugin::onLinkUp()
{
    request(SiteProtocol::ServerInfo);
}

void SiteServerInfoPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name != SiteProtocol::ServerInfo || !ok)
        return;
    m_info = reply;
    const QTimeZone zone(reply.value(QStringLiteral("timeZone")).toString().toUtf8());
    if (zone.isValid())
        m_zone = zone;
    else
        logError(QStringLiteral("ServerInfoPlugin: unknown time zone %1, UTC used").arg(text(reply.value("timeZone"))));
    emit infoChanged();
}

QString SiteServerInfoPlugin::getDateTimeString(const QVariant &utc, const QString &format) const
{
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(qint64(utc.toDouble()), m_zone);
    return format.isEmpty() ? t.toString(Qt::ISODate) : t.toString(format);
}

QString SiteServerInfoPlugin::getDateTimeStringFromLocalTimestamp(const QVariant &timestamp, const QString &format) const
{
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(qint64(timestamp.toDouble()), Qt::UTC);
    return format.isEmpty() ? t.toString(Qt::ISODate) : t.toString(format);
}

int SiteServerInfoPlugin::getUTCOffset(const QVariant &utc) const
{
    return m_zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(qint64(utc.toDouble()), Qt::UTC));
}

QVariantList SiteServerInfoPlugin::getTimestamp(const QVariant &a, const QVariant &b, const QVariant &c,
                                                const QVariant &d, const QVariant &e, const QVariant &f,
                                                const QVariant &g) const
{
    QDateTime local;
    if (c.isValid()) {
        local = QDateTime(QDate(a.toInt(), b.toInt(), c.toInt()), QTime(d.toInt(), e.toInt(), f.toInt(), g.toInt()));
    } else if (b.isValid()) {
        local = QDateTime::fromString(a.toString(), b.toString());
    } else {
        local = a.toDateTime();
        local = QDateTime(local.date(), local.time());
    }
    if (!local.isValid())
        return {};
    const QDateTime zoned(local.date(), local.time(), m_zone);
    // A wall time inside a daylight-saving gap does not exist: Qt moves it, the server refuses it.
    if (!zoned.isValid() || zoned.time() != local.time())
        return {};
    return {double(zoned.toMSecsSinceEpoch())};
}

// ---- camera requests -----------------------------------------------------------------------------

bool SiteCameraRequests::wait(const QString &nodeId, Answer answer)
{
    auto it = m_waiting.find(nodeId);
    const bool first = it == m_waiting.end();
    if (first)
        it = m_waiting.insert(nodeId, {});
    it->append(std::move(answer));
    return first;
}

void SiteCameraRequests::answer(const QVariantMap &reply)
{
    const QString nodeId = reply.value(QStringLiteral("nodeID")).toString();
    QHash<QString, QList<Answer>> done;
    if (nodeId.isEmpty())
        done.swap(m_waiting);
    else
        done.insert(nodeId, m_waiting.take(nodeId));
    const QVariantMap camera = reply.value(QStringLiteral("found")).toBool() ? reply : QVariantMap();
    for (const QList<Answer> &list : qAsConst(done))
        for (const Answer &a : list)
            a(camera);
}

namespace {
// Asks the server for a camera on behalf of `plugin`, or joins the request already out.
void askCamera(SitePlugin *plugin, SiteCameraRequests &requests, const QString &nodeId, SiteCameraRequests::Answer answer,
               const std::function<bool(const QString &, const QVariantMap &)> &send)
{
    if (requests.wait(nodeId, std::move(answer)) && !send(SiteProtocol::Camera, {{QStringLiteral("nodeID"), nodeId}}))
        requests.answer({{QStringLiteral("nodeID"), nodeId}});
}
} // namespace

// ---- camera information --------------------------------------------------------------------------

bool SiteCameraInformationPlugin::getCameraResolutionsById(const QString &cameraId, const QString &relayPath)
{
    // A sub-station's camera is named on the site by its relay path and its id.
    const QString nodeId = relayPath.isEmpty() ? cameraId : relayPath + QLatin1Char('/') + cameraId;
    askCamera(this, m_requests, nodeId, [this, cameraId, relayPath, nodeId](const QVariantMap &camera) {
        if (camera.isEmpty())
            logInfo(QStringLiteral("CameraInformationPlugin: no camera %1 for this user").arg(nodeId));
        // One size per stream, in stream order, as the views read them.
        QVariantList sizes;
        for (const QVariant &s : camera.value(QStringLiteral("streams")).toList()) {
            const QVariantMap st = s.toMap();
            sizes.append(QVariantMap{{QStringLiteral("width"), st.value("width").toInt()},
                                     {QStringLiteral("height"), st.value("height").toInt()}});
        }
        emit getCameraResolutionsResp(!camera.isEmpty(), cameraId, relayPath, sizes);
    }, [this](const QString &n, const QVariantMap &p) { return request(n, p); });
    return true;
}

bool SiteCameraInformationPlugin::getCameraStreamID(const QString &nodeID, const QString &, const QVariant &requestID)
{
    askCamera(this, m_requests, nodeID, [this, nodeID, requestID](const QVariantMap &camera) {
        if (camera.isEmpty())
            logInfo(QStringLiteral("CameraInformationPlugin: no camera %1 for this user").arg(nodeID));
        emit getCameraStreamIDResp(!camera.isEmpty(), requestID, camera.isEmpty() ? 0 : m_streamIds.value(nodeID, 1000));
    }, [this](const QString &n, const QVariantMap &p) { return request(n, p); });
    return true;
}

bool SiteCameraInformationPlugin::setCameraStreamID(const QString &camera, const QString &, int streamId)
{
    m_streamIds.insert(camera, streamId);
    return true;
}

void SiteCameraInformationPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::Camera)
        m_requests.answer(reply);
}

// ---- camera proxy --------------------------------------------------------------------------------

bool SiteCameraProxyPlugin::getLiveVcaRules(const QString &cameraId, const QString &relayPath, const QVariant &requestID)
{
    askCamera(this, m_requests, cameraId, [this, cameraId, relayPath, requestID](const QVariantMap &camera) {
        if (camera.isEmpty())
            logInfo(QStringLiteral("CameraProxyPlugin: no camera %1 for this user").arg(cameraId));
        // The camera's own answer: its rules as XML ("rulesXml" of the site's camera), or as JSON
        // ("jsonRules"); nothing when the site gives it neither.
        const QVariantMap analytics = camera.value(QStringLiteral("analytics")).toMap();
        const QString xml = analytics.value(QStringLiteral("rulesXml")).toString();
        const QVariant json = analytics.value(QStringLiteral("jsonRules"));
        QVariant raw;
        if (!xml.isEmpty() || json.isValid()) {
            raw = QVariantMap{{QStringLiteral("camID"), cameraId},
                              {QStringLiteral("relayPath"), relayPath},
                              {QStringLiteral("isJSON"), xml.isEmpty()},
                              {QStringLiteral("rules"), xml.isEmpty() ? QString::fromUtf8(QJsonDocument::fromVariant(json)
                                                                                              .toJson(QJsonDocument::Compact))
                                                                      : xml}};
        }
        emit getLiveVcaRulesResp(raw, requestID);
    }, [this](const QString &n, const QVariantMap &p) { return request(n, p); });
    return true;
}

void SiteCameraProxyPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::Camera)
        m_requests.answer(reply);
}

// ---- views ---------------------------------------------------------------------------------------

bool SiteViewManagerPlugin::retrieveView()
{
    return request(SiteProtocol::Views);
}

QObject *SiteViewManagerPlugin::getViewModel()
{
    if (!m_model)
        m_model = makeModel(viewRows({}), this);
    return m_model;
}

bool SiteViewManagerPlugin::change(const QString &op, const QVariantMap &payload)
{
    return requestChange(SiteProtocol::ViewChange, op, payload, &m_pendingOps);
}

bool SiteViewManagerPlugin::addView(const QString &name, const QVariant &viewInfo)
{
    return change(QStringLiteral("add"), {{QStringLiteral("name"), name}, {QStringLiteral("viewInfo"), viewInfo}});
}

bool SiteViewManagerPlugin::updateView(const QString &viewId, const QVariant &viewInfo)
{
    return change(QStringLiteral("update"), {{QStringLiteral("viewID"), viewId}, {QStringLiteral("viewInfo"), viewInfo}});
}

bool SiteViewManagerPlugin::renameView(const QString &viewID, const QString &name)
{
    return change(QStringLiteral("rename"), {{QStringLiteral("viewID"), viewID}, {QStringLiteral("name"), name}});
}

bool SiteViewManagerPlugin::deleteView(const QString &viewID)
{
    return change(QStringLiteral("delete"), {{QStringLiteral("viewID"), viewID}});
}

void SiteViewManagerPlugin::onLinkDown()
{
    m_pendingOps.clear();
    setFlag(this, m_retrieved, false, &SiteViewManagerPlugin::viewRetrievedChanged);
}

void SiteViewManagerPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::Views) {
        if (!ok)
            return;
        const QVariantMap rows = viewRows(reply.value(QStringLiteral("views")).toList());
        QString error;
        if (!m_model)
            m_model = makeModel(rows, this);
        else if (!ModelFixtureBuilder::refill(m_model, rows, &error))
            qWarning("site plug-ins: views not refilled: %s", qPrintable(error));
        setFlag(this, m_retrieved, true, &SiteViewManagerPlugin::viewRetrievedChanged);
        return;
    }
    if (name != SiteProtocol::ViewChange || m_pendingOps.isEmpty())
        return;
    // The link answers in order: the oldest change is the one answered.
    const QString op = m_pendingOps.takeFirst();
    const bool success = ok && reply.value(QStringLiteral("success")).toBool();
    const QVariant code = reply.value(QStringLiteral("errorCode"), ok ? 0 : 1);
    if (op == QLatin1String("add")) {
        emit addViewResp(success, code);
        if (success)
            emit viewAdded(reply.value(QStringLiteral("viewID")));
    } else if (op == QLatin1String("update")) {
        emit updateViewResp(success, code);
    } else if (op == QLatin1String("rename")) {
        emit renameViewResp(success, code);
    } else {
        emit delViewResp(success, code);
    }
    if (success)
        retrieveView();
}

// ---- layouts -------------------------------------------------------------------------------------

namespace {

// A layout of the server as a row of the layout plug-in's models.
QVariantMap layoutRow(const QVariantMap &layout)
{
    QVariantMap row{{QStringLiteral("idRole"), layout.value(QStringLiteral("idRole"))},
                    {QStringLiteral("nameRole"), layout.value(QStringLiteral("nameRole"))},
                    {QStringLiteral("cellNumberRole"), layout.value(QStringLiteral("cellnumber"))},
                    {QStringLiteral("cellRectRole"), layout.value(QStringLiteral("cellRect"))},
                    {QStringLiteral("row"), layout.value(QStringLiteral("row"))},
                    {QStringLiteral("col"), layout.value(QStringLiteral("col"))}};
    if (layout.contains(QStringLiteral("createTime")))
        row.insert(QStringLiteral("createTimeRole"), layout.value(QStringLiteral("createTime")));
    return row;
}

// The families of the server's layouts, in the order they first appear, each with its layouts as
// its child model.
QVariantMap familiesOf(const QVariantList &layouts)
{
    QStringList order;
    QHash<QString, QVariantList> members;
    for (const QVariant &v : layouts) {
        const QVariantMap layout = v.toMap();
        const QString family = text(layout.value(QStringLiteral("family")));
        if (!members.contains(family))
            order.append(family);
        members[family].append(layoutRow(layout));
    }
    QVariantList rows;
    for (const QString &family : qAsConst(order))
        rows.append(QVariantMap{{QStringLiteral("idRole"), family},
                                {QStringLiteral("nameRole"), family},
                                {QStringLiteral("children"), QVariantMap{{QStringLiteral("items"), members.value(family)}}}});
    return {{QStringLiteral("kind"), QStringLiteral("layout")}, {QStringLiteral("items"), rows}};
}

QVariantMap customOf(const QVariantList &custom)
{
    QVariantList rows;
    for (const QVariant &v : custom)
        rows.append(layoutRow(v.toMap()));
    return {{QStringLiteral("kind"), QStringLiteral("layout")}, {QStringLiteral("items"), rows}};
}

// Makes the model once, then refills it in place: views keep the object they hold.
void keepLayouts(IKRVNTreeModel **slot, const QVariantMap &description, QObject *parent)
{
    if (!*slot) {
        *slot = makeModel(description, parent);
        return;
    }
    QString error;
    if (!ModelFixtureBuilder::refill(*slot, description, &error))
        qWarning("site plug-ins: layouts not refilled: %s", qPrintable(error));
}

} // namespace

void SiteLayoutManagerPlugin::onLinkUp()
{
    request(SiteProtocol::Layouts);
}

void SiteLayoutManagerPlugin::onLinkDown()
{
    m_pendingOps.clear();
}

QObject *SiteLayoutManagerPlugin::getLayoutModel()
{
    if (!m_layoutModel)
        keepLayouts(&m_layoutModel, familiesOf(m_layouts), this);
    return m_layoutModel;
}

QObject *SiteLayoutManagerPlugin::getCustomLayoutModel()
{
    if (!m_customModel)
        keepLayouts(&m_customModel, customOf(m_custom), this);
    return m_customModel;
}

void SiteLayoutManagerPlugin::refill()
{
    if (m_layoutModel)
        keepLayouts(&m_layoutModel, familiesOf(m_layouts), this);
    if (m_customModel)
        keepLayouts(&m_customModel, customOf(m_custom), this);
}

bool SiteLayoutManagerPlugin::change(const QString &op, const QVariantMap &payload)
{
    return requestChange(SiteProtocol::LayoutChange, op, payload, &m_pendingOps);
}

bool SiteLayoutManagerPlugin::addCustomLayout(const QString &name, int cellnumber, int row, int col,
                                              const QVariant &cellRect, const QVariant &)
{
    return change(QStringLiteral("add"), {{QStringLiteral("name"), name},
                                          {QStringLiteral("cellnumber"), cellnumber},
                                          {QStringLiteral("row"), row},
                                          {QStringLiteral("col"), col},
                                          {QStringLiteral("cellRect"), cellRect}});
}

bool SiteLayoutManagerPlugin::removeCustomLayout(const QString &layoutId)
{
    return change(QStringLiteral("remove"), {{QStringLiteral("layoutID"), layoutId}});
}

bool SiteLayoutManagerPlugin::updateCustomLayout(const QString &layoutId, const QString &name)
{
    return change(QStringLiteral("update"), {{QStringLiteral("layoutID"), layoutId}, {QStringLiteral("name"), name}});
}

void SiteLayoutManagerPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::Layouts) {
        if (!ok)
            return;
        m_layouts = reply.value(QStringLiteral("layouts")).toList();
        m_custom = reply.value(QStringLiteral("custom")).toList();
        refill();
        return;
    }
    if (name != SiteProtocol::LayoutChange || m_pendingOps.isEmpty())
        return;
    // The link answers in order: the oldest change is the one answered. Only an addition has an
    // answer signal; every success lists the layouts again.
    const QString op = m_pendingOps.takeFirst();
    const bool success = ok && reply.value(QStringLiteral("success")).toBool();
    if (op == QLatin1String("add"))
        emit customLayoutAdded(success, success ? reply.value(QStringLiteral("layoutID")) : QVariant(QString()));
    if (success)
        request(SiteProtocol::Layouts);
}

// ---- snapshots -----------------------------------------------------------------------------------

// The pictures of the snapshot plug-in by key, read by the image provider on the engine's threads.
class SnapshotCache
{
public:
    void put(const QString &key, const QImage &image)
    {
        QMutexLocker lock(&m_mutex);
        m_images.insert(key, image);
    }
    QImage get(const QString &key) const
    {
        QMutexLocker lock(&m_mutex);
        return m_images.value(key);
    }
    void remove(const QString &key)
    {
        QMutexLocker lock(&m_mutex);
        m_images.remove(key);
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_images.clear();
    }

private:
    mutable QMutex m_mutex;
    QHash<QString, QImage> m_images;
};

namespace {
// What an image provider hands back: the picture's own size in `size`, the picture scaled to the
// requested size keeping its proportions; a request naming only a width or a height (the other
// 0, as `sourceSize.width` alone gives) scales to that one.
QImage fitted(const QImage &image, QSize *size, const QSize &requested)
{
    if (size)
        *size = image.size();
    if (image.isNull() || (requested.width() <= 0 && requested.height() <= 0))
        return image;
    if (requested.width() <= 0)
        return image.scaledToHeight(requested.height(), Qt::SmoothTransformation);
    if (requested.height() <= 0)
        return image.scaledToWidth(requested.width(), Qt::SmoothTransformation);
    return image.scaled(requested, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// An image provider of the site: `picture` answers a picture id (on the loader's thread, maybe).
class PictureProvider : public QQuickImageProvider
{
public:
    explicit PictureProvider(std::function<QImage(const QString &)> picture)
        : QQuickImageProvider(QQuickImageProvider::Image), m_picture(std::move(picture))
    {
    }
    QImage requestImage(const QString &id, QSize *size, const QSize &requested) override
    {
        return fitted(m_picture(id), size, requested);
    }

private:
    std::function<QImage(const QString &)> m_picture;
};

// Serves "image://<name>/..." in the context's engine, once per engine.
void installPictures(QQmlContext *context, const QString &name, std::function<QImage(const QString &)> picture)
{
    QQmlEngine *engine = context ? context->engine() : nullptr;
    if (engine && !engine->imageProvider(name))
        engine->addImageProvider(name, new PictureProvider(std::move(picture)));
}

QStringList keysOf(const QVariant &keys)
{
    QStringList out;
    for (const QVariant &k : keys.toList())
        out << k.toString();
    return out;
}

bool loopback(const QString &host)
{
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}
} // namespace

SiteSnapshotRetrieverPlugin::SiteSnapshotRetrieverPlugin() : m_cache(std::make_shared<SnapshotCache>()) {}

SiteSnapshotRetrieverPlugin::~SiteSnapshotRetrieverPlugin() = default;

bool SiteSnapshotRetrieverPlugin::onInit(QQmlContext *context)
{
    std::shared_ptr<SnapshotCache> cache = m_cache;
    installPictures(context, QStringLiteral("camera_snapshot"), [cache](const QString &id) { return cache->get(id); });
    return true;
}

void SiteSnapshotRetrieverPlugin::askAndFetch(const QString &key, const Pending &p, const QString &node)
{
    m_pending.insert(key);
    askCamera(this, m_requests, node, [this, key, p](const QVariantMap &camera) {
        if (camera.isEmpty()) {
            logInfo(QStringLiteral("SnapshotRetrieverPlugin: no camera for %1").arg(key));
            finish(key, QImage());
            return;
        }
        fetch(key, p, camera);
    }, [this](const QString &n, const QVariantMap &q) { return request(n, q); });
}

bool SiteSnapshotRetrieverPlugin::retrieveLiveSnapshot(const QString &key, const QString &host, int, const QString &user,
                                                       const QString &password, bool, const QString &camID,
                                                       const QString &, const QString &, int streamID, bool adAccount)
{
    if (key.isEmpty() || camID.isEmpty())
        return false;
    Pending p{host, user, password, adAccount, streamID > 0 ? streamID : 1, QString()};
    askAndFetch(key, p, camID);
    return true;
}

bool SiteSnapshotRetrieverPlugin::retrieveSnapshot(const QString &key, const QString &host, int, const QString &user,
                                                   const QString &password, bool, const QString &locID,
                                                   const QString &relayPath, const QString &time, bool, const QString &,
                                                   bool adAccount, const QVariant &)
{
    // Location Loc<n> is camera C_<n> under the relay path, played back as location n - 1.
    bool numbered = false;
    const int n = locID.startsWith(QLatin1String("Loc")) ? locID.mid(3).toInt(&numbered) : 0;
    // A UTC time: read as such, so that no local clock change can make it one that does not exist.
    const QDateTime at(QDate::fromString(time.left(8), QStringLiteral("yyyyMMdd")),
                       QTime::fromString(time.mid(9), QStringLiteral("HHmmss")), Qt::UTC);
    const bool timeOk = time.isEmpty() || (time.size() == 15 && time[8] == QLatin1Char('_') && at.isValid());
    if (key.isEmpty() || !numbered || n < 1 || locID.mid(3) != QString::number(n) || !timeOk)
        return false;
    // The newest recording: the latest moment the server may have, a little before now.
    const qint64 from = time.isEmpty() ? QDateTime::currentMSecsSinceEpoch() - 2000 : at.toMSecsSinceEpoch();
    const QString &relay = relayPath;
    Pending p{host, user, password, adAccount, 1,
              QStringLiteral("/Media/Playback?location=%1&relay=%2&start=%3&speed=0&dir=1&type=darwin")
                  .arg(n - 1)
                  .arg(QString::fromLatin1(QUrl::toPercentEncoding(relay, "/")))
                  .arg(from)};
    if (!time.isEmpty())
        p.at = from;
    const QString nodeId = relay.isEmpty() ? QStringLiteral("C_%1").arg(n) : relay + QStringLiteral("/C_%1").arg(n);
    askAndFetch(key, p, nodeId);
    return true;
}

void SiteSnapshotRetrieverPlugin::fetch(const QString &key, const Pending &p, const QVariantMap &camera)
{
    const QString path = !p.playback.isEmpty()
                             ? p.playback
                             : camera.value(QStringLiteral("paths")).toMap().value(QString::number(p.streamIndex)).toString();
    if (path.isEmpty() || !m_pending.contains(key)) {
        finish(key, QImage());
        return;
    }
    // The rule of the video items: TLS except on a loopback address, each on its own port.
    const bool tls = !loopback(p.host);
    NetworkStream::Request r;
    r.url = QUrl(QStringLiteral("%1://%2:%3%4")
                     .arg(tls ? QStringLiteral("https") : QStringLiteral("http"), p.host)
                     .arg(camera.value(tls ? QStringLiteral("httpsPort") : QStringLiteral("httpPort")).toInt())
                     .arg(path));
    r.username = p.user;
    r.password = p.password;
    r.directoryAccount = p.ad;
    auto *stream = new NetworkStream(r, this);
    const qint64 at = p.at;
    connect(stream, &NetworkStream::frame, this, [this, key, stream, at](const NetworkStream::Frame &f) {
        if (!f.picture)
            return;
        // the asked time names a second: a picture recorded after it is of a later recording
        const bool later = at >= 0 && f.recordingTime >= at + 1000;
        finish(key, later ? QImage() : f.picture->toImage());
        stream->deleteLater();
    });
    connect(stream, &NetworkStream::ended, this, [this, key, stream](bool, int, int, const QString &why) {
        if (m_pending.contains(key))
            logError(QStringLiteral("SnapshotRetrieverPlugin: %1: %2").arg(stream->where(), why));
        finish(key, QImage());
        stream->deleteLater();
    });
}

void SiteSnapshotRetrieverPlugin::finish(const QString &key, const QImage &picture)
{
    if (!m_pending.remove(key))
        return;
    if (!picture.isNull())
        m_cache->put(key, picture);
    emit retrieveSnapshotResp(key, !picture.isNull());
}

void SiteSnapshotRetrieverPlugin::removeCachedSnapshot(const QString &key)
{
    m_cache->remove(key);
}

void SiteSnapshotRetrieverPlugin::removeCachedSnapshotList(const QVariant &keys)
{
    for (const QString &k : keysOf(keys))
        m_cache->remove(k);
}

void SiteSnapshotRetrieverPlugin::removeAllCachedSnapshot()
{
    m_cache->clear();
}

void SiteSnapshotRetrieverPlugin::clearPending(const QVariant &keys)
{
    for (const QString &k : keysOf(keys))
        m_pending.remove(k);
}

void SiteSnapshotRetrieverPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::Camera)
        m_requests.answer(reply);
}

// ---- e-map ---------------------------------------------------------------------------------------

// The pictures of the site's maps, described in the tree the server sends ("picture" of a map's
// record) and drawn on request: a plan of that size and colour, a 100-pixel grid and the map's
// name. The image provider may ask from a loader thread, hence the lock.
class MapPictures
{
public:
    void setTree(const QVariantMap &tree)
    {
        QMutexLocker lock(&m_mutex);
        m_tree = tree;
    }
    QVariantMap describe(const QString &mapId) const
    {
        QMutexLocker lock(&m_mutex);
        if (!EMapTree::isMap(m_tree, mapId))
            return {};
        return EMapTree::find(m_tree.value(QStringLiteral("items")).toList(), mapId).value(QStringLiteral("picture")).toMap();
    }
    QImage draw(const QString &mapId) const
    {
        const QVariantMap picture = describe(mapId);
        // the size of a plan, bounded so that a description cannot ask for gigabytes
        const QSize size(qBound(0, picture.value(QStringLiteral("width")).toInt(), 8000),
                         qBound(0, picture.value(QStringLiteral("height")).toInt(), 8000));
        if (size.isEmpty())
            return QImage();
        QImage image(size, QImage::Format_RGB32);
        const QColor colour(picture.value(QStringLiteral("colour")).toString());
        image.fill(colour.isValid() ? colour : QColor(Qt::darkGray));
        QPainter p(&image);
        p.setPen(QPen(image.pixelColor(0, 0).lighter(130), 1));
        for (int x = 100; x < size.width(); x += 100)
            p.drawLine(x, 0, x, size.height());
        for (int y = 100; y < size.height(); y += 100)
            p.drawLine(0, y, size.width(), y);
        QFont f = p.font();
        f.setPixelSize(40);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(20, 20, size.width() - 40, 60), Qt::AlignLeft | Qt::AlignTop, mapId);
        return image;
    }

private:
    mutable QMutex m_mutex;
    QVariantMap m_tree;
};

SiteEMapPlugin::SiteEMapPlugin() : m_pictures(std::make_shared<MapPictures>()) {}

SiteEMapPlugin::~SiteEMapPlugin() = default;

bool SiteEMapPlugin::onInit(QQmlContext *context)
{
    std::shared_ptr<MapPictures> pictures = m_pictures;
    installPictures(context, QStringLiteral("emap"), [pictures](const QString &id) { return pictures->draw(id); });
    return true;
}

QObject *SiteEMapPlugin::getModel()
{
    if (!m_model)
        m_model = makeModel(QVariantMap(), "emap", this);
    return m_model;
}

QObject *SiteEMapPlugin::getSortFilterModel(QObject *owner)
{
    QObject *proxy = EMapFilterModel::over(getModel(), owner ? owner : this);
    if (!proxy)
        logError(QStringLiteral("EMapPlugin.getSortFilterModel: no model"));
    return proxy;
}

bool SiteEMapPlugin::getMapImage(const QString &mapId)
{
    const bool described = !m_pictures->describe(mapId).isEmpty();
    later(this, [this, mapId, described] { emit receivedImage(mapId, described); });
    return true;
}

bool SiteEMapPlugin::getMapWidgetsInfo(const QString &mapId)
{
    if (m_retrieved) {
        later(this, [this, mapId] { emit receivedWidgetsInfo(mapId); });
        return true;
    }
    // before the tree is there: answered when it comes
    if (!m_waitingForWidgets.contains(mapId))
        m_waitingForWidgets.append(mapId);
    return requestMapTopology();
}

QString SiteEMapPlugin::requestWidgetsInfo(const QString &mapId) const
{
    return EMapTree::widgetsInfo(m_tree, mapId);
}

void SiteEMapPlugin::onLinkDown()
{
    setFlag(this, m_retrieved, false, &SiteEMapPlugin::mapRetrievedChanged);
}

void SiteEMapPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::MapKey) {
        // A refused request answers an empty key: the map then shows the provider's refusal.
        emit getGoogleAPIKeyResp(ok ? reply.value(QStringLiteral("key")).toString() : QString());
        return;
    }
    if (name != SiteProtocol::Maps || !ok)
        return;
    getModel();
    m_tree = reply.value(QStringLiteral("maps")).toMap();
    m_pictures->setTree(m_tree);
    const QString error = refillAs(m_model, "emap", m_tree);
    if (!error.isEmpty())
        logError(QStringLiteral("EMapPlugin: maps not filled: %1").arg(error));
    setFlag(this, m_retrieved, true, &SiteEMapPlugin::mapRetrievedChanged);
    emit mapModelChanged();
    const QStringList waiting = std::exchange(m_waitingForWidgets, QStringList());
    for (const QString &mapId : waiting)
        emit receivedWidgetsInfo(mapId);
}

// ---- people counting -----------------------------------------------------------------------------

QObject *SitePeopleCountingPlugin::getAreaModel()
{
    return listModel(&m_model, "area", this);
}

void SitePeopleCountingPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::Areas && ok)
        refillList(&m_model, "area", this, reply.value(QStringLiteral("areas")),
                   [](const QString &e) { logError(QStringLiteral("PeopleCountingPlugin: areas not filled: ") + e); });
}

// ---- GPS receivers -------------------------------------------------------------------------------

QObject *SiteGPSManagerPlugin::getGPSModel()
{
    return listModel(&m_model, "gpsReceiver", this);
}

bool SiteGPSManagerPlugin::getLastPosition(const QString &gpsId, const QString &relayPath)
{
    Q_UNUSED(relayPath)
    return request(SiteProtocol::GpsLastPosition, {{QStringLiteral("gpsId"), gpsId}});
}

void SiteGPSManagerPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::GpsReceivers && ok) {
        refillList(&m_model, "gpsReceiver", this, reply.value(QStringLiteral("receivers")),
                   [](const QString &e) { logError(QStringLiteral("GPSManagerPlugin: receivers not filled: ") + e); });
    } else if (name == SiteProtocol::GpsLastPosition) {
        const bool found = ok && reply.value(QStringLiteral("found")).toBool();
        emit getLastPositionResponsed(found, reply.value(QStringLiteral("gpsId")),
                                      found ? reply.value(QStringLiteral("position")) : QVariant(QVariantMap()));
    }
}

// ---- point of sale -------------------------------------------------------------------------------

bool SitePOSManagerPlugin::retrievePosIDList(const QString &nodeID)
{
    if (!request(SiteProtocol::PosIDs, {{QStringLiteral("nodeID"), nodeID}}))
        return false;
    m_asked.append(nodeID);
    return true;
}

bool SitePOSManagerPlugin::retrievePOSMachineList(const QString &stationId)
{
    return request(SiteProtocol::PosMachines, {{QStringLiteral("station"), stationId}});
}

bool SitePOSManagerPlugin::searchTransactions(const QVariantList &posIDList, const QVariantList &,
                                              const QVariantList &filterList, double startTS, double endTS,
                                              int limit, int page, int, const QString &, bool ascending)
{
    if (!request(SiteProtocol::PosSearch, {{QStringLiteral("posIDs"), posIDList},
                                           {QStringLiteral("filters"), filterList},
                                           {QStringLiteral("start"), qint64(startTS)},
                                           {QStringLiteral("end"), qint64(endTS)},
                                           {QStringLiteral("limit"), limit},
                                           {QStringLiteral("page"), page},
                                           {QStringLiteral("ascending"), ascending}}))
        return false;
    ++m_searches;
    return true;
}

QObject *SitePOSManagerPlugin::getPOSTransactionModel()
{
    return listModel(&m_transactions, "transaction", this);
}

void SitePOSManagerPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::PosMachines) {
        emit retrievePOSMachineListResponded(ok, ok ? reply.value(QStringLiteral("machines")).toList() : QVariantList());
        return;
    }
    if (name == SiteProtocol::PosSearch && m_searches > 0) {
        --m_searches;
        if (ok) {
            QVariantList rows;
            for (const QVariant &v : reply.value(QStringLiteral("transactions")).toList()) {
                const QVariantMap t = v.toMap();
                rows.append(QVariantMap{{QStringLiteral("idRole"), t.value(QStringLiteral("posID"))},
                                        {QStringLiteral("nameRole"), t.value(QStringLiteral("name"))},
                                        {QStringLiteral("transactionNoRole"), t.value(QStringLiteral("no"))},
                                        {QStringLiteral("totalRole"), t.value(QStringLiteral("total"))},
                                        {QStringLiteral("dateTimeRole"), t.value(QStringLiteral("date"))},
                                        {QStringLiteral("timestampRole"), t.value(QStringLiteral("time"))},
                                        {QStringLiteral("cashierRole"), t.value(QStringLiteral("cashier"))},
                                        {QStringLiteral("paymentRole"), t.value(QStringLiteral("payment"))},
                                        {QStringLiteral("changeRole"), t.value(QStringLiteral("change"))},
                                        {QStringLiteral("goodsListRole"), t.value(QStringLiteral("goods"))}});
            }
            refillList(&m_transactions, "transaction", this, rows, [](const QString &e) {
                logError(QStringLiteral("POSManagerPlugin: transactions not filled: ") + e);
            });
            setHasPrevPage(reply.value(QStringLiteral("hasPrev")).toBool());
            setHasNextPage(reply.value(QStringLiteral("hasNext")).toBool());
        }
        emit searchTransactionResponded(ok);
        return;
    }
    if (name != SiteProtocol::PosIDs || m_asked.isEmpty())
        return;
    // Replies come in the order of the requests; a failed one names no node.
    const QString asked = m_asked.takeFirst();
    const QString nodeID = ok ? reply.value(QStringLiteral("nodeID")).toString() : asked;
    QVariantList machines;
    for (const QVariant &id : reply.value(QStringLiteral("posIDList")).toList())
        machines.append(QVariantMap{{QStringLiteral("POSID"), id.toString()}, {QStringLiteral("RelayPath"), QString()}});
    emit retrievePosIDListResponded(nodeID, ok ? machines : QVariantList());
}

// ---- schedule templates --------------------------------------------------------------------------

bool SiteScheduleTemplatePlugin::getAllScheduleTemplate(const QString &type)
{
    return request(SiteProtocol::ScheduleTemplates, {{QStringLiteral("type"), type}});
}

QObject *SiteScheduleTemplatePlugin::getAllScheduleTemplateModel()
{
    if (!m_model)
        m_model = makeModel(QVariantMap(), "scheduleTemplate", this);
    return m_model;
}

void SiteScheduleTemplatePlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name != SiteProtocol::ScheduleTemplates)
        return;
    getAllScheduleTemplateModel();
    QString error;
    if (ok)
        error = refillAs(m_model, "scheduleTemplate", {{QStringLiteral("items"), reply.value(QStringLiteral("templates"))}});
    if (!error.isEmpty())
        logError(QStringLiteral("ScheduleTemplatePlugin: templates not filled: %1").arg(error));
    emit getAllScheduleTemplateResponded(ok && error.isEmpty());
}

bool SiteMotionPostSearchPlugin::searchMotionPeriod(const QVariant &searchKey, const QVariant &, const QVariant &locationID,
                                                    const QVariant &, const QVariant &startTimestamp,
                                                    const QVariant &endTimestamp, const QVariant &activeCells,
                                                    const QVariant &, const QVariant &, const QVariant &sensitivity,
                                                    const QVariant &exclusionMs, const QVariant &intervalMs,
                                                    const QVariant &, const QVariant &, const QVariant &,
                                                    const QVariant &, const QVariant &, const QVariant &)
{
    // The connection (user, password) is neither kept nor logged.
    if (searchKey.toString().isEmpty())
        return false;
    setStartTime(startTimestamp);
    setEndTime(endTimestamp);
    setActiveCells(activeCells.toList());
    setSensitivity(sensitivity.toInt());
    setLastInterval(exclusionMs.toInt());
    setSkipInterval(intervalMs.toInt());
    m_key = searchKey.toString();
    setResults({});
    setStatus(1);
    if (!request(SiteProtocol::MotionSearch, {{QStringLiteral("key"), m_key},
                                              {QStringLiteral("locationID"), locationID.toString()},
                                              {QStringLiteral("start"), startTimestamp.toLongLong()},
                                              {QStringLiteral("end"), endTimestamp.toLongLong()}}))
        setStatus(2);
    return true;
}

int SiteMotionPostSearchPlugin::searchStatus(const QVariant &searchKey) const
{
    return searchKey.toString() == m_key ? m_status : 0;
}

int SiteMotionPostSearchPlugin::resultsCount(const QVariant &searchKey) const
{
    return searchKey.toString() == m_key ? m_records.size() : 0;
}

int SiteMotionPostSearchPlugin::currentPage(const QVariant &) const
{
    return 1;
}

int SiteMotionPostSearchPlugin::pagesCount(const QVariant &) const
{
    return 1;
}

QObject *SiteMotionPostSearchPlugin::getMotionResultModel(const QVariant &)
{
    return listModel(&m_results, "motionResult", this);
}

QVariantList SiteMotionPostSearchPlugin::postSearchResultIntervals(const QVariant &searchKey) const
{
    QVariantList out;
    if (searchKey.toString() != m_key)
        return out;
    for (const QVariant &v : m_records) {
        const QVariantMap r = v.toMap();
        out.append(QVariantMap{{QStringLiteral("startTimestamp"), r.value(QStringLiteral("startUtcTSRole"))},
                               {QStringLiteral("endTimestamp"), r.value(QStringLiteral("endUtcTSRole"))}});
    }
    return out;
}

void SiteMotionPostSearchPlugin::cancelSearching(const QVariant &searchKey)
{
    if (searchKey.toString() == m_key && m_status == 1)
        setStatus(3);
}

void SiteMotionPostSearchPlugin::clearSearchResults(const QVariant &searchKey)
{
    if (searchKey.toString() != m_key)
        return;
    setResults({});
    setStatus(0);
}

void SiteMotionPostSearchPlugin::setStatus(int status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit searchStatusChanged(m_key);
}

// The records join one at a time: the views queue a result at each growth of the count.
void SiteMotionPostSearchPlugin::setResults(const QVariantList &records)
{
    QVariantList rows;
    const auto failed = [this](const QString &error) {
        logError(QStringLiteral("MotionPostSearchPlugin: results not filled: %1").arg(error));
    };
    if (records.isEmpty()) {
        if (m_records.isEmpty())
            return;
        m_records.clear();
        refillList(&m_results, "motionResult", this, rows, failed);
    }
    for (const QVariant &r : records) {
        rows.append(r);
        m_records = rows;
        refillList(&m_results, "motionResult", this, rows, failed);
        emit resultsCountChanged(m_key);
    }
    if (records.isEmpty())
        emit resultsCountChanged(m_key);
    emit postSearchResultIntervalsChanged(m_key);
}

void SiteMotionPostSearchPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name != SiteProtocol::MotionSearch || reply.value(QStringLiteral("key")).toString() != m_key || m_status != 1)
        return;
    QVariantList records;
    for (const QVariant &v : reply.value(QStringLiteral("results")).toList()) {
        const QVariantMap r = v.toMap();
        records.append(QVariantMap{{QStringLiteral("motionUtcTSRole"), r.value(QStringLiteral("motionUtcTS"))},
                                   {QStringLiteral("startUtcTSRole"), r.value(QStringLiteral("startUtcTS"))},
                                   {QStringLiteral("endUtcTSRole"), r.value(QStringLiteral("endUtcTS"))},
                                   {QStringLiteral("triggerRegionRole"), r.value(QStringLiteral("triggerRegion"))},
                                   {QStringLiteral("srcResolutionRole"), r.value(QStringLiteral("srcResolution"))}});
    }
    if (ok)
        setResults(records);
    setStatus(2);
}

// ---- recording storage ---------------------------------------------------------------------------

QObject *SiteRecordingManagementPlugin::getVolumeModel()
{
    return listModel(&m_volumes, "volume", this);
}

QObject *SiteRecordingManagementPlugin::getRecordingGroupModel()
{
    return listModel(&m_groups, "recordingGroup", this);
}

QString SiteRecordingManagementPlugin::getRecordingGroup()
{
    if (!request(SiteProtocol::RecordingGroups))
        return QString();
    const QString id = QString::number(++m_lastRequestId);
    m_groupRequests.append(id);
    return id;
}

bool SiteRecordingManagementPlugin::removePathFromRecordingGroup(const QVariant &groupIds, const QVariant &paths)
{
    return change({{QStringLiteral("op"), QStringLiteral("removePaths")},
                   {QStringLiteral("groupIDs"), groupIds.toList()},
                   {QStringLiteral("paths"), paths.toList()}});
}

bool SiteRecordingManagementPlugin::addRecordingGroup(const QVariant &name, const QVariant &path, const QVariant &pathType)
{
    return change({{QStringLiteral("op"), QStringLiteral("add")}, {QStringLiteral("name"), text(name)},
                   {QStringLiteral("path"), text(path)}, {QStringLiteral("pathType"), pathType}});
}

bool SiteRecordingManagementPlugin::addPathToRecordingGroup(const QVariant &groupId, const QVariant &path,
                                                            const QVariant &pathType)
{
    return change({{QStringLiteral("op"), QStringLiteral("addPath")}, {QStringLiteral("groupID"), text(groupId)},
                   {QStringLiteral("path"), text(path)}, {QStringLiteral("pathType"), pathType}});
}

// A change that could not be sent is answered as refused on a later turn: the views wait for the
// answer, not for the return value.
bool SiteRecordingManagementPlugin::change(const QVariantMap &payload)
{
    const QString op = payload.value(QStringLiteral("op")).toString();
    if (!request(SiteProtocol::RecordingGroupChange, payload)) {
        later(this, [this, op] { changeAnswered(op, false); });
        return false;
    }
    m_changes.append(op);
    return true;
}

void SiteRecordingManagementPlugin::changeAnswered(const QString &op, bool success)
{
    if (op == QLatin1String("removePaths"))
        emit removePathFromRecordingGroupResp(success, true);
    else if (op == QLatin1String("add"))
        emit addRecordingGroupResponded(success);
    else
        emit addPathToRecordingGroupResponded(success);
}

void SiteRecordingManagementPlugin::onLinkDown()
{
    m_groupRequests.clear();
    m_changes.clear();
}

void SiteRecordingManagementPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::Volumes && ok) {
        refillList(&m_volumes, "volume", this, reply.value(QStringLiteral("volumes")), [](const QString &e) {
            logError(QStringLiteral("RecordingManagementPlugin: volumes not filled: ") + e);
        });
    } else if (name == SiteProtocol::RecordingGroups && !m_groupRequests.isEmpty()) {
        const QString id = m_groupRequests.takeFirst();
        if (ok)
            refillList(&m_groups, "recordingGroup", this, reply.value(QStringLiteral("groups")), [](const QString &e) {
                logError(QStringLiteral("RecordingManagementPlugin: recording groups not filled: ") + e);
            });
        emit getRecordingGroupResponded(id);
    } else if (name == SiteProtocol::RecordingGroupChange && !m_changes.isEmpty()) {
        const QString op = m_changes.takeFirst();
        const bool success = ok && reply.value(QStringLiteral("success")).toBool();
        if (ok && !success)
            logError(QStringLiteral("RecordingManagementPlugin: %1 refused: %2")
                         .arg(op, reply.value(QStringLiteral("error")).toString()));
        changeAnswered(op, success);
    }
}

// ---- inserting cameras ---------------------------------------------------------------------------

bool SiteDeviceManagerPlugin::insertCamera(const QVariant &name, const QVariant &ip, const QVariant &, const QVariant &,
                                           const QVariant &, const QVariant &port, const QVariant &channel,
                                           const QVariant &groupId, const QVariant &, const QVariant &,
                                           const QVariant &offlineAuthed, const QVariant &, const QVariant &,
                                           const QVariant &)
{
    return insert({{QStringLiteral("name"), text(name)}, {QStringLiteral("ip"), text(ip)},
                   {QStringLiteral("port"), port}, {QStringLiteral("channel"), text(channel)},
                   {QStringLiteral("groupID"), text(groupId)}, {QStringLiteral("offlineAuthed"), offlineAuthed.toBool()},
                   {QStringLiteral("byUrl"), false}});
}

bool SiteDeviceManagerPlugin::insertCameraByStreamingUrl(const QVariant &name, const QVariant &ip, const QVariant &,
                                                         const QVariant &, const QVariant &port, const QVariant &,
                                                         const QVariant &, const QVariant &groupId, const QVariant &,
                                                         const QVariant &)
{
    return insert({{QStringLiteral("name"), text(name)}, {QStringLiteral("ip"), text(ip)},
                   {QStringLiteral("port"), port}, {QStringLiteral("channel"), QStringLiteral("1")},
                   {QStringLiteral("groupID"), text(groupId)}, {QStringLiteral("offlineAuthed"), false},
                   {QStringLiteral("byUrl"), true}});
}

bool SiteDeviceManagerPlugin::insert(const QVariantMap &payload)
{
    if (request(SiteProtocol::InsertCamera, payload)) {
        m_inserting.append(payload);
        return true;
    }
    // Not sent: refused on a later turn, as the server would have answered.
    later(this, [this, payload] {
        emit insertCameraResp(SiteProtocol::InsertCode::Refused, QString(), payload.value(QStringLiteral("ip")),
                              payload.value(QStringLiteral("port")), payload.value(QStringLiteral("channel")));
    });
    return false;
}

void SiteDeviceManagerPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name != SiteProtocol::InsertCamera || m_inserting.isEmpty())
        return;
    // A failed request is answered for what it asked.
    const QVariantMap asked = m_inserting.takeFirst();
    const QString code = ok ? reply.value(QStringLiteral("returnCode")).toString() : SiteProtocol::InsertCode::Refused;
    emit insertCameraResp(code, reply.value(QStringLiteral("camID")).toString(),
                          ok ? reply.value(QStringLiteral("camIP")) : asked.value(QStringLiteral("ip")),
                          ok ? reply.value(QStringLiteral("camPort")) : asked.value(QStringLiteral("port")),
                          (ok ? reply : asked).value(QStringLiteral("channel")));
    if (code == QLatin1String("0"))
        siteChanged(SiteProtocol::Topology);
}

// ---- recording schedules -------------------------------------------------------------------------

bool SiteRecordingScheduleSettingPlugin::apply(int type, const QVariant &content, const QVariant &pairs)
{
    if (!request(SiteProtocol::SetSchedule, {{QStringLiteral("type"), type}, {QStringLiteral("content"), text(content)},
                                             {QStringLiteral("pairs"), pairs.toList()}})) {
        later(this, [this, type] { answer(type, false); });
        return false;
    }
    m_applying.append(type);
    return true;
}

void SiteRecordingScheduleSettingPlugin::answer(int type, bool success)
{
    switch (type) {
    case 0: emit setDefaultContinuousRecordingResp(success); break;
    case 1: emit setDefaultEventRecordingResp(success); break;
    case 2: emit setCustomizeRecordingResp(success); break;
    default: emit setDefaultNotRecordingResp(success); break;
    }
}

void SiteRecordingScheduleSettingPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::CurrentSchedule) {
        emit getCurrentScheduleResp(ok, reply.value(QStringLiteral("type")), reply.value(QStringLiteral("content")));
    } else if (name == SiteProtocol::SetSchedule && !m_applying.isEmpty()) {
        const int type = m_applying.takeFirst();
        const bool success = ok && reply.value(QStringLiteral("success")).toBool();
        if (ok && !success)
            logError(QStringLiteral("RecordingScheduleSettingPlugin: schedule refused: ")
                     + reply.value(QStringLiteral("error")).toString());
        else if (success)
            siteChanged(SiteProtocol::Topology); // the cameras' recording follows their schedule
        answer(type, success);
    }
}

// ---- recorded intervals --------------------------------------------------------------------------

QObject *SiteIntervalSearchPlugin::getIntervalModel(const QVariant &uid)
{
    return m_cells.cell(uid, this).model;
}

void SiteIntervalSearchPlugin::setTimelineFocusInfo(const QVariant &uid, const QVariant &nodeID)
{
    Cell &c = m_cells.cell(uid, this);
    if (!m_cells.focus(c, nodeID.toString()))
        return;
    c.intervals.clear();
    fill(uid.toString(), c);
}

void SiteIntervalSearchPlugin::setTimelineBoundary(const QVariant &uid, const QVariant &headTimestamp,
                                                   const QVariant &tailTimestamp, const QVariant &, const QVariant &)
{
    const Cell &c = m_cells.cell(uid, this);
    if (c.camera.isEmpty())
        return;
    request(SiteProtocol::Intervals, {{QStringLiteral("uid"), uid.toString()},
                                      {QStringLiteral("nodeID"), c.camera},
                                      {QStringLiteral("start"), headTimestamp.toLongLong()},
                                      {QStringLiteral("end"), tailTimestamp.toLongLong()}});
}

void SiteIntervalSearchPlugin::cleanInterval(const QVariant &uid)
{
    if (Cell *c = m_cells.find(uid.toString())) {
        c->intervals.clear();
        fill(uid.toString(), *c);
    }
}

void SiteIntervalSearchPlugin::removeModel(const QVariant &uid)
{
    m_cells.remove(uid.toString());
}

bool SiteIntervalSearchPlugin::hasRecordData(const QVariant &uid, const QVariant &timestamp) const
{
    const Cell *c = m_cells.find(uid.toString());
    const qint64 t = timestamp.toLongLong();
    for (int i = 0; c && i < c->intervals.size(); ++i)
        if (t >= c->intervals[i].first && t <= c->intervals[i].second)
            return true;
    return false;
}

bool SiteIntervalSearchPlugin::hasBeforeData(const QVariant &uid, const QVariant &timestamp) const
{
    const Cell *c = m_cells.find(uid.toString());
    return c && !c->intervals.isEmpty() && c->intervals.first().first < timestamp.toLongLong();
}

bool SiteIntervalSearchPlugin::hasFutureData(const QVariant &uid, const QVariant &timestamp) const
{
    const Cell *c = m_cells.find(uid.toString());
    return c && !c->intervals.isEmpty() && c->intervals.last().second > timestamp.toLongLong();
}

bool SiteIntervalSearchPlugin::queryNeighborRecTime(const QVariant &uid, const QVariant &locID,
                                                    const QVariant &playbackTime, const QVariant &type, const QVariant &)
{
    // A mounted file's one recording is known here: the standalone player has no server to ask.
    if (const SiteMount *m = SiteLocalMounts::atLocation(locID.toString())) {
        const qint64 t = playbackTime.toLongLong();
        const int kind = type.toInt();
        const qint64 next = kind != 1 && m->startMs > t ? m->startMs : 0;
        const qint64 prev = kind != 0 && m->startMs < t ? m->startMs : 0;
        const QString location = locID.toString(), cell = uid.toString();
        later(this, [this, location, cell, next, prev] { emit queryNeighborRecTimeResp(location, cell, next, prev); });
        return true;
    }
    return request(SiteProtocol::NeighbourRecording, {{QStringLiteral("uid"), uid.toString()},
                                                      {QStringLiteral("locationID"), locID.toString()},
                                                      {QStringLiteral("time"), playbackTime.toLongLong()},
                                                      {QStringLiteral("type"), type.toInt()}});
}

bool SiteIntervalSearchPlugin::queryRecordingDateOfMonth(const QVariant &reqKey, const QVariant &nodeIDs,
                                                         const QVariant &year, const QVariant &month, const QVariant &)
{
    return request(SiteProtocol::RecordedDays, {{QStringLiteral("reqKey"), reqKey.toString()},
                                                {QStringLiteral("nodeIDs"), nodeIDs.toStringList()},
                                                {QStringLiteral("year"), year.toInt()},
                                                {QStringLiteral("month"), month.toInt()}});
}

void SiteIntervalSearchPlugin::fill(const QString &uid, Cell &c)
{
    QVariantList rows;
    for (const auto &i : qAsConst(c.intervals))
        rows.append(QVariantMap{{QStringLiteral("idRole"), rows.size() + 1},
                                {QStringLiteral("startTimestampRole"), i.first},
                                {QStringLiteral("endTimestampRole"), i.second},
                                {QStringLiteral("endUtcTSRole"), i.second}});
    const QString error = refillAs(c.model, "interval", {{QStringLiteral("items"), rows}});
    if (!error.isEmpty())
        logError(QStringLiteral("IntervalSearchPlugin: intervals not filled: ") + error);
    emit timeLineIntervalsChanged(uid);
}

void SiteIntervalSearchPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (!ok)
        return;
    if (name == SiteProtocol::NeighbourRecording) {
        emit queryNeighborRecTimeResp(reply.value(QStringLiteral("locationID")).toString(),
                                      reply.value(QStringLiteral("uid")).toString(),
                                      reply.value(QStringLiteral("nextTime")).toLongLong(),
                                      reply.value(QStringLiteral("prevTime")).toLongLong());
        return;
    }
    if (name == SiteProtocol::RecordedDays) {
        emit queryRecDaysOfMonthResp(true, reply.value(QStringLiteral("reqKey")).toString(), QString(),
                                     reply.value(QStringLiteral("year")).toInt(),
                                     reply.value(QStringLiteral("month")).toInt(),
                                     reply.value(QStringLiteral("days")).toList());
        return;
    }
    if (name != SiteProtocol::Intervals)
        return;
    Cell *c = m_cells.answered(reply, QStringLiteral("nodeID"));
    if (!c)
        return;
    c->intervals.clear();
    for (const QVariant &v : reply.value(QStringLiteral("intervals")).toList()) {
        const QVariantMap i = v.toMap();
        c->intervals.append({i.value(QStringLiteral("start")).toLongLong(), i.value(QStringLiteral("end")).toLongLong()});
    }
    fill(reply.value(QStringLiteral("uid")).toString(), *c);
}

// ---- timeline events -----------------------------------------------------------------------------

QObject *SiteTimelineEventSearchPlugin::getEventResultModel(const QVariant &uid)
{
    return m_cells.cell(uid, this).model;
}

QObject *SiteTimelineEventSearchPlugin::getEventResultMergeModel(const QVariant &uid, const QVariant &filterModel)
{
    const QString key = uid.toString();
    Cell &c = m_cells.cell(uid, this);
    if (!c.merged)
        c.merged = makeModel(QVariantMap(), "mergedEvent", this);
    QObject *view = qvariant_cast<QObject *>(filterModel);
    QObject *source = qobject_cast<QAbstractItemModel *>(view) ? view : c.model;
    if (source != c.source || c.watching.isEmpty()) {
        unwatch(c);
        c.source = source;
        auto *rows = qobject_cast<QAbstractItemModel *>(source);
        if (rows) {
            const auto changed = [this, key] { mergeLater(key); };
            c.watching = {connect(rows, &QAbstractItemModel::modelReset, this, changed),
                          connect(rows, &QAbstractItemModel::rowsInserted, this, changed),
                          connect(rows, &QAbstractItemModel::rowsRemoved, this, changed),
                          connect(rows, &QAbstractItemModel::dataChanged, this, changed),
                          connect(rows, &QAbstractItemModel::layoutChanged, this, changed),
                          connect(rows, &QObject::destroyed, this, changed)};
        }
    }
    merge(c);
    return c.merged;
}

void SiteTimelineEventSearchPlugin::unwatch(Cell &c)
{
    for (const QMetaObject::Connection &w : qAsConst(c.watching))
        disconnect(w);
    c.watching.clear();
}

void SiteTimelineEventSearchPlugin::removeModel(const QVariant &uid)
{
    if (Cell *c = m_cells.find(uid.toString())) {
        unwatch(*c);
        delete c->merged;
    }
    m_cells.remove(uid.toString());
}

void SiteTimelineEventSearchPlugin::cleanEventResult(const QVariant &uid)
{
    if (Cell *c = m_cells.find(uid.toString()))
        fill(*c, QVariantList());
}

void SiteTimelineEventSearchPlugin::setTimelineFocusInfo(const QVariant &uid, const QVariant &locationID,
                                                         const QVariant &, const QVariant &)
{
    Cell &c = m_cells.cell(uid, this);
    if (m_cells.focus(c, locationID.toString()))
        fill(c, QVariantList()); // another camera's events come with the next window
}

void SiteTimelineEventSearchPlugin::setTimelineBoundary(const QVariant &uid, const QVariant &headTimestamp,
                                                        const QVariant &tailTimestamp,
                                                        const QVariant &millisecondPerPixel)
{
    Cell &c = m_cells.cell(uid, this);
    const double scale = millisecondPerPixel.toDouble();
    if (scale >= 0 && scale != c.msPerPixel) {
        c.msPerPixel = scale;
        mergeLater(uid.toString());
    }
    if (c.camera.isEmpty())
        return;
    request(SiteProtocol::Events, {{QStringLiteral("uid"), uid.toString()},
                                   {QStringLiteral("locationID"), c.camera},
                                   {QStringLiteral("start"), qMax<qint64>(0, headTimestamp.toLongLong())},
                                   {QStringLiteral("end"), qMax<qint64>(0, tailTimestamp.toLongLong())}});
}

void SiteTimelineEventSearchPlugin::fill(Cell &c, const QVariantList &events)
{
    QVariantList rows;
    for (const QVariant &v : events) {
        const QVariantMap e = v.toMap();
        rows.append(QVariantMap{{QStringLiteral("idRole"), rows.size() + 1},
                                {QStringLiteral("startTimestampRole"), e.value(QStringLiteral("start")).toLongLong()},
                                {QStringLiteral("endTimestampRole"), e.value(QStringLiteral("end")).toLongLong()},
                                {QStringLiteral("endUtcTSRole"), e.value(QStringLiteral("end")).toLongLong()},
                                {QStringLiteral("eventTypeRole"), e.value(QStringLiteral("type")).toInt()}});
    }
    const QString error = refillAs(c.model, "event", {{QStringLiteral("items"), rows}});
    if (!error.isEmpty())
        logError(QStringLiteral("TimelineEventSearchPlugin: events not filled: ") + error);
}

void SiteTimelineEventSearchPlugin::mergeLater(const QString &uid)
{
    Cell *c = m_cells.find(uid);
    if (!c || c->mergeDue || !c->merged)
        return;
    c->mergeDue = true;
    later(this, [this, uid] {
        if (Cell *at = m_cells.find(uid))
            merge(*at);
    });
}

void SiteTimelineEventSearchPlugin::merge(Cell &c)
{
    c.mergeDue = false;
    if (!c.merged)
        return;
    struct Source
    {
        qint64 start, end;
        int type;
    };
    QVector<Source> sources;
    if (auto *rows = qobject_cast<QAbstractItemModel *>(c.source.data())) {
        const QHash<int, QByteArray> names = rows->roleNames();
        const int startRole = names.key("startTimestampRole", -1), endRole = names.key("endTimestampRole", -1),
                  typeRole = names.key("eventTypeRole", -1);
        for (int r = 0; startRole >= 0 && endRole >= 0 && typeRole >= 0 && r < rows->rowCount(); ++r) {
            const QModelIndex at = rows->index(r, 0);
            const Source s{rows->data(at, startRole).toLongLong(), rows->data(at, endRole).toLongLong(),
                           rows->data(at, typeRole).toInt()};
            if (s.end >= s.start)
                sources.append(s);
        }
    }
    std::stable_sort(sources.begin(), sources.end(), [](const Source &a, const Source &b) { return a.start < b.start; });
    // Bars closer than a pixel of the timeline's scale would be drawn as one: they are one row.
    const qint64 gap = qint64(c.msPerPixel);
    QVariantList merged;
    QVariantMap row;
    QVariantList members;
    qint64 end = 0;
    const auto close = [&] {
        if (members.isEmpty())
            return;
        row.insert(QStringLiteral("endTimestampRole"), end);
        row.insert(QStringLiteral("endUtcTSRole"), end);
        row.insert(QStringLiteral("mergeItemListRole"), members);
        merged.append(row);
        members.clear();
    };
    for (const Source &s : qAsConst(sources)) {
        if (members.isEmpty() || s.start > end + gap) {
            close();
            row = QVariantMap{{QStringLiteral("idRole"), merged.size() + 1},
                              {QStringLiteral("startTimestampRole"), s.start},
                              {QStringLiteral("eventTypeRole"), s.type}};
            end = s.end;
        }
        end = qMax(end, s.end);
        members.append(QVariantMap{{QStringLiteral("eventTypeRole"), s.type},
                                   {QStringLiteral("startTimestampRole"), s.start},
                                   {QStringLiteral("endTimestampRole"), s.end}});
    }
    close();
    const QString error = refillAs(c.merged, "mergedEvent", {{QStringLiteral("items"), merged}});
    if (!error.isEmpty())
        logError(QStringLiteral("TimelineEventSearchPlugin: merged events not filled: ") + error);
}

void SiteTimelineEventSearchPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (!ok || name != SiteProtocol::Events)
        return;
    Cell *c = m_cells.answered(reply, QStringLiteral("locationID"));
    if (!c)
        return;
    const QString error = reply.value(QStringLiteral("error")).toString();
    if (!error.isEmpty()) {
        logError(QStringLiteral("TimelineEventSearchPlugin: events refused: ") + error);
        return;
    }
    fill(*c, reply.value(QStringLiteral("events")).toList());
}

// ---- bookmarks -----------------------------------------------------------------------------------

QObject *SiteBookmarkPlugin::getBookmarkModelForTimeline(const QVariant &uid)
{
    return m_cells.cell(uid, this).model;
}

void SiteBookmarkPlugin::removeTimelineModel(const QVariant &uid)
{
    m_cells.remove(uid.toString());
}

void SiteBookmarkPlugin::clearTimelineModel(const QVariant &uid)
{
    if (Cell *c = m_cells.find(uid.toString()))
        fill(*c, QVariantList());
}

void SiteBookmarkPlugin::setTimelineFocusInfo(const QVariant &locationID, const QVariant &, const QVariant &uid)
{
    Cell &c = m_cells.cell(uid, this);
    if (m_cells.focus(c, locationID.toString()))
        fill(c, QVariantList()); // another camera's bookmarks come with the next window
}

void SiteBookmarkPlugin::setTimelineBoundary(const QVariant &headTimestamp, const QVariant &tailTimestamp,
                                             const QVariant &uid)
{
    Cell &c = m_cells.cell(uid, this);
    c.head = qMax<qint64>(0, headTimestamp.toLongLong());
    c.tail = qMax<qint64>(0, tailTimestamp.toLongLong());
    ask(uid.toString(), c);
}

void SiteBookmarkPlugin::ask(const QString &uid, const Cell &c)
{
    if (c.camera.isEmpty() || c.tail <= 0)
        return;
    request(SiteProtocol::Bookmarks, {{QStringLiteral("uid"), uid},
                                      {QStringLiteral("locationID"), c.camera},
                                      {QStringLiteral("start"), c.head},
                                      {QStringLiteral("end"), c.tail}});
}

namespace {
// The model records of the server's bookmarks (the "bookmark" kind). The site's bookmarks are on
// the server's own cameras: no relay path.
QVariantList bookmarkRecords(const QVariantList &bookmarks)
{
    QVariantList rows;
    for (const QVariant &v : bookmarks) {
        const QVariantMap b = v.toMap();
        const QString id = b.value(QStringLiteral("id")).toString();
        rows.append(QVariantMap{{QStringLiteral("idRole"), id},
                                {QStringLiteral("bookmarkIDRole"), id},
                                {QStringLiteral("nameRole"), b.value(QStringLiteral("name")).toString()},
                                {QStringLiteral("startTimestampRole"), b.value(QStringLiteral("start")).toLongLong()},
                                {QStringLiteral("endTimestampRole"), b.value(QStringLiteral("end")).toLongLong()},
                                {QStringLiteral("endUtcTSRole"), b.value(QStringLiteral("end")).toLongLong()},
                                {QStringLiteral("cameraIDRole"), b.value(QStringLiteral("cameraID")).toString()},
                                {QStringLiteral("cameraNameRole"), b.value(QStringLiteral("cameraName")).toString()},
                                {QStringLiteral("locationIDRole"), b.value(QStringLiteral("locationID")).toString()},
                                {QStringLiteral("relayPathRole"), QString()},
                                {QStringLiteral("creatorRole"), b.value(QStringLiteral("creator")).toString()},
                                {QStringLiteral("descRole"), b.value(QStringLiteral("description")).toString()}});
    }
    return rows;
}
} // namespace

void SiteBookmarkPlugin::fill(Cell &c, const QVariantList &bookmarks)
{
    const QString error = refillAs(c.model, "bookmark", {{QStringLiteral("items"), bookmarkRecords(bookmarks)}});
    if (!error.isEmpty())
        logError(QStringLiteral("BookmarkPlugin: bookmarks not filled: ") + error);
}

QObject *SiteBookmarkPlugin::getBookmarkModelForRecent()
{
    return listModel(&m_recent, "bookmark", this);
}

bool SiteBookmarkPlugin::queryBookmarkForRecent(const QVariant &locationID, const QVariant &, const QVariant &count)
{
    if (!request(SiteProtocol::RecentBookmarks, {{QStringLiteral("locationID"), locationID.toString()},
                                                 {QStringLiteral("count"), count.toInt()}})) {
        later(this, [this] { emit queryBookmarkForRecentResponsed(false); });
        return false;
    }
    return true;
}

bool SiteBookmarkPlugin::addBookmarks(const QVariant &records, const QVariant &startTimestamp,
                                      const QVariant &endTimestamp, const QVariant &text1, const QVariant &,
                                      const QVariant &text2)
{
    QVariantList asked, sent;
    for (const QVariant &r : records.toList()) {
        const QVariantMap record = r.toMap();
        asked.append(record.value(QStringLiteral("CameraID")).toString());
        sent.append(QVariantMap{{QStringLiteral("CameraID"), record.value(QStringLiteral("CameraID")).toString()},
                                {QStringLiteral("LocationID"), record.value(QStringLiteral("LocationID")).toString()}});
    }
    if (!request(SiteProtocol::BookmarkChange, {{QStringLiteral("op"), QStringLiteral("add")},
                                                {QStringLiteral("records"), sent},
                                                {QStringLiteral("start"), startTimestamp.toLongLong()},
                                                {QStringLiteral("end"), endTimestamp.toLongLong()},
                                                {QStringLiteral("name"), text(text1)},
                                                {QStringLiteral("description"), text(text2)}})) {
        later(this, [this, asked] { emit addBookmarksResponsed(asked); });
        return false;
    }
    m_changes.append({QStringLiteral("add"), asked, false});
    return true;
}

bool SiteBookmarkPlugin::deleteBookmark(const QVariant &bookmarkID, const QVariant &)
{
    const QVariantList ids{bookmarkID.toString()};
    if (!request(SiteProtocol::BookmarkChange, {{QStringLiteral("op"), QStringLiteral("delete")}, {QStringLiteral("ids"), ids}})) {
        later(this, [this] { emit deleteBookmarkResponsed(false); });
        return false;
    }
    m_changes.append({QStringLiteral("delete"), ids, true});
    return true;
}

bool SiteBookmarkPlugin::deleteBookmarks(const QVariant &bookmarks)
{
    QVariantList ids;
    for (const QVariant &b : bookmarks.toList())
        ids.append(b.toMap().value(QStringLiteral("BookmarkID")).toString());
    if (!request(SiteProtocol::BookmarkChange, {{QStringLiteral("op"), QStringLiteral("delete")}, {QStringLiteral("ids"), ids}})) {
        later(this, [this, ids] { emit deleteBookmarksResponsed(ids); });
        return false;
    }
    m_changes.append({QStringLiteral("delete"), ids, false});
    return true;
}

QObject *SiteBookmarkPlugin::getAllBookmarksModel()
{
    return listModel(&m_all, "bookmark", this);
}

bool SiteBookmarkPlugin::queryAllBookmarks()
{
    if (!request(SiteProtocol::AllBookmarks)) {
        later(this, [this] { emit queryAllBookmarksResponsed(false); });
        return false;
    }
    return true;
}

void SiteBookmarkPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::AllBookmarks) {
        bool done = false;
        if (ok) {
            const QTimeZone zone = zoneOf(reply);
            QVariantList rows = bookmarkRecords(reply.value(QStringLiteral("bookmarks")).toList());
            for (QVariant &r : rows) {
                QVariantMap row = r.toMap();
                const qint64 startMs = row.value(QStringLiteral("startTimestampRole")).toLongLong();
                const QDateTime start = QDateTime::fromMSecsSinceEpoch(startMs, zone);
                row.insert(QStringLiteral("dispDateTimeRole"), serverTimeText(startMs, zone));
                row.insert(QStringLiteral("dispDateRole"), start.toString(QStringLiteral("yyyy/MM/dd")));
                r = row;
            }
            const QString error = refillAs(listModel(&m_all, "bookmark", this), "bookmark", {{QStringLiteral("items"), rows}});
            if (!error.isEmpty())
                logError(QStringLiteral("BookmarkPlugin: all bookmarks not filled: ") + error);
            done = error.isEmpty();
        }
        emit queryAllBookmarksResponsed(done);
        return;
    }
    if (name == SiteProtocol::RecentBookmarks) {
        const QString error = ok ? reply.value(QStringLiteral("error")).toString() : QString();
        if (!error.isEmpty())
            logError(QStringLiteral("BookmarkPlugin: latest bookmarks refused: ") + error);
        const bool success = ok && error.isEmpty();
        if (success) {
            const QString filled = refillAs(listModel(&m_recent, "bookmark", this), "bookmark",
                                            {{QStringLiteral("items"), bookmarkRecords(reply.value(QStringLiteral("bookmarks")).toList())}});
            if (!filled.isEmpty())
                logError(QStringLiteral("BookmarkPlugin: latest bookmarks not filled: ") + filled);
        }
        emit queryBookmarkForRecentResponsed(success);
        return;
    }
    if (name == SiteProtocol::Bookmarks) {
        Cell *c = ok ? m_cells.answered(reply, QStringLiteral("locationID")) : nullptr;
        if (!c)
            return;
        const QString error = reply.value(QStringLiteral("error")).toString();
        if (!error.isEmpty())
            logError(QStringLiteral("BookmarkPlugin: bookmarks refused: ") + error);
        else
            fill(*c, reply.value(QStringLiteral("bookmarks")).toList());
        return;
    }
    if (name != SiteProtocol::BookmarkChange || m_changes.isEmpty())
        return;
    // A failed request is answered for everything it asked.
    const Change change = m_changes.takeFirst();
    const QVariantList failed = ok ? reply.value(QStringLiteral("failed")).toList() : change.asked;
    if (ok && !reply.value(QStringLiteral("error")).toString().isEmpty())
        logError(QStringLiteral("BookmarkPlugin: change refused: ") + reply.value(QStringLiteral("error")).toString());
    if (change.op == QLatin1String("add"))
        emit addBookmarksResponsed(failed);
    else if (change.single)
        emit deleteBookmarkResponsed(failed.isEmpty());
    else
        emit deleteBookmarksResponsed(failed);
    for (auto it = m_cells.all().cbegin(); it != m_cells.all().cend(); ++it)
        ask(it.key(), *it);
}

// ---- export --------------------------------------------------------------------------------------

struct SiteExportMediaPlugin::Task
{
    QString id;
    qint64 start = 0, end = 0;
    QVariantList cameras;
    int status = Standby;
    int camera = 0;             // the camera being fetched
    double cameraShare = 0;     // progress of that camera's clip, 0-1
    QString folder;             // the export folder the task writes into
    QString baseName;
    QString span; // "_<start>-<end>", the clips' names after the camera's
    QPointer<QNetworkReply> reply;
    std::unique_ptr<QFile> file; // the clip being written, under its part name
    QString target;             // the name it gets once whole
};

SiteExportMediaPlugin::SiteExportMediaPlugin() = default;

SiteExportMediaPlugin::~SiteExportMediaPlugin()
{
    for (Task *t : qAsConst(m_tasks)) {
        stop(*t);
        delete t;
    }
}

bool SiteExportMediaPlugin::onInit(QQmlContext *context)
{
    m_context = context;
    return true;
}

void SiteExportMediaPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::ServerInfo && ok)
        m_server = reply;
}

QObject *SiteExportMediaPlugin::getTaskModel()
{
    return listModel(&m_model, "exportTask", this);
}

bool SiteExportMediaPlugin::fileNameAllowed(const QString &name)
{
    if (name.trimmed().isEmpty() || name.size() > 200 || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\\')) || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

QString SiteExportMediaPlugin::exportPath(const QString &locationId, const QString &relayPath, qint64 start, qint64 end)
{
    // Location Loc<n> is the media server's location n - 1.
    bool numbered = false;
    const int n = locationId.startsWith(QLatin1String("Loc")) ? locationId.mid(3).toInt(&numbered) : 0;
    if (!numbered || n < 1 || locationId.mid(3) != QString::number(n))
        return QString();
    return QStringLiteral("/Media/Export?location=%1&relay=%2&start=%3&end=%4")
        .arg(n - 1)
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(relayPath, "/")))
        .arg(start)
        .arg(end);
}

bool SiteExportMediaPlugin::exportMedia(const QVariant &startTimestamp, const QVariant &endTimestamp, const QVariant &,
                                        const QVariant &cameras, const QVariant &)
{
    const QVariantList list = cameras.toList();
    if (m_tasks.size() >= kMaxTasks || list.isEmpty())
        return false;
    auto *t = new Task;
    t->id = QString::number(++m_lastId);
    // Whole milliseconds, cut down: the views hand over times with fractions.
    const qint64 a = qint64(std::floor(startTimestamp.toDouble())), b = qint64(std::floor(endTimestamp.toDouble()));
    t->start = qMin(a, b);
    t->end = qMax(a, b);
    t->cameras = list;
    const QString first = list.first().toMap().value(QStringLiteral("cameraName")).toString();
    // The times as the server's clock shows them.
    const QTimeZone zone = zoneOf(m_server);
    const auto local = [&zone](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, zone); };
    t->span = QStringLiteral("_%1-%2").arg(local(t->start).toString(QStringLiteral("yyyyMMdd_HHmmss")),
                                           local(t->end).toString(QStringLiteral("yyyyMMdd_HHmmss")));
    t->baseName = first + t->span;
    if (list.size() > 1)
        t->baseName += QStringLiteral(" +%1").arg(list.size() - 1);
    m_tasks.append(t);
    IKRVNTreeModel *model = listModel(&m_model, "exportTask", this);
    model->AppendItem(new FixtureRecordItem(QVariantMap{{QStringLiteral("idRole"), t->id},
                                                        {QStringLiteral("baseNameRole"), t->baseName},
                                                        {QStringLiteral("statusRole"), int(Standby)},
                                                        {QStringLiteral("progressRole"), 0},
                                                        {QStringLiteral("errTypeRole"), int(NoError)},
                                                        {QStringLiteral("exportPathRole"), QString()}},
                                            ModelFixtureBuilder::rolesOf(QStringLiteral("exportTask"))));
    update();
    later(this, [this] { runNext(); });
    return true;
}

SiteExportMediaPlugin::Task *SiteExportMediaPlugin::find(const QString &id)
{
    for (Task *t : qAsConst(m_tasks))
        if (t->id == id)
            return t;
    return nullptr;
}

void SiteExportMediaPlugin::set(const Task &task, const char *role, const QVariant &value)
{
    if (KRVNTreeItem *item = m_model ? m_model->FindItem(task.id, false) : nullptr)
        item->setData(QLatin1String(role), value);
}

void SiteExportMediaPlugin::update()
{
    double sum = 0;
    bool waiting = false, failed = false, finished = false;
    for (const Task *t : qAsConst(m_tasks)) {
        const double share = t->cameras.isEmpty() ? 0 : (t->camera + t->cameraShare) / t->cameras.size();
        sum += t->status == Finished ? 100 : 100 * share;
        waiting = waiting || t->status == Standby || t->status == Running;
        failed = failed || t->status == Failed;
        finished = finished || t->status == Finished;
    }
    const double progress = m_tasks.isEmpty() ? 0 : sum / m_tasks.size();
    const int status = waiting ? Running : failed ? Failed : finished ? Finished : Standby;
    if (!qFuzzyCompare(progress + 1, m_progress + 1)) {
        m_progress = progress;
        emit progressChanged();
    }
    if (status != m_status) {
        m_status = status;
        emit taskStatusChanged();
    }
}

void SiteExportMediaPlugin::runNext()
{
    for (const Task *t : qAsConst(m_tasks))
        if (t->status == Running)
            return;
    for (Task *t : qAsConst(m_tasks)) {
        if (t->status != Standby)
            continue;
        t->status = Running;
        t->camera = 0;
        t->cameraShare = 0;
        set(*t, "statusRole", int(Running));
        set(*t, "errTypeRole", int(NoError));
        QObject *settings = m_context ? m_context->contextProperty(QStringLiteral("ClientSettingsPlugin")).value<QObject *>()
                                      : nullptr;
        const QString folder = settings ? settings->property("exportPath").toString() : QString();
        const QFileInfo info(folder);
        if (folder.isEmpty() || !info.isAbsolute() || !info.isDir() || !info.isWritable())
            return fail(*t, Io, QStringLiteral("the export folder \"%1\" is no writable folder").arg(folder));
        t->folder = QDir::cleanPath(info.absoluteFilePath());
        set(*t, "exportPathRole", t->folder);
        update();
        fetch(*t);
        return;
    }
}

void SiteExportMediaPlugin::fetch(Task &task)
{
    if (task.camera >= task.cameras.size()) {
        task.status = Finished;
        task.cameraShare = 0;
        set(task, "statusRole", int(Finished));
        set(task, "progressRole", 100);
        update();
        later(this, [this] { runNext(); });
        return;
    }
    const QVariantMap camera = task.cameras[task.camera].toMap();
    const QString name = camera.value(QStringLiteral("cameraName")).toString();
    if (!fileNameAllowed(name))
        return fail(task, Unknown, QStringLiteral("camera name \"%1\" cannot name a clip").arg(name.left(80)));
    const QString path = exportPath(camera.value(QStringLiteral("locationId")).toString(),
                                    camera.value(QStringLiteral("relayPath")).toString(), task.start, task.end);
    if (path.isEmpty())
        return fail(task, Unknown, QStringLiteral("no recording location for camera \"%1\"").arg(name.left(80)));
    // The stand-in fetches from media servers on this machine only, in clear as the video items do.
    const QString host = m_server.value(QStringLiteral("address")).toString();
    const int port = m_server.value(QStringLiteral("httpPort")).toInt();
    if (host.isEmpty() || !QHostAddress(host).isLoopback() || port <= 0 || port > 65535)
        return fail(task, Connection, QStringLiteral("no media server on this machine"));
    const QString stem = name + task.span;
    // The part name is the task's own; an existing file of that name (or a link) is not written through.
    task.file = std::make_unique<QFile>(QStringLiteral("%1/.%2.part").arg(task.folder, stem));
    if (!task.file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        const QString why = task.file->errorString();
        task.file.reset();
        return fail(task, Io, QStringLiteral("%1: %2").arg(stem, why));
    }
    task.target = QStringLiteral("%1/%2.ts").arg(task.folder, stem);
    QObject *framework = m_context ? m_context->contextProperty(QStringLiteral("framework")).value<QObject *>() : nullptr;
    QNetworkRequest r(QUrl(QStringLiteral("http://%1:%2%3").arg(host).arg(port).arg(path)));
    const QByteArray user = framework ? framework->property("username").toString().toUtf8() : QByteArray();
    const QByteArray password = framework ? framework->property("password").toString().toUtf8() : QByteArray();
    r.setRawHeader("Authorization", "Basic " + (user + ':' + password).toBase64());
    if (framework && framework->property("authType").toString() == QLatin1String("ad"))
        r.setRawHeader("X-Auth-Kind", "ad");
    r.setTransferTimeout(30000);
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkReply *reply = m_network->get(r);
    task.reply = reply;
    const QString id = task.id;
    connect(reply, &QNetworkReply::readyRead, this, [this, id, reply] {
        Task *t = find(id);
        if (!t || t->reply != reply || !t->file)
            return;
        const QByteArray data = reply->readAll();
        if (t->file->write(data) != data.size()) {
            const QString why = t->file->errorString();
            stop(*t);
            fail(*t, Io, why);
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, id, reply](qint64 received, qint64 total) {
        Task *t = find(id);
        if (!t || t->reply != reply || total <= 0)
            return;
        t->cameraShare = double(received) / double(total);
        set(*t, "progressRole", qMin(99, int(100 * (t->camera + t->cameraShare) / t->cameras.size())));
        update();
    });
    connect(reply, &QNetworkReply::finished, this, [this, id, reply] {
        reply->deleteLater();
        Task *t = find(id);
        if (!t || t->reply != reply)
            return;
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || code != 200) {
            const QString why = QStringLiteral("%1 %2").arg(code).arg(QString::fromUtf8(reply->readAll()).trimmed().left(200));
            stop(*t);
            const int type = code == 401 ? Authentication : code == 0 ? Connection : code == 404 ? Unknown : Io;
            return fail(*t, type, code == 0 ? reply->errorString() : why);
        }
        if (t->file) {
            t->file->write(reply->readAll());
            const bool flushed = t->file->flush() && t->file->error() == QFileDevice::NoError;
            t->file->close();
            // The clip keeps a free name: " (2)" and on when the name is taken.
            QString target = t->target;
            for (int n = 2; flushed && QFileInfo::exists(target) && n < 1000; ++n)
                target = t->target.left(t->target.size() - 3) + QStringLiteral(" (%1).ts").arg(n);
            if (!flushed || !t->file->rename(target)) {
                const QString why = t->file->errorString();
                stop(*t);
                return fail(*t, Io, why);
            }
            logInfo(QStringLiteral("ExportMediaPlugin: task %1 wrote %2").arg(t->id, target));
            t->file.reset();
        }
        t->reply = nullptr;
        ++t->camera;
        t->cameraShare = 0;
        fetch(*t);
    });
}

void SiteExportMediaPlugin::stop(Task &task)
{
    if (task.reply) {
        QNetworkReply *reply = task.reply;
        task.reply = nullptr;
        reply->abort();
    }
    if (task.file) {
        task.file->close();
        task.file->remove();
        task.file.reset();
    }
}

void SiteExportMediaPlugin::fail(Task &task, int errType, const QString &why)
{
    logError(QStringLiteral("ExportMediaPlugin: task %1: %2").arg(task.id, why));
    task.status = Failed;
    set(task, "statusRole", int(Failed));
    set(task, "errTypeRole", errType);
    update();
    later(this, [this] { runNext(); });
}

void SiteExportMediaPlugin::cancelTask(const QVariant &taskID)
{
    Task *t = find(taskID.toString());
    if (!t || (t->status != Standby && t->status != Running))
        return;
    stop(*t);
    m_tasks.removeOne(t);
    if (m_model)
        m_model->RemoveOne(t->id);
    delete t;
    update();
    later(this, [this] { runNext(); });
}

void SiteExportMediaPlugin::retryTask(const QVariant &taskID)
{
    Task *t = find(taskID.toString());
    if (!t || t->status != Failed)
        return;
    t->status = Standby;
    t->camera = 0;
    t->cameraShare = 0;
    set(*t, "statusRole", int(Standby));
    set(*t, "progressRole", 0);
    set(*t, "errTypeRole", int(NoError));
    update();
    later(this, [this] { runNext(); });
}

void SiteExportMediaPlugin::clearAllTasks()
{
    for (Task *t : qAsConst(m_tasks)) {
        stop(*t);
        delete t;
    }
    m_tasks.clear();
    if (m_model)
        m_model->RemoveAll();
    update();
}

// ---- device search -------------------------------------------------------------------------------

QObject *SiteDeviceSearchPlugin::getCameraModel()
{
    return listModel(&m_found, "foundCamera", this);
}

QObject *SiteDeviceSearchPlugin::getCameraSortFilterModel()
{
    if (!m_view)
        m_view = FoundCameraFilterModel::over(getCameraModel(), this);
    return m_view;
}

bool SiteDeviceSearchPlugin::authorize(const QVariant &id, const QVariant &user, const QVariant &password)
{
    const QString device = id.toString();
    if (!request(SiteProtocol::AuthorizeDevice, {{QStringLiteral("id"), device},
                                                 {QStringLiteral("user"), user.toString()},
                                                 {QStringLiteral("password"), password.toString()}}))
        return false;
    m_authorizing.append(device);
    return true;
}

void SiteDeviceSearchPlugin::moveToTopOfModel(const QVariant &host, const QVariant &port)
{
    IKRVNTreeModel *model = listModel(&m_found, "foundCamera", this);
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->FindItemValue(row, QStringLiteral("ipRole")).toString() == host.toString()
            && model->FindItemValue(row, QStringLiteral("portRole")).toInt() == port.toInt()) {
            if (row > 0)
                model->MoveRow(row, 0);
            return;
        }
    }
}

bool SiteDeviceSearchPlugin::addDevice(const QVariant &hostName, const QVariant &, const QVariant &host,
                                       const QVariant &port, const QVariant &modelName, const QVariant &brand,
                                       const QVariant &mac, const QVariant &url, const QVariant &,
                                       const QVariant &useSSL, const QVariant &streamingProtocol)
{
    return request(SiteProtocol::AddDevice,
                   {{QStringLiteral("hostName"), hostName.toString()}, {QStringLiteral("host"), host.toString()},
                    {QStringLiteral("port"), port.toInt()}, {QStringLiteral("modelName"), modelName.toString()},
                    {QStringLiteral("brand"), brand.toInt()}, {QStringLiteral("mac"), mac.toString()},
                    {QStringLiteral("url"), url.toString()}, {QStringLiteral("useSSL"), useSSL.toBool()},
                    {QStringLiteral("streamingProtocol"), streamingProtocol.toString()}});
}

void SiteDeviceSearchPlugin::refill(const QVariant &devices)
{
    refillList(&m_found, "foundCamera", this, devices, [](const QString &e) {
        logError(QStringLiteral("DeviceSearchPlugin: found devices not filled: ") + e);
    });
}

void SiteDeviceSearchPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::FoundDevices) {
        if (ok)
            refill(reply.value(QStringLiteral("devices")));
        emit searchDevicesResp(true);
    } else if (name == SiteProtocol::AuthorizeDevice && !m_authorizing.isEmpty()) {
        const QString id = m_authorizing.takeFirst();
        if (ok && reply.value(QStringLiteral("found")).toBool())
            refill(reply.value(QStringLiteral("devices")));
        else
            logError(QStringLiteral("DeviceSearchPlugin: device %1 not authorised: %2")
                         .arg(id, ok ? QStringLiteral("unknown to the server") : QStringLiteral("no answer")));
        emit deviceAuthorized(id);
    } else if (name == SiteProtocol::AddDevice) {
        const QString id = reply.value(QStringLiteral("id")).toString();
        if (!ok || id.isEmpty()) {
            logError(QStringLiteral("DeviceSearchPlugin: device not added: ")
                     + (ok ? QStringLiteral("the server refused its address or port") : QStringLiteral("no answer")));
            return;
        }
        refill(reply.value(QStringLiteral("devices")));
        emit addDeviceResp(id);
    }
}

QObject *SiteSystemMonitorPlugin::getSystemErrorSortFilterModel(QObject *owner)
{
    auto *filter = new SystemErrorFilterModel(listModel(&m_errors, "systemError", this), owner ? owner : this);
    QQmlEngine::setObjectOwnership(filter, QQmlEngine::CppOwnership);
    return filter;
}

QObject *SiteSystemMonitorPlugin::getSystemResourceModel()
{
    return listModel(&m_resources, "systemResource", this);
}

bool SiteSystemMonitorPlugin::checkSupportSystemMonitor(const QString &stationID)
{
    return request(SiteProtocol::SystemMonitor, {{QStringLiteral("stationID"), stationID}});
}

void SiteSystemMonitorPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name != SiteProtocol::SystemMonitor || !ok)
        return;
    auto failed = [](const QString &e) { logError(QStringLiteral("SystemMonitorPlugin: rows not filled: ") + e); };
    const QVariantList errors = reply.value(QStringLiteral("errors")).toList();
    const QVariantList resources = reply.value(QStringLiteral("resources")).toList();
    refillList(&m_errors, "systemError", this, errors, failed);
    refillList(&m_resources, "systemResource", this, resources, failed);
    // Errors per station, in the order the stations first appear.
    QStringList order;
    QHash<QString, int> counts;
    for (const QVariant &e : errors) {
        const QString station = e.toMap().value(QStringLiteral("stationIDRole")).toString();
        if (!counts.contains(station))
            order.append(station);
        ++counts[station];
    }
    QVariantList list;
    for (const QString &station : qAsConst(order))
        list.append(QVariantMap{{QStringLiteral("stationID"), station}, {QStringLiteral("errorNumber"), counts.value(station)}});
    setStationErrorList(list);
    const QString station = reply.value(QStringLiteral("stationID")).toString();
    const bool supported = reply.value(QStringLiteral("supported")).toBool();
    emit isSupportSystemMonitor(station, supported);
    if (!supported || station != focusStationResource())
        return;
    // The current values: the last of each row's usage list.
    QVariant cpu = 0, memory = 0;
    QVariantList network;
    for (const QVariant &r : resources) {
        const QVariantMap row = r.toMap();
        const QVariantList usage = row.value(QStringLiteral("usageListRole")).toList();
        const QVariant last = usage.isEmpty() ? QVariant(0) : usage.last();
        switch (row.value(QStringLiteral("typeRole")).toInt()) {
        case 0: cpu = last; break;
        case 1: memory = last; break;
        default: network.append(last); break;
        }
    }
    emit systemResourceChanged(cpu, memory, network);
}

// ---- event search --------------------------------------------------------------------------------

namespace {
// A search's start or end as the server takes it: a date as UTC milliseconds, anything else as it
// came (the server refuses what is no time).
QVariant searchTime(const QVariant &v)
{
    if (v.userType() == QMetaType::QDateTime)
        return v.toDateTime().toMSecsSinceEpoch();
    if (v.userType() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0)).toMSecsSinceEpoch();
    return v;
}

// One field of a comma-separated file: quoted when it holds a comma, a quote or a line break.
QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Writes `lines` (the header first, each a list of plain fields) as a new comma-separated file
// "<name>.csv" in the folder, or "<name> (n).csv" when that is taken (SiteEventSearchPlugin::csvPath):
// whatever stands under a name is never replaced. False (and why) when the folder or name may not
// be written, or not all of it was: nothing is left behind then.
bool writeCsv(const QString &folder, const QString &name, const QVector<QStringList> &lines, QString *why)
{
    const QString path = SiteEventSearchPlugin::csvPath(folder, name, why);
    if (path.isEmpty())
        return false;
    QString text;
    for (const QStringList &fields : lines) {
        QStringList quoted;
        for (const QString &f : fields)
            quoted.append(csvField(f));
        text += quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    const QByteArray bytes = text.toUtf8();
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && file.write(bytes) == bytes.size() && file.flush())
        return true;
    *why = QStringLiteral("\"%1\" not written: %2").arg(path, file.errorString());
    if (file.isOpen()) {
        file.close();
        file.remove();
    }
    return false;
}
} // namespace

IKRVNTreeModel *SiteEventSearchPlugin::results()
{
    return listModel(&m_results, "searchEvent", this);
}

QObject *SiteEventSearchPlugin::getPageModel(QObject *owner)
{
    auto *page = new SitePageModel(results(), owner ? owner : this);
    QQmlEngine::setObjectOwnership(page, QQmlEngine::CppOwnership);
    return page;
}

void SiteEventSearchPlugin::finishLater()
{
    later(this, [this] { emit queryEventFinished(); });
}

bool SiteEventSearchPlugin::queryEvent(const QVariant &stationIdList, const QVariant &start, const QVariant &end,
                                       const QVariant &eventTypeIdList, const QVariant &rules)
{
    return startSearch(SiteProtocol::EventSearch, stationIdList, start, end, eventTypeIdList, rules);
}

bool SiteEventSearchPlugin::queryTrendMicroEvent(const QVariant &stationIdList, const QVariant &start, const QVariant &end,
                                                 const QVariant &eventTypeIdList, const QVariant &rules)
{
    return startSearch(SiteProtocol::SecurityEventSearch, stationIdList, start, end, eventTypeIdList, rules);
}

bool SiteEventSearchPlugin::startSearch(const QString &requestName, const QVariant &stationIdList, const QVariant &start,
                                        const QVariant &end, const QVariant &eventTypeIdList, const QVariant &rules)
{
    m_searchId = ++m_lastSearchId;
    const QVariantMap payload{{QStringLiteral("searchID"), m_searchId},
                              {QStringLiteral("devices"), stationIdList.toList()},
                              {QStringLiteral("start"), searchTime(start)},
                              {QStringLiteral("end"), searchTime(end)},
                              {QStringLiteral("types"), eventTypeIdList.toList()},
                              {QStringLiteral("rules"), rules.isValid() && !rules.isNull() ? rules : QVariantList()}};
    refillAs(results(), "searchEvent", {{QStringLiteral("items"), QVariantList()}});
    if (!request(requestName, payload)) {
        m_searchId = 0;
        finishLater();
        return false;
    }
    return true;
}

void SiteEventSearchPlugin::clearModel()
{
    m_searchId = 0;
    refillAs(results(), "searchEvent", {{QStringLiteral("items"), QVariantList()}});
}

void SiteEventSearchPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if ((name != SiteProtocol::EventSearch && name != SiteProtocol::SecurityEventSearch) || m_searchId == 0)
        return;
    // The link answers in order: a failed request is the oldest one asked, an answer names its search.
    if (ok && reply.value(QStringLiteral("searchID")).toInt() != m_searchId)
        return;
    m_searchId = 0;
    const QString error = ok ? reply.value(QStringLiteral("error")).toString() : QString();
    if (!error.isEmpty())
        logError(QStringLiteral("EventSearchPlugin: search refused: ") + error);
    QVariantList rows;
    for (const QVariant &v : reply.value(QStringLiteral("events")).toList()) {
        const QVariantMap e = v.toMap();
        QVariantMap row;
        for (const char *key : {"stationName", "deviceName", "eventType", "time", "description", "deviceID",
                                "messageType", "seqNum", "ruleId", "peerIPAddress", "deviceIPAddress",
                                "originatorIPAddress", "direction", "deviceRole", "domainPeerAndPortPath",
                                "peerIPAndServerPort"})
            if (e.contains(QLatin1String(key)))
                row.insert(QLatin1String(key), e.value(QLatin1String(key)).toString());
        row.insert(QStringLiteral("timestamp"), e.value(QStringLiteral("timestamp")).toLongLong());
        rows.append(row);
    }
    const QString filled = refillAs(results(), "searchEvent", {{QStringLiteral("items"), rows}});
    if (!filled.isEmpty())
        logError(QStringLiteral("EventSearchPlugin: results not filled: ") + filled);
    if (reply.value(QStringLiteral("truncated")).toBool())
        logInfo(QStringLiteral("EventSearchPlugin: the search found more events than it lists"));
    emit queryEventFinished();
}

QString SiteEventSearchPlugin::csvPath(const QString &folder, const QString &name, QString *why)
{
    const QFileInfo dir(folder);
    if (folder.isEmpty() || !dir.isAbsolute() || !dir.isDir()) {
        *why = QStringLiteral("the export folder \"%1\" is no existing absolute folder").arg(folder.left(200));
        return QString();
    }
    const bool control = std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x20; });
    if (name.isEmpty() || name.size() > 200 || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name == QLatin1String(".") || name == QLatin1String("..") || control) {
        *why = QStringLiteral("\"%1\" cannot name a file").arg(name.left(200));
        return QString();
    }
    const QDir into(dir.absoluteFilePath());
    for (int n = 1; n <= 1000; ++n) {
        const QString file = into.filePath(n == 1 ? name + QStringLiteral(".csv") : QStringLiteral("%1 (%2).csv").arg(name).arg(n));
        if (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink())
            return file;
    }
    *why = QStringLiteral("every name of \"%1\" is taken").arg(name.left(200));
    return QString();
}

bool SiteEventSearchPlugin::exportToCsv(const QVariant &folder, const QVariant &roles, const QVariant &name,
                                        const QVariant &extra)
{
    QString why;
    csvPath(folder.toString(), name.toString(), &why); // a folder or name it may not write comes first
    IKRVNTreeModel *rows = results();
    const QHash<int, QByteArray> names = rows ? rows->roleNames() : QHash<int, QByteArray>();
    QVector<int> columns;
    QStringList header;
    for (const QVariant &r : roles.toList()) {
        bool number = false;
        const int asNumber = r.toInt(&number);
        const int role = r.userType() == QMetaType::QString ? names.key(r.toString().toUtf8(), -1)
                                                            : (number && names.contains(asNumber) ? asNumber : -1);
        if (role < 0 && why.isEmpty())
            why = QStringLiteral("\"%1\" is no role of the results").arg(r.toString().left(40));
        columns.append(role);
        header.append(QString::fromUtf8(names.value(role)));
    }
    if (why.isEmpty() && columns.isEmpty())
        why = QStringLiteral("no columns asked for");
    bool written = false;
    if (why.isEmpty()) {
        QVector<QStringList> lines{header};
        for (int r = 0; rows && r < rows->rowCount(); ++r) {
            QStringList fields;
            for (int role : qAsConst(columns))
                fields.append(rows->data(rows->index(r, 0), role).toString());
            lines.append(fields);
        }
        if (!extra.toList().isEmpty()) {
            QStringList fields;
            for (const QVariant &e : extra.toList())
                fields.append(e.toString());
            lines.append(fields);
        }
        written = writeCsv(folder.toString(), name.toString(), lines, &why);
    }
    if (!why.isEmpty())
        logError(QStringLiteral("EventSearchPlugin: export refused: ") + why);
    later(this, [this, written] { emit exportFinished(written); });
    return written;
}


// ---- camera control ------------------------------------------------------------------------------

namespace {
// A sub-station's camera is named on the site by its relay path and its id.
QString ptzNode(const QString &camID, const QString &relayPath)
{
    return relayPath.isEmpty() ? camID : relayPath + QLatin1Char('/') + camID;
}
} // namespace

bool SiteCameraControlPlugin::askList(const QString &request, const QString &camID, const QString &relayPath,
                                      QList<QPair<QString, QString>> *asked)
{
    if (camID.isEmpty() || !SitePlugin::request(request, {{QStringLiteral("nodeID"), ptzNode(camID, relayPath)}}))
        return false;
    asked->append({camID, relayPath});
    return true;
}

bool SiteCameraControlPlugin::getPreset(const QString &camID, const QString &relayPath)
{
    return askList(SiteProtocol::PtzPresets, camID, relayPath, &m_presetsAsked);
}

bool SiteCameraControlPlugin::getPatrol(const QString &camID, const QString &relayPath)
{
    return askList(SiteProtocol::PtzPatrols, camID, relayPath, &m_patrolsAsked);
}

QObject *SiteCameraControlPlugin::getPresetModel()
{
    return listModel(&m_presets, "preset", this);
}

QObject *SiteCameraControlPlugin::getPatrolModel()
{
    return listModel(&m_patrols, "preset", this);
}

bool SiteCameraControlPlugin::getPTZSettings(const QString &nodeID, const QString &requestID)
{
    if (nodeID.isEmpty() || !request(SiteProtocol::PtzSettings, {{QStringLiteral("nodeID"), nodeID}}))
        return false;
    m_settingsAsked.append(requestID);
    return true;
}

bool SiteCameraControlPlugin::command(const char *name, const QString &camID, const QString &relayPath, int stream,
                                      const QVariantList &args)
{
    if (camID.isEmpty())
        return false;
    return request(SiteProtocol::PtzCommand, {{QStringLiteral("nodeID"), ptzNode(camID, relayPath)},
                                              {QStringLiteral("stream"), stream},
                                              {QStringLiteral("command"), QLatin1String(name)},
                                              {QStringLiteral("args"), args}});
}

bool SiteCameraControlPlugin::continuousPanTilt(const QString &camID, const QString &relayPath, int stream, int x,
                                                int y, int speed)
{
    return command("continuousPanTilt", camID, relayPath, stream, {x, y, speed});
}
bool SiteCameraControlPlugin::stopContinuousPanTilt(const QString &camID, const QString &relayPath, int stream)
{
    return command("stopContinuousPanTilt", camID, relayPath, stream);
}
bool SiteCameraControlPlugin::startPan(const QString &camID, const QString &relayPath, int stream)
{
    return command("startPan", camID, relayPath, stream);
}
bool SiteCameraControlPlugin::stopPan(const QString &camID, const QString &relayPath, int stream)
{
    return command("stopPan", camID, relayPath, stream);
}
bool SiteCameraControlPlugin::setFocusFar(const QString &camID, const QString &relayPath, int stream)
{
    return command("setFocusFar", camID, relayPath, stream);
}
bool SiteCameraControlPlugin::setFocusNear(const QString &camID, const QString &relayPath, int stream)
{
    return command("setFocusNear", camID, relayPath, stream);
}
bool SiteCameraControlPlugin::setFocusAuto(const QString &camID, const QString &relayPath, int stream)
{
    return command("setFocusAuto", camID, relayPath, stream);
}
bool SiteCameraControlPlugin::setFocusSpeed(const QString &camID, const QString &relayPath, int stream, int speed)
{
    return command("setFocusSpeed", camID, relayPath, stream, {speed});
}
bool SiteCameraControlPlugin::moveToHome(const QString &camID, const QString &relayPath, int stream)
{
    return command("moveToHome", camID, relayPath, stream);
}
bool SiteCameraControlPlugin::zoomIn(const QString &camID, const QString &relayPath, int stream, int speed)
{
    return command("zoomIn", camID, relayPath, stream, {speed});
}
bool SiteCameraControlPlugin::zoomOut(const QString &camID, const QString &relayPath, int stream, int speed)
{
    return command("zoomOut", camID, relayPath, stream, {speed});
}
bool SiteCameraControlPlugin::stopZoom(const QString &camID, const QString &relayPath, int stream)
{
    return command("stopZoom", camID, relayPath, stream);
}
bool SiteCameraControlPlugin::stopPatrol(const QString &camID, const QString &relayPath, int stream,
                                         const QString &patrolId)
{
    return command("stopPatrol", camID, relayPath, stream, {patrolId});
}
bool SiteCameraControlPlugin::moveToPresetName(const QString &camID, const QString &relayPath, int stream,
                                               const QString &name, const QString &token)
{
    return command("moveToPresetName", camID, relayPath, stream, {name, token});
}
bool SiteCameraControlPlugin::moveToPreset(const QString &camID, const QString &relayPath, int stream,
                                           const QString &presetId)
{
    return command("moveToPreset", camID, relayPath, stream, {presetId});
}
bool SiteCameraControlPlugin::startPatrol(const QString &camID, const QString &relayPath, int stream,
                                          const QString &patrolId)
{
    return command("startPatrol", camID, relayPath, stream, {patrolId});
}
bool SiteCameraControlPlugin::startPatrolName(const QString &camID, const QString &relayPath, int stream,
                                              int position, int patrolIdx, const QString &token)
{
    // The server knows a patrol by its token; the list position and index travel for the record.
    return command("startPatrolName", camID, relayPath, stream, {position, patrolIdx, token});
}
bool SiteCameraControlPlugin::startTrack(const QString &camID, const QString &relayPath, int stream)
{
    return command("startTrack", camID, relayPath, stream);
}
bool SiteCameraControlPlugin::setIrisOpen(const QString &camID, const QString &relayPath, int stream)
{
    return command("setIrisOpen", camID, relayPath, stream);
}
bool SiteCameraControlPlugin::setIrisClose(const QString &camID, const QString &relayPath, int stream)
{
    return command("setIrisClose", camID, relayPath, stream);
}
bool SiteCameraControlPlugin::setIrisAuto(const QString &camID, const QString &relayPath, int stream)
{
    return command("setIrisAuto", camID, relayPath, stream);
}

void SiteCameraControlPlugin::onLinkDown()
{
    m_presetsAsked.clear();
    m_patrolsAsked.clear();
    m_settingsAsked.clear();
}

void SiteCameraControlPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    const bool presets = name == SiteProtocol::PtzPresets;
    if (presets || name == SiteProtocol::PtzPatrols) {
        QList<QPair<QString, QString>> &asked = presets ? m_presetsAsked : m_patrolsAsked;
        if (asked.isEmpty())
            return;
        // Replies come in the order of the requests; a failed one leaves the camera without a list.
        const QPair<QString, QString> camera = asked.takeFirst();
        QVariantList rows, list;
        for (const QVariant &v : reply.value(presets ? QStringLiteral("presets") : QStringLiteral("patrols")).toList()) {
            const QVariantMap e = v.toMap();
            const QString token = e.value(QStringLiteral("token")).toString();
            rows.append(QVariantMap{{QStringLiteral("idRole"), token},
                                    {QStringLiteral("nameRole"), e.value(QStringLiteral("name"))}});
            if (presets)
                list.append(QVariantMap{{QStringLiteral("presetName"), e.value(QStringLiteral("name"))},
                                        {QStringLiteral("presetToken"), token}});
            else
                list.append(QVariantMap{{QStringLiteral("patrolIdx"), e.value(QStringLiteral("index"))},
                                        {QStringLiteral("patrolToken"), token}});
        }
        refillList(presets ? &m_presets : &m_patrols, "preset", this, rows, [&name](const QString &e) {
            logError(QStringLiteral("CameraControlPlugin: %1 not filled: %2").arg(name, e));
        });
        if (presets)
            emit presetRetrieved(camera.first, camera.second, list);
        else
            emit patrolRetrieved(camera.first, camera.second, list);
        return;
    }
    if (name == SiteProtocol::PtzSettings) {
        if (!m_settingsAsked.isEmpty())
            emit getPTZSettingsResp(m_settingsAsked.takeFirst(), ok && reply.value(QStringLiteral("defaultOn")).toBool());
        return;
    }
    if (name != SiteProtocol::PtzCommand)
        return;
    if (!ok) // said by the failed request's own line
        return;
    if (!reply.value(QStringLiteral("accepted")).toBool()) {
        logError(QStringLiteral("CameraControlPlugin: %1 of %2 refused: %3")
                     .arg(reply.value(QStringLiteral("command")).toString(), reply.value(QStringLiteral("nodeID")).toString(),
                          reply.value(QStringLiteral("error")).toString()));
        return;
    }
    const QString status = reply.value(QStringLiteral("status")).toString();
    const QString patrol = reply.value(QStringLiteral("patrol")).toString();
    if (status == QLatin1String("panStarted")) {
        emit panStarted();
    } else if (status == QLatin1String("panStopped")) {
        emit panStopped();
    } else if (status == QLatin1String("trackStarted")) {
        emit trackStarted();
    } else if (status == QLatin1String("patrolStarted")) {
        emit patrolStarted();
        emit patrolStatusChanged(patrol, true);
    } else if (status == QLatin1String("patrolStopped")) {
        emit patrolStopped();
        emit patrolStatusChanged(patrol, false);
    }
}

// ---- alarm list ----------------------------------------------------------------------------------

IKRVNTreeModel *SiteAlarmSearchPlugin::live()
{
    return listModel(&m_live, "alarm", this);
}

IKRVNTreeModel *SiteAlarmSearchPlugin::results()
{
    return listModel(&m_results, "alarm", this);
}

QObject *SiteAlarmSearchPlugin::getLiveModel(QObject *)
{
    QObject *model = live();
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    return model;
}

QObject *SiteAlarmSearchPlugin::getResultPageModel(QObject *owner)
{
    auto *page = new SitePageModel(results(), owner ? owner : this);
    QQmlEngine::setObjectOwnership(page, QQmlEngine::CppOwnership);
    return page;
}

void SiteAlarmSearchPlugin::clearLiveModel()
{
    refillAs(live(), "alarm", {{QStringLiteral("items"), QVariantList()}});
}

void SiteAlarmSearchPlugin::clearResultModel()
{
    refillAs(results(), "alarm", {{QStringLiteral("items"), QVariantList()}});
}

bool SiteAlarmSearchPlugin::queryUnhandledAlarm()
{
    if (!request(SiteProtocol::Alarms))
        return false;
    ++m_listQueries;
    return true;
}

bool SiteAlarmSearchPlugin::updateAlarm(const QVariant &alarmIdList, const QVariant &status, const QVariant &comment,
                                        const QVariant &relayPath)
{
    const QVariantMap payload{{QStringLiteral("alarmIds"), alarmIdList.toList()},
                              {QStringLiteral("status"), status.toInt()},
                              {QStringLiteral("comment"), comment.toString()}};
    if (!request(SiteProtocol::AlarmUpdate, payload))
        return false;
    m_updateRelayPaths.append(relayPath.toString());
    return true;
}

bool SiteAlarmSearchPlugin::queryAlarm(const QVariant &triggerTypeList, const QVariant &statusTypeList,
                                       const QVariant &startTime, const QVariant &endTime, const QVariant &relayPathList,
                                       const QVariant &rules)
{
    const QVariantMap payload{{QStringLiteral("triggerTypes"), triggerTypeList.toList()},
                              {QStringLiteral("statuses"), statusTypeList.toList()},
                              {QStringLiteral("start"), searchTime(startTime)},
                              {QStringLiteral("end"), searchTime(endTime)},
                              {QStringLiteral("relayPaths"), relayPathList.toList()},
                              {QStringLiteral("rules"), rules.isValid() && !rules.isNull() ? rules : QVariantList()}};
    clearResultModel();
    if (!request(SiteProtocol::AlarmSearch, payload)) {
        later(this, [this] {
            if (m_searches == 0)
                emit queryAlarmFinished();
        });
        return false;
    }
    ++m_searches;
    return true;
}

bool SiteAlarmSearchPlugin::getAlarmHistory(const QVariant &alarmId, const QVariant &relayPath)
{
    if (!relayPath.toString().isEmpty() || !request(SiteProtocol::AlarmHistory, {{QStringLiteral("alarmId"), alarmId.toString()}})) {
        later(this, [this] { emit getAlarmHistoryFinished(QVariantList()); });
        return false;
    }
    ++m_historyQueries;
    return true;
}

void SiteAlarmSearchPlugin::fill(IKRVNTreeModel *model, const QVariantList &alarms)
{
    QVariantList rows;
    for (const QVariant &v : alarms) {
        const QVariantMap a = v.toMap();
        const QStringList cameras = a.value(QStringLiteral("cameras")).toStringList();
        QString xml = QStringLiteral("<Alarm>");
        for (const QString &c : cameras)
            xml += QStringLiteral("<Action><CamId>") + c.toHtmlEscaped() + QStringLiteral("</CamId></Action>");
        xml += QStringLiteral("</Alarm>");
        rows.append(QVariantMap{{QStringLiteral("nameRole"), a.value(QStringLiteral("name")).toString()},
                                {QStringLiteral("stationRole"), QString()},
                                {QStringLiteral("eventTypeRole"), a.value(QStringLiteral("eventType")).toString()},
                                {QStringLiteral("sourceRole"), a.value(QStringLiteral("sourceName")).toString()},
                                {QStringLiteral("timeRole"), a.value(QStringLiteral("time")).toString()},
                                {QStringLiteral("statusRole"), a.value(QStringLiteral("status")).toString()},
                                {QStringLiteral("soundingRole"), a.value(QStringLiteral("sounding")).toBool()},
                                {QStringLiteral("alarmIDRole"), a.value(QStringLiteral("alarmId")).toString()},
                                {QStringLiteral("recordToCameraRole"), cameras.join(QLatin1Char(','))},
                                {QStringLiteral("alarmRawXMLRole"), xml},
                                {QStringLiteral("timecardIdRole"), a.value(QStringLiteral("timecardId")).toString()}});
    }
    const QString filled = refillAs(model, "alarm", {{QStringLiteral("items"), rows}});
    if (!filled.isEmpty())
        logError(QStringLiteral("AlarmSearchPlugin: alarms not filled: ") + filled);
}

void SiteAlarmSearchPlugin::finishUpdate()
{
    const QList<QVariantMap> answered = m_answered;
    m_answered.clear();
    for (const QVariantMap &a : answered)
        emit updateAlarmFinished(a.value(QStringLiteral("relayPath")), a.value(QStringLiteral("results")));
}

void SiteAlarmSearchPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::AlarmUpdate && !m_updateRelayPaths.isEmpty()) {
        const QString relayPath = m_updateRelayPaths.takeFirst();
        const QString error = ok ? reply.value(QStringLiteral("error")).toString() : QStringLiteral("no answer");
        if (!error.isEmpty())
            logError(QStringLiteral("AlarmSearchPlugin: status change refused: ") + error);
        m_answered.append({{QStringLiteral("relayPath"), relayPath},
                           {QStringLiteral("results"), ok ? reply.value(QStringLiteral("results")) : QVariantList()}});
        // the answer follows the list as the change left it
        if (!queryUnhandledAlarm())
            finishUpdate();
        return;
    }
    if (name == SiteProtocol::AlarmSearch && m_searches > 0) {
        // the link answers in order: only the last search asked fills the list
        if (--m_searches > 0)
            return;
        const QString error = ok ? reply.value(QStringLiteral("error")).toString() : QStringLiteral("no answer");
        if (!error.isEmpty())
            logError(QStringLiteral("AlarmSearchPlugin: search refused: ") + error);
        fill(results(), ok ? reply.value(QStringLiteral("alarms")).toList() : QVariantList());
        emit queryAlarmFinished();
        return;
    }
    if (name == SiteProtocol::AlarmHistory && m_historyQueries > 0) {
        --m_historyQueries;
        const QString error = ok ? reply.value(QStringLiteral("error")).toString() : QStringLiteral("no answer");
        if (!error.isEmpty())
            logError(QStringLiteral("AlarmSearchPlugin: no history of %1: %2")
                         .arg(reply.value(QStringLiteral("alarmId")).toString(), error));
        emit getAlarmHistoryFinished(ok ? reply.value(QStringLiteral("changeLogs")).toList() : QVariantList());
        return;
    }
    if (name != SiteProtocol::Alarms || m_listQueries == 0)
        return;
    --m_listQueries;
    if (ok)
        fill(live(), reply.value(QStringLiteral("alarms")).toList());
    if (m_listQueries == 0)
        finishUpdate();
}

// ---- standalone player ---------------------------------------------------------------------------

bool SiteStandalonePlayerPlugin::mountFiles(const QVariant &files)
{
    // A list from a view arrives as a script value.
    const QVariant list = files.userType() == qMetaTypeId<QJSValue>() ? files.value<QJSValue>().toVariant() : files;
    QStringList addresses;
    for (const QVariant &f : list.toList())
        addresses << f.toString();
    addresses.sort();
    QVariantList mounted, failed;
    for (const QString &address : qAsConst(addresses)) {
        SiteMount m;
        QString why;
        if (SiteLocalMounts::mount(address, &m, &why)) {
            mounted.append(QVariantMap{{QStringLiteral("mountPath"), m.mountPath}, {QStringLiteral("filePath"), address}});
        } else {
            // The file's name only: its folders are the user's business.
            logInfo(QStringLiteral("StandalonePlayerPlugin: %1 not mounted: %2").arg(QFileInfo(address).fileName(), why));
            failed.append(address);
        }
    }
    later(this, [this, mounted, failed] { emit mountFilesResponse(mounted, failed, QVariantList()); });
    return true;
}

// ---- data integration ----------------------------------------------------------------------------

SiteRecordList *SiteDataIntegratorPlugin::list(const QString &uid)
{
    SiteRecordList *&slot = m_lists[uid];
    if (!slot) {
        IKRVNTreeModel *rows = makeModel(QVariantMap(), "record", nullptr);
        slot = new SiteRecordList(rows, this);
        rows->setParent(slot);
    }
    return slot;
}

bool SiteDataIntegratorPlugin::getAllCategorys(const QVariant &uid, const QVariant &)
{
    if (!request(SiteProtocol::DataCategories))
        return false;
    m_asked[SiteProtocol::DataCategories].append(uid.toString());
    return true;
}

bool SiteDataIntegratorPlugin::getTableFields(const QVariant &uid, const QVariant &category, const QVariant &)
{
    if (!request(SiteProtocol::DataFields, {{QStringLiteral("category"), category.toString()}}))
        return false;
    m_asked[SiteProtocol::DataFields].append(uid.toString());
    return true;
}

QObject *SiteDataIntegratorPlugin::getDataModel(const QVariant &uid)
{
    return list(uid.toString());
}

void SiteDataIntegratorPlugin::resetDataModel(const QVariant &uid)
{
    if (SiteRecordList *l = m_lists.value(uid.toString()))
        refillAs(l->rows(), "record", {{QStringLiteral("items"), QVariantList()}});
}

void SiteDataIntegratorPlugin::removeDataModel(const QVariant &uid)
{
    const QString id = uid.toString();
    // the tab's table may still hold it while the tab goes
    if (SiteRecordList *l = m_lists.take(id))
        l->deleteLater();
    m_searches.remove(id);
    // answers still out for the tab have nowhere to go
    for (QStringList &asked : m_asked) {
        for (QString &a : asked) {
            if (a == id)
                a.clear();
            else if (a == QLatin1Char('!') + id)
                a = QStringLiteral("!"); // its export still takes its place in line
        }
    }
}

bool SiteDataIntegratorPlugin::initSearch(const QVariant &uid, const QVariant &category, const QVariant &start,
                                          const QVariant &end, const QVariant &pageSize, const QVariant &filters,
                                          const QVariant &sortRole, const QVariant &ascending, const QVariant &max,
                                          const QVariant &)
{
    m_searches.insert(uid.toString(), QVariantMap{{QStringLiteral("category"), category.toString()},
                                                  {QStringLiteral("start"), qint64(start.toDouble())},
                                                  {QStringLiteral("end"), qint64(end.toDouble())},
                                                  {QStringLiteral("limit"), pageSize.toInt()},
                                                  {QStringLiteral("filters"), filters.toList()},
                                                  {QStringLiteral("sort"), sortRole.toString()},
                                                  {QStringLiteral("ascending"), ascending.toBool()},
                                                  {QStringLiteral("max"), max.toInt()}});
    return true;
}

bool SiteDataIntegratorPlugin::searchPage(const QVariant &uid, const QVariant &page)
{
    const QString id = uid.toString();
    if (!m_searches.contains(id))
        return false;
    QVariantMap query = m_searches.value(id);
    query.insert(QStringLiteral("page"), qMax(0, page.toInt()));
    if (!request(SiteProtocol::DataSearch, query))
        return false;
    m_asked[SiteProtocol::DataSearch].append(id);
    return true;
}

bool SiteDataIntegratorPlugin::querySearchAmount(const QVariant &uid, const QVariant &category, const QVariant &start,
                                                 const QVariant &end, const QVariant &filters, const QVariant &,
                                                 const QVariant &max, const QVariant &)
{
    const QVariantMap query{{QStringLiteral("category"), category.toString()},
                            {QStringLiteral("start"), qint64(start.toDouble())},
                            {QStringLiteral("end"), qint64(end.toDouble())},
                            {QStringLiteral("filters"), filters.toList()},
                            {QStringLiteral("max"), max.toInt()},
                            {QStringLiteral("amountOnly"), true}};
    // the amount comes back under its own name so that it does not take a page's place
    if (!request(SiteProtocol::DataSearch, query))
        return false;
    m_asked[SiteProtocol::DataSearch].append(QStringLiteral("#") + uid.toString());
    return true;
}

void SiteDataIntegratorPlugin::stopQuerySearchAmount(const QVariant &uid)
{
    const QString key = QStringLiteral("#") + uid.toString();
    for (QString &a : m_asked[SiteProtocol::DataSearch]) {
        if (a == key)
            a = QStringLiteral("#");
    }
}

bool SiteDataIntegratorPlugin::exportCSV(const QVariant &uid, const QVariant &totalPage, const QVariant &folder,
                                         const QVariant &fileName)
{
    const QString id = uid.toString();
    const Export e{id, folder.toString(), fileName.toString()};
    QString why;
    const int pages = totalPage.toInt();
    if (!m_searches.contains(id)) {
        why = QStringLiteral("the tab has no search");
    } else if (pages < 1) {
        why = QStringLiteral("no pages to export");
    } else if (!SiteEventSearchPlugin::csvPath(e.folder, e.name, &why).isEmpty()) {
        QVariantMap query = m_searches.value(id);
        const qint64 most = query.value(QStringLiteral("max")).toInt() > 0 ? query.value(QStringLiteral("max")).toInt() : 10000;
        const qint64 all = qint64(qMax(1, query.value(QStringLiteral("limit")).toInt())) * pages;
        query.insert(QStringLiteral("page"), 0);
        query.insert(QStringLiteral("limit"), int(qMin(all, most)));
        if (request(SiteProtocol::DataSearch, query)) {
            m_asked[SiteProtocol::DataSearch].append(QLatin1Char('!') + id);
            m_exports.append(e);
            return true;
        }
        why = QStringLiteral("the server could not be asked");
    }
    logError(QStringLiteral("DataIntegratorPlugin: export refused: ") + why);
    later(this, [this, id] { emit exportCSVResp(id, false); });
    return false;
}

void SiteDataIntegratorPlugin::exportAnswered(const Export &e, const QVariantMap &reply, bool ok)
{
    QString why = ok ? QString() : QStringLiteral("the server did not answer");
    if (ok) {
        const QStringList columns = list(e.uid)->userRoles();
        const QTimeZone zone = zoneOf(reply);
        QVector<QStringList> lines{columns};
        for (const QVariant &v : reply.value(QStringLiteral("records")).toList()) {
            const QVariantMap record = v.toMap();
            QStringList fields;
            for (const QString &c : columns)
                fields.append(c == QLatin1String("timestamp")
                                  ? serverTimeText(record.value(c).toLongLong(), zone)
                                  : record.value(c).toString());
            lines.append(fields);
        }
        writeCsv(e.folder, e.name, lines, &why);
    }
    if (!why.isEmpty())
        logError(QStringLiteral("DataIntegratorPlugin: export refused: ") + why);
    emit exportCSVResp(e.uid, why.isEmpty());
}

bool SiteDataIntegratorPlugin::subscribeLiveExternalData()
{
    if (m_livePoll && m_livePoll->isActive())
        return true;
    if (!askLive())
        return false;
    if (!m_livePoll) {
        m_livePoll = new QTimer(this);
        m_livePoll->setInterval(1000);
        connect(m_livePoll, &QTimer::timeout, this, [this] {
            if (!m_liveAsked) // one request out at a time
                askLive();
        });
    }
    m_livePoll->start();
    return true;
}

bool SiteDataIntegratorPlugin::askLive()
{
    QVariantMap payload;
    if (m_liveSince >= 0)
        payload.insert(QStringLiteral("since"), m_liveSince);
    m_liveAsked = request(SiteProtocol::DataLive, payload);
    return m_liveAsked;
}

void SiteDataIntegratorPlugin::onLinkDown()
{
    if (m_livePoll)
        m_livePoll->stop();
    m_liveAsked = false;
    m_liveSince = -1;
    m_asked.clear();
    // the views wait for an answer to each export
    const QList<Export> out = std::exchange(m_exports, {});
    for (const Export &e : out)
        emit exportCSVResp(e.uid, false);
}

void SiteDataIntegratorPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::DataLive) {
        if (!m_liveAsked)
            return; // asked before the link went
        m_liveAsked = false;
        const QString error = ok ? reply.value(QStringLiteral("error")).toString() : QStringLiteral("no answer");
        if (!error.isEmpty()) { // the next turn asks again for the same span
            logError(QStringLiteral("DataIntegratorPlugin: live records not answered: ") + error);
            return;
        }
        m_liveSince = reply.value(QStringLiteral("now")).toLongLong();
        for (const QVariant &record : reply.value(QStringLiteral("records")).toList())
            emit receiveData(record);
        return;
    }
    auto found = m_asked.find(name);
    if (found == m_asked.end() || found->isEmpty())
        return;
    QStringList &asked = *found;
    const QString id = asked.takeFirst();
    if (id.startsWith(QLatin1Char('!'))) {
        const Export e = m_exports.takeFirst();
        if (id.size() > 1) // not of a removed tab
            exportAnswered(e, reply, ok);
        return;
    }
    if (id.isEmpty() || id == QLatin1String("#"))
        return;
    if (name == SiteProtocol::DataCategories) {
        emit getAllCategorysResp(id, ok, ok ? reply.value(QStringLiteral("categories")).toList() : QVariantList());
    } else if (name == SiteProtocol::DataFields) {
        emit getTableFieldsResp(id, ok, ok ? reply.value(QStringLiteral("fields")).toList() : QVariantList());
    } else if (name == SiteProtocol::DataSearch && id.startsWith(QLatin1Char('#'))) {
        emit querySearchAmountResp(id.mid(1), ok, ok ? reply.value(QStringLiteral("amount")).toInt() : 0, true);
    } else if (name == SiteProtocol::DataSearch) {
        bool filled = ok;
        if (ok) {
            const QString error = refillAs(list(id)->rows(), "record",
                                           {{QStringLiteral("items"), reply.value(QStringLiteral("records"))}});
            if (!error.isEmpty()) {
                logError(QStringLiteral("DataIntegratorPlugin: records not filled: ") + error);
                filled = false;
            }
        }
        emit searchResp(id, filled);
    }
}

// ---- log search ----------------------------------------------------------------------------------

IKRVNTreeModel *SiteLogManagerPlugin::page()
{
    return listModel(&m_page, "log", this);
}

QObject *SiteLogManagerPlugin::getDataModel()
{
    if (!m_dataModel) {
        m_dataModel = new LogDataModel(page(), this);
        QQmlEngine::setObjectOwnership(m_dataModel, QQmlEngine::CppOwnership);
    }
    return m_dataModel;
}

void SiteLogManagerPlugin::showPage()
{
    const int first = (m_currentPage - 1) * m_pageSize;
    const QVariantList rows = first < m_logs.size() ? m_logs.mid(first, m_pageSize) : QVariantList();
    const QString error = refillAs(page(), "log", {{QStringLiteral("items"), rows}});
    if (!error.isEmpty())
        logError(QStringLiteral("LogManagerPlugin: logs not shown: ") + error);
}

bool SiteLogManagerPlugin::queryLog(const QVariant &category, const QVariant &logGroupType, const QVariant &,
                                    const QVariant &, const QVariant &, const QVariant &, const QVariant &startTime,
                                    const QVariant &endTime, const QVariant &)
{
    resetDataModel();
    m_searchId = ++m_lastSearchId;
    const QVariantMap payload{{QStringLiteral("searchID"), m_searchId},
                              {QStringLiteral("category"), category.toInt()},
                              {QStringLiteral("type"), logGroupType.toInt()},
                              {QStringLiteral("start"), searchTime(startTime)},
                              {QStringLiteral("end"), searchTime(endTime)}};
    if (!request(SiteProtocol::LogSearch, payload)) {
        m_searchId = 0;
        return false;
    }
    return true;
}

void SiteLogManagerPlugin::resetDataModel()
{
    m_searchId = 0;
    m_logs.clear();
    m_currentPage = 1;
    showPage();
    setLogAmount(0);
}

void SiteLogManagerPlugin::setPageSize(int size)
{
    if (size <= 0)
        return;
    m_pageSize = size;
    m_currentPage = 1;
    showPage();
}

void SiteLogManagerPlugin::switchToPage(int page)
{
    const int pages = std::max(1, int((m_logs.size() + m_pageSize - 1) / m_pageSize));
    m_currentPage = std::min(std::max(page, 1), pages);
    showPage();
}

void SiteLogManagerPlugin::sortByRoleName(const QString &role, bool ascending)
{
    const auto before = [&role](const QVariant &a, const QVariant &b) {
        const QVariant x = a.toMap().value(role);
        const QVariant y = b.toMap().value(role);
        if (role == QLatin1String("Time"))
            return x.toLongLong() < y.toLongLong();
        return x.toString().localeAwareCompare(y.toString()) < 0;
    };
    if (ascending)
        std::stable_sort(m_logs.begin(), m_logs.end(), before);
    else
        std::stable_sort(m_logs.begin(), m_logs.end(), [&before](const QVariant &a, const QVariant &b) { return before(b, a); });
    showPage();
}

bool SiteLogManagerPlugin::addOperationalLog(const QVariant &type, const QVariant &params)
{
    return request(SiteProtocol::OperationLog, {{QStringLiteral("name"), type}, {QStringLiteral("params"), params}});
}

bool SiteLogManagerPlugin::exportCSV(const QVariant &folder, const QVariant &fileName)
{
    static const QStringList columns{QStringLiteral("Time"),   QStringLiteral("Category"), QStringLiteral("Type"),
                                     QStringLiteral("Severity"), QStringLiteral("Status"), QStringLiteral("User"),
                                     QStringLiteral("Description")};
    QVector<QStringList> lines{columns};
    for (const QVariant &v : qAsConst(m_logs)) {
        const QVariantMap log = v.toMap();
        QStringList fields{serverTimeText(log.value(QStringLiteral("Time")).toLongLong(), m_zone)};
        for (int c = 1; c < columns.size(); ++c)
            fields.append(log.value(columns.at(c)).toString());
        lines.append(fields);
    }
    QString why;
    const bool written = writeCsv(folder.toString(), fileName.toString(), lines, &why);
    if (!written)
        logError(QStringLiteral("LogManagerPlugin: export refused: ") + why);
    later(this, [this, written] { emit exportCSVResponse(written); });
    return written;
}

void SiteLogManagerPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::OperationLog) {
        if (!ok || !reply.value(QStringLiteral("accepted")).toBool())
            logError(QStringLiteral("LogManagerPlugin: operation %1 not recorded: %2")
                         .arg(reply.value(QStringLiteral("name")).toString(),
                              ok ? reply.value(QStringLiteral("error")).toString() : QStringLiteral("no answer")));
        return;
    }
    if (name != SiteProtocol::LogSearch || m_searchId == 0)
        return;
    // The link answers in order: a failed request is the oldest one asked, an answer names its search.
    if (ok && reply.value(QStringLiteral("searchID")).toInt() != m_searchId)
        return;
    m_searchId = 0;
    const QString error = ok ? reply.value(QStringLiteral("error")).toString() : QStringLiteral("no answer");
    if (!error.isEmpty()) {
        logError(QStringLiteral("LogManagerPlugin: search refused: ") + error);
        emit queryLogResponse(false, true);
        return;
    }
    for (const QVariant &v : reply.value(QStringLiteral("logs")).toList()) {
        const QVariantMap log = v.toMap();
        QVariantMap row;
        row.insert(QStringLiteral("Time"), log.value(QStringLiteral("Time")).toLongLong());
        for (const char *key : {"Category", "Type", "Severity", "Status", "User", "Description"})
            row.insert(QLatin1String(key), log.value(QLatin1String(key)).toString());
        m_logs.append(row);
    }
    m_zone = zoneOf(reply);
    m_currentPage = 1;
    showPage();
    setLogAmount(m_logs.size());
    emit queryLogResponse(true, true);
}
