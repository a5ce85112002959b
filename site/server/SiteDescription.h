#pragma once
// One site of the loopback stand-ins: the management server, its users and what each may see, its
// recording stations and cameras, their media and recordings. One JSON document (site.json) is
// the single source of these facts; the loopback management server answers the stand-in plug-ins
// from it, the loopback media server serves its cameras, and the QML test fixtures (the plug-in
// models and the stream fixture) are written from it at build time.
//
//   { "epoch": "2026-01-05T09:00:00Z",
//     "server":   { "name": "Root Station", "address": "10.0.0.100", "httpPort": 3454, "httpsPort": 3455,
//                   "timeZone": "UTC", "version": 2, "databasePath": "/var/lib/kesl/database",
//                   "nonEmptyFolders": ["C:\\Database"] },   (folders the server finds files in)
//     "users":    [{ "name": "admin", "password": "...", "hash": "<sha256 hex>", "cameras": ["*"] },
//                  { "name": "operator", ..., "cameras": ["C_1", "S_2/C_1"] }],
//     "stations": [{ "id": "S_2", "name": "Station 2", "connected": true, "address": "10.0.2.254",
//                    "httpPort": 3454, "httpsPort": 3455, "password": "...", "wifiAddress": "...",
//                    "generation": 1 },                    (the server software it runs: 1 or 2; the
//                                                           server itself is of generation 2)
//                  { "id": "S_2/S_3", ... }],              (a station's parent is named first)
//     "cameras":  [{ "id": "C_1", "station": "S_2", "name": "S2 Camera 1", "type": 7, "model": "SC8131",
//                    "connected": true, "recording": true, "ip": "10.0.1.1", "inputs": 1, "outputs": 1,
//                    "media": { "colour": "#c83c28", "streams": [{ "index": 1, "fps": 25 }],
//                               "events": [{ "type": "motion", "everySeconds": 20, "atSecond": 3,
//                                            "lengthSeconds": 4 }] },
//                    "ptz": { "panTilt": true, "zoom": true, "presets": [...], ... } }],   (a PTZ camera:
//                                                           what it can do, its presets and patrols and
//                                                           whether cells start with PTZ on; a fisheye
//                                                           camera's "area": true, its area PTZ; a
//                                                           camera with a wiper, "washer": true;
//                                                           SiteServerPtz.cpp)
//                    "smartSearchII": { "vcaVersion": "6.1.0", "humanDetectionArea": { "Project": {...},
//                                       "Fov": { "Fov": [{ "x", "y" }], "Fov3D": [...] } } } }],
//                                                          (a camera its station searches by its own
//                                                           analytics, and where it detects people;
//                                                           SiteServerSmartSearch.cpp)
//     "views":    [{ "id": "V_1", "name": "Entrance", "layout": "L_4", "cameras": ["C_1", ...] }],
//     "tours":    [{ "id": "T_1", "name": "Entrance round", "views": [{ "view": "V_1", "duration": 10 }] }],
//                                                          (SiteServerTours.cpp)
//     "recordings": { "Loc1": { "camera": "C_1", "intervals": [[start, end]] } },
//     "topologyExtras": [...], "logicalTreeExtras": [...], "externalDevices": [...],
//     "cameraInputsOutputs": [...], "stationInputsOutputs": [...], "areas": [...],
//     "posMachines": [{ "id": "POS_1", "name": "Till 1", "camera": "C_1" }],   ("station": the serving
//                     station's id; none: the server)
//     "posTransactions": [{ "id": "T_1", "pos": "POS_1", "no": "1001", "time": "2026-01-05T09:30:05.000Z",
//                           "cashier", "total", "payment", "change", "goods": [{ "Name", "Number", "Total" }] }],
//     "dataSources": [{ "name": "Plates", "fields": ["timestamp", "camera", ...], "records": [{ "time":
//                       "2026-01-05T09:10:00.000Z" (or "secondsAfterStart": the server's start and so many
//                       seconds), "camera": "C_1", the source's other fields }] }],
//     "maps":     [{ "name": "Campus", "area": true, "children": [{ "name": "Parking" }] },
//                  { "name": "Online Map", "subType": 2 }, { "name": "Overview", "persistent": true }],
//     "recordingGroups": [{ "id": "1", "name": "Recording Group 1", "paths": ["C:\\Recordings"],
//                           "cameras": ["C_1"] }],   (the server's groups at its start)
//     "foundDevices": [{ "idRole": "FD_1", "ipRole", "portRole", ..., "account": { "user", "password" } }],
//                                                          (what a device search finds, with the
//                                                           credentials each device takes)
//     "networkDevices": [{ "ipRole": "192.168.20.31", "portRole": 80, "macRole", "modelRole",
//                          "channelNumRole", "account": {...} }],   (devices a search does not reach
//                                                           that answer when added by address)
//     "networkStorage": [{ "host": "192.168.20.50", "account": { "logonDomain", "user", "password" },
//                          "sizeKb", "availableKb", "folders": ["Recordings", "Recordings\\Site A"] }],
//                                                          (NAS machines of the site's network, their
//                                                           folders under the share's root)
//     "nasServers": [{ "idRole", "nameRole", "logonDomainRole", "userNameRole", "passwordRole" }],
//                                                          (the NAS servers the server keeps at its start)
//     "scheduleTemplates": { "RecordingSchedule": [{ "nameRole", "contentRole" }] } }   (the templates
//                                                           of each schedule kind at the start) 
//
// A camera's node id is its station id, "/" and its own id (its own id alone on the server).
// A camera marked "addedLater" is served by the media server but not listed in the topology: the
// tests add it as a device that appears after sign-in. The extras are model records as the
// plug-in hands them out (role names as keys), kept here once. The e-map plug-in's maps are a tree
// of areas and maps whose ids are paths of names ("/Campus/Parking"): a name is not empty, not "."
// or "..", holds no "/" or "\" and is not given twice in one area; a map may carry its items
// document ("widgets"), the plan the local site draws as its picture ("picture": {"width",
// "height", "colour"}) and the online map's sub-type 2.
// A camera's "events" are the schedule its recorded times raise events on (SiteEvents.h): the
// site's recorder writes them into the storage engine while it records the camera. Its "analytics"
// are its rules over time and the objects it tracks (SiteAnalytics.h).
//
// Cost: loading and every conversion are linear in the number of stations and cameras.
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

#include "SiteGpsTrack.h"

class SiteDescription
{
public:
    struct User
    {
        QString name;
        QString password;
        QString hash; // SHA-256 of the password, lower-case hex
        bool directory = false;
        bool allCameras = false;
        QSet<QString> cameras; // node ids, when not all
        QJsonArray permissions; // the permission numbers of the user-management plug-in
    };
    struct Station
    {
        QString id; // "S_2/S_3": the path of station ids from the server
        QJsonObject facts;
    };
    struct Camera
    {
        QString nodeId;
        QString station;
        QJsonObject facts;
    };

    // Empty on success, else one line naming the fault.
    QString load(const QString &path);
    QString parse(const QByteArray &json);

    const QJsonObject &server() const { return m_server; }
    // A top-level part of the document as written ("views", "layouts", ...).
    QJsonValue section(const char *name) const { return m_doc.value(QLatin1String(name)); }
    const QVector<User> &users() const { return m_users; }
    const User *user(const QString &name) const;
    // Whether the password (or, `hashed`, the SHA-256 hex a client keeps) is the user's.
    bool checkPassword(const QString &userName, const QString &password, bool hashed) const;
    bool mayView(const QString &userName, const QString &nodeId) const;
    const Camera *camera(const QString &nodeId) const;
    const Station *station(const QString &id) const;
    int stationCount() const { return m_stations.size(); }
    int cameraCount() const { return m_cameras.size(); }
    // Every camera, in the order of the document.
    const QVector<Camera> &cameras() const { return m_cameras; }

    // The topology reply of the management server for one user (only the cameras that user may
    // see; every camera when userName is empty): each station and camera once (see SiteTopology.h).
    QVariantMap topology(const QString &userName = QString()) const;
    // The plug-in models the topology plug-in makes of that reply:
    //   {"models": {"standardTopology": {...}, "failoverTopology": ..., "camera": ..., "location": ...,
    //               "logicalTree": ..., "externalDevice": ..., "cameraDiDo": ..., "stationDiDo": ..., "area": ...}}
    // (see ModelFixtureBuilder for the description format). For the test fixtures.
    QJsonObject models(const QString &userName = QString()) const;
    // The stream fixture the media server and the video stand-in read (see StreamFixture).
    QJsonObject streamFixture() const;
    // The e-map plug-in's tree as a model description of the "emap" kind (ModelFixtureBuilder):
    // {"kind": "emap", "items": [{"idRole", "mapIDRole", "nameRole", "mapTypeRole" (area 1, map 0),
    //  "mapSubTypeRole" (none 0, picture 1, online map 2), "persistentRole", "widgets",
    //  "children": {"items": [...]}}]}. Areas always carry their child level.
    const QJsonObject &maps() const { return m_maps; }
    // The fixes a GPS receiver of `gps.receivers` records (its "track", SiteGpsTrack.h); null for
    // an unknown receiver or one that records none.
    const SiteGpsTrack *gpsTrack(const QString &gpsId) const
    {
        const auto it = m_gpsTracks.constFind(gpsId);
        return it == m_gpsTracks.constEnd() ? nullptr : &it.value();
    }

    // "{S_2}/{S_3}" for "S_2/S_3".
    static QString bracedRelayPath(const QString &stationId);

private:
    QString parseMaps(const QJsonArray &level, const QString &parentId, int depth, QJsonArray *items);

    QJsonObject m_doc;
    QJsonObject m_maps;
    QHash<QString, SiteGpsTrack> m_gpsTracks;
    QJsonObject m_server;
    QVector<User> m_users;
    QVector<Station> m_stations;
    QVector<Camera> m_cameras;
    QHash<QString, int> m_stationIndex;
    QHash<QString, int> m_cameraIndex;
};
