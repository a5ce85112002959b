#pragma once
// The scripted media network the stand-in plays: management servers with their users, recording
// stations with their relay paths, cameras by topology node id with their streams, and the
// recording locations ("LocN") with their intervals. Read from a JSON document, e.g.
//
//   { "epoch": "2026-01-05T09:00:00Z",
//     "servers":  [{ "address": "10.0.0.100", "httpPort": 3454, "httpsPort": 3455,
//                    "users": [{ "name": "admin", "password": "...", "hash": "<sha256 hex>" }] }],
//     "stations": [{ "id": "S_2", "relayPath": "{S_2}", "address": "10.0.2.1", "wifiAddress": "10.0.20.1",
//                    "httpPort": 3454, "httpsPort": 3455, "password": "..." }],
//     "cameras":  { "C_1": { "station": "", "colour": "#c03020", "streams": [{ "index": 1, "fps": 25 }] } },
//     "locations": { "Loc1": { "camera": "C_1", "intervals": [["2026-01-05T10:00:00Z", "2026-01-05T10:01:00Z"]],
//                              "bookmarks": [{ "id": "bm-1", "start": ..., "end": ..., "name": "...",
//                                              "creator": "...", "description": "..." }],
//                              "events": [{ "type": 1, "start": ..., "end": ... }] } } }
//
// Times are ISO 8601 texts or milliseconds since the epoch.
#include <QColor>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

struct FixtureUser
{
    QString name;
    QString password;
    QString hash; // SHA-256 of the password, hex; what a server keeps
    bool directory = false; // a directory account ("kind": "ad"): signs in only as one
};

struct FixtureServer
{
    QString address;
    int httpPort = 0;
    int httpsPort = 0;
    QVector<FixtureUser> users;
};

// A recording station. Through the management server its cameras are reached by its relay path;
// a client may also connect to it directly (address or Wi-Fi address, its own ports, the station
// user "$$StationUser$$" with the station password).
struct FixtureStation
{
    QString id;
    QString relayPath; // braced station ids joined by "/"
    QString address;
    QString wifiAddress;
    int httpPort = 0;
    int httpsPort = 0;
    QString password;
};

struct FixtureStream
{
    int index = 1;
    double fps = 25;
    QSize size{640, 360};
    QString clip; // file name under the clip folder, or an absolute path
};

struct FixtureCamera
{
    QString id;
    QString station; // station id, empty on the server itself
    QString brand;
    QColor colour;
    qint64 clockOffsetMs = 0;
    QVector<FixtureStream> streams;
    QVariantMap facts;
    QVariantMap analytics;
    const FixtureStream *stream(int index) const;
};

struct FixtureInterval
{
    double start = 0; // ms since the epoch, end exclusive
    double end = 0;
};

// A bookmark on a location's recording and an event the camera raised there (its type code as the
// event models carry it); times in ms since the epoch.
struct FixtureBookmark
{
    QString id;
    double start = 0;
    double end = 0;
    QString name;
    QString creator;
    QString description;
};

struct FixtureEvent
{
    int type = 0;
    double start = 0;
    double end = 0;
};

struct FixtureLocation
{
    QString id;       // "LocN"
    QString camera;
    int stream = 1;
    QString relayPath;
    QString mountPath; // local-database locations
    QString transport; // "tcp", "udp" or "http"
    QString password;
    QVector<FixtureInterval> intervals; // sorted, not overlapping
    QVector<FixtureBookmark> bookmarks; // in the document's order
    QVector<FixtureEvent> events;       // in the document's order
    // The recording's files in order, one after the other on the timeline ("files"); empty: the
    // stream's clip, looping. The media server plays them as one recording.
    QStringList files;
    bool has(double t) const;
    // The nearest recorded time from t in a direction (1 or -1), or NaN when none.
    double nextRecorded(double t, int dir, double frameMs) const;
};

struct StreamFixture
{
    double epoch = 0;
    QVector<FixtureServer> servers;
    QVector<FixtureStation> stations;
    QMap<QString, FixtureCamera> cameras;
    QMap<QString, FixtureLocation> locations;

    // Empty on success, else the reason.
    QString load(const QByteArray &json);
    const FixtureServer *server(const QString &address) const;
    const FixtureStation *station(const QString &id) const;
    // The station answering at an address (its own or its Wi-Fi address), or null.
    const FixtureStation *stationAt(const QString &address) const;
    const FixtureCamera *camera(const QString &id) const;
    // File name of a stream's clip, made from the camera id (safe for a file system).
    static QString clipName(const QString &cameraId, int streamIndex);
};
