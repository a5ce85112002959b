#include "SitePluginSupport.h"

// ---- snapshots -----------------------------------------------------------------------------------

namespace {
QStringList keysOf(const QVariant &keys)
{
    QStringList out;
    for (const QVariant &k : keys.toList())
        out << k.toString();
    return out;
}

bool loopback(const QString &host)
{
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}
} // namespace

SiteSnapshotRetrieverPlugin::SiteSnapshotRetrieverPlugin() : m_cache(std::make_shared<SnapshotCache>()) {}

SiteSnapshotRetrieverPlugin::~SiteSnapshotRetrieverPlugin() = default;

bool SiteSnapshotRetrieverPlugin::onInit(QQmlContext *context)
{
    std::shared_ptr<SnapshotCache> cache = m_cache;
    installPictures(context, QStringLiteral("camera_snapshot"), [cache](const QString &id) { return cache->get(id); });
    return true;
}

void SiteSnapshotRetrieverPlugin::askAndFetch(const QString &key, const Pending &p, const QString &node)
{
    m_pending.insert(key);
    askCamera(this, m_requests, node, [this, key, p](const QVariantMap &camera) {
        if (camera.isEmpty()) {
            logInfo(QStringLiteral("SnapshotRetrieverPlugin: no camera for %1").arg(key));
            finish(key, QImage());
            return;
        }
        fetch(key, p, camera);
    }, [this](const QString &n, const QVariantMap &q) { return request(n, q); });
}

bool SiteSnapshotRetrieverPlugin::retrieveLiveSnapshot(const QString &key, const QString &host, int, const QString &user,
                                                       const QString &password, bool, const QString &camID,
                                                       const QString &, const QString &, int streamID, bool adAccount)
{
    if (key.isEmpty() || camID.isEmpty())
        return false;
    Pending p{host, user, password, adAccount, streamID > 0 ? streamID : 1, QString()};
    askAndFetch(key, p, camID);
    return true;
}

bool SiteSnapshotRetrieverPlugin::retrieveSnapshot(const QString &key, const QString &host, int, const QString &user,
                                                   const QString &password, bool, const QString &locID,
                                                   const QString &relayPath, const QString &time, bool, const QString &,
                                                   bool adAccount, const QVariant &)
{
    // Location Loc<n> is camera C_<n> under the relay path, played back as location n - 1.
    bool numbered = false;
    const int n = locID.startsWith(QLatin1String("Loc")) ? locID.mid(3).toInt(&numbered) : 0;
    // A UTC time: read as such, so that no local clock change can make it one that does not exist.
    const QDateTime at(QDate::fromString(time.left(8), QStringLiteral("yyyyMMdd")),
                       QTime::fromString(time.mid(9), QStringLiteral("HHmmss")), Qt::UTC);
    const bool timeOk = time.isEmpty() || (time.size() == 15 && time[8] == QLatin1Char('_') && at.isValid());
    if (key.isEmpty() || !numbered || n < 1 || locID.mid(3) != QString::number(n) || !timeOk)
        return false;
    // The newest recording: the latest moment the server may have, a little before now.
    const qint64 from = time.isEmpty() ? QDateTime::currentMSecsSinceEpoch() - 2000 : at.toMSecsSinceEpoch();
    const QString &relay = relayPath;
    Pending p{host, user, password, adAccount, 1,
              QStringLiteral("/Media/Playback?location=%1&relay=%2&start=%3&speed=0&dir=1&type=darwin")
                  .arg(n - 1)
                  .arg(QString::fromLatin1(QUrl::toPercentEncoding(relay, "/")))
                  .arg(from)};
    if (!time.isEmpty())
        p.at = from;
    const QString nodeId = relay.isEmpty() ? QStringLiteral("C_%1").arg(n) : relay + QStringLiteral("/C_%1").arg(n);
    askAndFetch(key, p, nodeId);
    return true;
}

void SiteSnapshotRetrieverPlugin::fetch(const QString &key, const Pending &p, const QVariantMap &camera)
{
    const QString path = !p.playback.isEmpty()
                             ? p.playback
                             : camera.value(QStringLiteral("paths")).toMap().value(QString::number(p.streamIndex)).toString();
    if (path.isEmpty() || !m_pending.contains(key)) {
        finish(key, QImage());
        return;
    }
    // The rule of the video items: TLS except on a loopback address, each on its own port.
    const bool tls = !loopback(p.host);
    NetworkStream::Request r;
    r.url = QUrl(QStringLiteral("%1://%2:%3%4")
                     .arg(tls ? QStringLiteral("https") : QStringLiteral("http"), p.host)
                     .arg(camera.value(tls ? QStringLiteral("httpsPort") : QStringLiteral("httpPort")).toInt())
                     .arg(path));
    r.username = p.user;
    r.password = p.password;
    r.directoryAccount = p.ad;
    auto *stream = new NetworkStream(r, this);
    const qint64 at = p.at;
    connect(stream, &NetworkStream::frame, this, [this, key, stream, at](const NetworkStream::Frame &f) {
        if (!f.picture)
            return;
        // the asked time names a second: a picture recorded after it is of a later recording
        const bool later = at >= 0 && f.recordingTime >= at + 1000;
        finish(key, later ? QImage() : f.picture->toImage());
        stream->deleteLater();
    });
    connect(stream, &NetworkStream::ended, this, [this, key, stream](bool, int, int, const QString &why) {
        if (m_pending.contains(key))
            logError(QStringLiteral("SnapshotRetrieverPlugin: %1: %2").arg(stream->where(), why));
        finish(key, QImage());
        stream->deleteLater();
    });
}

void SiteSnapshotRetrieverPlugin::finish(const QString &key, const QImage &picture)
{
    if (!m_pending.remove(key))
        return;
    if (!picture.isNull())
        m_cache->put(key, picture);
    emit retrieveSnapshotResp(key, !picture.isNull());
}

void SiteSnapshotRetrieverPlugin::removeCachedSnapshot(const QString &key)
{
    m_cache->remove(key);
}

void SiteSnapshotRetrieverPlugin::removeCachedSnapshotList(const QVariant &keys)
{
    for (const QString &k : keysOf(keys))
        m_cache->remove(k);
}

void SiteSnapshotRetrieverPlugin::removeAllCachedSnapshot()
{
    m_cache->clear();
}

void SiteSnapshotRetrieverPlugin::clearPending(const QVariant &keys)
{
    for (const QString &k : keysOf(keys))
        m_pending.remove(k);
}

void SiteSnapshotRetrieverPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::Camera)
        m_requests.answer(reply);
}
