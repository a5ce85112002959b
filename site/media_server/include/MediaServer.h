#pragma once
// The loopback media server: answers the live media address of the video items over HTTP/1.1,
// in clear or TLS, with real H.264 read from the stream fixture's clips.
//
//   GET /Media/Live/Normal[/<relay path>]?camera=<id>&streamindex=<n>
//   Authorization: Basic ...             (X-Auth-Kind: ad for a directory account)
//   Accept: multipart/x-mixed-replace, application/vnd.onvif.metadata+xml   (metadata too, see below)
//
//   GET /Media/Playback?location=<n>&relay=<path>&start=<ms>&speed=<code>&dir=<1|-1>&type=<t>
//                                        (see PlaybackRequest.h)
//   GET /Media/Export?location=<n>&relay=<path>&start=<ms>&end=<ms>
//                                        (a recorded span as one clip: StorageExport.h)
//
// 200 answers multipart/x-mixed-replace (boundary kesl-frame) with the stream's facts in
// X-Stream; each part is one Annex B access unit (key frames carry SPS and PPS) with its server
// time (X-Time), camera time (X-Camera-Time: the camera stamps its pictures one frame period apart)
// and X-Key; playback parts carry X-Recording-Time instead. A reader whose Accept names
// application/vnd.onvif.metadata+xml also gets, live and in playback, the camera's analytics metadata
// as parts of that type ahead of a picture (see SiteAnalytics.h); any other reader gets pictures only,
// so that a recorder stores nothing else as a picture. 401: wrong credentials; 404: unknown
// camera or a relay path not leading to it; 503: a camera off the network; 400: a missing parameter or a stream number outside
// the camera's streams. A refused playback request gets its reason as a one-line body.
//
// One instance is one endpoint: the management server (cameras reached by relay path) or, with
// setStation(), a recording station reached directly (its cameras by their own id, the station
// user "$$StationUser$$" with the station password). Users of the fixture's servers are accepted
// by password or by the stored SHA-256 hex a client sends when it keeps only the hash.
//
// Every request line and header is logged, with the authorisation value replaced by "***".
#include <QByteArray>
#include <QPointer>
#include <QSet>
#include <QSslCertificate>
#include <QSslKey>
#include <QStringList>
#include <QTcpServer>

#include <functional>
#include <memory>

#include "StreamFixture.h"

class MediaServerConnection;
class SiteStorage;

class MediaServer : public QTcpServer
{
    Q_OBJECT
public:
    // Faults a test injects into the answers to requests that come from now on.
    enum class Fault {
        None,
        CloseAtPart,   // the stream is closed after part `atPart`
        MalformedPart, // part `atPart` has a header line without a colon and no length
        OversizePart,  // part `atPart` announces 16 MiB
        TruncatedUnit, // part `atPart` carries half an access unit
        EndlessHeader, // the answer's header never ends (one endless line)
        NeverAnswer,   // the request is read and never answered
    };

    explicit MediaServer(QObject *parent = nullptr);
    ~MediaServer() override;

    // False with *error for a fixture that does not load.
    bool loadFixture(const QString &file, QString *error);
    void setFixture(const StreamFixture &fixture) { m_fixture = fixture; }
    void setClipFolder(const QString &folder) { m_clipFolder = folder; }
    // TLS on every connection from now on.
    void setTls(const QSslCertificate &cert, const QSslKey &key);
    bool tls() const { return !m_cert.isNull(); }
    // Playback addresses answered from the recordings of this site storage folder (see SiteStorage)
    // through the storage engine, location n being camera "C_<n+1>"; a local-database location of
    // the fixture (one with a mount path) then plays its camera's recording of that storage.
    // Empty: the fixture's recordings (the default).
    void setStorage(const QString &folder);
    SiteStorage *storage() const { return m_storage.get(); }
    // Answers as the station with this fixture id instead of the management server.
    void setStation(const QString &stationId) { m_station = stationId; }
    QString station() const { return m_station; }
    // Listens on a loopback address (127.0.0.x), at a free port unless one is given; false with
    // *error otherwise.
    bool listenOn(const QString &address, QString *error, quint16 port = 0);

    // Which user may have which camera (node id); every user every camera when none is set. A
    // camera the user may not have is answered 404, as one that does not exist.
    void setCameraCheck(std::function<bool(const QString &user, const QString &camera)> check)
    {
        m_cameraCheck = std::move(check);
    }
    bool mayServe(const QString &user, const QString &camera) const { return !m_cameraCheck || m_cameraCheck(user, camera); }

    void setFault(Fault fault, int atPart = 0);
    // A camera (node id) off the network: its open live streams end at once and new requests for it
    // are answered 503 until it is back.
    void setCameraDown(const QString &camera, bool down);
    bool cameraDown(const QString &camera) const { return m_downCameras.contains(camera); }
    // Off: parts go out only by step(); on (the default): at each stream's frame rate.
    void setPaced(bool on);
    // Sends n parts on every open stream.
    void step(int n = 1);

    QStringList requestLog() const { return m_log; }
    void clearRequestLog() { m_log.clear(); }
    int openStreams() const;
    qint64 partsSent() const { return m_partsSent; }

    // For the connections.
    const StreamFixture &fixture() const { return m_fixture; }
    QString clipFolder() const { return m_clipFolder; }
    Fault fault() const { return m_fault; }
    int faultPart() const { return m_faultPart; }
    bool paced() const { return m_paced; }
    void logRequest(const QStringList &lines);
    void countPart() { ++m_partsSent; }

signals:
    void requestLogged(const QString &requestLine);
    // A live stream served: the camera's node id and the stream's number (1 the main stream), to the
    // signed-in user.
    void liveStreamOpened(const QString &user, const QString &camera, int streamIndex);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    StreamFixture m_fixture;
    std::function<bool(const QString &, const QString &)> m_cameraCheck;
    QString m_clipFolder;
    QString m_station;
    QSslCertificate m_cert;
    QSslKey m_key;
    Fault m_fault = Fault::None;
    int m_faultPart = 0;
    bool m_paced = true;
    QStringList m_log;
    QSet<QString> m_downCameras;
    qint64 m_partsSent = 0;
    QList<QPointer<MediaServerConnection>> m_connections;
    std::unique_ptr<SiteStorage> m_storage;
};
