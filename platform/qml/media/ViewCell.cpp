#include "ViewCell.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QImageWriter>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QUrl>
#include <QUrlQuery>
#include <QVideoFrame>
#include <QVideoSurfaceFormat>

#include <utility>

#include "FakeMedia.h"
#include "MediaWorker.h"
#include "NetworkStream.h"
#include "SyncPlaybackGroup.h"
#include "XmlTree.h"

Q_LOGGING_CATEGORY(lcMedia, "kesl.media")

namespace {
// The picture of a synchronised member where it has no recording: black, of the stream's size.
YuvFramePtr blackFrame(QSize size) { return YuvFrame::filled(size, 16, 128, 128); }

QString braceless(QString path)
{
    path.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return path;
}

bool isEmptyResponse(const QVariant &v)
{
    return !v.isValid() || v.isNull() || ((v.userType() == QMetaType::QString || v.userType() == QMetaType::QByteArray)
                                          && v.toString().trimmed().isEmpty());
}

QVariant parseJson(const QVariant &text)
{
    if (text.userType() != QMetaType::QString && text.userType() != QMetaType::QByteArray)
        return text;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toString().toUtf8());
    return doc.isNull() ? QVariant() : doc.toVariant();
}
} // namespace

ViewCell::ViewCell(QQuickItem *parent) : QQuickItem(parent)
{
    FakeMedia *fm = FakeMedia::instance();
    fm->registerCell(this);
    connect(fm, &FakeMedia::linkDropped, this, [this](const QString &cam) {
        if (m_mode == Mode::Live && m_liveCamera == cam)
            endLive(QStringLiteral("link dropped"));
    });
    connect(fm, &FakeMedia::serverDownChanged, this, [this](bool down) {
        if (down && m_mode == Mode::Live)
            endLive(QStringLiteral("server down"));
    });
    connect(fm, &FakeMedia::metadataPushed, this, [this](const QString &cam, const QVariantList &list) {
        if (!cam.isEmpty() && currentCamera() == cam) {
            m_metadata = list;
            later([this] { emit metadataChanged(); });
        }
    });
    connect(fm, &FakeMedia::streamDataPushed, this, [this](const QString &cam, const QVariantMap &record) {
        if (!cam.isEmpty() && currentCamera() == cam)
            takeStreamData(record);
    });
    connect(fm, &FakeMedia::streamFactsChanged, this, [this](const QString &cam) {
        const FixtureLocation *loc = location();
        const QString current = m_mode == Mode::Live ? m_liveCamera : (loc ? loc->camera : QString());
        const FixtureCamera *c = FakeMedia::instance()->fixture().camera(current);
        if (c && current == cam)
            if (const FixtureStream *s = c->stream(m_mode == Mode::Live ? m_liveStream : loc->stream))
                applyStreamFacts(cam, *s);
    });
}

ViewCell::~ViewCell()
{
    if (auto *g = group())
        g->leave(this);
    FakeMedia::instance()->unregisterCell(this);
}

void ViewCell::later(std::function<void()> fn)
{
    // Inside the media clock no call of a view is running: events go out at once, in order.
    if (FakeMedia::instance()->insideClock() && m_pending.empty()) {
        fn();
        return;
    }
    m_pending.push_back(std::move(fn));
    if (!m_flushQueued) {
        m_flushQueued = true;
        QMetaObject::invokeMethod(this, [this] { flushNotifications(); }, Qt::QueuedConnection);
    }
}

void ViewCell::flushNotifications()
{
    m_flushQueued = false;
    while (!m_pending.empty()) {
        auto fn = std::move(m_pending.front());
        m_pending.pop_front();
        fn();
    }
}

void ViewCell::notifyConnect(int status)
{
    m_connectStatus = status;
    later([this, status] { emit connectStatusChanged(status); });
}

void ViewCell::notifyPlay(int state, int param1, int param2)
{
    m_playState = state;
    m_playStateParam1 = param1;
    m_playStateParam2 = param2;
    later([this, state, param1] { emit playStateChanged(state, param1); });
}

SyncPlaybackGroup *ViewCell::group() const { return qobject_cast<SyncPlaybackGroup *>(m_syncPlaybackGroup.data()); }

void ViewCell::setSyncPlaybackGroup(QObject *g)
{
    if (g == m_syncPlaybackGroup)
        return;
    if (auto *old = group())
        old->leave(this);
    m_syncPlaybackGroup = g;
    if (auto *now = group())
        now->join(this);
    emit settingsChanged();
}

void ViewCell::setPlayspeed(int code)
{
    code = qBound(int(PlaySpeed_1_64x), code, int(PlaySpeed_64x));
    if (code == m_playspeed)
        return;
    m_playspeed = code;
    if (m_net && m_mode == Mode::Playback && m_running) {
        // The server paces: a new speed is a new request from the frame on screen.
        emit playspeedChanged();
        playNetwork(-1, m_dir);
        return;
    }
    if (m_mode == Mode::Playback && m_running) {
        // At once: the next frame comes one new period after the last one, and further on.
        const double f = speedFactor();
        const double clock = FakeMedia::instance()->clock();
        m_nextDue = m_shown ? qMax(clock, m_lastPresentClock + frameMs() / qMin(f, 1.0)) : clock;
        if (m_shown)
            m_pos = m_lastShown + m_dir * frameMs() * qMax(f, 1.0);
    }
    emit playspeedChanged();
}

void ViewCell::setVideoSurface(QAbstractVideoSurface *surface)
{
    if (surface == m_surface)
        return;
    if (m_surface && m_surface->isActive())
        m_surface->stop();
    m_surface = surface;
    m_surfaceSize = QSize();
    emit videoSurfaceChanged();
}

const FixtureLocation *ViewCell::location() const
{
    const auto &locs = FakeMedia::instance()->fixture().locations;
    if (m_mode == Mode::Playback) {
        auto it = locs.constFind(m_location);
        return it == locs.constEnd() ? nullptr : &it.value();
    }
    return resolveLocation(nullptr);
}

const FixtureLocation *ViewCell::resolveLocation(QString *why) const
{
    const FakeMedia *fm = FakeMedia::instance();
    QString reason;
    const FixtureLocation *found = nullptr;
    const QString id = QStringLiteral("Loc%1").arg(m_cameraID + 1);
    const auto &locs = fm->fixture().locations;
    if (!fm->loaded()) {
        reason = QStringLiteral("no media back end");
    } else if (!locs.contains(id)) {
        reason = QStringLiteral("no location %1").arg(id);
    } else {
        const FixtureLocation &loc = *locs.constFind(id);
        // The recording server serves its locations under the station's relay path; the local
        // database under the location's own folder.
        const bool localDb = m_playbackType == PlaybackTypeLocalDB;
        // A station spoken to directly serves its own locations without a relay path.
        const FixtureStation *direct = fm->fixture().server(m_ip) ? nullptr : fm->fixture().stationAt(m_ip);
        const FixtureCamera *cam = fm->fixture().camera(loc.camera);
        bool served = false;
        if (localDb)
            served = !loc.mountPath.isEmpty() && m_relayPath == loc.mountPath;
        else if (direct)
            served = loc.mountPath.isEmpty() && cam && cam->station == direct->id && braceless(m_relayPath).isEmpty();
        else
            served = loc.mountPath.isEmpty() && braceless(m_relayPath) == braceless(loc.relayPath);
        if (!served)
            reason = QStringLiteral("%1 is not served at \"%2\"").arg(id, m_relayPath);
        else if (!fm->fixture().camera(loc.camera)->stream(loc.stream))
            reason = QStringLiteral("camera has no stream %1").arg(loc.stream);
        else
            found = &loc;
    }
    if (why)
        *why = reason;
    return found;
}

double ViewCell::frameMs() const
{
    const FakeMedia *fm = FakeMedia::instance();
    const FixtureCamera *cam = nullptr;
    int stream = 1;
    if (m_mode == Mode::Live) {
        cam = fm->fixture().camera(m_liveCamera);
        stream = m_liveStream;
    } else if (const FixtureLocation *loc = location()) {
        cam = fm->fixture().camera(loc->camera);
        stream = loc->stream;
    }
    const FixtureStream *s = cam ? cam->stream(stream) : nullptr;
    return 1000.0 / (s ? s->fps : 25.0);
}

int ViewCell::stopDescription() const
{
    const FixtureLocation *loc = location();
    const QString t = loc ? loc->transport : QString();
    if (t == QLatin1String("udp"))
        return StopUdpBye;
    if (t == QLatin1String("http"))
        return StopHttpBye;
    return StopTcpBye;
}

qint64 ViewCell::decodedCount() const { return m_worker ? m_worker->decoded() : 0; }

MediaWorker *ViewCell::worker()
{
    if (!m_worker)
        m_worker = std::make_unique<MediaWorker>();
    return m_worker.get();
}

YuvFramePtr ViewCell::decode(const QString &path, int index, bool keepGroup, QString *error)
{
    return worker()->decode(path, index, keepGroup, error);
}

void ViewCell::applyStreamFacts(const QString &cameraId, const FixtureStream &s)
{
    const QVariantMap f = FakeMedia::instance()->facts(cameraId);
    m_codec = f.value(QStringLiteral("codec"), QStringLiteral("H264")).toString();
    m_resolution = s.size;
    m_framerate = s.fps;
    m_bitrate = f.value(QStringLiteral("bitrate"), 0).toDouble();
    applyLensFacts(f);
    later([this] { emit streamInfoChanged(); });
}

void ViewCell::applyLensFacts(const QVariantMap &f)
{
    m_fisheyeDewarp = f.value(QStringLiteral("fisheyeDewarp")).toBool();
    m_fisheyeInfo = f.value(QStringLiteral("fisheyeInfo"));
    m_isStereoCamera = f.value(QStringLiteral("isStereoCamera")).toBool();
    m_stereoCameraInfo = f.value(QStringLiteral("stereoCameraInfo"));
    m_isMultisensor = f.value(QStringLiteral("isMultisensor")).toBool();
    m_multisensorInfo = f.value(QStringLiteral("multisensorInfo"));
    m_deviceAngleInfo = f.value(QStringLiteral("deviceAngleInfo"));
    m_fieldMode = f.value(QStringLiteral("fieldMode"), 0).toInt();
}

QString ViewCell::currentCamera() const
{
    if (m_mode == Mode::Live)
        return m_liveCamera;
    const FixtureLocation *loc = m_mode == Mode::Playback ? location() : nullptr;
    return loc ? loc->camera : QString();
}

void ViewCell::takeStreamData(const QVariantMap &record)
{
    // Only the members the record names change; the rest stay as the stream left them.
    const std::pair<const char *, QVariant *> members[] = {{"metadata", &m_metadata},
                                                           {"metj", &m_metj},
                                                           {"motionDetectionAlerts", &m_motionDetectionAlerts},
                                                           {"humanDetectionArea", &m_humanDetectionArea}};
    bool any = false;
    for (const auto &m : members) {
        const auto it = record.constFind(QLatin1String(m.first));
        if (it == record.constEnd())
            continue;
        *m.second = it.value();
        any = true;
    }
    if (any)
        later([this] { emit metadataChanged(); });
}

void ViewCell::setAnalyticsSetting(QVariant *member, const QVariant &v)
{
    if (*member == v && member->userType() == v.userType())
        return;
    *member = v;
    emit settingsChanged();
    const QString cam = currentCamera();
    if (m_mode != Mode::Idle)
        applyAnalytics(cam);
}

void ViewCell::applyAnalytics(const QString &cameraId)
{
    const FixtureCamera *cam = FakeMedia::instance()->fixture().camera(cameraId);
    if (isEmptyResponse(m_rulesResponse)) {
        m_rules = cam ? cam->analytics.value(QStringLiteral("rules")) : QVariant();
    } else {
        // The XML the camera answered; what cannot be read gives no rules rather than a guess.
        QString error;
        const QByteArray xml = m_rulesResponse.userType() == QMetaType::QByteArray ? m_rulesResponse.toByteArray()
                                                                                    : m_rulesResponse.toString().toUtf8();
        m_rules = XmlTree::parse(xml, &error);
        if (!m_rules.isValid())
            qCWarning(lcMedia, "analytics rules of camera \"%s\" not read: %s", qPrintable(cameraId), qPrintable(error));
    }
    m_jsonRules = parseJson(m_jsonRulesResponse);
    m_humanDetectionArea = parseJson(m_humanDetectionAreaResponse);
    later([this] {
        emit rulesChanged();
        emit jsonRulesChanged();
        emit metadataChanged();
    });
}

// ---- live ----

void ViewCell::ConnectDataBroker()
{
    FakeMedia *fm = FakeMedia::instance();
    const int entry = fm->logCall(this, QStringLiteral("ConnectDataBroker"));
    m_mode = Mode::Idle;
    m_nextDue = std::nan("");
    m_awaitingConnected = false;
    closeNetwork();
    notifyConnect(ConnStatusConnecting);
    if (!fm->loaded())
        return connectNetwork(entry);
    const QVariantList urls = m_urlList.toList();
    const QUrl url(urls.isEmpty() ? m_urlList.toString() : urls.first().toString());
    const QUrlQuery query(url);
    const QString camId = query.queryItemValue(QStringLiteral("camera"));
    const QVariantList streams = m_streamList.toList();
    int streamIdx = query.hasQueryItem(QStringLiteral("streamindex"))
                        ? query.queryItemValue(QStringLiteral("streamindex")).toInt()
                        : (streams.isEmpty() ? 1 : streams.first().toInt());
    const QString prefix = QStringLiteral("/Media/Live/Normal");

    auto refuse = [&](const QString &why, bool authFail = false) {
        fm->setCallResult(entry, why);
        qCWarning(lcMedia, "live stream of camera \"%s\" refused: %s", qPrintable(camId), qPrintable(why));
        if (authFail)
            notifyConnect(ConnStatusAuthFail);
        notifyConnect(ConnStatusDisconnected);
    };
    // The management server, or a recording station spoken to directly.
    const FixtureServer *server = fm->fixture().server(m_ip);
    const FixtureStation *direct = server ? nullptr : fm->fixture().stationAt(m_ip);
    if ((!server && !direct) || fm->serverDown())
        return refuse(QStringLiteral("server %1 unreachable").arg(m_ip));
    const int httpPort = server ? server->httpPort : direct->httpPort;
    const int httpsPort = server ? server->httpsPort : direct->httpsPort;
    const int wanted = m_sslEnable ? httpsPort : httpPort;
    if (m_rtspPort != wanted) {
        if (m_sslEnable && m_rtspPort == httpPort)
            return refuse(QStringLiteral("TLS requested on the plain HTTP port %1").arg(m_rtspPort));
        if (!m_sslEnable && m_rtspPort == httpsPort)
            return refuse(QStringLiteral("plain connection on the TLS port %1").arg(m_rtspPort));
        return refuse(QStringLiteral("nothing listens on port %1").arg(m_rtspPort));
    }
    bool authOk = false;
    if (server) {
        const QByteArray hash = QCryptographicHash::hash(m_password.toUtf8(), QCryptographicHash::Sha256).toHex();
        for (const auto &u : server->users)
            authOk = authOk || (u.name == m_username && u.hash.toLatin1() == hash);
    } else {
        authOk = m_username == QLatin1String("$$StationUser$$") && !direct->password.isEmpty()
                 && m_password == direct->password;
    }
    if (!authOk)
        return refuse(QStringLiteral("wrong user name or password for \"%1\"").arg(m_username), true);
    if (!url.path().startsWith(prefix))
        return refuse(QStringLiteral("not a live media path: %1").arg(url.path()));
    // The camera parameter is the camera id; behind a relay path or at a station it is the camera
    // of that station (its node id is the path, "/" and the id).
    const QString asked = braceless(url.path().mid(prefix.size()));
    const QString stationPath = direct ? direct->id : asked;
    const FixtureCamera *camPtr = nullptr;
    if (!stationPath.isEmpty())
        camPtr = fm->fixture().camera(stationPath + QLatin1Char('/') + camId);
    if (!camPtr)
        camPtr = fm->fixture().camera(camId);
    // A station spoken to directly serves its own cameras only.
    if (!camPtr || (direct && camPtr->station != direct->id))
        return refuse(QStringLiteral("unknown camera"));
    const FixtureCamera &cam = *camPtr;
    const FixtureStation *st = fm->fixture().station(cam.station);
    const QString served = st && !direct ? braceless(st->relayPath) : QString();
    if (asked != served)
        return refuse(QStringLiteral("the station does not serve relay path \"%1\"").arg(asked));
    const FixtureStream *s = cam.stream(streamIdx);
    if (!s)
        return refuse(QStringLiteral("camera has no stream %1").arg(streamIdx));

    m_mode = Mode::Live;
    m_liveCamera = cam.id;
    m_liveStream = streamIdx;
    m_liveClip = fm->clipPath(*s);
    m_liveFrame = 0;
    applyAnalytics(cam.id);
    if (fm->stalled(cam.id)) {
        fm->setCallResult(entry, QStringLiteral("stalled"));
        return;
    }
    fm->setCallResult(entry, QStringLiteral("accepted"));
    worker()->prepare(m_liveClip, 0);
    m_awaitingConnected = true;
    m_nextDue = fm->clock() + fm->connectDelayMs();
    if (fm->connectDelayMs() == 0) {
        // Connected on the next turn, the frames from one period later on.
        later([this] {
            if (m_mode == Mode::Live && m_awaitingConnected)
                runDue();
        });
    }
    fm->wake();
}

// The live address the item was given (its first URL) with the stream number of streamList when
// the address names none; empty when it is not a relative address.
static QUrl liveAddress(const QVariant &urlList, const QVariant &streamList)
{
    const QVariantList urls = urlList.toList();
    QUrl address(urls.isEmpty() ? urlList.toString() : urls.first().toString());
    if (!address.isRelative() || !address.host().isEmpty() || address.path().isEmpty())
        return QUrl();
    QUrlQuery query(address);
    if (!query.hasQueryItem(QStringLiteral("streamindex"))) {
        const QVariantList streams = streamList.toList();
        query.addQueryItem(QStringLiteral("streamindex"),
                           QString::number(streams.isEmpty() ? 1 : streams.first().toInt()));
        address.setQuery(query);
    }
    return address;
}

void ViewCell::connectNetwork(int entry)
{
    FakeMedia *fm = FakeMedia::instance();
    const QUrl address = liveAddress(m_urlList, m_streamList);
    m_liveCamera = QUrlQuery(address).queryItemValue(QStringLiteral("camera"));
    const auto refuse = [&](const QString &why) {
        fm->setCallResult(entry, why);
        qCWarning(lcMedia, "live stream of camera \"%s\" refused: %s", qPrintable(m_liveCamera), qPrintable(why));
        notifyConnect(ConnStatusDisconnected);
    };
    if (address.isEmpty())
        return refuse(QStringLiteral("not a media address"));
    QString why;
    const QUrl url = serverUrl(address.path(), address.query(), &why);
    if (url.isEmpty())
        return refuse(why);
    fm->setCallResult(entry, QStringLiteral("requested ") + url.toString());
    m_mode = Mode::Live;
    applyAnalytics(m_liveCamera);
    m_net = new NetworkStream(networkRequest(url), this);
    connect(m_net, &NetworkStream::connected, this, [this](const QMap<QByteArray, QByteArray> &facts) {
        notifyConnect(ConnStatusConnected);
        m_codec = QString::fromLatin1(facts.value("codec", "H264"));
        m_resolution = QSize(facts.value("width").toInt(), facts.value("height").toInt());
        m_framerate = facts.value("fps").toDouble();
        m_bitrate = facts.value("bitrate").toDouble();
        applyLensFacts(NetworkStream::lensFacts(facts));
        later([this] { emit streamInfoChanged(); });
    });
    connect(m_net, &NetworkStream::frame, this, [this](const NetworkStream::Frame &f) {
        // What was announced before (Connected) reaches the views before the picture.
        flushNotifications();
        m_streamingTime = double(f.serverTime);
        m_cameraLocalTime = double(f.cameraTime);
        present(f.picture, m_codec);
        emit streamingTimeChanged();
        emit cameraLocalTimeChanged();
        emit oneFramePresented(f.serverTime);
    });
    connect(m_net, &NetworkStream::ended, this, [this](bool authFailed, int, int, const QString &why) {
        closeNetwork();
        if (authFailed)
            notifyConnect(ConnStatusAuthFail);
        endLive(why);
    });
}

QUrl ViewCell::serverUrl(const QString &path, const QString &query, QString *why) const
{
    // The stand-in speaks to media servers on this machine only.
    const QHostAddress host(m_ip);
    if (host.isNull() || !host.isLoopback()) {
        *why = QStringLiteral("%1 is not a loopback address").arg(m_ip);
        return QUrl();
    }
    if (m_rtspPort <= 0 || m_rtspPort > 65535) {
        *why = QStringLiteral("no port %1").arg(m_rtspPort);
        return QUrl();
    }
    QUrl url;
    url.setScheme(m_sslEnable ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(m_ip);
    url.setPort(m_rtspPort);
    url.setPath(path);
    url.setQuery(query);
    return url;
}

NetworkStream::Request ViewCell::networkRequest(const QUrl &url) const
{
    const FakeMedia *fm = FakeMedia::instance();
    NetworkStream::Request request;
    request.url = url;
    request.username = m_username;
    request.password = m_password;
    request.directoryAccount = m_windowsADAuth;
    request.timeoutMs = fm->networkTimeoutMs();
    request.trusted = fm->trusted();
    return request;
}

void ViewCell::playNetwork(int entry, int dir, bool step)
{
    FakeMedia *fm = FakeMedia::instance();
    // A pause, a new speed or a new direction goes on from the frame on screen.
    const bool fromShown = m_mode == Mode::Playback && m_shown;
    const double from = fromShown ? m_lastShown : m_startTimestamp;
    closeNetwork();
    m_stepDir = step ? dir : 0;
    m_stepTarget = fromShown ? from + dir : from;
    const auto refuse = [&](const QString &why) {
        if (entry >= 0)
            fm->setCallResult(entry, why);
        qCWarning(lcMedia, "playback of location %d refused: %s", m_cameraID, qPrintable(why));
        m_mode = Mode::Idle;
        m_running = false;
        notifyPlay(PlayState_Stop, StopNoStatus, 0);
    };
    if (m_cameraID < 0)
        return refuse(QStringLiteral("no location"));
    // Written out rather than through QUrlQuery, which drops the "=" of an empty relay path.
    const QString query =
        QStringLiteral("location=%1&relay=%2&start=%3&speed=%4&dir=%5&type=%6")
            .arg(m_cameraID)
            .arg(QString::fromLatin1(QUrl::toPercentEncoding(m_relayPath, "/")))
            .arg(qint64(from))
            .arg(m_playspeed)
            .arg(dir)
            .arg(m_playbackType == PlaybackTypeLocalDB ? QStringLiteral("localdb") : QStringLiteral("darwin"));
    QString why;
    const QUrl url = serverUrl(QStringLiteral("/Media/Playback"), query, &why);
    if (url.isEmpty())
        return refuse(why);
    if (entry >= 0)
        fm->setCallResult(entry, QStringLiteral("requested ") + url.toString());
    if (m_mode != Mode::Playback)
        m_shown = false;
    m_mode = Mode::Playback;
    m_dir = dir;
    m_running = !step;
    m_nextDue = std::nan(""); // the server paces the frames, not the media clock
    m_net = new NetworkStream(networkRequest(url), this);
    connect(m_net, &NetworkStream::connected, this, [this](const QMap<QByteArray, QByteArray> &facts) {
        m_codec = QString::fromLatin1(facts.value("codec", "H264"));
        m_resolution = QSize(facts.value("width").toInt(), facts.value("height").toInt());
        m_framerate = facts.value("fps").toDouble();
        m_bitrate = facts.value("bitrate").toDouble();
        later([this] { emit streamInfoChanged(); });
        // a step stays paused
        if (m_stepDir == 0)
            notifyPlay(PlayState_Playing, m_dir, 0);
    });
    connect(m_net, &NetworkStream::frame, this, [this](const NetworkStream::Frame &f) {
        if (m_dir > 0) {
            takeRecorded(f);
            return;
        }
        if (f.key)
            showGroupNewestFirst();
        if (m_net)
            m_group.append(f);
    });
    connect(m_net, &NetworkStream::ended, this, [this](bool authFailed, int code, int description, const QString &why) {
        // The server's end of the recording completes the last group; a failure drops it.
        if (code)
            showGroupNewestFirst();
        closeNetwork();
        m_mode = Mode::Idle;
        m_running = false;
        if (authFailed)
            notifyConnect(ConnStatusAuthFail);
        if (code == 0)
            qCWarning(lcMedia, "playback of location %d ended: %s", m_cameraID, qPrintable(why));
        notifyPlay(PlayState_Stop, code ? code : int(StopNoStatus), code ? description : 0);
    });
}

void ViewCell::showRecorded(const NetworkStream::Frame &f)
{
    flushNotifications();
    m_recordingTime = double(f.recordingTime);
    m_streamingTime = double(f.serverTime);
    m_lastShown = m_recordingTime;
    m_shown = true;
    present(f.picture, m_codec);
    emit recordingTimeChanged();
    emit streamingTimeChanged();
    emit oneFramePresented(f.recordingTime);
}

void ViewCell::showGroupNewestFirst()
{
    const QVector<NetworkStream::Frame> group = std::exchange(m_group, {});
    for (auto it = group.crbegin(); it != group.crend(); ++it) {
        if (!takeRecorded(*it))
            return;
    }
}

bool ViewCell::takeRecorded(const NetworkStream::Frame &f)
{
    if (m_stepDir == 0) {
        showRecorded(f);
        return true;
    }
    const double t = double(f.recordingTime);
    if ((m_stepDir > 0 && t < m_stepTarget) || (m_stepDir < 0 && t > m_stepTarget))
        return true;
    showRecorded(f);
    closeNetwork();
    m_running = false;
    return false;
}

void ViewCell::closeNetwork()
{
    m_stepDir = 0;
    m_group.clear();
    if (!m_net)
        return;
    // It may be inside one of its own signals.
    m_net->disconnect(this);
    m_net->deleteLater();
    m_net = nullptr;
}

void ViewCell::DisconnectDataBroker()
{
    FakeMedia::instance()->logCall(this, QStringLiteral("DisconnectDataBroker"));
    closeNetwork();
    if (m_mode == Mode::Live) {
        m_mode = Mode::Idle;
        m_nextDue = std::nan("");
    }
    if (m_connectStatus != ConnStatusDisconnected)
        notifyConnect(ConnStatusDisconnected);
}

void ViewCell::endLive(const QString &why)
{
    qCWarning(lcMedia, "live stream of camera \"%s\" ended: %s", qPrintable(m_liveCamera), qPrintable(why));
    m_mode = Mode::Idle;
    m_nextDue = std::nan("");
    notifyConnect(ConnStatusDisconnected);
}

// ---- the clock ----

void ViewCell::runDue()
{
    FakeMedia *fm = FakeMedia::instance();
    flushNotifications();
    if (m_mode == Mode::Live && !m_net) {
        const FixtureCamera *camPtr = fm->fixture().camera(m_liveCamera);
        const FixtureStream *stream = camPtr ? camPtr->stream(m_liveStream) : nullptr;
        // Another fixture loaded meanwhile may no longer have this camera or stream.
        if (!stream)
            return endLive(QStringLiteral("the camera left the media network"));
        const FixtureCamera &cam = *camPtr;
        if (m_awaitingConnected) {
            m_awaitingConnected = false;
            notifyConnect(ConnStatusConnected);
            applyStreamFacts(m_liveCamera, *stream);
            m_nextDue = fm->clock() + frameMs();
            return;
        }
        QString error;
        const YuvFramePtr f = decode(m_liveClip, int(m_liveFrame), false, &error);
        if (!f)
            return endLive(error);
        m_lastPresentClock = fm->clock();
        ++m_liveFrame;
        m_nextDue += frameMs();
        m_streamingTime = fm->serverTime();
        m_cameraLocalTime = m_streamingTime + double(cam.clockOffsetMs);
        present(f, m_codec);
        emit streamingTimeChanged();
        emit cameraLocalTimeChanged();
        emit oneFramePresented(qint64(m_streamingTime));
        return;
    }
    if (m_mode == Mode::Playback && m_running) {
        m_lastPresentClock = fm->clock();
        if (!presentRecording(m_pos, m_dir))
            return;
        const double f = speedFactor();
        m_pos = m_lastShown + m_dir * frameMs() * qMax(f, 1.0);
        m_nextDue += frameMs() / qMin(f, 1.0);
        return;
    }
    m_nextDue = std::nan("");
}

// ---- playback ----

void ViewCell::startPlayback(int dir)
{
    FakeMedia *fm = FakeMedia::instance();
    const int entry = fm->logCall(this, dir > 0 ? QStringLiteral("Play") : QStringLiteral("Rewind"));
    if (m_mode == Mode::Live) {
        closeNetwork();
        m_mode = Mode::Idle;
        if (m_connectStatus != ConnStatusDisconnected)
            notifyConnect(ConnStatusDisconnected);
    }
    if (!fm->loaded())
        return playNetwork(entry, dir);
    if (m_mode == Mode::Playback) {
        // Resume (or turn round) from the frame on screen.
        if (m_shown)
            m_pos = m_lastShown + dir * frameMs() * qMax(speedFactor(), 1.0);
        m_dir = dir;
        m_running = true;
        m_nextDue = fm->clock();
        notifyPlay(PlayState_Playing, dir, 0);
        fm->wake();
        return;
    }
    const auto endAtOnce = [&](const QString &why) {
        fm->setCallResult(entry, why);
        notifyPlay(PlayState_Stop, StopStreamingSendStop, stopDescription());
    };
    m_location.clear();
    QString why;
    const FixtureLocation *found = resolveLocation(&why);
    if (!found)
        return endAtOnce(why);
    const FixtureLocation &loc = *found;
    m_location = loc.id;
    const FixtureStream *s = fm->fixture().camera(loc.camera)->stream(loc.stream);
    SyncPlaybackGroup *g = group();
    const double ahead = g ? g->nextRecorded(m_startTimestamp, dir, frameMs())
                           : loc.nextRecorded(m_startTimestamp, dir, frameMs());
    if (std::isnan(ahead))
        return endAtOnce(QStringLiteral("nothing recorded from %1").arg(qint64(m_startTimestamp)));
    fm->setCallResult(entry, QStringLiteral("accepted"));
    m_mode = Mode::Playback;
    m_dir = dir;
    m_pos = m_startTimestamp;
    m_shown = false;
    m_running = true;
    m_nextDue = fm->clock();
    qint64 firstSeq = 0;
    for (const auto &i : loc.intervals)
        if (m_startTimestamp >= i.start && m_startTimestamp < i.end)
            firstSeq = qint64((m_startTimestamp - i.start) / frameMs());
    worker()->prepare(fm->clipPath(*s), firstSeq);
    applyStreamFacts(loc.camera, *s);
    applyAnalytics(loc.camera);
    notifyPlay(PlayState_Playing, dir, 0);
    fm->wake();
}

void ViewCell::Play() { startPlayback(1); }
void ViewCell::Rewind() { startPlayback(-1); }

void ViewCell::Pause()
{
    FakeMedia::instance()->logCall(this, QStringLiteral("Pause"));
    if (m_mode != Mode::Playback)
        return;
    closeNetwork(); // play goes on from the frame on screen with a new request
    m_running = false;
    m_nextDue = std::nan("");
    if (m_playState != PlayState_Pause)
        notifyPlay(PlayState_Pause, 0, 0);
}

void ViewCell::Stop()
{
    FakeMedia::instance()->logCall(this, QStringLiteral("Stop"));
    if (m_mode == Mode::Playback) {
        closeNetwork();
        m_mode = Mode::Idle;
        m_running = false;
        m_nextDue = std::nan("");
    }
    if (m_playState != PlayState_Stop)
        notifyPlay(PlayState_Stop, StopNoStatus, 0);
}

void ViewCell::step(int dir)
{
    FakeMedia *fm = FakeMedia::instance();
    const int entry = fm->logCall(this, dir > 0 ? QStringLiteral("NextFrame") : QStringLiteral("PrevFrame"));
    if (m_mode != Mode::Playback) {
        fm->setCallResult(entry, QStringLiteral("no playback"));
        return;
    }
    m_running = false;
    m_nextDue = std::nan("");
    if (m_playState != PlayState_Pause)
        notifyPlay(PlayState_Pause, 0, 0);
    // over the network: the server is asked for the one frame
    if (!fm->loaded()) {
        playNetwork(entry, dir, true);
        return;
    }
    later([this, dir] {
        if (m_mode != Mode::Playback || m_running)
            return;
        presentRecording(m_shown ? m_lastShown + dir * frameMs() : m_pos, dir);
    });
}

void ViewCell::NextFrame() { step(1); }
void ViewCell::PrevFrame() { step(-1); }

void ViewCell::endPlayback(const QString &why)
{
    if (!why.isEmpty())
        qCWarning(lcMedia, "playback of %s ended: %s", qPrintable(m_location), qPrintable(why));
    m_mode = Mode::Idle;
    m_running = false;
    m_nextDue = std::nan("");
    notifyPlay(PlayState_Stop, StopStreamingSendStop, stopDescription());
}

bool ViewCell::presentRecording(double t, int dir)
{
    const FixtureLocation *loc = location();
    if (!loc) {
        endPlayback(QStringLiteral("the location went away"));
        return false;
    }
    const double fms = frameMs();
    SyncPlaybackGroup *g = group();
    const bool pastEnd = dir > 0 && m_endTimestamp > 0 && t >= m_endTimestamp;
    if (!pastEnd && !loc->has(t)) {
        const double n = g ? g->nextRecorded(t, dir, fms) : loc->nextRecorded(t, dir, fms);
        if (!std::isnan(n))
            t = n;
    }
    if (pastEnd || !(g ? g->anyRecordedAt(t) : loc->has(t))) {
        endPlayback(QString());
        return false;
    }
    const FakeMedia *fm = FakeMedia::instance();
    const FixtureCamera &cam = *fm->fixture().camera(loc->camera);
    const FixtureStream *s = cam.stream(loc->stream);
    if (!s) {
        endPlayback(QStringLiteral("camera has no stream %1").arg(loc->stream));
        return false;
    }
    YuvFramePtr frame;
    QString codec;
    if (!loc->has(t)) {
        // A group member outside its recordings keeps the group's time with an empty picture.
        frame = blackFrame(s->size);
        codec = QStringLiteral("dummy");
    } else {
        const FixtureInterval *in = nullptr;
        for (const auto &i : loc->intervals)
            if (t >= i.start && t < i.end)
                in = &i;
        QString error;
        frame = decode(fm->clipPath(*s), int((t - in->start) / fms), dir < 0, &error);
        if (!frame) {
            endPlayback(error);
            return false;
        }
        codec = fm->facts(loc->camera).value(QStringLiteral("codec"), QStringLiteral("H264")).toString();
    }
    m_shown = true;
    m_lastShown = t;
    m_recordingTime = t;
    m_streamingTime = fm->serverTime();
    present(frame, codec);
    emit recordingTimeChanged();
    emit streamingTimeChanged();
    emit oneFramePresented(qint64(t));
    return true;
}

void ViewCell::present(const YuvFramePtr &frame, const QString &codec)
{
    m_lastFrame = frame;
    if (codec != m_codec) {
        m_codec = codec;
        emit streamInfoChanged();
    }
    if (!m_surface)
        return;
    const QSize size(frame->width, frame->height);
    const bool yuv = m_surface->supportedPixelFormats().contains(QVideoFrame::Format_YUV420P);
    const QVideoFrame::PixelFormat pf = yuv ? QVideoFrame::Format_YUV420P : QVideoFrame::Format_RGB32;
    if (!m_surface->isActive() || m_surfaceSize != size || m_surface->surfaceFormat().pixelFormat() != pf) {
        if (m_surface->isActive())
            m_surface->stop();
        if (!m_surface->start(QVideoSurfaceFormat(size, pf))) {
            qCWarning(lcMedia, "the video surface refused %dx%d pictures", size.width(), size.height());
            return;
        }
        m_surfaceSize = size;
    }
    if (yuv) {
        QVideoFrame vf(frame->packedSize(), size, frame->width, pf);
        if (vf.map(QAbstractVideoBuffer::WriteOnly)) {
            frame->copyTo(vf.bits());
            vf.unmap();
            m_surface->present(vf);
        }
    } else {
        m_surface->present(QVideoFrame(frame->toImage()));
    }
}

// ---- snapshots ----

void ViewCell::Snapshot(const QVariant &id)
{
    FakeMedia::instance()->logCall(this, QStringLiteral("Snapshot"), {id});
    const int requestId = id.toInt();
    const YuvFramePtr frame = m_lastFrame;
    later([this, requestId, frame] {
        QString url;
        if (frame) {
            QByteArray jpeg;
            QBuffer buf(&jpeg);
            buf.open(QIODevice::WriteOnly);
            frame->toImage().save(&buf, "JPG", 95);
            url = QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(jpeg.toBase64());
        }
        emit snapshotCaptured(requestId, url);
    });
}

void ViewCell::SaveSnapshot(const QString &path, const QString &fileName, const QString &format, int quality)
{
    FakeMedia::instance()->logCall(this, QStringLiteral("SaveSnapshot"), {path, fileName, format, quality});
    const YuvFramePtr frame = m_lastFrame;
    const QString target = QDir(path).filePath(fileName + QLatin1Char('.') + format);
    later([this, frame, path, fileName, format, quality, target] {
        auto fail = [&](const QString &why) {
            qCWarning(lcMedia, "snapshot not saved as \"%s\": %s", qPrintable(target), qPrintable(why));
            emit snapshotSaved(false, target);
        };
        if (!frame)
            return fail(QStringLiteral("no picture yet"));
        if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QChar(0))
            || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
            return fail(QStringLiteral("not a plain file name"));
        if (format.contains(QLatin1Char('/')) || format.contains(QChar(0))
            || !QImageWriter::supportedImageFormats().contains(format.toLower().toLatin1()))
            return fail(QStringLiteral("unknown picture format"));
        if (!QFileInfo(path).isDir())
            return fail(QStringLiteral("no such folder"));
        // Written under a temporary name and renamed: a failed write leaves no file behind.
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly))
            return fail(out.errorString());
        QImageWriter writer(&out, format.toLower().toLatin1());
        writer.setQuality(qBound(0, quality, 100));
        if (!writer.write(frame->toImage())) {
            out.cancelWriting();
            out.commit();
            return fail(writer.errorString());
        }
        if (!out.commit())
            return fail(out.errorString());
        emit snapshotSaved(true, target);
    });
}
