#pragma once
// The loopback management server of the local site: a LoopbackServer whose accounts are the site's
// users and which answers the stand-in plug-ins' requests (SiteProtocol.h) from the site
// description, for the signed-in user of each link. Saved views, their tours and custom layouts, the recording
// groups, the cameras inserted from the found devices and their schedules, and the bookmarks are
// kept for as long as the server runs.
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QObject>
#include <QStringList>
#include <QVector>
#include <QVariant>

#include "LoopbackServer.h"
#include "SiteDescription.h"
#include "SiteEvents.h"
#include "SiteStorage.h"

#include <memory>

class SiteServer : public QObject
{
    Q_OBJECT
public:
    // Where the site's media server answers: the ports handed to the plug-ins as the server's.
    struct Media
    {
        QString address = QStringLiteral("127.0.0.1");
        int httpPort = 0;
        int httpsPort = 0;
    };

    SiteServer(const SiteDescription &site, LoopbackServer *server, QObject *parent = nullptr);
    // An alarm's processing status as last set ("New", "In progress", "False alarm", "Close"); empty
    // for no such alarm.
    QString alarmStatus(const QString &alarmId) const;

    void setMedia(const Media &media)
    {
        m_media = media;
        m_topologies.clear(); // they name the media server
    }
    // The recordings of the site's recorder (a storage folder as SiteStorage lays it out): the
    // intervals the plug-ins ask for. None without one.
    void setStorage(const QString &folder) { m_storage = std::make_unique<SiteStorage>(folder); }
    // One request; false for a name that is not the site's.
    bool answer(const LoopbackServer::Request &request, QVariant *reply);
    // The last PTZ command the site accepted for a camera: {"user", "stream", "command", "args"};
    // empty before the first.
    QVariantMap lastPtzCommand(const QString &nodeId) const { return m_lastPtz.value(nodeId); }
    // When the security events the camera agents reported are counted back from (UTC ms): the moment
    // the server started.
    qint64 securityEventsBase() const { return m_securityBase; }

signals:
    // A PTZ command the site accepted (the same record), as it is accepted.
    void ptzCommanded(const QString &nodeId, const QVariantMap &command);
    // An operation a client recorded joined the log, as its description says.
    void operationLogged(const QString &user, const QString &description);
    // A client set a digital output (its node id) high or low.
    void outputSet(const QString &user, const QString &output, bool rising);
    // A client stopped alarms' sound ("stop") or muted timecards for a while ("mute"): the alarms
    // silenced.
    void alarmsSilenced(const QString &user, const QString &op, const QStringList &alarmIds);
    // A client's custom layout change the site kept ("add", "update", "remove"): the layout's id, its
    // name after the change and its cell count.
    void layoutChanged(const QString &user, const QString &op, const QString &layoutId, const QString &name,
                       int cells);

private:
    // The statuses of a found device (the wizard's DeviceStatusType).
    enum FoundStatus { AuthSuccess = 1, AuthFail = 2, Disconnected = 3, OfflineAuthed = 5, NoAuthorize = 6 };

    QVariantMap topology(const QString &user);
    QVariantMap serverInfo() const;
    // SiteDatabasePath: keeps the server's database folder for the run.
    QVariantMap setDatabasePath(const QString &path);
    bool onAVolume(const QString &path) const;
    QVariantMap camera(const QString &user, const QString &nodeId) const;
    // The analytics rules recorded cameras had at a moment (SiteRecordingRules, SiteServerAnalytics.cpp).
    QVariantMap recordingRules(const QString &user, const QVariantMap &query) const;
    // The system monitor's answer for a station (SiteProtocol.h).
    QVariantMap systemMonitor(const QString &user, const QString &stationID) const;
    QVariantMap posIDs(const QString &user, const QString &nodeId) const;
    QVariantList gpsReceivers() const;
    QVariantMap gpsLastPosition(const QString &gpsId) const;
    QVariantMap gpsRecord(const QVariantMap &query) const;
    QVariantMap gpsPositions(const QVariantMap &query) const;
    QVariantMap gpsLive(const QVariantMap &query) const;
    QVariantMap posMachines(const QString &user, const QString &station) const;
    QVariantMap posSearch(const QString &user, const QVariantMap &query) const;
    QVariantMap posTransactionAt(const QString &user, const QString &posId, qint64 time) const;
    QVariantMap dataSearch(const QString &user, const QVariantMap &query) const;
    // The records of the sources that came in after "since" (SiteProtocol.h).
    QVariantMap dataLive(const QString &user, const QVariantMap &query) const;
    // When a data source's record came in (UTC ms): its "time", or "secondsAfterStart" of the server's run.
    qint64 dataRecordTime(const QJsonObject &record) const;
    QVariantMap intervals(const QString &user, const QVariantMap &query) const;
    QVariantMap neighbourRecording(const QString &user, const QVariantMap &query) const;
    QVariantMap motionSearch(const QString &user, const QVariantMap &query) const;
    // Smart search II: a station's search of its own analytics, whether a station offers it, and a
    // camera's person-detection area (SiteServerSmartSearch.cpp).
    QVariantMap smartSearchII(const QString &user, const QVariantMap &query) const;
    QVariantMap smartSearchIISupport(const QVariantMap &query) const;
    QVariantMap humanDetectionArea(const QString &user, const QVariantMap &query) const;
    QVariantMap recordedDays(const QString &user, const QVariantMap &query) const;
    QVariantMap events(const QString &user, const QVariantMap &query) const;
    // Camera C_<n> of recording location Loc<n>, as the media server plays it; empty for another name.
    static QString cameraOfLocation(const QString &location);
    // A whole number of milliseconds from 0 (a number, not a text), or -1.
    static qint64 timeOf(const QVariant &v);
    // The query's "start" and "end" (UTC ms): empty, or why they are no window of at most 31 days.
    static QString windowOf(const QVariantMap &query, qint64 *start, qint64 *end);
    // The devices, window and event types of a search (at most 1000 devices, 366 days, at least one
    // type): empty, or why they cannot be searched.
    static QString searchScopeOf(const QVariantMap &query, qint64 *start, qint64 *end);
    QVariantMap changeView(const QVariantMap &change);
    // Tours (SiteServerTours.cpp): those of the description, a client's change (SiteProtocol.h), and
    // why a tour's views are not saved views each shown a while (empty: they are; `views` the records).
    // Where the record of that id ("idRole") stands in a list of model records (-1: nowhere).
    static int indexOfId(const QJsonArray &list, const QString &id);
    void loadTours();
    QVariantMap changeTour(const QVariantMap &change);
    QString tourViews(const QVariant &given, QJsonArray *views) const;
    QVariantMap changeLayout(const QString &user, const QVariantMap &change);
    // The found devices as a search reports them: without their accounts.
    QVariantList foundDevices() const;
    QVariantMap authorizeDevice(const QVariantMap &request);
    QVariantMap addDevice(const QVariantMap &request);
    // Recording groups, camera inserts and schedules (SiteServerRecording.cpp).
    struct RecordingGroup
    {
        QString id;
        QString name;
        QStringList paths;
        QStringList cameras; // node ids
    };
    bool may(const QString &user, int permission) const;
    // Whether the user may see the camera: one of the site's, or one inserted since the start.
    bool mayView(const QString &user, const QString &nodeId) const;
    QVariantMap recordingGroups(const QString &user) const;
    QVariantMap changeRecordingGroups(const QString &user, const QVariantMap &change);
    // The path as the server keeps it, or empty (and why) for one it cannot record into.
    QString recordingPath(const QVariant &path, const QVariant &type, QString *error) const;
    int groupIndex(const QVariant &id) const;
    QVariantMap insertCamera(const QString &user, const QVariantMap &request);
    QVariantMap setSchedule(const QString &user, const QVariantMap &request);
    // Network storage (SiteServerRecording.cpp): the NAS servers kept, a new one, the folders and
    // the capacity of a storage of the site's network (`networkStorage` of the description) and a
    // folder of one made a volume.
    QVariantList nasServers() const;
    QJsonObject nasLogon(const QString &host, QVariantMap logon) const;
    QVariantMap addNasServer(const QString &user, const QVariantMap &request);
    QVariantMap nasDir(const QVariantMap &request) const;
    QVariantMap nasCapacity(const QVariantMap &request) const;
    QVariantMap addNasPath(const QString &user, const QVariantMap &request);
    // A client's change of the schedule templates of a kind (SiteProtocol.h).
    QVariantMap changeScheduleTemplate(const QString &user, const QVariantMap &change);
    // The inserted cameras the user may see, as topology records.
    QVariantList insertedCameras(const QString &user) const;
    // Bookmarks on the cameras' recordings (SiteServerRecording.cpp).
    struct Bookmark
    {
        QString id;
        QString camera; // node id
        QString location;
        qint64 start = 0, end = 0; // UTC ms
        QString name, creator, description;
    };
    static QVariantMap bookmarkRow(const Bookmark &b, const QString &cameraName);
    QVariantMap bookmarks(const QString &user, const QVariantMap &query) const;
    QVariantMap recentBookmarks(const QString &user, const QVariantMap &query) const;
    QVariantMap changeBookmarks(const QString &user, const QVariantMap &change);
    // Every bookmark of the cameras the user may see (SiteServerSearch.cpp).
    QVariantMap allBookmarks(const QString &user) const;
    // The event search views' search over the storage (SiteServerSearch.cpp).
    QVariantMap eventSearch(const QString &user, const QVariantMap &query) const;
    // The security event search over the records the camera agents reported (SiteServerSearch.cpp).
    QVariantMap securityEventSearch(const QString &user, const QVariantMap &query) const;
    // The cameras of the search's device ids that the user may see, in the site's order: a
    // camera's node id, or a station id for the station's own cameras.
    QStringList searchedCameras(const QString &user, const QVariantList &devices) const;
    // PTZ of the site's cameras (SiteServerPtz.cpp): a camera's "ptz" facts when the user may see it.
    QJsonObject ptzOf(const QString &user, const QString &nodeId) const;
    QVariantMap ptzList(const QString &user, const QString &nodeId, const QString &what) const;
    QVariantMap ptzSettings(const QString &user, const QString &nodeId) const;
    QVariantMap ptzCommand(const QString &user, const QVariantMap &request);

    const SiteDescription &m_site;
    Media m_media;
    QJsonArray m_views;
    QJsonArray m_tours;
    QJsonArray m_layouts;
    QJsonArray m_customLayouts;
    QJsonArray m_found; // the found devices with their accounts, as authorisations and additions leave them
    int m_nextId = 1;
    QHash<QString, QVariantMap> m_topologies; // topology answers by user
    QVector<RecordingGroup> m_groups;
    int m_lastGroupNumber = 0; // group ids are numbers, never given twice
    QVector<QVariantMap> m_inserted; // cameras inserted from the found devices, as topology records
    QString m_databasePath; // the description's, until the program sets one
    int m_lastCameraNumber = 0; // the highest "C_<n>" of the site's own cameras and the inserted ones
    QHash<QString, QVariantMap> m_schedules; // node id -> {"type", "content"}
    QJsonArray m_volumes;    // the server's volumes, the network folders added to them last
    QJsonArray m_nasServers; // the NAS servers kept ("nasServer" model records, with their logons)
    int m_lastNasNumber = 0; // NAS server ids are "NAS_<n>", never given twice
    // schedule kind ("RecordingSchedule", ...) -> its templates {"nameRole", "contentRole"}, as
    // the clients leave them
    QHash<QString, QJsonArray> m_templates;
    QVariantMap m_currentSchedule{{QStringLiteral("type"), 0}, {QStringLiteral("content"), QString()}};
    std::unique_ptr<SiteStorage> m_storage;
    qint64 m_securityBase = QDateTime::currentMSecsSinceEpoch();
    QVector<Bookmark> m_bookmarks; // in the order they were added
    int m_lastBookmarkNumber = 0;  // bookmark ids are "BM_<n>", never given twice
    QHash<QString, QVariantMap> m_lastPtz; // node id -> the last PTZ command accepted
    // The site's alarms (SiteServerSearch.cpp), their statuses as the users leave them.
    struct Alarm
    {
        QString id, name, source, eventType, time, status, timecard;
        qint64 atMs = 0; // when it was raised, UTC ms
        int trigger = 0; // 0 a camera, 1 the system or site, 2 an external device
        bool sounding = false;
        QStringList cameras; // node ids
        QVector<QVariantMap> history; // {"modifier", "time", "status", "comment"}, the oldest first
        int serial = 0; // 1, 2, ... for the alarms raised while the server runs (0: the description's)
    };
    bool mayViewAlarm(const QString &user, const Alarm &a) const;
    QVariantMap alarmRecord(const Alarm &a) const;
    QVariantMap alarms(const QString &user) const;
    QVariantMap updateAlarms(const QString &user, const QVariantMap &change);
    QVariantMap alarmSearch(const QString &user, const QVariantMap &query) const;
    QVariantMap alarmHistory(const QString &user, const QString &alarmId) const;
    QString serverTimeText(qint64 utcMs) const; // in the server's zone, yyyy/MM/dd hh:mm:ss
    QVector<Alarm> m_alarms;
    // Live alarms (SiteServerLiveAlarms.cpp): the alarm entries of the cameras' schedules that name
    // an alarm rule ("raises") raise alarms of the camera's input while the server runs, each with
    // the next serial; they are raised when a client next asks about alarms, up to that moment.
    // Muting a timecard silences its alarms for a while.
    struct ScheduledAlarm
    {
        QString camera; // node id
        QString rule;   // the alarm's name
        SiteEventSchedule schedule;
    };
    void loadScheduledAlarms();
    void raiseScheduledAlarms();
    // SiteLiveAlarms and SiteAlarmSound (SiteProtocol.h).
    QVariantMap liveAlarms(const QString &user, const QVariantMap &query);
    QVariantMap alarmSound(const QString &user, const QVariantMap &request);
    QVector<ScheduledAlarm> m_scheduledAlarms;
    qint64 m_alarmsRaisedTo = 0; // UTC ms: the schedules' alarms up to here are raised
    int m_lastAlarmSerial = 0;
    QHash<QString, qint64> m_mutedUntil; // timecard -> UTC ms
    // The server's log (SiteServerSearch.cpp): a few operations on the site's cameras and stations
    // at start, then one record a sign-in and one an operation a client records (the latest
    // kMostLogs kept).
    struct LogRecord
    {
        qint64 time = 0;
        int category = 1; // one group bit
        int type = 0;
        QString typeName, severity, status, user, description;
    };
    void addLog(int type, const QString &typeName, const QString &user, const QString &description);
    QVariantMap logSearch(const QVariantMap &query) const;
    QVariantMap operationLog(const QString &user, const QVariantMap &request);
    static constexpr int kMostLogs = 10000;
    QVector<LogRecord> m_logs;
    // Digital inputs and outputs (SiteServerOutputs.cpp): every one the description lists, outputs
    // at the level last set, a camera's first input following its alarm schedule.
    struct InputOutput
    {
        QString id;     // its node id ("C_1_DO_1")
        QString device; // its device's node id
        QString kind;   // "camera", "station", "externalDevice"
        bool output = false;
        int index = 0; // the description's base index
        bool rising = false;
        QVector<SiteEventSchedule> alarms; // what drives a camera's first input
    };
    void loadInputsOutputs();
    static bool risingNow(const InputOutput &io, qint64 nowMs);
    bool mayUse(const QString &user, const InputOutput &io) const;
    QVariantMap setOutput(const QString &user, const QVariantMap &request);
    QVariantMap inputsOutputs(const QString &user) const;
    // The topology reply's input and output rows at their levels now.
    void applyInputOutputLevels(QVariantMap *reply) const;
    QVector<InputOutput> m_io;
};
