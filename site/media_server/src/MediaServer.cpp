#include "MediaServer.h"
#include "AccessUnitReader.h"
#include "SiteAnalytics.h"
#include "PlaybackRequest.h"
#include "StorageExport.h"
#include "SiteMaps.h"
#include "SiteMapsPath.h"
#include "StoragePlayback.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>
#include <QUrlQuery>

#include <cmath>

namespace {

// The camera's lens and sensor facts of the site description (fisheye, stereo, multi-sensor, field
// mode), as the client reads them: X-Camera, base64 of a JSON object; none for a plain camera.
QByteArray lensHeader(const FixtureCamera &camera)
{
    QJsonObject o;
    for (const char *key : {"fisheyeDewarp", "fisheyeInfo", "isStereoCamera", "stereoCameraInfo", "isMultisensor",
                            "multisensorInfo", "deviceAngleInfo", "fieldMode"})
        if (camera.facts.contains(QLatin1String(key)))
            o.insert(QLatin1String(key), QJsonValue::fromVariant(camera.facts.value(QLatin1String(key))));
    if (o.isEmpty())
        return {};
    return "X-Camera: " + QJsonDocument(o).toJson(QJsonDocument::Compact).toBase64(QByteArray::Base64UrlEncoding) + "\r\n";
}

} // namespace

namespace {
constexpr int kMaxHeaderLine = 8 * 1024;
constexpr int kMaxHeaderLines = 64;
// A client that does not keep up loses whole groups rather than growing our buffer without end.
constexpr qint64 kMaxQueued = 4 * 1024 * 1024;
const QByteArray kBoundary = "kesl-frame";
const QString kStationUser = QStringLiteral("$$StationUser$$");
// A camera's analytics metadata goes out at most this often by the stream's own clock (live or
// recorded time): the objects move smoothly at that rate, and the client parses far less.
constexpr qint64 kMetadataEveryMs = 200;
// Playback that has reached the newest recorded data asks the storage again this often.
constexpr int kFollowMs = 40;
// At most this many recorded units go out at once before the event loop runs again.
constexpr int kMaxBurst = 64;

QByteArray statusText(int code)
{
    switch (code) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Error";
    }
}

QString stripBraces(QString path)
{
    return path.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
}
} // namespace

// One client connection: reads one request, answers it, and streams when it is a live request.
class MediaServerConnection : public QObject
{
    Q_OBJECT
public:
    MediaServerConnection(MediaServer *server, QTcpSocket *socket)
        : QObject(server), m_server(server), m_socket(socket)
    {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, &MediaServerConnection::onRead);
        connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
        connect(&m_timer, &QTimer::timeout, this, [this] { m_reader ? sendDue() : sendNext(); });
    }

    bool streaming() const { return m_reader != nullptr || m_playback || m_stored; }
    // The camera of the live stream this connection sends; empty for any other answer.
    QString liveCamera() const { return m_reader ? m_liveCamera : QString(); }
    void endLive()
    {
        m_timer.stop();
        m_reader.reset();
        m_socket->disconnectFromHost();
    }
    void sendNext() { m_stored ? sendStored() : m_playback ? sendRecording() : sendPart(); }

    // Paced live: every picture captured by now. The camera captures on its own clock: a tick that
    // comes late (a busy machine) sends the pictures it missed at once, each stamped at its capture,
    // so that the camera's time keeps to the server's instead of falling behind it for good.
    void sendDue()
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        do
            sendPart();
        while (m_reader && m_socket->state() == QAbstractSocket::ConnectedState &&
               m_liveStart + qint64(double(m_frames) * m_liveFrameMs) <= now);
    }

    void sendPart()
    {
        if (!m_reader || m_socket->state() != QAbstractSocket::ConnectedState)
            return;
        QByteArray unit;
        bool key = false;
        QString error;
        // Each picture is stamped at its capture time, one frame period after the last, whether or not
        // it then reaches this client: by the server's clock and by the camera's, its offset apart.
        const qint64 captured = m_liveStart + qint64(double(m_frames++) * m_liveFrameMs);
        if (!m_reader->next(&unit, &key, &error)) {
            qWarning("media server: %s", qPrintable(error));
            m_socket->disconnectFromHost();
            return;
        }
        if (m_socket->bytesToWrite() > kMaxQueued)
            m_skipToKey = true;
        if (m_skipToKey && !key)
            return;
        m_skipToKey = false;
        ++m_part;
        writeMetadata(captured);
        const MediaServer::Fault fault = m_part == m_faultPart ? m_fault : MediaServer::Fault::None;
        if (fault == MediaServer::Fault::TruncatedUnit)
            unit.truncate(unit.size() / 2);
        QByteArray part = "--" + kBoundary + "\r\nContent-Type: video/h264\r\n";
        if (fault == MediaServer::Fault::MalformedPart)
            part += "this line has no colon\r\n";
        else if (fault == MediaServer::Fault::OversizePart)
            part += "Content-Length: 16777216\r\n";
        else
            part += "Content-Length: " + QByteArray::number(unit.size()) + "\r\n";
        part += "X-Time: " + QByteArray::number(captured) + "\r\nX-Camera-Time: " +
                QByteArray::number(captured + m_clockOffset) + "\r\nX-Key: " + (key ? "1" : "0") + "\r\n\r\n";
        m_socket->write(part);
        m_socket->write(unit);
        m_socket->write("\r\n");
        m_server->countPart();
        if (fault == MediaServer::Fault::OversizePart) {
            // Keeps sending filler so that a reader that trusts the length waits on data, not on us.
            m_socket->write(QByteArray(256 * 1024, '\0'));
        }
        if (m_fault == MediaServer::Fault::CloseAtPart && m_part >= m_faultPart) {
            m_timer.stop();
            m_reader.reset();
            m_socket->disconnectFromHost();
        }
    }

private:
    void onRead()
    {
        if (m_answered) {
            m_socket->readAll(); // one request per connection
            return;
        }
        while (m_socket->canReadLine() || m_socket->bytesAvailable() > kMaxHeaderLine) {
            QByteArray line = m_socket->readLine(kMaxHeaderLine + 2);
            if (!line.endsWith('\n') || m_lines.size() > kMaxHeaderLines) {
                respond(431, {});
                return;
            }
            line = line.trimmed();
            if (line.isEmpty()) {
                handle();
                return;
            }
            m_lines << QString::fromUtf8(line);
        }
    }

    QString header(const QString &name) const
    {
        for (int i = 1; i < m_lines.size(); ++i) {
            const int colon = m_lines[i].indexOf(QLatin1Char(':'));
            if (colon > 0 && m_lines[i].left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return m_lines[i].mid(colon + 1).trimmed();
        }
        return {};
    }

    void logRequest()
    {
        QStringList redacted;
        for (const QString &l : qAsConst(m_lines)) {
            const int colon = l.indexOf(QLatin1Char(':'));
            const bool secret = colon > 0 && l.left(colon).trimmed().compare(QLatin1String("Authorization"),
                                                                           Qt::CaseInsensitive) == 0;
            redacted << (secret ? l.left(colon) + QStringLiteral(": ***") : l);
        }
        m_server->logRequest(redacted);
    }

    // True for a user of the fixture's servers (password or stored hash) or, on a station, the
    // station user with the station password; `who` gets the user's name.
    bool authorised(QString *who = nullptr) const
    {
        const QString value = header(QStringLiteral("Authorization"));
        if (!value.startsWith(QLatin1String("Basic "), Qt::CaseInsensitive))
            return false;
        const QString pair = QString::fromUtf8(QByteArray::fromBase64(value.mid(6).trimmed().toLatin1()));
        const int colon = pair.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            return false;
        const QString user = pair.left(colon), password = pair.mid(colon + 1);
        if (password.isEmpty())
            return false;
        if (who)
            *who = user;
        const StreamFixture &f = m_server->fixture();
        // A directory account signs in as one (X-Auth-Kind: ad); a local user and the station user never do.
        const bool directory = header(QStringLiteral("X-Auth-Kind")).compare(QLatin1String("ad"), Qt::CaseInsensitive) == 0;
        if (!m_server->station().isEmpty() && user == kStationUser) {
            const FixtureStation *st = f.station(m_server->station());
            return !directory && st && !st->password.isEmpty() && st->password == password;
        }
        for (const FixtureServer &s : f.servers)
            for (const FixtureUser &u : s.users)
                if (u.name == user && u.directory == directory &&
                    (u.password == password || (!u.hash.isEmpty() && u.hash.compare(password, Qt::CaseInsensitive) == 0)))
                    return true;
        return false;
    }

    void handle()
    {
        m_answered = true;
        logRequest();
        // The faults set when the request came apply to this answer only, so a test can break one
        // stream while others go on.
        m_fault = m_server->fault();
        m_faultPart = m_server->faultPart();
        if (m_fault == MediaServer::Fault::NeverAnswer)
            return;
        if (m_fault == MediaServer::Fault::EndlessHeader) {
            m_socket->write("HTTP/1.1 200 OK\r\nX-Endless: ");
            m_endless.setInterval(5);
            connect(&m_endless, &QTimer::timeout, this, [this] {
                if (m_socket->bytesToWrite() < kMaxQueued)
                    m_socket->write(QByteArray(16 * 1024, 'x'));
            });
            m_endless.start();
            return;
        }
        const QStringList request = m_lines.value(0).split(QLatin1Char(' '));
        if (request.size() != 3 || !request[2].startsWith(QLatin1String("HTTP/1.")))
            return respond(400, {});
        if (request[0] != QLatin1String("GET"))
            return respond(405, {});
        const QUrl url(request[1]);
        if (url.path() == QLatin1String("/Media/Playback"))
            return handlePlayback(url);
        if (url.path() == QLatin1String("/Media/Export"))
            return handleExport(url);
        const QString path = url.path();
        if (path.startsWith(QLatin1String("/maps/")))
            return serveMaps(path.mid(6));
        const QString livePrefix = QStringLiteral("/Media/Live/Normal");
        if (path != livePrefix && !path.startsWith(livePrefix + QLatin1Char('/')))
            return respond(404, {});
        const QUrlQuery query(url);
        const QString cameraParam = query.queryItemValue(QStringLiteral("camera"));
        bool indexOk = false;
        const int streamIndex = query.queryItemValue(QStringLiteral("streamindex")).toInt(&indexOk);
        if (cameraParam.isEmpty() || !indexOk)
            return respond(400, {});
        QString user;
        if (!authorised(&user))
            return respond(401, "WWW-Authenticate: Basic realm=\"kesl\"\r\n");
        // The camera's node id: the relay path's stations, then the camera; a station answers for
        // its own cameras only, without a relay path.
        const QString relay = stripBraces(path.mid(livePrefix.size() + 1));
        QString node = cameraParam;
        if (!m_server->station().isEmpty())
            node = relay.isEmpty() ? m_server->station() + QLatin1Char('/') + cameraParam : QString();
        else if (!relay.isEmpty())
            node = relay + QLatin1Char('/') + cameraParam;
        const FixtureCamera *camera = node.isEmpty() ? nullptr : m_server->fixture().camera(node);
        if (!camera || !m_server->mayServe(user, node))
            return respond(404, {});
        const FixtureStream *stream = camera->stream(streamIndex);
        if (!stream)
            return respond(400, {});
        if (m_server->cameraDown(node))
            return respond(503, {});
        m_liveCamera = node;
        const QString clip = QFileInfo(stream->clip).isAbsolute()
                                 ? stream->clip
                                 : m_server->clipFolder() + QLatin1Char('/') + stream->clip;
        auto reader = std::make_unique<AccessUnitReader>();
        QString error;
        if (!reader->open(clip, &error)) {
            qWarning("media server: %s", qPrintable(error));
            return respond(404, {});
        }
        m_clockOffset = camera->clockOffsetMs;
        useAnalytics(*camera);
        const QByteArray facts = QStringLiteral("X-Stream: codec=H264; width=%1; height=%2; fps=%3; bitrate=%4\r\n")
                                     .arg(reader->width())
                                     .arg(reader->height())
                                     .arg(stream->fps)
                                     .arg(reader->bitrate())
                                     .toLatin1();
        m_reader = std::move(reader);
        m_liveStart = QDateTime::currentMSecsSinceEpoch();
        m_liveFrameMs = 1000.0 / stream->fps;
        m_socket->write("HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace; boundary=" + kBoundary +
                        "\r\nCache-Control: no-store\r\nConnection: close\r\n" + facts + lensHeader(*camera) + "\r\n");
        emit m_server->liveStreamOpened(user, node, streamIndex);
        if (m_server->paced()) {
            m_timer.start(qMax(1, int(1000.0 / stream->fps)));
            sendPart(); // the first picture without waiting a frame interval
        }
    }

    // GET /Media/Playback?location=<n>&relay=<path>&start=<ms>&speed=<code>&dir=<1|-1>&type=<darwin|localdb>
    // Location n is "Loc<n+1>". Parts carry X-Recording-Time, paced by the speed; between
    // intervals the gaps are skipped. The first part is the key frame at or before start, so that
    // the stream decodes from its first part. Backward (dir -1) whole groups of pictures go out from
// the newest back, each in decode order, so that every group decodes on its own.
    void handlePlayback(const QUrl &url)
    {
        PlaybackRequest request;
        const QString bad = request.parse(QUrlQuery(url));
        if (!bad.isEmpty())
            return respond(400, {}, bad);
        const int location = request.location;
        const qint64 start = request.start;
        const int dir = request.dir;
        const QString relay = request.relay;
        QString user;
        if (!authorised(&user))
            return respond(401, "WWW-Authenticate: Basic realm=\"kesl\"\r\n");
        if (m_server->storage() && !request.localDatabase)
            return handleStoredPlayback(request, user, storedNode(request.location, request.relayNode()));
        if (m_server->storage())
            return handleStoredPlayback(request, user, localDatabaseNode(request.location, request.relay));
        const StreamFixture &f = m_server->fixture();
        const auto it = f.locations.constFind(QStringLiteral("Loc%1").arg(location + 1));
        if (it == f.locations.constEnd())
            return respond(404, {});
        const FixtureLocation &loc = it.value();
        const FixtureCamera *camera = f.camera(loc.camera);
        bool served = false;
        if (request.localDatabase)
            served = !loc.mountPath.isEmpty() && relay == loc.mountPath;
        else if (!m_server->station().isEmpty())
            served = loc.mountPath.isEmpty() && relay.isEmpty() && camera && camera->station == m_server->station();
        else
            served = loc.mountPath.isEmpty() && request.relayNode() == stripBraces(loc.relayPath);
        // A protected location is not served over this address: it has no place for its password.
        const FixtureStream *stream = camera ? camera->stream(loc.stream) : nullptr;
        if (!served || !stream || !loc.password.isEmpty() || !m_server->mayServe(user, loc.camera))
            return respond(404, {});
        const auto pathOf = [this](const QString &file) {
            return QFileInfo(file).isAbsolute() ? file : m_server->clipFolder() + QLatin1Char('/') + file;
        };
        // A recording split over several files is one run of access units, file after file.
        const QStringList files = loc.files.isEmpty() ? QStringList{stream->clip} : loc.files;
        AccessUnitReader reader;
        QString error;
        m_units.clear();
        for (const QString &file : files) {
            AccessUnitReader one;
            if (!one.open(pathOf(file), &error) || !one.readAll(&m_units, &error)) {
                qWarning("media server: %s", qPrintable(error));
                return respond(404, {});
            }
            if (file == files.first() && !reader.open(pathOf(file), &error))
                return respond(404, {});
        }
        m_location = loc;
        useAnalytics(*camera);
        m_frameMs = 1000.0 / stream->fps;
        m_factor = request.factor();
        m_dir = dir;
        m_group.clear();
        m_position = loc.nextRecorded(start, dir, m_frameMs);
        m_socket->write("HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace; boundary=" + kBoundary +
                        "\r\nCache-Control: no-store\r\nConnection: close\r\n" +
                        QStringLiteral("X-Stream: codec=H264; width=%1; height=%2; fps=%3; bitrate=%4\r\n\r\n")
                            .arg(reader.width())
                            .arg(reader.height())
                            .arg(stream->fps)
                            .arg(reader.bitrate())
                            .toLatin1());
        m_playback = true;
        m_alignToKey = true;
        // Faster than real time the parts come more often, up to a rate a loopback link carries.
        if (m_server->paced()) {
            m_timer.start(qMax(1, int(m_frameMs / m_factor)));
            sendRecording();
        }
    }

    // The camera of recording location n ("C_<n+1>" of the relay path's station, or of this
    // station); empty when the relay path leads elsewhere.
    QString storedNode(int location, const QString &relay) const
    {
        const QString station = m_server->station();
        const QString camera = QStringLiteral("C_%1").arg(location + 1);
        if (station.isEmpty())
            return relay.isEmpty() ? camera : relay + QLatin1Char('/') + camera;
        return relay.isEmpty() ? station + QLatin1Char('/') + camera : QString();
    }

    // GET /Media/Export?location=<n>&relay=<path>&start=<ms>&end=<ms> (see PlaybackRequest.h): the
    // camera's recording over the span as one clip (StorageExport), "video/mp2t" with its length.
    // 404 for a camera the user may not see, without recordings there or on a server without a
    // storage folder.
    void handleExport(const QUrl &url)
    {
        ExportRequest request;
        const QString bad = request.parse(QUrlQuery(url));
        if (!bad.isEmpty())
            return respond(400, {}, bad);
        QString user;
        if (!authorised(&user))
            return respond(401, "WWW-Authenticate: Basic realm=\"kesl\"\r\n");
        const QString node = storedNode(request.location, request.relayNode());
        if (!m_server->storage() || node.isEmpty() || !m_server->fixture().camera(node) || !m_server->mayServe(user, node))
            return respond(404, {}, QStringLiteral("no recorded camera for location %1 at relay path %2")
                                        .arg(request.location)
                                        .arg(PlaybackRequest::quoted(request.relay)));
        StorageExport::Clip clip;
        int status = 0;
        QString why;
        if (!StorageExport::make(*m_server->storage(), node, request.start, request.end, &clip, &status, &why))
            return respond(status, {}, why);
        m_answered = true;
        m_socket->write("HTTP/1.1 200 OK\r\nContent-Type: video/mp2t\r\nCache-Control: no-store\r\nContent-Length: " +
                        QByteArray::number(clip.data.size()) + "\r\nConnection: close\r\n" +
                        QStringLiteral("X-Clip: frames=%1; first=%2; last=%3\r\n\r\n")
                            .arg(clip.frames)
                            .arg(clip.firstMs)
                            .arg(clip.lastMs)
                            .toLatin1());
        m_socket->write(clip.data);
        m_socket->disconnectFromHost();
    }

    // Playback of the camera whose recording location the request names (location n: camera
    // "C_<n+1>" of the relay path's station, or of this station), from the site's storage.
    // The camera whose recording a local database location n ("Loc<n+1>" of the fixture, mounted at
    // the relay path) holds: with a storage folder the site's local databases are mounts of its
    // recorder's storage, so that they play what the recorder recorded of that camera. Empty for a
    // location that is none or is mounted elsewhere.
    QString localDatabaseNode(int location, const QString &mountPath) const
    {
        const StreamFixture &f = m_server->fixture();
        const auto it = f.locations.constFind(QStringLiteral("Loc%1").arg(location + 1));
        if (it == f.locations.constEnd() || it->mountPath.isEmpty() || it->mountPath != mountPath)
            return QString();
        return it->camera;
    }

    void handleStoredPlayback(const PlaybackRequest &request, const QString &user, const QString &node)
    {
        const FixtureCamera *fixtureCamera = node.isEmpty() ? nullptr : m_server->fixture().camera(node);
        // The facts of the recorded stream (the recorder takes the main one; any for a camera it did
        // not record, which has no recording to play).
        const FixtureStream *stream = nullptr;
        if (fixtureCamera && !fixtureCamera->streams.isEmpty())
            stream = fixtureCamera->stream(1) ? fixtureCamera->stream(1) : &fixtureCamera->streams.first();
        if (!stream || !m_server->mayServe(user, node))
            return respond(404, {}, QStringLiteral("no camera for location %1 at relay path %2")
                                        .arg(request.location)
                                        .arg(PlaybackRequest::quoted(request.relay)));
        int status = 0;
        QString why;
        m_stored = StoragePlayback::open(*m_server->storage(), node, request, &status, &why);
        if (!m_stored)
            return respond(status, {}, why);
        useAnalytics(*fixtureCamera);
        m_factor = request.factor();
        m_dir = request.dir;
        m_socket->write("HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace; boundary=" + kBoundary +
                        "\r\nCache-Control: no-store\r\nConnection: close\r\n" +
                        QStringLiteral("X-Stream: codec=H264; width=%1; height=%2; fps=%3; bitrate=0\r\n\r\n")
                            .arg(stream->size.width())
                            .arg(stream->size.height())
                            .arg(stream->fps)
                            .toLatin1());
        m_timer.setSingleShot(true);
        if (m_server->paced())
            sendStored();
    }

    // Reads on: forward one unit, backward one whole group of pictures (read newest first, kept in
    // decode order, all paced by the group's newest time). False when nothing was read: the stream
    // waits for the recorder, has ended or failed.
    bool readStored()
    {
        StoragePlayback::Unit unit;
        QString why;
        QVector<StoragePlayback::Unit> group;
        for (;;) {
            const StoragePlayback::Status status = m_stored->next(&unit, &why);
            if (status == StoragePlayback::Status::Unit) {
                if (m_dir > 0) {
                    m_pending.append({unit, unit.recordMs});
                    return true;
                }
                group.prepend(unit);
                if (unit.key)
                    break;
                continue;
            }
            if (status == StoragePlayback::Status::Wait && m_dir > 0) {
                m_timer.start(kFollowMs);
                return false;
            }
            if (status == StoragePlayback::Status::Failed)
                qWarning("media server: %s", qPrintable(why));
            break;
        }
        if (group.isEmpty()) {
            endOfRecording();
            return false;
        }
        for (const StoragePlayback::Unit &u : qAsConst(group))
            m_pending.append({u, group.last().recordMs});
        return true;
    }

public:
    // Paced: every unit that is due by the recording's clock, then a timer for the next one;
    // stepped: one unit.
    void sendStored()
    {
        const bool paced = m_server->paced();
        for (int sent = 0; m_stored && m_socket->state() == QAbstractSocket::ConnectedState;) {
            if (m_pending.isEmpty() && !readStored())
                return;
            const Pending &p = m_pending.first();
            if (paced) {
                if (!m_paceClock.isValid()) {
                    m_paceClock.start();
                    m_paceFrom = p.paceMs;
                }
                const qint64 wait = qint64(double(qAbs(p.paceMs - m_paceFrom)) / m_factor) - m_paceClock.elapsed();
                if (wait > 0 || sent >= kMaxBurst || m_socket->bytesToWrite() > kMaxQueued)
                    return m_timer.start(int(qBound<qint64>(1, wait, 1000)));
            }
            writeRecorded(p.unit.data, p.unit.key, p.unit.recordMs, p.unit.cameraMs);
            m_pending.removeFirst();
            ++sent;
            if (!paced)
                return;
        }
    }

    void sendRecording()
    {
        if (!m_playback || m_socket->state() != QAbstractSocket::ConnectedState)
            return;
        if (m_dir < 0 && !m_group.isEmpty()) {
            const QPair<int, double> next = m_group.takeFirst();
            return writeRecorded(m_units[next.first].data, m_units[next.first].key, qint64(next.second));
        }
        const FixtureInterval *in = currentInterval();
        if (!in)
            return endOfRecording();
        const int n = m_units.size();
        if (m_dir < 0) {
            // The group of pictures holding the position, from its key frame up to the position, in
            // decode order; the next group ends just before this one's key frame.
            const qint64 last = qint64((m_position - in->start) / m_frameMs);
            qint64 first = last;
            while (first > 0 && !m_units[int(first % n)].key)
                --first;
            for (qint64 k = first; k <= last; ++k)
                m_group.append({int(k % n), in->start + double(k) * m_frameMs});
            m_position = in->start + double(first - 1) * m_frameMs;
            const QPair<int, double> next = m_group.takeFirst();
            return writeRecorded(m_units[next.first].data, m_units[next.first].key, qint64(next.second));
        }
        qint64 k = qint64((m_position - in->start) / m_frameMs);
        if (m_alignToKey) {
            while (k > 0 && !m_units[int(k % n)].key)
                --k;
            m_alignToKey = false;
        }
        const double at = in->start + double(k) * m_frameMs;
        writeRecorded(m_units[int(k % n)].data, m_units[int(k % n)].key, qint64(at));
        m_position = at + m_frameMs;
    }

private:
    // The interval holding the position, after moving it to the nearest recorded time in the
    // playing direction; null past the last recorded time.
    const FixtureInterval *currentInterval()
    {
        if (std::isnan(m_position))
            return nullptr;
        if (!m_location.has(m_position)) {
            m_position = m_location.nextRecorded(m_position, m_dir, m_frameMs);
            m_alignToKey = true;
            if (std::isnan(m_position))
                return nullptr;
        }
        return intervalAt(m_position);
    }

    const FixtureInterval *intervalAt(double t) const
    {
        const FixtureInterval *in = nullptr;
        for (const auto &i : m_location.intervals)
            if (t >= i.start && t < i.end)
                in = &i;
        return in;
    }

    // True when the request's Accept names the metadata type: only such a reader gets metadata
    // parts. Any other reader (the site's recorder, a plain player) takes every part for a picture,
    // and a metadata part would go into its recording, and so into the exports, as one.
    bool acceptsMetadata() const
    {
        for (const QString &range : header(QStringLiteral("Accept")).split(QLatin1Char(',')))
            if (range.section(QLatin1Char(';'), 0, 0).trimmed().compare(QLatin1String(SiteAnalytics::kMetadataType),
                                                                      Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    // The camera's analytics of its description (tracked objects), for the metadata of its stream
    // to a reader that asked for it.
    void useAnalytics(const FixtureCamera &camera)
    {
        m_analytics = SiteCameraAnalytics();
        if (!acceptsMetadata())
            return;
        const QString why =
            SiteAnalytics::parse(QJsonValue(QJsonObject::fromVariantMap(camera.analytics)), &m_analytics);
        if (!why.isEmpty())
            qWarning("media server: camera \"%s\" sends no metadata: %s", qPrintable(camera.id), qPrintable(why));
    }

    // The metadata part of the moment `at` (the picture's time), ahead of its picture, when the
    // camera tracks objects and the last one went out long enough before (either way in time:
    // playback may run backward).
    void writeMetadata(qint64 at)
    {
        if (m_analytics.objects.isEmpty() || (m_metadataSent && qAbs(at - m_lastMetadataMs) < kMetadataEveryMs))
            return;
        const QByteArray xml = SiteAnalytics::metadataAt(m_analytics, at);
        m_socket->write("--" + kBoundary + "\r\nContent-Type: " + SiteAnalytics::kMetadataType +
                        "\r\nContent-Length: " + QByteArray::number(xml.size()) + "\r\nX-Time: " +
                        QByteArray::number(at) + "\r\n\r\n");
        m_socket->write(xml);
        m_socket->write("\r\n");
        m_metadataSent = true;
        m_lastMetadataMs = at;
    }

    // One recorded access unit; the camera's own time of it too when it is known.
    void writeRecorded(const QByteArray &data, bool key, qint64 at, qint64 cameraAt = -1)
    {
        writeMetadata(at);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        m_socket->write("--" + kBoundary + "\r\nContent-Type: video/h264\r\nContent-Length: " +
                        QByteArray::number(data.size()) + "\r\nX-Time: " + QByteArray::number(now) +
                        "\r\nX-Recording-Time: " + QByteArray::number(at) +
                        (cameraAt >= 0 ? "\r\nX-Camera-Time: " + QByteArray::number(cameraAt) : QByteArray()) +
                        "\r\nX-Key: " + (key ? "1" : "0") + "\r\n\r\n");
        m_socket->write(data);
        m_socket->write("\r\n");
        m_server->countPart();
    }

    // The end of the recording: an empty part that says so, then the end of the stream.
    void endOfRecording()
    {
        m_socket->write("--" + kBoundary + "\r\nContent-Type: video/h264\r\nContent-Length: 0\r\n"
                        "X-Stop: 7 110\r\n\r\n\r\n--" + kBoundary + "--\r\n");
        m_playback = false;
        m_stored.reset();
        m_timer.stop();
        m_socket->disconnectFromHost();
    }

    // A refusal, with its reason as a one-line plain-text body when there is one.
    // The online map's stand-in provider (SiteMaps.h): its script and its tiles, by these names
    // only. The map's page asks without the media account, and they hold nothing of the site.
    void serveMaps(const QString &name)
    {
        QByteArray body, type;
        if (name == QLatin1String("maps.js")) {
            QFile script(QString::fromUtf8(KESL_SITE_MAPS_DIR) + QStringLiteral("/maps.js"));
            if (!script.open(QIODevice::ReadOnly))
                return respond(500, {}, QStringLiteral("the maps script %1 cannot be read").arg(script.fileName()));
            body = script.readAll();
            type = "text/javascript; charset=utf-8";
        } else {
            body = SiteMaps::tile(name);
            if (body.isEmpty())
                return respond(404, {});
            type = "image/png";
        }
        m_answered = true;
        m_socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " +
                        QByteArray::number(body.size()) + "\r\nCache-Control: no-cache\r\nConnection: close\r\n\r\n" +
                        body);
        m_socket->disconnectFromHost();
    }

    void respond(int code, const QByteArray &extra, const QString &reason = QString())
    {
        m_answered = true;
        const QByteArray body = reason.isEmpty() ? QByteArray() : reason.toUtf8() + '\n';
        m_socket->write("HTTP/1.1 " + QByteArray::number(code) + ' ' + statusText(code) + "\r\nContent-Length: " +
                        QByteArray::number(body.size()) + "\r\nConnection: close\r\n" +
                        (body.isEmpty() ? QByteArray() : QByteArray("Content-Type: text/plain; charset=utf-8\r\n")) +
                        extra + "\r\n" + body);
        m_socket->disconnectFromHost();
    }

    MediaServer *m_server;
    QTcpSocket *m_socket;
    QStringList m_lines;
    bool m_answered = false;
    std::unique_ptr<AccessUnitReader> m_reader;
    QString m_liveCamera;
    // Playback.
    bool m_playback = false;
    QVector<AccessUnitReader::Unit> m_units;
    FixtureLocation m_location;
    double m_frameMs = 40;
    double m_factor = 1;
    double m_position = 0;
    int m_dir = 1;
    QVector<QPair<int, double>> m_group; // backward: unit and recording time still to send of this group
    bool m_alignToKey = true;
    QTimer m_timer;
    QTimer m_endless;
    // Playback from the storage: the reader, the units read and not yet sent with the recording time
    // each is paced by, and the clock of the pacing.
    struct Pending
    {
        StoragePlayback::Unit unit;
        qint64 paceMs = 0;
    };
    std::unique_ptr<StoragePlayback> m_stored;
    QVector<Pending> m_pending;
    QElapsedTimer m_paceClock;
    qint64 m_paceFrom = 0;
    qint64 m_clockOffset = 0;
    SiteCameraAnalytics m_analytics;
    bool m_metadataSent = false;
    qint64 m_lastMetadataMs = 0;
    qint64 m_liveStart = 0;
    double m_liveFrameMs = 40;
    qint64 m_frames = 0;
    int m_part = 0;
    bool m_skipToKey = false;
    MediaServer::Fault m_fault = MediaServer::Fault::None;
    int m_faultPart = 0;
};

MediaServer::MediaServer(QObject *parent) : QTcpServer(parent) {}

MediaServer::~MediaServer()
{
    // The connections read the storage: they go first.
    for (const auto &c : qAsConst(m_connections))
        delete c.data();
}

bool MediaServer::loadFixture(const QString &file, QString *error)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot open %1").arg(file);
        return false;
    }
    StreamFixture fixture;
    const QString why = fixture.load(f.readAll());
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    m_fixture = fixture;
    return true;
}

void MediaServer::setTls(const QSslCertificate &cert, const QSslKey &key)
{
    m_cert = cert;
    m_key = key;
}

bool MediaServer::listenOn(const QString &address, QString *error, quint16 port)
{
    const QHostAddress host(address);
    // Only the loopback network: this server has no business on any other interface.
    if (host.isNull() || !host.isLoopback() || host.protocol() != QAbstractSocket::IPv4Protocol) {
        if (error)
            *error = QStringLiteral("not a loopback address: %1").arg(address);
        return false;
    }
    if (!listen(host, port)) {
        if (error)
            *error = errorString();
        return false;
    }
    return true;
}

void MediaServer::setStorage(const QString &folder)
{
    m_storage = folder.isEmpty() ? nullptr : std::make_unique<SiteStorage>(folder);
}

void MediaServer::setFault(Fault fault, int atPart)
{
    m_fault = fault;
    m_faultPart = atPart;
}

void MediaServer::setCameraDown(const QString &camera, bool down)
{
    if (!down) {
        m_downCameras.remove(camera);
        return;
    }
    m_downCameras.insert(camera);
    for (const auto &c : qAsConst(m_connections))
        if (c && c->liveCamera() == camera)
            c->endLive();
}

void MediaServer::setPaced(bool on)
{
    m_paced = on;
}

void MediaServer::step(int n)
{
    for (const auto &c : qAsConst(m_connections))
        if (c && c->streaming())
            for (int i = 0; i < n; ++i)
                c->sendNext();
}

int MediaServer::openStreams() const
{
    int n = 0;
    for (const auto &c : m_connections)
        n += c && c->streaming();
    return n;
}

void MediaServer::logRequest(const QStringList &lines)
{
    m_log += lines;
    emit requestLogged(lines.value(0));
}

void MediaServer::incomingConnection(qintptr descriptor)
{
    QTcpSocket *socket = nullptr;
    if (tls()) {
        auto *ssl = new QSslSocket;
        QSslConfiguration conf = ssl->sslConfiguration();
        conf.setLocalCertificate(m_cert);
        conf.setPrivateKey(m_key);
        conf.setPeerVerifyMode(QSslSocket::VerifyNone); // clients do not present certificates
        ssl->setSslConfiguration(conf);
        socket = ssl;
    } else {
        socket = new QTcpSocket;
    }
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    m_connections.removeAll(nullptr);
    m_connections << new MediaServerConnection(this, socket);
    if (auto *ssl = qobject_cast<QSslSocket *>(socket))
        ssl->startServerEncryption();
}

#include "MediaServer.moc"
