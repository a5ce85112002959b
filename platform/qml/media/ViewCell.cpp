#include "ViewCell.h"

#include <QBuffer>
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

#include "MediaBackend.h"
#include "MediaSource.h"
#include "MediaWorker.h"
#include "NetworkStream.h"
#include "SyncPlaybackGroup.h"
#include "XmlTree.h"

Q_LOGGING_CATEGORY(lcMedia, "kesl.media")

namespace {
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
    if (MediaSource *s = MediaSource::current())
        s->attach(this);
}

ViewCell::~ViewCell()
{
    if (auto *g = group())
        g->leave(this);
    if (MediaSource *s = MediaSource::current())
        s->detach(this);
}

MediaSource *ViewCell::source()
{
    MediaSource *s = MediaSource::current();
    return s && s->active() ? s : nullptr;
}

int ViewCell::logCommand(const QString &name, const QVariantList &arguments)
{
    MediaSource *s = MediaSource::current();
    return s ? s->command(this, name, arguments) : -1;
}

void ViewCell::logOutcome(int command, const QString &result)
{
    if (MediaSource *s = MediaSource::current())
        s->outcome(command, result);
}

void ViewCell::later(std::function<void()> fn)
{
    // While the source presents frames no call of a view is running: events go out at once, in order.
    const MediaSource *s = MediaSource::current();
    if (s && s->presenting() && m_pending.empty()) {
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
    if (MediaSource *s = source())
        s->speedChanged(this);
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

qint64 ViewCell::decodedCount() const { return m_worker ? m_worker->decoded() : 0; }

MediaWorker *ViewCell::worker()
{
    if (!m_worker)
        m_worker = std::make_unique<MediaWorker>();
    return m_worker.get();
}

void ViewCell::setStreamInfo(const QString &codec, QSize size, double fps, double bitrate, const QVariantMap &lensFacts)
{
    m_codec = codec;
    m_resolution = size;
    m_framerate = fps;
    m_bitrate = bitrate;
    applyLensFacts(lensFacts);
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
    if (const MediaSource *s = source()) {
        const QString camera = s->cameraOf(this);
        if (!camera.isEmpty())
            return camera;
    }
    return m_mode == Mode::Live ? m_liveCamera : QString();
}

void ViewCell::takeStreamData(const QVariantMap &record)
{
    // Only the members the record names change; the rest stay as the stream left them.
    const std::pair<const char *, QVariant *> members[] = {{"metadata", &m_metadata},
                                                           {"metj", &m_metj},
                                                           {"motionDetectionAlerts", &m_motionDetectionAlerts},
                                                           {"humanDetectionArea", &m_humanDetectionArea}};
    bool any = false, metj = false;
    for (const auto &m : members) {
        const auto it = record.constFind(QLatin1String(m.first));
        if (it == record.constEnd())
            continue;
        *m.second = it.value();
        (m.second == &m_metj ? metj : any) = true;
    }
    if (metj)
        later([this] { emit metjChanged(); });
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
    if (m_mode != Mode::Idle || !cam.isEmpty())
        applyAnalytics(cam);
}

void ViewCell::applyAnalytics(const QString &cameraId)
{
    if (isEmptyResponse(m_rulesResponse)) {
        const MediaSource *s = source();
        m_rules = s ? s->rulesOf(cameraId) : QVariant();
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
    const int entry = logCommand(QStringLiteral("ConnectDataBroker"));
    m_mode = Mode::Idle;
    closeNetwork();
    notifyConnect(ConnStatusConnecting);
    if (MediaSource *s = source())
        return s->connectLive(this, entry);
    connectNetwork(entry);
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

void ViewCell::dropStreamMetadata()
{
    // What a stream said of its pictures is gone with it: no boxes of one camera over the next.
    if (!m_metadata.isValid())
        return;
    m_metadata = QVariant();
    later([this] { emit metadataChanged(); });
}

void ViewCell::connectNetwork(int entry)
{
    dropStreamMetadata();
    const QUrl address = liveAddress(m_urlList, m_streamList);
    m_liveCamera = QUrlQuery(address).queryItemValue(QStringLiteral("camera"));
    const auto refuse = [&](const QString &why) {
        logOutcome(entry, why);
        qCWarning(lcMedia, "live stream of camera \"%s\" refused: %s", qPrintable(m_liveCamera), qPrintable(why));
        notifyConnect(ConnStatusDisconnected);
    };
    if (address.isEmpty())
        return refuse(QStringLiteral("not a media address"));
    QString why;
    const QUrl url = serverUrl(address.path(), address.query(), &why);
    if (url.isEmpty())
        return refuse(why);
    logOutcome(entry, QStringLiteral("requested ") + url.toString());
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
        if (f.metadata.isValid())
            takeStreamData({{QStringLiteral("metadata"), f.metadata}});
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
    const MediaBackend *backend = MediaBackend::instance();
    NetworkStream::Request request;
    request.url = url;
    request.username = m_username;
    request.password = m_password;
    request.directoryAccount = m_windowsADAuth;
    request.timeoutMs = backend->networkTimeoutMs();
    request.trusted = backend->trusted();
    return request;
}

void ViewCell::playNetwork(int entry, int dir, bool step)
{
    // A pause, a new speed or a new direction goes on from the frame on screen.
    const bool fromShown = m_mode == Mode::Playback && m_shown;
    const double from = fromShown ? m_lastShown : m_startTimestamp;
    closeNetwork();
    m_stepDir = step ? dir : 0;
    m_stepTarget = fromShown ? from + dir : from;
    const auto refuse = [&](const QString &why) {
        if (entry >= 0)
            logOutcome(entry, why);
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
        logOutcome(entry, QStringLiteral("requested ") + url.toString());
    if (m_mode != Mode::Playback)
        m_shown = false;
    m_mode = Mode::Playback;
    m_dir = dir;
    m_running = !step;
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
    if (f.metadata.isValid())
        takeStreamData({{QStringLiteral("metadata"), f.metadata}});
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
    logCommand(QStringLiteral("DisconnectDataBroker"));
    closeNetwork();
    if (m_mode == Mode::Live)
        m_mode = Mode::Idle;
    if (MediaSource *s = source())
        s->disconnectLive(this);
    else
        dropStreamMetadata();
    if (m_connectStatus != ConnStatusDisconnected)
        notifyConnect(ConnStatusDisconnected);
}

void ViewCell::endLive(const QString &why)
{
    qCWarning(lcMedia, "live stream of camera \"%s\" ended: %s", qPrintable(m_liveCamera), qPrintable(why));
    m_mode = Mode::Idle;
    notifyConnect(ConnStatusDisconnected);
}

// ---- playback ----

void ViewCell::startPlayback(int dir)
{
    const int entry = logCommand(dir > 0 ? QStringLiteral("Play") : QStringLiteral("Rewind"));
    if (m_mode == Mode::Live) {
        closeNetwork();
        dropStreamMetadata();
        m_mode = Mode::Idle;
        if (m_connectStatus != ConnStatusDisconnected)
            notifyConnect(ConnStatusDisconnected);
    }
    if (MediaSource *s = source()) {
        closeNetwork();
        m_mode = Mode::Idle;
        return s->play(this, entry, dir);
    }
    playNetwork(entry, dir);
}

void ViewCell::Play() { startPlayback(1); }
void ViewCell::Rewind() { startPlayback(-1); }

void ViewCell::Pause()
{
    logCommand(QStringLiteral("Pause"));
    if (MediaSource *s = source())
        return s->pause(this);
    if (m_mode != Mode::Playback)
        return;
    closeNetwork(); // play goes on from the frame on screen with a new request
    m_running = false;
    if (m_playState != PlayState_Pause)
        notifyPlay(PlayState_Pause, 0, 0);
}

void ViewCell::Stop()
{
    logCommand(QStringLiteral("Stop"));
    if (MediaSource *s = source())
        return s->stop(this);
    dropStreamMetadata();
    if (m_mode == Mode::Playback) {
        closeNetwork();
        m_mode = Mode::Idle;
        m_running = false;
    }
    if (m_playState != PlayState_Stop)
        notifyPlay(PlayState_Stop, StopNoStatus, 0);
}

void ViewCell::step(int dir)
{
    const int entry = logCommand(dir > 0 ? QStringLiteral("NextFrame") : QStringLiteral("PrevFrame"));
    if (MediaSource *s = source())
        return s->step(this, entry, dir);
    if (m_mode != Mode::Playback) {
        logOutcome(entry, QStringLiteral("no playback"));
        return;
    }
    m_running = false;
    if (m_playState != PlayState_Pause)
        notifyPlay(PlayState_Pause, 0, 0);
    // the server is asked for the one frame
    playNetwork(entry, dir, true);
}

void ViewCell::NextFrame() { step(1); }
void ViewCell::PrevFrame() { step(-1); }

void ViewCell::showLive(const YuvFramePtr &frame, double serverTime, double cameraTime)
{
    m_streamingTime = serverTime;
    m_cameraLocalTime = cameraTime;
    present(frame, m_codec);
    emit streamingTimeChanged();
    emit cameraLocalTimeChanged();
    emit oneFramePresented(qint64(serverTime));
}

void ViewCell::showRecording(const YuvFramePtr &frame, const QString &codec, double recordingTime, double serverTime)
{
    m_recordingTime = recordingTime;
    m_streamingTime = serverTime;
    present(frame, codec);
    emit recordingTimeChanged();
    emit streamingTimeChanged();
    emit oneFramePresented(qint64(recordingTime));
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
    logCommand(QStringLiteral("Snapshot"), {id});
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
    logCommand(QStringLiteral("SaveSnapshot"), {path, fileName, format, quality});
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
