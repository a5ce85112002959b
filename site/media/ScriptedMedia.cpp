#include "ScriptedMedia.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaProperty>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

#include "MediaBackend.h"
#include "MediaWorker.h"
#include "SyncPlaybackGroup.h"
#include "ViewCell.h"

// The video items' category: what the items log and what their source logs read as one.
Q_LOGGING_CATEGORY(lcScripted, "kesl.media")

namespace {
QString braceless(QString path)
{
    path.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return path;
}

// The picture of a synchronised member where it has no recording: black, of the stream's size.
YuvFramePtr blackFrame(QSize size) { return YuvFrame::filled(size, 16, 128, 128); }

double speedFactor(const ViewCell *cell) { return std::pow(2.0, cell->playspeed()); }
} // namespace

ScriptedMedia *ScriptedMedia::instance()
{
    static ScriptedMedia *self = new ScriptedMedia; // lives as long as the program: items outlive engines
    return self;
}

ScriptedMedia::ScriptedMedia()
{
    m_clipFolder = qEnvironmentVariable("KESL_STREAM_CLIPS");
    m_tick.setSingleShot(true);
    m_tick.setTimerType(Qt::PreciseTimer);
    connect(&m_tick, &QTimer::timeout, this, &ScriptedMedia::tick);
    const QString file = qEnvironmentVariable("KESL_MEDIA_FIXTURE");
    if (!file.isEmpty() && !loadFixture(file))
        qCWarning(lcScripted, "KESL_MEDIA_FIXTURE not loaded: %s", qPrintable(m_lastError));
}

bool ScriptedMedia::loadFixture(const QString &file)
{
    QFile f(file);
    QString error;
    if (!f.open(QIODevice::ReadOnly))
        error = QStringLiteral("cannot read %1: %2").arg(file, f.errorString());
    StreamFixture fixture;
    if (error.isEmpty())
        error = fixture.load(f.readAll());
    if (!error.isEmpty()) {
        m_lastError = error;
        qCWarning(lcScripted, "stream fixture %s: %s", qPrintable(file), qPrintable(error));
        emit backendChanged();
        return false;
    }
    m_fixture = fixture;
    m_loaded = true;
    m_lastError.clear();
    if (m_clipFolder.isEmpty())
        m_clipFolder = QFileInfo(file).absolutePath();
    emit backendChanged();
    return true;
}

void ScriptedMedia::reset()
{
    m_fixture = StreamFixture();
    m_loaded = false;
    m_lastError.clear();
    m_clipFolder = qEnvironmentVariable("KESL_STREAM_CLIPS");
    setManualClock(false);
    m_serverDown = false;
    m_connectDelay = 0;
    m_stalled.clear();
    m_facts.clear();
    MediaBackend::instance()->resetNetwork();
    clearCallLog();
    emit backendChanged();
    // As at start: the environment's description, if it names one.
    const QString file = qEnvironmentVariable("KESL_MEDIA_FIXTURE");
    if (!file.isEmpty())
        loadFixture(file);
}

void ScriptedMedia::setManualClock(bool on)
{
    if (on == m_manual)
        return;
    m_manual = on;
    if (on) {
        m_tick.stop();
        m_wall.invalidate();
    } else {
        wake();
    }
    emit manualClockChanged();
}

void ScriptedMedia::setClipFolder(const QString &folder)
{
    m_clipFolder = folder;
    emit backendChanged();
}

QString ScriptedMedia::clipPath(const FixtureStream &s) const
{
    return QFileInfo(s.clip).isAbsolute() ? s.clip : m_clipFolder + QLatin1Char('/') + s.clip;
}

QVariantMap ScriptedMedia::facts(const QString &cameraId) const
{
    QVariantMap out = m_fixture.cameras.value(cameraId).facts;
    const QVariantMap extra = m_facts.value(cameraId);
    for (auto it = extra.begin(); it != extra.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

bool ScriptedMedia::trustCertificate(const QString &pem) { return MediaBackend::instance()->trustCertificate(pem); }

void ScriptedMedia::networkTimeout(int ms) { MediaBackend::instance()->networkTimeout(ms); }

// ---- the items ----

void ScriptedMedia::attach(ViewCell *cell)
{
    if (!m_cells.contains(cell))
        m_cells.append(cell);
    m_sessions.insert(cell, Session());
}

void ScriptedMedia::detach(ViewCell *cell)
{
    m_cells.removeAll(cell);
    m_sessions.remove(cell);
}

ScriptedMedia::Session &ScriptedMedia::session(ViewCell *cell)
{
    // An item made before this source was put in place joins at its first command.
    if (!m_sessions.contains(cell))
        attach(cell);
    return m_sessions[cell];
}

const ScriptedMedia::Session *ScriptedMedia::sessionOf(const ViewCell *cell) const
{
    const auto it = m_sessions.constFind(cell);
    return it == m_sessions.constEnd() ? nullptr : &it.value();
}

QString ScriptedMedia::cameraOf(const ViewCell *cell) const
{
    const Session *s = sessionOf(cell);
    if (!s)
        return QString();
    if (s->mode == Session::Mode::Live)
        return s->liveCamera;
    const FixtureLocation *loc = s->mode == Session::Mode::Playback ? location(cell) : nullptr;
    return loc ? loc->camera : QString();
}

QVariant ScriptedMedia::rulesOf(const QString &cameraId) const
{
    const FixtureCamera *cam = m_fixture.camera(cameraId);
    return cam ? cam->analytics.value(QStringLiteral("rules")) : QVariant();
}

const FixtureLocation *ScriptedMedia::location(const ViewCell *cell) const
{
    const Session *s = sessionOf(cell);
    if (s && s->mode == Session::Mode::Playback) {
        auto it = m_fixture.locations.constFind(s->location);
        return it == m_fixture.locations.constEnd() ? nullptr : &it.value();
    }
    return resolveLocation(cell, nullptr);
}

const FixtureLocation *ScriptedMedia::resolveLocation(const ViewCell *cell, QString *why) const
{
    QString reason;
    const FixtureLocation *found = nullptr;
    const QString id = QStringLiteral("Loc%1").arg(cell->cameraID() + 1);
    const auto &locs = m_fixture.locations;
    if (!m_loaded) {
        reason = QStringLiteral("no media back end");
    } else if (!locs.contains(id)) {
        reason = QStringLiteral("no location %1").arg(id);
    } else {
        const FixtureLocation &loc = *locs.constFind(id);
        // The recording server serves its locations under the station's relay path; the local
        // database under the location's own folder.
        const bool localDb = cell->playbackType() == ViewCell::PlaybackTypeLocalDB;
        // A station spoken to directly serves its own locations without a relay path.
        const FixtureStation *direct = m_fixture.server(cell->ip()) ? nullptr : m_fixture.stationAt(cell->ip());
        const FixtureCamera *cam = m_fixture.camera(loc.camera);
        bool served = false;
        if (localDb)
            served = !loc.mountPath.isEmpty() && cell->relayPath() == loc.mountPath;
        else if (direct)
            served = loc.mountPath.isEmpty() && cam && cam->station == direct->id && braceless(cell->relayPath()).isEmpty();
        else
            served = loc.mountPath.isEmpty() && braceless(cell->relayPath()) == braceless(loc.relayPath);
        if (!served)
            reason = QStringLiteral("%1 is not served at \"%2\"").arg(id, cell->relayPath());
        else if (!m_fixture.camera(loc.camera)->stream(loc.stream))
            reason = QStringLiteral("camera has no stream %1").arg(loc.stream);
        else
            found = &loc;
    }
    if (why)
        *why = reason;
    return found;
}

double ScriptedMedia::frameMs(const ViewCell *cell) const
{
    const Session *ses = sessionOf(cell);
    const FixtureCamera *cam = nullptr;
    int stream = 1;
    if (ses && ses->mode == Session::Mode::Live) {
        cam = m_fixture.camera(ses->liveCamera);
        stream = ses->liveStream;
    } else if (const FixtureLocation *loc = location(cell)) {
        cam = m_fixture.camera(loc->camera);
        stream = loc->stream;
    }
    const FixtureStream *s = cam ? cam->stream(stream) : nullptr;
    return 1000.0 / (s ? s->fps : 25.0);
}

int ScriptedMedia::stopDescription(const ViewCell *cell) const
{
    const FixtureLocation *loc = location(cell);
    const QString t = loc ? loc->transport : QString();
    if (t == QLatin1String("udp"))
        return ViewCell::StopUdpBye;
    if (t == QLatin1String("http"))
        return ViewCell::StopHttpBye;
    return ViewCell::StopTcpBye;
}

bool ScriptedMedia::anyRecordedAt(const ViewCell *cell, double t) const
{
    const SyncPlaybackGroup *g = cell->group();
    const QVector<ViewCell *> members = g ? g->members() : QVector<ViewCell *>{const_cast<ViewCell *>(cell)};
    for (const ViewCell *c : members)
        if (const FixtureLocation *loc = location(c))
            if (loc->has(t))
                return true;
    return false;
}

double ScriptedMedia::nextRecorded(const ViewCell *cell, double t, int dir, double frameMs) const
{
    const SyncPlaybackGroup *g = cell->group();
    const QVector<ViewCell *> members = g ? g->members() : QVector<ViewCell *>{const_cast<ViewCell *>(cell)};
    double best = std::nan("");
    for (const ViewCell *c : members) {
        const FixtureLocation *loc = location(c);
        if (!loc)
            continue;
        const double n = loc->nextRecorded(t, dir, frameMs);
        if (!std::isnan(n) && (std::isnan(best) || (dir >= 0 ? n < best : n > best)))
            best = n;
    }
    return best;
}

void ScriptedMedia::applyStreamFacts(ViewCell *cell, const QString &cameraId, const FixtureStream &s)
{
    const QVariantMap f = facts(cameraId);
    cell->setStreamInfo(f.value(QStringLiteral("codec"), QStringLiteral("H264")).toString(), s.size, s.fps,
                        f.value(QStringLiteral("bitrate"), 0).toDouble(), f);
}

// ---- the clock ----

void ScriptedMedia::advance(double ms)
{
    if (!(ms >= 0)) {
        qCWarning(lcScripted, "advance(%g): the clock does not go back", ms);
        return;
    }
    runUntil(m_clock + ms);
}

void ScriptedMedia::runUntil(double target)
{
    if (m_running)
        return;
    // State changes queued by the items' calls go out before any frame that follows them.
    for (const auto &c : QVector<QPointer<ViewCell>>(m_cells))
        if (c)
            c->flushNotifications();
    m_running = true;
    for (;;) {
        // The item with the earliest due frame goes first, so frames of all items leave in time order.
        ViewCell *next = nullptr;
        // Frame periods such as 1000/30 ms do not add up exactly: a due time a rounding error
        // past the target still belongs to this span.
        double due = target + 1e-6;
        for (const auto &c : m_cells) {
            const Session *s = c ? sessionOf(c) : nullptr;
            if (s && !std::isnan(s->nextDue) && s->nextDue <= due && (!next || s->nextDue < due)) {
                next = c;
                due = s->nextDue;
            }
        }
        if (!next)
            break;
        m_clock = qMax(m_clock, due);
        const double before = session(next).nextDue;
        runDue(next);
        const Session *after = sessionOf(next);
        if (!after || after->nextDue == before) // a due event that did not move on must not spin
            break;
    }
    m_clock = target;
    m_running = false;
}

void ScriptedMedia::wake()
{
    if (m_manual)
        return;
    if (!m_wall.isValid()) {
        m_wall.start();
        m_wallAt = m_clock;
    }
    // A new item may be due before the timer: fire at once, the tick schedules the rest.
    m_tick.start(0);
}

void ScriptedMedia::tick()
{
    runUntil(m_wallAt + double(m_wall.nsecsElapsed()) / 1e6);
    double next = std::nan("");
    for (const auto &c : m_cells) {
        const Session *s = c ? sessionOf(c) : nullptr;
        if (s && !std::isnan(s->nextDue) && (std::isnan(next) || s->nextDue < next))
            next = s->nextDue;
    }
    if (std::isnan(next)) {
        // Idle: the clock restarts from here with the next item.
        m_wall.invalidate();
        return;
    }
    // Up to the earliest due frame, but not more often than every 2 ms: frames due closer
    // together go out in one pass.
    m_tick.start(int(qBound(2.0, std::ceil(next - m_clock), 40.0)));
}

void ScriptedMedia::runDue(ViewCell *cell)
{
    cell->flushNotifications();
    Session &s = session(cell);
    if (s.mode == Session::Mode::Live) {
        const FixtureCamera *camPtr = m_fixture.camera(s.liveCamera);
        const FixtureStream *stream = camPtr ? camPtr->stream(s.liveStream) : nullptr;
        // Another description loaded meanwhile may no longer have this camera or stream.
        if (!stream)
            return endLive(cell, QStringLiteral("the camera left the media network"));
        if (s.awaitingConnected) {
            s.awaitingConnected = false;
            cell->notifyConnect(ViewCell::ConnStatusConnected);
            applyStreamFacts(cell, s.liveCamera, *stream);
            s.nextDue = m_clock + frameMs(cell);
            return;
        }
        QString error;
        const YuvFramePtr f = cell->worker()->decode(s.liveClip, int(s.liveFrame), false, &error);
        if (!f)
            return endLive(cell, error);
        s.lastPresentClock = m_clock;
        ++s.liveFrame;
        s.nextDue += frameMs(cell);
        const double now = serverTime();
        cell->showLive(f, now, now + double(camPtr->clockOffsetMs));
        return;
    }
    if (s.mode == Session::Mode::Playback && s.running) {
        s.lastPresentClock = m_clock;
        if (!presentRecording(cell, s.pos, s.dir))
            return;
        Session &after = session(cell);
        const double f = speedFactor(cell);
        after.pos = after.lastShown + after.dir * frameMs(cell) * qMax(f, 1.0);
        after.nextDue += frameMs(cell) / qMin(f, 1.0);
        return;
    }
    s.nextDue = std::nan("");
}

// ---- live ----

void ScriptedMedia::connectLive(ViewCell *cell, int entry)
{
    Session &ses = session(cell);
    ses.mode = Session::Mode::Idle;
    ses.nextDue = std::nan("");
    ses.awaitingConnected = false;
    const QVariantList urls = cell->urlList().toList();
    const QUrl url(urls.isEmpty() ? cell->urlList().toString() : urls.first().toString());
    const QUrlQuery query(url);
    const QString camId = query.queryItemValue(QStringLiteral("camera"));
    const QVariantList streams = cell->streamList().toList();
    int streamIdx = query.hasQueryItem(QStringLiteral("streamindex"))
                        ? query.queryItemValue(QStringLiteral("streamindex")).toInt()
                        : (streams.isEmpty() ? 1 : streams.first().toInt());
    const QString prefix = QStringLiteral("/Media/Live/Normal");

    auto refuse = [&](const QString &why, bool authFail = false) {
        outcome(entry, why);
        qCWarning(lcScripted, "live stream of camera \"%s\" refused: %s", qPrintable(camId), qPrintable(why));
        if (authFail)
            cell->notifyConnect(ViewCell::ConnStatusAuthFail);
        cell->notifyConnect(ViewCell::ConnStatusDisconnected);
    };
    // The management server, or a recording station spoken to directly.
    const QString ip = cell->ip();
    const FixtureServer *server = m_fixture.server(ip);
    const FixtureStation *direct = server ? nullptr : m_fixture.stationAt(ip);
    if ((!server && !direct) || m_serverDown)
        return refuse(QStringLiteral("server %1 unreachable").arg(ip));
    const int httpPort = server ? server->httpPort : direct->httpPort;
    const int httpsPort = server ? server->httpsPort : direct->httpsPort;
    const bool ssl = cell->sslEnable();
    const int port = cell->rtspPort();
    const int wanted = ssl ? httpsPort : httpPort;
    if (port != wanted) {
        if (ssl && port == httpPort)
            return refuse(QStringLiteral("TLS requested on the plain HTTP port %1").arg(port));
        if (!ssl && port == httpsPort)
            return refuse(QStringLiteral("plain connection on the TLS port %1").arg(port));
        return refuse(QStringLiteral("nothing listens on port %1").arg(port));
    }
    bool authOk = false;
    if (server) {
        const QByteArray hash = QCryptographicHash::hash(cell->password().toUtf8(), QCryptographicHash::Sha256).toHex();
        for (const auto &u : server->users)
            authOk = authOk || (u.name == cell->username() && u.hash.toLatin1() == hash);
    } else {
        authOk = cell->username() == QLatin1String("$$StationUser$$") && !direct->password.isEmpty()
                 && cell->password() == direct->password;
    }
    if (!authOk)
        return refuse(QStringLiteral("wrong user name or password for \"%1\"").arg(cell->username()), true);
    if (!url.path().startsWith(prefix))
        return refuse(QStringLiteral("not a live media path: %1").arg(url.path()));
    // The camera parameter is the camera id; behind a relay path or at a station it is the camera
    // of that station (its node id is the path, "/" and the id).
    const QString asked = braceless(url.path().mid(prefix.size()));
    const QString stationPath = direct ? direct->id : asked;
    const FixtureCamera *camPtr = nullptr;
    if (!stationPath.isEmpty())
        camPtr = m_fixture.camera(stationPath + QLatin1Char('/') + camId);
    if (!camPtr)
        camPtr = m_fixture.camera(camId);
    // A station spoken to directly serves its own cameras only.
    if (!camPtr || (direct && camPtr->station != direct->id))
        return refuse(QStringLiteral("unknown camera"));
    const FixtureCamera &cam = *camPtr;
    const FixtureStation *st = m_fixture.station(cam.station);
    const QString served = st && !direct ? braceless(st->relayPath) : QString();
    if (asked != served)
        return refuse(QStringLiteral("the station does not serve relay path \"%1\"").arg(asked));
    const FixtureStream *s = cam.stream(streamIdx);
    if (!s)
        return refuse(QStringLiteral("camera has no stream %1").arg(streamIdx));

    ses.mode = Session::Mode::Live;
    ses.liveCamera = cam.id;
    ses.liveStream = streamIdx;
    ses.liveClip = clipPath(*s);
    ses.liveFrame = 0;
    cell->applyAnalytics(cam.id);
    if (m_stalled.contains(cam.id)) {
        outcome(entry, QStringLiteral("stalled"));
        return;
    }
    outcome(entry, QStringLiteral("accepted"));
    cell->worker()->prepare(ses.liveClip, 0);
    ses.awaitingConnected = true;
    ses.nextDue = m_clock + m_connectDelay;
    if (m_connectDelay == 0) {
        // Connected on the next turn, the frames from one period later on.
        QPointer<ViewCell> guard(cell);
        cell->later([this, guard] {
            const Session *now = guard ? sessionOf(guard) : nullptr;
            if (now && now->mode == Session::Mode::Live && now->awaitingConnected)
                runDue(guard);
        });
    }
    wake();
}

void ScriptedMedia::disconnectLive(ViewCell *cell)
{
    Session &s = session(cell);
    if (s.mode == Session::Mode::Live) {
        s.mode = Session::Mode::Idle;
        s.nextDue = std::nan("");
    }
}

void ScriptedMedia::endLive(ViewCell *cell, const QString &why)
{
    Session &s = session(cell);
    qCWarning(lcScripted, "live stream of camera \"%s\" ended: %s", qPrintable(s.liveCamera), qPrintable(why));
    s.mode = Session::Mode::Idle;
    s.nextDue = std::nan("");
    cell->notifyConnect(ViewCell::ConnStatusDisconnected);
}

void ScriptedMedia::dropLink(const QString &cameraId)
{
    for (const auto &c : QVector<QPointer<ViewCell>>(m_cells)) {
        const Session *s = c ? sessionOf(c) : nullptr;
        if (s && s->mode == Session::Mode::Live && s->liveCamera == cameraId)
            endLive(c, QStringLiteral("link dropped"));
    }
}

void ScriptedMedia::setServerDown(bool down)
{
    if (down == m_serverDown)
        return;
    m_serverDown = down;
    if (!down)
        return;
    for (const auto &c : QVector<QPointer<ViewCell>>(m_cells)) {
        const Session *s = c ? sessionOf(c) : nullptr;
        if (s && s->mode == Session::Mode::Live)
            endLive(c, QStringLiteral("server down"));
    }
}

void ScriptedMedia::pushMetadata(const QString &cameraId, const QVariantList &list)
{
    pushStreamData(cameraId, QVariantMap{{QStringLiteral("metadata"), list}});
}

void ScriptedMedia::pushStreamData(const QString &cameraId, const QVariantMap &record)
{
    if (cameraId.isEmpty())
        return;
    // The items showing the camera, from this source or from the network.
    for (const auto &c : QVector<QPointer<ViewCell>>(m_cells))
        if (c && c->currentCamera() == cameraId)
            c->takeStreamData(record);
}

void ScriptedMedia::setStreamFacts(const QString &cameraId, const QVariantMap &f)
{
    m_facts[cameraId] = f;
    for (const auto &c : QVector<QPointer<ViewCell>>(m_cells)) {
        const Session *s = c ? sessionOf(c) : nullptr;
        if (!s)
            continue;
        const FixtureLocation *loc = location(c);
        const bool live = s->mode == Session::Mode::Live;
        const QString current = live ? s->liveCamera : (loc ? loc->camera : QString());
        const FixtureCamera *cam = m_fixture.camera(current);
        if (cam && current == cameraId)
            if (const FixtureStream *st = cam->stream(live ? s->liveStream : loc->stream))
                applyStreamFacts(c, cameraId, *st);
    }
}

// ---- playback ----

void ScriptedMedia::play(ViewCell *cell, int entry, int dir)
{
    Session &ses = session(cell);
    if (ses.mode == Session::Mode::Live) {
        ses.mode = Session::Mode::Idle;
        ses.nextDue = std::nan("");
        if (cell->connectStatus() != ViewCell::ConnStatusDisconnected)
            cell->notifyConnect(ViewCell::ConnStatusDisconnected);
    }
    if (ses.mode == Session::Mode::Playback) {
        // Resume (or turn round) from the frame on screen.
        if (ses.shown)
            ses.pos = ses.lastShown + dir * frameMs(cell) * qMax(speedFactor(cell), 1.0);
        ses.dir = dir;
        ses.running = true;
        ses.nextDue = m_clock;
        cell->notifyPlay(ViewCell::PlayState_Playing, dir, 0);
        wake();
        return;
    }
    const auto endAtOnce = [&](const QString &why) {
        outcome(entry, why);
        cell->notifyPlay(ViewCell::PlayState_Stop, ViewCell::StopStreamingSendStop, stopDescription(cell));
    };
    ses.location.clear();
    QString why;
    const FixtureLocation *found = resolveLocation(cell, &why);
    if (!found)
        return endAtOnce(why);
    const FixtureLocation &loc = *found;
    ses.location = loc.id;
    const FixtureStream *s = m_fixture.camera(loc.camera)->stream(loc.stream);
    const double start = cell->startTimestamp();
    const double ahead = nextRecorded(cell, start, dir, frameMs(cell));
    if (std::isnan(ahead))
        return endAtOnce(QStringLiteral("nothing recorded from %1").arg(qint64(start)));
    outcome(entry, QStringLiteral("accepted"));
    ses.mode = Session::Mode::Playback;
    ses.dir = dir;
    ses.pos = start;
    ses.shown = false;
    ses.running = true;
    ses.nextDue = m_clock;
    qint64 firstSeq = 0;
    for (const auto &i : loc.intervals)
        if (start >= i.start && start < i.end)
            firstSeq = qint64((start - i.start) / frameMs(cell));
    cell->worker()->prepare(clipPath(*s), firstSeq);
    applyStreamFacts(cell, loc.camera, *s);
    cell->applyAnalytics(loc.camera);
    cell->notifyPlay(ViewCell::PlayState_Playing, dir, 0);
    wake();
}

void ScriptedMedia::pause(ViewCell *cell)
{
    Session &s = session(cell);
    if (s.mode != Session::Mode::Playback)
        return;
    s.running = false;
    s.nextDue = std::nan("");
    if (cell->playState() != ViewCell::PlayState_Pause)
        cell->notifyPlay(ViewCell::PlayState_Pause, 0, 0);
}

void ScriptedMedia::stop(ViewCell *cell)
{
    Session &s = session(cell);
    if (s.mode == Session::Mode::Playback) {
        s.mode = Session::Mode::Idle;
        s.running = false;
        s.nextDue = std::nan("");
    }
    if (cell->playState() != ViewCell::PlayState_Stop)
        cell->notifyPlay(ViewCell::PlayState_Stop, ViewCell::StopNoStatus, 0);
}

void ScriptedMedia::step(ViewCell *cell, int entry, int dir)
{
    Session &s = session(cell);
    if (s.mode != Session::Mode::Playback) {
        outcome(entry, QStringLiteral("no playback"));
        return;
    }
    s.running = false;
    s.nextDue = std::nan("");
    if (cell->playState() != ViewCell::PlayState_Pause)
        cell->notifyPlay(ViewCell::PlayState_Pause, 0, 0);
    QPointer<ViewCell> guard(cell);
    cell->later([this, guard, dir] {
        const Session *now = guard ? sessionOf(guard) : nullptr;
        if (!now || now->mode != Session::Mode::Playback || now->running)
            return;
        presentRecording(guard, now->shown ? now->lastShown + dir * frameMs(guard) : now->pos, dir);
    });
}

void ScriptedMedia::speedChanged(ViewCell *cell)
{
    Session &s = session(cell);
    if (s.mode != Session::Mode::Playback || !s.running)
        return;
    // At once: the next frame comes one new period after the last one, and further on.
    const double f = speedFactor(cell);
    s.nextDue = s.shown ? qMax(m_clock, s.lastPresentClock + frameMs(cell) / qMin(f, 1.0)) : m_clock;
    if (s.shown)
        s.pos = s.lastShown + s.dir * frameMs(cell) * qMax(f, 1.0);
}

void ScriptedMedia::endPlayback(ViewCell *cell, const QString &why)
{
    Session &s = session(cell);
    if (!why.isEmpty())
        qCWarning(lcScripted, "playback of %s ended: %s", qPrintable(s.location), qPrintable(why));
    s.mode = Session::Mode::Idle;
    s.running = false;
    s.nextDue = std::nan("");
    cell->notifyPlay(ViewCell::PlayState_Stop, ViewCell::StopStreamingSendStop, stopDescription(cell));
}

bool ScriptedMedia::presentRecording(ViewCell *cell, double t, int dir)
{
    const FixtureLocation *loc = location(cell);
    if (!loc) {
        endPlayback(cell, QStringLiteral("the location went away"));
        return false;
    }
    const double fms = frameMs(cell);
    const bool pastEnd = dir > 0 && cell->endTimestamp() > 0 && t >= cell->endTimestamp();
    if (!pastEnd && !loc->has(t)) {
        const double n = nextRecorded(cell, t, dir, fms);
        if (!std::isnan(n))
            t = n;
    }
    if (pastEnd || !anyRecordedAt(cell, t)) {
        endPlayback(cell, QString());
        return false;
    }
    const FixtureCamera &cam = *m_fixture.camera(loc->camera);
    const FixtureStream *s = cam.stream(loc->stream);
    if (!s) {
        endPlayback(cell, QStringLiteral("camera has no stream %1").arg(loc->stream));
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
        frame = cell->worker()->decode(clipPath(*s), int((t - in->start) / fms), dir < 0, &error);
        if (!frame) {
            endPlayback(cell, error);
            return false;
        }
        codec = facts(loc->camera).value(QStringLiteral("codec"), QStringLiteral("H264")).toString();
    }
    Session &ses = session(cell);
    ses.shown = true;
    ses.lastShown = t;
    cell->showRecording(frame, codec, t, serverTime());
    return true;
}

// ---- the call log ----

int ScriptedMedia::command(ViewCell *cell, const QString &call, const QVariantList &args)
{
    session(cell);
    QVariantMap props;
    const QMetaObject *mo = cell->metaObject();
    for (int i = ViewCell::staticMetaObject.propertyOffset(); i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (!p.isWritable() || qstrcmp(p.name(), "videoSurface") == 0)
            continue;
        QVariant v = p.read(cell);
        // A password never leaves the item in clear, not even into the test log.
        if (qstrcmp(p.name(), "password") == 0 && !v.toString().isEmpty())
            v = QStringLiteral("***");
        props.insert(QString::fromLatin1(p.name()), v);
    }
    props.insert(QStringLiteral("width"), cell->width());
    props.insert(QStringLiteral("height"), cell->height());
    m_callLog.append(QVariantMap{{QStringLiteral("call"), call},
                                 {QStringLiteral("arguments"), args},
                                 {QStringLiteral("properties"), props}});
    m_callItems.append(cell);
    emit callLogChanged();
    return m_callLog.size() - 1;
}

void ScriptedMedia::outcome(int entry, const QString &result)
{
    if (entry < 0 || entry >= m_callLog.size())
        return;
    QVariantMap e = m_callLog.at(entry).toMap();
    e.insert(QStringLiteral("result"), result);
    m_callLog[entry] = e;
    emit callLogChanged();
}

QVariantList ScriptedMedia::callLog() const
{
    // The item of each entry as it is now: an item deleted since (its cell removed by a layout change)
    // reads as null, never as the address it had.
    QVariantList out;
    out.reserve(m_callLog.size());
    for (int i = 0; i < m_callLog.size(); ++i) {
        QVariantMap e = m_callLog.at(i).toMap();
        e.insert(QStringLiteral("item"), QVariant::fromValue<QObject *>(m_callItems.at(i).data()));
        out.append(e);
    }
    return out;
}

void ScriptedMedia::clearCallLog()
{
    m_callLog.clear();
    m_callItems.clear();
    emit callLogChanged();
}

QVariantList ScriptedMedia::locationIntervals(const QString &locationId) const
{
    QVariantList out;
    for (const auto &i : m_fixture.locations.value(locationId).intervals)
        out.append(QVariant(QVariantList{i.start, i.end}));
    return out;
}

QVariantList ScriptedMedia::locationBookmarks(const QString &locationId) const
{
    QVariantList out;
    for (const auto &b : m_fixture.locations.value(locationId).bookmarks)
        out.append(QVariantMap{{QStringLiteral("id"), b.id}, {QStringLiteral("start"), b.start},
                               {QStringLiteral("end"), b.end}, {QStringLiteral("name"), b.name},
                               {QStringLiteral("creator"), b.creator}, {QStringLiteral("description"), b.description}});
    return out;
}

QVariantList ScriptedMedia::locationEvents(const QString &locationId) const
{
    QVariantList out;
    for (const auto &e : m_fixture.locations.value(locationId).events)
        out.append(QVariantMap{{QStringLiteral("type"), e.type}, {QStringLiteral("start"), e.start},
                               {QStringLiteral("end"), e.end}});
    return out;
}

QStringList ScriptedMedia::frameSizes(const QString &nodeId) const
{
    const FixtureCamera *cam = m_fixture.camera(nodeId);
    if (!cam)
        return {};
    QVector<QSize> sizes;
    for (const FixtureStream &s : cam->streams)
        if (!sizes.contains(s.size))
            sizes.append(s.size);
    std::sort(sizes.begin(), sizes.end(), [](const QSize &a, const QSize &b) {
        return qint64(a.width()) * a.height() < qint64(b.width()) * b.height();
    });
    QStringList out;
    for (const QSize &s : sizes)
        out.append(QString::number(s.width()) + QLatin1Char('x') + QString::number(s.height()));
    return out;
}
