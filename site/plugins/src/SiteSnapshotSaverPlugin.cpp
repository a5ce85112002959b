#include "SitePluginSupport.h"

#include <QXmlStreamReader>

// ---- alarm snapshots -------------------------------------------------------------------------------

namespace {
// An alarm names at most this many cameras; the rest get no picture.
constexpr int kMostCameras = 64;

QString keyOf(const QString &alarmId, const QString &relayPath)
{
    return relayPath + QLatin1Char('\n') + alarmId;
}

// The alarm's moment (the raw XML's <Time>, UTC ms), -1 for none.
qint64 timeOf(const QString &rawXml)
{
    QXmlStreamReader xml(rawXml);
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("Alarm"))
            continue;
        if (xml.name() != QLatin1String("Time")) {
            xml.skipCurrentElement();
            continue;
        }
        bool number = false;
        const qint64 at = xml.readElementText().trimmed().toLongLong(&number);
        return number && at >= 0 ? at : -1;
    }
    return -1;
}

// The picture of an alarm's camera: "<alarm's number>_<camera's index>".
QString pictureId(int alarm, int camera)
{
    return QStringLiteral("%1_%2").arg(alarm).arg(camera);
}
} // namespace

SiteSnapshotSaverPlugin::SiteSnapshotSaverPlugin() : m_cache(std::make_shared<SnapshotCache>()) {}

SiteSnapshotSaverPlugin::~SiteSnapshotSaverPlugin() = default;

bool SiteSnapshotSaverPlugin::onInit(QQmlContext *context)
{
    m_context = context;
    std::shared_ptr<SnapshotCache> cache = m_cache;
    installPictures(context, QStringLiteral("alarm_snapshot"), [cache](const QString &id) { return cache->get(id); });
    return true;
}

QStringList SiteSnapshotSaverPlugin::parseAlarmActionCamId(const QVariant &rawXml)
{
    QStringList cameras;
    QXmlStreamReader xml(rawXml.toString());
    bool inAction = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Action")) {
            inAction = true;
        } else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("Action")) {
            inAction = false;
        } else if (token == QXmlStreamReader::StartElement && inAction && xml.name() == QLatin1String("CamId")) {
            const QString id = xml.readElementText().trimmed();
            if (!id.isEmpty() && !cameras.contains(id))
                cameras.append(id);
        }
    }
    // half an XML is none: its cameras are not the alarm's
    return xml.hasError() ? QStringList() : cameras;
}

bool SiteSnapshotSaverPlugin::getSnapshot(const QVariant &alarmId, const QVariant &rawXml, const QVariant &relayPath)
{
    const QString id = text(alarmId), relay = text(relayPath);
    const QString key = keyOf(id, relay);
    if (id.isEmpty())
        return false;
    auto known = m_alarms.constFind(key);
    if (known != m_alarms.constEnd()) {
        // fetched before: the caller hears so as if fetched now; still fetching: it will hear
        if (known->waiting == 0)
            later(this, [this, id, relay] { emit getSnapshotFinished(id, relay); });
        return true;
    }
    const QStringList cameras = parseAlarmActionCamId(rawXml).mid(0, kMostCameras);
    if (cameras.isEmpty())
        return false;
    Alarm alarm;
    alarm.alarmId = id;
    alarm.relayPath = relay;
    alarm.number = ++m_lastAlarm;
    alarm.cameras = cameras;
    alarm.waiting = cameras.size();
    m_alarms.insert(key, alarm);
    const qint64 at = timeOf(rawXml.toString());
    const int round = m_round;
    for (const QString &camera : cameras) {
        // only the local server's alarms are the site's
        if (!relay.isEmpty()) {
            later(this, [this, key, camera, round] {
                if (round == m_round)
                    done(key, camera, QImage());
            });
            continue;
        }
        askCamera(this, m_requests, camera, [this, key, camera, at, round](const QVariantMap &answer) {
            if (round != m_round)
                return;
            fetch(key, camera, at, answer);
        }, [this](const QString &n, const QVariantMap &q) { return request(n, q); });
    }
    return true;
}

void SiteSnapshotSaverPlugin::fetch(const QString &key, const QString &camera, qint64 at, const QVariantMap &answer)
{
    // A camera C_<n> (under its station's relay path) is played back as location n - 1.
    const int slash = camera.lastIndexOf(QLatin1Char('/'));
    const QString station = slash < 0 ? QString() : camera.left(slash), own = camera.mid(slash + 1);
    bool numbered = false;
    const int n = own.startsWith(QLatin1String("C_")) ? own.mid(2).toInt(&numbered) : 0;
    QObject *framework = m_context ? m_context->contextProperty(QStringLiteral("framework")).value<QObject *>() : nullptr;
    const QString host = framework ? framework->property("host").toString() : QString();
    // an alarm without its moment has no picture of its own
    if (!answer.value(QStringLiteral("found")).toBool() || !numbered || n < 1 || host.isEmpty() || at < 0) {
        logInfo(QStringLiteral("SnapshotSaverPlugin: no recording of %1 to take a picture from").arg(camera));
        done(key, camera, QImage());
        return;
    }
    const qint64 from = at;
    // The rule of the video items: TLS except on a loopback address.
    const bool tls = !(host == QLatin1String("localhost") || QHostAddress(host).isLoopback());
    NetworkStream::Request r;
    r.url = QUrl(QStringLiteral("%1://%2:%3/Media/Playback?location=%4&relay=%5&start=%6&speed=0&dir=1&type=darwin")
                     .arg(tls ? QStringLiteral("https") : QStringLiteral("http"), host)
                     .arg(answer.value(tls ? QStringLiteral("httpsPort") : QStringLiteral("httpPort")).toInt())
                     .arg(n - 1)
                     .arg(QString::fromLatin1(QUrl::toPercentEncoding(station, "/")))
                     .arg(from));
    r.username = framework->property("username").toString();
    r.password = framework->property("password").toString();
    r.directoryAccount = framework->property("authType").toString() == QLatin1String("ad");
    auto *stream = new NetworkStream(r, this);
    const int round = m_round;
    connect(stream, &NetworkStream::frame, this, [this, key, camera, at, round, stream](const NetworkStream::Frame &f) {
        if (!f.picture)
            return;
        // a picture recorded a second or more after the moment is of a later recording
        const bool later = f.recordingTime >= at + 1000;
        if (round == m_round)
            done(key, camera, later ? QImage() : f.picture->toImage());
        stream->disconnect(this);
        stream->deleteLater();
    });
    connect(stream, &NetworkStream::ended, this, [this, key, camera, round, stream](bool, int, int, const QString &why) {
        if (round == m_round) {
            logInfo(QStringLiteral("SnapshotSaverPlugin: no picture of %1: %2").arg(camera, why));
            done(key, camera, QImage());
        }
        stream->disconnect(this);
        stream->deleteLater();
    });
}

void SiteSnapshotSaverPlugin::done(const QString &key, const QString &camera, const QImage &picture)
{
    auto it = m_alarms.find(key);
    // an alarm whose pictures were dropped meanwhile, or a camera already answered
    if (it == m_alarms.end() || it->waiting == 0 || it->answered.contains(camera))
        return;
    it->answered.insert(camera);
    if (!picture.isNull())
        m_cache->put(pictureId(it->number, it->cameras.indexOf(camera)), picture);
    if (--it->waiting == 0)
        emit getSnapshotFinished(it->alarmId, it->relayPath);
}

QVariantList SiteSnapshotSaverPlugin::getSnapshotList(const QVariant &alarmId, const QVariant &relayPath)
{
    const auto it = m_alarms.constFind(keyOf(text(alarmId), text(relayPath)));
    QVariantList list;
    if (it == m_alarms.constEnd() || it->waiting > 0)
        return list;
    // a camera without a picture is left out: the gallery shows its no-image picture for none at all
    for (int i = 0; i < it->cameras.size(); ++i)
        if (!m_cache->get(pictureId(it->number, i)).isNull())
            list.append(QVariantMap{{QStringLiteral("nodeId"), it->cameras[i]},
                                    {QStringLiteral("imageUrl"),
                                     QStringLiteral("image://alarm_snapshot/") + pictureId(it->number, i)}});
    return list;
}

void SiteSnapshotSaverPlugin::removeSnapshotCache(const QVariant &alarmId, const QVariant &relayPath)
{
    const auto it = m_alarms.constFind(keyOf(text(alarmId), text(relayPath)));
    if (it == m_alarms.constEnd())
        return;
    for (int i = 0; i < it->cameras.size(); ++i)
        m_cache->remove(pictureId(it->number, i));
    m_alarms.erase(it);
}

void SiteSnapshotSaverPlugin::clearSnapshotCache()
{
    m_alarms.clear();
    m_cache->clear();
    // the fetches still out belong to the alarms just dropped
    ++m_round;
}

void SiteSnapshotSaverPlugin::onLinkDown()
{
    // the camera requests out are not answered any more: their alarms are fetched anew next time
    m_requests.clear();
    for (auto it = m_alarms.begin(); it != m_alarms.end();)
        it = it->waiting > 0 ? m_alarms.erase(it) : std::next(it);
    ++m_round;
}

void SiteSnapshotSaverPlugin::onReply(const QString &name, const QVariantMap &reply, bool)
{
    if (name == SiteProtocol::Camera)
        m_requests.answer(reply);
}
