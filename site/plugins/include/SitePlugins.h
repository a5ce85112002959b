#pragma once
// The stand-in plug-in objects of the local site. Each object of the outside plug-in member table
// (platform/qml/fakes/plugins.txt) is one plug-in in bin/plugin/, built from a generated base class
// (SitePluginBases.h: every member, answering its empty default) and, for the objects the site
// backs, the class below, which answers from the management server (SiteProtocol.h):
//
//   UserManagementPlugin     retrieved, permissionList of the signed-in user
//   TopologyMgtPlugin        the three readiness flags, every shared model and the filtered models
//                            over them, the logical tree of the existence test, getCameraStatus,
//                            the levels of the digital inputs and outputs and their six status signals
//   ClientSettingsPlugin     the stored sign-in and server list, kept in the user's settings file;
//                            the one-life local databases of the standalone player's mounted files
//   ServerInfoPlugin         version, ports of the site's media server, server time in its zone
//   CameraInformationPlugin  stream resolutions, chosen stream per camera
//   CameraProxyPlugin        the live analytics rules of a camera
//   ViewManagerPlugin        saved views and their tours, kept by the server
//   LayoutManagerPlugin      layouts and custom layouts, kept by the server
//   SnapshotRetrieverPlugin  live snapshots: one decoded picture of the camera's stream on the
//                            site's media server, served as "image://camera_snapshot/<key>"
//   EMapPlugin               mapRetrieved, the site's tree of areas and maps (requestMapTopology,
//                            getModel, getSortFilterModel), the maps' items documents and the
//                            pictures the site describes, drawn as "image://emap/<map id>"
//   PeopleCountingPlugin     the site's counting areas
//   POSManagerPlugin         the point-of-sale machines bound to a camera
//   ScheduleTemplatePlugin   the site's schedule templates of each kind: listing, adding, updating,
//                            deleting, rolling back an update, a template's content
//   MotionPostSearchPlugin   the last smart search I criteria, and the recorded activities as its results
//   SmartSearchIIPlugin      the stations' searches of their own analytics, by search key: status,
//                            count, pages of sixteen, found intervals, each result; whether a station
//                            offers it, and a camera's person-detection area
//   RecordingManagementPlugin  the server's volumes (getVolume, getVolumeModel), recording groups
//                            (getRecordingGroup, getRecordingGroupModel and the three group changes)
//                            and network storage (NAS servers, their folders and capacity, a folder
//                            made a volume)
//   DeviceManagerPlugin      inserting found devices' channels as cameras of the site, setting
//                            digital outputs (setDO)
//   RecordingScheduleSettingPlugin  the four schedule setters and the current schedule
//   IntervalSearchPlugin     a cell's recorded intervals from the site recorder's storage (the
//                            timeline's model, its window and focus, the presence queries), the
//                            neighbouring recordings of a location (of a mounted file's, in the
//                            program) and the recorded days of a month
//   TimelineEventSearchPlugin  a cell's events from the site recorder's storage (the timeline's
//                            event model, its merged model over the caller's filter, window, focus)
//   BookmarkPlugin           the bookmarks kept by the server: a cell's timeline model (window,
//                            focus), adding and deleting, a camera's latest ones and the list of all
//   DeviceSearchPlugin       the cameras a search finds on the site's network (searchDevices,
//                            refreshDevices, getCameraModel, getCameraSortFilterModel)
//   ExportMediaPlugin        clips of the site's recordings into the export folder (the media
//                            server's export address: the storage engine's export of a span), for
//                            the timeline's span or around the moment of the alarm tab's alarms
//   EventSearchPlugin        the event search views' search of the site recorder's storage, its
//                            result pages and their export
//   AlarmSearchPlugin        the unhandled alarms (live list), searches, status changes, histories,
//                            the alarms' sound (stopAlarmSound, muteAlarm) and the alarm report
//                            (exportFile: the listed alarms as a comma-separated file)
//   AlarmManagerPlugin       the live alarms the site raises (alarmTriggered), their sound, and the
//                            alarm lists as the alarm search plug-in's (live list, searches, status
//                            changes, histories)
//   SnapshotSaverPlugin      an alarm's pictures: each camera's recording at the alarm's moment
//   SystemMonitorPlugin      the site's system errors, its resource rows and which stations run a
//                            monitor (checkSupportSystemMonitor), the counts of errors per station;
//                            the client machine's own CPU and memory load (clientResourceChanged)
//   CameraControlPlugin      a PTZ camera's presets, patrols and PTZ settings, its motions, a fisheye
//                            camera's area PTZ and a run of a camera's wiper, which the server checks
//                            and reports on
//   StandalonePlayerPlugin   mounting recording files (mountFiles), in the program itself: the
//                            standalone player has no server (SiteLocalMounts.h)
//
// Readiness flags rise when the first answer after sign-in arrives and fall when the link goes.
// Models handed out stay the same objects across sign-ins: a new answer refills them in place.
#include "ClientLoad.h"
#include "SitePluginBases.h"
#include "SiteProtocol.h"
#include "SiteTimelineCells.h"
#include "SiteTopology.h"

#include <functional>
#include <memory>

#include <QHash>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QPointer>
#include <QTimeZone>

class IKRVNTreeModel;
class MapPictures;
class QTimer;
class SnapshotCache;

class SiteUserManagementPlugin : public SiteUserManagementPluginBase
{
    Q_OBJECT
    Q_PROPERTY(bool retrieved READ retrieved NOTIFY retrievedChanged)
    Q_PROPERTY(QVariant permissionList READ permissionList NOTIFY permissionListChanged)
public:
    bool retrieved() const { return m_retrieved; }
    QVariant permissionList() const { return m_permissions; }
signals:
    void retrievedChanged();
    void permissionListChanged();

protected:
    void onLinkUp() override;
    void onLinkDown() override;
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    bool m_retrieved = false;
    QVariantList m_permissions;
};

class SiteTopologyMgtPlugin : public SiteTopologyMgtPluginBase
{
    Q_OBJECT
    Q_PROPERTY(bool topologyRetrieved READ retrieved NOTIFY retrievedChanged)
    Q_PROPERTY(bool logicalTreeRetrieved READ retrieved NOTIFY retrievedChanged)
    Q_PROPERTY(bool locationRetrieved READ retrieved NOTIFY retrievedChanged)
    Q_PROPERTY(QObject *logicalTreeModelWithRemovedCamera READ logicalTreeModel NOTIFY retrievedChanged)
public:
    bool retrieved() const { return m_retrieved; }
    // The logical tree as one tree model (the cells' existence test searches it recursively for a
    // camera's node id), over the shared logical tree and following it.
    QObject *logicalTreeModel() const;

    Q_INVOKABLE QObject *getLocationModel() { return shared("location"); }
    Q_INVOKABLE QObject *getCameraModel() { return shared("camera"); }
    Q_INVOKABLE QObject *getStandardTopologyModel() { return shared("standardTopology"); }
    Q_INVOKABLE QObject *getLogicalTreeModel() { return shared("logicalTree"); }
    Q_INVOKABLE QObject *getExternalDeviceModel() { return shared("externalDevice"); }
    Q_INVOKABLE QObject *getCameraDiDoModel() { return shared("cameraDiDo"); }
    Q_INVOKABLE QObject *getStationDiDoModel() { return shared("stationDiDo"); }
    Q_INVOKABLE QObject *getLogicalTreeModelWithRemovedCamera() { return shared("logicalTree"); }
    Q_INVOKABLE QObject *getLogicalTreeModelWithLocalDB() { return shared("logicalTree"); }
    // Models of their own, owned by `owner`.
    Q_INVOKABLE QObject *getFailoverTopologyModel(QObject *owner = nullptr) { return owned("failoverTopology", owner); }
    // The station pickers' tree over a failover tree of its own (see FilteredTopologyTree:
    // sortModel(), setFilter(rules)).
    Q_INVOKABLE QObject *getFailoverTopologyModelWithoutRedundantServer(QObject *owner = nullptr);
    Q_INVOKABLE QObject *getGeneralDeviceModel(QObject *owner = nullptr);
    // The site has no analytics devices: an empty model.
    Q_INVOKABLE QObject *getSmartVCADeviceModel(QObject *owner = nullptr) { return empty(owner); }
    // The site's cameras run the security agent: the device tree as the general event search's.
    Q_INVOKABLE QObject *getTrendMicroDeviceModel(QObject *owner = nullptr);
    Q_INVOKABLE QObject *getFilteredStandardTopologyModel(QObject *owner = nullptr);
    Q_INVOKABLE QObject *getDeviceTreeSingleStationModel(QObject *owner, QObject *model);
    Q_INVOKABLE QObject *getLogicalTreeIDFilterModel(QObject *owner, QObject *model);
    Q_INVOKABLE QObject *getLogicalTreeSortFilterModel(QObject *model);
    Q_INVOKABLE QObject *getLogicalTreeDioSortFilterModel(QObject *owner = nullptr);
    // Answers getCameraStatusResp(nodeID, {isRecording, connected}) on a later turn; an unknown
    // camera gets an empty status.
    Q_INVOKABLE bool getCameraStatus(const QString &cameraId, const QString &relayPath = QString());
signals:
    void retrievedChanged();

protected:
    void onLinkUp() override;
    void onLinkDown() override;
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;
    // A camera was added: the topology is asked for again (once for a burst of them). A local
    // database was registered or unregistered: the location model lists the mounts again. An
    // output was set: the levels are asked for at once.
    void onSiteChanged(const QString &what) override;

private:
    QObject *shared(const char *name);
    QObject *owned(const char *name, QObject *owner);
    QObject *empty(QObject *owner);
    QObject *filter(int kind, QObject *owner, QObject *model, const char *who);
    // The rows of one of the models (an empty topology model's before the first reply).
    ModelLevel levelOf(const QString &name);
    // The same for the one model made of them: the rows are handed over, not kept (a shared model
    // is made once per reply; were it made again, its rows would be made again from the reply).
    ModelLevel takeLevel(const QString &name);

    bool m_retrieved = false;
    SiteTopology::Models m_rows;
    bool m_replied = false; // a topology reply came (m_topology holds it)
    QVariantMap m_topology; // the last reply, for the rows of a model first asked for later
    QHash<QString, IKRVNTreeModel *> m_models;
    mutable QObject *m_logicalTreeView = nullptr;
    QVariantList m_reportedCameras; // the cameras of the topology reply
    QHash<QString, QVariantMap> m_cameras; // node id -> camera of the reply, made on first use
    bool m_refreshQueued = false;
    // Digital inputs and outputs: their levels are asked of the server every second while the link
    // is up; a changed one is set in the models that show it and told by its status signal.
    void askLevels();
    void applyLevels(const QVariantList &states);
    QTimer *m_levelTimer = nullptr;
    bool m_askingLevels = false;
};

class SiteClientSettingsPlugin : public SiteClientSettingsPluginBase
{
    Q_OBJECT
public:
    explicit SiteClientSettingsPlugin(QObject *parent = nullptr);
    // The generated base's properties kept in the stand-in's settings file: read at start, written on
    // every change (the stored sign-in, the server list, the export folder, the GPS receivers shown).
    // The coverage table counts a property listed here as backed.
    static constexpr const char *kKeptInSettingsFile[] = {
        "lastLoginIP", "lastLoginPort", "lastLoginUser", "lastLoginADChecked", "lastLoginLocalChecked",
        "lastLoginAutoChecked", "lastLoginPass", "lastLoginPasswordHashed", "serverList",
        "substationStreamingRelay", "exportPath", "gpsDisplayList"};
    // The stand-in runs on no recorder appliance.
    Q_INVOKABLE bool isNVR() const { return false; }
    // Whether each event search shows its results as pictures (true) or as a list (false, the
    // first time); kept with the other settings.
    Q_INVOKABLE bool generalEventSearchChartVisibility() const { return chartVisibility("generalEventSearchChartVisibility"); }
    Q_INVOKABLE void setGeneralEventSearchChartVisibility(bool shown) { setChartVisibility("generalEventSearchChartVisibility", shown); }
    Q_INVOKABLE bool smartVcaEventSearchChartVisibility() const { return chartVisibility("smartVcaEventSearchChartVisibility"); }
    Q_INVOKABLE void setSmartVcaEventSearchChartVisibility(bool shown) { setChartVisibility("smartVcaEventSearchChartVisibility", shown); }
    Q_INVOKABLE bool trendMicroEventSearchChartVisibility() const { return chartVisibility("trendMicroEventSearchChartVisibility"); }
    Q_INVOKABLE void setTrendMicroEventSearchChartVisibility(bool shown) { setChartVisibility("trendMicroEventSearchChartVisibility", shown); }
    // The GPS receivers the online map shows: each id is listed once, in the order it was added;
    // the list is kept with the other settings.
    Q_INVOKABLE void addDisplayGPSes(const QVariantList &ids);
    Q_INVOKABLE void removeDisplayGPSes(const QVariantList &ids);
    // A file the standalone player mounted as a local database for this run (not kept): its mount
    // path joins localDBList, the topology lists its location and the video items play it from the
    // file (standalone player only: a signed-in program plays from the site's media server).
    // addLocalDBResp(success, path) follows on a later turn; false for a path that is no mount.
    Q_INVOKABLE bool addOneLifeLocalDB(const QVariant &mountPath, const QVariant &type = {});
    // The mount leaves them again; removeLocalDBResp(success, path) follows.
    Q_INVOKABLE bool removeLocalDB(const QVariant &mountPath);

protected:
    bool onInit(QQmlContext *context) override;

private slots:
    // Writes the property whose change signal called it.
    void keep();

private:
    bool chartVisibility(const char *key) const;
    void setChartVisibility(const char *key, bool shown);
    // The video items' back end plays the registered mounts from their files.
    void playMountsFromFiles();
    QPointer<QQmlEngine> m_engine;
    std::unique_ptr<QTemporaryDir> m_mediaFolder;
};

class SiteServerInfoPlugin : public SiteServerInfoPluginBase
{
    Q_OBJECT
    Q_PROPERTY(int serverVersion READ serverVersion NOTIFY infoChanged)
    Q_PROPERTY(int httpsPort READ httpsPort NOTIFY infoChanged)
    Q_PROPERTY(int httpPort READ httpPort NOTIFY infoChanged)
    Q_PROPERTY(int rtspPort READ rtspPort NOTIFY infoChanged)
    Q_PROPERTY(QString ipv4Address READ ipv4Address NOTIFY infoChanged)
    Q_PROPERTY(QString databasePath READ databasePath NOTIFY infoChanged)
public:
    int serverVersion() const { return m_info.value(QStringLiteral("version"), 2).toInt(); }
    int httpsPort() const { return m_info.value(QStringLiteral("httpsPort"), 443).toInt(); }
    int httpPort() const { return m_info.value(QStringLiteral("httpPort"), 80).toInt(); }
    int rtspPort() const { return m_info.value(QStringLiteral("rtspPort"), 554).toInt(); }
    QString ipv4Address() const { return m_info.value(QStringLiteral("address"), QStringLiteral("127.0.0.1")).toString(); }
    QString databasePath() const { return m_info.value(QStringLiteral("databasePath")).toString(); }
    QTimeZone zone() const { return m_zone; }

    // Server-local text of a UTC time (ms) in a Qt date format.
    Q_INVOKABLE QString getDateTimeString(const QVariant &utc, const QString &format = QString()) const;
    // A local wall time given as ms since the epoch, as text.
    Q_INVOKABLE QString getDateTimeStringFromLocalTimestamp(const QVariant &timestamp,
                                                            const QString &format = QString()) const;
    // Seconds east of UTC at that instant.
    Q_INVOKABLE int getUTCOffset(const QVariant &utc) const;
    // [UTC ms] of a server-local time: (text, format), (date) or (y, m, d, h, mm, s, msec); []
    // when that local time does not exist (a daylight-saving gap) or cannot be read.
    Q_INVOKABLE QVariantList getTimestamp(const QVariant &a, const QVariant &b = QVariant(), const QVariant &c = QVariant(),
                                          const QVariant &d = QVariant(), const QVariant &e = QVariant(),
                                          const QVariant &f = QVariant(), const QVariant &g = QVariant()) const;
    // Asks the server to keep its database in `path`; updateDatabasePathResponsed(success, returnCode)
    // answers (returnCode one of UpdateDatabasePathStatus, published in the QML context: 1
    // databasePathNotEmpty, 2 otherError). False when the request could not be sent (no link).
    // databasePathNotExist() follows each server information answer that reports the database folder
    // gone; the plug-in asks again every kLostPathPollMs while it stays gone.
    Q_INVOKABLE bool updateDatabasePath(const QString &path);
signals:
    void infoChanged();

protected:
    bool onInit(QQmlContext *context) override;
    void onLinkUp() override;
    void onLinkDown() override;
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    static constexpr int kLostPathPollMs = 5000;
    QVariantMap m_info;
    QTimeZone m_zone = QTimeZone::utc();
    QTimer *m_lostPoll = nullptr;
};

// Camera answers are asked per node id; calls waiting for the same camera share one request.
class SiteCameraRequests
{
public:
    using Answer = std::function<void(const QVariantMap &camera)>;
    // Queues `answer`; true when the caller must ask the server (no request for the camera is out).
    bool wait(const QString &nodeId, Answer answer);
    // The server's answer (it names the camera); a failed request (empty reply) answers every
    // waiting call with nothing.
    void answer(const QVariantMap &reply);
    void clear() { m_waiting.clear(); }

private:
    QHash<QString, QList<Answer>> m_waiting;
};

class SiteCameraInformationPlugin : public SiteCameraInformationPluginBase
{
    Q_OBJECT
public:
    // -> getCameraResolutionsResp(success, cameraID, relayPath, [{width, height}, ...]): the camera's
    // streams in order, from the site's description of the camera.
    Q_INVOKABLE bool getCameraResolutionsById(const QString &cameraId, const QString &relayPath = QString());
    // -> getCameraStreamIDResp(success, requestID, streamID); 1000 (automatic) until set.
    Q_INVOKABLE bool getCameraStreamID(const QString &nodeID, const QString &text = QString(),
                                       const QVariant &requestID = QVariant());
    Q_INVOKABLE bool setCameraStreamID(const QString &camera, const QString &text, int streamId);

protected:
    void onLinkDown() override { m_requests.clear(); }
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    SiteCameraRequests m_requests;
    QHash<QString, int> m_streamIds;
};

class SiteCameraProxyPlugin : public SiteCameraProxyPluginBase
{
    Q_OBJECT
public:
    // -> getLiveVcaRulesResp(rawRule {camID, relayPath, isJSON, rules: the camera's answer} or null
    //    when the site gives the camera no rules, requestID)
    Q_INVOKABLE bool getLiveVcaRules(const QString &cameraId, const QString &relayPath = QString(),
                                     const QVariant &requestID = QVariant());
    // -> getRecordingVCARulesResp(requestID, success, relayPath, {"Loc<n>": the rules' JSON text}): the
    //    rules the cameras of those locations (none named: every location of the relay path) had at
    //    the recorded moment startTime (UTC ms), as the site's server keeps them; a request the
    //    server refuses or that the link loses answers success false with an empty map.
    Q_INVOKABLE bool getRecordingVCARules(const QVariant &startTime, const QVariant &locations,
                                          const QVariant &relayPath, const QVariant &requestID);

protected:
    void onLinkDown() override;
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    SiteCameraRequests m_requests;
    // Recording rules asked and not answered yet, in the order asked: {requestID, relayPath}.
    QList<QPair<QVariant, QVariant>> m_recordingRules;
};

class SiteViewManagerPlugin : public SiteViewManagerPluginBase
{
    Q_OBJECT
    Q_PROPERTY(bool viewRetrieved READ viewRetrieved NOTIFY viewRetrievedChanged)
public:
    bool viewRetrieved() const { return m_retrieved; }
    Q_INVOKABLE bool retrieveView();
    // A model of {idRole, dataRole: the view}; the same object for the whole run.
    Q_INVOKABLE QObject *getViewModel();
    Q_INVOKABLE bool addView(const QString &name, const QVariant &viewInfo);
    Q_INVOKABLE bool updateView(const QString &viewId, const QVariant &viewInfo);
    Q_INVOKABLE bool renameView(const QString &viewID, const QString &name);
    Q_INVOKABLE bool deleteView(const QString &viewID);

    // The server's tours of the saved views: a model of {idRole, nameRole, viewListRole:
    // [{viewID, viewDuration}]}, the same object for the whole run, refilled by each answer to
    // retrieveTour (asked at sign-in and after each change that succeeded).
    Q_INVOKABLE bool retrieveTour();
    Q_INVOKABLE QObject *getTourModel();
    // -> addTourResp(success, errorCode, tourID); -> updateTourResp(success, errorCode); a deletion
    // answers with the tours asked again. A refusal is logged with the server's reason.
    Q_INVOKABLE bool createTour(const QString &name, const QVariant &viewList);
    Q_INVOKABLE bool updateTour(const QString &tourId, const QString &name, const QVariant &viewList);
    Q_INVOKABLE bool deleteTour(const QString &tourId);
signals:
    void viewRetrievedChanged();

protected:
    void onLinkUp() override;
    void onLinkDown() override;
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    bool change(const QString &op, const QVariantMap &payload);
    bool changeTour(const QString &op, const QVariantMap &payload);
    void tourAnswered(const QVariantMap &reply, bool ok);

    bool m_retrieved = false;
    IKRVNTreeModel *m_model = nullptr;
    IKRVNTreeModel *m_tours = nullptr;
    QList<QString> m_pendingOps; // op of each change request, in order
    QList<QString> m_pendingTourOps; // likewise of the tours
};

class SiteLayoutManagerPlugin : public SiteLayoutManagerPluginBase
{
    Q_OBJECT
public:
    Q_INVOKABLE QVariantList getLayout() const { return m_layouts; }
    Q_INVOKABLE QVariantList getCustomLayout() const { return m_custom; }
    // The families (idRole, nameRole, their layouts as child models) and the custom layouts, of the
    // model kind "layout" (ModelFixtureBuilder): a layout row has idRole, nameRole, cellNumberRole,
    // cellRectRole and, for a custom one, createTimeRole.
    Q_INVOKABLE QObject *getLayoutModel();
    Q_INVOKABLE QObject *getCustomLayoutModel();
    // -> customLayoutAdded(success, layoutID)
    Q_INVOKABLE bool addCustomLayout(const QString &name, int cellnumber, int row, int col, const QVariant &cellRect,
                                     const QVariant &extra = QVariant());
    Q_INVOKABLE bool removeCustomLayout(const QString &layoutId);
    Q_INVOKABLE bool updateCustomLayout(const QString &layoutId, const QString &name);

protected:
    void onLinkUp() override;
    void onLinkDown() override;
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    bool change(const QString &op, const QVariantMap &payload);
    void refill();

    QVariantList m_layouts, m_custom;
    IKRVNTreeModel *m_layoutModel = nullptr;
    IKRVNTreeModel *m_customModel = nullptr;
    QList<QString> m_pendingOps; // op of each change request, in order
};

class SiteSnapshotRetrieverPlugin : public SiteSnapshotRetrieverPluginBase
{
    Q_OBJECT
public:
    SiteSnapshotRetrieverPlugin();
    ~SiteSnapshotRetrieverPlugin() override;

    // One picture of the camera's live stream on the site's media server, with the given
    // credentials -> retrieveSnapshotResp(key, success); the picture is then
    // "image://camera_snapshot/<key>".
    Q_INVOKABLE bool retrieveLiveSnapshot(const QString &key, const QString &host, int port, const QString &user,
                                          const QString &password, bool ssl, const QString &camID,
                                          const QString &relayPath = QString(), const QString &resolution = QString(),
                                          int streamID = 0, bool adAccount = false);
    // One picture of a camera's recording: the first the site's media server plays back from the
    // time ("yyyyMMdd_hhmmss", UTC; "" for the newest recording) at location `locID` ("Loc<n>") under
    // the relay path -> retrieveSnapshotResp(key, success). The server's port comes with the camera's
    // answer, as a live snapshot's does; the size asked for is not kept to (the view scales it).
    // Playback skips the gaps between recordings: a first picture recorded after the asked second
    // belongs to a later recording, so the time has none (success false).
    Q_INVOKABLE bool retrieveSnapshot(const QString &key, const QString &host, int port, const QString &user,
                                      const QString &password, bool ssl, const QString &locID,
                                      const QString &relayPath, const QString &time, bool = false,
                                      const QString &resolution = QString(), bool adAccount = false,
                                      const QVariant &scale = QVariant());
    Q_INVOKABLE void removeCachedSnapshot(const QString &key);
    Q_INVOKABLE void removeCachedSnapshotList(const QVariant &keys);
    Q_INVOKABLE void removeAllCachedSnapshot();
    Q_INVOKABLE void clearPending(const QVariant &keys);

protected:
    bool onInit(QQmlContext *context) override;
    void onLinkDown() override { m_requests.clear(); }
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    struct Pending
    {
        QString host;
        QString user, password;
        bool ad = false;
        int streamIndex = 1;
        QString playback; // the path and query of a recorded picture; the live stream's when empty
        // the time a recorded picture is asked for (UTC ms); -1 for the live one or the newest
        qint64 at = -1;
    };
    // Asks the site for the camera `node` (its media server's port comes with it), then fetches.
    void askAndFetch(const QString &key, const Pending &p, const QString &node);
    void fetch(const QString &key, const Pending &p, const QVariantMap &camera);
    void finish(const QString &key, const QImage &picture);

    std::shared_ptr<SnapshotCache> m_cache;
    SiteCameraRequests m_requests;
    QSet<QString> m_pending;
};

class SiteEMapPlugin : public SiteEMapPluginBase
{
    Q_OBJECT
    Q_PROPERTY(bool mapRetrieved READ mapRetrieved NOTIFY mapRetrievedChanged)
public:
    SiteEMapPlugin();
    ~SiteEMapPlugin() override;

    bool mapRetrieved() const { return m_retrieved; }
    // Asks the server for the tree again -> mapModelChanged once the model holds the answer.
    Q_INVOKABLE bool requestMapTopology() { return request(SiteProtocol::Maps); }
    // The site's tree of areas and maps (the "emap" model kind); the same object for the whole run.
    Q_INVOKABLE QObject *getModel();
    // A name-filtering view of that tree (EMapFilterModel), owned by `owner`.
    Q_INVOKABLE QObject *getSortFilterModel(QObject *owner = nullptr);
    // Asks the server for the online map provider's key -> getGoogleAPIKeyResp(key).
    Q_INVOKABLE bool getGoogleAPIKey() { return request(SiteProtocol::MapKey); }
    // -> receivedImage(mapId, success) on a later turn: success for a map whose record describes a
    // picture ("picture": {"width", "height", "colour"}), drawn as "image://emap/<map id>".
    Q_INVOKABLE bool getMapImage(const QString &mapId);
    // -> receivedWidgetsInfo(mapId) on a later turn, or when the tree comes if it is not there yet.
    Q_INVOKABLE bool getMapWidgetsInfo(const QString &mapId);
    // The map's items document, as the server sent it with the tree ("" for an area or unknown id).
    Q_INVOKABLE QString requestWidgetsInfo(const QString &mapId) const;
signals:
    void mapRetrievedChanged();

protected:
    bool onInit(QQmlContext *context) override;
    void onLinkUp() override { requestMapTopology(); }
    void onLinkDown() override;
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    bool m_retrieved = false;
    IKRVNTreeModel *m_model = nullptr;
    std::shared_ptr<MapPictures> m_pictures;
    QStringList m_waitingForWidgets;
    // the tree as the server last described it, with the items documents of its maps
    QVariantMap m_tree;
};

class SitePeopleCountingPlugin : public SitePeopleCountingPluginBase
{
    Q_OBJECT
public:
    // The site's areas ({idRole, nameRole}); the same object for the whole run.
    Q_INVOKABLE QObject *getAreaModel();

protected:
    void onLinkUp() override { request(SiteProtocol::Areas); }
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    IKRVNTreeModel *m_model = nullptr;
};

class SiteGPSManagerPlugin : public SiteGPSManagerPluginBase
{
    Q_OBJECT
public:
    // The site's GPS receivers (the "gpsReceiver" model kind); the same object for the whole run.
    Q_INVOKABLE QObject *getGPSModel();
    // Asks the server for the receiver's last recorded position -> getLastPositionResponsed(success,
    // gpsId, {latitude, longitude, timestamp}).
    Q_INVOKABLE bool getLastPosition(const QString &gpsId, const QString &relayPath = QString());

    // ---- recorded fixes and tracks
    // The id of the path query the map runs now (a fresh one per query): answers of a path request
    // asked under another id are dropped, the map having moved on.
    Q_PROPERTY(QString queryId READ queryId WRITE setQueryId NOTIFY queryIdChanged)
    QString queryId() const { return m_queryId; }
    void setQueryId(const QString &id);
    // Asks the server again for the site's receivers (the model is refilled with its answer).
    Q_INVOKABLE bool retrieveGPS() { return request(SiteProtocol::GpsReceivers); }
    // The fix the receiver recorded at `time` (UTC ms) -> getRecordResponse(success, gpsId,
    // {latitude, longitude, status, speedOverGround, timestamp}); success false when it recorded
    // none then or the server refused the request.
    Q_INVOKABLE bool getRecord(const QString &gpsId, const QVariant &time, const QString &relayPath = QString());
    // The receiver's fixes of [startTime, endTime] (UTC ms) -> getRecordPositionsResponsed(success,
    // gpsId, positions oldest first, the context as given).
    Q_INVOKABLE bool getRecordPositions(const QString &gpsId, const QString &relayPath, const QVariant &startTime,
                                        const QVariant &endTime, const QVariant &context = QVariant());

signals:
    void queryIdChanged();

protected:
    void onLinkUp() override { request(SiteProtocol::GpsReceivers); }
    void onLinkDown() override;
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    // Live fixes: while the server has a receiver that reports live, its newest fixes are asked
    // for every second (one request out at a time, each from the server's time of the last
    // answer on) and each is told by gpsInformationReceived({id, latitude, longitude, status,
    // speedOverGround, timestamp}).
    void followLive(bool live);
    void askLive();
    QTimer *m_livePoll = nullptr;
    bool m_liveAsked = false;
    qint64 m_liveSince = -1; // none yet: the newest fixes
    // A path request that was sent, answered in order: its receiver, the map's context and the
    // query id it was asked under.
    struct PathAsked {
        QString gpsId;
        QVariant context;
        QString queryId;
    };
    IKRVNTreeModel *m_model = nullptr;
    QString m_queryId;
    QList<QString> m_recordsAsked; // receiver of each record request sent, in order
    QList<PathAsked> m_pathsAsked;
};

class SitePOSManagerPlugin : public SitePOSManagerPluginBase
{
    Q_OBJECT
    // Whether the page the last search answered has one before / after it, as the server counts the
    // transactions found; both false until a search is answered and once the link drops.
    Q_PROPERTY(bool hasPrevPage READ hasPrevPage NOTIFY pagesChanged)
    Q_PROPERTY(bool hasNextPage READ hasNextPage NOTIFY pagesChanged)
public:
    bool hasPrevPage() const { return m_hasPrevPage; }
    bool hasNextPage() const { return m_hasNextPage; }
    // The server's own machines ("posMachine" rows {idRole, nameRole, cameraIdRole, highlightRole
    // []}) the user may see, asked for once the link is up; the same object for the whole run.
    Q_INVOKABLE QObject *getPOSMachineModel();
    // -> retrievePosIDListResponded(nodeID, [{POSID, RelayPath}]) on a later turn; an empty list when
    // the request fails. The site's machines are the server's own: RelayPath is "".
    Q_INVOKABLE bool retrievePosIDList(const QString &nodeID);
    // -> retrievePOSMachineListResponded(ok, [{CamID, POSID, Name}]): the machines a station serves.
    Q_INVOKABLE bool retrievePOSMachineList(const QString &stationId);
    // -> the transaction model refilled with the page found, hasPrevPage / hasNextPage, then
    // searchTransactionResponded(ok). A failed search leaves the model as it was. The site sorts by
    // time alone; the sort field is not sent.
    Q_INVOKABLE bool searchTransactions(const QVariantList &posIDList, const QVariantList &unused,
                                        const QVariantList &filterList, double startTS, double endTS, int limit,
                                        int page, int type, const QString &relayPath, bool ascending);
    // Rows {idRole (machine), nameRole (machine name), transactionNoRole, totalRole, dateTimeRole (the
    // server's day in the system's short date format), timestampRole, cashierRole, paymentRole,
    // changeRole, goodsListRole}.
    Q_INVOKABLE QObject *getPOSTransactionModel();
    // The receipt of a machine at a moment of a recording -> queryTransactionResponded(posID, timestamp
    // (as asked), dateTime, transNO, cashier, goodsList [{name, number, total}], total, payment, change)
    // when the machine rang one up in the second up to that moment; nothing otherwise. The site's
    // machines are the server's own: the relay path is not sent.
    Q_INVOKABLE bool queryTransaction(const QString &posId, double timestamp, const QString &relayPath);

signals:
    void pagesChanged();

protected:
    void onLinkUp() override;
    void onLinkDown() override;
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    void setPages(bool previous, bool next);

    QStringList m_asked; // node ids of the requests out, in order
    int m_searches = 0;  // searches out
    QList<bool> m_machineAsks; // machine-list requests out, in order: true for the machine model's
    IKRVNTreeModel *m_transactions = nullptr;
    IKRVNTreeModel *m_machines = nullptr;
    bool m_hasPrevPage = false;
    bool m_hasNextPage = false;
};

class SiteScheduleTemplatePlugin : public SiteScheduleTemplatePluginBase
{
    Q_OBJECT
public:
    // Asks the server for the templates of a schedule kind -> getAllScheduleTemplateResponded(success),
    // after which getAllScheduleTemplateModel() holds them.
    Q_INVOKABLE bool getAllScheduleTemplate(const QString &type);
    // The templates last listed ({nameRole, contentRole}); the same object for the whole run, which
    // a change of that kind's templates refills.
    Q_INVOKABLE QObject *getAllScheduleTemplateModel();
    // Changes the server keeps, each answered by its signal with the server's verdict (false when it
    // refused the change, could not be asked or did not answer; a change that would give a name
    // another template has is answered by the ...AlreadyExist signal instead):
    //   addScheduleTemplate -> addScheduleTemplateResponded(success, name, content)
    //   updScheduleTemplate -> updScheduleTemplateResponded(success, oldName, newName, content)
    //   delScheduleTemplate -> delScheduleTemplateResponded(success, name)
    //   rollbackScheduleTemplate (the template now named newName back to oldName and the content)
    //       -> rollbackScheduleTemplateResponded(success)
    //   updateCustomizeTemplateContent (the content of the template of that name, made when there
    //       is none) -> updScheduleTemplateResponded(success, name, name, content)
    // A change that could not be sent returns false and is answered on a later turn.
    Q_INVOKABLE bool addScheduleTemplate(const QString &name, const QString &content, const QString &type);
    Q_INVOKABLE bool updScheduleTemplate(const QString &oldName, const QString &newName, const QString &content,
                                         const QString &type);
    Q_INVOKABLE bool delScheduleTemplate(const QString &name, const QString &type);
    Q_INVOKABLE bool rollbackScheduleTemplate(const QString &oldName, const QString &newName, const QString &content,
                                              const QString &type);
    Q_INVOKABLE bool updateCustomizeTemplateContent(const QString &name, const QString &content);

protected:
    void onLinkDown() override { m_changes.clear(); }
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    bool change(const QVariantMap &payload);
    void answer(const QVariantMap &change, bool success, bool exists);

    IKRVNTreeModel *m_model = nullptr;
    QString m_listedType; // the kind the model lists
    QList<QVariantMap> m_changes; // sent, in order, until their answers come
};

class SiteMotionPostSearchPlugin : public SiteMotionPostSearchPluginBase
{
    Q_OBJECT
public:
    // A start keeps its criteria as the last search's (startTime, endTime, activeCells, sensitivity,
    // lastInterval from the exclusion, skipInterval from the interval between results), as the
    // outside plug-in does, and asks the server for the activities it recorded in the window (the
    // connection, user and password are neither kept nor sent): the search's status goes to
    // searching, and on the answer its results join the model one by one (each a growth of its
    // count), the found intervals change and the status goes to done. One search at a time: a
    // new start drops the earlier search's answer.
    Q_INVOKABLE bool searchMotionPeriod(const QVariant &searchKey, const QVariant &host, const QVariant &locationID,
                                        const QVariant &relayPath, const QVariant &startTimestamp,
                                        const QVariant &endTimestamp, const QVariant &activeCells,
                                        const QVariant &points, const QVariant &cellSize, const QVariant &sensitivity,
                                        const QVariant &exclusionMs, const QVariant &intervalMs,
                                        const QVariant &playMode, const QVariant &clipPath, const QVariant &port,
                                        const QVariant &protocol, const QVariant &user, const QVariant &password);
    // 0 initial, 1 searching, 2 done, 3 cancelled, for the search key (0 for another key).
    Q_INVOKABLE int searchStatus(const QVariant &searchKey) const;
    Q_INVOKABLE int resultsCount(const QVariant &searchKey) const;
    // The results come on one page.
    Q_INVOKABLE int currentPage(const QVariant &searchKey) const;
    Q_INVOKABLE int pagesCount(const QVariant &searchKey) const;
    // The page's results ("motionResult" kind); the same object for the whole run.
    Q_INVOKABLE QObject *getMotionResultModel(const QVariant &searchKey);
    // [{startTimestamp, endTimestamp}] of the results found.
    Q_INVOKABLE QVariantList postSearchResultIntervals(const QVariant &searchKey) const;
    // A running search stops (cancelled) and its answer is dropped.
    Q_INVOKABLE void cancelSearching(const QVariant &searchKey);
    // Back to nothing found, status initial.
    Q_INVOKABLE void clearSearchResults(const QVariant &searchKey);
    Q_INVOKABLE void releaseData(const QVariant &searchKey) { clearSearchResults(searchKey); }

protected:
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    void setStatus(int status);
    void setResults(const QVariantList &records);

    QString m_key;
    int m_status = 0;
    QVariantList m_records;
    IKRVNTreeModel *m_results = nullptr;
};

class SiteSmartSearchIIPlugin : public SiteSmartSearchIIPluginBase
{
    Q_OBJECT
public:
    // Searches are kept by search key, each with its status (0 initial, 1 searching, 2 done, 3
    // cancelled), results and shown page; a key never started answers 0 (and page 1) everywhere.
    // A start asks the server for what the station's analytics saw in the criteria's window, cells
    // and time filter ("IsHumanDetection": people only): the status goes to searching, and on the
    // answer the results join one at a time (each a growth of the count, the pages counted again),
    // the found intervals change and the status goes to done. Criteria that are no search (no key,
    // location or window, a mask that is not the 64 x 64 grid) start nothing: false, one log line.
    Q_INVOKABLE bool startSearch(const QVariant &searchKey, const QVariant &relayPath, const QVariant &criteria);
    Q_INVOKABLE int searchStatus(const QVariant &searchKey) const;
    Q_INVOKABLE int resultsCount(const QVariant &searchKey) const;
    // Pages of sixteen results (as the result grid shows them); the first page at a start.
    Q_INVOKABLE int currentPage(const QVariant &searchKey) const;
    Q_INVOKABLE int pagesCount(const QVariant &searchKey) const;
    // The page before or after the shown one, when there is one (currentPageChanged).
    Q_INVOKABLE void prevPage(const QVariant &searchKey);
    Q_INVOKABLE void nextPage(const QVariant &searchKey);
    // Result `index` of all (0-based): {motionUtcTSRole, startUtcTSRole, endUtcTSRole, areaListRole (the
    // cells of the 64 x 64 grid it was seen in), columnsRole, rowsRole}; null for no such result.
    Q_INVOKABLE QVariant getSearchResult(const QVariant &searchKey, const QVariant &index) const;
    // [{startTimestamp, endTimestamp}] of the results found.
    Q_INVOKABLE QVariantList searchResultIntervals(const QVariant &searchKey) const;
    // A running search stops (cancelled, what it found kept) and its answer is dropped; false when
    // the key's search was not running.
    Q_INVOKABLE bool cancelSearch(const QVariant &searchKey, const QVariant &relayPath);
    // Back to nothing found, status initial, first page.
    Q_INVOKABLE void backToInitStatus(const QVariant &searchKey);
    // The key's search forgotten.
    Q_INVOKABLE void releaseData(const QVariant &searchKey);
    // Asks whether the station of the relay path offers the search: querySupportSmartSearchIIResp
    // with the server's answer (false at once when it cannot be asked).
    Q_INVOKABLE bool querySupportSmartSearchII(const QVariant &relayPath);
    // Asks for the person-detection area of camera {cameraID} under the relay path:
    // humanDetectionJsonStringReceived(node id, JSON text, "" for a camera that detects no people);
    // a camera the server refuses is logged and not answered.
    Q_INVOKABLE bool getHumanDetectionJsonString(const QVariant &relayPath, const QVariant &camera);

protected:
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    struct Search
    {
        int status = 0;
        int page = 1;
        int serial = 0; // the start whose answer it waits for
        QVariantList records;
    };
    void setStatus(const QString &key, Search &search, int status);
    void setPage(const QString &key, Search &search, int page);
    // Empties the key's results (count, pages, intervals told).
    void clearResults(const QString &key, Search &search);

    QHash<QString, Search> m_searches;
};

class SiteRecordingManagementPlugin : public SiteRecordingManagementPluginBase
{
    Q_OBJECT
public:
    // The server's volumes (the "volume" model kind); the same object for the whole run, refilled
    // when the server answers getVolume.
    Q_INVOKABLE QObject *getVolumeModel();
    // Asks the server for its volumes again.
    Q_INVOKABLE bool getVolume() { return request(SiteProtocol::Volumes); }
    // The server's recording groups (the "recordingGroup" model kind: idRole, pathListRole,
    // nodeIdListRole); the same object for the whole run.
    Q_INVOKABLE QObject *getRecordingGroupModel();
    // Asks the server for its groups: a request id, and getRecordingGroupResponded(id) once the model
    // holds the answer (it stays as it was when the request fails); "" when it could not be asked.
    Q_INVOKABLE QString getRecordingGroup();
    // The group changes, each answered by its signal with the server's verdict (false when the
    // server refused it, could not be asked or did not answer):
    //   removePathFromRecordingGroup -> removePathFromRecordingGroupResp(success, true) (pairs of
    //   group id and path in order), addRecordingGroup -> addRecordingGroupResponded(success),
    //   addPathToRecordingGroup -> addPathToRecordingGroupResponded(success).
    Q_INVOKABLE bool removePathFromRecordingGroup(const QVariant &groupIds, const QVariant &paths);
    Q_INVOKABLE bool addRecordingGroup(const QVariant &name, const QVariant &path, const QVariant &pathType);
    Q_INVOKABLE bool addPathToRecordingGroup(const QVariant &groupId, const QVariant &path, const QVariant &pathType);
    // Network storage. The NAS servers the server keeps ("nasServer" kind) and the folders of the
    // NAS folder last opened ("nasFolder": idRole and nameRole the folder's name); the same objects
    // for the whole run. Each request returns false when it could not be sent, else its answer:
    //   getNASServers -> the server model refilled, getNASServersResponded()
    //   addNASServer -> addNASServerResponded(result, srvId) (NASResultCode; the server model
    //       refilled), unless ignoreAddNASServerResponse() came between (the form was left)
    //   getNASServerDir -> the folder model refilled, getNASServerDirResponded(result, path)
    //   getNASServerCapacity -> getNASServerCapacityResponded(result, total, used) (kilobytes)
    //   addNASPathToVolume -> the folder a network volume of the server: the volume model refilled
    // A request that got no answer is answered NASResultCode unknown (5).
    Q_INVOKABLE QObject *getNASServerModel();
    Q_INVOKABLE QObject *getNASServerDirModel();
    Q_INVOKABLE bool getNASServers();
    Q_INVOKABLE bool addNASServer(const QVariant &host, const QVariant &logonDomain, const QVariant &user,
                                  const QVariant &password);
    Q_INVOKABLE bool getNASServerDir(const QVariant &path, const QVariant &logonDomain, const QVariant &user,
                                     const QVariant &password);
    Q_INVOKABLE bool getNASServerCapacity(const QVariant &path, const QVariant &logonDomain, const QVariant &user,
                                          const QVariant &password);
    Q_INVOKABLE bool addNASPathToVolume(const QVariant &path, const QVariant &logonDomain, const QVariant &user,
                                        const QVariant &password);
    Q_INVOKABLE void ignoreAddNASServerResponse();

protected:
    void onLinkDown() override;
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    bool change(const QVariantMap &payload);
    void changeAnswered(const QString &op, bool success);
    static QVariantMap logon(const QVariant &path, const QVariant &logonDomain, const QVariant &user,
                             const QVariant &password);

    IKRVNTreeModel *m_nasServers = nullptr;
    IKRVNTreeModel *m_nasFolders = nullptr;
    int m_nasAdds = 0;         // NAS server additions out
    int m_ignoredNasAdds = 0;  // of those, the ones whose answer nobody waits for

    IKRVNTreeModel *m_volumes = nullptr;
    IKRVNTreeModel *m_groups = nullptr;
    int m_lastRequestId = 0;
    QStringList m_groupRequests; // ids of the group requests out, in order
    QStringList m_changes;       // op of each change out, in order
};

class SiteDeviceManagerPlugin : public SiteDeviceManagerPluginBase
{
    Q_OBJECT
public:
    // One channel of a found device, or an RTSP device by its streaming URL, becomes a camera of the
    // site in the given recording group -> insertCameraResp(returnCode, camID, camIP, camPort,
    // channel): "0" and the new camera's node id, or the server's code (SiteProtocol::InsertCode;
    // Refused when the server could not be asked or did not answer). Credentials are not sent: the
    // server holds those the device's authorisation accepted. The topology is asked for again
    // after each camera added.
    Q_INVOKABLE bool insertCamera(const QVariant &name, const QVariant &ip, const QVariant &user, const QVariant &password,
                                  const QVariant &mac, const QVariant &port, const QVariant &channel,
                                  const QVariant &groupId, const QVariant &useNtp, const QVariant &brand,
                                  const QVariant &offlineAuthed, const QVariant &model, const QVariant &useHTTPS,
                                  const QVariant &streamingProtocol);
    Q_INVOKABLE bool insertCameraByStreamingUrl(const QVariant &name, const QVariant &ip, const QVariant &user,
                                                const QVariant &password, const QVariant &port, const QVariant &url,
                                                const QVariant &mac, const QVariant &groupId, const QVariant &useNtp,
                                                const QVariant &streamingProtocol);
    // The device's digital output `doNumber` (its index + 1) goes high (`rising`) or low on the
    // server -> setDOResp(success, deviceId, relayPath, doIndex) with what was asked; false (and the
    // failed answer on a later turn) when the server could not be asked. A station's own outputs:
    // `camId` "__self__" and the station as the relay path. The topology plug-in hears of the new
    // level at once (its status signals).
    Q_INVOKABLE bool setDO(const QVariant &camId, const QVariant &doNumber, const QVariant &rising,
                           const QVariant &relayPath = QVariant());

protected:
    void onLinkDown() override
    {
        m_inserting.clear();
        m_setting.clear();
    }
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    bool insert(const QVariantMap &payload);

    QList<QVariantMap> m_inserting; // the requests out, in order
    QList<QVariantMap> m_setting;   // the output requests out, in order
};

class SiteRecordingScheduleSettingPlugin : public SiteRecordingScheduleSettingPluginBase
{
    Q_OBJECT
public:
    // Every camera of the pairs ([{GrpID, Name}]) records by the schedule -> the setter's ...Resp(success)
    // with the server's verdict (false when it refused, could not be asked or did not answer); the
    // topology is asked for again after a schedule applied.
    Q_INVOKABLE bool setDefaultContinuousRecording(const QVariant &pairs) { return apply(0, QVariant(), pairs); }
    Q_INVOKABLE bool setDefaultEventRecording(const QVariant &pairs) { return apply(1, QVariant(), pairs); }
    Q_INVOKABLE bool setCustomizeRecording(const QVariant &content, const QVariant &pairs) { return apply(2, content, pairs); }
    Q_INVOKABLE bool setDefaultNotRecording(const QVariant &pairs) { return apply(5, QVariant(), pairs); }
    // -> getCurrentScheduleResp(success, type, content): the schedule the server applied last.
    Q_INVOKABLE bool getCurrentSchedule() { return request(SiteProtocol::CurrentSchedule); }

protected:
    void onLinkDown() override { m_applying.clear(); }
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    bool apply(int type, const QVariant &content, const QVariant &pairs);
    void answer(int type, bool success);

    QList<int> m_applying; // the type of each request out, in order
};

class SiteDeviceSearchPlugin : public SiteDeviceSearchPluginBase
{
    Q_OBJECT
public:
    // The cameras the last search found (the "foundCamera" model kind; the same object for the
    // whole run, refilled by each search) and its sorting and filtering view.
    Q_INVOKABLE QObject *getCameraModel();
    Q_INVOKABLE QObject *getCameraSortFilterModel();
    // A search asks the server what it finds; its answer fills the model and ends the search with
    // searchDevicesResp(true). The kind of device and the flags do not change what the site finds.
    Q_INVOKABLE bool searchDevices(const QVariant &, const QVariant &) { return request(SiteProtocol::FoundDevices); }
    Q_INVOKABLE bool refreshDevices(const QVariant &, const QVariant &) { return request(SiteProtocol::FoundDevices); }
    // The credentials go to the found device through the server; its answer refills the found
    // devices with the device's new status and brings deviceAuthorized(id), also when the server
    // could not be asked (the status then stays). No log line names the credentials.
    Q_INVOKABLE bool authorize(const QVariant &id, const QVariant &user, const QVariant &password);
    // The found device at that address and port becomes the model's first row.
    Q_INVOKABLE void moveToTopOfModel(const QVariant &host, const QVariant &port);
    // A device added by hand: the server puts it at the top of the found devices; its answer
    // refills them and names the device in addDeviceResp(devID). The kind of device searched for
    // and the ninth argument do not change what the site adds.
    Q_INVOKABLE bool addDevice(const QVariant &hostName, const QVariant &type, const QVariant &host, const QVariant &port,
                               const QVariant &modelName, const QVariant &brand, const QVariant &mac, const QVariant &url,
                               const QVariant &, const QVariant &useSSL, const QVariant &streamingProtocol);
    // The devices of a device list (a local comma-separated file: address, port, brand, model, MAC
    // a line; the brand "KORVANE", "ONVIF" or "RTSP", the maker's own when left empty; a first line
    // naming the columns is skipped), each {hostName, host, port, modelName, brand ("krvn", "onvif",
    // "rtsp"), mac}, for the caller to add. Lines that are no device's (an address that is neither
    // an IPv4 address nor a host name, a port outside 1 to 65535, an unknown brand) are left out and
    // counted in importFileNotAllCorrect(count), on a later turn. Empty when the file cannot be read.
    Q_INVOKABLE QVariantList importDevices(const QVariant &fileUrl);

protected:
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    void refill(const QVariant &devices);

    IKRVNTreeModel *m_found = nullptr;
    QObject *m_view = nullptr;
    QStringList m_authorizing; // the ids asked about, in the order the server answers them
};

// The recorded intervals of the camera a cell's timeline shows, from the site recorder's storage:
// one model per cell uid (the "interval" kind: idRole, startTimestampRole, endTimestampRole,
// endUtcTSRole), the same object until removeModel. A new window (setTimelineBoundary) of a focused
// cell asks the server; its answer refills the model and timeLineIntervalsChanged(uid) follows. The
// presence queries answer from the last answer of that cell. The neighbouring recordings of a
// location and the recorded days of a month are asked of the server and answered by their signals.
class SiteIntervalSearchPlugin : public SiteIntervalSearchPluginBase
{
    Q_OBJECT
public:
    Q_INVOKABLE QObject *getIntervalModel(const QVariant &uid);
    Q_INVOKABLE void setTimelineFocusInfo(const QVariant &uid, const QVariant &nodeID);
    Q_INVOKABLE void setTimelineBoundary(const QVariant &uid, const QVariant &headTimestamp,
                                         const QVariant &tailTimestamp, const QVariant &millisecondPerPixel = {},
                                         const QVariant &additionalBufferTime = {});
    Q_INVOKABLE void cleanInterval(const QVariant &uid);
    Q_INVOKABLE void removeModel(const QVariant &uid);
    Q_INVOKABLE bool hasRecordData(const QVariant &uid, const QVariant &timestamp) const;
    Q_INVOKABLE bool hasBeforeData(const QVariant &uid, const QVariant &timestamp) const;
    Q_INVOKABLE bool hasFutureData(const QVariant &uid, const QVariant &timestamp) const;
    // -> queryNeighborRecTimeResp(locationID, uid, nextTime, prevTime); type 0 next, 1 previous, 2 both.
    Q_INVOKABLE bool queryNeighborRecTime(const QVariant &uid, const QVariant &locID, const QVariant &playbackTime,
                                          const QVariant &type, const QVariant &relayPath = {});
    // -> queryRecDaysOfMonthResp(true, reqKey, "", year, month, days).
    Q_INVOKABLE bool queryRecordingDateOfMonth(const QVariant &reqKey, const QVariant &nodeIDs, const QVariant &year,
                                               const QVariant &month, const QVariant &path = {});

protected:
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    // the cell's camera is its node id
    struct Intervals
    {
        QVector<QPair<qint64, qint64>> intervals; // UTC ms, oldest first
    };
    using Cell = SiteTimelineCells<Intervals>::Cell;
    void fill(const QString &uid, Cell &c);
    SiteTimelineCells<Intervals> m_cells{"interval"};
};

// TimelineEventSearchPlugin: the events of a cell's camera from the site recorder's storage. One
// event model per cell uid ("event" kind: idRole, startTimestampRole, endTimestampRole,
// endUtcTSRole, eventTypeRole), the same object until removeModel; the caller filters it through
// its own filter view (GetFilterModel). getEventResultMergeModel gives one merged model per cell
// over such a view ("mergedEvent"): events whose bars overlap or lie within a pixel of the
// timeline's scale of each other are one row from the first start to the last end, its type the
// first one's, mergeItemListRole its sources ({eventTypeRole, startTimestampRole,
// endTimestampRole}). For instance motion 10:00:03-10:00:07, alarm 10:00:06-10:00:08 and motion
// 10:00:23-10:00:27 are two rows: 10:00:03-10:00:08 of both types and the second motion.
// A new window of a focused cell (setTimelineBoundary) asks the server; its answer refills the
// event model, the filter view follows the model and the merged model the view (on a later turn,
// once per batch of changes). Merging is linear in the view's rows after a sort by start.
class SiteTimelineEventSearchPlugin : public SiteTimelineEventSearchPluginBase
{
    Q_OBJECT
public:
    Q_INVOKABLE QObject *getEventResultModel(const QVariant &uid);
    // The merged rows of `filterModel` (a view made of this cell's event model; the event model
    // itself when none).
    Q_INVOKABLE QObject *getEventResultMergeModel(const QVariant &uid, const QVariant &filterModel);
    Q_INVOKABLE void removeModel(const QVariant &uid);
    Q_INVOKABLE void cleanEventResult(const QVariant &uid);
    Q_INVOKABLE void setTimelineBoundary(const QVariant &uid, const QVariant &headTimestamp,
                                         const QVariant &tailTimestamp, const QVariant &millisecondPerPixel = {});
    // The cell's camera by its recording location ("Loc<n>"); an empty location clears the cell.
    Q_INVOKABLE void setTimelineFocusInfo(const QVariant &uid, const QVariant &locationID,
                                          const QVariant &relayPath = {}, const QVariant &isRecorder = {});

protected:
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    // the cell's camera is its recording location
    struct Merging
    {
        double msPerPixel = 0;
        IKRVNTreeModel *merged = nullptr;
        QPointer<QObject> source; // what the merged model is made of
        QVector<QMetaObject::Connection> watching;
        bool mergeDue = false;
    };
    using Cell = SiteTimelineCells<Merging>::Cell;
    void fill(Cell &c, const QVariantList &events);
    void mergeLater(const QString &uid);
    void merge(Cell &c);
    void unwatch(Cell &c);
    SiteTimelineCells<Merging> m_cells{"event"};
};

// BookmarkPlugin: the bookmarks the site server keeps on its cameras' recordings. One timeline
// model per cell uid ("bookmark" kind: idRole and bookmarkIDRole the bookmark's id, nameRole,
// startTimestampRole, endTimestampRole, endUtcTSRole, cameraIDRole, cameraNameRole,
// locationIDRole, relayPathRole, creatorRole, descRole), the same object until removeTimelineModel;
// a new window of a focused cell asks the server, whose answer refills it. Adding and deleting go to
// the server and are answered by their signals; every focused cell then asks again.
class SiteBookmarkPlugin : public SiteBookmarkPluginBase
{
    Q_OBJECT
public:
    Q_INVOKABLE QObject *getBookmarkModelForTimeline(const QVariant &uid);
    // The latest bookmarks of the camera last asked about (the "bookmark" kind, the latest start
    // first); the same object for the whole run.
    Q_INVOKABLE QObject *getBookmarkModelForRecent();
    // Asks the server for the camera's `count` latest bookmarks -> the recent model refilled, then
    // queryBookmarkForRecentResponsed(success); false (and that answer) when it could not be asked.
    Q_INVOKABLE bool queryBookmarkForRecent(const QVariant &locationID, const QVariant &relayPath,
                                            const QVariant &count);
    Q_INVOKABLE void removeTimelineModel(const QVariant &uid);
    Q_INVOKABLE void clearTimelineModel(const QVariant &uid);
    Q_INVOKABLE void setTimelineBoundary(const QVariant &headTimestamp, const QVariant &tailTimestamp,
                                         const QVariant &uid);
    // The cell's camera by its recording location ("Loc<n>"); an empty location clears the cell.
    Q_INVOKABLE void setTimelineFocusInfo(const QVariant &locationID, const QVariant &relayPath, const QVariant &uid);
    // One bookmark per record {CameraID, LocationID, relayPath} over the span, text1 its name and
    // text2 its description; the creator is the signed-in user (the server's, not this argument)
    // -> addBookmarksResponsed(names of the cameras that got none).
    Q_INVOKABLE bool addBookmarks(const QVariant &records, const QVariant &startTimestamp, const QVariant &endTimestamp,
                                  const QVariant &text1 = {}, const QVariant &creator = {}, const QVariant &text2 = {});
    // -> deleteBookmarkResponsed(success)
    Q_INVOKABLE bool deleteBookmark(const QVariant &bookmarkID, const QVariant &relayPath = {});
    // [{BookmarkID, relayPath}] -> deleteBookmarksResponsed(ids not deleted)
    Q_INVOKABLE bool deleteBookmarks(const QVariant &bookmarks);
    // Every bookmark of the cameras the user may see ("bookmark" kind, in the order they were added,
    // with their start's display date-time "yyyy/MM/dd hh:mm:ss" and date "yyyy/MM/dd" in the
    // server's zone); the same object for the whole run.
    Q_INVOKABLE QObject *getAllBookmarksModel();
    // Asks the server for them -> the model refilled, then queryAllBookmarksResponsed(done); false
    // (and that answer, not done) when it could not be asked.
    Q_INVOKABLE bool queryAllBookmarks();

protected:
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    // the cell's camera is its recording location
    struct Window
    {
        qint64 head = 0, tail = 0;
    };
    using Cell = SiteTimelineCells<Window>::Cell;
    void ask(const QString &uid, const Cell &c);
    void fill(Cell &c, const QVariantList &bookmarks);
    SiteTimelineCells<Window> m_cells{"bookmark"};
    IKRVNTreeModel *m_recent = nullptr;
    IKRVNTreeModel *m_all = nullptr;
    // The changes sent, oldest first: an add's camera ids, or a delete's ids and whether it was one.
    struct Change
    {
        QString op;
        QVariantList asked;
        bool single = false;
    };
    QList<Change> m_changes;
};

// ExportMediaPlugin: clips of the site's recordings. exportMedia queues one task for the span and
// its cameras (at most kMaxTasks tasks kept); the tasks run one after another. A task fetches each
// camera's recording over the span from the site's media server, whose export address runs the
// storage engine's export into one MPEG transport stream, and writes it into the export folder
// (ClientSettingsPlugin.exportPath, read when the task starts) as "<camera name>_<start>-<end>.ts"
// (server-local times "yyyyMMdd_HHmmss"; " (2)" and on before ".ts" when that name is taken: no
// file is ever replaced). The task model ("exportTask" kind): idRole "1", "2"...; baseNameRole the
// first file's name without ".ts" ("... +N" for more cameras); statusRole standby 0, progress 1,
// finished 2, error 3; progressRole 0-100 (bytes received of each camera's clip, cameras equally
// weighted); errTypeRole none 0, authentication 1 (the media server refused the user),
// connection 2 (no answer, or no address of this machine), io 3 (an export folder that is not an
// absolute, writable folder, or a file not written), unknown 5 (nothing recorded in the span, a
// camera name that cannot name a file: empty, with "/", "\", "..", or a control character);
// exportPathRole the export folder. `progress` is the mean of the tasks' progress, `taskStatus`
// progress while a task waits or runs, else error when one failed, else finished (standby when
// none). The site puts no standalone player beside the clips (withPlayer does not change a task).
// The alarm tab's exports (exportAlarmMedia) are a second list of the same tasks, run beside the
// timeline's: one task per alarm, its cameras' recordings from minutesBefore before the alarm's
// moment to minutesAfter after it (each cut to 0-180 minutes), written as the timeline's clips are;
// baseNameRole is the alarm's name. An alarm without its moment (no timestamp after 1970) or
// without cameras, or with no minute around its moment, is listed as a failed task (unknown 5).
// getAlarmTaskModel, alarmTaskProgress, alarmTaskStatus, retryAlarmTask, cancelAlarmTask and
// clearAllAlarmTasks are that list's getTaskModel, progress, ... .
class SiteExportMediaPlugin : public SiteExportMediaPluginBase
{
    Q_OBJECT
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(int taskStatus READ taskStatus NOTIFY taskStatusChanged)
    Q_PROPERTY(double alarmTaskProgress READ alarmTaskProgress NOTIFY alarmTaskProgressChanged)
    Q_PROPERTY(int alarmTaskStatus READ alarmTaskStatus NOTIFY alarmTaskStatusChanged)
public:
    enum Status { Standby = 0, Running = 1, Finished = 2, Failed = 3 };
    enum ErrorType { NoError = 0, Authentication = 1, Connection = 2, Io = 3, Unknown = 5 };
    static constexpr int kMaxTasks = 20;
    static constexpr int kMaxAlarmMinutes = 180;

    SiteExportMediaPlugin();
    ~SiteExportMediaPlugin() override;

    double progress() const { return m_timeline.progress; }
    int taskStatus() const { return m_timeline.status; }
    double alarmTaskProgress() const { return m_alarms.progress; }
    int alarmTaskStatus() const { return m_alarms.status; }

    // cameras: [{cameraName, locationId ("Loc<n>"), relayPath, ...}]; false when kMaxTasks tasks are
    // kept or no camera is given.
    Q_INVOKABLE bool exportMedia(const QVariant &startTimestamp, const QVariant &endTimestamp, const QVariant &layout,
                                 const QVariant &cameras, const QVariant &withPlayer);
    Q_INVOKABLE QObject *getTaskModel();
    // A waiting or running task stops and goes from the list (a clip being written is removed).
    Q_INVOKABLE void cancelTask(const QVariant &taskID);
    // A failed task waits to run again from its first camera.
    Q_INVOKABLE void retryTask(const QVariant &taskID);
    Q_INVOKABLE void clearAllTasks();

    // list: [{alarmName, timestamp (UTC ms), cameraList: [as exportMedia's cameras], layout}]; false
    // when the list is empty or its tasks would make more than kMaxTasks alarm tasks (none is queued).
    Q_INVOKABLE bool exportAlarmMedia(const QVariant &list, const QVariant &minutesBefore, const QVariant &minutesAfter,
                                      const QVariant &withPlayer);
    Q_INVOKABLE QObject *getAlarmTaskModel();
    Q_INVOKABLE void cancelAlarmTask(const QVariant &taskID);
    Q_INVOKABLE void retryAlarmTask(const QVariant &taskID);
    Q_INVOKABLE void clearAllAlarmTasks();

    // The media server's export address for a camera over a span, on the server's address and
    // port; a relative one (no host) when the server is not known yet.
    static QString exportPath(const QString &locationId, const QString &relayPath, qint64 start, qint64 end);
    // Whether a camera name can name a file of the export folder.
    static bool fileNameAllowed(const QString &name);
signals:
    void progressChanged();
    void taskStatusChanged();
    void alarmTaskProgressChanged();
    void alarmTaskStatusChanged();

protected:
    bool onInit(QQmlContext *context) override;
    void onLinkUp() override { request(SiteProtocol::ServerInfo); }
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    struct Task;
    // A list of tasks (the timeline's or the alarm tab's), its model and what it tells.
    struct Queue
    {
        IKRVNTreeModel *model = nullptr;
        QList<Task *> tasks;
        int lastId = 0;
        double progress = 0;
        int status = Standby;
        void (SiteExportMediaPlugin::*progressChanged)() = nullptr;
        void (SiteExportMediaPlugin::*statusChanged)() = nullptr;
    };
    IKRVNTreeModel *modelOf(Queue &queue);
    // name empty: the first camera's clip name ("... +N" for more cameras)
    Task *queueTask(Queue &queue, qint64 start, qint64 end, const QVariantList &cameras, const QString &name);
    void runNext(Queue &queue);
    void fetch(Task &task);
    void fail(Task &task, int errType, const QString &why);
    void set(const Task &task, const char *role, const QVariant &value);
    void update(Queue &queue);
    Task *find(Queue &queue, const QString &id);
    void stop(Task &task);
    void cancel(Queue &queue, const QString &id);
    void retry(Queue &queue, const QString &id);
    void clear(Queue &queue);

    QQmlContext *m_context = nullptr;
    Queue m_timeline, m_alarms;
    QVariantMap m_server; // the server information: the media server's address and ports, its zone
    class QNetworkAccessManager *m_network = nullptr;
};

class SiteSystemMonitorPlugin : public SiteSystemMonitorPluginBase
{
    Q_OBJECT
    // The errors of the last answer per station, [{stationID, errorNumber}] in the order the stations
    // first appear among them (the diagram's badges).
    Q_PROPERTY(QVariant stationErrorList READ stationErrorList NOTIFY stationErrorListChanged)
    // The station whose resources the charts show: only an answer about it refills the resource rows
    // and brings systemResourceChanged.
    Q_PROPERTY(QString focusStationResource READ focusStationResource WRITE setFocusStationResource NOTIFY
                   focusStationResourceChanged)
public:
    QVariant stationErrorList() const { return m_stationErrors; }
    QString focusStationResource() const { return m_focus; }
    void setFocusStationResource(const QString &stationID);
    // The site's error rows seen through the dashboard's filter (SystemErrorFilterModel), owned by
    // `owner`; the rows are refilled by each answer of the server.
    Q_INVOKABLE QObject *getSystemErrorSortFilterModel(QObject *owner);
    // One row per chart ("systemResource" kind); the same object for the whole run.
    Q_INVOKABLE QObject *getSystemResourceModel();
    // Asks the server about the station -> isSupportSystemMonitor(id, supported); the answer also
    // refills the errors and stationErrorList, and, for the station the resources are reported for
    // when it has a monitor, the resource rows (the station's own), then brings
    // systemResourceChanged with the rows' last values.
    Q_INVOKABLE bool checkSupportSystemMonitor(const QString &stationID);

signals:
    void stationErrorListChanged();
    void focusStationResourceChanged();

protected:
    // While signed in, the load of the machine the program runs on (ClientLoad.h) comes every two
    // seconds as clientResourceChanged(cpu, memory), in percent, from the second reading on.
    void onLinkUp() override;
    void onLinkDown() override;
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    void readClientLoad();

    IKRVNTreeModel *m_errors = nullptr;
    IKRVNTreeModel *m_resources = nullptr;
    QVariant m_stationErrors = QVariantList();
    QString m_focus;
    QTimer *m_clientLoad = nullptr;
    ClientLoad::CpuTimes m_lastCpu;
    bool m_cpuRead = false;
};

// EventSearchPlugin: the event search views' search of the site recorder's storage. queryEvent
// sends the criteria to the server (SiteEventSearch) and refills the result model (the
// "searchEvent" kind: station and device name, event type, time, description, device id and UTC
// timestamp), then answers queryEventFinished; an answer to a search that a later search or
// clearModel replaced is dropped. The start and end are dates or UTC milliseconds; the event type
// ids those of the general and analytics views ("MO", "DI", "LineDetection", ...); a refused
// search leaves no rows and is logged. queryTrendMicroEvent sends the same arguments, the security
// event types (0 to 2) and the criteria as the security view makes them, to the server
// (SiteSecurityEventSearch) and fills the rows with the security record's fields as well. exportToCsv writes the rows, the roles asked for as
// columns, into "<folder>/<name>.csv" (" (2)" and on when the name is taken: no file is ever
// replaced) -> exportFinished(success); the folder must be an existing absolute one and the name
// a plain file name.
class SiteEventSearchPlugin : public SiteEventSearchPluginBase
{
    Q_OBJECT
public:
    // A page of the results (SitePageModel, 50 a page), owned by `owner`.
    Q_INVOKABLE QObject *getPageModel(QObject *owner = nullptr);
    Q_INVOKABLE bool queryEvent(const QVariant &stationIdList, const QVariant &start, const QVariant &end,
                                const QVariant &eventTypeIdList, const QVariant &rules = {});
    Q_INVOKABLE bool queryTrendMicroEvent(const QVariant &stationIdList, const QVariant &start, const QVariant &end,
                                          const QVariant &eventTypeIdList, const QVariant &rules = {});
    Q_INVOKABLE bool exportToCsv(const QVariant &folder, const QVariant &roles, const QVariant &name,
                                 const QVariant &extra = {});
    Q_INVOKABLE void clearModel();

    // The file exportToCsv writes for a folder and name, or empty (and why) when it may not.
    static QString csvPath(const QString &folder, const QString &name, QString *why);

protected:
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    IKRVNTreeModel *results();
    void finishLater();
    // Sends one search of either kind; the results empty at once and fill from the answer.
    bool startSearch(const QString &requestName, const QVariant &stationIdList, const QVariant &start,
                     const QVariant &end, const QVariant &eventTypeIdList, const QVariant &rules);

    IKRVNTreeModel *m_results = nullptr;
    int m_searchId = 0; // of the search whose answer is awaited (0: none)
    int m_lastSearchId = 0;
};

// The alarm lists both alarm plug-ins answer alike (the alarm search's and the alarm manager's, each
// with lists of its own). The live list: the site's unhandled alarms, asked of the server (SiteAlarms)
// and refilled in place; status changes go to the server (SiteAlarmUpdate), whose answer
// (updateAlarmFinished(relayPath, [{alarmId, status}])) follows the refreshed list, so that the view
// finds the changed alarms gone from it. Both plug-ins' lists show the one state the server keeps of
// each alarm: a status or a sound changed through either plug-in has every live list of the program
// in use asked again. A row's raw XML lists its cameras as
// <Action><CamId>node id</CamId></Action> and its moment as <Time>UTC ms</Time>. What the server
// refuses (an alarm it does not know, no alarm named, too many, a comment too long, a search out of
// bounds) is written to the log with the server's reason, and the call's answer comes empty.
class SiteAlarmLists
{
public:
    // What the lists need of the plug-in that holds them: its requests, its signals and its log.
    struct Owner
    {
        QObject *object = nullptr; // the plug-in: parent of the lists, context of the later answers
        QString name;              // its name in the log
        std::function<bool(const QString &request, const QVariantMap &payload)> send;
        std::function<void()> queryFinished;
        std::function<void(const QVariant &relayPath, const QVariant &results)> updateFinished;
        std::function<void(const QVariant &changeLogs)> historyFinished;
        // The server changed alarms at this plug-in's request: every live list of the program in use
        // is asked again (this one's too).
        std::function<void()> alarmsChanged;
    };
    explicit SiteAlarmLists(Owner owner) : m_owner(std::move(owner)) {}

    // One live list and one result list, shared by every caller; `owner` is not their owner.
    QObject *getLiveModel();
    // A page of the results (SitePageModel, 50 a page), owned by `owner`.
    QObject *getResultPageModel(QObject *owner);
    void clearLiveModel();
    void clearResultModel();
    bool queryUnhandledAlarm();
    bool updateAlarm(const QVariant &alarmIdList, const QVariant &status, const QVariant &comment,
                     const QVariant &relayPath);
    // The result list emptied, then refilled with the alarms the server found (the latest first) and
    // queryAlarmFinished; only the last search asked fills it. A search the server refuses or that
    // cannot be sent finds nothing (and says why in the log).
    bool queryAlarm(const QVariant &triggerTypeList, const QVariant &statusTypeList, const QVariant &startTime,
                    const QVariant &endTime, const QVariant &relayPathList, const QVariant &rules);
    // -> getAlarmHistoryFinished([{modifier, time, status, comment}]), the oldest first; an empty list
    // for an alarm the server does not tell about (a sub-station's alarm: the site has none).
    bool getAlarmHistory(const QVariant &alarmId, const QVariant &relayPath);
    // The live list, when in use, asked again (the site's alarms changed).
    void refreshLive();
    // Takes the answers of the lists' requests: false for any other.
    bool onReply(const QString &name, const QVariantMap &reply, bool ok);

private:
    IKRVNTreeModel *live();
    IKRVNTreeModel *results();
    void finishUpdate();
    void fill(IKRVNTreeModel *model, const QVariantList &alarms);

    Owner m_owner;
    IKRVNTreeModel *m_live = nullptr;
    IKRVNTreeModel *m_results = nullptr;
    // the updates whose answers came, waiting for the refreshed list: {relayPath, results}
    QList<QVariantMap> m_answered;
    QStringList m_updateRelayPaths; // of the updates asked, oldest first
    int m_listQueries = 0;          // list requests not yet answered
    int m_searches = 0;             // searches not yet answered
    int m_historyQueries = 0;       // history requests not yet answered
};

// The alarm lists (SiteAlarmLists), the alarms' sound and the alarm report.
class SiteAlarmSearchPlugin : public SiteAlarmSearchPluginBase
{
    Q_OBJECT
public:
    SiteAlarmSearchPlugin();

    // The alarm's sound stops on the server; the live list is asked again once it did.
    Q_INVOKABLE bool stopAlarmSound(const QVariant &alarmId);
    // The alarms of those timecards stop sounding, and those they raise within `seconds` start
    // silent (`mute` false: nothing to do); the live list is asked again once the server did.
    Q_INVOKABLE bool muteAlarm(const QVariant &timecardIds, const QVariant &mute, const QVariant &seconds);
    Q_INVOKABLE QObject *getLiveModel(QObject * = nullptr) { return m_lists.getLiveModel(); }
    Q_INVOKABLE QObject *getResultPageModel(QObject *owner = nullptr) { return m_lists.getResultPageModel(owner); }
    Q_INVOKABLE void clearLiveModel() { m_lists.clearLiveModel(); }
    Q_INVOKABLE void clearResultModel() { m_lists.clearResultModel(); }
    Q_INVOKABLE bool queryUnhandledAlarm() { return m_lists.queryUnhandledAlarm(); }
    Q_INVOKABLE bool updateAlarm(const QVariant &alarmIdList, const QVariant &status, const QVariant &comment,
                                 const QVariant &relayPath)
    {
        return m_lists.updateAlarm(alarmIdList, status, comment, relayPath);
    }
    Q_INVOKABLE bool queryAlarm(const QVariant &triggerTypeList, const QVariant &statusTypeList, const QVariant &startTime,
                                const QVariant &endTime, const QVariant &relayPathList, const QVariant &rules)
    {
        return m_lists.queryAlarm(triggerTypeList, statusTypeList, startTime, endTime, relayPathList, rules);
    }
    Q_INVOKABLE bool getAlarmHistory(const QVariant &alarmId, const QVariant &relayPath)
    {
        return m_lists.getAlarmHistory(alarmId, relayPath);
    }
    // The alarm report: the rows of `model` (the live list or a search's results, every page), in
    // their order, written as a new comma-separated file "AlarmList_<yyyyMMdd_HHmmss>.csv" (the
    // client's local time; " (2)" and on when taken, nothing replaced) into `folder`, an existing
    // absolute folder: a header line, then per alarm its name, station, event type, source, time
    // and status. On a later turn exportFileResponse(100) once written, then exportFileFinished(written);
    // false (and exportFileFinished(false)) for a folder it may not write or a model that is no
    // alarm list.
    Q_INVOKABLE bool exportFile(const QVariant &folder, const QVariant &model);

protected:
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;
    // New alarms (the alarm manager heard of them), a changed status or sound (through either alarm
    // plug-in): a live list in use is asked again.
    void onSiteChanged(const QString &what) override;

private:
    SiteAlarmLists m_lists;
};

// The live alarms the site raises, their sound, and the alarm lists (SiteAlarmLists) as the alarm
// search plug-in answers them.
class SiteAlarmManagerPlugin : public SiteAlarmManagerPluginBase
{
    Q_OBJECT
public:
    SiteAlarmManagerPlugin();

    // As the alarm search plug-in's (the server's sound of its alarms).
    Q_INVOKABLE bool stopAlarmSound(const QVariant &alarmId);
    Q_INVOKABLE bool muteAlarm(const QVariant &timecardIds, const QVariant &mute, const QVariant &seconds);
    Q_INVOKABLE QObject *getLiveModel(QObject * = nullptr) { return m_lists.getLiveModel(); }
    Q_INVOKABLE QObject *getResultPageModel(QObject *owner = nullptr) { return m_lists.getResultPageModel(owner); }
    Q_INVOKABLE void clearLiveModel() { m_lists.clearLiveModel(); }
    Q_INVOKABLE void clearResultModel() { m_lists.clearResultModel(); }
    Q_INVOKABLE bool queryUnhandledAlarm() { return m_lists.queryUnhandledAlarm(); }
    Q_INVOKABLE bool updateAlarm(const QVariant &alarmIdList, const QVariant &status, const QVariant &comment,
                                 const QVariant &relayPath)
    {
        return m_lists.updateAlarm(alarmIdList, status, comment, relayPath);
    }
    Q_INVOKABLE bool queryAlarm(const QVariant &triggerTypeList, const QVariant &statusTypeList, const QVariant &startTime,
                                const QVariant &endTime, const QVariant &relayPathList, const QVariant &rules)
    {
        return m_lists.queryAlarm(triggerTypeList, statusTypeList, startTime, endTime, relayPathList, rules);
    }
    Q_INVOKABLE bool getAlarmHistory(const QVariant &alarmId, const QVariant &relayPath)
    {
        return m_lists.getAlarmHistory(alarmId, relayPath);
    }

protected:
    // While the link is up the server is asked once a second for the alarms raised since the last
    // one seen (from the sign-in on): each is told by alarmTriggered(alarmId, name, nodeID,
    // serverTime, deviceName, "CamEvent", index, eventType, "Rising") and the live lists are asked again.
    void onLinkUp() override;
    void onLinkDown() override;
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;
    // New alarms, a changed status or sound (through either alarm plug-in): a live list in use is
    // asked again.
    void onSiteChanged(const QString &what) override;

private:
    void ask();

    SiteAlarmLists m_lists;
    QTimer *m_timer = nullptr;
    bool m_asking = false;
    int m_last = -1; // the serial of the last alarm told; -1 before the first answer
};

// ---- alarm snapshots ----
// The pictures of an alarm's cameras in the alarm list: one picture of each camera its raw XML names
// (<Action><CamId>), taken from the site's recording of the camera at the alarm's moment (the XML's
// <Time>, UTC ms; none without one) through the media server's playback address,
// with the signed-in user's credentials; served as "image://alarm_snapshot/<key>". The site's alarms
// are all the local server's: an alarm under another relay path has no pictures.
class SiteSnapshotSaverPlugin : public SiteSnapshotSaverPluginBase
{
    Q_OBJECT
public:
    SiteSnapshotSaverPlugin();
    ~SiteSnapshotSaverPlugin() override;

    // Fetches the pictures of the alarm's cameras -> getSnapshotFinished(alarmId, relayPath) once each
    // came or failed (on a later turn when they were fetched before). False, and nothing fetched,
    // for no alarm id or an XML that names no camera.
    Q_INVOKABLE bool getSnapshot(const QVariant &alarmId, const QVariant &rawXml, const QVariant &relayPath);
    // [{nodeId, imageUrl}] of a fetched alarm's cameras that have a picture, in the XML's order; empty
    // while they are being fetched, when none has one, or when they were never asked for.
    Q_INVOKABLE QVariantList getSnapshotList(const QVariant &alarmId, const QVariant &relayPath);
    // The distinct node ids of <Action><CamId> in the XML, in order; empty for text that is no XML.
    Q_INVOKABLE QStringList parseAlarmActionCamId(const QVariant &rawXml);
    Q_INVOKABLE void removeSnapshotCache(const QVariant &alarmId, const QVariant &relayPath);
    Q_INVOKABLE void clearSnapshotCache();

protected:
    bool onInit(QQmlContext *context) override;
    void onLinkDown() override;
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    struct Alarm
    {
        QString alarmId, relayPath;
        int number = 0; // names its pictures: "<number>_<camera's index>"
        QStringList cameras;
        QSet<QString> answered; // the cameras whose fetch ended
        int waiting = 0;        // pictures still being fetched
    };
    void fetch(const QString &key, const QString &camera, qint64 at, const QVariantMap &answer);
    void done(const QString &key, const QString &camera, const QImage &picture);

    QQmlContext *m_context = nullptr;
    std::shared_ptr<SnapshotCache> m_cache;
    SiteCameraRequests m_requests;
    QHash<QString, Alarm> m_alarms; // by key: relay path and alarm id
    int m_lastAlarm = 0;
    int m_round = 0; // a fetch of an earlier round (before a clear or a lost link) is dropped
};

class SiteCameraControlPlugin : public SiteCameraControlPluginBase
{
    Q_OBJECT
public:
    // -> the preset model refilled ("preset" kind: idRole the token, nameRole the name), then
    // presetRetrieved(camID, relayPath, [{presetName, presetToken}]) on a later turn; a failed request
    // empties both. Likewise the patrols: patrolRetrieved(camID, relayPath, [{patrolIdx, patrolToken}]).
    Q_INVOKABLE bool getPreset(const QString &camID, const QString &relayPath);
    Q_INVOKABLE bool getPatrol(const QString &camID, const QString &relayPath);
    // The last answered camera's presets and patrols; the same objects for the whole run.
    Q_INVOKABLE QObject *getPresetModel();
    Q_INVOKABLE QObject *getPatrolModel();
    // -> getPTZSettingsResp(requestID, defaultOnOff): whether cells of the camera start with PTZ on.
    Q_INVOKABLE bool getPTZSettings(const QString &nodeID, const QString &requestID);

    // The motions of a camera (relay path and stream of the cell): sent to the server, which checks
    // them against the camera; a refusal is logged. What the camera reports comes back as panStarted,
    // panStopped, trackStarted, patrolStarted, patrolStopped and patrolStatusChanged(patrolId, patrolling).
    Q_INVOKABLE bool continuousPanTilt(const QString &camID, const QString &relayPath, int stream, int x, int y,
                                       int speed);
    Q_INVOKABLE bool stopContinuousPanTilt(const QString &camID, const QString &relayPath, int stream);
    Q_INVOKABLE bool startPan(const QString &camID, const QString &relayPath, int stream);
    Q_INVOKABLE bool stopPan(const QString &camID, const QString &relayPath, int stream);
    Q_INVOKABLE bool setFocusFar(const QString &camID, const QString &relayPath, int stream);
    Q_INVOKABLE bool setFocusNear(const QString &camID, const QString &relayPath, int stream);
    Q_INVOKABLE bool setFocusAuto(const QString &camID, const QString &relayPath, int stream);
    Q_INVOKABLE bool setFocusSpeed(const QString &camID, const QString &relayPath, int stream, int speed);
    Q_INVOKABLE bool moveToHome(const QString &camID, const QString &relayPath, int stream);
    Q_INVOKABLE bool zoomIn(const QString &camID, const QString &relayPath, int stream, int speed);
    Q_INVOKABLE bool zoomOut(const QString &camID, const QString &relayPath, int stream, int speed);
    Q_INVOKABLE bool stopZoom(const QString &camID, const QString &relayPath, int stream);
    Q_INVOKABLE bool stopPatrol(const QString &camID, const QString &relayPath, int stream, const QString &patrolId);
    Q_INVOKABLE bool moveToPresetName(const QString &camID, const QString &relayPath, int stream, const QString &name,
                                      const QString &token);
    Q_INVOKABLE bool moveToPreset(const QString &camID, const QString &relayPath, int stream, const QString &presetId);
    Q_INVOKABLE bool startPatrol(const QString &camID, const QString &relayPath, int stream, const QString &patrolId);
    Q_INVOKABLE bool startPatrolName(const QString &camID, const QString &relayPath, int stream, int position,
                                     int patrolIdx, const QString &token);
    Q_INVOKABLE bool startTrack(const QString &camID, const QString &relayPath, int stream);
    Q_INVOKABLE bool setIrisOpen(const QString &camID, const QString &relayPath, int stream);
    Q_INVOKABLE bool setIrisClose(const QString &camID, const QString &relayPath, int stream);
    Q_INVOKABLE bool setIrisAuto(const QString &camID, const QString &relayPath, int stream);
    // Area PTZ of a fisheye camera: the circle drawn on its whole picture or the rectangle on its
    // panorama, as the cell measures it (points and sizes travel as pairs of numbers). The server
    // checks it against the camera like a motion.
    Q_INVOKABLE bool setPanoramicPTZ(const QString &camID, const QString &relayPath, const QVariant &area);
    // One run of the camera's wiper; the server checks it against the camera like a motion.
    Q_INVOKABLE bool setWasherStatusOn(const QString &camID, const QString &relayPath);

protected:
    void onLinkDown() override;
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    bool command(const char *name, const QString &camID, const QString &relayPath, int stream,
                 const QVariantList &args = {});
    bool askList(const QString &request, const QString &camID, const QString &relayPath,
                 QList<QPair<QString, QString>> *asked);

    // (camID, relayPath) of the list requests out, and the request ids of the settings requests,
    // in order: the link answers in order.
    QList<QPair<QString, QString>> m_presetsAsked, m_patrolsAsked;
    QStringList m_settingsAsked;
    IKRVNTreeModel *m_presets = nullptr;
    IKRVNTreeModel *m_patrols = nullptr;
};

// The standalone player's mounting of recording files, in the program itself (SiteLocalMounts.h):
// the files are mounted in sorted order, each one that is a recording at a mount path of its own;
// mountFilesResponse(successfulList [{mountPath, filePath}], failedList [file], encryptedList
// [{mountPath, filePath}]) follows on a later turn, the files as they were given. A protected file
// (its pictures encrypted) is mounted but listed in encryptedList: it plays once
// verifyVideoPassword(mountPath, password) found the password that opens it (then the play list
// registers it as any other).
class SiteStandalonePlayerPlugin : public SiteStandalonePlayerPluginBase
{
    Q_OBJECT
public:
    using SiteStandalonePlayerPluginBase::SiteStandalonePlayerPluginBase;
    Q_INVOKABLE bool mountFiles(const QVariant &files);
    Q_INVOKABLE bool verifyVideoPassword(const QString &mountPath, const QString &password);
};

class SiteRecordList; // SiteRecordList.h

class SiteDataIntegratorPlugin : public SiteDataIntegratorPluginBase
{
    Q_OBJECT
public:
    // -> getAllCategorysResp(uid, ok, [names]) on a later turn. The site's sources are the
    // server's own: the stations are not sent.
    Q_INVOKABLE bool getAllCategorys(const QVariant &uid, const QVariant &stations = QVariant());
    // -> getTableFieldsResp(uid, ok, [field names]).
    Q_INVOKABLE bool getTableFields(const QVariant &uid, const QVariant &category, const QVariant &stations = QVariant());
    // The tab's records (SiteRecordList), the same object until removeDataModel(uid).
    Q_INVOKABLE QObject *getDataModel(const QVariant &uid);
    Q_INVOKABLE void resetDataModel(const QVariant &uid);
    Q_INVOKABLE void removeDataModel(const QVariant &uid);
    // Keeps what the pages of the tab's search ask; nothing is sent.
    Q_INVOKABLE bool initSearch(const QVariant &uid, const QVariant &category, const QVariant &start,
                                const QVariant &end, const QVariant &pageSize, const QVariant &filters,
                                const QVariant &sortRole, const QVariant &ascending, const QVariant &max,
                                const QVariant &stations = QVariant());
    // -> the tab's records refilled with that page (from 0), then searchResp(uid, ok); false without
    // a search set up or a link.
    Q_INVOKABLE bool searchPage(const QVariant &uid, const QVariant &page);
    // -> querySearchAmountResp(uid, ok, amount, true): the site counts in one answer.
    Q_INVOKABLE bool querySearchAmount(const QVariant &uid, const QVariant &category, const QVariant &start,
                                       const QVariant &end, const QVariant &filters, const QVariant &part,
                                       const QVariant &max, const QVariant &stations = QVariant());
    // The amount answers still out for the tab are dropped.
    Q_INVOKABLE void stopQuerySearchAmount(const QVariant &uid);
    // The tab's whole search (its `totalPage` pages, at most the most it set up) asked of the
    // server and written as a new file "<fileName>.csv" in the folder (never replacing one): the
    // record list's columns, times in the server's zone -> exportCSVResp(uid, written). False (and
    // the answer on a later turn) without a search, pages, a folder and name it may write, or a link.
    Q_INVOKABLE bool exportCSV(const QVariant &uid, const QVariant &totalPage, const QVariant &folder,
                               const QVariant &fileName);
    // From now on every record of the site's sources that comes in, of the cameras the user may see,
    // is handed out as receiveData([{key, value}]) (its fields in column order). The site pushes no
    // events: the plug-in asks the server for what came in since its last answer every second, until
    // the link goes. False when the server could not be asked; a second call changes nothing.
    Q_INVOKABLE bool subscribeLiveExternalData();
    // The site's data sources ("dataSource" kind: idRole and nameRole the source's name,
    // cameraIDRole the cameras bound to it), the same object for the whole run: asked at sign-in,
    // each answer refills it and brings dataSourceModelChanged.
    Q_INVOKABLE QObject *getDataSourceModel(QObject *owner = nullptr);

protected:
    void onLinkUp() override;
    void onLinkDown() override;
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    SiteRecordList *list(const QString &uid);
    IKRVNTreeModel *m_sources = nullptr;
    struct Export
    {
        QString uid, folder, name;
    };
    void exportAnswered(const Export &e, const QVariantMap &reply, bool ok);

    QList<Export> m_exports; // the exports out, in order ("!<uid>" among the searches asked)
    bool askLive();
    QTimer *m_livePoll = nullptr; // runs while subscribed
    bool m_liveAsked = false;     // a request for live records is out
    qint64 m_liveSince = -1;      // the server's time of its last answer (-1: none yet)

    QHash<QString, QVariantMap> m_searches; // the search of each tab, as initSearch set it up
    QHash<QString, SiteRecordList *> m_lists;
    // the tab of each request out, by request name, in order: the link answers in order ("" dropped)
    QHash<QString, QStringList> m_asked;
};

// The log search of the server's log: queryLog sends the group bits, the type id and the time window
// (dates or UTC ms) to the server (SiteLogSearch), keeps the logs it answers, sets logAmount and
// answers queryLogResponse(success, true); a refused search leaves no logs and answers false. The
// model of getDataModel (LogDataModel, one for the run) shows one page of them (setPageSize,
// switchToPage from 1), in the order of sortByRoleName (oldest first until then). The rules,
// severity, status and stations are not searched by the site yet.
// addOperationalLog(name, [{param, type}]) sends one operation of the signed-in user to the
// server's log (SiteOperationLog), where a later search finds it; a refusal is logged with the
// server's reason. exportCSV(folder, fileName) writes the logs of the search, in the order shown,
// as a new file "<fileName>.csv" in the folder (never replacing one) with their times in the
// server's zone, and answers exportCSVResponse(written) on a later turn.
class SiteLogManagerPlugin : public SiteLogManagerPluginBase
{
    Q_OBJECT
public:
    Q_INVOKABLE bool queryLog(const QVariant &category, const QVariant &logGroupType, const QVariant &ruleList,
                              const QVariant &severity, const QVariant &includeLowerLevel, const QVariant &status,
                              const QVariant &startTime, const QVariant &endTime, const QVariant &stations = {});
    Q_INVOKABLE QObject *getDataModel();
    Q_INVOKABLE void resetDataModel();
    Q_INVOKABLE void setPageSize(int size);
    Q_INVOKABLE void switchToPage(int page);
    Q_INVOKABLE void sortByRoleName(const QString &role, bool ascending);
    Q_INVOKABLE bool addOperationalLog(const QVariant &type, const QVariant &params = {});
    Q_INVOKABLE bool exportCSV(const QVariant &folder, const QVariant &fileName);

protected:
    void onReply(const QString &name, const QVariantMap &reply, bool ok) override;

private:
    IKRVNTreeModel *page();
    void showPage();

    QTimeZone m_zone = QTimeZone::utc(); // the server's, as the last search's answer named it

    IKRVNTreeModel *m_page = nullptr;
    QObject *m_dataModel = nullptr;
    QVariantList m_logs;
    int m_pageSize = 50;
    int m_currentPage = 1;
    int m_searchId = 0; // of the search whose answer is awaited (0: none)
    int m_lastSearchId = 0;
};
