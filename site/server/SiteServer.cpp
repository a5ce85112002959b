/*
 * Answers the requests of the site's clients from a loaded site description and state kept in
 * memory. The constructor copies the parts that change while the server runs, such as alarms,
 * views, found devices and recording groups, into members, then hands the loopback server two
 * callbacks: one checks accounts, the other passes a request to answer, which picks a handler by
 * the request's name. Handlers read fixed facts straight from m_site and recordings from m_storage
 * when there is one. Lookups such as intervals, events and camera first test that the camera
 * exists and the user may view it, and otherwise reply with nothing found.
 */
#include "SiteServer.h"

#include <QSet>
#include <algorithm>

#include "SiteProtocol.h"

#include <QDateTime>
#include <cmath>
#include <QJsonObject>
#include <QTimeZone>
#include <QUrlQuery>

namespace {

// The cells of a rows x cols grid as fractions of the view: [x, y, width, height] each.
QJsonArray gridCells(int rows, int cols)
{
    // Cells run row by row, left to right: a 2 x 2 grid gives [0, 0, 0.5, 0.5], [0.5, 0, 0.5,
    // 0.5], [0, 0.5, 0.5, 0.5] and [0.5, 0.5, 0.5, 0.5]. With no rows or no columns the inner body
    // does not run, so nothing is divided by zero and the list is empty.
    QJsonArray cells;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            cells.append(QJsonArray{double(c) / cols, double(r) / rows, 1.0 / cols, 1.0 / rows});
    return cells;
}

// The cell number is counted from the cells and not worked out as rows times columns, so a layout
// that names its own cells, say six of them on a 3 x 3 raster, reports 6.
QJsonObject layoutRecord(const QString &id, const QString &name, int rows, int cols, const QJsonArray &cells)
{
    return QJsonObject{{QStringLiteral("idRole"), id},           {QStringLiteral("nameRole"), name},
                       {QStringLiteral("cellnumber"), cells.size()}, {QStringLiteral("row"), rows},
                       {QStringLiteral("col"), cols},            {QStringLiteral("cellRect"), cells}};
}

// A layout's cells as a client sends them: at least one [x, y, width, height] of fractions, each
// cell inside the view and not empty.
bool validCells(const QVariant &cells)
{
    // A value that is no list converts to an empty one, so it is refused by the same test as a
    // list without cells.
    const QVariantList list = cells.toList();
    if (list.isEmpty())
        return false;
    for (const QVariant &c : list) {
        const QVariantList r = c.toList();
        if (r.size() != 4)
            return false;
        double v[4];
        for (int i = 0; i < 4; ++i) {
            bool number = false;
            v[i] = r.at(i).toDouble(&number);
            // Written as a negated range so that NaN is refused too: every comparison with NaN is
            // false, and a plain "less than 0 or more than 1" would let it through.
            if (!number || !(v[i] >= 0 && v[i] <= 1))
                return false;
        }
        // The small allowance accepts fractions whose sum lands just above 1 through
        // floating-point rounding, as thirds or sevenths can. A real overhang is still refused: x
        // 0.7 with width 0.4 ends at 1.1.
        if (v[2] <= 0 || v[3] <= 0 || v[0] + v[2] > 1 + 1e-9 || v[1] + v[3] > 1 + 1e-9)
            return false;
    }
    return true;
}

} // namespace

// Position of the first record with this "idRole", or -1. The lists of views, custom layouts and
// found devices share that key, so one scan serves them all. The index holds only until the list
// is next changed.
int SiteServer::indexOfId(const QJsonArray &list, const QString &id)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].toObject().value(QLatin1String("idRole")).toString() == id)
            return i;
    return -1;
}

// The order of the steps matters. Layouts are read before the views, which embed a copy of their
// layout's record, and the callbacks are registered last, when the lists they answer from are
// filled. Both callbacks capture this object, so it has to live for as long as the server may call
// them.
SiteServer::SiteServer(const SiteDescription &site, LoopbackServer *server, QObject *parent)
    : QObject(parent), m_site(site)
{
    const QJsonObject s = site.server();
    m_databasePath = s.value(QLatin1String("databasePath")).toString();
    // operations that name the site's first camera and a station by node reference
    addLog(1, QStringLiteral("Login/out"), QStringLiteral("operator@S_2"), QStringLiteral("Login from S_{S_2}"));
    addLog(18, QStringLiteral("Live"), QStringLiteral("operator@S_2"), QStringLiteral("Play C_1"));
    for (const QJsonValue &v : site.section("alarms").toArray()) {
        const QJsonObject o = v.toObject();
        Alarm a;
        a.id = o.value(QLatin1String("id")).toString();
        a.name = o.value(QLatin1String("name")).toString();
        a.source = o.value(QLatin1String("source")).toString();
        a.eventType = o.value(QLatin1String("eventType")).toString();
        // "time" in the server's zone, or "minutesAgo": minutes before the server started
        const auto momentOf = [this](const QJsonObject &o) {
            // "minutesAgo" wins when both forms are given: 5 means 300000 ms before
            // m_securityBase. The cast to qint64 comes before the multiplication because an int
            // would overflow from 35792 minutes on, about 25 days.
            if (o.contains(QLatin1String("minutesAgo")))
                return m_securityBase - qint64(o.value(QLatin1String("minutesAgo")).toInt()) * 60000;
            const QTimeZone zone(m_site.server().value(QLatin1String("timeZone")).toString(QStringLiteral("UTC")).toUtf8());
            // The text carries no zone, so it is read as a plain wall-clock time and then labelled
            // with the server's zone. Setting the zone does not shift the clock: 09:00 stays 09:00
            // there. A zone name that is not known falls back to UTC.
            QDateTime at = QDateTime::fromString(o.value(QLatin1String("time")).toString(), QStringLiteral("yyyy/MM/dd hh:mm:ss"));
            at.setTimeZone(zone.isValid() ? zone : QTimeZone::utc());
            // A missing or unreadable time becomes 0, the start of 1970, rather than stopping the
            // load.
            return at.isValid() ? at.toMSecsSinceEpoch() : qint64(0);
        };
        a.atMs = momentOf(o);
        a.time = serverTimeText(a.atMs);
        a.status = o.value(QLatin1String("status")).toString(QStringLiteral("New"));
        a.timecard = o.value(QLatin1String("timecard")).toString();
        a.sounding = o.value(QLatin1String("sounding")).toBool();
        // Without a "trigger" of its own, an alarm gets 0 when its source is a camera of the site
        // and 1 when it is anything else.
        a.trigger = o.value(QLatin1String("trigger")).toInt(site.camera(a.source) ? 0 : 1);
        for (const QJsonValue &c : o.value(QLatin1String("cameras")).toArray())
            a.cameras << c.toString();
        for (const QJsonValue &h : o.value(QLatin1String("history")).toArray()) {
            const QJsonObject r = h.toObject();
            // The history's times go through the same momentOf as the alarm's, so its entries can
            // be given relative to the server's start as well.
            a.history.append({{QStringLiteral("modifier"), r.value(QLatin1String("modifier")).toString()},
                              {QStringLiteral("time"), serverTimeText(momentOf(r))},
                              {QStringLiteral("status"), r.value(QLatin1String("status")).toString()},
                              {QStringLiteral("comment"), r.value(QLatin1String("comment")).toString()}});
        }
        m_alarms.append(a);
    }
    m_media.httpPort = s.value(QLatin1String("httpPort")).toInt();
    m_media.httpsPort = s.value(QLatin1String("httpsPort")).toInt();
    // Index of the layout records by id, needed only while the views below are built; m_layouts
    // keeps the order of the description.
    QHash<QString, QJsonObject> layouts;
    for (const QJsonValue &v : site.section("layouts").toArray()) {
        const QJsonObject o = v.toObject();
        // Missing counts default to 1, so a layout that gives neither rows, columns nor cells is a
        // single cell filling the view.
        const int rows = o.value(QLatin1String("rows")).toInt(1), cols = o.value(QLatin1String("cols")).toInt(1);
        // A layout other than a grid names its cells.
        const QJsonArray cells = o.contains(QLatin1String("cellRect")) ? o.value(QLatin1String("cellRect")).toArray()
                                                                       : gridCells(rows, cols);
        QJsonObject rec = layoutRecord(o.value(QLatin1String("id")).toString(), o.value(QLatin1String("name")).toString(),
                                       rows, cols, cells);
        rec.insert(QStringLiteral("family"), o.value(QLatin1String("family")).toString(QStringLiteral("Equal")));
        layouts.insert(rec.value(QLatin1String("idRole")).toString(), rec);
        m_layouts.append(rec);
    }
    for (const QJsonValue &v : site.section("views").toArray()) {
        const QJsonObject o = v.toObject();
        // The whole layout record is copied into the view. An id that names no layout yields an
        // empty object, and the view is still listed.
        const QJsonObject layout = layouts.value(o.value(QLatin1String("layout")).toString());
        QJsonArray cells;
        const QJsonArray cameras = o.value(QLatin1String("cameras")).toArray();
        // A cell's index is the camera's position in the view's list: the third camera gets index
        // 2.
        for (int i = 0; i < cameras.size(); ++i)
            cells.append(QJsonObject{{QStringLiteral("index"), i}, {QStringLiteral("nodeID"), cameras[i]}});
        m_views.append(QJsonObject{{QStringLiteral("idRole"), o.value(QLatin1String("id"))},
                                   {QStringLiteral("nameRole"), o.value(QLatin1String("name"))},
                                   {QStringLiteral("layout"), layout},
                                   {QStringLiteral("cellInfo"), cells}});
    }
    loadTours();
    loadInputsOutputs();
    loadScheduledAlarms();
    m_found = site.section("foundDevices").toArray();
    m_volumes = site.section("volumes").toArray();
    m_nasServers = site.section("nasServers").toArray();
    for (const QJsonValue &v : qAsConst(m_nasServers)) {
        const QString id = v.toObject().value(QLatin1String("idRole")).toString();
        // Remembers the highest number in use: NAS_3 and NAS_7 leave 7. An id whose rest is not a
        // number converts to 0 and so changes nothing.
        if (id.startsWith(QLatin1String("NAS_")))
            m_lastNasNumber = qMax(m_lastNasNumber, id.mid(4).toInt());
    }
    const QJsonObject templates = site.section("scheduleTemplates").toObject();
    for (auto it = templates.begin(); it != templates.end(); ++it)
        m_templates.insert(it.key(), it.value().toArray());
    // what an earlier set-up applied, until the clients apply another
    const QJsonObject current = site.section("currentSchedule").toObject();
    // An empty section leaves m_currentSchedule as it was, so a request for the current schedule
    // gets an empty reply until something is applied.
    if (!current.isEmpty())
        m_currentSchedule = QVariantMap{{QStringLiteral("type"), current.value(QLatin1String("type")).toInt()},
                                        {QStringLiteral("content"), current.value(QLatin1String("content")).toString()}};
    for (const QJsonValue &v : site.section("recordingGroups").toArray()) {
        const QJsonObject o = v.toObject();
        // Going through a variant lets the description write the id as a number or a text: 3 and
        // "3" both become "3".
        RecordingGroup g{o.value(QLatin1String("id")).toVariant().toString(), o.value(QLatin1String("name")).toString(),
                         {}, {}};
        for (const QJsonValue &p : o.value(QLatin1String("paths")).toArray())
            g.paths.append(p.toString());
        for (const QJsonValue &c : o.value(QLatin1String("cameras")).toArray())
            g.cameras.append(c.toString());
        // The number is counted before the group is accepted, so even the id of a group that is
        // dropped below raises the highest number.
        m_lastGroupNumber = qMax(m_lastGroupNumber, g.id.toInt());
        // Groups are looked up by id, so one without an id is left out, and of two with the same
        // id the first is kept.
        if (!g.id.isEmpty() && groupIndex(g.id) < 0)
            m_groups.append(g);
    }
    for (const QJsonValue &v : site.section("cameras").toArray()) {
        const QString id = v.toObject().value(QLatin1String("id")).toString();
        // C_12 counts as 12 here, in the same way as the NAS ids above; ids of another form are
        // passed over.
        if (id.startsWith(QLatin1String("C_")))
            m_lastCameraNumber = qMax(m_lastCameraNumber, id.mid(2).toInt());
    }
    server->setAccountCheck([this](const QString &user, const QString &password, bool hashed) {
        return m_site.checkPassword(user, password, hashed);
    });
    // The handler's last parameter is left unnamed because nothing is written to it: reasons for a
    // refusal travel inside the reply map. The result of answer tells the server whether the name
    // was known.
    server->setRequestHandler([this](const LoopbackServer::Request &request, QVariant *reply, QString *) {
        return answer(request, reply);
    });
}

// Compares the request's name with the protocol's names one after the other and lets the matching
// handler build the reply. The result is false only when no branch matches; a request that a
// handler refuses still returns true, with the refusal in its reply. A new request needs a branch
// here before the final else.
bool SiteServer::answer(const LoopbackServer::Request &request, QVariant *reply)
{
    // A payload that is no map becomes an empty one. The handlers then see missing values and fall
    // back to their defaults, so none of them has to test the payload's type.
    const QVariantMap payload = request.payload.toMap();
    // Every answer about alarms counts those the schedules raised until now.
    if (request.name.startsWith(QLatin1String("SiteAlarm")) || request.name == SiteProtocol::LiveAlarms)
        raiseScheduledAlarms();
    if (request.name == SiteProtocol::User) {
        // The user may be unknown to the description; the pointer is then null and the reply
        // carries an empty permission list.
        const SiteDescription::User *u = m_site.user(request.user);
        // the program asks who it is once it is signed in
        addLog(1, QStringLiteral("Login/out"), request.user, QStringLiteral("Login"));
        *reply = QVariantMap{{QStringLiteral("name"), request.user},
                             {QStringLiteral("permissions"), u ? u->permissions.toVariantList() : QVariantList()}};
    } else if (request.name == SiteProtocol::Topology) {
        // This is the caller's own copy of the cached topology. The levels of inputs and outputs
        // are written into the copy on each request, so they stay current while the cached part
        // holds only what seldom changes.
        QVariantMap topo = topology(request.user);
        applyInputOutputLevels(&topo);
        *reply = topo;
    } else if (request.name == SiteProtocol::SetOutput) {
        *reply = setOutput(request.user, payload);
    } else if (request.name == SiteProtocol::InputsOutputs) {
        *reply = inputsOutputs(request.user);
    } else if (request.name == SiteProtocol::ServerInfo) {
        *reply = serverInfo();
    } else if (request.name == SiteProtocol::DatabasePath) {
        *reply = setDatabasePath(payload.value(QStringLiteral("path")).toString());
    } else if (request.name == SiteProtocol::Camera) {
        *reply = camera(request.user, payload.value(QStringLiteral("nodeID")).toString());
    } else if (request.name == SiteProtocol::RecordingRules) {
        *reply = recordingRules(request.user, payload);
    } else if (request.name == SiteProtocol::Views) {
        *reply = QVariantMap{{QStringLiteral("views"), m_views.toVariantList()}};
    } else if (request.name == SiteProtocol::ViewChange) {
        *reply = changeView(payload);
    } else if (request.name == SiteProtocol::Tours) {
        *reply = QVariantMap{{QStringLiteral("tours"), m_tours.toVariantList()}};
    } else if (request.name == SiteProtocol::TourChange) {
        *reply = changeTour(payload);
    } else if (request.name == SiteProtocol::Layouts) {
        *reply = QVariantMap{{QStringLiteral("layouts"), m_layouts.toVariantList()},
                             {QStringLiteral("custom"), m_customLayouts.toVariantList()}};
    } else if (request.name == SiteProtocol::LayoutChange) {
        *reply = changeLayout(request.user, payload);
    } else if (request.name == SiteProtocol::Areas) {
        *reply = QVariantMap{{QStringLiteral("areas"), m_site.section("areas").toArray().toVariantList()}};
    } else if (request.name == SiteProtocol::PosIDs) {
        *reply = posIDs(request.user, payload.value(QStringLiteral("nodeID")).toString());
    } else if (request.name == SiteProtocol::PosMachines) {
        *reply = posMachines(request.user, payload.value(QStringLiteral("station")).toString());
    } else if (request.name == SiteProtocol::PosSearch) {
        *reply = posSearch(request.user, payload);
    } else if (request.name == SiteProtocol::PosTransactionAt) {
        *reply = posTransactionAt(request.user, payload.value(QStringLiteral("posID")).toString(),
                                  payload.value(QStringLiteral("time")).toLongLong());
    } else if (request.name == SiteProtocol::DataCategories) {
        QVariantList names;
        for (const QJsonValue &v : m_site.section("dataSources").toArray())
            names.append(v.toObject().value(QLatin1String("name")).toString());
        *reply = QVariantMap{{QStringLiteral("categories"), names}};
    } else if (request.name == SiteProtocol::DataSources) {
        QVariantList sources;
        for (const QJsonValue &v : m_site.section("dataSources").toArray()) {
            // Collects the cameras named by the source's records, in the order they first appear.
            // A source whose cameras the user may not view is still listed, with an empty camera
            // list.
            QStringList cameras;
            for (const QJsonValue &r : v.toObject().value(QLatin1String("records")).toArray()) {
                const QString camera = r.toObject().value(QLatin1String("camera")).toString();
                // The duplicate test comes first because it is the cheap one: many records usually
                // share few cameras, and a camera already collected needs no second check of
                // rights.
                if (!cameras.contains(camera) && m_site.camera(camera) && m_site.mayView(request.user, camera))
                    cameras.append(camera);
            }
            sources.append(QVariantMap{{QStringLiteral("name"), v.toObject().value(QLatin1String("name")).toString()},
                                       {QStringLiteral("cameras"), cameras}});
        }
        *reply = QVariantMap{{QStringLiteral("sources"), sources}};
    } else if (request.name == SiteProtocol::DataFields) {
        const QString category = payload.value(QStringLiteral("category")).toString();
        QVariantList fields;
        for (const QJsonValue &v : m_site.section("dataSources").toArray()) {
            // The loop does not stop at a match, so if two sources had the same name the fields of
            // the later one would be sent. An unknown category gets an empty list.
            if (v.toObject().value(QLatin1String("name")).toString() == category)
                fields = v.toObject().value(QLatin1String("fields")).toArray().toVariantList();
        }
        *reply = QVariantMap{{QStringLiteral("category"), category}, {QStringLiteral("fields"), fields}};
    } else if (request.name == SiteProtocol::DataSearch) {
        *reply = dataSearch(request.user, payload);
    } else if (request.name == SiteProtocol::DataLive) {
        *reply = dataLive(request.user, payload);
    } else if (request.name == SiteProtocol::GpsReceivers) {
        // True as soon as one receiver is marked live. The flag is sent beside the list because
        // gpsReceivers strips the mark from the rows.
        bool live = false;
        for (const QJsonValue &v : m_site.section("gps").toObject().value(QLatin1String("receivers")).toArray())
            live = live || v.toObject().value(QLatin1String("live")).toBool();
        *reply = QVariantMap{{QStringLiteral("receivers"), gpsReceivers()}, {QStringLiteral("live"), live}};
    } else if (request.name == SiteProtocol::GpsLastPosition) {
        *reply = gpsLastPosition(payload.value(QStringLiteral("gpsId")).toString());
    } else if (request.name == SiteProtocol::GpsRecord) {
        *reply = gpsRecord(payload);
    } else if (request.name == SiteProtocol::GpsPositions) {
        *reply = gpsPositions(payload);
    } else if (request.name == SiteProtocol::GpsLive) {
        *reply = gpsLive(payload);
    } else if (request.name == SiteProtocol::MapKey) {
        *reply = QVariantMap{{QStringLiteral("key"),
                              m_site.section("googleMap").toObject().value(QLatin1String("apiKey")).toString()}};
    } else if (request.name == SiteProtocol::ScheduleTemplates) {
        // A type without templates gets an empty list, and the type is repeated in the reply to
        // tell which question it answers.
        const QString type = payload.value(QStringLiteral("type")).toString();
        *reply = QVariantMap{{QStringLiteral("type"), type},
                             {QStringLiteral("templates"), m_templates.value(type).toVariantList()}};
    } else if (request.name == SiteProtocol::ScheduleTemplateChange) {
        *reply = changeScheduleTemplate(request.user, payload);
    } else if (request.name == SiteProtocol::Volumes) {
        *reply = QVariantMap{{QStringLiteral("volumes"), m_volumes.toVariantList()}};
    } else if (request.name == SiteProtocol::NasServers) {
        *reply = QVariantMap{{QStringLiteral("servers"), nasServers()}};
    } else if (request.name == SiteProtocol::NasAddServer) {
        *reply = addNasServer(request.user, payload);
    } else if (request.name == SiteProtocol::NasDir) {
        *reply = nasDir(payload);
    } else if (request.name == SiteProtocol::NasCapacity) {
        *reply = nasCapacity(payload);
    } else if (request.name == SiteProtocol::NasAddPath) {
        *reply = addNasPath(request.user, payload);
    } else if (request.name == SiteProtocol::FoundDevices) {
        *reply = QVariantMap{{QStringLiteral("devices"), foundDevices()}};
    } else if (request.name == SiteProtocol::AuthorizeDevice) {
        *reply = authorizeDevice(payload);
    } else if (request.name == SiteProtocol::AddDevice) {
        *reply = addDevice(payload);
    } else if (request.name == SiteProtocol::SystemMonitor) {
        *reply = systemMonitor(request.user, payload.value(QStringLiteral("stationID")).toString());
    } else if (request.name == SiteProtocol::Intervals) {
        *reply = intervals(request.user, payload);
    } else if (request.name == SiteProtocol::RecordingGroups) {
        *reply = recordingGroups(request.user);
    } else if (request.name == SiteProtocol::RecordingGroupChange) {
        *reply = changeRecordingGroups(request.user, payload);
    } else if (request.name == SiteProtocol::InsertCamera) {
        *reply = insertCamera(request.user, payload);
    } else if (request.name == SiteProtocol::SetSchedule) {
        *reply = setSchedule(request.user, payload);
    } else if (request.name == SiteProtocol::CurrentSchedule) {
        *reply = m_currentSchedule;
    } else if (request.name == SiteProtocol::NeighbourRecording) {
        *reply = neighbourRecording(request.user, payload);
    } else if (request.name == SiteProtocol::MotionSearch) {
        *reply = motionSearch(request.user, payload);
    } else if (request.name == SiteProtocol::SmartSearchII) {
        *reply = smartSearchII(request.user, payload);
    } else if (request.name == SiteProtocol::SmartSearchIISupport) {
        *reply = smartSearchIISupport(payload);
    } else if (request.name == SiteProtocol::HumanDetectionArea) {
        *reply = humanDetectionArea(request.user, payload);
    } else if (request.name == SiteProtocol::RecordedDays) {
        *reply = recordedDays(request.user, payload);
    } else if (request.name == SiteProtocol::Events) {
        *reply = events(request.user, payload);
    } else if (request.name == SiteProtocol::Bookmarks) {
        *reply = bookmarks(request.user, payload);
    } else if (request.name == SiteProtocol::RecentBookmarks) {
        *reply = recentBookmarks(request.user, payload);
    } else if (request.name == SiteProtocol::BookmarkChange) {
        *reply = changeBookmarks(request.user, payload);
    } else if (request.name == SiteProtocol::AllBookmarks) {
        *reply = allBookmarks(request.user);
    } else if (request.name == SiteProtocol::EventSearch) {
        *reply = eventSearch(request.user, payload);
    } else if (request.name == SiteProtocol::SecurityEventSearch) {
        *reply = securityEventSearch(request.user, payload);
    } else if (request.name == SiteProtocol::Alarms) {
        *reply = alarms(request.user);
    } else if (request.name == SiteProtocol::LogSearch) {
        *reply = logSearch(payload);
    } else if (request.name == SiteProtocol::OperationLog) {
        *reply = operationLog(request.user, payload);
    } else if (request.name == SiteProtocol::AlarmUpdate) {
        *reply = updateAlarms(request.user, payload);
    } else if (request.name == SiteProtocol::AlarmSearch) {
        *reply = alarmSearch(request.user, payload);
    } else if (request.name == SiteProtocol::LiveAlarms) {
        *reply = liveAlarms(request.user, payload);
    } else if (request.name == SiteProtocol::AlarmSound) {
        *reply = alarmSound(request.user, payload);
    } else if (request.name == SiteProtocol::AlarmHistory) {
        *reply = alarmHistory(request.user, payload.value(QStringLiteral("alarmId")).toString());
    } else if (request.name == SiteProtocol::PtzPresets) {
        *reply = ptzList(request.user, payload.value(QStringLiteral("nodeID")).toString(), QStringLiteral("presets"));
    } else if (request.name == SiteProtocol::PtzPatrols) {
        *reply = ptzList(request.user, payload.value(QStringLiteral("nodeID")).toString(), QStringLiteral("patrols"));
    } else if (request.name == SiteProtocol::PtzSettings) {
        *reply = ptzSettings(request.user, payload.value(QStringLiteral("nodeID")).toString());
    } else if (request.name == SiteProtocol::PtzCommand) {
        *reply = ptzCommand(request.user, payload);
    } else if (request.name == SiteProtocol::Maps) {
        *reply = QVariantMap{{QStringLiteral("maps"), m_site.maps().toVariantMap()}};
    } else {
        return false;
    }
    return true;
}

// ---- device search -------------------------------------------------------------------------------

namespace {
// The key the search sorts addresses by: each part of a dotted IPv4 address in three digits, a
// host name as it is.
QString sortKeyOf(const QString &host)
{
    const QStringList parts = host.split(QLatin1Char('.'));
    QString key;
    for (const QString &part : parts) {
        bool ok = false;
        const int n = part.toInt(&ok);
        if (parts.size() != 4 || !ok || n < 0 || n > 255)
            return host;
        key += QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
    }
    return key;
}
} // namespace

// The rows sent to clients are copies without "account", which holds the credentials a device
// expects. m_found keeps it because authorizeDevice compares against it, so a reply with devices
// should be built through this method and not from m_found.
QVariantList SiteServer::foundDevices() const
{
    QVariantList out;
    for (const QJsonValue &v : m_found) {
        QVariantMap d = v.toObject().toVariantMap();
        d.remove(QStringLiteral("account"));
        out.append(d);
    }
    return out;
}

// A device that answers checks the credentials against its account; one that does not answer
// keeps them for when it does (offline-authorised). The reply names the device and carries the
// whole list again, as a search after the change would.
QVariantMap SiteServer::authorizeDevice(const QVariantMap &request)
{
    const QString id = request.value(QStringLiteral("id")).toString();
    const int at = indexOfId(m_found, id);
    if (at < 0)
        return QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("found"), false}};
    QJsonObject device = m_found[at].toObject();
    const int status = device.value(QLatin1String("statusRole")).toInt();
    const QJsonObject account = device.value(QLatin1String("account")).toObject();
    // Failure is the starting value: a device that answers but has no account in the description
    // cannot be authorised, whatever is sent.
    int next = AuthFail;
    // Reachability is tested before the credentials. A device that is disconnected or already
    // offline-authorised ends as OfflineAuthed without any comparison, since there is nothing yet
    // to compare with.
    if (status == Disconnected || status == OfflineAuthed)
        next = OfflineAuthed;
    else if (!account.isEmpty() && account.value(QLatin1String("user")).toString() == request.value(QStringLiteral("user")).toString()
             && account.value(QLatin1String("password")).toString() == request.value(QStringLiteral("password")).toString())
        next = AuthSuccess;
    // A JSON array hands out copies of its elements, so the changed device has to be written back,
    // and this must happen before foundDevices builds the list for the reply.
    device.insert(QStringLiteral("statusRole"), next);
    m_found[at] = device;
    return QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("found"), true}, {QStringLiteral("status"), next},
                       {QStringLiteral("devices"), foundDevices()}};
}

// A device added by hand joins the found devices at the top; one the search knows already at that
// address and port is moved there instead. The server probes the address first: a device of the
// site's network that the search does not reach (`networkDevices` of the description) answers with
// its model, MAC and channels and waits for its credentials (its account checks them); at an
// address where nothing answers the device is disconnected, and credentials given for it are kept
// for when it answers. An address or port that cannot be a device's is refused with an empty id.
QVariantMap SiteServer::addDevice(const QVariantMap &request)
{
    const QString host = request.value(QStringLiteral("host")).toString().trimmed();
    bool portOk = false;
    const int port = request.value(QStringLiteral("port")).toInt(&portOk);
    // The text is trimmed before this test, so a host of blanks counts as empty. A port that does
    // not convert is caught by portOk and not by the range alone.
    if (host.isEmpty() || !portOk || port < 1 || port > 65535)
        return QVariantMap{{QStringLiteral("id"), QString()}, {QStringLiteral("devices"), foundDevices()}};
    // Both address and port must agree, so two services on one host can be separate devices. The
    // search ends at the first match because the condition also tests that at is still negative.
    int at = -1;
    for (int i = 0; i < m_found.size() && at < 0; ++i) {
        const QJsonObject d = m_found[i].toObject();
        if (d.value(QLatin1String("ipRole")).toString() == host && d.value(QLatin1String("portRole")).toInt() == port)
            at = i;
    }
    QJsonObject device;
    if (at >= 0) {
        // A known device keeps its record, with its id, status and account. The brand, model and
        // other details of this request are not applied to it; only its place in the list changes.
        device = m_found[at].toObject();
        m_found.removeAt(at);
    } else {
        // the maker's own brand for a number that names none
        int brand = request.value(QStringLiteral("brand")).toInt();
        // The number is used as an index into brandNames below, so it has to be brought into 0 to
        // 2 first.
        if (brand < 0 || brand > 2)
            brand = 0;
        const char *brandNames[] = {"krvn", "onvif", "rtsp"};
        QJsonObject probed;
        for (const QJsonValue &v : m_site.section("networkDevices").toArray()) {
            const QJsonObject d = v.toObject();
            // No match leaves probed empty, and that is how the rest of the method tells that
            // nothing answered at the address.
            if (d.value(QLatin1String("ipRole")).toString() == host && d.value(QLatin1String("portRole")).toInt() == port)
                probed = d;
        }
        // The two sources are ranked differently: a MAC given in the request wins over the probed
        // one, while for the model the probed device wins over the name in the request.
        const QString mac = request.value(QStringLiteral("mac")).toString();
        // The number comes from the counter that new views and custom layouts use too, so numbers
        // are not reused among them while the server runs; "FD_m" tells these ids from the others.
        // The sort key is stored along with the address and must be made again if the address is
        // ever changed.
        device = QJsonObject{{QStringLiteral("idRole"), QStringLiteral("FD_m%1").arg(m_nextId++)},
                             {QStringLiteral("ipRole"), host},
                             {QStringLiteral("ipForSortRole"), sortKeyOf(host)},
                             {QStringLiteral("macRole"), mac.isEmpty() ? probed.value(QLatin1String("macRole")).toString() : mac},
                             {QStringLiteral("portRole"), port},
                             {QStringLiteral("modelRole"), probed.contains(QLatin1String("modelRole"))
                                                               ? probed.value(QLatin1String("modelRole")).toString()
                                                               : request.value(QStringLiteral("modelName")).toString()},
                             {QStringLiteral("hostNameRole"), request.value(QStringLiteral("hostName")).toString()},
                             {QStringLiteral("brandNameRole"), QLatin1String(brandNames[brand])},
                             {QStringLiteral("brandRole"), brand},
                             {QStringLiteral("statusRole"), probed.isEmpty() ? Disconnected : NoAuthorize},
                             {QStringLiteral("urlRole"), request.value(QStringLiteral("url")).toString()},
                             {QStringLiteral("useHTTPSRole"), request.value(QStringLiteral("useSSL")).toBool()},
                             {QStringLiteral("streamingProtocolRole"),
                              request.value(QStringLiteral("streamingProtocol")).toString()},
                             {QStringLiteral("manuallyAddedRole"), true},
                             {QStringLiteral("channelNumRole"), probed.value(QLatin1String("channelNumRole")).toInt(1)}};
        // Kept in the record so that a later authorizeDevice can check the credentials;
        // foundDevices removes it from what is sent.
        if (probed.contains(QLatin1String("account")))
            device.insert(QStringLiteral("account"), probed.value(QLatin1String("account")));
    }
    // Both paths end here. The known device was taken out of the list above, so putting it in
    // front does not leave a second copy.
    m_found.prepend(device);
    return QVariantMap{{QStringLiteral("id"), device.value(QLatin1String("idRole")).toString()},
                       {QStringLiteral("devices"), foundDevices()}};
}

QVariantMap SiteServer::systemMonitor(const QString &user, const QString &stationID) const
{
    const QJsonObject monitor = m_site.section("systemMonitor").toObject();
    // An error raised by a camera the user may not see is left out, as the camera is everywhere.
    QVariantList errors;
    for (const QJsonValue &v : monitor.value(QLatin1String("errors")).toArray()) {
        const QJsonObject e = v.toObject();
        const QString camera = e.value(QLatin1String("cameraID")).toString();
        // An error that names no camera concerns the system and is shown to all users; one that
        // names a camera needs the right to view it.
        if (!camera.isEmpty() && !m_site.mayView(user, camera))
            continue;
        QVariantMap row = e.toVariantMap();
        // The camera's id served only for the check above and is not part of the row a client
        // gets.
        row.remove(QStringLiteral("cameraID"));
        errors.append(row);
    }
    // A station counts as supported unless the description lists it as unsupported, so an id that
    // the description does not mention is supported as well.
    const bool supported = !monitor.value(QLatin1String("unsupported")).toArray().contains(QJsonValue(stationID));
    // A station the description gives resource rows of its own reports those; the others the server's.
    const QJsonValue own = monitor.value(QLatin1String("stations")).toObject().value(stationID).toObject().value(
        QLatin1String("resources"));
    // The test is for an array and not for content: a station with an empty list of its own
    // reports no rows, and does not fall back to the server's.
    const QJsonArray resources = own.isArray() ? own.toArray() : monitor.value(QLatin1String("resources")).toArray();
    return QVariantMap{{QStringLiteral("stationID"), stationID}, {QStringLiteral("supported"), supported},
                       {QStringLiteral("errors"), errors}, {QStringLiteral("resources"), resources.toVariantList()}};
}

// Lists the ids of the machines tied to one camera. A camera that does not exist and one the user
// may not view give the same reply, an empty list under the node's id, so the caller cannot tell
// the two apart.
QVariantMap SiteServer::posIDs(const QString &user, const QString &nodeId) const
{
    QVariantList ids;
    if (m_site.camera(nodeId) && m_site.mayView(user, nodeId)) {
        for (const QJsonValue &v : m_site.section("posMachines").toArray()) {
            const QJsonObject machine = v.toObject();
            if (machine.value(QLatin1String("camera")).toString() == nodeId)
                ids.append(machine.value(QLatin1String("id")).toString());
        }
    }
    return QVariantMap{{QStringLiteral("nodeID"), nodeId}, {QStringLiteral("posIDList"), ids}};
}

// Lists a station's machines. The right to see a machine follows from its camera: a machine whose
// camera is unknown or hidden from the user is skipped, and a station with none left gets an empty
// list.
QVariantMap SiteServer::posMachines(const QString &user, const QString &station) const
{
    QVariantList machines;
    for (const QJsonValue &v : m_site.section("posMachines").toArray()) {
        const QJsonObject machine = v.toObject();
        const QString camera = machine.value(QLatin1String("camera")).toString();
        if (machine.value(QLatin1String("station")).toString() != station || !m_site.camera(camera)
            || !m_site.mayView(user, camera))
            continue;
        machines.append(QVariantMap{{QStringLiteral("CamID"), camera},
                                    {QStringLiteral("POSID"), machine.value(QLatin1String("id")).toString()},
                                    {QStringLiteral("Name"), machine.value(QLatin1String("name")).toString()}});
    }
    return QVariantMap{{QStringLiteral("station"), station}, {QStringLiteral("machines"), machines}};
}

namespace {
// Whether a transaction of the description passes one text rule of a search.
bool posRuleHolds(const QJsonObject &t, const QVariantMap &rule)
{
    const QString field = rule.value(QStringLiteral("field")).toString();
    const QString keyword = rule.value(QStringLiteral("keyword")).toString();
    // A rule that has not been filled in does not restrict the search.
    if (keyword.isEmpty())
        return true;
    auto has = [&](const QString &text) { return text.contains(keyword, Qt::CaseInsensitive); };
    QStringList names;
    for (const QJsonValue &g : t.value(QLatin1String("goods")).toArray())
        names.append(g.toObject().value(QLatin1String("Name")).toString());
    const bool byName = std::any_of(names.cbegin(), names.cend(), has);
    // The total is matched as text, in the short form of the number: 12.50 becomes "12.5", which
    // holds the keywords "12" and "2.5" but not "12.50".
    const bool byTotal = has(QString::number(t.value(QLatin1String("total")).toDouble()));
    const bool byNo = has(t.value(QLatin1String("no")).toString());
    if (field == QLatin1String("ItemName"))
        return byName;
    if (field == QLatin1String("Total"))
        return byTotal;
    if (field == QLatin1String("TransNO"))
        return byNo;
    // A field other than the three named ones searches all of them, so one match in an item name,
    // the total or the number is enough.
    return byName || byTotal || byNo;
}
} // namespace

QVariantMap SiteServer::posSearch(const QString &user, const QVariantMap &query) const
{
    // Serves two purposes in one pass: its keys decide which transactions are let through below,
    // and its values supply the machine's name for each row. An id that is unknown or not allowed
    // is simply missing and adds no rows.
    QHash<QString, QString> names; // the machines asked for that the user may see, by id
    const QStringList asked = query.value(QStringLiteral("posIDs")).toStringList();
    for (const QJsonValue &v : m_site.section("posMachines").toArray()) {
        const QJsonObject machine = v.toObject();
        const QString id = machine.value(QLatin1String("id")).toString();
        const QString camera = machine.value(QLatin1String("camera")).toString();
        if (asked.contains(id) && m_site.camera(camera) && m_site.mayView(user, camera))
            names.insert(id, machine.value(QLatin1String("name")).toString());
    }
    const qint64 start = query.value(QStringLiteral("start")).toLongLong();
    const qint64 end = query.value(QStringLiteral("end")).toLongLong();
    const QVariantList rules = query.value(QStringLiteral("filters")).toList();
    const QTimeZone zone(m_site.section("server").toObject().value(QLatin1String("timeZone")).toString(
                             QStringLiteral("UTC")).toUtf8());
    QVector<QPair<qint64, QVariantMap>> found;
    for (const QJsonValue &v : m_site.section("posTransactions").toArray()) {
        const QJsonObject t = v.toObject();
        const QString pos = t.value(QLatin1String("pos")).toString();
        const qint64 time = QDateTime::fromString(t.value(QLatin1String("time")).toString(), Qt::ISODateWithMs)
                                .toMSecsSinceEpoch();
        // Both ends of the window are included. The cheap tests on machine and time run before the
        // text rules, which have to walk through the goods.
        if (!names.contains(pos) || time < start || time > end)
            continue;
        // The rules are joined by "and": a transaction has to pass each of them. Without rules the
        // test holds for all transactions.
        if (!std::all_of(rules.cbegin(), rules.cend(), [&](const QVariant &r) { return posRuleHolds(t, r.toMap()); }))
            continue;
        // The date shown is the server's local one and can differ from the UTC date: 23:30 UTC is
        // already the next day in a zone two hours ahead.
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(time, zone.isValid() ? zone : QTimeZone::utc());
        found.append({time, QVariantMap{{QStringLiteral("posID"), pos}, {QStringLiteral("name"), names.value(pos)},
                                        {QStringLiteral("no"), t.value(QLatin1String("no")).toString()},
                                        {QStringLiteral("time"), time},
                                        {QStringLiteral("date"), local.date().toString(QStringLiteral("yyyy/MM/dd"))},
                                        {QStringLiteral("cashier"), t.value(QLatin1String("cashier")).toString()},
                                        {QStringLiteral("total"), t.value(QLatin1String("total")).toDouble()},
                                        {QStringLiteral("payment"), t.value(QLatin1String("payment")).toDouble()},
                                        {QStringLiteral("change"), t.value(QLatin1String("change")).toDouble()},
                                        {QStringLiteral("goods"), t.value(QLatin1String("goods")).toArray().toVariantList()}}});
    }
    const bool ascending = query.value(QStringLiteral("ascending")).toBool();
    // Stable, so transactions of the same moment keep the order of the description in both
    // directions, and paging through the results gives the same sequence each time.
    std::stable_sort(found.begin(), found.end(), [ascending](const auto &a, const auto &b) {
        return ascending ? a.first < b.first : a.first > b.first;
    });
    // A missing limit converts to 0 and is raised to 1, so a page holds at least one row. Limit
    // and page are 64 bits wide because their product could exceed an int for a large page number.
    const qint64 limit = qBound(1, query.value(QStringLiteral("limit")).toInt(), 1000);
    const qint64 page = qMax(0, query.value(QStringLiteral("page")).toInt());
    QVariantList rows;
    // Pages count from 0: page 2 with a limit of 20 covers the rows 40 to 59. A page beyond the
    // end gives no rows.
    for (qint64 i = page * limit; i < found.size() && i < (page + 1) * limit; ++i)
        rows.append(found.at(int(i)).second);
    // With 45 results and a limit of 20, page 1 has a next page since 40 is below 45, and page 2
    // has none since 60 is not. A page past the end still reports a previous one when there are
    // results at all.
    return QVariantMap{{QStringLiteral("transactions"), rows}, {QStringLiteral("hasPrev"), page > 0 && !found.isEmpty()},
                       {QStringLiteral("hasNext"), (page + 1) * limit < found.size()}};
}

// Finds the receipt to show for a moment of a machine's recording. The reply starts as "not found"
// and is returned in that state by the early exits, so details are added only after a transaction
// has been chosen.
QVariantMap SiteServer::posTransactionAt(const QString &user, const QString &posId, qint64 time) const
{
    QVariantMap reply{{QStringLiteral("posID"), posId}, {QStringLiteral("time"), time}, {QStringLiteral("found"), false}};
    const QJsonArray machines = m_site.section("posMachines").toArray();
    const auto machine = std::find_if(machines.begin(), machines.end(), [&](const QJsonValue &v) {
        return v.toObject().value(QLatin1String("id")).toString() == posId;
    });
    // An unknown machine leaves the camera empty, which the next test treats like a camera that
    // may not be viewed.
    const QString camera = machine == machines.end() ? QString() : machine->toObject().value(QLatin1String("camera")).toString();
    if (camera.isEmpty() || !m_site.camera(camera) || !m_site.mayView(user, camera))
        return reply;
    // A receipt belongs to the moment it was rung up: the second up to the time asked.
    QJsonObject found;
    qint64 foundTime = 0;
    for (const QJsonValue &v : m_site.section("posTransactions").toArray()) {
        const QJsonObject t = v.toObject();
        const qint64 at =
            QDateTime::fromString(t.value(QLatin1String("time")).toString(), Qt::ISODateWithMs).toMSecsSinceEpoch();
        // The window is open at its early end and closed at its late one: asked for 5400 ms, it
        // takes transactions from 4401 to 5400. Several in that second leave the latest, and of
        // two at the same millisecond the first in the description stays, because the comparison
        // is strict.
        if (t.value(QLatin1String("pos")).toString() == posId && at <= time && at > time - 1000
            && (found.isEmpty() || at > foundTime)) {
            found = t;
            foundTime = at;
        }
    }
    if (found.isEmpty())
        return reply;
    const QTimeZone zone(m_site.section("server").toObject().value(QLatin1String("timeZone")).toString(
                             QStringLiteral("UTC")).toUtf8());
    QVariantList goods;
    for (const QJsonValue &g : found.value(QLatin1String("goods")).toArray()) {
        // Number and total go through a variant so that the description may hold them as numbers
        // or as texts; the reply carries texts either way.
        const QJsonObject good = g.toObject();
        goods.append(QVariantMap{{QStringLiteral("name"), good.value(QLatin1String("Name")).toString()},
                                 {QStringLiteral("number"), good.value(QLatin1String("Number")).toVariant().toString()},
                                 {QStringLiteral("total"), good.value(QLatin1String("Total")).toVariant().toString()}});
    }
    reply.insert(QStringLiteral("found"), true);
    // The time shown is that of the transaction found, in the server's zone, while "time" in the
    // reply remains the moment that was asked for.
    reply.insert(QStringLiteral("dateTime"), QDateTime::fromMSecsSinceEpoch(foundTime, zone.isValid() ? zone : QTimeZone::utc())
                                                 .toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")));
    reply.insert(QStringLiteral("no"), found.value(QLatin1String("no")).toString());
    reply.insert(QStringLiteral("cashier"), found.value(QLatin1String("cashier")).toString());
    reply.insert(QStringLiteral("total"), found.value(QLatin1String("total")).toDouble());
    reply.insert(QStringLiteral("payment"), found.value(QLatin1String("payment")).toDouble());
    reply.insert(QStringLiteral("change"), found.value(QLatin1String("change")).toDouble());
    reply.insert(QStringLiteral("goods"), goods);
    return reply;
}

namespace {
// Whether a data source's record passes one filter of a search: a "camera" filter names the cameras
// it keeps (none: no record), another keeps a record whose field holds one of its texts.
bool dataFilterHolds(const QJsonObject &record, const QVariantMap &filter)
{
    const QString column = filter.value(QStringLiteral("column")).toString();
    // The camera filter reads its list from another key than the rest and compares whole ids, so
    // "C_1" does not match "C_12". The text filters below look for a part of the field.
    if (column == QLatin1String("camera"))
        return filter.value(QStringLiteral("camera")).toStringList().contains(
            record.value(QLatin1String("camera")).toString());
    // A field the record lacks becomes an empty text, which holds no non-empty value, so such a
    // record fails a filter on that field.
    const QString text = record.value(column).toVariant().toString();
    const QStringList values = filter.value(QStringLiteral("value")).toStringList();
    // One matching value is enough. No values at all lets the record pass, unlike an empty camera
    // list above, which keeps nothing.
    return values.isEmpty() || std::any_of(values.cbegin(), values.cend(), [&](const QString &v) {
               return text.contains(v, Qt::CaseInsensitive);
           });
}
} // namespace

// Gives a record's time in UTC milliseconds. dataLive and dataSearch both use it, so a record
// appears at the same moment in live data and in a search.
qint64 SiteServer::dataRecordTime(const QJsonObject &record) const
{
    // a record of the server's run: seconds after its start, when a recorder may be recording
    if (record.contains(QLatin1String("secondsAfterStart")))
        return m_securityBase + qint64(record.value(QLatin1String("secondsAfterStart")).toDouble() * 1000);
    return QDateTime::fromString(record.value(QLatin1String("time")).toString(), Qt::ISODateWithMs).toMSecsSinceEpoch();
}

// Returns what was recorded after the caller's last question. The caller sends back the "now" of
// one reply as the "since" of the next; as the span leaves out since and includes now, successive
// spans join without a gap and without sending a record twice.
QVariantMap SiteServer::dataLive(const QString &user, const QVariantMap &query) const
{
    // Read once and used both as the upper limit and in the reply. Reading the clock again for the
    // reply would skip the records that fall between the two readings.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QVariantMap reply{{QStringLiteral("now"), now}, {QStringLiteral("records"), QVariantList()}};
    const QVariant sinceValue = query.value(QStringLiteral("since"));
    if (!sinceValue.isValid() || sinceValue.isNull())
        return reply; // a subscription starts now
    const qint64 since = timeOf(sinceValue);
    // timeOf answers -1 for values that are no time. The error is put into the reply, which still
    // has its "now" and an empty list.
    if (since < 0) {
        reply.insert(QStringLiteral("error"), QStringLiteral("\"since\" is no time"));
        return reply;
    }
    QVector<QPair<qint64, QVariantList>> found;
    for (const QJsonValue &s : m_site.section("dataSources").toArray()) {
        const QJsonArray fields = s.toObject().value(QLatin1String("fields")).toArray();
        for (const QJsonValue &v : s.toObject().value(QLatin1String("records")).toArray()) {
            const QJsonObject r = v.toObject();
            const QString camera = r.value(QLatin1String("camera")).toString();
            const qint64 time = dataRecordTime(r);
            if (time <= since || time > now || !m_site.camera(camera) || !m_site.mayView(user, camera))
                continue;
            // A record is sent as a list of key and value pairs in the order the source declares
            // its fields, an order a map would lose. A field missing from the record is still
            // listed, with a null value.
            QVariantList entries;
            for (const QJsonValue &f : fields) {
                const QString key = f.toString();
                // The timestamp is not read from the record, which may hold seconds after the
                // start instead; the computed time is put in its place.
                entries.append(QVariantMap{{QStringLiteral("key"), key},
                                           {QStringLiteral("value"), key == QLatin1String("timestamp")
                                                                         ? QVariant(time)
                                                                         : r.value(key).toVariant()}});
            }
            found.append({time, entries});
        }
    }
    // The records were gathered source by source, so they are sorted here to run oldest first over
    // all the sources.
    std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QVariantList records;
    for (const auto &f : qAsConst(found))
        records.append(QVariant(f.second));
    reply.insert(QStringLiteral("records"), records);
    return reply;
}

// Searches the records of one category: filter, sort, cut to "max", then page. The order counts,
// since the cut keeps the first records in the order asked for, and both the amount and the pages
// refer to what is left after it.
QVariantMap SiteServer::dataSearch(const QString &user, const QVariantMap &query) const
{
    const QString category = query.value(QStringLiteral("category")).toString();
    const qint64 start = query.value(QStringLiteral("start")).toLongLong();
    const qint64 end = query.value(QStringLiteral("end")).toLongLong();
    const QVariantList filters = query.value(QStringLiteral("filters")).toList();
    const QString sort = query.value(QStringLiteral("sort")).toString();
    QVector<QVariantMap> found;
    for (const QJsonValue &s : m_site.section("dataSources").toArray()) {
        if (s.toObject().value(QLatin1String("name")).toString() != category)
            continue;
        for (const QJsonValue &v : s.toObject().value(QLatin1String("records")).toArray()) {
            // A copy that may be changed; the description itself stays as loaded.
            QJsonObject r = v.toObject();
            const QString camera = r.value(QLatin1String("camera")).toString();
            const qint64 time = dataRecordTime(r);
            if (!m_site.camera(camera) || !m_site.mayView(user, camera) || time < start || time > end)
                continue;
            // The two ways of giving a time are replaced by one "timestamp", before the filters
            // run, so that filters, sorting and the client all meet the same field. JSON holds
            // numbers as doubles, which represent milliseconds of this size exactly.
            r.remove(QLatin1String("time"));
            r.remove(QLatin1String("secondsAfterStart"));
            r.insert(QLatin1String("timestamp"), double(time));
            if (!std::all_of(filters.cbegin(), filters.cend(),
                             [&](const QVariant &f) { return dataFilterHolds(r, f.toMap()); }))
                continue;
            QVariantMap record = r.toVariantMap();
            // Stored again as an integer, so that neither the sort nor the client has to deal with
            // the JSON double.
            record.insert(QStringLiteral("timestamp"), time);
            found.append(record);
        }
    }
    const bool ascending = query.value(QStringLiteral("ascending")).toBool();
    // Only the timestamp is compared as a number. Other columns are compared as text, so "10"
    // comes before "9". Descending order uses its own strict comparison and not the negation of
    // the ascending one, since equal records would then each count as before the other, which the
    // sort does not permit.
    std::stable_sort(found.begin(), found.end(), [&](const QVariantMap &a, const QVariantMap &b) {
        const QVariant x = a.value(sort), y = b.value(sort);
        const bool less = sort == QLatin1String("timestamp") ? x.toLongLong() < y.toLongLong()
                                                             : x.toString() < y.toString();
        const bool more = sort == QLatin1String("timestamp") ? y.toLongLong() < x.toLongLong()
                                                             : y.toString() < x.toString();
        return ascending ? less : more;
    });
    // A missing "max" converts to 0 and leaves no records, so a caller has to send it.
    const int max = qBound(0, query.value(QStringLiteral("max")).toInt(), 10000);
    if (found.size() > max)
        found.resize(max);
    QVariantList rows;
    // With "amountOnly" the rows stay empty while the amount below is still the number of records
    // found, up to the maximum.
    if (!query.value(QStringLiteral("amountOnly")).toBool()) {
        const qint64 limit = qBound(1, query.value(QStringLiteral("limit")).toInt(), 10000);
        const qint64 page = qMax(0, query.value(QStringLiteral("page")).toInt());
        // With a limit of 50, page 1 takes the records 50 to 99; the test against the size ends a
        // last page that is not full.
        for (qint64 i = page * limit; i < found.size() && i < (page + 1) * limit; ++i)
            rows.append(found.at(int(i)));
    }
    return QVariantMap{{QStringLiteral("category"), category}, {QStringLiteral("records"), rows},
                       {QStringLiteral("amount"), found.size()},
                       {QStringLiteral("timeZone"), m_site.server().value(QLatin1String("timeZone")).toString(QStringLiteral("UTC"))}};
}

// Lists the recorded intervals of a camera that touch the asked span. The uid is handed back
// unchanged in the reply, as are the node's id and the rows, which stay empty when there is no
// storage or no right to view the camera.
QVariantMap SiteServer::intervals(const QString &user, const QVariantMap &query) const
{
    const QString nodeId = query.value(QStringLiteral("nodeID")).toString();
    const qint64 start = query.value(QStringLiteral("start")).toLongLong();
    const qint64 end = query.value(QStringLiteral("end")).toLongLong();
    QVariantList rows;
    if (m_storage && m_site.camera(nodeId) && m_site.mayView(user, nodeId)) {
        QString error;
        // An interval counts when it overlaps the span, and it is sent whole, not cut to it. For
        // 1000 to 2000, one of 500 to 1000 is kept because it touches the start. An end of 0 or
        // less, which is also what a missing end gives, leaves the span open.
        for (const SiteStorage::Interval &i : m_storage->intervals(nodeId, &error))
            if ((end <= 0 || i.startMs <= end) && i.endMs >= start)
                rows.append(QVariantMap{{QStringLiteral("start"), i.startMs},
                                        {QStringLiteral("end"), i.endMs},
                                        {QStringLiteral("recording"), i.recording}});
    }
    return QVariantMap{{QStringLiteral("uid"), query.value(QStringLiteral("uid"))},
                       {QStringLiteral("nodeID"), nodeId},
                       {QStringLiteral("intervals"), rows}};
}

QVariantMap SiteServer::neighbourRecording(const QString &user, const QVariantMap &query) const
{
    const QString location = query.value(QStringLiteral("locationID")).toString();
    const int type = query.value(QStringLiteral("type")).toInt();
    // Recordings are stored by camera while the query names a location, so the id is translated
    // first; an empty result stops the search below.
    const QString nodeId = cameraOfLocation(location);
    SiteStorage::Neighbours found;
    if (!nodeId.isEmpty() && m_storage && m_site.camera(nodeId) && m_site.mayView(user, nodeId)) {
        QString error;
        found = m_storage->neighbours(nodeId, query.value(QStringLiteral("time")).toLongLong(), &error);
    }
    // Type 1 leaves out the next time and type 0 the previous one, by sending 0 in its place;
    // another value of type sends both. A missing type converts to 0 and so gives the next time
    // alone.
    return QVariantMap{{QStringLiteral("uid"), query.value(QStringLiteral("uid"))},
                       {QStringLiteral("locationID"), location},
                       {QStringLiteral("nextTime"), type == 1 ? 0 : found.next},
                       {QStringLiteral("prevTime"), type == 0 ? 0 : found.previous}};
}

// Derives its results from the recorded intervals: the part of each that lies in the window is cut
// into slices of at most ten seconds. The middle of a slice is given as the moment of motion, and
// the region and resolution are the same fixed values for all results.
QVariantMap SiteServer::motionSearch(const QString &user, const QVariantMap &query) const
{
    constexpr qint64 kActivityMs = 10000;
    constexpr int kMostMotionResults = 16;
    const QString nodeId = cameraOfLocation(query.value(QStringLiteral("locationID")).toString());
    const qint64 start = query.value(QStringLiteral("start")).toLongLong();
    const qint64 end = query.value(QStringLiteral("end")).toLongLong();
    QVariantList results;
    if (!nodeId.isEmpty() && m_storage && m_site.camera(nodeId) && m_site.mayView(user, nodeId) && end > start) {
        QString error;
        for (const SiteStorage::Interval &i : m_storage->intervals(nodeId, &error)) {
            // Clips the interval to the window. One that lies outside gets a start not before its
            // end, and the loop below does not run for it.
            const qint64 from = qMax(i.startMs, start);
            const qint64 to = qMin(i.endMs, end);
            // A recording of 0 to 25 s in a window from 5 s to 22 s gives the slices 5 to 15 and
            // 15 to 22. The limit of 16 counts over all intervals together, so later recordings
            // add nothing once it is reached.
            for (qint64 t = from; t < to && results.size() < kMostMotionResults; t += kActivityMs) {
                const qint64 stop = qMin(t + kActivityMs, to);
                results.append(QVariantMap{
                    {QStringLiteral("motionUtcTS"), (t + stop) / 2},
                    {QStringLiteral("startUtcTS"), t},
                    {QStringLiteral("endUtcTS"), stop},
                    {QStringLiteral("triggerRegion"),
                     QVariantMap{{"x", 480}, {"y", 270}, {"width", 960}, {"height", 540}}},
                    {QStringLiteral("srcResolution"), QVariantMap{{"width", 1920}, {"height", 1080}}}});
            }
        }
    }
    return QVariantMap{{QStringLiteral("key"), query.value(QStringLiteral("key"))},
                       {QStringLiteral("results"), results}};
}

// Translates a location id to a camera id by its number: "Loc7" becomes "C_7". "Loc", "Loc0" and
// "Loc7a" give an empty string, which the callers take as no camera. The camera made up here need
// not exist, so callers look it up in the site as well.
QString SiteServer::cameraOfLocation(const QString &location)
{
    bool ok = false;
    const int n = location.startsWith(QLatin1String("Loc")) ? location.mid(3).toInt(&ok) : 0;
    return ok && n > 0 ? QStringLiteral("C_%1").arg(n) : QString();
}

qint64 SiteServer::timeOf(const QVariant &v)
{
    // The type is tested first because a variant would convert a text like "5" or the value true
    // to a number without complaint.
    switch (v.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        break;
    default:
        return -1; // texts, flags and the rest are no numbers here
    }
    const double d = v.toDouble();
    // The range is tested before the cast, and the order matters: a double too large for qint64
    // must not be cast. NaN fails the negated range, and 1.5 fails the second part, since it comes
    // back from the cast as 1.
    if (!(d >= 0 && d < 4.0e12) || d != double(qint64(d)))
        return -1;
    return qint64(d);
}

// Reads a query's window and returns why it is refused, or an empty string. Both outputs are
// written even on refusal and may then be -1, so a caller has to look at the result before it uses
// them. A window whose start equals its end is accepted.
QString SiteServer::windowOf(const QVariantMap &query, qint64 *start, qint64 *end)
{
    // The first factor is made 64 bits wide because the product, 2678400000, does not fit into an
    // int.
    constexpr qint64 kLongestWindowMs = qint64(31) * 86400 * 1000;
    *start = timeOf(query.value(QStringLiteral("start")));
    *end = timeOf(query.value(QStringLiteral("end")));
    if (*start < 0 || *end < 0)
        return QStringLiteral("the window's start and end are not whole milliseconds from 0");
    if (*end < *start)
        return QStringLiteral("the window ends before it starts");
    if (*end - *start > kLongestWindowMs)
        return QStringLiteral("the window is longer than 31 days");
    return QString();
}

QVariantMap SiteServer::events(const QString &user, const QVariantMap &query) const
{
    const QString location = query.value(QStringLiteral("locationID")).toString();
    qint64 start = 0, end = 0;
    const QString badWindow = windowOf(query, &start, &end);
    // Start and end are echoed as they were sent, not as parsed, so a refused query gets its own
    // values back.
    QVariantMap reply{{QStringLiteral("uid"), query.value(QStringLiteral("uid"))},
                      {QStringLiteral("locationID"), location},
                      {QStringLiteral("start"), query.value(QStringLiteral("start"))},
                      {QStringLiteral("end"), query.value(QStringLiteral("end"))},
                      {QStringLiteral("events"), QVariantList()},
                      {QStringLiteral("error"), QString()}};
    // Adds the reason to the reply and hands back a copy, which lets the checks below end in a
    // single return.
    auto refused = [&reply](const QString &why) {
        reply.insert(QStringLiteral("error"), why);
        return reply;
    };
    // The form of the query is checked before the camera, so a malformed window is reported the
    // same way whether or not the user may view the camera.
    if (!badWindow.isEmpty())
        return refused(badWindow);
    QVector<int> types;
    const QVariant typeList = query.value(QStringLiteral("types"));
    // A missing or null "types" is allowed and leaves the list empty. Any other value that is not
    // a list is refused, as it would otherwise convert to an empty list and pass for a missing
    // one.
    if (typeList.isValid() && !typeList.isNull() && typeList.userType() != QMetaType::QVariantList)
        return refused(QStringLiteral("\"types\" is not a list"));
    for (const QVariant &t : typeList.toList()) {
        // timeOf serves as the test for a whole number that is not negative. The upper limit is
        // checked before the value is narrowed to int, so a large number cannot wrap round into a
        // valid code.
        const qint64 code = timeOf(t);
        if (code < 0 || code > 1000 || !SiteEvents::isTypeCode(int(code)))
            return refused(QStringLiteral("\"%1\" is no event type code").arg(t.toString()));
        // A code that is sent twice is passed to the storage once.
        if (!types.contains(int(code)))
            types.append(int(code));
    }
    const QString nodeId = cameraOfLocation(location);
    // Without a camera the user may view the reply has no events and no error either.
    if (nodeId.isEmpty() || !m_storage || !m_site.camera(nodeId) || !m_site.mayView(user, nodeId))
        return reply;
    QString error;
    QVariantList rows;
    for (const SiteEvent &e : m_storage->events(nodeId, start, end, types, &error))
        rows.append(QVariantMap{{QStringLiteral("start"), e.startMs},
                                {QStringLiteral("end"), e.endMs},
                                {QStringLiteral("type"), e.type}});
    reply.insert(QStringLiteral("events"), rows);
    return reply;
}

QVariantMap SiteServer::recordedDays(const QString &user, const QVariantMap &query) const
{
    const int year = query.value(QStringLiteral("year")).toInt();
    const int month = query.value(QStringLiteral("month")).toInt();
    // A set, because the days of several cameras are merged: the 3rd and 5th of one and the 5th
    // and 9th of another give 3, 5 and 9.
    QSet<int> days;
    for (const QVariant &v : query.value(QStringLiteral("nodeIDs")).toList()) {
        const QString nodeId = v.toString();
        // A camera that is unknown or hidden is passed over, and the others in the request still
        // count.
        if (!m_storage || !m_site.camera(nodeId) || !m_site.mayView(user, nodeId))
            continue;
        QString error;
        for (int day : m_storage->recordedDays(nodeId, year, month, &error))
            days.insert(day);
    }
    // A set has no fixed order, so the days are sorted before they are sent.
    QList<int> sorted = days.values();
    std::sort(sorted.begin(), sorted.end());
    QVariantList list;
    for (int day : qAsConst(sorted))
        list.append(day);
    return QVariantMap{{QStringLiteral("reqKey"), query.value(QStringLiteral("reqKey"))},
                       {QStringLiteral("year"), year},
                       {QStringLiteral("month"), month},
                       {QStringLiteral("days"), list}};
}

QVariantMap SiteServer::topology(const QString &user)
{
    // Made once per user until a camera is inserted: the answer is the largest the server gives
    // (every station and camera of the site).
    const auto cached = m_topologies.constFind(user);
    // The map is returned by value, so the caller may change its copy without touching the cached
    // one. Whatever changes after the first call, the media address and ports among it, shows here
    // only once the user's entry has been removed.
    if (cached != m_topologies.cend())
        return *cached;
    QVariantMap reply = m_site.topology(user);
    // Cameras inserted while the server runs are not in the description, so they are added to the
    // site's list here, as far as insertedCameras gives them for this user.
    if (!m_inserted.isEmpty())
        reply.insert(QStringLiteral("cameras"), reply.value(QStringLiteral("cameras")).toList() + insertedCameras(user));
    // The root station is this server: its address and ports are where the site's media answers.
    QVariantList stations = reply.value(QStringLiteral("stations")).toList();
    // The root is taken to be the first station in the list. The maps are copies, so the changed
    // station goes back into the list and the list into the reply.
    if (!stations.isEmpty()) {
        QVariantMap root = stations.first().toMap();
        root.insert(QStringLiteral("address"), m_media.address);
        root.insert(QStringLiteral("httpPort"), m_media.httpPort);
        root.insert(QStringLiteral("httpsPort"), m_media.httpsPort);
        stations[0] = root;
        reply.insert(QStringLiteral("stations"), stations);
    }
    m_topologies.insert(user, reply);
    return reply;
}

// Built anew for each request, since the clock, the media ports and the database path can change
// while the server runs. Values the description leaves out get defaults: version 2, zone UTC and
// RTSP port 554.
QVariantMap SiteServer::serverInfo() const
{
    const QJsonObject s = m_site.server();
    return QVariantMap{{QStringLiteral("name"), s.value(QLatin1String("name")).toString()},
                       {QStringLiteral("version"), s.value(QLatin1String("version")).toInt(2)},
                       {QStringLiteral("timeZone"), s.value(QLatin1String("timeZone")).toString(QStringLiteral("UTC"))},
                       {QStringLiteral("serverTimeMs"), QDateTime::currentMSecsSinceEpoch()},
                       {QStringLiteral("address"), m_media.address},
                       {QStringLiteral("httpPort"), m_media.httpPort},
                       {QStringLiteral("httpsPort"), m_media.httpsPort},
                       {QStringLiteral("rtspPort"), s.value(QLatin1String("rtspPort")).toInt(554)},
                       {QStringLiteral("databasePath"), m_databasePath},
                       {QStringLiteral("databasePathExists"), onAVolume(m_databasePath)}};
}

// A path on a drive ("E:\...") is on a volume of the server only when one of its volumes has that
// root; a path of another form (no drive) is taken as the server's own.
bool SiteServer::onAVolume(const QString &path) const
{
    // Only the drive letter and colon are compared, without regard to case: "e:\rec" is on a
    // volume whose root is "E:\". A path with a letter and colon for which no volume matches is
    // the one case that gives false.
    const QString p = path.trimmed();
    if (p.size() < 2 || p.at(1) != QLatin1Char(':') || !p.at(0).isLetter())
        return true;
    for (const QJsonValue &v : m_volumes)
        if (v.toObject().value(QLatin1String("rootPathRole")).toString().startsWith(p.left(2), Qt::CaseInsensitive))
            return true;
    return false;
}

// The folder is made when the server can: not for a path empty, too long, with control characters
// or on a drive it has no volume for (returnCode 2), nor in a folder that already holds files
// (`nonEmptyFolders` of the server's description; returnCode 1).
QVariantMap SiteServer::setDatabasePath(const QString &path)
{
    // The length is that of the path as sent, blanks at its ends included, while the test for an
    // empty path ignores them.
    bool usable = !path.trimmed().isEmpty() && path.size() <= 260 && onAVolume(path);
    for (const QChar c : path)
        usable = usable && c.unicode() >= 0x20 && c.unicode() != 0x7f;
    bool empty = true;
    // Both paths are brought to backslashes and compared without regard to case, so "D:/Data" and
    // "d:\data" are the same folder. Only the folder itself counts; one inside it is another path.
    for (const QJsonValue &v : m_site.server().value(QLatin1String("nonEmptyFolders")).toArray())
        empty = empty && QString(v.toString()).replace(QLatin1Char('/'), QLatin1Char('\\'))
                                 .compare(QString(path.trimmed()).replace(QLatin1Char('/'), QLatin1Char('\\')),
                                          Qt::CaseInsensitive) != 0;
    // A refused path leaves the old one in force, and the reply below carries the path in force in
    // both cases. When a path is both unusable and listed as holding files, returnCode 2 is the
    // one reported.
    if (usable && empty)
        m_databasePath = path;
    return QVariantMap{{QStringLiteral("success"), usable && empty},
                       {QStringLiteral("returnCode"), !usable ? 2 : empty ? 0 : 1},
                       {QStringLiteral("path"), m_databasePath}};
}

// Gives what a client needs to open one camera: ports, streams, facts and a media path per stream.
// An unknown camera and one the user may not view get the same "found" of false, so the reply does
// not reveal which of the two it was.
QVariantMap SiteServer::camera(const QString &user, const QString &nodeId) const
{
    const SiteDescription::Camera *c = m_site.camera(nodeId);
    if (!c || !m_site.mayView(user, nodeId))
        return QVariantMap{{QStringLiteral("nodeID"), nodeId}, {QStringLiteral("found"), false}};
    const QJsonObject media = c->facts.value(QLatin1String("media")).toObject();
    // Used in two forms: with its braces as "relayPath" in the reply, and without them inside the
    // stream paths below.
    const QString relay = SiteDescription::bracedRelayPath(c->station);
    QVariantList streams;
    QVariantMap paths;
    for (const QJsonValue &v : media.value(QLatin1String("streams")).toArray()) {
        const QJsonObject st = v.toObject();
        // The index names the stream in the reply, in its address and as the key of "paths", so
        // two streams with the same index would share one path entry.
        const int index = st.value(QLatin1String("index")).toInt(1);
        streams.append(QVariantMap{{QStringLiteral("index"), index},
                                   {QStringLiteral("width"), st.value(QLatin1String("width")).toInt(640)},
                                   {QStringLiteral("height"), st.value(QLatin1String("height")).toInt(360)},
                                   {QStringLiteral("fps"), st.value(QLatin1String("fps")).toDouble(25)}});
        // The live media address of the video items (relay path without braces).
        QString path = QStringLiteral("/Media/Live/Normal");
        // A copy, because removing the braces works in place and the relay is still needed with
        // them. When nothing is left after that, no segment is added to the path.
        QString bare = relay;
        bare.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
        if (!bare.isEmpty())
            path += QLatin1Char('/') + bare;
        // The query class does the joining and encoding; stream 2 of camera C_1 ends in
        // "?camera=C_1&streamindex=2".
        QUrlQuery q;
        q.addQueryItem(QStringLiteral("camera"), nodeId);
        q.addQueryItem(QStringLiteral("streamindex"), QString::number(index));
        paths.insert(QString::number(index), path + QLatin1Char('?') + q.toString(QUrl::FullyEncoded));
    }
    return QVariantMap{{QStringLiteral("nodeID"), nodeId},
                       {QStringLiteral("found"), true},
                       {QStringLiteral("httpPort"), m_media.httpPort},
                       {QStringLiteral("httpsPort"), m_media.httpsPort},
                       {QStringLiteral("relayPath"), relay},
                       {QStringLiteral("brand"), c->facts.value(QLatin1String("brand")).toString(QStringLiteral("KRVN"))},
                       {QStringLiteral("streams"), streams},
                       {QStringLiteral("facts"), media.value(QLatin1String("facts")).toObject().toVariantMap()},
                       {QStringLiteral("analytics"), media.value(QLatin1String("analytics")).toObject().toVariantMap()},
                       {QStringLiteral("paths"), paths}};
}

// Applies one change to the list of views and reports the id it concerned. Views are shared: the
// change acts on the one list that all users are answered from. An unknown id or operation changes
// nothing and gives errorCode 1.
QVariantMap SiteServer::changeView(const QVariantMap &change)
{
    const QString op = change.value(QStringLiteral("op")).toString();
    QString id = change.value(QStringLiteral("viewID")).toString();
    // Looked up before the operation is known. Adding ignores the result, and the other operations
    // need it, which is why the test for a negative index stands directly after "add".
    const int at = indexOfId(m_views, id);
    bool ok = true;
    if (op == QLatin1String("add")) {
        id = QStringLiteral("V_s%1").arg(m_nextId++);
        // The client's record is taken over first and the id and name are set afterwards, so
        // values it may carry under those keys are overwritten.
        QJsonObject rec = QJsonObject::fromVariantMap(change.value(QStringLiteral("viewInfo")).toMap());
        rec.insert(QStringLiteral("idRole"), id);
        rec.insert(QStringLiteral("nameRole"), change.value(QStringLiteral("name")).toString());
        m_views.append(rec);
    } else if (at < 0) {
        ok = false;
    } else if (op == QLatin1String("update")) {
        QJsonObject rec = QJsonObject::fromVariantMap(change.value(QStringLiteral("viewInfo")).toMap());
        rec.insert(QStringLiteral("idRole"), id);
        // An update replaces the record as a whole but keeps the stored name; the name changes
        // through "rename" alone. It is read from the list before the new record takes its place.
        rec.insert(QStringLiteral("nameRole"), m_views[at].toObject().value(QLatin1String("nameRole")));
        m_views[at] = rec;
    } else if (op == QLatin1String("rename")) {
        QJsonObject rec = m_views[at].toObject();
        rec.insert(QStringLiteral("nameRole"), change.value(QStringLiteral("name")).toString());
        m_views[at] = rec;
    } else if (op == QLatin1String("delete")) {
        m_views.removeAt(at);
    } else {
        ok = false;
    }
    // For an added view this is the new id, from which the client learns how to address it later.
    return QVariantMap{{QStringLiteral("success"), ok}, {QStringLiteral("viewID"), id},
                       {QStringLiteral("errorCode"), ok ? 0 : 1}};
}

QVariantMap SiteServer::changeLayout(const QString &user, const QVariantMap &change)
{
    const QString op = change.value(QStringLiteral("op")).toString();
    QString id = change.value(QStringLiteral("layoutID")).toString();
    // Only custom layouts are searched. The layouts of the description are in m_layouts, so their
    // ids are not found here and they can be neither renamed nor removed.
    const int at = indexOfId(m_customLayouts, id);
    bool ok = true;
    const QString name = change.value(QStringLiteral("name")).toString();
    if (op == QLatin1String("add")) {
        // A layout without usable cells or a name is not stored.
        if (name.isEmpty() || !validCells(change.value(QStringLiteral("cellRect"))))
            return QVariantMap{{QStringLiteral("success"), false}, {QStringLiteral("layoutID"), QString()},
                               {QStringLiteral("op"), op}};
        // The number comes from the counter shared with views and devices. It is drawn after the
        // checks, so a refused layout uses none up.
        id = QStringLiteral("C_s%1").arg(m_nextId++);
        QJsonObject rec = layoutRecord(id, name, change.value(QStringLiteral("row")).toInt(),
                                       change.value(QStringLiteral("col")).toInt(),
                                       QJsonArray::fromVariantList(change.value(QStringLiteral("cellRect")).toList()));
        // When it was stored: the chooser lists custom layouts oldest first.
        rec.insert(QStringLiteral("createTime"), double(QDateTime::currentMSecsSinceEpoch()));
        m_customLayouts.append(rec);
        // Emitted after the list has changed, so a receiver that asks for the layouts finds the
        // new state. The signal is left out for changes that fail.
        emit layoutChanged(user, op, id, name, rec.value(QStringLiteral("cellnumber")).toInt());
    } else if (at < 0) {
        ok = false;
    } else if (op == QLatin1String("remove")) {
        // Taken out and kept, because the signal still needs the name and cell number of the
        // layout that is gone.
        const QJsonObject rec = m_customLayouts.takeAt(at).toObject();
        emit layoutChanged(user, op, id, rec.value(QStringLiteral("nameRole")).toString(),
                           rec.value(QStringLiteral("cellnumber")).toInt());
    } else if (op == QLatin1String("update") && !name.isEmpty()) {
        // An update changes the name and nothing else; cells sent along with it are ignored. An
        // update without a name goes to the last branch and fails.
        QJsonObject rec = m_customLayouts[at].toObject();
        rec.insert(QStringLiteral("nameRole"), name);
        m_customLayouts[at] = rec;
        emit layoutChanged(user, op, id, name, rec.value(QStringLiteral("cellnumber")).toInt());
    } else {
        ok = false;
    }
    return QVariantMap{{QStringLiteral("success"), ok}, {QStringLiteral("layoutID"), id}, {QStringLiteral("op"), op}};
}

// ---- GPS receivers -------------------------------------------------------------------------------

QVariantList SiteServer::gpsReceivers() const
{
    // Sends the receivers as described, less the three keys that other requests answer from: the
    // last position, the track and the live mark. A key added to the description reaches the
    // clients unless it is removed here too.
    QVariantList rows;
    for (const QJsonValue &v : m_site.section("gps").toObject().value(QLatin1String("receivers")).toArray()) {
        QVariantMap row = v.toObject().toVariantMap();
        row.remove(QStringLiteral("lastPosition"));
        row.remove(QStringLiteral("track"));
        row.remove(QStringLiteral("live"));
        rows.append(row);
    }
    return rows;
}

QVariantMap SiteServer::gpsLastPosition(const QString &gpsId) const
{
    QVariantMap reply{{QStringLiteral("gpsId"), gpsId}, {QStringLiteral("found"), false}};
    for (const QJsonValue &v : m_site.section("gps").toObject().value(QLatin1String("receivers")).toArray()) {
        const QJsonObject receiver = v.toObject();
        // The test for an empty id keeps a receiver that has no id in the description from
        // matching a request that names none.
        if (gpsId.isEmpty() || receiver.value(QLatin1String("idRole")).toString() != gpsId)
            continue;
        const QJsonObject position = receiver.value(QLatin1String("lastPosition")).toObject();
        // The receiver is known but has no last position; the search ends and the reply stays "not
        // found", the same as for an unknown receiver.
        if (position.isEmpty())
            break;
        reply.insert(QStringLiteral("found"), true);
        reply.insert(QStringLiteral("position"), position.toVariantMap());
        break;
    }
    return reply;
}

namespace {
// A time of a GPS query: a whole number of UTC ms, or false.
bool gpsTime(const QVariant &v, qint64 *time)
{
    bool ok = false;
    // A variant also converts texts that hold a number, and those are accepted here, whereas
    // timeOf refuses them. It would turn true into 1 as well, so flags are excluded by their type
    // below. On refusal the output is left untouched.
    const double d = v.toDouble(&ok);
    if (!ok || v.type() == QVariant::Bool || !std::isfinite(d) || d != std::floor(d))
        return false;
    *time = qint64(d);
    return true;
}

bool knownReceiver(const SiteDescription &site, const QString &gpsId)
{
    // Tells a receiver that is not part of the site, which is an error, from one that merely has
    // no track, which gets an empty answer.
    for (const QJsonValue &v : site.section("gps").toObject().value(QLatin1String("receivers")).toArray())
        if (!gpsId.isEmpty() && v.toObject().value(QLatin1String("idRole")).toString() == gpsId)
            return true;
    return false;
}
} // namespace

// Gives the fix that stands for a moment, which is the newest one recorded up to it, if it is less
// than one interval old. An unknown receiver or a bad time is an error; having no fix for that
// moment is not, and leaves "found" false.
QVariantMap SiteServer::gpsRecord(const QVariantMap &query) const
{
    const QString gpsId = query.value(QStringLiteral("gpsId")).toString();
    QVariantMap reply{{QStringLiteral("gpsId"), gpsId}, {QStringLiteral("found"), false},
                      {QStringLiteral("record"), QVariantMap()}, {QStringLiteral("error"), QString()}};
    qint64 time = 0;
    if (!knownReceiver(m_site, gpsId)) {
        reply.insert(QStringLiteral("error"), QStringLiteral("no GPS receiver \"%1\"").arg(gpsId));
        return reply;
    }
    if (!gpsTime(query.value(QStringLiteral("time")), &time)) {
        reply.insert(QStringLiteral("error"), QStringLiteral("\"time\" is no time"));
        return reply;
    }
    const SiteGpsTrack *track = m_site.gpsTrack(gpsId);
    // A receiver without a track gives -1 too, so the next test ends the method before the null
    // pointer is used. With fixes each 60000 ms and the newest at 120000, a query for 179999 gets
    // that fix; one for 180000 gets none while the present is still before 180000.
    const qint64 at = track ? track->fixTimeAtOrBefore(qMin(time, QDateTime::currentMSecsSinceEpoch())) : -1;
    // nothing is recorded ahead of the present: the newest fix is no later time's
    if (at < 0 || time - at >= track->interval())
        return reply;
    reply.insert(QStringLiteral("found"), true);
    reply.insert(QStringLiteral("record"), track->fix(at));
    return reply;
}

QVariantMap SiteServer::gpsPositions(const QVariantMap &query) const
{
    const QString gpsId = query.value(QStringLiteral("gpsId")).toString();
    QVariantMap reply{{QStringLiteral("gpsId"), gpsId}, {QStringLiteral("positions"), QVariantList()},
                      {QStringLiteral("error"), QString()}};
    qint64 start = 0, end = 0;
    QString why;
    // The first check that fails gives the reason. The order is needed: the calls to gpsTime fill
    // start and end, which the checks after them compare. A span of exactly one day, 86400000 ms,
    // is still accepted.
    if (!knownReceiver(m_site, gpsId))
        why = QStringLiteral("no GPS receiver \"%1\"").arg(gpsId);
    else if (!gpsTime(query.value(QStringLiteral("start")), &start) || !gpsTime(query.value(QStringLiteral("end")), &end))
        why = QStringLiteral("\"start\" or \"end\" is no time");
    else if (end < start)
        why = QStringLiteral("the span ends before it starts");
    else if (end - start > 86400000)
        why = QStringLiteral("a span of more than a day");
    if (!why.isEmpty()) {
        reply.insert(QStringLiteral("error"), why);
        return reply;
    }
    // A known receiver without a track leaves the list empty and the error too. The present is
    // passed along so that a span reaching into the future ends at the newest fix.
    if (const SiteGpsTrack *track = m_site.gpsTrack(gpsId))
        reply.insert(QStringLiteral("positions"), track->fixes(start, end, QDateTime::currentMSecsSinceEpoch()));
    return reply;
}

// Gives at most one fix for each live receiver, its newest, if that is later than the caller's
// "since". Sending the reply's "now" as the next "since" leaves out fixes already delivered.
QVariantMap SiteServer::gpsLive(const QVariantMap &query) const
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QVariantMap reply{{QStringLiteral("fixes"), QVariantList()}, {QStringLiteral("now"), now},
                      {QStringLiteral("error"), QString()}};
    // With no "since" in the query this stays -1, below any fix time that passes the test further
    // down, so a first question gets the newest fix of each live receiver.
    qint64 since = -1;
    if (query.contains(QStringLiteral("since")) && !gpsTime(query.value(QStringLiteral("since")), &since)) {
        reply.insert(QStringLiteral("error"), QStringLiteral("\"since\" is no time"));
        return reply;
    }
    // A receiver reporting live sends each fix as it records it; to one asking now and then the
    // newest is the live one, those before it being history by then.
    QVariantList fixes;
    for (const QJsonValue &v : m_site.section("gps").toObject().value(QLatin1String("receivers")).toArray()) {
        const QJsonObject receiver = v.toObject();
        const QString id = receiver.value(QLatin1String("idRole")).toString();
        const SiteGpsTrack *track = m_site.gpsTrack(id);
        // Both are needed: the live mark says the receiver reports as it records, and the track is
        // where its fixes come from.
        if (!receiver.value(QLatin1String("live")).toBool() || !track)
            continue;
        const qint64 at = track->fixTimeAtOrBefore(now);
        // With fixes each 60000 ms and since at 125000, the fix of 120000 is old and skipped; from
        // 180000 on the next one is sent. A negative time means that the track has not begun.
        if (at < 0 || at <= since)
            continue;
        QVariantMap fix = track->fix(at);
        // The track knows nothing of its receiver, so the id is added here to tell the fixes of
        // several receivers apart.
        fix.insert(QStringLiteral("id"), id);
        fixes.append(fix);
    }
    reply.insert(QStringLiteral("fixes"), fixes);
    return reply;
}
